/*
 * A small HTML tokenizer and CSS declaration reader for the dialog pages. TokenizeHtml scans left
 * to right and emits text runs, with character references decoded by DecodeReferences, and start
 * or end tags, whose lower-cased names and attributes ReadAttributes fills in. Comments and
 * anything opened by "<!" or "<?" are skipped, and the body of a <style> element is kept raw in
 * its start token. AttributeValue and HasAttribute find attributes by lower-case name.
 * ParseStyleDeclarations splits an inline style into property and value pairs, and StyleValue
 * searches those pairs, with the last declaration of a property winning.
 */
#include "platform/html_tokens.h"

namespace snapkeep::platform {
namespace {

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Decodes the named references in the table and numeric ones, decimal or hex; anything else stays
// as written. Example: "a&amp;b&#65;&x;" gives "a&bA&x;".
QString DecodeReferences(QStringView text) {
    if (!text.contains(u'&'))
        return text.toString();
    static const std::pair<const char16_t*, char16_t> named[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u'\u00a0'}};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'&') {
            out += text[i++];
            continue;
        }
        const qsizetype end = text.indexOf(u';', i);
        // The ';' must come within 10 characters of the '&', so that a lone '&' in the text is not
        // paired with a distant ';'.
        if (end < 0 || end - i > 10) {
            out += text[i++];
            continue;
        }
        const QStringView name = text.mid(i + 1, end - i - 1);
        bool decoded = false;
        if (name.startsWith(u'#')) {
            bool ok = false;
            // "&#x41;" and "&#65;" both give "A". Zero, values above 0x10FFFF and numbers that do
            // not parse stay as text.
            const uint code = (name.size() > 1 && (name[1] == u'x' || name[1] == u'X')) ? name.mid(2).toUInt(&ok, 16)
                                                                                       : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t character = code;
                out += QString::fromUcs4(&character, 1);
                decoded = true;
            }
        } else {
            for (const auto& [entity, character] : named) {
                if (name == QStringView(entity)) {
                    out += QChar(character);
                    decoded = true;
                    break;
                }
            }
        }
        if (decoded) {
            i = end + 1;
        } else {
            // Only the '&' is copied and scanning resumes right after it, so the rest of a failed
            // reference is read as ordinary text.
            out += text[i++];
        }
    }
    return out;
}

// Reads the attributes of a tag from position i up to its closing '>'; returns the position after it.
qsizetype ReadAttributes(QStringView html, qsizetype i, std::vector<HtmlAttribute>& attributes) {
    const qsizetype size = html.size();
    // Slashes between attributes are skipped like spaces, so "<br/>" reads the same as "<br>".
    while (i < size) {
        while (i < size && (IsSpace(html[i]) || html[i] == u'/'))
            ++i;
        if (i >= size)
            break;
        if (html[i] == u'>')
            return i + 1;
        const qsizetype nameStart = i;
        while (i < size && !IsSpace(html[i]) && html[i] != u'/' && html[i] != u'>' && html[i] != u'=')
            ++i;
        // Names are lower-cased so that lookups by lower-case name match them; values keep their
        // case.
        HtmlAttribute attribute{html.mid(nameStart, i - nameStart).toString().toLower(), QString()};
        while (i < size && IsSpace(html[i]))
            ++i;
        if (i < size && html[i] == u'=') {
            ++i;
            while (i < size && IsSpace(html[i]))
                ++i;
            // A quoted value runs to the same quote and may hold spaces or '>'; an unclosed quote
            // takes the rest of the input. An unquoted value stops at a space or '>'.
            if (i < size && (html[i] == u'"' || html[i] == u'\'')) {
                const QChar quote = html[i];
                const qsizetype valueStart = ++i;
                while (i < size && html[i] != quote)
                    ++i;
                attribute.value = DecodeReferences(html.mid(valueStart, i - valueStart));
                if (i < size)
                    ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < size && !IsSpace(html[i]) && html[i] != u'>')
                    ++i;
                attribute.value = DecodeReferences(html.mid(valueStart, i - valueStart));
            }
        }
        // A stray '=' gives an empty name. Its value has already been read, so scanning still
        // moves on, and the attribute is dropped.
        if (!attribute.name.isEmpty())
            attributes.push_back(std::move(attribute));
    }
    // When the input ends inside a tag, size is returned, so the tokenizer stops after this tag.
    return size;
}

}  // namespace

std::vector<HtmlToken> TokenizeHtml(QStringView html) {
    std::vector<HtmlToken> tokens;
    const qsizetype size = html.size();
    qsizetype i = 0;
    auto addText = [&tokens](QStringView text) {
        if (!text.isEmpty())
            tokens.push_back({HtmlToken::Kind::Text, QString(), {}, DecodeReferences(text)});
    };
    while (i < size) {
        const qsizetype open = html.indexOf(u'<', i);
        if (open < 0) {
            addText(html.mid(i));
            break;
        }
        addText(html.mid(i, open - i));
        i = open;
        // A comment runs to the next "-->"; one that is never closed swallows the rest of the
        // page.
        if (html.mid(i).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", i + 4);
            i = end < 0 ? size : end + 3;
            continue;
        }
        if (i + 1 < size && (html[i + 1] == u'!' || html[i + 1] == u'?')) {
            const qsizetype end = html.indexOf(u'>', i);
            i = end < 0 ? size : end + 1;
            continue;
        }
        const bool isEnd = i + 1 < size && html[i + 1] == u'/';
        qsizetype nameStart = i + (isEnd ? 2 : 1);
        qsizetype nameEnd = nameStart;
        // Tag names are letters and digits only, so a '<' followed by anything else, as in "< p"
        // or "<=", stays in the text.
        while (nameEnd < size && (html[nameEnd].isLetterOrNumber()))
            ++nameEnd;
        if (nameEnd == nameStart) {
            // A '<' that opens no tag is text.
            addText(html.mid(i, 1));
            ++i;
            continue;
        }
        HtmlToken token;
        token.kind = isEnd ? HtmlToken::Kind::EndTag : HtmlToken::Kind::StartTag;
        token.name = html.mid(nameStart, nameEnd - nameStart).toString().toLower();
        i = ReadAttributes(html, nameEnd, token.attributes);
        const bool isStyle = !isEnd && token.name == u"style";
        tokens.push_back(std::move(token));
        // A style element's content is CSS: it is cut off raw up to "</style" in any case and
        // stored in the start token, so its braces and any '<' are never tokenized. The end tag is
        // then read normally on the next pass.
        if (isStyle) {
            qsizetype end = html.indexOf(u"</style", i, Qt::CaseInsensitive);
            if (end < 0)
                end = size;
            tokens.back().text = html.mid(i, end - i).toString();
            i = end;
        }
    }
    return tokens;
}

// The first attribute of that name wins. A missing attribute gives an empty string, the same as
// one written empty; HasAttribute tells the two apart.
QString AttributeValue(const HtmlToken& token, QStringView name) {
    for (const HtmlAttribute& attribute : token.attributes) {
        if (attribute.name == name)
            return attribute.value;
    }
    return QString();
}

bool HasAttribute(const HtmlToken& token, QStringView name) {
    for (const HtmlAttribute& attribute : token.attributes) {
        if (attribute.name == name)
            return true;
    }
    return false;
}

StyleDeclarations ParseStyleDeclarations(QStringView style) {
    StyleDeclarations declarations;
    qsizetype start = 0;
    int depth = 0;
    // The loop runs one step past the end so that the last declaration needs no closing ';'. A
    // semicolon inside parentheses, as in url(a;b), does not split.
    for (qsizetype i = 0; i <= style.size(); ++i) {
        const bool atEnd = i == style.size();
        if (!atEnd && style[i] == u'(')
            ++depth;
        else if (!atEnd && style[i] == u')' && depth > 0)
            --depth;
        if (!atEnd && (style[i] != u';' || depth > 0))
            continue;
        const QStringView declaration = style.mid(start, i - start);
        const qsizetype colon = declaration.indexOf(u':');
        // colon > 0 drops declarations with no colon or an empty property, and the value keeps any
        // further colons. Example: "color:red; ; background:url(x:y)" gives (color, red) and
        // (background, url(x:y)).
        if (colon > 0) {
            const QString property = declaration.left(colon).trimmed().toString().toLower();
            const QString value = declaration.mid(colon + 1).trimmed().toString();
            if (!property.isEmpty() && !value.isEmpty())
                declarations.emplace_back(property, value);
        }
        start = i + 1;
    }
    return declarations;
}

// Every declaration is scanned and the last match is kept, as a later declaration overrides an
// earlier one in CSS. The property must be given in lower case.
QString StyleValue(const StyleDeclarations& declarations, QStringView property) {
    QString value;
    for (const auto& [name, declared] : declarations) {
        if (name == property)
            value = declared;
    }
    return value;
}

}  // namespace snapkeep::platform

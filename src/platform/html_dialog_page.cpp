/*
 * Walks the tokens from TokenizeHtml once. It keeps a stack of the open block elements that can
 * carry an alignment, and the index of the <button> whose text is being gathered. Style sheets,
 * the body's attributes and inline styles feed two candidate backgrounds, and at the end the
 * paragraph's wins over the body's. Each <button> or <input type=button> becomes an
 * HtmlButtonElement, and the alignment is read from the open blocks when the first one is met.
 * Button labels are whitespace-simplified only after every token has been read.
 */
#include "platform/html_dialog_page.h"

#include <QStringList>

namespace snapkeep::platform {
namespace {

// A block element still open, with its align attribute as written; that attribute may be empty.
struct OpenElement {
    QString name;
    QString align;
};

bool IsBlockWithAlignment(const QString& name) {
    static const QStringList blocks = {QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("td"), QStringLiteral("th"), QStringLiteral("center"), QStringLiteral("body")};
    return blocks.contains(name);
}

// The innermost block decides first: the first block with a recognised alignment wins. A <center>
// counts as center whatever its align says; blocks with no align, or an unknown one, are passed
// over. Example: <div align=right><p> gives Right, since the p has none.
HtmlAlignment AlignmentOf(const std::vector<OpenElement>& open) {
    for (auto element = open.rbegin(); element != open.rend(); ++element) {
        QString align = element->align.toLower();
        if (element->name == u"center")
            align = QStringLiteral("center");
        if (align == u"right")
            return HtmlAlignment::Right;
        if (align == u"center" || align == u"middle")
            return HtmlAlignment::Center;
        if (align == u"left")
            return HtmlAlignment::Left;
    }
    return HtmlAlignment::Left;
}

// Background colours that the page's style sheet gives to body and p.
void ReadStyleSheet(QStringView sheet, QString& bodyBackground, QString& paragraphBackground) {
    // Each rule takes its selectors from the text between the previous '}' and the next '{', and
    // its declarations from there to the following '}'.
    qsizetype i = 0;
    while (i < sheet.size()) {
        const qsizetype open = sheet.indexOf(u'{', i);
        if (open < 0)
            break;
        const qsizetype close = sheet.indexOf(u'}', open);
        if (close < 0)
            break;
        const StyleDeclarations declarations = ParseStyleDeclarations(sheet.mid(open + 1, close - open - 1));
        QString background = StyleValue(declarations, u"background-color");
        if (background.isEmpty())
            background = StyleValue(declarations, u"background");
        // Only selectors that are exactly body or p count, so "body p" or "p.note" match nothing.
        // "body, p" sets both, and a later rule overrides an earlier one.
        for (QStringView selector : sheet.mid(i, open - i).split(u',')) {
            const QString name = selector.trimmed().toString().toLower();
            if (background.isEmpty())
                continue;
            if (name == u"body")
                bodyBackground = background;
            else if (name == u"p")
                paragraphBackground = background;
        }
        i = close + 1;
    }
}

// The first that is set wins: background-color in the style, then background in the style, then
// the bgcolor attribute.
QString InlineBackground(const HtmlToken& token) {
    const StyleDeclarations declarations = ParseStyleDeclarations(AttributeValue(token, u"style"));
    QString background = StyleValue(declarations, u"background-color");
    if (background.isEmpty())
        background = StyleValue(declarations, u"background");
    if (background.isEmpty())
        background = AttributeValue(token, u"bgcolor");
    return background;
}

bool IsVoidElement(const QString& name) {
    static const QStringList voids = {QStringLiteral("br"), QStringLiteral("img"), QStringLiteral("input"), QStringLiteral("meta"), QStringLiteral("link"), QStringLiteral("hr")};
    return voids.contains(name);
}

}  // namespace

HtmlDialogPage ParseHtmlDialogPage(QStringView html) {
    HtmlDialogPage page;
    QString bodyBackground;
    QString paragraphBackground;
    std::vector<OpenElement> open;
    std::size_t currentButton = 0;  // 1 + index of the open <button>, 0 when none
    const std::vector<HtmlToken> tokens = TokenizeHtml(html);
    for (const HtmlToken& token : tokens) {
        switch (token.kind) {
        case HtmlToken::Kind::Text:
            // Text anywhere between <button> and </button> is appended, including text inside
            // nested tags, because only </button> or a new button ends the gathering.
            if (currentButton != 0)
                page.buttons[currentButton - 1].text += token.text;
            break;
        case HtmlToken::Kind::StartTag: {
            // The tokenizer stores the style element's content in its start token's text, so the
            // sheet is read here and the tag goes no further.
            if (token.name == u"style") {
                ReadStyleSheet(token.text, bodyBackground, paragraphBackground);
                break;
            }
            if (token.name == u"body") {
                page.bodyId = AttributeValue(token, u"id");
                // An inline body background replaces one read from an earlier style sheet; a style
                // sheet after the body tag would replace it again.
                const QString background = InlineBackground(token);
                if (!background.isEmpty())
                    bodyBackground = background;
            }
            const bool isButton = token.name == u"button";
            const bool isInputButton = token.name == u"input" &&
                                       AttributeValue(token, u"type").compare(u"button", Qt::CaseInsensitive) == 0;
            if (isButton || isInputButton) {
                // The alignment comes only from the blocks open at the first button; the host lays
                // every button out in one row with it.
                if (page.buttons.empty())
                    page.alignment = AlignmentOf(open);
                HtmlButtonElement button;
                button.id = AttributeValue(token, u"id");
                button.style = AttributeValue(token, u"style");
                button.declarations = ParseStyleDeclarations(button.style);
                if (isInputButton)
                    button.text = AttributeValue(token, u"value");
                page.buttons.push_back(std::move(button));
                // An <input> has no end tag and takes its label from value, so only a <button>
                // starts gathering text. An input also stops the gathering for a <button> left
                // open.
                currentButton = isButton ? page.buttons.size() : 0;
            }
            if (!IsVoidElement(token.name) && IsBlockWithAlignment(token.name))
                open.push_back({token.name, AttributeValue(token, u"align")});
            break;
        }
        case HtmlToken::Kind::EndTag:
            if (token.name == u"button")
                currentButton = 0;
            // An end tag closes the innermost open element of its name together with everything
            // opened inside it; an end tag with no match changes nothing. Example: with [body,
            // div, p] open, </div> leaves [body].
            for (auto element = open.rbegin(); element != open.rend(); ++element) {
                if (element->name == token.name) {
                    // std::next(element).base() is the forward iterator to the matched element
                    // itself, so that element is erased too.
                    open.erase(std::next(element).base(), open.end());
                    break;
                }
            }
            break;
        }
    }
    // Labels are simplified only here, so text gathered in pieces around nested tags is joined
    // first. Example: " Save \n file " becomes "Save file".
    for (HtmlButtonElement& button : page.buttons)
        button.text = button.text.simplified();
    // The paragraph background can come only from a style sheet; without one, the body's
    // background from a sheet, style or bgcolor is used.
    page.background = paragraphBackground.isEmpty() ? bodyBackground : paragraphBackground;
    return page;
}

}  // namespace snapkeep::platform

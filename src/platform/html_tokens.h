#pragma once

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

// A small HTML scanner for the few pages the program writes itself (the work bar, the photo
// pages): start tags with their attributes, end tags and text, with character references decoded.
namespace snapkeep::platform {

struct HtmlAttribute {
    QString name;  // lower case
    QString value;
};

struct HtmlToken {
    enum class Kind { Text, StartTag, EndTag };
    Kind kind = Kind::Text;
    QString name;  // tag name in lower case; empty for text
    std::vector<HtmlAttribute> attributes;
    QString text;  // text, or the raw content of a <style> element
};

std::vector<HtmlToken> TokenizeHtml(QStringView html);

// The value of an attribute; as in a browser, the first of several attributes of one name counts.
QString AttributeValue(const HtmlToken& token, QStringView name);
bool HasAttribute(const HtmlToken& token, QStringView name);

// Declarations of an inline style or a rule body, in order: (property in lower case, value).
using StyleDeclarations = std::vector<std::pair<QString, QString>>;
StyleDeclarations ParseStyleDeclarations(QStringView style);
// The value of a property; as in CSS, the last declaration of a property counts.
QString StyleValue(const StyleDeclarations& declarations, QStringView property);

}  // namespace snapkeep::platform

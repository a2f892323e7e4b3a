#pragma once

#include <QString>

#include <vector>

#include "platform/html_tokens.h"

// What an HTML dialog page (the work bar) is made of: its background and its buttons.
namespace snapkeep::platform {

struct HtmlButtonElement {
    QString id;
    QString text;
    QString style;  // the inline style as written
    StyleDeclarations declarations;  // the inline style, parsed
};

enum class HtmlAlignment { Left, Center, Right };

struct HtmlDialogPage {
    QString bodyId;
    QString background;  // CSS colour of the strip behind the buttons; empty when none is given
    HtmlAlignment alignment = HtmlAlignment::Left;  // how the line of buttons is aligned
    std::vector<HtmlButtonElement> buttons;
};

// Reads the buttons (<button> and <input type=button>) of a page in document order, the body's id,
// the background (the paragraph's or else the body's, from the style sheet, the style or bgcolor)
// and the alignment of the block that holds the first button.
HtmlDialogPage ParseHtmlDialogPage(QStringView html);

}  // namespace snapkeep::platform

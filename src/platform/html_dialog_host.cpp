/*
 * Turns a parsed HTML button page into a row of QPushButtons in a horizontal layout. LoadFile
 * decodes the file's bytes with DecodeUtf8OrCp932 and LoadHtml parses them with
 * ParseHtmlDialogPage. BuildButtons then replaces any earlier buttons, paints the page background,
 * and gives each button its style sheet and any CSS pixel sizes. It also shrinks the shared font
 * until the labels of fixed-width buttons fit, and gives the other buttons one common height. A
 * click goes to OnButtonClicked, which runs the handler stored for the element id in m_handlers
 * and then emits ElementClicked.
 */
#include "platform/html_dialog_host.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStringList>

#include <algorithm>

#include "platform/text_decoding.h"

namespace snapkeep::platform {
namespace {

// Only these properties reach the Qt style sheet; all others, width and height among them, are
// dropped here. The "border" and "padding" prefixes also take border-left, border-radius,
// padding-top and the like.
bool IsStyleSheetProperty(const QString& property) {
    static const QStringList exact = {QStringLiteral("color"),       QStringLiteral("background-color"),
                                      QStringLiteral("background"),  QStringLiteral("font-family"),
                                      QStringLiteral("font-size"),   QStringLiteral("font-weight"),
                                      QStringLiteral("font-style"),  QStringLiteral("text-align")};
    return exact.contains(property) || property.startsWith(QStringLiteral("border")) ||
           property.startsWith(QStringLiteral("padding"));
}

}  // namespace

QString ButtonStyleSheet(const StyleDeclarations& declarations) {
    // A browser's buttons have little padding; the style's own would cut off text in narrow buttons.
    QStringList parts{QStringLiteral("padding: 1px 2px;")};
    // Declarations keep their written order and come after the default padding, so a page's own
    // padding is written after it.
    for (const auto& [property, value] : declarations) {
        if (IsStyleSheetProperty(property))
            parts << property + QStringLiteral(": ") + value + QLatin1Char(';');
    }
    // Example: the declarations {color: red} give "QPushButton { padding: 1px 2px; color: red; }".
    return QStringLiteral("QPushButton { ") + parts.join(QLatin1Char(' ')) + QStringLiteral(" }");
}

QFont FontFittingLabels(const QFont& font, const std::vector<LabelRoom>& labels) {
    // Each label's width in the candidate font is checked against its room. With no labels this is
    // true, so the font comes back unchanged.
    const auto fits = [&labels](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        for (const LabelRoom& label : labels) {
            if (metrics.horizontalAdvance(label.text) > label.room)
                return false;
        }
        return true;
    };
    if (fits(font))
        return font;
    constexpr double kSmallestPoints = 6.0;
    QFont candidate = font;
    // A font set in pixels reports a pointSizeF of -1; QFontInfo then gives the point size
    // actually in use.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    // Example: from 9 points the loop tries 8.5, 8, … 6.5. Six points is never tested; it is
    // returned after the loop even when the labels still do not fit.
    for (double size = points - 0.5; size > kSmallestPoints; size -= 0.5) {
        candidate.setPointSizeF(size);
        if (fits(candidate))
            return candidate;
    }
    candidate.setPointSizeF(kSmallestPoints);
    return candidate;
}

// Example: " 80PX " becomes "80" and gives 80; "12.5px" rounds to 13. "auto", "5em" and "-3px" all
// give -1, since only a bare number or px is read.
int CssPixels(const QString& length) {
    QString number = length.trimmed().toLower();
    if (number.endsWith(QStringLiteral("px")))
        number.chop(2);
    bool ok = false;
    const double pixels = number.trimmed().toDouble(&ok);
    return ok && pixels >= 0 ? static_cast<int>(pixels + 0.5) : -1;
}

HtmlDialogHost::HtmlDialogHost(QWidget* parent) : QWidget(parent), m_layout(new QHBoxLayout(this)) {
    m_layout->setContentsMargins(2, 2, 2, 2);
    // Inline buttons are separated by the width of the blank between them.
    m_layout->setSpacing(4);
}

// False only when the file cannot be opened; otherwise the buttons are rebuilt, even from a page
// with none.
bool HtmlDialogHost::LoadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    LoadHtml(DecodeUtf8OrCp932(file.readAll()));
    return true;
}

void HtmlDialogHost::LoadHtml(QStringView html) {
    m_page = ParseHtmlDialogPage(html);
    BuildButtons();
}

void HtmlDialogHost::SetClickHandler(const QString& elementId, std::function<void()> handler) {
    m_handlers.insert(elementId, std::move(handler));
}

QPushButton* HtmlDialogHost::Button(const QString& elementId) const {
    return m_buttons.value(elementId, nullptr);
}

void HtmlDialogHost::BuildButtons() {
    m_buttons.clear();
    // Every earlier button and stretch leaves the layout and is deleted, so a second page replaces
    // the first rather than adding to it. m_buttons is cleared first because its pointers die
    // here.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }

    if (m_page.background.isEmpty()) {
        setStyleSheet(QString());
    } else {
        // A plain QWidget subclass paints a style-sheet background only with WA_StyledBackground.
        // The type selector writes the namespace's :: as --, which Qt style sheets require.
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(QStringLiteral("snapkeep--platform--HtmlDialogHost { background-color: %1; }").arg(m_page.background));
    }

    // The stretches place the row: Left gets none before, Right none after, and Center one on each
    // side.
    if (m_page.alignment != HtmlAlignment::Left)
        m_layout->addStretch(1);
    std::vector<QPushButton*> built;
    std::vector<LabelRoom> fixedWidthLabels;
    for (const HtmlButtonElement& element : m_page.buttons) {
        auto* button = new QPushButton(element.text, this);
        button->setObjectName(element.id);
        button->setStyleSheet(ButtonStyleSheet(element.declarations));
        // Width and height come from the inline style. A missing, non-pixel or zero value leaves
        // the button to its size hint.
        const int width = CssPixels(StyleValue(element.declarations, u"width"));
        if (width > 0)
            button->setFixedWidth(width);
        const int height = CssPixels(StyleValue(element.declarations, u"height"));
        if (height > 0)
            button->setFixedHeight(height);
        // The label's room is the style's contents rectangle, measured after polishing so that the
        // button's own style sheet (padding, border) counts.
        if (width > 0) {
            button->ensurePolished();
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = element.text;
            const int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
            fixedWidthLabels.push_back({element.text, room});
        }
        const QString id = element.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnButtonClicked(id); });
        m_layout->addWidget(button);
        built.push_back(button);
        // For an empty or repeated id, Button() finds no button or only the first one. Every
        // button is still connected with its own id.
        if (!id.isEmpty() && !m_buttons.contains(id))
            m_buttons.insert(id, button);
    }

    // A browser keeps a button's label on one line. Where a label is wider than its fixed width
    // allows, every button takes the largest smaller font in which all labels fit, so the strip
    // keeps one font; and one height, the tallest any button asks for.
    const QFont fitted = FontFittingLabels(font(), fixedWidthLabels);
    // setFont is called only when the font changed, so otherwise the buttons keep inheriting the
    // host's font.
    if (fitted != font()) {
        for (QPushButton* button : built)
            button->setFont(fitted);
    }
    int tallest = 0;
    for (QPushButton* button : built)
        tallest = std::max(tallest, button->sizeHint().height());
    // Buttons whose height the page fixed keep it, because their minimum equals their maximum. All
    // the others take the tallest size hint, measured after any font change.
    for (QPushButton* button : built) {
        if (button->minimumHeight() != button->maximumHeight())
            button->setFixedHeight(tallest);
    }
    if (m_page.alignment != HtmlAlignment::Right)
        m_layout->addStretch(1);
}

// A handler stored as an empty std::function is skipped. The signal goes out whether or not a
// handler exists.
void HtmlDialogHost::OnButtonClicked(const QString& elementId) {
    const auto handler = m_handlers.constFind(elementId);
    if (handler != m_handlers.constEnd() && *handler)
        (*handler)();
    emit ElementClicked(elementId);
}

}  // namespace snapkeep::platform

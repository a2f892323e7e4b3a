#include "platform/html_dialog_host.h"

#include <QFile>
#include <QHBoxLayout>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStringList>

#include "platform/text_decoding.h"

namespace snapkeep::platform {
namespace {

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
    for (const auto& [property, value] : declarations) {
        if (IsStyleSheetProperty(property))
            parts << property + QStringLiteral(": ") + value + QLatin1Char(';');
    }
    return QStringLiteral("QPushButton { ") + parts.join(QLatin1Char(' ')) + QStringLiteral(" }");
}

QString WrapToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    for (const QChar c : text) {
        if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > width) {
            // Latin words break at their last blank; Japanese text may break between any two characters.
            const qsizetype blank = line.lastIndexOf(u' ');
            if (blank > 0) {
                lines << line.left(blank);
                line = line.mid(blank + 1);
            } else {
                lines << line;
                line.clear();
            }
        }
        line += c;
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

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
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }

    if (m_page.background.isEmpty()) {
        setStyleSheet(QString());
    } else {
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(QStringLiteral("snapkeep--platform--HtmlDialogHost { background-color: %1; }").arg(m_page.background));
    }

    if (m_page.alignment != HtmlAlignment::Left)
        m_layout->addStretch(1);
    for (const HtmlButtonElement& element : m_page.buttons) {
        auto* button = new QPushButton(element.text, this);
        button->setObjectName(element.id);
        button->setStyleSheet(ButtonStyleSheet(element.declarations));
        const int width = CssPixels(StyleValue(element.declarations, u"width"));
        if (width > 0)
            button->setFixedWidth(width);
        const int height = CssPixels(StyleValue(element.declarations, u"height"));
        if (height > 0)
            button->setFixedHeight(height);
        if (width > 0) {
            // A button of fixed width wraps its text as a browser does, instead of cutting it off.
            button->ensurePolished();
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = element.text;
            const int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
            button->setText(WrapToWidth(element.text, button->fontMetrics(), room));
        }
        const QString id = element.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnButtonClicked(id); });
        m_layout->addWidget(button);
        if (!id.isEmpty() && !m_buttons.contains(id))
            m_buttons.insert(id, button);
    }
    if (m_page.alignment != HtmlAlignment::Right)
        m_layout->addStretch(1);
}

void HtmlDialogHost::OnButtonClicked(const QString& elementId) {
    const auto handler = m_handlers.constFind(elementId);
    if (handler != m_handlers.constEnd() && *handler)
        (*handler)();
    emit ElementClicked(elementId);
}

}  // namespace snapkeep::platform

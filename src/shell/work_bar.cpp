#include "shell/work_bar.h"

#include <QFont>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/dialog_units.h"
#include "platform/html_dialog_host.h"
#include "platform/messaging.h"

namespace snapkeep {
namespace {

// The bar's dialog template: 358 × 18 dialog units in the dialog font, "MS Shell Dlg" 8 points,
// for which IPAPGothic stands in as the Japanese desktop's dialog font.
constexpr QSize kTemplateSize(358, 18);

QFont TemplateFont() {
    QFont font(QStringLiteral("IPAPGothic"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

CWorkBar::CWorkBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CWorkBar"));
    // The page's buttons show their labels in the bar's font too.
    setFont(TemplateFont());
    setFixedSize(platform::DialogUnitsToPixels(kTemplateSize, font()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = new platform::HtmlDialogHost(this);
    layout->addWidget(m_host);
}

bool CWorkBar::Create(QObject* frame) {
    QPointer<QObject> target(frame);
    for (const WorkBarButton& button : kWorkBarButtons) {
        // Posted, so the click has returned before the command starts.
        m_host->SetClickHandler(QString::fromLatin1(button.elementId),
                                [target, command = button.command] { platform::PostCommand(target, command); });
    }
    return m_host->LoadFile(QStringLiteral(":/workbar.html"));
}

}  // namespace snapkeep

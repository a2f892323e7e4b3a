/*
 * Fills the work bar with an HTML page host and wires each page button to post its command to the
 * main frame.
 */
#include "app/work_bar.h"

#include <QPointer>
#include <QVBoxLayout>

#include "platform/html_dialog_host.h"
#include "platform/messaging.h"

namespace snapkeep {

CWorkBar::CWorkBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CWorkBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = new platform::HtmlDialogHost(this);
    layout->addWidget(m_host);
}

bool CWorkBar::Create(QObject* frame) {
    // A guarded pointer, so a handler clicked after the frame is gone holds null rather than a
    // dangling frame.
    QPointer<QObject> target(frame);
    for (const WorkBarButton& button : kWorkBarButtons) {
        // Posted, so the click has returned before the command starts.
        m_host->SetClickHandler(QString::fromLatin1(button.elementId),
                                [target, command = button.command] { platform::PostCommand(target, command); });
    }
    return m_host->LoadFile(QStringLiteral(":/workbar.html"));
}

}  // namespace snapkeep

#include "platform/wizard_title.h"

#include <QWizard>
#include <QWizardPage>

namespace snapkeep::platform {

void ShowPageCaptionInTitle(QWizard& wizard) {
    const auto show = [&wizard](int id) {
        // A wizard that starts again passes through no page at all.
        if (const QWizardPage* page = wizard.page(id))
            wizard.setWindowTitle(page->windowTitle());
    };
    QObject::connect(&wizard, &QWizard::currentIdChanged, &wizard, show);
    show(wizard.startId());
}

}  // namespace snapkeep::platform

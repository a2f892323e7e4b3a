/*
 * Shows the help pages from qrc:/help/ in a top-level text browser. ShowTopic reuses the owner's
 * existing help window or creates one, then opens the topic and brings the window forward.
 */
#include "shell/help_window.h"

#include <QUrl>

namespace snapkeep {

CHelpWindow::CHelpWindow(QWidget* owner) : QTextBrowser(owner) {
    setObjectName(QStringLiteral("CHelpWindow"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("すなっぷきーぷのヘルプ"));
    // Links open inside this window.
    setOpenExternalLinks(false);
    resize(640, 520);
}

QString CHelpWindow::HelpRoot() {
    return QStringLiteral("qrc:/help/");
}

CHelpWindow* CHelpWindow::ShowTopic(QWidget* owner, const QString& topic) {
    // Reuse depends on the object name set in the constructor and on the window being a direct
    // child.
    auto* window = owner->findChild<CHelpWindow*>(QStringLiteral("CHelpWindow"), Qt::FindDirectChildrenOnly);
    if (window == nullptr)
        window = new CHelpWindow(owner);
    // "htm/snkp0.html" becomes "qrc:/help/htm/snkp0.html".
    window->setSource(QUrl(HelpRoot() + topic));
    window->showNormal();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace snapkeep

/*
 * Shows the home page in a non-modal dialog holding a BrowserControl. ShowPage builds the browser
 * on its first call; a non-null m_browser is what IsCreated reports. Later calls only show, raise
 * and focus the window.
 */
#include "shell/home_page_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/browser_control.h"

namespace snapkeep {

CHomePageWindow::CHomePageWindow(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("CHomePageWindow"));
    setWindowTitle(QStringLiteral("すなっぷきーぷのページ"));
    setModal(false);
}

QString CHomePageWindow::HomePageAddress() {
    return QStringLiteral("qrc:/home/index.html");
}

void CHomePageWindow::ShowPage() {
    if (IsCreated()) {
        showNormal();
        raise();
        activateWindow();
        m_browser->setFocus();
        return;
    }
    m_browser = new platform::BrowserControl(this);
    m_browser->setObjectName(QStringLiteral("HomePageBrowser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(450, 350);
    // Centred over the main window, or on the screen when there is none.
    const QWidget* owner = parentWidget();
    // The first area that applies is used: the visible owner's frame, then the available area of
    // this window's screen, then a 450 × 350 rectangle at the origin.
    const QRect area = owner != nullptr && owner->isVisible() ? owner->frameGeometry()
                       : screen() != nullptr                  ? screen()->availableGeometry()
                                                              : QRect(0, 0, 450, 350);
    // Half the window size is subtracted: an owner frame centred at (475, 310) puts the top-left
    // corner at (250, 135).
    move(area.center() - QPoint(225, 175));
    m_browser->Navigate(HomePageAddress());
    show();
}

}  // namespace snapkeep

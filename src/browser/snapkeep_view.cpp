#include "browser/snapkeep_view.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app/save_folder_check.h"
#include "app/snapkeep_app.h"
#include "browser/left_view.h"
#include "core/photos/dated_tree.h"
#include "platform/browser_control.h"

namespace snapkeep {

CSnapkeepView::CSnapkeepView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CSnapkeepView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new platform::BrowserControl(this);
    layout->addWidget(m_browser);
    ConnectShellFolderView();
    setFocusPolicy(Qt::StrongFocus);
    // A request without history in that direction is ignored.
    m_commands.Set(commands::Back, [this] { m_browser->GoBack(); });
    m_commands.Set(commands::Forward, [this] { m_browser->GoForward(); });
    connect(m_browser, &platform::BrowserControl::NavigateComplete, this, &CSnapkeepView::OnNavigateComplete);
    // Before the page handles the click, so the click still acts on the page.
    connect(m_browser, &platform::BrowserControl::LeftButtonEvent, this, &CSnapkeepView::GiveTreeTheFocus);
    App().PictureView().Set(this);
}

CSnapkeepView::~CSnapkeepView() {
    m_startTimer.stop();
    App().PictureView().Forget(this);
}

void CSnapkeepView::OnCommand(int id) {
    m_commands.Run(id);
}

void CSnapkeepView::OnInitialUpdate() {
    OnInitialUpdate(std::time(nullptr));
}

void CSnapkeepView::OnInitialUpdate(std::time_t now) {
    CheckSaveFolder(this, now);
    m_strStartFolder = QString::fromStdString(GetThisMonthFolder(Settings().BasePath, now));
    if (!QFileInfo::exists(m_strStartFolder))
        m_strStartFolder = m_strStartFolder.left(m_strStartFolder.lastIndexOf(QLatin1Char('/')));
    m_startTimer.start(kStartDelayMs, this);
}

void CSnapkeepView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_startTimer.timerId())
        OnStartTimer();
    else
        QWidget::timerEvent(event);
}

void CSnapkeepView::OnStartTimer() {
    // A question of start-up may still be open; the selection waits for the next tick.
    if (!isEnabled() || QApplication::activeModalWidget() != nullptr)
        return;
    m_startTimer.stop();
    CLeftView* tree = App().FolderTree().Get();
    // A path named on the command line is what the user asked to see.
    if (tree == nullptr || tree->HasStartPath())
        return;
    if (!QFileInfo::exists(m_strStartFolder))
        m_strStartFolder = QString::fromStdString(Settings().BasePath);
    tree->SelectPath(m_strStartFolder, true);
}

void CSnapkeepView::Navigate(const QString& location) {
    m_browser->Navigate(location);
}

QString CSnapkeepView::Location() const {
    return m_browser->Location();
}

void CSnapkeepView::OnNavigateComplete(const QString& location) {
    // Completed navigations to folders belong to the folder view.
    if (QFileInfo(location).isDir())
        return;
    CLeftView* tree = App().FolderTree().Get();
    if (m_exifNotice && tree != nullptr)
        m_exifNotice(tree->GetSelectedPath());
}

void CSnapkeepView::GiveTreeTheFocus() {
    CLeftView* tree = App().FolderTree().Get();
    if (tree == nullptr)
        return;
    tree->activateWindow();
    tree->setFocus(Qt::MouseFocusReason);
}

}  // namespace snapkeep

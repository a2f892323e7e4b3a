#include "shell/main_frame.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/snapkeep_app.h"
#include "app/window_messages.h"
#include "browser/left_view.h"
#include "browser/quick_rotation.h"
#include "browser/snapkeep_view.h"
#include "core/image/jpeg_transformer.h"
#include "import/camera_cleanup.h"
#include "import/camera_detection.h"
#include "import/del_pic.h"
#include "import/pic_wizard.h"
#include "import/wia_copy_dlg.h"
#include "import/wia_event_sink.h"
#include "pads/exif_info_dlg.h"
#include "pads/pad_windows.h"
#include "shell/about_dlg.h"
#include "shell/fit_mode_button.h"
#include "shell/help_window.h"
#include "shell/home_page_window.h"
#include "shell/settings_command.h"
#include "shell/work_bar.h"
#include "tools/copy_wiz.h"
#include "tools/dup_check.h"

namespace snapkeep {
namespace {

constexpr int kLeftPaneWidth = 250;

QString UntitledTitle() {
    return QStringLiteral("無題 - ") + QString::fromUtf8(kApplicationTitle);
}

}  // namespace

CMainFrame::CMainFrame() {
    setObjectName(QStringLiteral("CMainFrame"));
    // No menu of bars on a right click: the work bar is always shown, and the toolbar is shown
    // and hidden by its menu item alone.
    setContextMenuPolicy(Qt::NoContextMenu);
    App().ClearWindows();
    // Loaded from the profile while the window is built.
    Settings().PicWindow = 0;
    // The volumes mounted now are the known ones: a camera is a volume that comes later.
    App().SetKnownDriveMask(platform::MountedVolumes());
    m_worker = std::make_unique<CDelPic>(this);
    InstallCameraPhotoDeletion(*m_worker);
    m_worker->start();
    m_volumeWatcher = std::make_unique<platform::VolumeWatcher>(this);
    App().DeletionWorker().Set(m_worker.get());
    App().MainFrame().Set(this);
    setWindowTitle(UntitledTitle());
}

CMainFrame::~CMainFrame() {
    // The pads take their values into the settings as they go, before the settings are saved.
    m_pads.reset();
    m_volumeWatcher.reset();
    // The camera watcher's thread posts to the frame: it ends before the frame does.
    m_wiaEventSink.reset();
    SaveSettings();
    // The bars and panes go after this body, when the frame is no longer whole: nothing they do
    // on their way may reach it.
    if (m_toolBar != nullptr)
        disconnect(m_toolBar, nullptr, this, nullptr);
    if (m_leftView != nullptr)
        m_leftView->Handlers().SetChangeListener({});
    m_worker->Stop();
    App().DeletionWorker().Forget(m_worker.get());
    m_worker.reset();
    App().HomePageWindow().Forget(m_homePage.get());
    m_homePage.reset();
    App().MainFrame().Forget(this);
}

bool CMainFrame::Create() {
    resize(950, 620);
    CreateClient();
    CreateToolBar();
    CreateMenus();
    CreateAccelerators();

    LoadSettings();

    m_zoomLabel = new QLabel(QStringLiteral("1.0倍"), m_toolBar);
    m_zoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    m_zoomLabel->setProperty("controlId", controls::ZoomLabel);
    m_zoomLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_zoomLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_zoomLabel->show();
    SetZoomLabel(QString::fromStdString(Settings().Rate));

    m_fitModeButton = new CFitModeButton(m_toolBar);
    m_fitModeButton->show();
    PlaceToolBarControls();
    m_toolBar->installEventFilter(this);

    m_fitModeButton->setChecked(Settings().PicWindow != 0);
    platform::SendWindowMessage(m_fitModeButton, messages::FitModeCaption);

    m_homePage = std::make_unique<CHomePageWindow>(this);
    App().HomePageWindow().Set(m_homePage.get());
    m_pads = std::make_unique<CPadWindows>(this);

    if (!CreateWorkBar())
        return false;

    RegisterOwnCommands();
    FollowCommandStates();
    return true;
}

void CMainFrame::CreateClient() {
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_leftView = new CLeftView(m_splitter);
    m_view = new CSnapkeepView(m_splitter);
    // The EXIF information window follows what the picture view shows, also while it is hidden.
    m_view->SetExifNotice([](const QString& path) {
        if (CExifInfoDlg* window = App().ExifInfoWindow().Get()) {
            window->SetPhotoPath(path);
            platform::PostWindowMessage(window, messages::ShowExif);
        }
    });
    m_splitter->addWidget(m_leftView);
    m_splitter->addWidget(m_view);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setSizes({kLeftPaneWidth, width() - kLeftPaneWidth});
    setCentralWidget(m_splitter);
}

void CMainFrame::CreateToolBar() {
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar128"));
    m_toolBar->setIconSize(QSize(24, 19));
    m_toolBar->setMovable(true);
    // The frame takes docked bars only along its top; dragged elsewhere, the toolbar floats.
    m_toolBar->setAllowedAreas(Qt::TopToolBarArea);
    m_toolBar->setFloatable(true);
    for (const ToolBarEntry& entry : MainToolBar()) {
        if (entry.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_toolBar->addAction(entry.icon.isEmpty() ? QIcon() : QIcon(entry.icon), QString());
        action->setData(entry.id);
        action->setToolTip(entry.toolTip);
        connect(action, &QAction::triggered, this, [this, id = entry.id] { OnCommand(id); });
        m_actions.emplace(entry.id, action);
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

QAction* CMainFrame::AddCommandAction(QMenu* menu, int id, const QString& label) {
    // The text after a tab is shown as the key hint; no key is bound to it.
    QAction* action = menu->addAction(label);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_actions.emplace(id, action);
    return action;
}

void CMainFrame::CreateMenus() {
    for (const Menu& menu : MainMenu()) {
        QMenu* popup = menuBar()->addMenu(menu.title);
        for (const MenuEntry& entry : menu.entries) {
            if (entry.id == 0) {
                popup->addSeparator();
                continue;
            }
            QAction* action = AddCommandAction(popup, entry.id, entry.label);
            if (entry.id == commands::ViewToolBar) {
                action->setCheckable(true);
                action->setChecked(true);
            }
        }
        connect(popup, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    }
}

void CMainFrame::CreateAccelerators() {
    for (const AcceleratorEntry& accelerator : Accelerators()) {
        auto* shortcut = new QShortcut(accelerator.key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, id = accelerator.id] { OnCommand(id); });
    }
}

bool CMainFrame::CreateWorkBar() {
    m_workBarHost = new QDockWidget(this);
    m_workBarHost->setObjectName(QStringLiteral("WorkBarHost"));
    m_workBarHost->setProperty("controlId", controls::WorkBarHost);
    m_workBarHost->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_workBarHost->setAllowedAreas(Qt::BottomDockWidgetArea);
    // No title: the bar is only its buttons. The empty title widget gets an empty layout so its
    // size hint is 0 × 0; a plain widget's is −1 × −1, which would take a pixel off the bar.
    auto* noTitle = new QWidget(m_workBarHost);
    (new QHBoxLayout(noTitle))->setContentsMargins(0, 0, 0, 0);
    m_workBarHost->setTitleBarWidget(noTitle);
    // Like a docked dialog bar, the host spans the frame's bottom edge at the bar's height, with
    // the bar at its fixed size on the left; neither can be dragged to another height.
    auto* strip = new QWidget(m_workBarHost);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    m_workBar = new CWorkBar(strip);
    if (!m_workBar->Create(this))
        return false;
    stripLayout->addWidget(m_workBar);
    stripLayout->addStretch(1);
    strip->setFixedHeight(m_workBar->height());
    m_workBarHost->setWidget(strip);
    addDockWidget(Qt::BottomDockWidgetArea, m_workBarHost);
    m_workBar->show();
    return true;
}

void CMainFrame::RegisterOwnCommands() {
    using namespace commands;
    m_commands.Set(AppExit, [this] { close(); });
    m_commands.Set(AppAbout, [this] { ShowAbout(); });
    m_commands.Set(FileNew, [this] { NewDocument(); });
    m_commands.Set(ViewToolBar, [this] { m_toolBar->setVisible(!m_toolBar->isVisible()); });
    m_commands.Set(NextPane, [this] { SwitchPane(); });
    m_commands.Set(PreviousPane, [this] { SwitchPane(); });
    m_commands.Set(EnvironmentSettings, [this] { RunSettingsDialog(); });
    m_commands.Set(ImportPhotos, [this] { RunImportCommand(this); });
    m_commands.Set(ClearCamera, [this] { ClearCameraCommand(this); });
    m_commands.Set(DeletionFinished, [this] { OnCameraPhotosDeleted(this); });
    m_commands.Set(commands::EjectCamera, [] { snapkeep::EjectCamera(); });
    m_commands.Set(OrganizeWizard, [this] { RunOrganizeWizard(this, ClearFiledPhotos); });
    m_commands.Set(DuplicateCheck, [this] { RunDuplicateCheck(this); });
    m_commands.Set(WiaImport, [this] { RunWiaCopyDialog(this); });
    m_commands.Set(Help, [this] { ShowHelp(); });
    m_commands.Set(HomePage, [this] { ShowHomePage(); });
    m_pads->RegisterCommands(m_commands);
    m_commands.Set(RotateLeft, [] { QuickRotate(TransformRotate270); });
    m_commands.Set(RotateRight, [] { QuickRotate(TransformRotate90); });
    m_commands.Set(Back, [this] { platform::PostCommand(m_view, Back); });
    m_commands.Set(Forward, [this] { platform::PostCommand(m_view, Forward); });
    // Posted: the tree starts or stops the slideshow after the command has returned.
    m_commands.Set(SlideshowStart, [this] {
        platform::PostWindowMessage(m_leftView, messages::Slideshow, messages::SlideshowStart, Settings().DspTime);
    });
    m_commands.Set(SlideshowStop, [this] {
        platform::PostWindowMessage(m_leftView, messages::Slideshow, messages::SlideshowStop, 0);
    });
}

void CMainFrame::OnCommand(int id) {
    switch (RouteOf(id)) {
        case CommandRoute::MainFrame:
            m_commands.Run(id);
            break;
        case CommandRoute::FolderTree:
            if (m_leftView != nullptr)
                m_leftView->Handlers().Run(id);
            break;
        case CommandRoute::FolderTreeActive:
            if (m_leftView != nullptr && m_leftView->hasFocus())
                m_leftView->Handlers().Run(id);
            break;
        case CommandRoute::Nobody:
            break;
    }
    UpdateCommandStates();
}

void CMainFrame::OnWindowMessage(int message, qintptr wParam, qintptr lParam) {
    if (message == platform::kDeviceChangeMessage) {
        OnDeviceChange(this, wParam, lParam);
        return;
    }
    if (message != messages::CameraCount || wParam != 0)
        return;
    App().SetCameraCount(static_cast<int>(lParam));
    // A camera is there: the import wizard opens, and hands over to the camera's import window.
    if (lParam > 0)
        platform::PostCommand(this, commands::ImportPhotos);
}

void CMainFrame::WatchCameras(std::unique_ptr<CWiaEventSink> sink) {
    m_wiaEventSink = std::move(sink);
    m_wiaEventSink->Register();
}

void CMainFrame::FollowCommandStates() {
    // Enabled states change only when a handler comes or goes, when the application announces a
    // change its rules may read, and with the toolbar's visibility; a menu checks again as it opens.
    m_commands.SetChangeListener([this] { UpdateCommandStates(); });
    m_leftView->Handlers().SetChangeListener([this] { UpdateCommandStates(); });
    CSnapkeepApp* app = &App();
    connect(app, &CSnapkeepApp::SelectionChanged, this, &CMainFrame::UpdateCommandStates);
    connect(app, &CSnapkeepApp::SettingsSaved, this, &CMainFrame::UpdateCommandStates);
    connect(app, &CSnapkeepApp::CameraCountChanged, this, &CMainFrame::UpdateCommandStates);
    connect(app, &CSnapkeepApp::ZoomRateShown, this, &CMainFrame::SetZoomLabel);
    connect(m_toolBar, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateCommandStates);
    UpdateCommandStates();
}

bool CMainFrame::IsCommandEnabled(int id) const {
    switch (RouteOf(id)) {
        case CommandRoute::MainFrame:
            return m_commands.IsEnabled(id);
        case CommandRoute::FolderTree:
            return m_leftView != nullptr && m_leftView->Handlers().IsEnabled(id);
        case CommandRoute::FolderTreeActive:
            return m_leftView != nullptr && m_leftView->hasFocus() && m_leftView->Handlers().IsEnabled(id);
        case CommandRoute::Nobody:
            return false;
    }
    return false;
}

void CMainFrame::UpdateCommandStates() {
    for (const auto& [id, action] : m_actions) {
        action->setEnabled(IsCommandEnabled(id));
        if (id == commands::ViewToolBar && m_toolBar != nullptr)
            action->setChecked(!m_toolBar->isHidden());
    }
}

std::vector<QAction*> CMainFrame::ActionsFor(int id) const {
    std::vector<QAction*> actions;
    const auto [first, last] = m_actions.equal_range(id);
    for (auto it = first; it != last; ++it)
        actions.push_back(it->second);
    return actions;
}

void CMainFrame::SetZoomLabel(const QString& rate) {
    if (m_zoomLabel != nullptr)
        m_zoomLabel->setText(rate + QStringLiteral("倍"));
}

void CMainFrame::NewDocument() {
    setWindowTitle(UntitledTitle());
    if (m_leftView != nullptr)
        m_leftView->OnInitialUpdate();
    if (m_view != nullptr)
        m_view->OnInitialUpdate();
}

void CMainFrame::PlaceToolBarControls() {
    // The fit-mode button lies over the first three blank buttons, the zoom label over the
    // second three.
    auto spanOf = [this](std::initializer_list<int> ids) {
        QRect span;
        for (int id : ids)
            for (QAction* action : ActionsFor(id))
                if (QWidget* button = m_toolBar->widgetForAction(action))
                    span = span.united(button->geometry());
        return span;
    };
    using namespace commands;
    const QRect fitSpan = spanOf({BlankButton1, BlankButton2, BlankButton3});
    const QRect labelSpan = spanOf({BlankButton7, BlankButton8, BlankButton9});
    if (m_fitModeButton != nullptr && fitSpan.isValid()) {
        m_fitModeButton->setGeometry(fitSpan);
        m_fitModeButton->raise();
    }
    if (m_zoomLabel != nullptr && labelSpan.isValid()) {
        m_zoomLabel->setGeometry(labelSpan);
        m_zoomLabel->raise();
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_toolBar &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &CMainFrame::PlaceToolBarControls);
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::ShowAbout() {
    CAboutDlg dialog(this);
    dialog.DoModal();
}

void CMainFrame::ShowHelp() {
    CHelpWindow::ShowTopic(this, QStringLiteral("htm/snkp0.html"));
}

void CMainFrame::ShowHomePage() {
    m_homePage->ShowPage();
}

void CMainFrame::RunSettingsDialog() {
    RunSettingsCommand(this);
}

void CMainFrame::SwitchPane() {
    // With two panes, the next and the previous pane are the same one.
    if (m_leftView->hasFocus())
        m_view->setFocus();
    else
        m_leftView->setFocus();
}

}  // namespace snapkeep

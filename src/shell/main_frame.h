#pragma once

#include <QMainWindow>

#include <map>
#include <memory>
#include <vector>

#include "app/command_handlers.h"
#include "platform/messaging.h"
#include "platform/volume_watcher.h"

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;

namespace snapkeep {

class CDelPic;
class CFitModeButton;
class CHomePageWindow;
class CLeftView;
class CPadWindows;
class CSnapkeepView;
class CWiaEventSink;
class CWorkBar;

// The main window: the folder tree and the picture view side by side, the toolbar with the
// fit-mode button and the zoom label, and the work bar at the bottom. Every menu item, toolbar
// button, accelerator and work-bar button reaches OnCommand, which runs the frame's own handler
// or forwards the command to the folder tree.
class CMainFrame : public QMainWindow, public platform::CommandTarget {
    Q_OBJECT
public:
    // Clears the application's window entries and starts the deletion worker.
    CMainFrame();
    // Saves the settings first, then stops the worker and waits for it, then drops the pads.
    ~CMainFrame() override;

    // Builds the window's contents; false when the work bar's page cannot be read.
    bool Create();
    // A new empty document: the untitled title, and the views' initial updates.
    void NewDocument();

    void OnCommand(int id) override;
    void OnWindowMessage(int message, qintptr wParam, qintptr lParam) override;

    // The commands the frame carries out itself. A command with no handler here (or, for the
    // tree's commands, in the tree) is shown disabled; setting one enables its menu items and
    // buttons at once.
    CommandHandlers& Handlers() { return m_commands; }
    // Whether the command has a handler that would run now, wherever the command goes.
    bool IsCommandEnabled(int id) const;
    // Enables and disables every menu item and toolbar button by IsCommandEnabled. Runs when a
    // handler is set or removed, when the application announces a change, after every command
    // and when a menu is about to show.
    void UpdateCommandStates();

    // Shows the zoom factor text followed by "倍" in the toolbar's zoom label.
    void SetZoomLabel(const QString& rate);

    CLeftView* LeftView() const { return m_leftView; }
    CSnapkeepView* View() const { return m_view; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QLabel* ZoomLabel() const { return m_zoomLabel; }
    CFitModeButton* FitModeButton() const { return m_fitModeButton; }
    QDockWidget* WorkBarHost() const { return m_workBarHost; }
    CWorkBar* WorkBar() const { return m_workBar; }
    CDelPic* Worker() const { return m_worker.get(); }
    platform::VolumeWatcher* VolumeWatcher() const { return m_volumeWatcher.get(); }
    // Keeps the camera watcher until the frame goes, and starts it.
    void WatchCameras(std::unique_ptr<CWiaEventSink> sink);
    // Every action (menu item or toolbar button) that issues the command.
    std::vector<QAction*> ActionsFor(int id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateClient();
    void CreateToolBar();
    void CreateMenus();
    void CreateAccelerators();
    bool CreateWorkBar();
    void RegisterOwnCommands();
    void FollowCommandStates();
    void PlaceToolBarControls();
    void ShowAbout();
    void ShowHelp();
    void ShowHomePage();
    void RunSettingsDialog();
    void SwitchPane();
    QAction* AddCommandAction(QMenu* menu, int id, const QString& label);

    CommandHandlers m_commands;
    QSplitter* m_splitter = nullptr;
    CLeftView* m_leftView = nullptr;
    CSnapkeepView* m_view = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_zoomLabel = nullptr;
    CFitModeButton* m_fitModeButton = nullptr;
    QDockWidget* m_workBarHost = nullptr;
    CWorkBar* m_workBar = nullptr;
    std::unique_ptr<CHomePageWindow> m_homePage;
    std::unique_ptr<CPadWindows> m_pads;
    std::unique_ptr<CDelPic> m_worker;
    std::unique_ptr<platform::VolumeWatcher> m_volumeWatcher;
    std::unique_ptr<CWiaEventSink> m_wiaEventSink;
    std::multimap<int, QAction*> m_actions;
};

}  // namespace snapkeep

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/photos/folder_scanner.h"

namespace snapkeep {

class CBrushworkDlg;
class CDelPic;
class CExifInfoDlg;
class CHomePageWindow;
class CLeftView;
class CMainFrame;
class CPicWizard;
class CPicWizard3;
class CRotatePadDlg;
class CSettingsDlg;
class CShrinkPadDlg;
class CSnapkeepView;

// A window the application knows by name: null until it is set, and null again once the window
// is destroyed, wherever it lived (also a dialog on a caller's stack). Set converts the window
// to QObject, so it is called where the window's class is complete, normally by the window or
// its owner; Get and Forget need only the declaration.
template <typename Window>
class KnownWindow {
public:
    Window* Get() const { return m_object.isNull() ? nullptr : m_window; }
    void Set(Window* window) {
        m_window = window;
        m_object = window;
    }
    // Clears the entry only while it names this window, so a window that goes never takes its
    // successor's entry with it.
    void Forget(const Window* window) {
        if (m_window == window)
            Clear();
    }
    void Clear() {
        m_window = nullptr;
        m_object.clear();
    }

private:
    Window* m_window = nullptr;
    QPointer<QObject> m_object;
};

// The application: the one object that knows the program's windows and holds the state they
// share. Windows reach each other through it (App().FolderTree().Get()) and follow what changes
// through its signals instead of asking again and again.
//
// Exactly one exists while windows exist: the program makes it before any window, each test
// fixture makes one of its own. Everything here is used on the user-interface thread, except
// CopyRunning, which the import's copy worker also reads and writes.
class CSnapkeepApp : public QObject {
    Q_OBJECT
public:
    // Becomes the object App() returns.
    CSnapkeepApp();
    // Destroys the main window if the application still owns one.
    ~CSnapkeepApp() override;

    // Builds the main frame with a new empty document, shows it and gives it its title; false
    // when the main window could not be made, and the program then ends. It lives with the main
    // frame's library (app_start.cpp), as it is the one place that knows the frame's class.
    bool InitInstance();
    // Destroys the main frame made by InitInstance (saving the settings, stopping the worker).
    void ExitInstance();

    // The windows. The main frame's constructor clears them all (ClearWindows) and then sets
    // itself and the deletion worker, and the frame sets the home page window it makes; every
    // other window sets its own entry (or its owner does, as the settings command does for the
    // settings dialog).
    KnownWindow<CMainFrame>& MainFrame() { return m_mainFrame; }
    KnownWindow<CLeftView>& FolderTree() { return m_folderTree; }
    KnownWindow<CSnapkeepView>& PictureView() { return m_pictureView; }
    KnownWindow<CShrinkPadDlg>& ShrinkPadWindow() { return m_shrinkPadWindow; }
    KnownWindow<CRotatePadDlg>& RotatePadWindow() { return m_rotatePadWindow; }
    KnownWindow<CExifInfoDlg>& ExifInfoWindow() { return m_exifInfoWindow; }
    KnownWindow<CBrushworkDlg>& RetouchWindow() { return m_retouchWindow; }
    KnownWindow<CHomePageWindow>& HomePageWindow() { return m_homePageWindow; }
    KnownWindow<CDelPic>& DeletionWorker() { return m_deletionWorker; }
    // The settings dialog while it is open.
    KnownWindow<CSettingsDlg>& ActiveSettingsDialog() { return m_activeSettingsDialog; }
    // The import wizard while it is open, and its copy page once that page is made.
    KnownWindow<CPicWizard>& ActiveImportWizard() { return m_activeImportWizard; }
    KnownWindow<CPicWizard3>& ActiveCopyPage() { return m_activeCopyPage; }
    void ClearWindows();

    // The path selected in the folder tree (a folder or a file), empty when nothing is. The tree
    // sets it on every change of its selection; SelectionChanged follows when it differs.
    const QString& SelectedPath() const { return m_selectedPath; }
    void SetSelectedPath(const QString& path);

    // Requests that the folder tree follows, so that windows of other folders never need its
    // class: list the volumes and folders again, select a path (expanding it when asked), take
    // the keyboard focus. Nothing happens while there is no tree.
    void RefreshFolderTree() { emit FolderTreeRefreshRequested(); }
    void SelectInFolderTree(const QString& path, bool expand) { emit FolderTreeSelectionRequested(path, expand); }
    void FocusFolderTree() { emit FolderTreeFocusRequested(); }

    // The number of cameras last reported by the camera watcher; WiaCameraPresent while it is
    // above zero. CameraCountChanged follows a report that differs from the last one.
    int CameraCount() const { return m_cameraCount; }
    bool WiaCameraPresent() const { return m_cameraCount > 0; }
    void SetCameraCount(int count);

    // Keeps the import's copy worker looping; written by the worker and the interface thread.
    bool CopyRunning() const { return m_copyRunning.load(); }
    void SetCopyRunning(bool running) { m_copyRunning.store(running); }

    // The camera folder the import wizard hands over to the organize wizard; empty otherwise.
    const QString& PendingImportSource() const { return m_pendingImportSource; }
    void SetPendingImportSource(const QString& folder) { m_pendingImportSource = folder; }

    // The mount points of the volumes known before the next arrival, sorted.
    const QStringList& KnownDriveMask() const { return m_knownDriveMask; }
    void SetKnownDriveMask(const QStringList& mountPoints) { m_knownDriveMask = mountPoints; }

    // The photos the next emptying of the camera deletes. Filled on the interface thread before
    // the deletion worker is asked, and left alone until the worker reports it has finished.
    std::vector<std::string>& CameraPhotoList() { return m_cameraPhotoList; }

    // The organize wizard's file list: filled by its first page, read by its second, kept until
    // the next analysis.
    CFolderScanner& OrganizeScanner() { return m_organizeScanner; }

    // Announces that every setting has just been written to the profile.
    void NotifySettingsSaved();

    // Announces the zoom factor the picture pane now uses ("1.05"), for the toolbar's zoom label.
    void ShowZoomRate(const QString& rate) { emit ZoomRateShown(rate); }

signals:
    void SelectionChanged(const QString& path);
    void FolderTreeRefreshRequested();
    void FolderTreeSelectionRequested(const QString& path, bool expand);
    void FolderTreeFocusRequested();
    void SettingsSaved();
    void CameraCountChanged(int count);
    void ZoomRateShown(const QString& rate);

private:
    std::unique_ptr<QWidget> m_ownedMainWindow;  // the frame InitInstance made
    KnownWindow<CMainFrame> m_mainFrame;
    KnownWindow<CLeftView> m_folderTree;
    KnownWindow<CSnapkeepView> m_pictureView;
    KnownWindow<CShrinkPadDlg> m_shrinkPadWindow;
    KnownWindow<CRotatePadDlg> m_rotatePadWindow;
    KnownWindow<CExifInfoDlg> m_exifInfoWindow;
    KnownWindow<CBrushworkDlg> m_retouchWindow;
    KnownWindow<CHomePageWindow> m_homePageWindow;
    KnownWindow<CDelPic> m_deletionWorker;
    KnownWindow<CSettingsDlg> m_activeSettingsDialog;
    KnownWindow<CPicWizard> m_activeImportWizard;
    KnownWindow<CPicWizard3> m_activeCopyPage;

    QString m_selectedPath;
    int m_cameraCount = 0;
    std::atomic<bool> m_copyRunning = false;
    QString m_pendingImportSource;
    QStringList m_knownDriveMask;
    std::vector<std::string> m_cameraPhotoList;
    CFolderScanner m_organizeScanner;
};

// The application object.
CSnapkeepApp& App();

// The program's name as its windows and messages show it.
inline constexpr const char* kApplicationTitle = "すなっぷきーぷ";
// The main window's title once the program has started.
inline constexpr const char* kMainWindowTitle = "すなっぷきーぷ　2.0";

}  // namespace snapkeep

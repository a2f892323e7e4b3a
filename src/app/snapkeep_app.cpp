#include "app/snapkeep_app.h"

namespace snapkeep {
namespace {

CSnapkeepApp* theApp = nullptr;

}  // namespace

CSnapkeepApp::CSnapkeepApp() {
    setObjectName(QStringLiteral("CSnapkeepApp"));
    theApp = this;
}

CSnapkeepApp::~CSnapkeepApp() {
    ExitInstance();
    if (theApp == this)
        theApp = nullptr;
}

void CSnapkeepApp::ExitInstance() {
    m_ownedMainWindow.reset();
}

void CSnapkeepApp::ClearWindows() {
    m_mainFrame.Clear();
    m_folderTree.Clear();
    m_pictureView.Clear();
    m_shrinkPadWindow.Clear();
    m_rotatePadWindow.Clear();
    m_exifInfoWindow.Clear();
    m_retouchWindow.Clear();
    m_homePageWindow.Clear();
    m_deletionWorker.Clear();
    m_activeSettingsDialog.Clear();
    m_activeImportWizard.Clear();
    m_activeCopyPage.Clear();
}

void CSnapkeepApp::SetSelectedPath(const QString& path) {
    if (path == m_selectedPath)
        return;
    m_selectedPath = path;
    emit SelectionChanged(path);
}

void CSnapkeepApp::SetCameraCount(int count) {
    if (count == m_cameraCount)
        return;
    m_cameraCount = count;
    emit CameraCountChanged(count);
}

void CSnapkeepApp::NotifySettingsSaved() {
    emit SettingsSaved();
}

CSnapkeepApp& App() {
    return *theApp;
}

}  // namespace snapkeep

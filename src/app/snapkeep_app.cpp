#include "app/snapkeep_app.h"

#include <QString>

#include "app/main_frame.h"

namespace snapkeep {

CSnapkeepApp::CSnapkeepApp() = default;

CSnapkeepApp::~CSnapkeepApp() {
    ExitInstance();
}

bool CSnapkeepApp::InitInstance() {
    m_mainFrame = std::make_unique<CMainFrame>();
    if (!m_mainFrame->Create()) {
        m_mainFrame.reset();
        return false;
    }
    m_mainFrame->NewDocument();
    m_mainFrame->show();
    m_mainFrame->setWindowTitle(QString::fromUtf8(kMainWindowTitle));
    return true;
}

void CSnapkeepApp::ExitInstance() {
    m_mainFrame.reset();
}

}  // namespace snapkeep

// The application's start-up. It builds the main frame, so it is part of the library of the
// main frame's windows, not of the shared state the rest of CSnapkeepApp holds.
#include <QString>

#include "app/snapkeep_app.h"
#include "devices/camera_gphoto.h"
#include "import/wia_event_sink.h"
#include "shell/main_frame.h"

namespace snapkeep {

bool CSnapkeepApp::InitInstance() {
    auto frame = std::make_unique<CMainFrame>();
    if (!frame->Create())
        return false;
    frame->NewDocument();
    // Cameras without a drive are watched from before the window shows; the count found at
    // start-up reaches the frame once its event loop runs.
    frame->WatchCameras(std::make_unique<CWiaEventSink>(devices::MakeCameraSystem(), frame.get()));
    frame->show();
    frame->setWindowTitle(QString::fromUtf8(kMainWindowTitle));
    m_ownedMainWindow = std::move(frame);
    return true;
}

}  // namespace snapkeep

// The application's start-up. It builds the main frame, so it is part of the library of the
// main frame's windows, not of the shared state the rest of CSnapkeepApp holds.
#include <QString>

#include "app/snapkeep_app.h"
#include "devices/camera_gphoto.h"
#include "import/wia_event_sink.h"
#include "shell/first_paint.h"
#include "shell/main_frame.h"
#include "shell/startup_timing.h"

namespace snapkeep {

bool CSnapkeepApp::InitInstance() {
    auto frame = std::make_unique<CMainFrame>();
    if (!frame->Create())
        return false;
    frame->NewDocument();
    frame->show();
    frame->setWindowTitle(QString::fromUtf8(kMainWindowTitle));
    // Cameras without a drive are watched from the moment the window is on screen: the camera
    // library loads all its drivers first, which takes longer than the window's whole start and
    // would compete with it for the processors. The count found then reaches the frame a moment
    // later.
    AfterFirstPaint(frame.get(), [frame = frame.get()] {
        ReportStartupTime();
        frame->WatchCameras(std::make_unique<CWiaEventSink>(devices::MakeCameraSystem(), frame));
    });
    m_ownedMainWindow = std::move(frame);
    return true;
}

}  // namespace snapkeep

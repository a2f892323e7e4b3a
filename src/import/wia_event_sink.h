#pragma once

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "devices/camera_device.h"
#include "devices/camera_watch.h"

class QObject;

namespace snapkeep {

// Watches cameras coming and going and tells the main frame how many are present, with the
// window message CameraCount (3030: wParam 0, lParam the count). Register starts the watch on a
// thread of its own, which first posts the count at start-up once, then recounts on every
// device event (udev) or, without udev, whenever the two-second look at the USB devices finds
// a change, and posts the count when it differs from the last one posted.
class CWiaEventSink {
public:
    // cameras is used by the watch's thread and by whoever calls ImageEventCallback.
    CWiaEventSink(std::unique_ptr<devices::CameraSystem> cameras, QObject* mainFrame);
    // Ends the watch and waits for its thread.
    ~CWiaEventSink();
    CWiaEventSink(const CWiaEventSink&) = delete;
    CWiaEventSink& operator=(const CWiaEventSink&) = delete;

    void Register();
    // What a device event runs: recounts the cameras and posts the count (0 when they cannot
    // be counted). Returns why counting failed.
    std::error_code ImageEventCallback();
    // The count last taken.
    int Count() const { return m_count.load(); }

private:
    void Watch();

    std::unique_ptr<devices::CameraSystem> m_cameras;
    QObject* m_mainFrame;  // owns the sink, so it is there for as long as the watch runs
    std::atomic<int> m_count = 0;
    devices::CameraWatch m_watch;
    std::thread m_thread;
};

}  // namespace snapkeep

#include "import/wia_event_sink.h"

#include "app/window_messages.h"
#include "devices/wia_transfer.h"
#include "platform/messaging.h"

namespace snapkeep {

CWiaEventSink::CWiaEventSink(std::unique_ptr<devices::CameraSystem> cameras, QObject* mainFrame)
    : m_cameras(std::move(cameras)), m_mainFrame(mainFrame) {}

CWiaEventSink::~CWiaEventSink() {
    m_watch.Stop();
    if (m_thread.joinable())
        m_thread.join();
}

void CWiaEventSink::Register() {
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Watch(); });
}

std::error_code CWiaEventSink::ImageEventCallback() {
    int count = 0;
    const std::error_code error = CountWiaDevices(*m_cameras, count);
    m_count.store(count);
    platform::PostWindowMessage(m_mainFrame, messages::CameraCount, 0, count);
    return error;
}

void CWiaEventSink::Watch() {
    ImageEventCallback();
    for (;;) {
        switch (m_watch.Wait()) {
            case devices::CameraWatch::Wake::Stopped:
                return;
            case devices::CameraWatch::Wake::DeviceEvent:
                ImageEventCallback();
                break;
            case devices::CameraWatch::Wake::DevicesChanged: {
                int count = 0;
                CountWiaDevices(*m_cameras, count);
                if (count != m_count.load()) {
                    m_count.store(count);
                    platform::PostWindowMessage(m_mainFrame, messages::CameraCount, 0, count);
                }
                break;
            }
            case devices::CameraWatch::Wake::NothingNew:
                break;
        }
    }
}

}  // namespace snapkeep

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <vector>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app/window_messages.h"
#include "app_fixture.h"
#include "devices/camera_folder_fixture.h"
#include "import/wia_event_sink.h"
#include "platform/messaging.h"

namespace snapkeep {
namespace {

using testing::CameraFolder;

// Keeps the window messages posted to it.
class MessageReceiver : public QObject, public platform::CommandTarget {
public:
    void OnCommand(int) override {}
    void OnWindowMessage(int message, qintptr wParam, qintptr lParam) override {
        messages.push_back({message, wParam, lParam});
    }
    struct Message {
        int message;
        qintptr wParam, lParam;
        bool operator==(const Message&) const = default;
    };
    std::vector<Message> messages;
};

// A camera system whose cameras the test connects and disconnects.
class PluggedCameras : public devices::CameraSystem {
public:
    std::error_code Find(std::vector<devices::CameraInfo>& cameras) override {
        cameras.assign(static_cast<std::size_t>(connected.load()), devices::CameraInfo{"Plugged", "usb:001,002"});
        return {};
    }
    std::error_code Open(const devices::CameraInfo&, std::unique_ptr<devices::Camera>&) override {
        return std::make_error_code(std::errc::not_supported);
    }
    std::atomic<int> connected = 0;
};

using Message = MessageReceiver::Message;

TEST(WiaEventSink, EachEventRecountsAndPostsTheCount) {
    MessageReceiver frame;
    auto cameras = std::make_unique<PluggedCameras>();
    PluggedCameras& plugged = *cameras;
    CWiaEventSink sink(std::move(cameras), &frame);
    plugged.connected = 1;
    EXPECT_FALSE(sink.ImageEventCallback());
    plugged.connected = 2;
    EXPECT_FALSE(sink.ImageEventCallback());
    EXPECT_EQ(sink.Count(), 2);
    // A disconnection that leaves a camera is told as a count above zero too.
    plugged.connected = 1;
    sink.ImageEventCallback();
    plugged.connected = 0;
    sink.ImageEventCallback();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.messages.size() == 4; }, 5000));
    const int count = messages::CameraCount;
    EXPECT_EQ(frame.messages, (std::vector<Message>{{count, 0, 1}, {count, 0, 2}, {count, 0, 1}, {count, 0, 0}}));
}

TEST(WiaEventSink, TheStartUpCountIsPostedOnceFromTheWatchsOwnThread) {
    MessageReceiver frame;
    CameraFolder camera;
    {
        CWiaEventSink sink(std::make_unique<devices::GphotoCameraSystem>(std::vector<std::string>{camera.Path().string()}),
                           &frame);
        sink.Register();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.messages.empty(); }, 20000));
        // Nothing changes: the count is not posted again.
        QTest::qWait(300);
        EXPECT_GE(sink.Count(), 1);
        ASSERT_EQ(frame.messages.size(), 1u);
        EXPECT_EQ(frame.messages[0], (Message{messages::CameraCount, 0, sink.Count()}));
    }
    // The sink ended its thread when it went: nothing more arrives.
    QTest::qWait(100);
    EXPECT_EQ(frame.messages.size(), 1u);
}

class WiaEventSinkFrameTest : public testing::AppTest {};

TEST_F(WiaEventSinkFrameTest, AtStartUpAndOnEveryEventTheCountReachesTheMainFrame) {
    auto frame = MakeFrame();
    int imports = 0;
    frame->Handlers().Set(commands::ImportPhotos, [&] { ++imports; });
    // A camera attached at start-up opens the import right after start.
    auto attached = std::make_unique<PluggedCameras>();
    attached->connected = 1;
    frame->WatchCameras(std::make_unique<CWiaEventSink>(std::move(attached), frame.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return imports == 1; }, 5000));
    EXPECT_TRUE(App().WiaCameraPresent());
    EXPECT_EQ(App().CameraCount(), 1);

    // Events injected as the system would deliver them: the camera goes, then two come.
    auto events = std::make_unique<PluggedCameras>();
    PluggedCameras& plugged = *events;
    CWiaEventSink sink(std::move(events), frame.get());
    plugged.connected = 0;
    sink.ImageEventCallback();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !App().WiaCameraPresent(); }, 5000));
    EXPECT_EQ(imports, 1);
    plugged.connected = 2;
    sink.ImageEventCallback();
    ASSERT_TRUE(QTest::qWaitFor([&] { return imports == 2; }, 5000));
    EXPECT_EQ(App().CameraCount(), 2);
}

TEST_F(WiaEventSinkFrameTest, TheFrameIgnoresTheMessageWithAnotherWParam) {
    auto frame = MakeFrame();
    int imports = 0;
    frame->Handlers().Set(commands::ImportPhotos, [&] { ++imports; });
    platform::SendWindowMessage(frame.get(), messages::CameraCount, 1, 3);
    QTest::qWait(50);
    EXPECT_FALSE(App().WiaCameraPresent());
    EXPECT_EQ(imports, 0);
    platform::SendWindowMessage(frame.get(), messages::CameraCount, 0, 3);
    EXPECT_TRUE(App().WiaCameraPresent());
    // Posted: the wizard opens from the event loop, after the message has been handled.
    EXPECT_EQ(imports, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return imports == 1; }, 5000));
}

}  // namespace
}  // namespace snapkeep

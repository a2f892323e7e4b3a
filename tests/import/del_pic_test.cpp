#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <vector>

#include "app/command_ids.h"
#include "app/window_messages.h"
#include "import/del_pic.h"
#include "platform/messaging.h"

namespace snapkeep {
namespace {

// Stands in for the main frame: records the commands the worker posts back.
class FrameStandIn : public QObject, public platform::CommandTarget {
public:
    void OnCommand(int id) override {
        commands.push_back(id);
        threads.push_back(QThread::currentThread());
    }
    std::vector<int> commands;
    std::vector<QThread*> threads;
};

TEST(DelPic, ThreadMessagesRunOnTheWorkersThreadAndItsAnswerReachesTheFrame) {
    FrameStandIn frame;
    CDelPic worker(&frame);
    worker.start();
    EXPECT_EQ(worker.MainFrame(), &frame);
    std::atomic<QThread*> ranOn{nullptr};
    std::atomic<qintptr> parameter{0};
    worker.SetMessageHandler(messages::DeleteCameraPhotos, [&](qintptr, qintptr lParam) {
        parameter = lParam;
        ranOn = QThread::currentThread();
        platform::PostCommand(worker.MainFrame(), commands::DeletionFinished);
    });
    EXPECT_TRUE(platform::PostWindowMessage(worker.Inbox(), messages::DeleteCameraPhotos, 0, 42));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.commands.empty(); }, 5000));
    EXPECT_EQ(ranOn.load(), &worker);
    EXPECT_EQ(parameter.load(), 42);
    EXPECT_EQ(frame.commands, (std::vector<int>{commands::DeletionFinished}));
    EXPECT_EQ(frame.threads.front(), QThread::currentThread());
}

TEST(DelPic, StopWaitsUntilTheThreadHasEnded) {
    QObject frame;
    CDelPic worker(&frame);
    QSignalSpy finished(&worker, &QThread::finished);
    worker.start();
    std::atomic<bool> running = false;
    worker.SetMessageHandler(messages::DeleteCameraPhotos, [&](qintptr, qintptr) { running = true; });
    platform::PostWindowMessage(worker.Inbox(), messages::DeleteCameraPhotos);
    ASSERT_TRUE(QTest::qWaitFor([&] { return running.load(); }, 5000));
    worker.Stop();
    EXPECT_FALSE(worker.isRunning());
    EXPECT_TRUE(worker.isFinished());
    EXPECT_EQ(finished.count(), 1);
}

}  // namespace
}  // namespace snapkeep

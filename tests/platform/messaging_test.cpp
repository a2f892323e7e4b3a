#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/messaging.h"

namespace snapkeep::platform {
namespace {

// Any numbers do: the messaging carries them without knowing what they mean.
constexpr int kMessageA = 3026;
constexpr int kMessageB = 3030;
constexpr int kMessageC = 3027;
constexpr int kThreadMessage = 3028;
constexpr int kDoneCommand = 112;

struct Received {
    int message;
    qintptr wParam;
    qintptr lParam;
    QThread* thread;
};

class Receiver : public QObject, public CommandTarget {
public:
    void OnCommand(int id) override {
        commands.push_back(id);
        commandThreads.push_back(QThread::currentThread());
    }
    void OnWindowMessage(int message, qintptr wParam, qintptr lParam) override {
        messages.push_back({message, wParam, lParam, QThread::currentThread()});
    }
    std::vector<int> commands;
    std::vector<QThread*> commandThreads;
    std::vector<Received> messages;
};

TEST(Messaging, PostedCommandsRunLaterInOrderSentCommandsAtOnce) {
    Receiver receiver;
    EXPECT_TRUE(PostCommand(&receiver, 32775));
    EXPECT_TRUE(PostCommand(&receiver, 32776));
    EXPECT_TRUE(receiver.commands.empty());
    EXPECT_TRUE(SendCommand(&receiver, 32774));
    EXPECT_EQ(receiver.commands, (std::vector<int>{32774}));
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.commands, (std::vector<int>{32774, 32775, 32776}));
}

TEST(Messaging, PostedWindowMessageCarriesNumberAndParameters) {
    Receiver receiver;
    EXPECT_TRUE(PostWindowMessage(&receiver, kMessageA, 1, 7));
    EXPECT_TRUE(PostWindowMessage(&receiver, kMessageB, 0, -1));
    EXPECT_TRUE(receiver.messages.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(receiver.messages.size(), 2u);
    EXPECT_EQ(receiver.messages[0].message, 3026);
    EXPECT_EQ(receiver.messages[0].wParam, 1);
    EXPECT_EQ(receiver.messages[0].lParam, 7);
    EXPECT_EQ(receiver.messages[1].message, 3030);
    EXPECT_EQ(receiver.messages[1].lParam, -1);
    EXPECT_TRUE(SendWindowMessage(&receiver, kMessageC));
    ASSERT_EQ(receiver.messages.size(), 3u);
    EXPECT_EQ(receiver.messages[2].message, 3027);
}

TEST(Messaging, SendFromAWorkerWaitsUntilTheUiThreadHasRunTheCommand) {
    Receiver receiver;
    std::atomic<bool> done = false;
    std::vector<int> seenByWorker;
    std::thread worker([&] {
        for (int step : {1011, 1012}) {
            SendCommand(&receiver, step);
            // The send has returned: the UI thread must already have handled this step.
            seenByWorker.push_back(static_cast<int>(receiver.commands.size()));
        }
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(seenByWorker, (std::vector<int>{1, 2}));
    EXPECT_EQ(receiver.commands, (std::vector<int>{1011, 1012}));
    for (QThread* thread : receiver.commandThreads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

TEST(Messaging, MessagePostedToAWorkerThreadRunsThere) {
    QThread worker;
    worker.start();
    auto* receiver = new Receiver;
    receiver->moveToThread(&worker);
    EXPECT_TRUE(PostWindowMessage(receiver, kThreadMessage));
    // A blocking send queued behind the post returns only after the post has been handled.
    EXPECT_TRUE(SendCommand(receiver, kDoneCommand));
    ASSERT_EQ(receiver->messages.size(), 1u);
    EXPECT_EQ(receiver->messages[0].message, 3028);
    EXPECT_EQ(receiver->messages[0].thread, &worker);
    EXPECT_EQ(receiver->commandThreads.at(0), &worker);
    QMetaObject::invokeMethod(receiver, [receiver] { delete receiver; }, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}

TEST(Messaging, TargetsThatCannotReceiveAreRefused) {
    QObject plain;
    EXPECT_FALSE(PostCommand(nullptr, 1));
    EXPECT_FALSE(SendCommand(&plain, 1));
    EXPECT_FALSE(PostWindowMessage(&plain, kMessageA));
    EXPECT_FALSE(SendWindowMessage(nullptr, kMessageA));
}

TEST(Messaging, PostToATargetDestroyedBeforeDeliveryIsDropped) {
    static int delivered = 0;
    struct Counting : QObject, CommandTarget {
        void OnCommand(int) override { ++delivered; }
    };
    delivered = 0;
    auto* target = new Counting;
    EXPECT_TRUE(PostCommand(target, 57664));
    delete target;
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace snapkeep::platform

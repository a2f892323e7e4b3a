#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/file_operations.h"
#include "platform/long_work.h"
#include "platform/scripted_dialogs.h"
#include "support/temporary_folder.h"

namespace snapkeep::platform {
namespace {

namespace fs = std::filesystem;

// Waits on the worker until the condition holds, for at most five seconds.
template <typename Condition>
bool WaitFor(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

QProgressDialog* ProgressWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<QProgressDialog*>(widget))
            return progress;
    }
    return nullptr;
}

TEST(RunLongWork, WorksOnAWorkerWhileTheWindowsGoOnButTakeNoInput) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("押す"), &window);
    window.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });

    std::atomic<bool> uiRan = false;
    QThread* workThread = nullptr;
    QTimer::singleShot(10, [&] {
        QTest::mouseClick(button, Qt::LeftButton);
        uiRan = true;
    });
    const bool result = RunLongWork(&window, QStringLiteral("作業中"), Cancellable::Yes, [&](const std::atomic<bool>&) {
        workThread = QThread::currentThread();
        return WaitFor([&] { return uiRan.load(); });
    });
    EXPECT_TRUE(result);
    EXPECT_NE(workThread, QApplication::instance()->thread());
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(RunLongWork, ProgressWindowAppearsAfterAMomentAndItsCancelStopsTheWork) {
    QString shownText;
    bool shownVisible = false;
    QTimer::singleShot(700, [&] {
        QProgressDialog* progress = ProgressWindow();
        if (progress == nullptr)
            return;
        shownText = progress->labelText();
        shownVisible = progress->isVisible();
        QPushButton* cancel = progress->findChild<QPushButton*>();
        if (cancel != nullptr)
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    const bool result = RunLongWork(nullptr, QStringLiteral("「album」をコピーしています…"), Cancellable::Yes,
                                    [](const std::atomic<bool>& cancel) { return !WaitFor([&] { return cancel.load(); }); });
    EXPECT_FALSE(result);
    EXPECT_TRUE(shownVisible);
    EXPECT_EQ(shownText, QStringLiteral("「album」をコピーしています…"));
    EXPECT_EQ(ProgressWindow(), nullptr);
}

TEST(RunLongWork, WorkThatCannotBeCancelledShowsNoCancelButton) {
    std::atomic<bool> looked = false;
    bool hadButton = true;
    QTimer::singleShot(600, [&] {
        if (QProgressDialog* progress = ProgressWindow())
            hadButton = progress->findChild<QPushButton*>() != nullptr;
        looked = true;
    });
    EXPECT_TRUE(RunLongWork(nullptr, QStringLiteral("削除しています…"), Cancellable::No,
                            [&](const std::atomic<bool>&) { return WaitFor([&] { return looked.load(); }); }));
    EXPECT_FALSE(hadButton);
}

TEST(RunLongWork, OffTheUiThreadTheWorkRunsInTheCaller) {
    QThread* caller = nullptr;
    QThread* ran = nullptr;
    std::thread worker([&] {
        caller = QThread::currentThread();
        RunLongWork(nullptr, QString(), Cancellable::No, [&](const std::atomic<bool>&) {
            ran = QThread::currentThread();
            return true;
        });
    });
    worker.join();
    EXPECT_EQ(ran, caller);
}

TEST(RunLongWork, CancelledCopyLeavesNothingAtTheDestination) {
    testing::TemporaryFolder folder;
    for (int i = 0; i < 3000; ++i)
        folder.WriteFile("album/photo" + std::to_string(i) + ".jpg", "x");
    fs::create_directory(folder.Path() / "to");
    ScriptedDialogs dialogs;
    // Cancel as soon as the caller waits: long before three thousand files are copied.
    QTimer::singleShot(0, [] {
        if (QProgressDialog* progress = ProgressWindow())
            emit progress->canceled();
    });
    const FileOperationResult result = CopyPath(nullptr, QString::fromStdString((folder.Path() / "album").string()),
                                                QString::fromStdString((folder.Path() / "to").string()));
    EXPECT_EQ(result, FileOperationResult::Cancelled);
    EXPECT_TRUE(fs::is_empty(folder.Path() / "to"));
    EXPECT_TRUE(dialogs.MessageBoxes().empty());
}

}  // namespace
}  // namespace snapkeep::platform

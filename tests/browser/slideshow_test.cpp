#include <gtest/gtest.h>

#include <QTimer>

#include "app/window_messages.h"
#include "platform/messaging.h"
#include "tree_fixture.h"

namespace snapkeep::testing {
namespace {

class SlideshowTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        for (const char* file : {"2004.08.01/a.jpg", "photos/1.jpg", "photos/2.jpg", "photos/sub/x.jpg", "zz/z.jpg"})
            Write(file);
        m_tree->show();
    }

    void Start(int seconds) {
        platform::PostWindowMessage(m_tree.get(), messages::Slideshow, messages::SlideshowStart, seconds);
        QCoreApplication::processEvents();
    }
    // One tick, and the key it posts delivered.
    void Tick() {
        m_tree->SlideTimer();
        QCoreApplication::processEvents();
    }
    QTimer* Timer() const { return m_tree->findChild<QTimer*>("SlideTimer"); }
};

TEST_F(SlideshowTest, StartingNeedsAPhotoSelected) {
    for (const QString& path : {QString(), P("photos")}) {
        if (!path.isEmpty()) {
            ASSERT_NE(m_tree->SelectPath(path, false), nullptr);
        }
        Start(3);
        EXPECT_FALSE(m_tree->SlideshowRunning());
    }
    ASSERT_EQ(m_dialogs.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].text, QStringLiteral("スライドショーで最初の写真を選択してください。"));
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].caption, QStringLiteral("通知"));
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].owner, m_tree.get());
}

TEST_F(SlideshowTest, StepsDownTheVisibleItemsAndStopsAfterLeavingThePhotos) {
    // Sub-folders come first in a folder, so start at the first file after them.
    ASSERT_NE(m_tree->SelectPath(P("photos/1.jpg"), false), nullptr);
    Start(3);
    ASSERT_TRUE(m_tree->SlideshowRunning());
    ASSERT_NE(Timer(), nullptr);
    EXPECT_EQ(Timer()->interval(), 3000);
    EXPECT_EQ(m_tree->GetSelectedPath(), P("photos/1.jpg"));  // nothing moves before the first tick

    Tick();
    EXPECT_EQ(m_tree->GetSelectedPath(), P("photos/2.jpg"));
    EXPECT_EQ(App().SelectedPath(), P("photos/2.jpg"));
    Tick();  // past the folder's last file: the next folder is shown
    EXPECT_EQ(m_tree->GetSelectedPath(), P("zz"));
    EXPECT_TRUE(m_tree->SlideshowRunning());
    Tick();  // a folder: the slideshow ends there
    EXPECT_EQ(m_tree->GetSelectedPath(), P("zz"));
    EXPECT_FALSE(m_tree->SlideshowRunning());
}

TEST_F(SlideshowTest, AFolderWithAPeriodStartsAndTheLastItemKeepsTicking) {
    ASSERT_NE(m_tree->SelectPath(P("2004.08.01"), false), nullptr);
    Start(2);
    EXPECT_TRUE(m_tree->SlideshowRunning());
    Tick();
    EXPECT_EQ(m_tree->GetSelectedPath(), P("photos"));

    ASSERT_NE(m_tree->SelectPath(P("zz/z.jpg"), false), nullptr);  // the tree's last visible item
    Start(5);  // a second start takes the new interval
    EXPECT_EQ(Timer()->interval(), 5000);
    Tick();
    EXPECT_EQ(m_tree->GetSelectedPath(), P("zz/z.jpg"));
    EXPECT_TRUE(m_tree->SlideshowRunning());

    platform::PostWindowMessage(m_tree.get(), messages::Slideshow, messages::SlideshowStop, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_tree->SlideshowRunning());
    // Anything else in the message does nothing.
    platform::PostWindowMessage(m_tree.get(), messages::Slideshow, 3, 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_tree->SlideshowRunning());
    EXPECT_EQ(m_dialogs.MessageBoxes().size(), 0u);
}

}  // namespace
}  // namespace snapkeep::testing

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

#include "app/snapkeep_app.h"
#include "browser/left_view.h"

namespace snapkeep {
namespace {

class LeftViewTest : public ::testing::Test {
protected:
    CSnapkeepApp m_app;
};

TEST_F(LeftViewTest, SelectingAPathAnnouncesItOncePerChange) {
    CLeftView tree;
    QSignalSpy selection(&App(), &CSnapkeepApp::SelectionChanged);
    const QString photo = QStringLiteral("/写真/2004年/07月/12日/IMG_0001.JPG");
    EXPECT_TRUE(tree.SelectPath(photo, false));
    EXPECT_TRUE(tree.SelectPath(photo, false));
    // Nothing to select: refused, and nothing announced.
    EXPECT_FALSE(tree.SelectPath(QString(), false));
    ASSERT_EQ(selection.count(), 1);
    EXPECT_EQ(selection[0][0].toString(), photo);
    EXPECT_EQ(tree.GetSelectedPath(), photo);
    EXPECT_EQ(App().SelectedPath(), photo);

    EXPECT_TRUE(tree.SelectPath(QStringLiteral("/写真"), true));
    ASSERT_EQ(selection.count(), 2);
    EXPECT_EQ(App().SelectedPath(), QStringLiteral("/写真"));
}

TEST_F(LeftViewTest, TheTreeIsKnownWhileItLivesAndAGoingTreeLeavesItsSuccessorAlone) {
    auto first = std::make_unique<CLeftView>();
    EXPECT_EQ(App().FolderTree().Get(), first.get());
    auto second = std::make_unique<CLeftView>();
    EXPECT_EQ(App().FolderTree().Get(), second.get());
    first.reset();
    EXPECT_EQ(App().FolderTree().Get(), second.get());
    second.reset();
    EXPECT_EQ(App().FolderTree().Get(), nullptr);
}

}  // namespace
}  // namespace snapkeep

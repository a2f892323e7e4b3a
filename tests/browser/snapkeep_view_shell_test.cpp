/*
 * Checks the link between the view's folder grid and the tree. GetShellSelectionPath reports the
 * current grid item only when its full path contains a period, and double-clicking an item
 * refreshes the tree and selects that item instead of opening it. The fixture shows an 800×600
 * view. ShowFolder navigates and waits for DocumentComplete, and SelectItem makes the first item
 * whose displayed text matches the current one, as a click does. The tree is a member so that the
 * view can reach it while the double-click path runs.
 */
#include <gtest/gtest.h>

#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <string>

#include "app/command_ids.h"
#include "app/snapkeep_app.h"
#include "browser/left_view.h"
#include "browser/snapkeep_view.h"
#include "platform/browser_control.h"
#include "platform/folder_model.h"
#include "support/qt_path.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

namespace fs = std::filesystem;

using snapkeep::testing::Q;

class FolderViewBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_view.resize(800, 600);
        m_view.show();
    }

    void ShowFolder(const fs::path& path) {
        // The spy is connected before navigating so that a quick completion is still counted.
        QSignalSpy done(m_view.Browser(), &platform::BrowserControl::DocumentComplete);
        m_view.Navigate(Q(path));
        ASSERT_TRUE(done.wait(5000));
    }

    // Selects the item of that name in the grid, as a click does.
    QModelIndex SelectItem(const QString& name) {
        // A missing grid is recorded as a failure and gives an invalid index, so callers do not
        // use a null pointer.
        QListView* grid = m_view.FindShellListView();
        EXPECT_NE(grid, nullptr);
        if (grid == nullptr)
            return {};
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex index = grid->model()->index(row, 0);
            if (index.data().toString() == name) {
                grid->setCurrentIndex(index);
                return index;
            }
        }
        ADD_FAILURE() << "no item " << name.toStdString();
        return {};
    }

    CSnapkeepApp m_app;
    testing::TemporaryFolder m_folder;
    CLeftView m_tree;
    CSnapkeepView m_view;
};

// Traced by case: "album/DSC08246.JPG" and "2004.08.01/sub" contain a period and are reported.
// "album/sub", "album/README" and "my album/day" contain none and give an empty path.
TEST_F(FolderViewBridgeTest, TheSelectedItemsPathCountsOnlyWhenItHoldsAPeriod) {
    m_folder.WriteFile("album/DSC08246.JPG", "x");
    m_folder.WriteFile("album/README", "x");
    fs::create_directories(m_folder.Path() / "album/sub");
    fs::create_directories(m_folder.Path() / "2004.08.01/sub");
    fs::create_directories(m_folder.Path() / "my album/day");
    // The temporary folder's own path must have no period, otherwise every case would contain one.
    ASSERT_EQ(Q(m_folder.Path()).indexOf(u'.'), -1) << "the rule is about periods anywhere in the path";
    const struct {
        const char* folder;
        const char* item;
        const char* expected;  // below the temporary folder; empty: nothing
    } cases[] = {
        {"album", "DSC08246.JPG", "album/DSC08246.JPG"},
        {"album", "sub", ""},
        {"album", "README", ""},
        {"2004.08.01", "sub", "2004.08.01/sub"},
        {"my album", "day", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " / " + c.item);
        ShowFolder(m_folder.Path() / c.folder);
        EXPECT_TRUE(m_view.GetShellSelectionPath().isEmpty()) << "nothing selected yet";
        SelectItem(QString::fromUtf8(c.item));
        // An empty expectation means no path at all, compared against an empty QString.
        const QString expected = *c.expected ? Q(m_folder.Path() / c.expected) : QString();
        EXPECT_EQ(m_view.GetShellSelectionPath(), expected);
    }
    // A folder whose name has a space is read back from the location's escapes.
    m_folder.WriteFile("my album/a b.jpg", "x");
    ShowFolder(m_folder.Path() / "my album");
    SelectItem(QStringLiteral("a b.jpg"));
    // The path is returned with a real space, not "%20".
    EXPECT_EQ(m_view.GetShellSelectionPath(), Q(m_folder.Path() / "my album/a b.jpg"));

    // Anything but a folder shows no grid.
    const fs::path notes = m_folder.WriteFile("notes.txt", "text");
    // Navigating to a file shows no grid, so no grid selection can be reported.
    ShowFolder(notes);
    EXPECT_EQ(m_view.FindShellListView(), nullptr);
    EXPECT_TRUE(m_view.GetShellSelectionPath().isEmpty());
}

TEST_F(FolderViewBridgeTest, DoubleClickingAnItemSelectsItInTheRefreshedTreeAndOpensNothing) {
    m_folder.WriteFile("DCIM/100MSDCF/DSC08246.JPG", "x");
    fs::create_directories(m_folder.Path() / "DCIM/100MSDCF/sub");
    int refreshes = 0;
    // Counts each TreeRefresh command the tree receives, so the double-click's refresh can be
    // checked.
    m_tree.Handlers().Set(commands::TreeRefresh, [&] { ++refreshes; });
    ShowFolder(m_folder.Path() / "DCIM/100MSDCF");
    // The grid must never emit FolderItemActivated; the item is selected in the tree instead of
    // being opened.
    QSignalSpy activated(m_view.Browser(), &platform::BrowserControl::FolderItemActivated);
    QListView* grid = m_view.FindShellListView();
    ASSERT_NE(grid, nullptr);

    // The click comes before the double-click so that the photo is current when the double-click
    // is handled.
    const QPoint onPhoto = grid->visualRect(SelectItem(QStringLiteral("DSC08246.JPG"))).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, onPhoto);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, onPhoto);
    QTest::qWait(20);
    EXPECT_EQ(activated.count(), 0) << "the item is never opened";
    // Exactly one refresh runs, and the tree then selects the photo's full path.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(m_tree.GetSelectedPath(), Q(m_folder.Path() / "DCIM/100MSDCF/DSC08246.JPG"));

    // The tree's new selection shows the photo; back in the folder, a sub-folder whose path has
    // no period: nothing happens.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_view.FindShellListView() == nullptr; }, 5000));
    ShowFolder(m_folder.Path() / "DCIM/100MSDCF");
    grid = m_view.FindShellListView();
    ASSERT_NE(grid, nullptr);
    // "sub" lies under a path with no period, so double-clicking it must cause no refresh and
    // leave the tree's selection unchanged.
    const QPoint onFolder = grid->visualRect(SelectItem(QStringLiteral("sub"))).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, onFolder);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, onFolder);
    QTest::qWait(20);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(m_tree.GetSelectedPath(), Q(m_folder.Path() / "DCIM/100MSDCF/DSC08246.JPG"));
}

}  // namespace
}  // namespace snapkeep

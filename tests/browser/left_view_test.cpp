/*
 * Checks the folder tree: a folder is read only on its first expansion, folders are listed before
 * visible files, expand buttons are set, paths are built from labels and looked up by them, a
 * refresh reads only the selected path again, the app tracks the tree, the colours, listing is
 * held back until the first paint, labels are not clipped, and a start path is kept. Each test
 * writes files under the fixture's volume, drives the tree through its public calls and compares
 * labels, selection and the app's recorded selection. Order matters throughout: a folder's
 * children exist only after expandItem or SelectPath, and files written later appear only after a
 * refresh.
 */
#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QPalette>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "app/command_ids.h"
#include "app/window_messages.h"
#include "platform/messaging.h"
#include "tree_fixture.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

// The expected order ignores case in both groups, so "Zeta" comes after "onlyhidden" and "b.JPG"
// after "A.jpg". The hidden file ".hidden.jpg" is left out while the hidden folder ".cache" is
// listed.
TEST_F(TreeTest, FolderListsFoldersThenVisibleFilesEachSortedWithoutRegardToCase) {
    // The paths with a slash also produce the folders alpha, onlyhidden and hiddenfolderonly that
    // the listing below expects.
    for (const char* file : {"b.JPG", "A.jpg", "c.txt", ".hidden.jpg", "alpha/in.jpg", "onlyhidden/.x",
                             "hiddenfolderonly/.sub/deep.jpg"})
        Write(file);
    for (const char* folder : {"Zeta", ".cache", "empty"})
        MakeFolder(folder);
    m_tree->RefreshTree();

    ASSERT_EQ(m_tree->topLevelItemCount(), 1);
    // The volume gets an expand button before any of its contents are read.
    EXPECT_TRUE(CLeftView::ChildrenFlag(Volume()));
    EXPECT_EQ(Volume()->childCount(), 0);  // nothing is read before the first expansion

    m_tree->expandItem(Volume());
    EXPECT_EQ(Labels(Volume()), (QStringList{".cache", "alpha", "empty", "hiddenfolderonly", "onlyhidden", "Zeta",
                                             "A.jpg", "b.JPG", "c.txt"}));
    // Expand buttons: a hidden sub-folder counts, a hidden file does not, a file never has one.
    const struct {
        int row;
        bool flag;
    } flags[] = {{0, false}, {1, true}, {2, false}, {3, true}, {4, false}, {5, false}, {6, false}};
    for (const auto& c : flags)
        EXPECT_EQ(CLeftView::ChildrenFlag(Volume()->child(c.row)), c.flag) << Volume()->child(c.row)->text(0).toStdString();

    CLeftView::Item* hiddenOnly = Volume()->child(3);
    // Expanding the folder lists its hidden sub-folder, so hidden folders are shown at every
    // level.
    m_tree->expandItem(hiddenOnly);
    EXPECT_EQ(Labels(hiddenOnly), QStringList{".sub"});
}

TEST_F(TreeTest, AFolderIsReadOnceUntilTheNextRefresh) {
    Write("alpha/1.jpg");
    m_tree->expandItem(Volume());
    CLeftView::Item* alpha = Volume()->child(0);
    m_tree->expandItem(alpha);
    EXPECT_EQ(Labels(alpha), QStringList{"1.jpg"});

    // The second file is written after alpha was read, so collapsing and expanding again must
    // still show only the first file.
    Write("alpha/2.jpg");
    m_tree->collapseItem(alpha);
    m_tree->expandItem(alpha);
    EXPECT_EQ(Labels(alpha), QStringList{"1.jpg"});

    // Making alpha current puts it on the selected path, which is the only part that a refresh
    // reads again.
    m_tree->setCurrentItem(alpha);
    m_tree->OnCommand(commands::TreeRefresh);
    // The item is looked up again by path after the refresh instead of reusing the pointer held
    // from before it.
    alpha = m_tree->SelectPath(P("alpha"), false);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(Labels(alpha), (QStringList{"1.jpg", "2.jpg"}));
}

TEST_F(TreeTest, ItemPathsAreBuiltFromTheLabels) {
    Write("DCIM/100MSDCF/DSC08246.JPG");
    // The volume's label is its root with a trailing "/", and its item path keeps that slash; a
    // null item gives an empty path.
    EXPECT_EQ(Volume()->text(0), Q(m_volume) + "/");
    EXPECT_EQ(m_tree->GetItemPath(Volume()), Q(m_volume) + "/");
    EXPECT_EQ(m_tree->GetItemPath(nullptr), QString());

    CLeftView::Item* photo = m_tree->SelectPath(P("DCIM/100MSDCF/DSC08246.JPG"), false);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->text(0), "DSC08246.JPG");
    // The path joins the labels from the volume down, and two levels up from the photo is DCIM.
    EXPECT_EQ(m_tree->GetItemPath(photo), P("DCIM/100MSDCF/DSC08246.JPG"));
    EXPECT_EQ(m_tree->GetItemPath(photo->parent()->parent()), P("DCIM"));
    // SelectPath with expand false still makes the photo the tree's selection.
    EXPECT_EQ(m_tree->GetSelectedPath(), P("DCIM/100MSDCF/DSC08246.JPG"));
}

// The rows run in order on one tree, so each row sees the state the previous rows left behind.
TEST_F(TreeTest, SelectPathFollowsTheLabelsAndRefusesWhatIsNotThere) {
    Write("DCIM/100MSDCF/DSC08246.JPG");
    Write("DCIM/a.jpg");
    Write("DCIM/A.JPG");
    const QString volumeRoot = Q(m_volume) + "/";
    const struct {
        QString path;
        bool expand;
        QString selected;  // empty: nothing is selected afterwards
        bool found;
        bool expanded;
    } cases[] = {
        {P("DCIM") + "/", false, P("DCIM"), true, false},                  // trailing separator dropped
        {P("DCIM/a.jpg"), false, P("DCIM/a.jpg"), true, false},            // exact case first
        {P("DCIM/A.JPG"), false, P("DCIM/A.JPG"), true, false},
        {P("dcim/100msdcf"), true, P("DCIM/100MSDCF"), true, true},       // otherwise without case
        {volumeRoot, true, volumeRoot, true, true},                         // the volume itself
        {Q(m_volume), false, volumeRoot, true, true},
        {P("DCIM/missing.jpg"), false, QString(), false, false},           // last component missing: cleared
    };
    // Example: "dcim/100msdcf" has no exact-case match, so the case-blind match is taken and the
    // selection reports the label casing "DCIM/100MSDCF". a.jpg and A.JPG both exist, so an
    // exact-case match has to win for either to be reachable.
    for (const auto& c : cases) {
        CLeftView::Item* item = m_tree->SelectPath(c.path, c.expand);
        EXPECT_EQ(item != nullptr, c.found) << c.path.toStdString();
        EXPECT_EQ(m_tree->GetSelectedPath(), c.selected) << c.path.toStdString();
        // The app's recorded selection must follow the tree's, including being cleared.
        EXPECT_EQ(App().SelectedPath(), c.selected) << c.path.toStdString();
        if (item != nullptr) {
            // The volume row with expand false still expects an expanded item, because the row
            // before it expanded the volume.
            EXPECT_EQ(item->isExpanded(), c.expanded) << c.path.toStdString();
        }
    }

    // A folder on the way that is missing, or a path outside every volume: the selection stays.
    ASSERT_NE(m_tree->SelectPath(P("DCIM/a.jpg"), false), nullptr);
    // A missing middle folder, a path under no volume and an empty path all return null and leave
    // the earlier selection in place. A missing last component, by contrast, clears it.
    EXPECT_EQ(m_tree->SelectPath(P("nothing/a.jpg"), false), nullptr);
    EXPECT_EQ(m_tree->SelectPath(QStringLiteral("/elsewhere/a.jpg"), false), nullptr);
    EXPECT_EQ(m_tree->SelectPath(QString(), false), nullptr);
    EXPECT_EQ(m_tree->GetSelectedPath(), P("DCIM/a.jpg"));
}

// The card folder is reachable both as a child of the first volume and as a second volume of its
// own; lookup must go through the second volume's item.
TEST_F(TreeTest, AVolumeInsideAnotherIsReachedThroughItsOwnItem) {
    Write("card/DCIM/x.jpg");
    MakeTree({Q(m_volume), P("card")});
    ASSERT_EQ(m_tree->topLevelItemCount(), 2);
    CLeftView::Item* photo = m_tree->SelectPath(P("card/DCIM/x.jpg"), false);
    ASSERT_NE(photo, nullptr);
    // The photo's grandparent is the second top-level item, not the card folder under the first
    // volume.
    EXPECT_EQ(photo->parent()->parent(), m_tree->topLevelItem(1));
    EXPECT_TRUE(m_tree->IsDriveRoot(m_tree->topLevelItem(1)));
    EXPECT_FALSE(m_tree->IsDriveRoot(photo));
}

// beta/sub is loaded first so that beta has contents before the refresh, which makes its empty
// child list afterwards meaningful.
TEST_F(TreeTest, RefreshReadsTheSelectedPathAgainAndCollapsesEverythingElse) {
    Write("alpha/1.jpg");
    Write("beta/sub/2.jpg");
    ASSERT_NE(m_tree->SelectPath(P("beta/sub"), true), nullptr);
    ASSERT_NE(m_tree->SelectPath(P("alpha"), true), nullptr);  // loaded and expanded
    Write("alpha/new.jpg");
    QSignalSpy selection(&App(), &CSnapkeepApp::SelectionChanged);

    // The refresh arrives as a command, which exercises the same route the menu uses.
    platform::SendCommand(m_tree.get(), commands::TreeRefresh);

    EXPECT_EQ(m_tree->GetSelectedPath(), P("alpha"));
    CLeftView::Item* alpha = m_tree->selectedItems().value(0);
    ASSERT_NE(alpha, nullptr);
    EXPECT_TRUE(alpha->isExpanded());  // it had children loaded before
    EXPECT_EQ(Labels(alpha), (QStringList{"1.jpg", "new.jpg"}));
    // The tree is looked up again by label because the refresh may have rebuilt the volume's
    // children.
    CLeftView::Item* beta = m_tree->FindChildByLabel(Volume(), "beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->childCount(), 0);  // not on the selected path: not read again
    // The selection was the same before and after: no change announced on the way.
    EXPECT_EQ(selection.count(), 0);
}

// Removing the selected file before the refresh makes its path unresolvable, so both the tree and
// the app end with an empty selection.
TEST_F(TreeTest, RefreshWithAVanishedSelectionClearsIt) {
    Write("alpha/1.jpg");
    ASSERT_NE(m_tree->SelectPath(P("alpha/1.jpg"), false), nullptr);
    fs::remove(m_volume / "alpha/1.jpg");
    m_tree->RefreshTree();
    EXPECT_EQ(m_tree->GetSelectedPath(), QString());
    EXPECT_EQ(App().SelectedPath(), QString());
}

// The app points to the most recently built tree. Destroying an older tree leaves that pointer
// alone; destroying the current tree empties it.
TEST_F(TreeTest, TheTreeIsKnownWhileItLivesAndAGoingTreeLeavesItsSuccessorAlone) {
    EXPECT_EQ(App().FolderTree().Get(), m_tree.get());
    auto second = std::make_unique<CLeftView>();
    EXPECT_EQ(App().FolderTree().Get(), second.get());
    m_tree.reset();
    EXPECT_EQ(App().FolderTree().Get(), second.get());
    second.reset();
    EXPECT_EQ(App().FolderTree().Get(), nullptr);
}

// The base colour is ivory (255, 255, 240) and the text colour is dark blue (0, 0, 200).
TEST_F(TreeTest, ColoursAreDarkBlueOnIvory) {
    EXPECT_EQ(m_tree->palette().color(QPalette::Base), QColor(255, 255, 240));
    EXPECT_EQ(m_tree->palette().color(QPalette::Text), QColor(0, 0, 200));
}

// A new tree replaces the fixture's tree so that its first listing can be watched while it is
// shown.
TEST_F(TreeTest, AShownTreeListsItsVolumesOnceItHasBeenPainted) {
    m_tree = std::make_unique<CLeftView>();
    m_tree->SetVolumeRoots([this] { return QStringList{Q(m_volume)}; });
    m_tree->resize(250, 400);
    m_tree->show();
    // Its own message comes before the window is on screen: the volumes wait for the paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(m_tree->topLevelItemCount(), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_tree->topLevelItemCount() == 1; }));
    EXPECT_EQ(Volume()->text(0), Q(m_volume) + "/");

    // A tree that is not on screen lists them at once (the fixture's own tree did so).
    MakeTree({Q(m_volume)});
    EXPECT_EQ(m_tree->topLevelItemCount(), 1);
}

// The deep path forces the labels past the 250-pixel width, so the pane has to scroll sideways
// rather than shorten the text.
TEST_F(TreeTest, LabelsAreShownWholeAndTheNarrowPaneScrollsSideways) {
    const fs::path deep = "a/b/c/d/e/f/g/h/i/j/k/2026年/12月";
    MakeFolder(deep / "16日");
    m_tree->resize(250, 400);
    m_tree->show();
    CLeftView::Item* month = m_tree->SelectPath(P(deep), true);
    ASSERT_NE(month, nullptr);
    QCoreApplication::processEvents();

    // A positive scroll-bar maximum shows that the content is wider than the viewport.
    EXPECT_GT(m_tree->horizontalScrollBar()->maximum(), 0);
    for (const CLeftView::Item* item : {month, month->child(0), Volume()}) {
        SCOPED_TRACE(item->text(0).toStdString());
        // The label's rectangle holds all the delegate needs to draw the whole text.
        QStyleOptionViewItem option;
        // The option copies the viewport's state, the view's font and its elide mode, so the size
        // hint measures the text the way painting does.
        option.initFrom(m_tree->viewport());
        option.font = m_tree->font();
        option.textElideMode = m_tree->textElideMode();
        const QModelIndex index = m_tree->indexFromItem(item);
        const QSize whole = m_tree->itemDelegate()->sizeHint(option, index);
        EXPECT_GE(m_tree->visualItemRect(item).width(), whole.width());
        option.rect = m_tree->visualItemRect(item);
        // Eliding to the rectangle's width must return the text unchanged, meaning no ellipsis is
        // drawn.
        EXPECT_EQ(option.fontMetrics.elidedText(item->text(0), m_tree->textElideMode(), option.rect.width()),
                  item->text(0));
    }
}

// The start path is set before any events run, so it is selected at once and must survive the
// tree's first listing.
TEST_F(TreeTest, AStartPathIsSelectedAtOnceAndKeptByTheFirstListing) {
    Write("2004年/07月/IMG.JPG");
    m_tree = std::make_unique<CLeftView>();
    m_tree->SetVolumeRoots([this] { return QStringList{Q(m_volume)}; });
    m_tree->SetStartPath(P("2004年/07月"));
    EXPECT_TRUE(m_tree->HasStartPath());
    EXPECT_EQ(m_tree->GetSelectedPath(), P("2004年/07月"));
    // The deferred listing rebuilds the volumes. Afterwards the same path is selected again,
    // expanded, and still marked as the start path.
    QCoreApplication::processEvents();  // the tree's own first listing
    EXPECT_EQ(m_tree->GetSelectedPath(), P("2004年/07月"));
    EXPECT_TRUE(m_tree->selectedItems().value(0)->isExpanded());
    EXPECT_TRUE(m_tree->HasStartPath());

    // One that is not there is forgotten, so the start-up folder is selected instead.
    m_tree->SetStartPath(P("missing"));
    EXPECT_FALSE(m_tree->HasStartPath());
}

}  // namespace
}  // namespace snapkeep::testing

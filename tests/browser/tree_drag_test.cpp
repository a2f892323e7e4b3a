#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <filesystem>

#include "browser/tree_drag.h"
#include "tree_fixture.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

// volume/
//   A/ a1.jpg, sub/deep.txt
//   B/ b.txt
//   C/ (empty)
//   D/ d.txt (never expanded)
//   file.txt
class TreeDragTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        Write("A/a1.jpg");
        Write("A/sub/deep.txt");
        Write("B/b.txt");
        MakeFolder("C");
        Write("D/d.txt");
        Write("file.txt");
        m_tree->RefreshTree();
        m_tree->show();
        m_tree->SelectPath(P("A/sub"), true);
        m_tree->SelectPath(P("B"), true);
    }

    CLeftView::Item* ItemOf(const char* relative) {
        CLeftView::Item* item = m_tree->SelectPath(P(relative), false);
        EXPECT_NE(item, nullptr) << relative;
        return item;
    }
    CTreeDrag& Drag() { return m_tree->Drag(); }

    // Drags the item onto the target through the drag's own steps.
    void DragOnto(const char* dragged, const char* target, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        CLeftView::Item* item = ItemOf(dragged);
        CLeftView::Item* onto = ItemOf(target);
        ASSERT_TRUE(Drag().BeginDrag(item, m_tree->visualItemRect(item).center()));
        MoveOver(onto, modifiers);
        ASSERT_EQ(Drag().DropTarget(), onto);
        Drag().EndDrag(false, modifiers);
    }
    void MoveOver(CLeftView::Item* item, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        m_tree->scrollToItem(item);
        Drag().MouseMove(m_tree->viewport()->mapToGlobal(m_tree->visualItemRect(item).center()), modifiers);
    }
};

TEST_F(TreeDragTest, RefusedTargetsAreFilesTheItemItselfItsParentAndWhatLiesBelowIt) {
    CLeftView::Item* a = ItemOf("A");
    ASSERT_TRUE(Drag().BeginDrag(a, m_tree->visualItemRect(a).center()));
    EXPECT_TRUE(Drag().Dragging());
    EXPECT_TRUE(Drag().ScrollTimerRunning());
    EXPECT_EQ(m_tree->currentItem(), a);
    const struct {
        const char* target;
        bool allowed;
    } cases[] = {{"", false},        {"A", false}, {"A/sub", false}, {"A/a1.jpg", false},
                 {"file.txt", false}, {"B/b.txt", false}, {"B", true}, {"C", true}, {"D", true}};
    for (const auto& c : cases) {
        CLeftView::Item* target = c.target[0] == '\0' ? Volume() : ItemOf(c.target);
        EXPECT_EQ(Drag().ValidateDropTarget(target) != nullptr, c.allowed) << c.target;
    }
    // Dropping on a refused target changes nothing.
    MoveOver(ItemOf("A/sub"));
    Drag().EndDrag(false);
    EXPECT_FALSE(Drag().Dragging());
    EXPECT_FALSE(Drag().ScrollTimerRunning());
    EXPECT_TRUE(fs::exists(m_volume / "A/sub/deep.txt"));
    EXPECT_EQ(Labels(ItemOf("A")), (QStringList{"sub", "a1.jpg"}));
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
}

TEST_F(TreeDragTest, AVolumeCannotBeDragged) {
    EXPECT_FALSE(Drag().BeginDrag(Volume(), m_tree->visualItemRect(Volume()).center()));
    EXPECT_FALSE(Drag().Dragging());
    EXPECT_FALSE(Drag().ScrollTimerRunning());
}

TEST_F(TreeDragTest, AMoveChangesTheTreeWithoutReadingTheDiskAndSelectsTheTarget) {
    // A file put there behind the tree's back stays unseen: the tree is not read again.
    Write("B/unseen.txt");
    DragOnto("A/a1.jpg", "B");
    EXPECT_TRUE(fs::exists(m_volume / "B/a1.jpg"));
    EXPECT_FALSE(fs::exists(m_volume / "A/a1.jpg"));
    EXPECT_EQ(Labels(m_tree->SelectPath(P("B"), false)), (QStringList{"b.txt", "a1.jpg"}));
    EXPECT_EQ(Labels(ItemOf("A")), QStringList{"sub"});

    // The last child moved away leaves its folder without an expand button.
    DragOnto("A/sub/deep.txt", "C");
    EXPECT_EQ(m_tree->GetSelectedPath(), P("C"));
    EXPECT_TRUE(m_tree->currentItem()->isExpanded());
    EXPECT_EQ(Labels(ItemOf("C")), QStringList{"deep.txt"});
    EXPECT_TRUE(CLeftView::ChildrenFlag(ItemOf("C")));
    EXPECT_TRUE(Labels(ItemOf("A/sub")).isEmpty());
    EXPECT_FALSE(CLeftView::ChildrenFlag(ItemOf("A/sub")));
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
}

TEST_F(TreeDragTest, ACopyWithCtrlKeepsTheSourceAndCopiesItsLoadedItems) {
    DragOnto("A", "C", Qt::ControlModifier);
    EXPECT_TRUE(fs::exists(m_volume / "C/A/sub/deep.txt"));
    EXPECT_TRUE(fs::exists(m_volume / "A/sub/deep.txt"));
    EXPECT_EQ(m_tree->GetSelectedPath(), P("C"));
    CLeftView::Item* copy = ItemOf("C/A");
    EXPECT_EQ(Labels(copy), (QStringList{"sub", "a1.jpg"}));
    EXPECT_TRUE(CLeftView::ChildrenFlag(copy));
    EXPECT_EQ(Labels(ItemOf("A")), (QStringList{"sub", "a1.jpg"}));
    EXPECT_EQ(Labels(ItemOf("C/A/sub")), QStringList{"deep.txt"});
}

TEST_F(TreeDragTest, AFolderNeverReadShowsOnlyWhatWasDroppedUntilTheNextRefresh) {
    DragOnto("B/b.txt", "D");
    EXPECT_TRUE(fs::exists(m_volume / "D/b.txt"));
    EXPECT_EQ(Labels(ItemOf("D")), QStringList{"b.txt"});
    m_tree->RefreshTree();
    EXPECT_EQ(Labels(m_tree->SelectPath(P("D"), true)), (QStringList{"b.txt", "d.txt"}));
}

TEST_F(TreeDragTest, AReplacementRefusedByTheUserChangesNothing) {
    Write("B/a1.jpg", "other");
    m_dialogs.AnswerMessageBox(platform::IDNO);
    DragOnto("A/a1.jpg", "B");
    EXPECT_EQ(m_dialogs.MessageBoxes().size(), 1u);
    EXPECT_TRUE(fs::exists(m_volume / "A/a1.jpg"));
    EXPECT_EQ(ReadWholeFile(m_volume / "B/a1.jpg"), "other");
    EXPECT_EQ(Labels(ItemOf("A")), (QStringList{"sub", "a1.jpg"}));
}

TEST_F(TreeDragTest, EscapeOrAReleaseOutsideCancels) {
    CLeftView::Item* a1 = ItemOf("A/a1.jpg");
    ASSERT_TRUE(Drag().BeginDrag(a1, m_tree->visualItemRect(a1).center()));
    MoveOver(ItemOf("B"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m_tree.get(), &escape);
    EXPECT_FALSE(Drag().Dragging());
    EXPECT_TRUE(fs::exists(m_volume / "A/a1.jpg"));

    // Now with the mouse: press, move past the drag distance onto B, release outside the tree.
    a1 = ItemOf("A/a1.jpg");
    QWidget* viewport = m_tree->viewport();
    const QPoint start = m_tree->visualItemRect(a1).center();
    const QPoint onB = m_tree->visualItemRect(ItemOf("B")).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(onB), QPointF(viewport->mapToGlobal(onB)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    ASSERT_TRUE(Drag().Dragging());
    EXPECT_EQ(Drag().DragItem(), a1);
    EXPECT_EQ(Drag().DropTarget(), ItemOf("B"));
    const QPoint outside(viewport->width() + 40, onB.y());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, outside);
    EXPECT_FALSE(Drag().Dragging());
    EXPECT_TRUE(fs::exists(m_volume / "A/a1.jpg"));
    EXPECT_FALSE(fs::exists(m_volume / "B/a1.jpg"));
}

TEST_F(TreeDragTest, AReleaseOverAFolderMovesThere) {
    CLeftView::Item* a1 = ItemOf("A/a1.jpg");
    QWidget* viewport = m_tree->viewport();
    const QPoint start = m_tree->visualItemRect(a1).center();
    const QPoint onC = m_tree->visualItemRect(ItemOf("C")).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(onC), QPointF(viewport->mapToGlobal(onC)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    ASSERT_TRUE(Drag().Dragging());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, onC);
    EXPECT_TRUE(fs::exists(m_volume / "C/a1.jpg"));
    EXPECT_EQ(m_tree->GetSelectedPath(), P("C"));
}

TEST_F(TreeDragTest, ACollapsedFolderUnderTheDragOpensOnTheFourthTick) {
    CLeftView::Item* b = ItemOf("B/b.txt");
    ASSERT_TRUE(Drag().BeginDrag(b, m_tree->visualItemRect(b).center()));
    CLeftView::Item* d = ItemOf("D");
    m_tree->setCurrentItem(b);
    MoveOver(d);
    ASSERT_FALSE(d->isExpanded());
    for (int tick = 1; tick <= 3; ++tick)
        Drag().ScrollTimer();
    EXPECT_FALSE(d->isExpanded());
    Drag().ScrollTimer();
    EXPECT_TRUE(d->isExpanded());
    EXPECT_EQ(Labels(d), QStringList{"d.txt"});
    Drag().EndDrag(true);
}

TEST_F(TreeDragTest, NearAnEdgeEachTickScrollsOneLine) {
    for (int i = 0; i < 60; ++i)
        MakeFolder("many/" + std::to_string(100 + i));
    m_tree->RefreshTree();
    m_tree->resize(300, 200);
    CLeftView::Item* many = m_tree->SelectPath(P("many"), true);
    ASSERT_NE(many, nullptr);
    CLeftView::Item* first = many->child(10);
    m_tree->scrollToItem(first, QAbstractItemView::PositionAtTop);
    ASSERT_EQ(m_tree->itemAt(QPoint(1, 1)), first);
    ASSERT_TRUE(Drag().BeginDrag(many->child(12), m_tree->visualItemRect(many->child(12)).center()));
    const int line = m_tree->visualItemRect(first).height();
    QWidget* viewport = m_tree->viewport();

    // Within two lines of the bottom: one line down, and the last whole line is the target.
    Drag().MouseMove(viewport->mapToGlobal(QPoint(20, viewport->height() - line)), Qt::NoModifier);
    Drag().ScrollTimer();
    EXPECT_EQ(m_tree->itemAt(QPoint(1, 1)), many->child(11));
    const int visible = viewport->height() / line;
    EXPECT_EQ(Drag().DropTarget(), many->child(10 + visible - 1));

    // Within two lines of the top: one line up, and the first line is the target.
    Drag().MouseMove(viewport->mapToGlobal(QPoint(20, line)), Qt::NoModifier);
    Drag().ScrollTimer();
    Drag().ScrollTimer();
    EXPECT_EQ(m_tree->itemAt(QPoint(1, 1)), many->child(9));
    EXPECT_EQ(Drag().DropTarget(), many->child(9));

    // In the middle nothing scrolls.
    Drag().MouseMove(viewport->mapToGlobal(QPoint(20, viewport->height() / 2)), Qt::NoModifier);
    Drag().ScrollTimer();
    EXPECT_EQ(m_tree->itemAt(QPoint(1, 1)), many->child(9));
    Drag().EndDrag(true);
}

}  // namespace
}  // namespace snapkeep::testing

/*
 * Drags folders within a CLeftView by filtering its viewport's mouse events and its own key
 * events, without a QDrag. A left press carried past the start distance calls BeginDrag, which
 * shows a floating image of the item and starts a repeating timer. Moves then update the image,
 * the highlighted target and an override cursor that shows copy (Ctrl) or move, allowed or
 * refused. Meanwhile the timer scrolls near the edges and expands folders the drag lingers over. A
 * release inside the viewport ends in EndDrag, which restores cursor and highlight and calls Drop
 * to run the file operation and mirror it in the tree.
 */
#include "browser/tree_drag.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimerEvent>

#include "browser/left_view.h"
#include "platform/file_operations.h"

namespace snapkeep {
namespace {

// The drag image: the item's icon and label, half transparent, in a small window of its own that
// never takes the mouse.
std::unique_ptr<QLabel> MakeDragImage(const QTreeWidgetItem& item, const QFont& font, int iconSize) {
    // A parentless tooltip-type window, so it can follow the cursor outside the tree, while input
    // and focus pass through it.
    auto image = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                       Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setAttribute(Qt::WA_ShowWithoutActivating);
    image->setFont(font);
    const QString label = item.text(0);
    const QFontMetrics metrics(font);
    // Icon, a 4-pixel gap, the text, and a pixel of margin on each side. With a 16-pixel icon and
    // text 50 wide and 15 high, this is 72 by 18.
    const QSize size(iconSize + 4 + metrics.horizontalAdvance(label) + 2, std::max(iconSize, metrics.height()) + 2);
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        // Icon and text are painted at 60% opacity onto a transparent pixmap, so what lies beneath
        // shows through.
        painter.setOpacity(0.6);
        item.icon(0).paint(&painter, QRect(1, (size.height() - iconSize) / 2, iconSize, iconSize));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(iconSize + 4, 0, size.width() - iconSize - 4, size.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    image->setPixmap(picture);
    image->resize(size);
    return image;
}

// Counts the item and each ancestor: a top-level item has depth 1.
int Depth(const QTreeWidgetItem* item) {
    int depth = 0;
    for (; item != nullptr; item = item->parent())
        ++depth;
    return depth;
}

// Strict ancestry: an item is not its own ancestor.
bool IsAncestor(const QTreeWidgetItem* ancestor, const QTreeWidgetItem* item) {
    for (const QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent()) {
        if (up == ancestor)
            return true;
    }
    return false;
}

bool HasChildLabelled(const QTreeWidgetItem* parent, const QString& label) {
    // Names that differ in case are different entries on this system's file systems.
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == label)
            return true;
    }
    return false;
}

}  // namespace

CTreeDrag::CTreeDrag(CLeftView& tree) : m_tree(tree) {
    // Both refused states show the same forbidden cursor; only the allowed ones tell copy from
    // move.
    m_cursors[CopyAllowed] = QCursor(Qt::DragCopyCursor);
    m_cursors[CopyRefused] = QCursor(Qt::ForbiddenCursor);
    m_cursors[MoveAllowed] = QCursor(Qt::DragMoveCursor);
    m_cursors[MoveRefused] = QCursor(Qt::ForbiddenCursor);
    // Mouse events arrive at the viewport and key events at the tree itself, hence two filters.
    m_tree.viewport()->installEventFilter(this);
    m_tree.installEventFilter(this);
}

CTreeDrag::~CTreeDrag() {
    // Balances the single override that ShowCursor pushed, if it is still in place.
    if (m_cursorShown)
        QGuiApplication::restoreOverrideCursor();
}

bool CTreeDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_tree) {
        if (event->type() == QEvent::KeyPress && Dragging() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            EndDrag(true);
            return true;
        }
        return false;
    }
    if (watched != m_tree.viewport())
        return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a left press arms a drag. The event still reaches the tree, so it selects as
            // usual.
            m_pressedItem = mouse->button() == Qt::LeftButton ? m_tree.itemAt(mouse->position().toPoint()) : nullptr;
            m_pressPoint = mouse->position().toPoint();
            return false;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (Dragging()) {
                MouseMove(mouse->globalPosition().toPoint(), mouse->modifiers());
                return true;
            }
            if (m_pressedItem == nullptr || !(mouse->buttons() & Qt::LeftButton))
                return false;
            if ((mouse->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
                return true;  // the tree would move its selection along with the button
            // Cleared before BeginDrag so one press starts at most one drag. When BeginDrag
            // refuses, as for a drive root, later moves go on to the tree.
            Item* item = m_pressedItem;
            m_pressedItem = nullptr;
            if (BeginDrag(item, m_pressPoint))
                MouseMove(mouse->globalPosition().toPoint(), mouse->modifiers());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            m_pressedItem = nullptr;
            if (!Dragging() || mouse->button() != Qt::LeftButton)
                return false;
            m_lastCursor = mouse->globalPosition().toPoint();
            // A release outside the viewport cancels the drop.
            const bool outside = !m_tree.viewport()->rect().contains(mouse->position().toPoint());
            EndDrag(outside, mouse->modifiers());
            return true;
        }
        default:
            return false;
    }
}

void CTreeDrag::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_scrollTimer.timerId())
        ScrollTimer();
    else
        QObject::timerEvent(event);
}

bool CTreeDrag::BeginDrag(Item* item, QPoint viewportPoint) {
    // setCurrentItem runs before the drive-root check, so even a refused drag selects the pressed
    // item.
    if (item == nullptr || Dragging())
        return false;
    m_tree.setCurrentItem(item);
    if (m_tree.IsDriveRoot(item))
        return false;
    const int iconSize = m_tree.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &m_tree);
    m_pDragImage = MakeDragImage(*item, m_tree.font(), iconSize);
    m_hDragItem = item;
    m_hDropTarget = nullptr;
    // The image keeps the place under the cursor where the item was taken.
    const QRect itemRect = m_tree.visualItemRect(item);
    if (itemRect.isValid()) {
        // Without root decoration top-level items are not indented, so one level fewer is
        // subtracted.
        const int depth = Depth(item) - (m_tree.rootIsDecorated() ? 0 : 1);
        // The hotspot is the press point measured from the item's indented left edge in content
        // coordinates. Example: indentation 20, depth 2 with root decoration, press at x 55, no
        // scroll: hotspot x is 15.
        m_hotspot = QPoint(viewportPoint.x() + m_tree.horizontalScrollBar()->value() - depth * m_tree.indentation(),
                           viewportPoint.y() - itemRect.top());
    } else {
        // An item outside the view has no rectangle, so a fixed offset is used.
        m_hotspot = QPoint(8, 8);
    }
    m_lastCursor = m_tree.viewport()->mapToGlobal(viewportPoint);
    MoveDragImage(m_lastCursor);
    m_pDragImage->show();
    // The timer drives edge scrolling and folder expansion even while the mouse stands still.
    m_scrollTimer.start(kScrollIntervalMs, this);
    return true;
}

void CTreeDrag::MoveDragImage(QPoint globalPoint) {
    if (m_pDragImage != nullptr)
        m_pDragImage->move(globalPoint - m_hotspot);
}

void CTreeDrag::SetDropHighlight(Item* item) {
    // Avoids resetting the same item's colours on every move.
    if (m_highlighted == item)
        return;
    if (m_highlighted != nullptr) {
        // Empty values remove the item's own colours, so it returns to the tree's defaults.
        m_highlighted->setData(0, Qt::BackgroundRole, QVariant());
        m_highlighted->setData(0, Qt::ForegroundRole, QVariant());
    }
    m_highlighted = item;
    if (item != nullptr) {
        item->setBackground(0, m_tree.palette().brush(QPalette::Highlight));
        item->setForeground(0, m_tree.palette().brush(QPalette::HighlightedText));
    }
}

void CTreeDrag::ShowCursor(Cursor cursor) {
    // Exactly one override stays on the application's cursor stack during a drag. Changing it
    // rather than pushing again lets one restoreOverrideCursor undo it.
    if (m_cursorShown) {
        QGuiApplication::changeOverrideCursor(m_cursors[cursor]);
    } else {
        QGuiApplication::setOverrideCursor(m_cursors[cursor]);
        m_cursorShown = true;
    }
}

void CTreeDrag::MouseMove(QPoint globalPoint, Qt::KeyboardModifiers modifiers) {
    if (!Dragging())
        return;
    m_lastCursor = globalPoint;
    MoveDragImage(globalPoint);
    const QPoint point = m_tree.viewport()->mapFromGlobal(globalPoint);
    const bool inside = m_tree.viewport()->rect().contains(point);
    Item* under = nullptr;
    // Outside the viewport, the last target stays highlighted and remembered, while the cursor
    // shows refusal.
    if (inside) {
        under = m_tree.itemAt(point);
        if (under != m_hDropTarget) {
            SetDropHighlight(under);
            m_hDropTarget = under;
        }
    }
    const bool copy = modifiers & Qt::ControlModifier;
    const bool allowed = inside && under != nullptr && ValidateDropTarget(under) != nullptr;
    ShowCursor(allowed ? (copy ? CopyAllowed : MoveAllowed) : (copy ? CopyRefused : MoveRefused));
}

void CTreeDrag::ScrollTimer() {
    if (!Dragging())
        return;
    MoveDragImage(m_lastCursor);
    // The viewport in global coordinates, to compare with the stored global cursor position.
    const QRect client(m_tree.viewport()->mapToGlobal(QPoint(0, 0)), m_tree.viewport()->size());
    // The first visible line. Its height sets the depth of both scroll zones.
    Item* first = m_tree.itemAt(QPoint(1, 1));
    const int height = first != nullptr ? m_tree.visualItemRect(first).height() : 0;
    const int y = m_lastCursor.y();
    if (first != nullptr && height > 0) {
        // Within two lines of the top edge. With 20-pixel lines and the viewport top at global
        // 100, y from 101 to 139 scrolls up one line by putting the line above the first at the
        // top.
        if (y > client.top() && y < client.top() + 2 * height) {
            if (Item* above = m_tree.itemAbove(first))
                m_tree.scrollToItem(above, QAbstractItemView::PositionAtTop);
            // The new top line becomes the target, since the cursor now lies over it.
            Item* top = m_tree.itemAt(QPoint(1, 1));
            m_tree.scrollToItem(top);
            SetDropHighlight(top);
            m_hDropTarget = top;
        } else if (y > client.bottom() + 1 - 2 * height && y < client.bottom() + 1) {
            // Mirrors the top zone: client.bottom() + 1 is the first pixel below the viewport, so
            // with 20-pixel lines the zone is the last 39 pixels.
            if (Item* below = m_tree.itemBelow(first))
                m_tree.scrollToItem(below, QAbstractItemView::PositionAtTop);
            // The last whole line: counted from the first line before the scroll.
            const int visibleCount = std::max(1, m_tree.viewport()->height() / height);
            Item* bottom = first;
            for (int step = 0; step + 1 < visibleCount; ++step) {
                Item* next = m_tree.itemBelow(bottom);
                if (next == nullptr)
                    break;
                bottom = next;
            }
            SetDropHighlight(bottom);
            m_tree.scrollToItem(bottom);
            m_hDropTarget = bottom;
        }
    }
    // The counter is not reset when the target changes: a folder opens on the tick after three
    // ticks have seen a collapsed folder under the drag.
    if (m_nHoverCount == kHoverTicksBeforeExpand) {
        // Reset before expanding, so the next folder needs a full run of ticks of its own.
        m_nHoverCount = 0;
        if (m_hDropTarget != nullptr)
            m_hDropTarget->setExpanded(true);  // the tree reads a folder on its first expansion
    }
    // Only collapsed items flagged as having children count toward expansion.
    if (m_hDropTarget != nullptr && CLeftView::ChildrenFlag(m_hDropTarget) && !m_hDropTarget->isExpanded())
        ++m_nHoverCount;
}

void CTreeDrag::EndDrag(bool cancel, Qt::KeyboardModifiers modifiers) {
    if (!Dragging())
        return;
    // Image, cursor and highlight are torn down before the file operation runs.
    m_scrollTimer.stop();
    m_pDragImage.reset();
    if (m_cursorShown) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorShown = false;
    }
    SetDropHighlight(nullptr);
    // Checked again because the target may have been set by the timer, or kept from before the
    // cursor left the viewport.
    m_hDropTarget = ValidateDropTarget(m_hDropTarget);
    if (m_hDropTarget == nullptr || cancel)
        return;
    Drop(modifiers & Qt::ControlModifier);
}

CTreeDrag::Item* CTreeDrag::ValidateDropTarget(Item* item) const {
    if (item == nullptr || m_hDragItem == nullptr)
        return nullptr;
    // Refused: a file, the dragged item itself, its current parent (it is already there) and any
    // item below it (a folder into itself).
    if (IsFileItem(item) || item == m_hDragItem || item == m_hDragItem->parent() || IsAncestor(m_hDragItem, item))
        return nullptr;
    return item;
}

bool CTreeDrag::IsFileItem(const Item* item) const {
    const QFileInfo info(m_tree.GetItemPath(item));
    // A path that does not exist is not counted as a file here, so it is not refused.
    return info.exists() && !info.isDir();
}

// A deep copy of text, icon, flags and children flag, attached under newParent before its own
// children are copied.
CTreeDrag::Item* CTreeDrag::CopySubtree(const Item* item, Item* newParent) {
    auto* copy = new Item(QStringList{item->text(0)});
    copy->setIcon(0, item->icon(0));
    copy->setFlags(item->flags());
    CLeftView::SetChildrenFlag(copy, CLeftView::ChildrenFlag(item));
    newParent->addChild(copy);
    for (int i = 0; i < item->childCount(); ++i)
        CopySubtree(item->child(i), copy);
    return copy;
}

void CTreeDrag::Drop(bool copy) {
    Item* dragged = m_hDragItem;
    Item* target = m_hDropTarget;
    const QString source = m_tree.GetItemPath(dragged);
    const QString destination = m_tree.GetItemPath(target);
    const platform::FileOperationResult result = copy ? platform::CopyPath(&m_tree, source, destination)
                                                      : platform::MovePath(&m_tree, source, destination);
    // A refused or failed operation leaves the files, and so the tree, as they were.
    if (result != platform::FileOperationResult::Done)
        return;
    // A child of that name may already be listed; the subtree is then not added a second time.
    if (!HasChildLabelled(target, dragged->text(0))) {
        const bool hadChild = target->childCount() > 0;
        CopySubtree(dragged, target);
        // A target that had no children gets the children flag, so it shows as expandable.
        if (!hadChild)
            CLeftView::SetChildrenFlag(target, true);
    }
    if (!copy) {
        Item* parent = dragged->parent();
        // Cleared before the delete so m_hDragItem does not point at the freed item. Deleting a
        // QTreeWidgetItem also removes it from its parent.
        m_hDragItem = nullptr;
        delete dragged;
        // The old parent, if left with no children, loses its children flag.
        if (parent != nullptr && parent->childCount() == 0)
            CLeftView::SetChildrenFlag(parent, false);
    }
    m_tree.SelectPath(destination, target->childCount() > 0);
}

}  // namespace snapkeep

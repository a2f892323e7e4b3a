#pragma once

#include <QBasicTimer>
#include <QCursor>
#include <QObject>
#include <QPoint>

#include <array>
#include <memory>

class QLabel;
class QTreeWidgetItem;

namespace snapkeep {

class CLeftView;

// Moving and copying files and folders by dragging them inside the folder tree. A drag starts
// when the left button, pressed on an item other than a volume, moves further than the desktop's
// drag distance; the item's icon and label follow the cursor, and the folder under it is drop-
// highlighted. Near the top or bottom edge the tree scrolls a line every tick of ScrollTimer
// (300 ms), and a collapsed folder under the drag for four ticks opens. Releasing the button over
// a folder moves the item there (copies it with Ctrl) through the shell-services layer, which asks
// before replacing anything; afterwards the tree is changed to match without reading the disk,
// and the target is selected. Escape, or a release outside the tree, cancels.
//
// Refused targets: files, the dragged item itself, its parent, and anything below it.
class CTreeDrag : public QObject {
    Q_OBJECT
public:
    using Item = QTreeWidgetItem;

    static constexpr int kScrollIntervalMs = 300;
    // Ticks with a collapsed folder under the drag before the next one opens it.
    static constexpr int kHoverTicksBeforeExpand = 3;

    explicit CTreeDrag(CLeftView& tree);
    ~CTreeDrag() override;

    // The begin-drag notification: selects the item and starts dragging it unless it is a volume.
    // viewportPoint is where the drag began. False when no drag started.
    bool BeginDrag(Item* item, QPoint viewportPoint);
    // The cursor moved to globalPoint while dragging, with these keys held.
    void MouseMove(QPoint globalPoint, Qt::KeyboardModifiers modifiers);
    // One tick of the drag's timer: scrolls near the edges, opens a folder lingered over.
    void ScrollTimer();
    // Ends the drag; unless cancelled, carries out the move (copy with Ctrl in modifiers) onto
    // the valid target under the cursor and updates the tree.
    void EndDrag(bool cancel, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The target a drop onto item would have, or null when item may not take the dragged item.
    Item* ValidateDropTarget(Item* item) const;
    // Whether the item's path is a file (a path that cannot be read counts as a folder).
    bool IsFileItem(const Item* item) const;
    // Appends a copy of item, with its label, icon and children flag and every loaded child below
    // it, as the last child of newParent; returns the copy.
    Item* CopySubtree(const Item* item, Item* newParent);

    bool Dragging() const { return m_pDragImage != nullptr; }
    Item* DragItem() const { return m_hDragItem; }
    Item* DropTarget() const { return m_hDropTarget; }
    int HoverCount() const { return m_nHoverCount; }
    bool ScrollTimerRunning() const { return m_scrollTimer.isActive(); }
    // The drag image, while a drag is in progress.
    QLabel* DragImage() const { return m_pDragImage.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum Cursor { CopyAllowed, CopyRefused, MoveAllowed, MoveRefused };

    void SetDropHighlight(Item* item);
    void MoveDragImage(QPoint globalPoint);
    void ShowCursor(Cursor cursor);
    void Drop(bool copy);

    CLeftView& m_tree;
    Item* m_hDragItem = nullptr;
    Item* m_hDropTarget = nullptr;
    Item* m_highlighted = nullptr;
    std::unique_ptr<QLabel> m_pDragImage;
    QPoint m_hotspot;
    QPoint m_lastCursor;  // the cursor's last place on the screen during the drag
    QBasicTimer m_scrollTimer;
    std::array<QCursor, 4> m_cursors;
    bool m_cursorShown = false;
    int m_nHoverCount = 0;
    // A left-button press on an item that may become a drag.
    Item* m_pressedItem = nullptr;
    QPoint m_pressPoint;
};

}  // namespace snapkeep

#pragma once

#include <QHash>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QString>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>

#include "app/command_handlers.h"
#include "browser/tree_drag.h"
#include "platform/messaging.h"

class QMenu;

namespace snapkeep {

namespace platform {
class FileIconCache;
struct PathIcons;
}

// The folder tree in the left pane: one top-level item per volume (the file system's root and
// the mounted user volumes), below each its folders and files, read from disk when a folder is
// first expanded. The selected item is what the picture view shows; the tree carries out the
// browser's file commands on it (properties, rename, delete, open, refresh), runs the slideshow
// and keeps the keyboard focus while the user browses, so the browser's keys are handled here.
//
// Items hold nothing but their label (the entry's own name; a volume's label is its top folder
// with a trailing separator, "/" or "/media/me/CARD/"), so an item's path is always rebuilt from
// the labels up to the top (GetItemPath). A folder's children flag says whether it shows an
// expand button before it has been read.
class CLeftView : public QTreeWidget, public platform::CommandTarget {
    Q_OBJECT
public:
    using Item = QTreeWidgetItem;

    explicit CLeftView(QWidget* parent = nullptr);
    ~CLeftView() override;

    CommandHandlers& Handlers() { return m_commands; }
    void OnCommand(int id) override;
    void OnWindowMessage(int message, qintptr wParam, qintptr lParam) override;

    // Runs each time a new document is made: puts the main window at the screen's top-left corner.
    void OnInitialUpdate();

    // Selects the item of path, expanding (and so reading) every folder on the way, and the item
    // itself when expand is true. Null, and the selection left alone, when a folder on the way is
    // not in the tree; a missing last component clears the selection and gives null.
    Item* SelectPath(const QString& path, bool expand);
    // The path of the selected item; empty when nothing is selected.
    QString GetSelectedPath() const;
    QString GetItemPath(const Item* item) const;
    // Lists the volumes again and selects the remembered path, re-reading every folder on it.
    void RefreshTree();

    // The steps the operations above are made of.
    void ListDrives();
    // Replaces item's children by the entries of the folder path: folders (hidden ones too), then
    // files that are not hidden, each group sorted by name without regard to case.
    void FillFolder(const QString& path, Item* item, bool toggleRedraw);
    // Appends an item for path under parent (at the top when parent is null); null when the
    // path's icons cannot be had (it has vanished).
    Item* InsertPathItem(const QString& label, const QString& path, Item* parent);
    // Whether path holds a folder, or a file that is not hidden.
    static bool HasChildren(const QString& path);
    // The child of parent (a top-level item when parent is null) with the label; an exact match
    // is preferred to one that differs in case only.
    Item* FindChildByLabel(const Item* parent, const QString& label) const;
    bool IsDriveRoot(const Item* item) const;
    static bool ChildrenFlag(const Item* item);
    static void SetChildrenFlag(Item* item, bool hasChildren);

    // The commands of the selected item.
    void ShowItemProperties();
    void OpenItem();
    void DeleteItemFile();
    // Starts renaming the selected item unless it is a volume: with the rename dialog, or in the
    // label's own editor for a name without a period.
    void RenameSelectedItem();
    // Renames item's file to newName in its folder; the label follows only when that succeeded.
    void OnEndLabelEdit(Item* item, const QString& newName);
    void SelectParentItem();
    // Whether the in-place label editor is open.
    bool IsEditingLabel() const { return state() == QAbstractItemView::EditingState; }
    // The context menu, shown at a point of the screen; its commands act on the selected item.
    void ShowContextMenu(const QPoint& screenPoint);
    // The context menu with each command enabled by the tree's rules, for ShowContextMenu.
    std::unique_ptr<QMenu> MakeContextMenu();

    // Where the volumes are listed from, and how a file is opened and its properties shown;
    // the desktop's by default.
    void SetVolumeRoots(std::function<QStringList()> roots);
    void SetShellActions(std::function<void(const QString&)> open, std::function<void(const QString&)> properties);

    // A path given on the command line, which the tree selects in place of the start-up folder.
    // Once set, the picture view's start-up selection leaves the tree alone.
    void SetStartPath(const QString& path);
    bool HasStartPath() const { return !m_startPath.isEmpty(); }

    // The slideshow: starting refuses unless a photo (a path with a period) is selected; each
    // tick moves the selection down one visible item and stops on a path without a period.
    void StartSlideshow(int seconds);
    void StopSlideshow();
    bool SlideshowRunning() const { return m_slideTimer.isActive(); }
    void SlideTimer();

    // Shows the selected item in the picture view; runs on every change of the selection.
    void ShowSelection();
    // Changes the photo's zoom factor by step and shows it again.
    void ChangeZoom(double step);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void RegisterCommands();
    // Answers the application's requests to refresh, select and take the focus.
    void FollowApplicationRequests();
    // A new item for path, not yet in the tree; null when the path's icons cannot be had. The
    // children flag is looked up unless the caller already knows it.
    Item* MakePathItem(const QString& label, const QString& path, std::optional<bool> hasChildren);
    Item* MakeItem(const QString& label, const platform::PathIcons& icons, bool hasChildren);
    // One icon that the view draws with the open-state picture while the item is selected.
    QIcon ItemIcon(const platform::PathIcons& icons);
    void OnSelectionChanged();
    void OnItemExpanded(Item* item);
    void ExpandItem(Item* item);
    // Handles the tree's own keys; false for every other key.
    bool HandleKey(QKeyEvent* event);
    void RenameItem(Item* item);
    // The slow second click on the selected label, once no double click has followed it.
    void OnSlowClick();

    CommandHandlers m_commands;
    std::unique_ptr<platform::FileIconCache> m_icons;
    QHash<QString, QIcon> m_itemIcons;  // by the keys of the normal and the open icon
    std::function<QStringList()> m_volumeRoots;
    std::function<void(const QString&)> m_openItem;
    std::function<void(const QString&)> m_showProperties;
    QString m_strNewName;
    QString m_startPath;
    QTimer m_slideTimer;
    QTimer m_slowClickTimer;
    // The volumes are listed once the tree has first been painted, when it is on screen by then.
    bool m_painted = false;
    bool m_listAfterPaint = false;
    QPersistentModelIndex m_slowClickIndex;

public:
    // ---- drag-and-drop inside the tree (tree_drag.cpp)
    CTreeDrag& Drag() { return *m_drag; }

private:
    // Made last: it watches the tree's own events.
    std::unique_ptr<CTreeDrag> m_drag = std::make_unique<CTreeDrag>(*this);
};

}  // namespace snapkeep

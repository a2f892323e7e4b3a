/*
 * Implements the folder tree: volumes become top-level items, a folder's entries are read from
 * disk when it is first expanded, and every path is rebuilt from item labels. SelectPath walks a
 * path down from the longest matching volume, expanding each folder, and RefreshTree rebuilds the
 * tree and selects the remembered path again. Commands registered in the constructor serve the
 * menus and keys and decide which context-menu entries are enabled. Volumes are first listed from
 * the posted TreeAttached message.
 */
#include "browser/left_view.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QStyledItemDelegate>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/snapkeep_app.h"
#include "app/window_messages.h"
#include "browser/rename_dlg.h"
#include "browser/tree_fill.h"
#include "browser/tree_keys.h"
#include "platform/desktop_launcher.h"
#include "platform/file_icons.h"
#include "platform/file_operations.h"
#include "platform/messaging.h"
#include "platform/properties_dialog.h"
#include "platform/user_dialogs.h"
#include "platform/volume_list.h"

namespace snapkeep {
namespace {

// The zoom step of each zoom-in or zoom-out, by key or command; ActualSize passes 0 instead.
constexpr double kZoomStep = 0.05;

// The wait cursor while the disk is read; nested uses stack.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Switches the tree's painting off while it changes many items, and back on as it was.
class PaintingPaused {
public:
    // With pause false the guard does nothing. Restoring the previous state lets guards nest:
    // inside RefreshTree's pause, SelectPath's guard finds painting off and leaves it off, and
    // only the outer guard turns it back on.
    explicit PaintingPaused(QWidget* widget, bool pause = true)
        : m_widget(widget), m_wasEnabled(widget->updatesEnabled()), m_paused(pause) {
        if (m_paused)
            m_widget->setUpdatesEnabled(false);
    }
    ~PaintingPaused() {
        if (m_paused)
            m_widget->setUpdatesEnabled(m_wasEnabled);
    }
    PaintingPaused(const PaintingPaused&) = delete;
    PaintingPaused& operator=(const PaintingPaused&) = delete;

private:
    QWidget* m_widget;
    bool m_wasEnabled;
    bool m_paused;
};

// Appends the separator a volume label ends with: "/media/me/CARD" gives "/media/me/CARD/", "/"
// stays "/". SelectPath uses the same form so that "/media/me/CARDS/" does not start with the
// label "/media/me/CARD/".
QString VolumeLabel(const QString& root) {
    return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

// The in-place label editor: what the user typed is a new name for the file, which the tree
// renames; the label changes only when the rename succeeded.
class LabelEditDelegate : public QStyledItemDelegate {
public:
    explicit LabelEditDelegate(CLeftView* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    // Writes nothing to the model: OnEndLabelEdit renames the file and sets the label only on
    // success, so a failed or empty edit keeps the old text.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            m_tree->OnEndLabelEdit(m_tree->itemFromIndex(index), line->text());
    }

private:
    CLeftView* m_tree;
};

}  // namespace

// The volume list, opening and the properties dialog default to the desktop's; SetVolumeRoots and
// SetShellActions replace them.
CLeftView::CLeftView(QWidget* parent)
    : QTreeWidget(parent),
      m_icons(std::make_unique<platform::FileIconCache>()),
      m_volumeRoots(&platform::VolumeRoots),
      m_openItem([](const QString& path) { platform::OpenWithDefaultProgram(path); }),
      m_showProperties([this](const QString& path) { platform::ShowPropertiesDialog(window(), path); }) {
    setObjectName(QStringLiteral("CLeftView"));
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A slow second click on a label renames it (edit, OnSlowClick); F2 is the tree's own key.
    setEditTriggers(QAbstractItemView::SelectedClicked);
    // Labels are shown whole; a long one makes the tree scroll sideways.
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setItemDelegate(new LabelEditDelegate(this));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(255, 255, 240));
    colours.setColor(QPalette::Text, QColor(0, 0, 200));
    setPalette(colours);

    m_slideTimer.setParent(this);
    m_slideTimer.setObjectName(QStringLiteral("SlideTimer"));
    connect(&m_slideTimer, &QTimer::timeout, this, &CLeftView::SlideTimer);
    m_slowClickTimer.setSingleShot(true);
    connect(&m_slowClickTimer, &QTimer::timeout, this, &CLeftView::OnSlowClick);
    // Setting the current item under single selection emits this, so SelectPath, SelectParentItem
    // and the context menu all reach OnSelectionChanged unless signals are blocked.
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CLeftView::OnSelectionChanged);
    connect(this, &QTreeWidget::itemExpanded, this, &CLeftView::OnItemExpanded);
    RegisterCommands();
    FollowApplicationRequests();

    // known() in FollowApplicationRequests compares the tree registered here with this one; the
    // destructor forgets it again.
    App().FolderTree().Set(this);
    // The volumes are listed from the event loop, once whoever made the tree has set it up.
    platform::PostWindowMessage(this, messages::TreeAttached);
}

CLeftView::~CLeftView() {
    m_slideTimer.stop();
    App().FolderTree().Forget(this);
}

void CLeftView::FollowApplicationRequests() {
    // Each connection has the tree as context, so it ends with the tree; known() is asked at each
    // signal, so only the tree registered then answers.
    CSnapkeepApp& app = App();
    // Only the tree the application knows answers: a tree made before it (in a test) stays still.
    const auto known = [this] { return App().FolderTree().Get() == this; };
    // Through the tree's own command, as the menu's refresh goes.
    connect(&app, &CSnapkeepApp::FolderTreeRefreshRequested, this, [this, known] {
        if (known())
            platform::SendCommand(this, commands::TreeRefresh);
    });
    connect(&app, &CSnapkeepApp::FolderTreeSelectionRequested, this, [this, known](const QString& path, bool expand) {
        if (known())
            SelectPath(path, expand);
    });
    connect(&app, &CSnapkeepApp::FolderTreeFocusRequested, this, [this, known] {
        if (known())
            setFocus();
    });
}

// The conditions feed MakeContextMenu. With nothing selected notVolume holds, as
// IsDriveRoot(nullptr) is false; RenameSelectedItem and DeleteItemFile then find no item and leave
// the tree unchanged.
void CLeftView::RegisterCommands() {
    using namespace commands;
    const auto selected = [this] { return !selectedItems().isEmpty(); };
    const auto notVolume = [this] { return !IsDriveRoot(selectedItems().value(0)); };
    m_commands.Set(ItemProperties, [this] { ShowItemProperties(); }, selected);
    m_commands.Set(ItemRename, [this] { RenameSelectedItem(); }, notVolume);
    m_commands.Set(ItemDelete, [this] { DeleteItemFile(); }, notVolume);
    m_commands.Set(TreeRefresh, [this] { RefreshTree(); });
    m_commands.Set(FileOpen, [this] { OpenItem(); }, selected);
    m_commands.Set(ZoomOut, [this] { ChangeZoom(-kZoomStep); });
    m_commands.Set(ZoomIn, [this] { ChangeZoom(kZoomStep); });
    m_commands.Set(ActualSize, [this] {
        // Back to the stored rate of 1.0; a step of 0 then shows the photo again at that size.
        Settings().Rate = "1.0";
        ChangeZoom(0);
    });
    m_commands.Set(EditCopy, [] {});
}

void CLeftView::OnCommand(int id) {
    m_commands.Run(id);
}

void CLeftView::OnWindowMessage(int message, qintptr wParam, qintptr lParam) {
    // Posted by the constructor and again by paintEvent. A visible tree that has not painted yet
    // only sets m_listAfterPaint; paintEvent reposts once m_painted is true, and this time
    // RefreshTree lists the volumes.
    if (message == messages::TreeAttached) {
        // A window that is being shown appears first, with the tree empty: listing the volumes
        // and reading their icons need not hold back its first paint.
        if (isVisible() && !m_painted)
            m_listAfterPaint = true;
        else
            RefreshTree();
    } else if (message == messages::Slideshow) {
        if (wParam == messages::SlideshowStart)
            StartSlideshow(static_cast<int>(lParam));
        else if (wParam == messages::SlideshowStop)
            StopSlideshow();
    }
}

void CLeftView::OnInitialUpdate() {
    // Only when the tree sits inside another window; a tree that is its own window stays put.
    if (QWidget* frame = window(); frame != this)
        frame->move(0, 0);
}

void CLeftView::SetVolumeRoots(std::function<QStringList()> roots) {
    m_volumeRoots = std::move(roots);
}

void CLeftView::SetShellActions(std::function<void(const QString&)> open,
                                std::function<void(const QString&)> properties) {
    m_openItem = std::move(open);
    m_showProperties = std::move(properties);
}

void CLeftView::SetStartPath(const QString& path) {
    // A path that cannot be selected is forgotten, so the start-up folder is selected instead.
    m_startPath = SelectPath(path, true) != nullptr ? path : QString();
}

// ---- items and paths

QString CLeftView::GetItemPath(const Item* item) const {
    // Walks up to the volume, putting each label in front; a volume label already ends in '/', so
    // none is added after it. "/media/me/CARD/", "DCIM", "a.jpg" give "/media/me/CARD/DCIM/a.jpg";
    // "/" and "home" give "/home"; a null item gives an empty path.
    QString path;
    for (; item != nullptr; item = item->parent()) {
        const QString label = item->text(0);
        if (label.endsWith(QLatin1Char('/')))
            path = label + path;
        else if (path.isEmpty())
            path = label;
        else
            path = label + QLatin1Char('/') + path;
    }
    return path;
}

QString CLeftView::GetSelectedPath() const {
    const QList<Item*> selected = selectedItems();
    return selected.isEmpty() ? QString() : GetItemPath(selected.first());
}

bool CLeftView::IsDriveRoot(const Item* item) const {
    return item != nullptr && item->parent() == nullptr;
}

bool CLeftView::ChildrenFlag(const Item* item) {
    return item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

void CLeftView::SetChildrenFlag(Item* item, bool hasChildren) {
    // DontShowIndicatorWhenChildless still shows the button once children are added, so a filled
    // folder gets it whatever the flag said.
    item->setChildIndicatorPolicy(hasChildren ? QTreeWidgetItem::ShowIndicator
                                              : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

bool CLeftView::HasChildren(const QString& path) {
    return FolderHasEntries(path);
}

CLeftView::Item* CLeftView::MakePathItem(const QString& label, const QString& path, std::optional<bool> hasChildren) {
    // A path whose icons cannot be had yields no item, which callers leave out; a known
    // hasChildren spares the disk check.
    const std::optional<platform::PathIcons> icons = m_icons->IconsFor(path);
    if (!icons)
        return nullptr;
    return MakeItem(label, *icons, hasChildren ? *hasChildren : HasChildren(path));
}

CLeftView::Item* CLeftView::MakeItem(const QString& label, const platform::PathIcons& icons, bool hasChildren) {
    auto* item = new Item(QStringList{label});
    item->setIcon(0, ItemIcon(icons));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    SetChildrenFlag(item, hasChildren);
    return item;
}

QIcon CLeftView::ItemIcon(const platform::PathIcons& icons) {
    if (icons.normal.cacheKey() == icons.open.cacheKey())
        return icons.normal;
    // One combined icon per pair of cache keys, kept in m_itemIcons so items with the same pair
    // share it: keys 7 and 9 give "7/9". The open picture goes under the Selected mode the view
    // draws selected items with.
    const QString key = QString::number(icons.normal.cacheKey()) + QLatin1Char('/') + QString::number(icons.open.cacheKey());
    auto found = m_itemIcons.constFind(key);
    if (found == m_itemIcons.constEnd()) {
        QIcon icon;
        for (int size : {16, 22, 24, 32}) {
            icon.addPixmap(icons.normal.pixmap(size), QIcon::Normal);
            icon.addPixmap(icons.open.pixmap(size), QIcon::Selected);
        }
        found = m_itemIcons.insert(key, icon);
    }
    return *found;
}

CLeftView::Item* CLeftView::InsertPathItem(const QString& label, const QString& path, Item* parent) {
    Item* item = MakePathItem(label, path, std::nullopt);
    if (item == nullptr)
        return nullptr;
    if (parent != nullptr)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

CLeftView::Item* CLeftView::FindChildByLabel(const Item* parent, const QString& label) const {
    // A null parent searches the top level. A case-insensitive match is only a fallback: among
    // "Photos" and "photos", "photos" returns the second, "PHOTOS" the first.
    const int count = parent != nullptr ? parent->childCount() : topLevelItemCount();
    Item* sameButCase = nullptr;
    for (int i = 0; i < count; ++i) {
        Item* child = parent != nullptr ? parent->child(i) : topLevelItem(i);
        const QString text = child->text(0);
        if (text == label)
            return child;
        if (sameButCase == nullptr && text.compare(label, Qt::CaseInsensitive) == 0)
            sameButCase = child;
    }
    return sameButCase;
}

void CLeftView::ListDrives() {
    // clear() deletes every item, so no item pointer taken before survives this call.
    WaitCursor wait;
    clear();
    for (const QString& root : m_volumeRoots())
        InsertPathItem(VolumeLabel(root), root, nullptr);
}

void CLeftView::FillFolder(const QString& path, Item* item, bool toggleRedraw) {
    WaitCursor wait;
    // Paused only when asked: OnItemExpanded asks, ExpandItem does not, since its caller
    // SelectPath already holds a pause.
    PaintingPaused paused(this, toggleRedraw);
    // Old children are deleted first, so a refill never doubles them.
    qDeleteAll(item->takeChildren());
    const FolderEntries entries = ReadFolderEntries(path);
    QList<Item*> children;
    children.reserve(entries.folders.size() + entries.files.size());
    // Each folder's icons and children flag cost disk lookups; one that has vanished by now is
    // skipped.
    for (const QString& name : entries.folders) {
        if (Item* child = MakePathItem(name, JoinPath(path, name), std::nullopt))
            children.append(child);
    }
    // The listing has just said these are files: their icons go by extension, and a file never
    // has an expand button (its path lists nothing).
    for (const QString& name : entries.files)
        children.append(MakeItem(name, m_icons->IconsForListedFile(JoinPath(path, name)), false));
    item->addChildren(children);
}

void CLeftView::OnItemExpanded(Item* item) {
    // Only an unread folder is read: a filled folder keeps its items until RefreshTree, while one
    // found empty is read again on each expansion.
    if (item->childCount() == 0)
        FillFolder(GetItemPath(item), item, true);
}

void CLeftView::ExpandItem(Item* item) {
    if (item->isExpanded())
        return;
    // Filled here rather than by OnItemExpanded, because RefreshTree runs SelectPath with signals
    // blocked and itemExpanded would not arrive.
    if (item->childCount() == 0)
        FillFolder(GetItemPath(item), item, false);
    expandItem(item);
}

CLeftView::Item* CLeftView::SelectPath(const QString& requested, bool expand) {
    QString path = requested;
    // A trailing separator goes except on "/" itself: "/media/me/CARD/DCIM/" becomes
    // "/media/me/CARD/DCIM".
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty())
        return nullptr;

    PaintingPaused paused(this);
    // A caller may come before the event loop has had the volumes listed.
    if (topLevelItemCount() == 0)
        ListDrives();
    // The volume is the top-level item whose folder is the longest start of the path.
    Item* volume = nullptr;
    const QString withSeparator = VolumeLabel(path);
    // For "/media/me/CARD/DCIM/", both "/" and "/media/me/CARD/" match; the longer label wins.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        Item* candidate = topLevelItem(i);
        const QString label = candidate->text(0);
        if (withSeparator.startsWith(label) && (volume == nullptr || label.size() > volume->text(0).size()))
            volume = candidate;
    }
    if (volume == nullptr)
        return nullptr;

    // The rest after the label, split at '/': "DCIM/" gives ["DCIM"]. For a volume itself the list
    // is empty and the volume is the result.
    const QStringList components = withSeparator.mid(volume->text(0).size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    Item* result = volume;
    if (!components.isEmpty()) {
        Item* folder = volume;
        // Every component but the last must be a folder, read and expanded before its child is
        // looked up; a missing one returns null with the selection untouched.
        for (qsizetype i = 0; i + 1 < components.size(); ++i) {
            ExpandItem(folder);
            folder = FindChildByLabel(folder, components[i]);
            if (folder == nullptr)
                return nullptr;
        }
        ExpandItem(folder);
        result = FindChildByLabel(folder, components.last());
    }

    if (result != nullptr) {
        setCurrentItem(result);
        if (expand)
            ExpandItem(result);
        scrollToItem(result);
    } else {
        clearSelection();
        setCurrentItem(nullptr);
    }
    return result;
}

void CLeftView::RefreshTree() {
    PaintingPaused paused(this);
    const QList<Item*> selected = selectedItems();
    const QString remembered = selected.isEmpty() ? QString() : GetItemPath(selected.first());
    // A selected item with children had been read, so it is expanded again after the rebuild; an
    // unread one stays closed.
    const bool hadChild = !selected.isEmpty() && selected.first()->childCount() > 0;
    {
        // The selection goes while the items are made again; the picture view is told once, after
        // (and shows a changed file anew).
        const QSignalBlocker quiet(this);
        // With signals blocked, neither clear() nor the new selection reaches OnSelectionChanged,
        // and itemExpanded is silent too.
        ListDrives();
        if (!remembered.isEmpty())
            SelectPath(remembered, hadChild);
    }
    // Announced once for the new items; a vanished path had its selection cleared, so an empty
    // path is announced. Skipped when nothing was selected, as the announced path was empty
    // already.
    if (!remembered.isEmpty())
        OnSelectionChanged();
}

void CLeftView::OnSelectionChanged() {
    // The application learns the new path before the picture view shows it.
    App().SetSelectedPath(GetSelectedPath());
    ShowSelection();
}

// ---- commands

void CLeftView::ShowItemProperties() {
    const QList<Item*> selected = selectedItems();
    if (!selected.isEmpty())
        m_showProperties(GetItemPath(selected.first()));
}

void CLeftView::OpenItem() {
    const QList<Item*> selected = selectedItems();
    if (!selected.isEmpty())
        m_openItem(GetItemPath(selected.first()));
}

void CLeftView::DeleteItemFile() {
    Item* item = selectedItems().value(0);
    if (item != nullptr && !IsDriveRoot(item)) {
        // Shift held deletes permanently; otherwise the path goes to the trash.
        const platform::DeleteMode mode =
            platform::ShiftHeld() ? platform::DeleteMode::Permanently : platform::DeleteMode::ToTrash;
        // The item leaves the tree only on Done, so a cancelled or failed delete keeps it; focus
        // returns to the tree either way.
        if (platform::DeletePath(window(), GetItemPath(item), mode) == platform::FileOperationResult::Done)
            delete item;
    }
    setFocus();
}

void CLeftView::RenameSelectedItem() {
    Item* item = selectedItems().value(0);
    if (item != nullptr && !IsDriveRoot(item))
        RenameItem(item);
}

void CLeftView::RenameItem(Item* item) {
    CRenameDlg dialog(window());
    dialog.m_strFullName = item->text(0);
    // False sends the rename to the in-place editor, whose text comes back through the delegate to
    // OnEndLabelEdit.
    if (!dialog.OnInitDialog()) {
        editItem(item);  // no extension to keep: edit in place
        return;
    }
    // An accepted name is kept in m_strNewName and applied like an in-place edit; cancelling
    // changes nothing.
    if (platform::RunModalDialog(dialog) == QDialog::Accepted) {
        m_strNewName = dialog.m_strFullName;
        OnEndLabelEdit(item, m_strNewName);
    }
    setFocus();
}

bool CLeftView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Qt's own wait for the slow second click would open the label editor; the tree waits
    // itself and renames through its dialog.
    if (trigger == QAbstractItemView::SelectedClicked && (editTriggers() & trigger) && index.isValid() &&
        state() != QAbstractItemView::EditingState) {
        // Only a SelectedClicked on a valid index with no editor open is held back: the timer
        // waits one double-click interval, and returning true keeps Qt from opening its own
        // editor.
        m_slowClickIndex = index;
        m_slowClickTimer.start(QApplication::doubleClickInterval());
        return true;
    }
    return QTreeWidget::edit(index, trigger, event);
}

void CLeftView::OnSlowClick() {
    // A persistent index turns invalid if its item was removed meanwhile, and itemFromIndex then
    // gives null.
    Item* item = itemFromIndex(m_slowClickIndex);
    m_slowClickIndex = QPersistentModelIndex();
    // A volume's label is its mount point, which no rename may change.
    if (item != nullptr && item->isSelected() && !IsDriveRoot(item))
        RenameItem(item);
}

void CLeftView::OnEndLabelEdit(Item* item, const QString& newName) {
    if (item == nullptr || newName.isEmpty())
        return;
    const QString source = GetItemPath(item);
    // The new name stays in the item's folder: it is joined to the parent's path.
    const QString destination = JoinPath(GetItemPath(item->parent()), newName);
    if (source == destination)
        return;
    if (platform::RenamePath(window(), source, destination) != platform::FileOperationResult::Done)
        return;
    item->setText(0, newName);
    // Looked up again, since a new extension may bring another icon; without icons the old one
    // stays.
    if (const std::optional<platform::PathIcons> icons = m_icons->IconsFor(destination))
        item->setIcon(0, ItemIcon(*icons));
    if (item->isSelected())
        OnSelectionChanged();
}

void CLeftView::SelectParentItem() {
    Item* item = selectedItems().value(0);
    if (item != nullptr && item->parent() != nullptr)
        setCurrentItem(item->parent());
}

// ---- context menu and keys

std::unique_ptr<QMenu> CLeftView::MakeContextMenu() {
    const Menu& table = TreeContextMenu();
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("Menu131"));
    // Id 0 makes a separator; each other entry carries its command id and is enabled by its
    // registered condition.
    for (const MenuEntry& entry : table.entries) {
        if (entry.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(entry.label);
        action->setData(entry.id);
        action->setEnabled(m_commands.IsEnabled(entry.id));
    }
    return menu;
}

void CLeftView::ShowContextMenu(const QPoint& screenPoint) {
    std::unique_ptr<QMenu> menu = MakeContextMenu();
    // exec blocks until the menu closes; the chosen id then runs as any menu command would.
    if (QAction* chosen = menu->exec(screenPoint))
        OnCommand(chosen->data().toInt());
}

void CLeftView::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Mouse) {
        // The commands act on what the user right-clicked: it becomes the selection, and stays.
        if (Item* item = itemAt(event->pos())) {
            setCurrentItem(item);
        } else {
            clearSelection();
            setCurrentItem(nullptr);
        }
        ShowContextMenu(event->globalPos());
        return;
    }
    // Other requests, such as the keyboard's, open the menu at the centre of the selected item, or
    // at the event's point with nothing selected.
    const Item* item = selectedItems().value(0);
    ShowContextMenu(item != nullptr ? viewport()->mapToGlobal(visualItemRect(item).center()) : event->globalPos());
}

bool CLeftView::event(QEvent* event) {
    // The tree's keys come before the menus' shortcuts.
    if (event->type() == QEvent::ShortcutOverride && !IsEditingLabel()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key to keyPressEvent rather than fire a
        // window shortcut bound to it.
        if (TreeKeyActionFor(key->key(), key->modifiers()) != TreeKeyAction::None) {
            event->accept();
            return true;
        }
    }
    return QTreeWidget::event(event);
}

void CLeftView::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(event))
        QTreeWidget::keyPressEvent(event);
}

bool CLeftView::HandleKey(QKeyEvent* event) {
    // While a label is edited every key is the editor's, also those it passes on.
    if (IsEditingLabel())
        return false;
    const TreeKeyAction action = TreeKeyActionFor(event->key(), event->modifiers());
    switch (action) {
        case TreeKeyAction::None:
            return false;
        case TreeKeyAction::ContextMenu: {
            const Item* item = selectedItems().value(0);
            ShowContextMenu(item != nullptr ? viewport()->mapToGlobal(visualItemRect(item).center())
                                            : mapToGlobal(rect().center()));
            break;
        }
        case TreeKeyAction::Properties:
            ShowItemProperties();
            break;
        case TreeKeyAction::Open:
            OpenItem();
            break;
        case TreeKeyAction::DeleteAndRefresh:
            DeleteItemFile();
            RefreshTree();
            break;
        case TreeKeyAction::SelectParent:
            SelectParentItem();
            break;
        case TreeKeyAction::Rename:
            RenameSelectedItem();
            break;
        case TreeKeyAction::Refresh:
            RefreshTree();
            break;
        case TreeKeyAction::ZoomIn:
            ChangeZoom(kZoomStep);
            break;
        case TreeKeyAction::ZoomOut:
            ChangeZoom(-kZoomStep);
            break;
    }
    // The key counts as handled; for actions TreeKeyPassesOn names, false lets keyPressEvent give
    // it to QTreeWidget too.
    event->accept();
    return !TreeKeyPassesOn(action);
}

void CLeftView::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    m_painted = true;
    if (m_listAfterPaint) {
        m_listAfterPaint = false;
        // Posted rather than run here, so the listing starts from the event loop and not inside a
        // paint.
        platform::PostWindowMessage(this, messages::TreeAttached);
    }
}

void CLeftView::mousePressEvent(QMouseEvent* event) {
    // Another click, or the second of a double click, is no slow second click.
    m_slowClickTimer.stop();
    QTreeWidget::mousePressEvent(event);
}

void CLeftView::mouseDoubleClickEvent(QMouseEvent* event) {
    m_slowClickTimer.stop();
    // A double click on the selected file opens it; on a folder it only opens or closes the folder.
    const Item* item = itemAt(event->position().toPoint());
    if (item != nullptr && item->isSelected() && !ChildrenFlag(item))
        OpenItem();
    QTreeWidget::mouseDoubleClickEvent(event);
}

}  // namespace snapkeep

#pragma once

#include <QAbstractListModel>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "platform/file_icons.h"

namespace snapkeep::platform {

// The items of one folder as the browser control's folder view shows them, listed as the folder
// tree lists them (ListFolder): its folders (hidden ones too), then its files that are not hidden,
// in the one name order. A row shows the item's name and the icon of its kind; PathRole gives its
// full path.
// The model follows the disk while it shows a folder: items added, removed, replaced or rewritten
// (a new modification time or size) there are added, removed or shown again a moment later, row
// by row, so the view keeps its selection and scroll position. A file written into without being
// emptied or renamed first goes unnoticed until the next listing.
// A model that shows pictures of the items derives from this one.
class FolderModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int PathRole = Qt::UserRole;
    // How long a burst of changes on the disk may last before the rows follow it.
    static constexpr int kSettleMs = 200;

    explicit FolderModel(QObject* parent = nullptr);

    // Lists the folder afresh.
    void SetFolder(const QString& path);
    // Brings the rows in line with the folder on the disk now; runs by itself after changes.
    void FollowDisk();
    QString Folder() const { return m_folder; }
    const QFileInfo& Entry(int row) const { return m_entries[row]; }

    // The rows the view shows now, first to last (-1 and -1 when none): a model whose pictures
    // take time serves these first. The view calls it after every scroll, resize and listing.
    virtual void SetVisibleRows(int first, int last);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    // What a row shows beside its name: by default the icon of the item's kind.
    virtual QVariant Decoration(int row) const;
    QVariant KindIcon(int row) const;
    // Runs after a new listing is in place (inside the model reset).
    virtual void Listed() {}
    // Runs after FollowDisk added, removed or changed rows; `changed` holds the paths of the items
    // added or rewritten.
    virtual void Followed(const QStringList&) {}

private:
    static QList<QFileInfo> ReadEntries(const QString& path);
    void Watch();
    void OnDiskChanged();

    QString m_folder;
    QList<QFileInfo> m_entries;
    mutable FileIconCache m_icons;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};

}  // namespace snapkeep::platform

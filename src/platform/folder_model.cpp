#include "platform/folder_model.h"

#include <QDateTime>
#include <QFile>
#include <QHash>

#include "core/photos/folder_entries.h"

namespace snapkeep::platform {
namespace {

// Whether the entry on the disk is no longer what the row shows: another time or size.
bool Rewritten(const QFileInfo& shown, const QFileInfo& now) {
    return shown.size() != now.size() || shown.lastModified() != now.lastModified();
}

}  // namespace

FolderModel::FolderModel(QObject* parent) : QAbstractListModel(parent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &FolderModel::FollowDisk);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderModel::OnDiskChanged);
}

QList<QFileInfo> FolderModel::ReadEntries(const QString& path) {
    QList<QFileInfo> entries;
    const FolderListing listing = ListFolder(QFile::encodeName(path).toStdString(), HiddenFiles::LeftOut);
    entries.reserve(static_cast<qsizetype>(listing.entries.size()));
    for (const FolderEntry& entry : listing.entries) {
        QFileInfo info(QFile::decodeName(QByteArray::fromStdString(entry.path)));
        // Read now and kept: what the row shows is compared with the disk when the folder changes.
        info.size();
        entries.append(info);
    }
    return entries;
}

void FolderModel::SetFolder(const QString& path) {
    m_settle.stop();
    beginResetModel();
    m_folder = path;
    m_entries = ReadEntries(path);
    Listed();
    endResetModel();
    Watch();
}

void FolderModel::Watch() {
    if (const QStringList watched = m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    // The folder alone is watched: it tells of entries added, removed, replaced by a rename (as
    // a rotation replaces its photo) and of a file rewritten from its start (its time changes).
    // A watch on every file would cost more than the listing itself in a large folder.
    if (!m_folder.isEmpty())
        m_watcher.addPath(m_folder);
}

void FolderModel::OnDiskChanged() {
    // A copy or a rotation touches the folder many times in a row: the rows follow once.
    if (!m_settle.isActive())
        m_settle.start();
}

void FolderModel::FollowDisk() {
    if (m_folder.isEmpty())
        return;
    const QList<QFileInfo> now = ReadEntries(m_folder);
    QHash<QString, qsizetype> nowByName;
    for (qsizetype i = 0; i < now.size(); ++i)
        nowByName.insert(now[i].fileName(), i);

    // Rows whose entry has gone, or turned into another kind, leave from the bottom up.
    bool removed = false;
    for (qsizetype row = m_entries.size() - 1; row >= 0; --row) {
        const auto found = nowByName.constFind(m_entries[row].fileName());
        if (found == nowByName.constEnd() || now[found.value()].isDir() != m_entries[row].isDir()) {
            beginRemoveRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
            m_entries.removeAt(row);
            endRemoveRows();
            removed = true;
        }
    }
    // What stays is in the listing's order, so the new entries go in where the two part.
    QStringList changed;
    for (qsizetype i = 0; i < now.size(); ++i) {
        const int row = static_cast<int>(i);
        if (i < m_entries.size() && m_entries[i].fileName() == now[i].fileName()) {
            if (Rewritten(m_entries[i], now[i])) {
                m_entries[i] = now[i];
                changed.append(now[i].absoluteFilePath());
                emit dataChanged(index(row, 0), index(row, 0));
            }
            continue;
        }
        beginInsertRows(QModelIndex(), row, row);
        m_entries.insert(i, now[i]);
        endInsertRows();
        changed.append(now[i].absoluteFilePath());
    }
    if (removed || !changed.isEmpty())
        Followed(changed);
    // A folder removed and made again is a new folder to watch.
    if (!m_watcher.directories().contains(m_folder))
        m_watcher.addPath(m_folder);
}

void FolderModel::SetVisibleRows(int, int) {}

int FolderModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant FolderModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    const QFileInfo& entry = m_entries[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return entry.fileName();
    case Qt::DecorationRole:
        return Decoration(index.row());
    case PathRole:
        return entry.absoluteFilePath();
    default:
        return QVariant();
    }
}

QVariant FolderModel::Decoration(int row) const {
    return KindIcon(row);
}

QVariant FolderModel::KindIcon(int row) const {
    if (const std::optional<PathIcons> icons = m_icons.IconsFor(m_entries[row].absoluteFilePath()))
        return icons->normal;
    return QVariant();
}

}  // namespace snapkeep::platform

#include "platform/folder_model.h"

#include <QFile>

#include "core/photos/folder_entries.h"

namespace snapkeep::platform {

FolderModel::FolderModel(QObject* parent) : QAbstractListModel(parent) {}

void FolderModel::SetFolder(const QString& path) {
    beginResetModel();
    m_folder = path;
    m_entries.clear();
    const FolderListing listing = ListFolder(QFile::encodeName(path).toStdString(), HiddenFiles::LeftOut);
    m_entries.reserve(static_cast<qsizetype>(listing.entries.size()));
    for (const FolderEntry& entry : listing.entries)
        m_entries.append(QFileInfo(QFile::decodeName(QByteArray::fromStdString(entry.path))));
    Listed();
    endResetModel();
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

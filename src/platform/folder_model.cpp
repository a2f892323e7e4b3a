#include "platform/folder_model.h"

#include <QDir>

namespace snapkeep::platform {

FolderModel::FolderModel(QObject* parent) : QAbstractListModel(parent) {}

void FolderModel::SetFolder(const QString& path) {
    beginResetModel();
    m_folder = path;
    const QDir folder(path);
    // Hidden folders are listed, hidden files are not, as in the folder tree.
    m_entries = folder.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    m_entries += folder.entryInfoList(QDir::Files | QDir::System, QDir::Name | QDir::IgnoreCase);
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

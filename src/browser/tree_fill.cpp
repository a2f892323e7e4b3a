#include "browser/tree_fill.h"

#include <QFile>

#include <string>

#include "core/photos/folder_entries.h"

namespace snapkeep {
namespace {

std::string FileName(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString FromFileName(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

}  // namespace

FolderEntries ReadFolderEntries(const QString& folder) {
    FolderEntries entries;
    for (const FolderEntry& entry : ListFolder(FileName(folder), HiddenFiles::LeftOut).entries)
        (entry.IsFolder() ? entries.folders : entries.files).append(FromFileName(entry.name));
    return entries;
}

bool FolderHasEntries(const QString& folder) {
    bool found = false;
    ForEachFolderEntry(FileName(folder), [&found](const FolderEntry& entry) {
        found = entry.IsFolder() || !entry.IsHidden();
        return !found;
    });
    return found;
}

QString JoinPath(const QString& folder, const QString& name) {
    return FromFileName(JoinPath(FileName(folder), FileName(name)));
}

}  // namespace snapkeep

#include "browser/tree_fill.h"

#include <QFile>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

namespace snapkeep {
namespace {

enum class EntryKind { Folder, File, Skip };

EntryKind KindOf(DIR* directory, const dirent* entry) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
        return EntryKind::Skip;
    switch (entry->d_type) {
        case DT_DIR:
            return EntryKind::Folder;
        case DT_REG:
            return EntryKind::File;
        default: {
            // Links, and file systems that do not fill in the type: ask for what the name leads to.
            struct stat status {};
            if (::fstatat(::dirfd(directory), name, &status, 0) == 0 && S_ISDIR(status.st_mode))
                return EntryKind::Folder;
            return EntryKind::File;
        }
    }
}

bool IsHiddenName(const char* name) {
    return name[0] == '.';
}

// Calls visit(name, kind) for each entry of folder until it returns false.
template <typename Visit>
void ForEachEntry(const QString& folder, Visit visit) {
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (directory == nullptr)
        return;
    while (const dirent* entry = ::readdir(directory)) {
        const EntryKind kind = KindOf(directory, entry);
        if (kind == EntryKind::Skip)
            continue;
        if (!visit(entry->d_name, kind))
            break;
    }
    ::closedir(directory);
}

}  // namespace

bool TreeNameLess(const QString& left, const QString& right) {
    const int order = left.compare(right, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : left < right;
}

FolderEntries ReadFolderEntries(const QString& folder) {
    FolderEntries entries;
    ForEachEntry(folder, [&entries](const char* name, EntryKind kind) {
        if (kind == EntryKind::Folder)
            entries.folders.append(QFile::decodeName(name));
        else if (!IsHiddenName(name))
            entries.files.append(QFile::decodeName(name));
        return true;
    });
    std::sort(entries.folders.begin(), entries.folders.end(), TreeNameLess);
    std::sort(entries.files.begin(), entries.files.end(), TreeNameLess);
    return entries;
}

bool FolderHasEntries(const QString& folder) {
    bool found = false;
    ForEachEntry(folder, [&found](const char* name, EntryKind kind) {
        found = kind == EntryKind::Folder || !IsHiddenName(name);
        return !found;
    });
    return found;
}

QString JoinPath(const QString& folder, const QString& name) {
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

}  // namespace snapkeep

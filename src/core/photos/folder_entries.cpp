#include "core/photos/folder_entries.h"

#include <filesystem>
#include <system_error>

namespace snapkeep {
namespace {

FolderEntryKind KindOf(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    // The entry caches the type readdir reported, so this costs no extra call for plain entries.
    if (entry.is_symlink(error))
        return entry.is_directory(error) ? FolderEntryKind::LinkedFolder : FolderEntryKind::File;
    return entry.is_directory(error) ? FolderEntryKind::Folder : FolderEntryKind::File;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::error_code ForEachFolderEntry(const std::string& folder, const std::function<bool(const FolderEntry&)>& visit) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return error;
    for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
        if (error)
            return error;
        const std::filesystem::directory_entry& entry = *entries;
        std::string name = entry.path().filename().string();
        FolderEntry visited{name, JoinPath(folder, name), KindOf(entry)};
        if (!visit(visited))
            break;
    }
    return error;
}

}  // namespace snapkeep

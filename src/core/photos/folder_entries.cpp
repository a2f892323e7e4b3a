#include "core/photos/folder_entries.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/photos/folder_name_order.h"

namespace snapkeep {
namespace {

FolderEntryKind KindOf(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    // The entry caches the type readdir reported, so this costs no extra call for plain entries.
    if (entry.is_symlink(error))
        return entry.is_directory(error) ? FolderEntryKind::LinkedFolder : FolderEntryKind::File;
    return entry.is_directory(error) ? FolderEntryKind::Folder : FolderEntryKind::File;
}

// Hands each entry of folder to visit, in the order the file system returns them, until visit
// returns false.
template <typename Visit>
std::error_code ReadFolder(const std::string& folder, Visit visit) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return error;
    for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
        if (error)
            return error;
        const std::filesystem::directory_entry& entry = *entries;
        std::string name = entry.path().filename().string();
        std::string path = JoinPath(folder, name);
        if (!visit(FolderEntry{std::move(name), std::move(path), KindOf(entry)}))
            break;
    }
    return error;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool FolderEntryLess(const FolderEntry& left, const FolderEntry& right) {
    if (left.IsFolder() != right.IsFolder())
        return left.IsFolder();
    return FolderNameLess(left.name, right.name);
}

FolderListing ListFolder(const std::string& folder, HiddenFiles hiddenFiles) {
    FolderListing listing;
    listing.error = ReadFolder(folder, [&](FolderEntry&& entry) {
        if (hiddenFiles == HiddenFiles::Kept || entry.IsFolder() || !entry.IsHidden())
            listing.entries.push_back(std::move(entry));
        return true;
    });
    std::sort(listing.entries.begin(), listing.entries.end(), FolderEntryLess);
    return listing;
}

std::error_code ForEachFolderEntry(const std::string& folder, const std::function<bool(const FolderEntry&)>& visit) {
    return ReadFolder(folder, [&visit](FolderEntry&& entry) { return visit(entry); });
}

}  // namespace snapkeep

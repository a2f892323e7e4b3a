#include "core/photos/folder_entries.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "core/photos/folder_name_order.h"

namespace snapkeep {
namespace {

struct FolderListingCloser {
    void operator()(DIR* listing) const { ::closedir(listing); }
};

bool IsFolderAt(int folder, const char* name, int flags) {
    struct stat status {};
    return ::fstatat(folder, name, &status, flags) == 0 && S_ISDIR(status.st_mode);
}

// What an entry is, from the type the directory itself records; only links, and entries of file
// systems that record no type, cost a look-up, so a big folder lists without one call per entry.
FolderEntryKind KindOf(int folder, const dirent& entry) {
    switch (entry.d_type) {
    case DT_DIR:
        return FolderEntryKind::Folder;
    case DT_LNK:
        return IsFolderAt(folder, entry.d_name, 0) ? FolderEntryKind::LinkedFolder : FolderEntryKind::File;
    case DT_UNKNOWN: {
        struct stat status {};
        if (::fstatat(folder, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return FolderEntryKind::File;
        if (S_ISLNK(status.st_mode))
            return IsFolderAt(folder, entry.d_name, 0) ? FolderEntryKind::LinkedFolder : FolderEntryKind::File;
        return S_ISDIR(status.st_mode) ? FolderEntryKind::Folder : FolderEntryKind::File;
    }
    default:
        return FolderEntryKind::File;
    }
}

bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Hands each entry of folder to visit, in the order the file system returns them, until visit
// returns false.
template <typename Visit>
std::error_code ReadFolder(const std::string& folder, Visit visit) {
    const std::unique_ptr<DIR, FolderListingCloser> listing(::opendir(folder.c_str()));
    if (!listing)
        return std::error_code(errno, std::generic_category());
    const int descriptor = ::dirfd(listing.get());
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (entry == nullptr)
            return errno != 0 ? std::error_code(errno, std::generic_category()) : std::error_code();
        if (IsDotEntry(entry->d_name))
            continue;
        std::string name = entry->d_name;
        std::string path = JoinPath(folder, name);
        if (!visit(FolderEntry{std::move(name), std::move(path), KindOf(descriptor, *entry)}))
            return std::error_code();
    }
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

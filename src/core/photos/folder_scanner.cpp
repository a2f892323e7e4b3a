#include "core/photos/folder_scanner.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "core/files/trash.h"
#include "core/photos/folder_entries.h"
#include "core/photos/photo_names.h"

namespace snapkeep {
namespace {

// The path with every link resolved, or empty when it cannot be resolved.
std::string RealPath(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

bool IsSameOrBelow(const std::string& path, const std::string& folder) {
    return path.starts_with(folder) &&
           (path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/');
}

// The user's own trash as it is on the disk, known by its real path and, in a walk, by its name
// and identity, however the walk reached it.
struct HomeTrash {
    std::string path;  // empty when there is none
    std::string name;
    dev_t device = 0;
    ino_t inode = 0;

    bool Is(const FolderEntry& folder) const {
        struct stat status {};
        return !path.empty() && folder.name == name && ::lstat(folder.path.c_str(), &status) == 0 &&
               status.st_dev == device && status.st_ino == inode;
    }
};

HomeTrash FindHomeTrash() {
    HomeTrash trash;
    const std::string path = RealPath(files::HomeTrashFolder());
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
        return trash;
    trash.path = path;
    trash.name = path.substr(path.rfind('/') + 1);
    trash.device = status.st_dev;
    trash.inode = status.st_ino;
    return trash;
}

// What was deleted stays deleted: no scan offers a file of a trash folder again, to file, to date,
// or to keep as the original of a repeat while the live copy goes.
bool LiesInTrash(const std::string& folder, const HomeTrash& homeTrash) {
    const std::string real = RealPath(folder);
    const std::string& resolved = real.empty() ? folder : real;
    return IsInCardTrash(resolved) || (!homeTrash.path.empty() && IsSameOrBelow(resolved, homeTrash.path));
}

void Walk(const std::string& folder, const HomeTrash& homeTrash, std::vector<std::string>& files,
          std::vector<UnreadFolder>& unreadFolders) {
    const FolderListing listing = ListFolder(folder, HiddenFiles::LeftOut);
    for (const FolderEntry& entry : listing.entries) {
        switch (entry.kind) {
        case FolderEntryKind::Folder:
            if (!IsCardTrashName(entry.name) && !homeTrash.Is(entry))
                Walk(entry.path, homeTrash, files, unreadFolders);
            break;
        case FolderEntryKind::LinkedFolder:
            break;
        case FolderEntryKind::File:
            files.push_back(entry.path);
            break;
        }
    }
    if (listing.error)
        unreadFolders.push_back({folder, listing.error});
}

}  // namespace

CFolderScanner::CFolderScanner() = default;

CFolderScanner::~CFolderScanner() = default;

void CFolderScanner::Scan(const std::string& folder) {
    const HomeTrash homeTrash = FindHomeTrash();
    if (!LiesInTrash(folder, homeTrash))
        Walk(folder, homeTrash, m_files, m_unreadFolders);
}

std::vector<std::string> TreePhotosOf(const std::vector<std::string>& files, PhotoKinds kinds) {
    std::vector<std::string> photos;
    for (const std::string& path : files) {
        if (IsTakenFile(path, kinds, PhotoListing::FolderTree))
            photos.push_back(path);
    }
    return photos;
}

}  // namespace snapkeep

#include "core/photos/folder_scanner.h"

#include "core/photos/folder_entries.h"

namespace snapkeep {

CFolderScanner::CFolderScanner() = default;

CFolderScanner::~CFolderScanner() = default;

void CFolderScanner::Scan(const std::string& folder) {
    const FolderListing listing = ListFolder(folder, HiddenFiles::LeftOut);
    for (const FolderEntry& entry : listing.entries) {
        switch (entry.kind) {
        case FolderEntryKind::Folder:
            Scan(entry.path);
            break;
        case FolderEntryKind::LinkedFolder:
            break;
        case FolderEntryKind::File:
            m_files.push_back(entry.path);
            break;
        }
    }
    if (listing.error)
        m_unreadFolders.push_back({folder, listing.error});
}

}  // namespace snapkeep

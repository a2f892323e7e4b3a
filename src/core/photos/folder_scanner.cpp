#include "core/photos/folder_scanner.h"

#include "core/photos/folder_entries.h"

namespace snapkeep {

CFolderScanner::CFolderScanner() = default;

CFolderScanner::~CFolderScanner() = default;

void CFolderScanner::Scan(const std::string& folder) {
    const std::error_code error = ForEachFolderEntry(folder, [this](const FolderEntry& entry) {
        switch (entry.kind) {
        case FolderEntryKind::Folder:
            Scan(entry.path);
            break;
        case FolderEntryKind::LinkedFolder:
            break;
        case FolderEntryKind::File:
            if (!entry.IsHidden())
                m_files.push_back(entry.path);
            break;
        }
        return true;
    });
    if (error)
        m_unreadFolders.push_back({folder, error});
}

}  // namespace snapkeep

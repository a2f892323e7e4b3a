#pragma once

#include <cstddef>
#include <string>
#include <system_error>
#include <vector>

#include "core/photos/photo_kinds.h"

namespace snapkeep {

// A folder a walk could not list, at all or to its end, and why (no permission, a path beyond the
// system's length limit).
struct UnreadFolder {
    std::string path;
    std::error_code error;
};

// An ordered list of full file paths, filled by walking folder trees.
class CFolderScanner {
public:
    CFolderScanner();
    virtual ~CFolderScanner();

    // Appends every non-hidden file below the folder, depth-first in the one listing order
    // (ListFolder): a folder's sub-folders (hidden ones included) come first, each walked at once
    // so its files come before the entries that follow it, then the folder's own files. Files of
    // any type are listed; nothing is removed, and a second scan appends again. Links to folders
    // are not followed, so a tree that links back to a parent cannot make the walk endless. A
    // folder that cannot be listed adds what could be listed of it and is recorded in
    // GetUnreadFolders. Nothing in a trash folder is listed: a card's (IsCardTrashName) and the
    // home trash (HomeTrashFolder) are not walked, and a folder inside one, links resolved, adds
    // nothing.
    void Scan(const std::string& folder);

    void Clear() {
        m_files.clear();
        m_unreadFolders.clear();
    }
    std::size_t GetCount() const { return m_files.size(); }
    const std::string& GetAt(std::size_t index) const { return m_files[index]; }  // index < GetCount()
    const std::vector<std::string>& GetFiles() const { return m_files; }
    // The folders of the scans since the last Clear that could not be listed whole, in the order met.
    const std::vector<UnreadFolder>& GetUnreadFolders() const { return m_unreadFolders; }

private:
    std::vector<std::string> m_files;
    std::vector<UnreadFolder> m_unreadFolders;
};

// The files of a scan that the kinds take as the photos of a folder tree (organize, date; classic:
// IsPhotoExtension), in their order.
std::vector<std::string> TreePhotosOf(const std::vector<std::string>& files, PhotoKinds kinds);

}  // namespace snapkeep

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace snapkeep {

// An ordered list of full file paths, filled by walking folder trees.
class CFolderScanner {
public:
    CFolderScanner();
    virtual ~CFolderScanner();

    // Appends every non-hidden file below the folder, depth-first in file-system order: a
    // sub-folder's files (hidden sub-folders included) come before the entries that follow it.
    // Files of any type are listed; nothing is sorted or removed. Links to folders are not
    // followed, so a tree that links back to a parent cannot make the walk endless. A folder that
    // cannot be listed adds nothing.
    void Scan(const std::string& folder);

    void Clear() { m_files.clear(); }
    std::size_t GetCount() const { return m_files.size(); }
    const std::string& GetAt(std::size_t index) const { return m_files[index]; }  // index < GetCount()
    const std::vector<std::string>& GetFiles() const { return m_files; }

private:
    std::vector<std::string> m_files;
};

}  // namespace snapkeep

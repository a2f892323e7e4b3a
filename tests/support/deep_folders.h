#pragma once

#include <filesystem>
#include <string>

namespace snapkeep::testing {

// A chain of folders below `parent`, so deep that the paths of the lowest are beyond the system's
// length limit (PATH_MAX) and cannot be listed by their paths; the lowest holds an empty DEEP.JPG.
// Made, and removed at scope end, through descriptors, which long paths do not stop.
class FoldersBeyondPathLimit {
public:
    explicit FoldersBeyondPathLimit(const std::filesystem::path& parent);
    ~FoldersBeyondPathLimit();
    FoldersBeyondPathLimit(const FoldersBeyondPathLimit&) = delete;
    FoldersBeyondPathLimit& operator=(const FoldersBeyondPathLimit&) = delete;

    // The highest folder of the chain whose path is too long to be listed.
    const std::string& FirstTooLong() const { return m_firstTooLong; }

private:
    std::string m_top;
    std::string m_firstTooLong;
};

}  // namespace snapkeep::testing

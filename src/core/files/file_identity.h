#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <system_error>

namespace snapkeep::files {

// What tells one file from another that has since taken its name: the file system and inode it
// lives in, its size and its last write. A file swapped for another (a card changed for one with
// the same names) or written since differs in at least one of them.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    // The same inode, whatever became of its bytes: a path that reaches the file itself.
    bool SameInode(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity IdentityOf(const struct stat& status);

// The identity of the regular file that has the name itself (a link is not followed). A link, a
// folder or anything else that is not a regular file fails with FileError::NotRegularFile (a
// link with FileError::SymbolicLink, a folder with is_a_directory).
std::error_code RegularFileIdentity(const std::string& path, FileIdentity& identity);

}  // namespace snapkeep::files

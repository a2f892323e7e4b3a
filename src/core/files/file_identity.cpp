/*
 * Builds a FileIdentity from stat results, and reads one for a path only when lstat finds a
 * regular file there; any other kind gets its own error instead.
 */
#include "core/files/file_identity.h"

#include "core/files/file_descriptor.h"
#include "core/files/file_error.h"

namespace snapkeep::files {

FileIdentity IdentityOf(const struct stat& status) {
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    identity.size = static_cast<std::uint64_t>(status.st_size);
    identity.modifiedSeconds = status.st_mtim.tv_sec;
    identity.modifiedNanoseconds = status.st_mtim.tv_nsec;
    return identity;
}

std::error_code RegularFileIdentity(const std::string& path, FileIdentity& identity) {
    struct stat status {};
    // lstat, not stat: a link at the name is reported rather than followed to its target.
    if (::lstat(path.c_str(), &status) != 0)
        return LastError();
    // The link and folder tests come before the regular-file test, so these get their own reasons
    // rather than NotRegularFile.
    if (S_ISLNK(status.st_mode))
        return FileError::SymbolicLink;
    if (S_ISDIR(status.st_mode))
        return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(status.st_mode))
        return FileError::NotRegularFile;
    identity = IdentityOf(status);
    return {};
}

}  // namespace snapkeep::files

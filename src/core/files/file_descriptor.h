#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace snapkeep::files {

// Owns an open file descriptor and closes it when it goes out of scope.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : m_descriptor(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_descriptor; }
    bool IsOpen() const { return m_descriptor >= 0; }
    // Gives up ownership without closing.
    int Release();
    // Closes now and reports what close(2) reported: on some file systems the last writes fail
    // only here.
    std::error_code Close();

private:
    int m_descriptor = -1;
};

// open(2) with the given flags (close-on-exec is always added); the reason on failure.
FileDescriptor OpenFile(const std::string& path, int flags, std::error_code& error, mode_t mode = 0666);

// Opens a file for reading only if it is a regular file: the open itself never waits (a pipe
// without a writer or a device would hold it for ever), and a folder fails with
// std::errc::is_a_directory, a pipe, device or socket with FileError::NotRegularFile. `status`,
// when given, receives the file's details as opened.
FileDescriptor OpenRegularFile(const std::string& path, std::error_code& error, struct stat* status = nullptr);

// OpenRegularFile for a name that must be the file itself, as a photo source's is: a symbolic link
// at the name is refused with FileError::SymbolicLink, never followed.
FileDescriptor OpenRegularFileNoFollow(const std::string& path, std::error_code& error, struct stat* status = nullptr);

// Closes a folder listing (opendir, fdopendir) when its owner goes.
struct FolderListingCloser {
    void operator()(DIR* listing) const { ::closedir(listing); }
};

// The reason of the last failed system call.
inline std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

}  // namespace snapkeep::files

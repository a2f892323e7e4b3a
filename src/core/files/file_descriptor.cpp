#include "core/files/file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/files/file_error.h"

namespace snapkeep::files {

FileDescriptor::~FileDescriptor() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = other.Release();
    }
    return *this;
}

int FileDescriptor::Release() {
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    return descriptor;
}

std::error_code FileDescriptor::Close() {
    const int descriptor = Release();
    if (descriptor < 0)
        return std::make_error_code(std::errc::bad_file_descriptor);
    // The descriptor is gone whatever close returns; EINTR must not lead to a second close.
    if (::close(descriptor) != 0 && errno != EINTR)
        return LastError();
    return {};
}

FileDescriptor OpenFile(const std::string& path, int flags, std::error_code& error, mode_t mode) {
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    error = descriptor < 0 ? LastError() : std::error_code();
    return FileDescriptor(descriptor);
}

namespace {

FileDescriptor OpenRegular(const std::string& path, int openFlags, std::error_code& error, struct stat* status) {
    FileDescriptor file = OpenFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | openFlags, error);
    if (error == std::errc::too_many_symbolic_link_levels && (openFlags & O_NOFOLLOW) != 0)
        error = FileError::SymbolicLink;
    if (error)
        return {};
    struct stat opened {};
    if (::fstat(file.Get(), &opened) != 0) {
        error = LastError();
        return {};
    }
    if (S_ISDIR(opened.st_mode)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return {};
    }
    if (!S_ISREG(opened.st_mode)) {
        error = FileError::NotRegularFile;
        return {};
    }
    // A regular file never blocks, but readers expect the ordinary blocking descriptor.
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = LastError();
        return {};
    }
    if (status != nullptr)
        *status = opened;
    return file;
}

}  // namespace

FileDescriptor OpenRegularFile(const std::string& path, std::error_code& error, struct stat* status) {
    return OpenRegular(path, 0, error, status);
}

FileDescriptor OpenRegularFileNoFollow(const std::string& path, std::error_code& error, struct stat* status) {
    return OpenRegular(path, O_NOFOLLOW, error, status);
}

}  // namespace snapkeep::files

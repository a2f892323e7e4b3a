#include "core/files/file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace snapkeep::files

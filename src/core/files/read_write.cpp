#include "core/files/read_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/files/file_descriptor.h"

namespace snapkeep::files {
namespace {

constexpr std::size_t kChunkSize = 1 << 16;

}  // namespace

std::error_code ReadAll(int descriptor, std::string& bytes) {
    char chunk[kChunkSize];
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return LastError();
        if (count == 0)
            return {};
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

std::error_code ReadFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::error_code error;
    const FileDescriptor file = OpenFile(path, O_RDONLY, error);
    if (error)
        return error;
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return LastError();
    if (S_ISDIR(status.st_mode))
        return std::make_error_code(std::errc::is_a_directory);
    // A regular file's size is known: read straight into one buffer of that size, then whatever
    // was added to the file meanwhile.
    if (S_ISREG(status.st_mode) && status.st_size > 0) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t count = 0;
        const std::error_code error = ReadAt(file.Get(), bytes.data(), bytes.size(), 0, count);
        bytes.resize(count);
        if (error || count < static_cast<std::size_t>(status.st_size))
            return error;
        if (::lseek(file.Get(), static_cast<off_t>(count), SEEK_SET) < 0)
            return LastError();
    }
    return ReadAll(file.Get(), bytes);
}

std::error_code ReadAt(int descriptor, char* buffer, std::size_t size, off_t offset, std::size_t& count) {
    count = 0;
    while (count < size) {
        const ssize_t read = ::pread(descriptor, buffer + count, size - count, offset + static_cast<off_t>(count));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return LastError();
        if (read == 0)
            break;
        count += static_cast<std::size_t>(read);
    }
    return {};
}

std::error_code WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return LastError();
        // write(2) returns 0 only for a zero-length request; anything else would loop for ever.
        if (written == 0)
            return std::make_error_code(std::errc::io_error);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code CopyAll(int source, int target, off_t& copied) {
    std::vector<char> chunk(kChunkSize);
    copied = 0;
    for (;;) {
        std::size_t count = 0;
        if (const std::error_code error = ReadAt(source, chunk.data(), chunk.size(), copied, count))
            return error;
        if (count == 0)
            return {};
        if (const std::error_code error = WriteAll(target, std::string_view(chunk.data(), count)))
            return error;
        copied += static_cast<off_t>(count);
    }
}

}  // namespace snapkeep::files

#include "core/files/disk_read_back.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/files/file_descriptor.h"

namespace snapkeep::files {
namespace {

// Direct I/O wants the buffer, the offsets and the lengths aligned to the device's blocks; a
// page is a multiple of every block size in use.
constexpr std::size_t kAlignment = 4096;
constexpr std::size_t kLargestRead = std::size_t{1} << 20;

struct AlignedFree {
    void operator()(char* buffer) const { std::free(buffer); }
};

std::error_code HashDescriptor(int descriptor, std::size_t bufferSize, ContentHash& hash, std::uint64_t& size) {
    void* memory = nullptr;
    if (::posix_memalign(&memory, kAlignment, bufferSize) != 0)
        return std::make_error_code(std::errc::not_enough_memory);
    const std::unique_ptr<char, AlignedFree> buffer(static_cast<char*>(memory));
    ContentHasher hasher;
    off_t offset = 0;
    for (;;) {
        const ssize_t count = ::pread(descriptor, buffer.get(), bufferSize, offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return LastError();
        if (count == 0)
            break;
        hasher.Add(std::string_view(buffer.get(), static_cast<std::size_t>(count)));
        offset += count;
    }
    hash = hasher.Result();
    size = hasher.Size();
    return {};
}

}  // namespace

std::error_code HashAsOnDisk(const std::string& path, ContentHash& hash, std::uint64_t& size) {
    std::error_code error;
    const FileDescriptor file = OpenRegularFile(path, error);
    if (error)
        return error;
    return HashAsOnDisk(file.Get(), hash, size);
}

std::error_code HashAsOnDisk(int descriptor, ContentHash& hash, std::uint64_t& size) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return LastError();
    // Dropping the pages also makes a buffered read below go to the disk.
    if (const int failure = ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED); failure != 0)
        return std::error_code(failure, std::generic_category());
    const std::size_t rounded = (static_cast<std::size_t>(status.st_size) + kAlignment - 1) / kAlignment * kAlignment;
    const std::size_t bufferSize = std::clamp(rounded, kAlignment, kLargestRead);
    // Direct reads where the file system takes them; tmpfs and some FUSE file systems refuse the
    // flag, and then the reads go through the emptied cache.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0)
        return LastError();
    const bool direct = (flags & O_DIRECT) != 0 || ::fcntl(descriptor, F_SETFL, flags | O_DIRECT) == 0;
    std::error_code error = HashDescriptor(descriptor, bufferSize, hash, size);
    if (direct && (flags & O_DIRECT) == 0) {
        ::fcntl(descriptor, F_SETFL, flags);
        // Some file systems accept the flag and refuse the reads.
        if (error == std::errc::invalid_argument)
            error = HashDescriptor(descriptor, bufferSize, hash, size);
    }
    return error;
}

}  // namespace snapkeep::files

#include "core/image/safe_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace snapkeep {
namespace {

constexpr int kTemporaryAttempts = 100;

// Creates the file only if no file of that name exists (O_EXCL), so nothing of the user's is hit.
int CreateNew(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int CreateTemporary(const std::string& destination, const std::string& preferred, std::string& temporary) {
    if (!preferred.empty()) {
        const int descriptor = CreateNew(preferred);
        if (descriptor >= 0 || errno != EEXIST) {
            temporary = preferred;
            return descriptor;
        }
    }
    const std::string stem = FolderOf(destination) + "." + NameOf(destination) + ".";
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = stem + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        const int descriptor = CreateNew(temporary);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool WriteFileSafely(const std::string& destination, std::string_view bytes, const std::string& preferredTemporary) {
    std::string target = destination;
    std::string preferred = preferredTemporary;
    // Renaming over a symbolic link would replace the link and leave the photo it names as it was.
    struct stat link;
    if (::lstat(destination.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* resolved = ::realpath(destination.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
            // The temporary must be in the folder it is renamed within.
            if (FolderOf(preferred) != FolderOf(target))
                preferred.clear();
        }
    }
    std::string temporary;
    const int descriptor = CreateTemporary(target, preferred, temporary);
    if (descriptor < 0)
        return false;
    bool written = WriteAll(descriptor, bytes);
    struct stat existing;
    if (written && ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        written = ::fchmod(descriptor, existing.st_mode & 07777) == 0;
    if (::close(descriptor) != 0)
        written = false;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace snapkeep

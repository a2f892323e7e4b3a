#include "core/photos/photo_copy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "core/photos/folder_entries.h"

namespace snapkeep {
namespace {

constexpr std::size_t kChunkSize = 1 << 16;
// Far more same-named photos than any day folder holds; only a bound against a folder gone wrong.
constexpr int kMaxNamesBeside = 10000;

// Closes the descriptor it owns when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~FileDescriptor() {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_descriptor; }
    bool IsOpen() const { return m_descriptor >= 0; }
    // Closes now and reports whether the last buffered writes reached the file.
    bool Close() {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        return close(descriptor) == 0;
    }

private:
    int m_descriptor;
};

// Reads up to size bytes at offset, retrying short reads; returns the count read or -1.
ssize_t ReadAt(int descriptor, char* buffer, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t read = pread(descriptor, buffer + done, size - done, offset + static_cast<off_t>(done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return -1;
        if (read == 0)
            break;
        done += static_cast<std::size_t>(read);
    }
    return static_cast<ssize_t>(done);
}

bool WriteAll(int descriptor, const char* buffer, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(descriptor, buffer, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        buffer += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool HasSameBytes(int source, off_t size, const std::string& otherPath) {
    FileDescriptor other(open(otherPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!other.IsOpen())
        return false;
    std::vector<char> sourceChunk(kChunkSize);
    std::vector<char> otherChunk(kChunkSize);
    for (off_t offset = 0; offset < size; offset += static_cast<off_t>(kChunkSize)) {
        const ssize_t sourceRead = ReadAt(source, sourceChunk.data(), kChunkSize, offset);
        const ssize_t otherRead = ReadAt(other.Get(), otherChunk.data(), kChunkSize, offset);
        if (sourceRead < 0 || sourceRead != otherRead)
            return false;
        if (std::memcmp(sourceChunk.data(), otherChunk.data(), static_cast<std::size_t>(sourceRead)) != 0)
            return false;
        if (sourceRead == 0)
            break;
    }
    return true;
}

// NAME_n.EXT for NAME.EXT; NAME_n for a name without an extension.
std::string NameBeside(const std::string& name, int number) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return name + "_" + std::to_string(number);
    return name.substr(0, dot) + "_" + std::to_string(number) + name.substr(dot);
}

// A hidden name, so that folder walks skip a copy left behind by a crash.
std::string TemporaryNameIn(const std::string& folder) {
    thread_local std::mt19937 generator{std::random_device{}()};
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string name = ".snapkeep-copy-";
    for (int index = 0; index < 10; ++index)
        name += kLetters[pick(generator)];
    return JoinPath(folder, name);
}

// Writes the whole source into a new temporary file in the folder, with the source's times;
// returns its path, or "" when that failed (nothing is left behind then).
std::string WriteTemporaryCopy(int source, const struct stat& sourceStatus, const std::string& folder) {
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary = TemporaryNameIn(folder);
        descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            return {};
    }
    if (descriptor < 0)
        return {};
    FileDescriptor out(descriptor);

    std::vector<char> chunk(kChunkSize);
    off_t copied = 0;
    bool complete = true;
    for (;;) {
        const ssize_t read = ReadAt(source, chunk.data(), kChunkSize, copied);
        if (read < 0 || !WriteAll(out.Get(), chunk.data(), static_cast<std::size_t>(read))) {
            complete = false;
            break;
        }
        if (read == 0)
            break;
        copied += read;
    }
    // A photo that changed size while it was copied is not the photo that was asked for.
    complete = complete && copied == sourceStatus.st_size;
    const struct timespec times[2] = {sourceStatus.st_atim, sourceStatus.st_mtim};
    complete = complete && futimens(out.Get(), times) == 0;
    complete = complete && fdatasync(out.Get()) == 0;
    complete = out.Close() && complete;
    if (!complete) {
        unlink(temporary.c_str());
        return {};
    }
    return temporary;
}

enum class Placement { Placed, NameTaken, Failed };

// Renames the finished copy to its name without ever replacing a file that took the name meanwhile.
Placement PlaceWithoutReplacing(const std::string& temporary, const std::string& destination) {
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return Placement::Placed;
    if (errno == EEXIST)
        return Placement::NameTaken;
    if (errno != EINVAL && errno != ENOSYS)
        return Placement::Failed;
    // File systems without the no-replace rename: a hard link fails the same way on a taken name.
    if (link(temporary.c_str(), destination.c_str()) == 0) {
        unlink(temporary.c_str());
        return Placement::Placed;
    }
    if (errno == EEXIST)
        return Placement::NameTaken;
    if (errno != EPERM && errno != EOPNOTSUPP)
        return Placement::Failed;
    // Neither (FAT cards): check the name, then rename; the window between the two is tiny.
    struct stat existing {};
    if (lstat(destination.c_str(), &existing) == 0)
        return Placement::NameTaken;
    return rename(temporary.c_str(), destination.c_str()) == 0 ? Placement::Placed : Placement::Failed;
}

}  // namespace

CopyResult CopyPhotoInto(const std::string& source, const std::string& folder, std::string* filedAs) {
    const std::string name = source.substr(source.rfind('/') + 1);
    if (name.empty() || name == "." || name == "..")
        return CopyResult::Failed;
    // Not blocking: a pipe that only looks like a photo must fail here, not hang the caller.
    FileDescriptor in(open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat sourceStatus {};
    if (!in.IsOpen() || fstat(in.Get(), &sourceStatus) != 0 || !S_ISREG(sourceStatus.st_mode))
        return CopyResult::Failed;

    std::string temporary;
    for (int number = 0; number <= kMaxNamesBeside; ++number) {
        const std::string destination = JoinPath(folder, number == 0 ? name : NameBeside(name, number));
        struct stat existing {};
        if (stat(destination.c_str(), &existing) == 0) {
            const bool sameFile = existing.st_dev == sourceStatus.st_dev && existing.st_ino == sourceStatus.st_ino;
            const bool sameBytes = S_ISREG(existing.st_mode) && existing.st_size == sourceStatus.st_size &&
                                   HasSameBytes(in.Get(), sourceStatus.st_size, destination);
            if (sameFile || sameBytes) {
                if (!temporary.empty())
                    unlink(temporary.c_str());
                if (filedAs != nullptr)
                    *filedAs = destination;
                return CopyResult::AlreadyThere;
            }
            continue;
        }
        // A name that only a dangling link holds is found taken by the rename below.
        if (errno != ENOENT)
            break;
        if (temporary.empty()) {
            temporary = WriteTemporaryCopy(in.Get(), sourceStatus, folder);
            if (temporary.empty())
                return CopyResult::Failed;
        }
        const Placement placement = PlaceWithoutReplacing(temporary, destination);
        if (placement == Placement::Placed) {
            if (filedAs != nullptr)
                *filedAs = destination;
            return number == 0 ? CopyResult::Copied : CopyResult::WrittenBeside;
        }
        if (placement == Placement::Failed)
            break;
    }
    if (!temporary.empty())
        unlink(temporary.c_str());
    return CopyResult::Failed;
}

}  // namespace snapkeep

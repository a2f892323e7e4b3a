#include "core/photos/photo_copy.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/files/file_descriptor.h"
#include "core/files/read_write.h"
#include "core/files/staged_file.h"
#include "core/photos/folder_entries.h"

namespace snapkeep {
namespace {

constexpr std::size_t kChunkSize = 1 << 16;
// Far more same-named photos than any day folder holds; only a bound against a folder gone wrong.
constexpr int kMaxNamesBeside = 10000;

bool HasSameBytes(int source, off_t size, const std::string& otherPath) {
    std::error_code error;
    const files::FileDescriptor other = files::OpenFile(otherPath, O_RDONLY, error);
    if (error)
        return false;
    std::vector<char> sourceChunk(kChunkSize);
    std::vector<char> otherChunk(kChunkSize);
    for (off_t offset = 0; offset < size; offset += static_cast<off_t>(kChunkSize)) {
        std::size_t sourceRead = 0;
        std::size_t otherRead = 0;
        if (files::ReadAt(source, sourceChunk.data(), kChunkSize, offset, sourceRead) ||
            files::ReadAt(other.Get(), otherChunk.data(), kChunkSize, offset, otherRead) || sourceRead != otherRead)
            return false;
        if (std::memcmp(sourceChunk.data(), otherChunk.data(), sourceRead) != 0)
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

// Writes the whole source into a staged file beside `destination`, with the source's times, and
// flushes it to the disk.
std::error_code StageCopy(int source, const struct stat& sourceStatus, const std::string& destination,
                          files::StagedFile& staged) {
    if (const std::error_code error = staged.Create(destination))
        return error;
    off_t copied = 0;
    if (const std::error_code error = files::CopyAll(source, staged.Descriptor(), copied))
        return error;
    // A photo that changed size while it was copied is not the photo that was asked for.
    if (copied != sourceStatus.st_size)
        return std::make_error_code(std::errc::io_error);
    const struct timespec times[2] = {sourceStatus.st_atim, sourceStatus.st_mtim};
    if (::futimens(staged.Descriptor(), times) != 0)
        return files::LastError();
    return staged.Finish();
}

}  // namespace

CopyResult CopyPhotoInto(const std::string& source, const std::string& folder, std::string* filedAs,
                         std::error_code* failure) {
    std::error_code ignored;
    std::error_code& error = failure != nullptr ? *failure : ignored;
    error.clear();
    const std::string name = source.substr(source.rfind('/') + 1);
    if (name.empty() || name == "." || name == "..") {
        error = std::make_error_code(std::errc::invalid_argument);
        return CopyResult::Failed;
    }
    // Not blocking: a pipe that only looks like a photo must fail here, not hang the caller.
    const files::FileDescriptor in = files::OpenFile(source, O_RDONLY | O_NONBLOCK, error);
    if (error)
        return CopyResult::Failed;
    struct stat sourceStatus {};
    if (::fstat(in.Get(), &sourceStatus) != 0) {
        error = files::LastError();
        return CopyResult::Failed;
    }
    if (!S_ISREG(sourceStatus.st_mode)) {
        error = std::make_error_code(S_ISDIR(sourceStatus.st_mode) ? std::errc::is_a_directory
                                                                   : std::errc::invalid_argument);
        return CopyResult::Failed;
    }

    files::StagedFile staged;
    bool stagedReady = false;
    for (int number = 0; number <= kMaxNamesBeside; ++number) {
        const std::string destination = JoinPath(folder, number == 0 ? name : NameBeside(name, number));
        struct stat existing {};
        if (::stat(destination.c_str(), &existing) == 0) {
            const bool sameFile = existing.st_dev == sourceStatus.st_dev && existing.st_ino == sourceStatus.st_ino;
            const bool sameBytes = S_ISREG(existing.st_mode) && existing.st_size == sourceStatus.st_size &&
                                   HasSameBytes(in.Get(), sourceStatus.st_size, destination);
            if (sameFile || sameBytes) {
                if (filedAs != nullptr)
                    *filedAs = destination;
                return CopyResult::AlreadyThere;
            }
            continue;
        }
        // A name that only a dangling link holds is found taken by the placing below.
        if (errno != ENOENT) {
            error = files::LastError();
            return CopyResult::Failed;
        }
        if (!stagedReady) {
            error = StageCopy(in.Get(), sourceStatus, JoinPath(folder, name), staged);
            if (error)
                return CopyResult::Failed;
            stagedReady = true;
        }
        error = staged.Place(destination, files::Placement::NeverReplace);
        if (!error) {
            if (filedAs != nullptr)
                *filedAs = destination;
            return number == 0 ? CopyResult::Copied : CopyResult::WrittenBeside;
        }
        if (error != std::errc::file_exists)
            return CopyResult::Failed;
    }
    error = std::make_error_code(std::errc::file_exists);
    return CopyResult::Failed;
}

}  // namespace snapkeep

#include "core/files/tree_builder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/batch/batch_runner.h"
#include "core/files/content_hash.h"
#include "core/files/disk_read_back.h"
#include "core/files/file_descriptor.h"
#include "core/files/file_error.h"
#include "core/files/read_write.h"
#include "core/files/staged_file.h"

namespace snapkeep::files {
namespace {

// How many files a group takes before it is flushed: enough that one more sync costs little
// beside the writing, few enough to bound the open temporaries.
constexpr std::size_t kGroupFiles = 256;
constexpr std::uint64_t kGroupBytes = std::uint64_t{256} << 20;
// A large file starts on its way to the disk while the next ones are read.
constexpr std::uint64_t kEarlyWriteSize = std::uint64_t{1} << 20;
// Read-backs in flight at once: enough to hide the disk's latency behind each other.
constexpr unsigned kReadBackWorkers = 8;

std::string Join(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}

// The names in a folder, in byte order, so that a copy always runs the same way.
std::error_code ListNames(const std::string& folder, std::vector<std::string>& names) {
    const std::unique_ptr<DIR, FolderListingCloser> listing(::opendir(folder.c_str()));
    if (!listing)
        return LastError();
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (entry == nullptr) {
            if (errno != 0)
                return LastError();
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return {};
}

class TreeBuilder {
public:
    explicit TreeBuilder(const std::atomic<bool>* cancel) : m_cancel(cancel) {}

    TransferResult Build(const std::string& source, const std::string& built, const std::string& reportedAs) {
        TransferResult result = CopyEntry(source, built, reportedAs);
        if (!result.error)
            result = FinishGroup();
        if (!result.error)
            result = FinishFolders();
        if (result.error) {
            m_group.clear();
            RemoveTreeQuietly(built);
        }
        return result;
    }

private:
    struct StagedCopy {
        StagedFile file;
        std::string path;      // its name in the built tree
        std::string reported;  // its real name, for errors
        ContentHash hash;
        std::uint64_t size = 0;
    };
    struct BuiltFolder {
        std::string path;
        std::string reported;
        struct stat source {};  // the permission bits and times it takes
    };

    TransferResult CopyEntry(const std::string& source, const std::string& built, const std::string& reported) {
        if (m_cancel != nullptr && *m_cancel)
            return {std::make_error_code(std::errc::operation_canceled), source};
        struct stat status {};
        if (::lstat(source.c_str(), &status) != 0)
            return {LastError(), source};
        if (S_ISDIR(status.st_mode))
            return CopyFolder(source, status, built, reported);
        if (S_ISLNK(status.st_mode))
            return CopyLink(source, status, built, reported);
        if (S_ISREG(status.st_mode))
            return StageFile(source, built, reported);
        return {FileError::NotRegularFile, source};
    }

    TransferResult CopyFolder(const std::string& source, const struct stat& status, const std::string& built,
                              const std::string& reported) {
        // Ours alone while it is filled; it takes the source's bits when complete.
        if (::mkdir(built.c_str(), 0700) != 0)
            return {LastError(), reported};
        m_folders.push_back({built, reported, status});
        std::vector<std::string> names;
        if (const std::error_code error = ListNames(source, names))
            return {error, source};
        for (const std::string& name : names) {
            TransferResult result = CopyEntry(Join(source, name), Join(built, name), Join(reported, name));
            if (result.error)
                return result;
        }
        return {};
    }

    static TransferResult CopyLink(const std::string& source, const struct stat& status, const std::string& built,
                                   const std::string& reported) {
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = ::readlink(source.c_str(), target.data(), target.size());
        if (length < 0)
            return {LastError(), source};
        // A link that grew since it was looked at is read again rather than copied cut.
        if (static_cast<std::size_t>(length) == target.size())
            return {std::make_error_code(std::errc::io_error), source};
        target.resize(static_cast<std::size_t>(length));
        if (::symlink(target.c_str(), built.c_str()) != 0)
            return {LastError(), reported};
        // A time that cannot be kept does not spoil the copy.
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        ::utimensat(AT_FDCWD, built.c_str(), times, AT_SYMLINK_NOFOLLOW);
        return {};
    }

    TransferResult StageFile(const std::string& source, const std::string& built, const std::string& reported) {
        std::error_code error;
        struct stat status {};
        const FileDescriptor in = OpenRegularFile(source, error, &status);
        if (error)
            return {error, source};
        StagedCopy copy;
        copy.path = built;
        copy.reported = reported;
        if ((error = copy.file.CreateUnnamed(built)))
            return {error, reported};
        const int out = copy.file.Descriptor();
        ContentHasher hasher;
        std::error_code writeError;
        const ByteSink sink = [&](std::string_view bytes) {
            hasher.Add(bytes);
            writeError = WriteAll(out, bytes);
            return writeError;
        };
        off_t count = 0;
        if ((error = ReadToSink(in.Get(), sink, count)))
            return {error, writeError ? reported : source};
        // A file that changed size while it was copied is not the file that was asked for.
        if (count != status.st_size)
            return {std::make_error_code(std::errc::io_error), source};
        if (::fchmod(out, status.st_mode & 07777) != 0)
            return {LastError(), reported};
        // A time that cannot be kept does not spoil the copy.
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        ::futimens(out, times);
        if (hasher.Size() >= kEarlyWriteSize)
            ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
        copy.hash = hasher.Result();
        copy.size = hasher.Size();
        m_groupBytes += copy.size;
        m_group.push_back(std::move(copy));
        if (m_group.size() >= kGroupFiles || m_groupBytes >= kGroupBytes)
            return FinishGroup();
        return {};
    }

    static std::error_code Verify(const StagedCopy& copy) {
        ContentHash onDisk;
        std::uint64_t size = 0;
        std::error_code error = HashAsOnDisk(copy.file.Descriptor(), onDisk, size);
        if (!error && (size != copy.size || !(onDisk == copy.hash)))
            error = std::make_error_code(std::errc::io_error);
        return error;
    }

    // Flushes the group's files with one sync (one fsync for a group of one), reads each back
    // from the disk and gives it its name.
    TransferResult FinishGroup() {
        if (m_group.empty())
            return {};
        const int first = m_group.front().file.Descriptor();
        if ((m_group.size() == 1 ? ::fsync(first) : ::syncfs(first)) != 0)
            return {LastError(), m_group.front().reported};
        std::vector<const StagedCopy*> copies;
        for (StagedCopy& copy : m_group) {
            copy.file.MarkFlushed();
            copies.push_back(&copy);
        }
        std::optional<TransferResult> failure;
        BatchOptions options;
        options.workers = kReadBackWorkers;
        RunBatch(
            copies, kNoPlan, [](const StagedCopy* copy) { return Verify(*copy); },
            [&](std::size_t index, std::optional<std::error_code> error) {
                if (error && *error && !failure)
                    failure = TransferResult{*error, copies[index]->reported};
            },
            options);
        if (failure)
            return *failure;
        for (StagedCopy& copy : m_group)
            if (const std::error_code error = copy.file.Place(copy.path, Placement::NeverReplace))
                return {error, copy.reported};
        m_group.clear();
        m_groupBytes = 0;
        return {};
    }

    // Gives every folder its source's permission bits and times, deepest first so that nothing
    // changes a folder after its times are set, and flushes the folders with their entries.
    TransferResult FinishFolders() {
        if (m_folders.empty())
            return {};
        // Opened before its bits may close it to us.
        std::error_code error;
        const FileDescriptor root = OpenFile(m_folders.front().path, O_RDONLY | O_DIRECTORY, error);
        if (error)
            return {error, m_folders.front().reported};
        // Bits and times that a file system cannot keep (a FAT card's) do not spoil the copy.
        for (auto folder = m_folders.rbegin(); folder != m_folders.rend(); ++folder) {
            ::chmod(folder->path.c_str(), folder->source.st_mode & 07777);
            const struct timespec times[2] = {folder->source.st_atim, folder->source.st_mtim};
            ::utimensat(AT_FDCWD, folder->path.c_str(), times, 0);
        }
        // One folder is flushed on its own; a tree with one sync of its file system.
        if ((m_folders.size() == 1 ? ::fsync(root.Get()) : ::syncfs(root.Get())) != 0)
            return {LastError(), m_folders.front().reported};
        return {};
    }

    const std::atomic<bool>* m_cancel;
    std::vector<StagedCopy> m_group;
    std::uint64_t m_groupBytes = 0;
    std::vector<BuiltFolder> m_folders;  // in the order they were made: each before its sub-folders
};

}  // namespace

TransferResult BuildTreeCopy(const std::string& source, const std::string& built, const std::string& reportedAs,
                             const std::atomic<bool>* cancel) {
    return TreeBuilder(cancel).Build(source, built, reportedAs);
}

void RemoveTreeQuietly(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return;
    if (!S_ISDIR(status.st_mode)) {
        ::unlink(path.c_str());
        return;
    }
    ::chmod(path.c_str(), (status.st_mode & 07777) | S_IRWXU);
    std::vector<std::string> names;
    ListNames(path, names);
    for (const std::string& name : names)
        RemoveTreeQuietly(Join(path, name));
    ::rmdir(path.c_str());
}

}  // namespace snapkeep::files

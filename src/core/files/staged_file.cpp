#include "core/files/staged_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string_view>
#include <cstdlib>
#include <memory>
#include <random>

#include "core/files/file_descriptor.h"
#include "core/files/file_error.h"
#include "core/files/read_write.h"

namespace snapkeep::files {
namespace {

constexpr int kNameAttempts = 100;
constexpr std::string_view kMarker = ".snapkeep-";
constexpr std::size_t kRandomLetters = 8;
// Room for the dot, the marker and the random letters within the usual 255-byte name limit.
constexpr std::size_t kLongestNamePart = 200;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The target's name, shortened (on a character boundary of UTF-8) when it is very long.
std::string NamePart(const std::string& target) {
    std::string name = NameOf(target);
    if (name.size() > kLongestNamePart) {
        std::size_t end = kLongestNamePart;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;
        name.resize(end);
    }
    return name;
}

std::string RandomLetters() {
    thread_local std::mt19937 generator{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string letters(kRandomLetters, ' ');
    for (char& letter : letters)
        letter = kLetters[pick(generator)];
    return letters;
}

std::string CandidateBeside(const std::string& target) {
    return FolderOf(target) + "." + NamePart(target) + std::string(kMarker) + RandomLetters();
}

bool NameIsTaken(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// Whether a name in the target's folder is one of the target's temporaries.
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kRandomLetters || name.substr(0, prefix.size()) != prefix)
        return false;
    for (const char letter : name.substr(prefix.size()))
        if (!((letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9')))
            return false;
    return true;
}

// Gives the new file the owner and group of the file it replaces where they differ. Only the
// owner's group memberships (or the administrator) allow it; otherwise replacing would hand
// someone else's photo to the current user, so it is refused.
std::error_code KeepOwner(int descriptor, const struct stat& existing) {
    struct stat created {};
    if (::fstat(descriptor, &created) != 0)
        return LastError();
    if (created.st_uid == existing.st_uid && created.st_gid == existing.st_gid)
        return {};
    if (::fchown(descriptor, existing.st_uid, existing.st_gid) != 0)
        return errno == EPERM ? make_error_code(FileError::OwnerNotKept) : LastError();
    return {};
}

}  // namespace

StagedFile::~StagedFile() { Remove(); }

StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_file(std::move(other.m_file)),
      m_lock(std::move(other.m_lock)),
      m_temporary(std::move(other.m_temporary)),
      m_flushed(other.m_flushed),
      m_device(other.m_device),
      m_unnamed(other.m_unnamed) {
    other.m_temporary.clear();
    other.m_unnamed = false;
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        Remove();
        m_file = std::move(other.m_file);
        m_lock = std::move(other.m_lock);
        m_temporary = std::move(other.m_temporary);
        m_flushed = other.m_flushed;
        m_device = other.m_device;
        m_unnamed = other.m_unnamed;
        other.m_temporary.clear();
        other.m_unnamed = false;
    }
    return *this;
}

void StagedFile::Remove() {
    m_file = FileDescriptor();
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    m_flushed = false;
    m_unnamed = false;
    m_lock.Unlock();
}

std::error_code StagedFile::CreateUnnamed(const std::string& target) {
    Remove();
    // The name is given through the descriptor's entry in /proc.
    static const bool kCanLink = ::access("/proc/self/fd", X_OK) == 0;
    if (!kCanLink)
        return Create(target);
    const std::string folder = FolderOf(target);
    std::error_code error;
    FileDescriptor file = OpenFile(folder.empty() ? "." : folder, O_RDWR | O_TMPFILE, error, 0666);
    // File systems without such files (FAT cards, older network shares), and kernels that take
    // the flag for a folder: a hidden temporary instead.
    if (error == std::errc::operation_not_supported || error == std::errc::is_a_directory ||
        error == std::errc::invalid_argument)
        return Create(target);
    if (error)
        return error;
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return LastError();
    m_file = std::move(file);
    m_device = status.st_dev;
    m_unnamed = true;
    return {};
}

std::error_code StagedFile::Create(const std::string& target) {
    Remove();
    std::error_code error;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = CandidateBeside(target);
        // O_EXCL: a file of that name, or a link planted under it, is never opened.
        // Readable too, so that a writer can read back what it wrote through the same descriptor.
        FileDescriptor file = OpenFile(candidate, O_RDWR | O_CREAT | O_EXCL, error);
        if (!error) {
            // Locked before anything is written; one that a cleaner removed in the instant
            // before the lock (its link count is 0 then) is given up for a fresh name.
            if ((error = m_lock.Lock(file.Get())))
                return error;
            struct stat status {};
            if (::fstat(file.Get(), &status) != 0) {
                m_lock.Unlock();
                return LastError();
            }
            if (status.st_nlink == 0) {
                m_lock.Unlock();
                continue;
            }
            m_file = std::move(file);
            m_temporary = candidate;
            m_device = status.st_dev;
            return {};
        }
        if (error != std::errc::file_exists)
            return error;
    }
    return error;
}

std::error_code StagedFile::Write(std::string_view bytes) {
    if (!m_file.IsOpen())
        return std::make_error_code(std::errc::bad_file_descriptor);
    return WriteAll(m_file.Get(), bytes);
}

std::error_code StagedFile::Finish() {
    if (!m_file.IsOpen())
        return m_temporary.empty() ? std::make_error_code(std::errc::bad_file_descriptor) : std::error_code();
    if (!m_flushed && ::fsync(m_file.Get()) != 0) {
        const std::error_code error = LastError();
        Remove();
        return error;
    }
    if (m_unnamed) {
        m_flushed = true;
        return {};
    }
    if (const std::error_code error = m_file.Close()) {
        Remove();
        return error;
    }
    return {};
}

std::error_code StagedFile::PlaceUnnamed(const std::string& path) {
    if (const std::error_code error = Finish())
        return error;
    // A link, unlike a rename, never replaces what has the name.
    const std::string entry = "/proc/self/fd/" + std::to_string(m_file.Get());
    if (::linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        const std::error_code error = LastError();
        // A taken name or a folder gone from the path leaves the file staged, for another name
        // or the folder made again.
        if (error != std::errc::file_exists && error != std::errc::no_such_file_or_directory)
            Remove();
        return error;
    }
    // The bytes went to the disk (or need not) before the name was given; closing adds nothing.
    m_file = FileDescriptor();
    m_unnamed = false;
    m_flushed = false;
    return {};
}

std::error_code StagedFile::Place(const std::string& path, Placement placement) {
    if (m_unnamed)
        return placement == Placement::NeverReplace ? PlaceUnnamed(path)
                                                    : std::make_error_code(std::errc::operation_not_supported);
    if (m_temporary.empty())
        return std::make_error_code(std::errc::bad_file_descriptor);
    if (placement == Placement::Replace) {
        // The new file takes the owner, group and permission bits of the file it replaces (in
        // this order: changing the owner clears the set-user and set-group bits).
        struct stat existing {};
        if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
            std::error_code error;
            FileDescriptor reopened;
            int descriptor = m_file.Get();
            if (!m_file.IsOpen()) {
                reopened = OpenFile(m_temporary, O_RDONLY | O_NOFOLLOW, error);
                descriptor = reopened.Get();
            }
            if (!error)
                error = KeepOwner(descriptor, existing);
            if (!error && ::fchmod(descriptor, existing.st_mode & 07777) != 0)
                error = LastError();
            if (error) {
                Remove();
                return error;
            }
        }
    }
    if (const std::error_code error = Finish())
        return error;
    if (placement == Placement::Replace) {
        if (::rename(m_temporary.c_str(), path.c_str()) != 0) {
            const std::error_code error = LastError();
            Remove();
            return error;
        }
    } else if (const std::error_code error = RenameWithoutReplacing(m_temporary, path)) {
        // A taken name leaves the file staged for another name; anything else ends the write.
        if (error != std::errc::file_exists)
            Remove();
        return error;
    }
    m_temporary.clear();
    m_flushed = false;
    m_lock.Unlock();
    return {};
}

std::error_code WriteFileStaged(const std::string& path, std::string_view bytes, Placement placement) {
    StagedFile staged;
    std::error_code error = staged.Create(path);
    if (!error)
        error = staged.Write(bytes);
    if (!error)
        error = staged.Place(path, placement);
    return error;
}

std::error_code RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return LastError();
    // File systems without the no-replace rename: a hard link fails the same way on a taken name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return {};
    }
    if (errno == EEXIST)
        return LastError();
    if (errno != EPERM && errno != EOPNOTSUPP)
        return LastError();
    // Neither (FAT cards, folders): look at the name, then rename; the window between is tiny.
    if (NameIsTaken(to))
        return std::make_error_code(std::errc::file_exists);
    if (::rename(from.c_str(), to.c_str()) != 0)
        return LastError();
    return {};
}

std::string TemporaryPathBeside(const std::string& target) {
    std::string candidate = CandidateBeside(target);
    for (int attempt = 1; attempt < kNameAttempts && NameIsTaken(candidate); ++attempt)
        candidate = CandidateBeside(target);
    return candidate;
}

namespace {

// Removes the temporaries in a folder, among the names isOurs picks, that no live writer holds.
int RemoveStaleIn(const std::string& folderPath, const std::function<bool(std::string_view)>& isOurs) {
    const FileDescriptor folder = [&] {
        std::error_code ignored;
        return OpenFile(folderPath.empty() ? "." : folderPath, O_RDONLY | O_DIRECTORY, ignored);
    }();
    if (!folder.IsOpen())
        return 0;
    // The listing gets a descriptor of its own; ours stays for the openat and unlinkat below.
    const int listed = ::fcntl(folder.Get(), F_DUPFD_CLOEXEC, 0);
    const std::unique_ptr<DIR, FolderListingCloser> listing(listed < 0 ? nullptr : ::fdopendir(listed));
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (!isOurs(entry->d_name))
            continue;
        const FileDescriptor file(
            ::openat(folder.Get(), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (!file.IsOpen() || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_uid != ::geteuid())
            continue;
        // A live writer holds its temporary's lock until the file is placed or removed.
        FileLock lock;
        if (lock.TryLock(file.Get()))
            continue;
        struct stat named {};
        if (::fstatat(folder.Get(), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
            ::unlinkat(folder.Get(), entry->d_name, 0) == 0)
            ++removed;
    }
    return removed;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& target) {
    const std::string prefix = "." + NamePart(target) + std::string(kMarker);
    return RemoveStaleIn(FolderOf(target), [&prefix](std::string_view name) { return IsTemporaryName(name, prefix); });
}

int RemoveStaleTemporariesIn(const std::string& folder) {
    return RemoveStaleIn(folder.empty() ? folder : folder + "/", [](std::string_view name) {
        // ".NAME" + marker + letters, for any NAME.
        if (name.size() < 2 + kMarker.size() + kRandomLetters || name.front() != '.')
            return false;
        const std::size_t prefixSize = name.size() - kRandomLetters;
        return name.substr(prefixSize - kMarker.size(), kMarker.size()) == kMarker &&
               IsTemporaryName(name, name.substr(0, prefixSize));
    });
}

std::string FollowLinkAtName(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

}  // namespace snapkeep::files

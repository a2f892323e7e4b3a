#include "core/files/staged_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <random>

#include "core/files/read_write.h"

namespace snapkeep::files {
namespace {

constexpr int kNameAttempts = 100;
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
    std::string letters(8, ' ');
    for (char& letter : letters)
        letter = kLetters[pick(generator)];
    return letters;
}

std::string CandidateBeside(const std::string& target) {
    return FolderOf(target) + "." + NamePart(target) + ".snapkeep-" + RandomLetters();
}

bool NameIsTaken(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

}  // namespace

StagedFile::~StagedFile() { Remove(); }

StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_file(std::move(other.m_file)), m_temporary(std::move(other.m_temporary)) {
    other.m_temporary.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        Remove();
        m_file = std::move(other.m_file);
        m_temporary = std::move(other.m_temporary);
        other.m_temporary.clear();
    }
    return *this;
}

void StagedFile::Remove() {
    m_file = FileDescriptor();
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

std::error_code StagedFile::Create(const std::string& target) {
    Remove();
    std::error_code error;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = CandidateBeside(target);
        // O_EXCL: a file of that name, or a link planted under it, is never opened.
        FileDescriptor file = OpenFile(candidate, O_WRONLY | O_CREAT | O_EXCL, error);
        if (!error) {
            m_file = std::move(file);
            m_temporary = candidate;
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
    if (::fsync(m_file.Get()) != 0) {
        const std::error_code error = LastError();
        Remove();
        return error;
    }
    if (const std::error_code error = m_file.Close()) {
        Remove();
        return error;
    }
    return {};
}

std::error_code StagedFile::Place(const std::string& path, Placement placement) {
    if (m_temporary.empty())
        return std::make_error_code(std::errc::bad_file_descriptor);
    if (placement == Placement::Replace) {
        // The new file takes the permission bits of the file it replaces.
        struct stat existing {};
        if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
            const int changed = m_file.IsOpen() ? ::fchmod(m_file.Get(), existing.st_mode & 07777)
                                                : ::chmod(m_temporary.c_str(), existing.st_mode & 07777);
            if (changed != 0) {
                const std::error_code error = LastError();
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

std::string FollowLinkAtName(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

}  // namespace snapkeep::files

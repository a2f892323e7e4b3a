#include "core/files/trash.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "core/files/file_descriptor.h"
#include "core/files/read_write.h"
#include "core/files/local_time_text.h"

namespace snapkeep::files {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInfoExtension = ".trashinfo";
// The longest ending kept as an extension after the number that makes a name free.
constexpr std::size_t kLongestExtension = 16;

// Where one file goes: the open trash folder and the path its .trashinfo records.
struct TrashPlace {
    std::string folder;
    FileDescriptor trash;
    std::string recordedPath;
};

std::string PasswordHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr)
        return {};
    return found->pw_dir;
}

// Creates the missing folders of an absolute path with mode 0700, as the user's data folders are made.
std::error_code MakeFolders(const fs::path& path) {
    fs::path partial;
    for (const fs::path& part : path) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return LastError();
    }
    return {};
}

// The file system of `path`, or of its nearest existing ancestor (the home trash may not exist yet).
std::error_code DeviceOf(fs::path path, dev_t& device) {
    for (;;) {
        struct stat status {};
        if (stat(path.c_str(), &status) == 0) {
            device = status.st_dev;
            return {};
        }
        if (errno != ENOENT && errno != ENOTDIR)
            return LastError();
        fs::path parent = path.parent_path();
        if (parent == path)
            return std::make_error_code(std::errc::no_such_file_or_directory);
        path = std::move(parent);
    }
}

// The top folder of the volume holding `folder` (absolute, free of links): its highest ancestor
// on the same file system.
fs::path VolumeTop(const fs::path& folder, dev_t device) {
    fs::path top = folder;
    while (top.has_relative_path()) {
        const fs::path parent = top.parent_path();
        struct stat status {};
        if (stat(parent.c_str(), &status) != 0 || status.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// Opens the folder `name` in `parent`, made with mode 0700 when missing. It must be a real folder
// of this user: at a volume's top anyone may have planted the name, as a link or a folder of theirs.
std::error_code OpenOwnFolder(int parent, const std::string& name, FileDescriptor& folder) {
    if (mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST)
        return LastError();
    struct stat status {};
    if (fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return LastError();
    if (!S_ISDIR(status.st_mode))
        return std::make_error_code(std::errc::not_a_directory);
    FileDescriptor opened(openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened.IsOpen())
        return LastError();
    if (fstat(opened.Get(), &status) != 0)
        return LastError();
    if (status.st_uid != getuid())
        return std::make_error_code(std::errc::permission_denied);
    folder = std::move(opened);
    return {};
}

std::error_code OpenVolumeTrash(const fs::path& top, std::string& trashFolder, FileDescriptor& trash) {
    const FileDescriptor topFolder(open(top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!topFolder.IsOpen())
        return LastError();
    const std::string user = std::to_string(getuid());

    // The administrator's shared trash counts only as a real folder with the sticky bit, which
    // keeps each user's subfolder from being taken away by another.
    const FileDescriptor shared(openat(topFolder.Get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (shared.IsOpen() && fstat(shared.Get(), &status) == 0 && (status.st_mode & S_ISVTX) != 0) {
        if (const std::error_code error = OpenOwnFolder(shared.Get(), user, trash); !error) {
            trashFolder = (top / ".Trash" / user).string();
            return {};
        }
    }
    if (const std::error_code error = OpenOwnFolder(topFolder.Get(), ".Trash-" + user, trash))
        return error;
    trashFolder = (top / (".Trash-" + user)).string();
    return {};
}

std::error_code OpenTrashFor(const fs::path& folder, const std::string& name, dev_t device, TrashPlace& place) {
    const std::string home = HomeTrashFolder();
    bool onHomeVolume = false;
    if (!home.empty()) {
        // Where the home trash lies must be known: a guess could send a file of the home's own
        // file system to some volume's top.
        dev_t homeDevice = 0;
        if (const std::error_code error = DeviceOf(home, homeDevice))
            return error;
        onHomeVolume = homeDevice == device;
    }
    if (onHomeVolume) {
        if (const std::error_code error = MakeFolders(home))
            return error;
        place.trash = FileDescriptor(open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!place.trash.IsOpen())
            return LastError();
        place.folder = home;
        place.recordedPath = (folder / name).string();
    } else {
        const fs::path top = VolumeTop(folder, device);
        if (const std::error_code error = OpenVolumeTrash(top, place.folder, place.trash))
            return error;
        // A volume's trash records paths from the volume's top, so they hold wherever it is mounted.
        const std::string full = (folder / name).string();
        place.recordedPath = full.substr(top == "/" ? 1 : top.string().size() + 1);
    }
    // Whatever the folders above said, the trash must be on the file's own file system.
    struct stat status {};
    if (fstat(place.trash.Get(), &status) != 0)
        return LastError();
    if (status.st_dev != device)
        return std::make_error_code(std::errc::cross_device_link);
    return {};
}

// Escapes every byte but ASCII letters, digits, "-._~" and "/". Readers decode any escape, so this
// covers all that URI escaping asks, and a line break in a name cannot break the info file.
std::string EscapedPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char character : path) {
        const auto byte = static_cast<unsigned char>(character);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                           byte == '~' || byte == '/';
        if (plain) {
            escaped += character;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xF];
        }
    }
    return escaped;
}

// Fills a freshly made .trashinfo and flushes it, so that after a crash a trashed file is never
// found without the record of where it came from.
std::error_code WriteInfo(FileDescriptor info, const std::string& recordedPath) {
    const std::string text =
        "[Trash Info]\nPath=" + EscapedPath(recordedPath) + "\nDeletionDate=" + FormatLocalTime(std::time(nullptr), "%Y-%m-%dT%H:%M:%S") + "\n";
    if (const std::error_code error = WriteAll(info.Get(), text))
        return error;
    if (fsync(info.Get()) != 0)
        return LastError();
    return info.Close();
}

// The file's name in the trash, with a number before its extension when the plain name is taken
// ("IMG_0001.2.JPG"); shortened at a character boundary so that NAME.trashinfo is a valid name.
std::string TrashName(const std::string& name, std::uint64_t number) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.size() - dot > kLongestExtension)
        dot = name.size();
    std::string stem = name.substr(0, dot);
    const std::string suffix = (number > 1 ? "." + std::to_string(number) : std::string()) + name.substr(dot);
    const std::size_t room = NAME_MAX - kInfoExtension.size() - suffix.size();
    if (stem.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
            --cut;
        stem.resize(cut);
    }
    return stem + suffix;
}

}  // namespace

std::string HomeTrashFolder() {
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
        return (fs::path(data) / "Trash").string();
    const char* variable = std::getenv("HOME");
    const std::string home = variable != nullptr && variable[0] == '/' ? variable : PasswordHome();
    return home.empty() ? std::string() : (fs::path(home) / ".local/share/Trash").string();
}

std::error_code VolumeTrashFolder(const std::string& top, std::string& trashFolder) {
    FileDescriptor trash;
    return OpenVolumeTrash(top, trashFolder, trash);
}

std::error_code MoveToTrash(const std::string& path, std::string& trashedPath) {
    std::string given = path;
    while (given.size() > 1 && given.back() == '/')
        given.pop_back();
    if (given.empty())
        return std::make_error_code(std::errc::invalid_argument);
    std::error_code error;
    const fs::path absolute = fs::absolute(given, error);
    if (error)
        return error;
    const std::string name = absolute.filename().string();
    if (name.empty() || name == "." || name == "..")
        return std::make_error_code(std::errc::invalid_argument);
    const fs::path folder = fs::canonical(absolute.parent_path(), error);
    if (error)
        return error;

    const FileDescriptor source(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!source.IsOpen())
        return LastError();
    struct stat item {}, sourceFolder {};
    if (fstatat(source.Get(), name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0 || fstat(source.Get(), &sourceFolder) != 0)
        return LastError();
    if (item.st_dev != sourceFolder.st_dev)  // a mount point cannot leave its place
        return std::make_error_code(std::errc::device_or_resource_busy);

    TrashPlace place;
    if ((error = OpenTrashFor(folder, name, item.st_dev, place)))
        return error;
    FileDescriptor files, info;
    if ((error = OpenOwnFolder(place.trash.Get(), "files", files)) ||
        (error = OpenOwnFolder(place.trash.Get(), "info", info)))
        return error;

    // The .trashinfo is made first and exclusively, so two programs trashing at once never take
    // one name; the file follows only under a name nothing holds yet.
    for (std::uint64_t number = 1;; ++number) {
        const std::string trashName = TrashName(name, number);
        const std::string infoName = trashName + std::string(kInfoExtension);
        FileDescriptor infoFile(openat(info.Get(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!infoFile.IsOpen()) {
            if (errno == EEXIST)
                continue;
            return LastError();
        }
        if ((error = WriteInfo(std::move(infoFile), place.recordedPath))) {
            unlinkat(info.Get(), infoName.c_str(), 0);
            return error;
        }
        if (renameat2(source.Get(), name.c_str(), files.Get(), trashName.c_str(), RENAME_NOREPLACE) == 0) {
            trashedPath = (fs::path(place.folder) / "files" / trashName).string();
            return {};
        }
        error = LastError();
        unlinkat(info.Get(), infoName.c_str(), 0);
        if (error != std::errc::file_exists)  // a file left in the trash without its info
            return error;
    }
}

}  // namespace snapkeep::files

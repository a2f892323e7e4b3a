#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/files/file_error.h"
#include "core/files/tree_transfer.h"
#include "support/error_code_assertions.h"
#include "support/temporary_folder.h"

namespace snapkeep::files {
namespace {

namespace fs = std::filesystem;
using testing::NamesIn;
using testing::ReadWholeFile;
using testing::Succeeded;
using testing::TemporaryFolder;

// What a test compares of one entry: its kind, its bytes or link target, its permission bits and
// its modification time to the nanosecond.
struct Entry {
    char kind = '?';
    std::string content;
    mode_t mode = 0;
    long long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Every entry below `root` (hidden ones included) by its path relative to `root`; "." is the root.
std::map<std::string, Entry> Snapshot(const fs::path& root) {
    std::map<std::string, Entry> entries;
    const auto add = [&](const fs::path& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
        Entry entry;
        entry.mode = status.st_mode & 07777;
        entry.modifiedSeconds = status.st_mtim.tv_sec;
        entry.modifiedNanoseconds = status.st_mtim.tv_nsec;
        if (S_ISDIR(status.st_mode)) {
            entry.kind = 'd';
        } else if (S_ISLNK(status.st_mode)) {
            entry.kind = 'l';
            entry.content = fs::read_symlink(path).string();
            entry.mode = 0;  // a link's bits mean nothing
        } else if (S_ISREG(status.st_mode)) {
            entry.kind = 'f';
            entry.content = ReadWholeFile(path);
        }
        entries[path == root ? "." : path.lexically_relative(root).string()] = entry;
    };
    add(root);
    if (fs::is_directory(fs::symlink_status(root)))
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
            add(entry.path());
    return entries;
}

// The entries below a folder, without the folder itself, whose time any name made and taken
// away again in it changes.
std::map<std::string, Entry> Contents(const fs::path& folder) {
    std::map<std::string, Entry> entries = Snapshot(folder);
    entries.erase(".");
    return entries;
}

void SetTimes(const fs::path& path, time_t seconds, long nanoseconds) {
    const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Bytes that differ all along, so that a piece copied twice or left out shows.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// An album with files of several sizes and bits, a sub-folder, an empty folder and two links
// (one to a missing file), each with a time of its own.
fs::path MakeAlbum(const TemporaryFolder& folder, const fs::path& relative) {
    const fs::path album = folder.Path() / relative;
    folder.WriteFile(relative / "a.jpg", Pattern((std::size_t{3} << 20) + 17));
    folder.WriteFile(relative / "inner/b.jpg", "bb");
    fs::create_directory(album / "empty");
    fs::create_symlink("inner/b.jpg", album / "link");
    fs::create_symlink("nowhere", album / "dangling");
    ::chmod((album / "a.jpg").c_str(), 0600);
    ::chmod((album / "inner/b.jpg").c_str(), 0444);
    ::chmod((album / "empty").c_str(), 0500);
    ::chmod(album.c_str(), 0750);
    long long seconds = 1089600000;
    for (const char* name : {"a.jpg", "inner/b.jpg", "link", "dangling", "inner", "empty", "."})
        SetTimes(album / name, static_cast<time_t>(seconds += 86400), 123456789);
    return album;
}

// A folder on a second file system (a tmpfs), removed at scope end; empty when there is none.
struct OtherFileSystemFolder {
    fs::path path;
    explicit OtherFileSystemFolder(const fs::path& near) {
        struct stat shm {}, here {};
        if (::stat("/dev/shm", &shm) != 0 || ::stat(near.c_str(), &here) != 0 || shm.st_dev == here.st_dev)
            return;
        char pattern[] = "/dev/shm/snapkeep-tree-XXXXXX";
        if (::mkdtemp(pattern) != nullptr)
            path = pattern;
    }
    ~OtherFileSystemFolder() {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
};

TEST(TreeTransfer, CopiesAWholeTreeWithItsBytesBitsTimesLinksAndEmptyFolders) {
    TemporaryFolder folder;
    const fs::path album = MakeAlbum(folder, "from/album");
    fs::create_directory(folder.Path() / "to");
    const auto source = Snapshot(album);

    ASSERT_TRUE(Succeeded(CopyTree(album.string(), (folder.Path() / "to").string(), NameTaken::Refuse).error));
    EXPECT_EQ(Snapshot(folder.Path() / "to/album"), source);
    EXPECT_EQ(Snapshot(album), source);
    // Nothing else: no temporary or hidden copy left beside it.
    EXPECT_EQ(NamesIn(folder.Path() / "to"), std::vector<std::string>{"album"});
    EXPECT_EQ(source.at("link").content, "inner/b.jpg");

    // A link on its own is copied as the link, not as what it names.
    ASSERT_TRUE(Succeeded(CopyTree((album / "link").string(), (folder.Path() / "to").string(), NameTaken::Refuse).error));
    EXPECT_EQ(Snapshot(folder.Path() / "to/link"), Snapshot(album / "link"));
}

TEST(TreeTransfer, RefusedTransfersChangeNothingAndSayWhy) {
    TemporaryFolder folder;
    const fs::path album = MakeAlbum(folder, "album");
    folder.WriteFile("other/album/x.jpg", "x");
    const fs::path photo = folder.WriteFile("photo.jpg", "new");
    folder.WriteFile("to/photo.jpg", "old");
    const fs::path plain = folder.WriteFile("plain", "file");
    const struct {
        const char* name;
        fs::path source;
        fs::path destination;
        std::error_code expected;
    } cases[] = {
        {"from nowhere", folder.Path() / "missing", folder.Path() / "to", std::make_error_code(std::errc::no_such_file_or_directory)},
        {"into a file", album, plain, TransferError::DestinationNotFolder},
        {"into a missing folder", album, folder.Path() / "missing", TransferError::DestinationNotFolder},
        {"into itself", album, album, TransferError::IntoItself},
        {"into its own sub-folder", album, album / "inner", TransferError::IntoItself},
        {"onto itself", album / "inner/b.jpg", album / "inner", TransferError::SameEntry},
        {"onto a folder of its name", album, folder.Path() / "other", TransferError::FolderNameTaken},
        {"a file onto a folder", folder.WriteFile("x/album", "file"), folder.Path(), TransferError::FolderNameTaken},
        {"onto a file not to be replaced", photo, folder.Path() / "to", std::make_error_code(std::errc::file_exists)},
    };
    const auto before = Snapshot(folder.Path());
    for (const auto& c : cases) {
        EXPECT_EQ(CheckTransfer(c.source.string(), c.destination.string()).error, c.expected) << c.name;
        EXPECT_EQ(CopyTree(c.source.string(), c.destination.string(), NameTaken::Refuse).error, c.expected) << c.name;
        EXPECT_EQ(MoveTree(c.source.string(), c.destination.string(), NameTaken::Refuse).error, c.expected) << c.name;
        EXPECT_EQ(Snapshot(folder.Path()), before) << c.name;
    }

    // A cancelled copy leaves nothing; told to replace, the copy takes the taken name.
    const std::atomic<bool> cancelled = true;
    EXPECT_EQ(CopyTree(album.string(), (folder.Path() / "to").string(), NameTaken::Refuse, &cancelled).error,
              std::errc::operation_canceled);
    EXPECT_EQ(Snapshot(folder.Path()), before);
    ASSERT_TRUE(Succeeded(CopyTree(photo.string(), (folder.Path() / "to").string(), NameTaken::Replace).error));
    EXPECT_EQ(ReadWholeFile(folder.Path() / "to/photo.jpg"), "new");
    EXPECT_EQ(NamesIn(folder.Path() / "to"), std::vector<std::string>{"photo.jpg"});
}

// A pipe sorts after the album's files, so the copy fails once they are written.
TEST(TreeTransfer, AFailurePartWayLeavesTheDestinationAndTheSourceAsTheyWere) {
    TemporaryFolder folder;
    const fs::path album = MakeAlbum(folder, "album");
    ASSERT_EQ(::mkfifo((album / "zz-pipe").c_str(), 0600), 0);
    const fs::path to = folder.WriteFile("to/keep.jpg", "keep").parent_path();
    const auto source = Snapshot(album);
    const auto destination = Contents(to);

    const TransferResult result = CopyTree(album.string(), to.string(), NameTaken::Refuse);
    EXPECT_EQ(result.error, FileError::NotRegularFile);
    EXPECT_EQ(result.path, (album / "zz-pipe").string());
    EXPECT_FALSE(result.sourcePartlyRemoved);
    EXPECT_EQ(Contents(to), destination);
    EXPECT_EQ(Snapshot(album), source);
}

TEST(TreeTransfer, AMoveAcrossFileSystemsRemovesTheSourceOnlyOnceItsCopyIsComplete) {
    TemporaryFolder folder;
    const OtherFileSystemFolder other(folder.Path());
    if (other.path.empty())
        GTEST_SKIP() << "no second file system at /dev/shm";
    const fs::path album = other.path / "album";
    fs::create_directories(album / "inner");
    const std::string bytes = Pattern(100000);
    for (const char* name : {"a.jpg", "inner/b.jpg", "inner/c.jpg"})
        std::ofstream(album / name, std::ios::binary) << bytes << name;
    fs::create_symlink("a.jpg", album / "link");
    ASSERT_EQ(::mkfifo((album / "zz-pipe").c_str(), 0600), 0);
    SetTimes(album / "inner", 1089600000, 5);
    folder.WriteFile("keep.jpg", "keep");
    const auto destination = Contents(folder.Path());
    auto source = Snapshot(album);

    // The copy fails after the files are written: the source stays whole, the destination as it was.
    EXPECT_EQ(MoveTree(album.string(), folder.Path().string(), NameTaken::Refuse).error, FileError::NotRegularFile);
    EXPECT_EQ(Contents(folder.Path()), destination);
    EXPECT_EQ(Snapshot(album), source);
    fs::remove(album / "zz-pipe");
    source = Snapshot(album);

    ASSERT_TRUE(Succeeded(MoveTree(album.string(), folder.Path().string(), NameTaken::Refuse).error));
    EXPECT_FALSE(fs::exists(fs::symlink_status(album)));
    EXPECT_EQ(Snapshot(folder.Path() / "album"), source);

    // A file replacing one of its name: the old one goes, nothing is left beside the new one.
    std::ofstream(other.path / "keep.jpg") << "far";
    ASSERT_TRUE(Succeeded(MoveTree((other.path / "keep.jpg").string(), folder.Path().string(), NameTaken::Replace).error));
    EXPECT_EQ(ReadWholeFile(folder.Path() / "keep.jpg"), "far");
    EXPECT_TRUE(fs::is_empty(other.path));
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"album", "keep.jpg"}));
}

TEST(TreeTransfer, AMoveWithinOneFileSystemIsARename) {
    TemporaryFolder folder;
    const fs::path album = MakeAlbum(folder, "album");
    const fs::path photo = folder.WriteFile("photo.jpg", "new");
    folder.WriteFile("to/photo.jpg", "old");
    const auto identity = [](const fs::path& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
        return std::tuple(status.st_dev, status.st_ino);
    };
    const auto albumIdentity = identity(album);
    const auto photoIdentity = identity(photo);
    const auto source = Snapshot(album);

    ASSERT_TRUE(Succeeded(MoveTree(album.string(), (folder.Path() / "to").string(), NameTaken::Refuse).error));
    ASSERT_TRUE(Succeeded(MoveTree(photo.string(), (folder.Path() / "to").string(), NameTaken::Replace).error));
    EXPECT_EQ(identity(folder.Path() / "to/album"), albumIdentity);
    EXPECT_EQ(identity(folder.Path() / "to/photo.jpg"), photoIdentity);
    EXPECT_EQ(Snapshot(folder.Path() / "to/album"), source);
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"to"});
    EXPECT_EQ(NamesIn(folder.Path() / "to"), (std::vector<std::string>{"album", "photo.jpg"}));
}

}  // namespace
}  // namespace snapkeep::files

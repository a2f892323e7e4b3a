/*
 * Tests moving files to a trash that follows the freedesktop layout: a files folder for the
 * trashed items and an info folder holding one NAME.trashinfo per item, with the original path and
 * deletion date. The Trash fixture points XDG_DATA_HOME at a temporary folder, so the home trash
 * is built inside it and the variable is restored afterwards. The tests cover name clashes in the
 * trash, long names, links, percent-escaping of the recorded path, and failures that must leave
 * the file in place. They also cover the rules for choosing a trash at a volume's top, and
 * trashing from a second file system when /dev/shm is one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/files/trash.h"
#include "core/files/local_time_text.h"
#include "support/temporary_folder.h"

namespace snapkeep::files {
namespace {

namespace fs = std::filesystem;
using snapkeep::testing::ReadWholeFile;
using snapkeep::testing::TemporaryFolder;

// The numeric user id as text, which the per-user trash folder names .Trash-UID and .Trash/UID end
// with.
const std::string kUser = std::to_string(getuid());

// Uses the same fixed-width format as DeletionDate, so comparing two such strings as text also
// compares the times.
std::string LocalTimeText() { return FormatLocalTime(std::time(nullptr), "%Y-%m-%dT%H:%M:%S"); }

unsigned Mode(const fs::path& path) {
    struct stat status {};
    // A missing path gives 0, which never equals an expected mode.
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Splits on newlines and drops only the empty piece after a final newline: "a\nb\n" gives {"a",
// "b"}, while "a\n\nb" gives {"a", "", "b"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// The home trash is pointed at a folder of the test, on the same file system as its files.
class Trash : public ::testing::Test {
protected:
    // The old value is saved first, so TearDown can put the environment back for later tests.
    void SetUp() override {
        if (const char* data = std::getenv("XDG_DATA_HOME"))
            m_savedDataHome = data;
        setenv("XDG_DATA_HOME", (folder.Path() / "data").c_str(), 1);
    }
    void TearDown() override {
        if (m_savedDataHome)
            setenv("XDG_DATA_HOME", m_savedDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    fs::path HomeTrash() const { return folder.Path() / "data" / "Trash"; }
    // Canonical because recorded paths are absolute with links resolved, and the temporary
    // folder's own path may pass through a link.
    fs::path Folder() const { return fs::canonical(folder.Path()); }
    std::string Info(const std::string& trashName) const {
        return ReadWholeFile(HomeTrash() / "info" / (trashName + ".trashinfo"));
    }

    TemporaryFolder folder;

private:
    std::optional<std::string> m_savedDataHome;
};

TEST_F(Trash, HomeTrashTakesAFileOnItsFileSystemWithItsInfo) {
    const fs::path photo = folder.WriteFile("photos/IMG_0001.JPG", "photo");
    // With XDG_DATA_HOME set, the home trash is DATA/Trash.
    EXPECT_EQ(HomeTrashFolder(), HomeTrash().string());

    std::string trashed;
    // Times taken just before and just after the move bracket the recorded deletion date.
    const std::string before = LocalTimeText();
    ASSERT_FALSE(MoveToTrash(photo.string(), trashed));
    const std::string after = LocalTimeText();

    EXPECT_EQ(trashed, (HomeTrash() / "files" / "IMG_0001.JPG").string());
    EXPECT_FALSE(fs::exists(photo));
    EXPECT_EQ(ReadWholeFile(trashed), "photo");
    const std::vector<std::string> info = Lines(Info("IMG_0001.JPG"));
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[0], "[Trash Info]");
    EXPECT_EQ(info[1], "Path=" + (Folder() / "photos/IMG_0001.JPG").string());
    ASSERT_TRUE(std::regex_match(info[2], std::regex("DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d")))
        << info[2];
    const std::string date = info[2].substr(info[2].find('=') + 1);
    EXPECT_LE(before, date);
    EXPECT_LE(date, after);

    // Made for the user alone, from the data folder down.
    for (const fs::path& made : {folder.Path() / "data", HomeTrash(), HomeTrash() / "files", HomeTrash() / "info"})
        EXPECT_EQ(Mode(made), 0700u) << made;
}

TEST_F(Trash, TakenNamesGetTheNextFreeNumberBeforeTheExtension) {
    std::string trashed;
    for (const char* from : {"a", "b", "c"}) {
        const fs::path photo = folder.WriteFile(fs::path(from) / "IMG_0001.JPG", from);
        ASSERT_FALSE(MoveToTrash(photo.string(), trashed)) << from;
    }
    EXPECT_EQ(trashed, (HomeTrash() / "files" / "IMG_0001.3.JPG").string());
    const struct {
        const char* trashName;
        const char* content;
    } expected[] = {{"IMG_0001.JPG", "a"}, {"IMG_0001.2.JPG", "b"}, {"IMG_0001.3.JPG", "c"}};
    for (const auto& e : expected) {
        EXPECT_EQ(ReadWholeFile(HomeTrash() / "files" / e.trashName), e.content) << e.trashName;
        EXPECT_EQ(Lines(Info(e.trashName)).at(1), "Path=" + (Folder() / e.content / "IMG_0001.JPG").string());
    }

    // Names without an extension, and hidden ones, take the number at their end.
    for (const char* name : {"README", "README", ".hidden", ".hidden"})
        ASSERT_FALSE(MoveToTrash(folder.WriteFile(name, name).string(), trashed)) << name;
    // A leading dot does not start an extension, so ".hidden" is numbered at its end as
    // ".hidden.2".
    for (const char* trashName : {"README", "README.2", ".hidden", ".hidden.2"})
        EXPECT_TRUE(fs::exists(HomeTrash() / "files" / trashName)) << trashName;

    // A file left in the trash without its info, or an info without its file, holds its name too;
    // the info made for a name that proved taken is not left behind.
    folder.WriteFile("data/Trash/files/orphan.jpg", "old orphan");
    folder.WriteFile("data/Trash/info/stale.jpg.trashinfo", "old info");
    ASSERT_FALSE(MoveToTrash(folder.WriteFile("orphan.jpg", "new").string(), trashed));
    EXPECT_EQ(trashed, (HomeTrash() / "files" / "orphan.2.jpg").string());
    EXPECT_EQ(ReadWholeFile(HomeTrash() / "files" / "orphan.jpg"), "old orphan");
    // orphan.jpg proved taken in files/, so the info made for it was removed before trying
    // orphan.2.jpg.
    EXPECT_FALSE(fs::exists(HomeTrash() / "info" / "orphan.jpg.trashinfo"));
    EXPECT_TRUE(fs::exists(HomeTrash() / "info" / "orphan.2.jpg.trashinfo"));
    ASSERT_FALSE(MoveToTrash(folder.WriteFile("stale.jpg", "new").string(), trashed));
    EXPECT_EQ(trashed, (HomeTrash() / "files" / "stale.2.jpg").string());
    // A leftover info holds its name as well, and its contents are never overwritten.
    EXPECT_EQ(Info("stale.jpg"), "old info");
}

TEST_F(Trash, ANameTooLongForItsInfoIsShortenedAtACharacterBoundary) {
    // 82 three-byte characters and ".jpg": 250 bytes, a valid name, but NAME.trashinfo is not;
    // 80 characters are the most that leave room for ".jpg.trashinfo".
    std::string name, escaped;
    for (int i = 0; i < 82; ++i) {
        name += "写";
        escaped += "%E5%86%99";
    }
    name += ".jpg";
    escaped += ".jpg";
    const fs::path photo = folder.WriteFile(name, "photo");
    std::string trashed;
    ASSERT_FALSE(MoveToTrash(photo.string(), trashed));
    const std::string trashName = fs::path(trashed).filename().string();
    // 82 characters plus ".jpg" plus ".trashinfo" would be 260 bytes. 81 characters would give
    // 257. 80 characters give 240 + 4 + 10 = 254, within 255.
    EXPECT_EQ(trashName, name.substr(0, 80 * 3) + ".jpg");
    EXPECT_EQ(ReadWholeFile(trashed), "photo");
    // Only the trash name is shortened; the recorded Path keeps the full original name, escaped.
    EXPECT_EQ(Lines(Info(trashName)).at(1), "Path=" + Folder().string() + "/" + escaped);  // the whole name
}

TEST_F(Trash, ASymbolicLinkGoesToTheTrashAsTheLinkItself) {
    const fs::path target = folder.WriteFile("target.jpg", "photo");
    fs::create_symlink("target.jpg", folder.Path() / "link.jpg");
    fs::create_symlink("missing.jpg", folder.Path() / "dangling.jpg");
    std::string trashed;

    ASSERT_FALSE(MoveToTrash((folder.Path() / "link.jpg").string(), trashed));
    EXPECT_TRUE(fs::is_symlink(trashed));
    // The link keeps its own target text, and the file it pointed at is untouched.
    EXPECT_EQ(fs::read_symlink(trashed), "target.jpg");
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / "link.jpg")));
    EXPECT_EQ(ReadWholeFile(target), "photo");
    EXPECT_EQ(Lines(Info("link.jpg")).at(1), "Path=" + (Folder() / "link.jpg").string());

    ASSERT_FALSE(MoveToTrash((folder.Path() / "dangling.jpg").string(), trashed));
    // A dangling link is trashed the same way, without following it.
    EXPECT_EQ(fs::read_symlink(trashed), "missing.jpg");
}

TEST_F(Trash, InfoPathEscapesEverythingButPlainCharacters) {
    const std::string prefix = Folder().string();
    // Guards the expected strings below, which add the folder's path unescaped.
    ASSERT_EQ(prefix.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/"),
              std::string::npos)
        << "the test's own folder must need no escapes";
    const struct {
        const char* name;
        const char* escaped;
    } cases[] = {
        {"a b%c.jpg", "a%20b%25c.jpg"},
        {"写真 #1+.jpg", "%E5%86%99%E7%9C%9F%20%231%2B.jpg"},
        {"ça~va_-.jpg", "%C3%A7a~va_-.jpg"},
        {"line\nbreak.jpg", "line%0Abreak.jpg"},
        {"q?&=;:@,'!()*$.jpg", "q%3F%26%3D%3B%3A%40%2C%27%21%28%29%2A%24.jpg"},
    };
    for (const auto& c : cases) {
        const fs::path photo = folder.WriteFile(fs::path("フォト") / c.name, "photo");
        std::string trashed;
        ASSERT_FALSE(MoveToTrash(photo.string(), trashed)) << c.name;
        // Every byte outside ASCII letters, digits, "-", ".", "_", "~" and "/" becomes %XX in
        // capital hex, in the folder part as well as in the name.
        EXPECT_EQ(Lines(Info(c.name)).at(1), "Path=" + prefix + "/%E3%83%95%E3%82%A9%E3%83%88/" + c.escaped);
    }
}

TEST_F(Trash, FailuresLeaveTheFileWhereItWas) {
    const fs::path photo = folder.WriteFile("photos/IMG_0001.JPG", "photo");
    std::string trashed = "untouched";
    const auto infoFiles = [&] {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(HomeTrash() / "info", ignored))
            names.push_back(entry.path().filename().string());
        return names;
    };

    EXPECT_EQ(MoveToTrash((folder.Path() / "photos/missing.jpg").string(), trashed),
              std::errc::no_such_file_or_directory);
    // An empty path, a path ending in "..", and "/" are refused as invalid arguments before
    // anything is touched.
    EXPECT_EQ(MoveToTrash("", trashed), std::errc::invalid_argument);
    EXPECT_EQ(MoveToTrash((folder.Path() / "photos/..").string(), trashed), std::errc::invalid_argument);
    EXPECT_EQ(MoveToTrash("/", trashed), std::errc::invalid_argument);
    // None of these failures made the home trash.
    EXPECT_FALSE(fs::exists(HomeTrash()));

    // A trash whose "files" is not a folder: the info made for the photo is taken back.
    folder.WriteFile("data/Trash/files", "not a folder");
    EXPECT_EQ(MoveToTrash(photo.string(), trashed), std::errc::not_a_directory);
    EXPECT_EQ(ReadWholeFile(photo), "photo");
    // The info written ahead of the failed move was taken back, so the info folder is empty.
    EXPECT_TRUE(infoFiles().empty());
    fs::remove(HomeTrash() / "files");

    // A move the file system refuses: a folder into the trash inside it.
    EXPECT_EQ(MoveToTrash((folder.Path() / "data").string(), trashed), std::errc::invalid_argument);
    EXPECT_TRUE(fs::is_directory(HomeTrash()));
    EXPECT_TRUE(infoFiles().empty());

    // No home trash can be made: the data folder lies below a file.
    setenv("XDG_DATA_HOME", (folder.WriteFile("plain", "file") / "data").c_str(), 1);
    EXPECT_EQ(MoveToTrash(photo.string(), trashed), std::errc::not_a_directory);

    EXPECT_EQ(ReadWholeFile(photo), "photo");
    // No failure writes to trashed; it still holds the text it was given.
    EXPECT_EQ(trashed, "untouched");
}

// The rules of a volume's trash, tried on a folder standing for the volume's top.
TEST(VolumeTrash, UsesTheSharedTrashOnlyWhenSafeAndNeverAPlantedFolder) {
    enum class Setup { Nothing, SharedSticky, SharedNotSticky, SharedIsLink, UserFolderPlantedInShared,
                       OwnIsLink, OwnIsFile, OwnIsSomeoneElses };
    const struct {
        Setup setup;
        const char* description;
        const char* expected;  // the trash folder below the top, or "" for a refusal
    } cases[] = {
        {Setup::Nothing, "no trash yet", ".Trash-UID"},
        {Setup::SharedSticky, "the administrator's .Trash", ".Trash/UID"},
        {Setup::SharedNotSticky, ".Trash without the sticky bit", ".Trash-UID"},
        {Setup::SharedIsLink, ".Trash as a link to a sticky folder", ".Trash-UID"},
        {Setup::UserFolderPlantedInShared, ".Trash/UID planted as a link", ".Trash-UID"},
        {Setup::OwnIsLink, ".Trash-UID planted as a link", ""},
        {Setup::OwnIsFile, ".Trash-UID as a file", ""},
        {Setup::OwnIsSomeoneElses, ".Trash-UID of another user", ""},
    };
    for (const auto& c : cases) {
        TemporaryFolder top, elsewhere;
        const fs::path sticky = elsewhere.Path() / "sticky";
        fs::create_directory(sticky);
        // A sticky folder outside the top, used as the destination of planted links; it must stay
        // empty.
        chmod(sticky.c_str(), 01777);
        switch (c.setup) {
        case Setup::Nothing:
            break;
        case Setup::SharedSticky:
        case Setup::SharedNotSticky:
        case Setup::UserFolderPlantedInShared:
            fs::create_directory(top.Path() / ".Trash");
            chmod((top.Path() / ".Trash").c_str(), c.setup == Setup::SharedNotSticky ? 0777 : 01777);
            if (c.setup == Setup::UserFolderPlantedInShared)
                fs::create_directory_symlink(elsewhere.Path(), top.Path() / ".Trash" / kUser);
            break;
        case Setup::SharedIsLink:
            fs::create_directory_symlink(sticky, top.Path() / ".Trash");
            break;
        case Setup::OwnIsLink:
            fs::create_directory_symlink(elsewhere.Path(), top.Path() / (".Trash-" + kUser));
            break;
        case Setup::OwnIsFile:
            top.WriteFile(".Trash-" + kUser, "file");
            break;
        case Setup::OwnIsSomeoneElses:
            fs::create_directory(top.Path() / (".Trash-" + kUser));
            if (chown((top.Path() / (".Trash-" + kUser)).c_str(), getuid() + 1, getgid()) != 0)
                continue;  // only the superuser can hand a folder to someone else
            break;
        }

        std::string trashFolder;
        const std::error_code error = VolumeTrashFolder(top.Path().string(), trashFolder);
        std::string expected = c.expected;
        // Puts the real user id where the expected path says UID.
        if (const auto at = expected.find("UID"); at != std::string::npos)
            expected.replace(at, 3, kUser);
        if (expected.empty()) {
            EXPECT_TRUE(error) << c.description;
        } else {
            ASSERT_FALSE(error) << c.description << ": " << error.message();
            EXPECT_EQ(trashFolder, (top.Path() / expected).string()) << c.description;
            EXPECT_EQ(Mode(trashFolder), 0700u) << c.description;
        }
        // Nothing is ever made through a link.
        EXPECT_TRUE(fs::is_empty(sticky)) << c.description;
        // elsewhere still holds only "sticky", so nothing was made through a link pointing at it.
        EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.Path()), fs::directory_iterator()), 1)
            << c.description;
    }
}

TEST_F(Trash, AFileOnAnotherFileSystemGoesToThatVolumesTrash) {
    struct stat shm {}, here {};
    // Needs /dev/shm to be on a different device from the test folder and writable; otherwise the
    // test is skipped.
    if (stat("/dev/shm", &shm) != 0 || stat(folder.Path().c_str(), &here) != 0 || shm.st_dev == here.st_dev ||
        access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable file system at /dev/shm";
    const fs::path ownTrash = "/dev/shm/.Trash-" + kUser;
    // Recorded so the cleanup below does not remove trash folders that were there before the test.
    const bool trashExisted = fs::exists(ownTrash) || fs::exists("/dev/shm/.Trash");
    char pattern[] = "/dev/shm/snapkeep-trash-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path farFolder = pattern;
    {
        std::FILE* file = std::fopen((farFolder / "far photo.jpg").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("far", file);
        std::fclose(file);
    }

    std::string trashed;
    // Results are read before any assertion, so the cleanup below runs even when the move failed.
    const std::error_code error = MoveToTrash((farFolder / "far photo.jpg").string(), trashed);
    const fs::path trashFolder = fs::path(trashed).parent_path().parent_path();
    const fs::path infoPath = trashFolder / "info" / (fs::path(trashed).filename().string() + ".trashinfo");
    const std::string content = error ? "" : ReadWholeFile(trashed);
    const std::string info = error ? "" : ReadWholeFile(infoPath);

    std::error_code ignored;
    fs::remove_all(farFolder, ignored);
    if (!error) {
        fs::remove(trashed, ignored);
        fs::remove(infoPath, ignored);
        if (!trashExisted) {
            // fs::remove deletes a folder only when it is empty, so items other users or programs
            // left there survive.
            fs::remove(trashFolder / "files", ignored);  // only when empty
            fs::remove(trashFolder / "info", ignored);
            fs::remove(trashFolder, ignored);
        }
    }

    ASSERT_FALSE(error) << error.message();
    EXPECT_TRUE(trashFolder == ownTrash || trashFolder == fs::path("/dev/shm/.Trash") / kUser) << trashFolder;
    EXPECT_EQ(content, "far");
    // Recorded from the volume's top, and never through the home trash.
    EXPECT_EQ(Lines(info).at(1), "Path=" + farFolder.filename().string() + "/far%20photo.jpg");
    // The home trash was never made, so the file did not go through it.
    EXPECT_FALSE(fs::exists(HomeTrash()));
}

}  // namespace
}  // namespace snapkeep::files

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "core/image/safe_file_write.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::TemporaryFolder;

std::size_t FilesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(WriteFileSafely, CreatesANewFile) {
    TemporaryFolder folder;
    const fs::path target = folder.Path() / "a.jpg";
    ASSERT_TRUE(WriteFileSafely(target.string(), "new bytes"));
    EXPECT_EQ(ReadWholeFile(target), "new bytes");
    EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

TEST(WriteFileSafely, ReplacesAFileKeepingItsPermissions) {
    TemporaryFolder folder;
    const fs::path target = folder.WriteFile("a.jpg", "old");
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(WriteFileSafely(target.string(), "replaced"));
    EXPECT_EQ(ReadWholeFile(target), "replaced");
    struct stat status;
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

TEST(WriteFileSafely, UsesThePreferredTemporaryOnlyWhenFree) {
    TemporaryFolder folder;
    const fs::path target = folder.WriteFile("a.jpg", "old");
    const fs::path users = folder.WriteFile("ar.jpg", "the user's own file");
    ASSERT_TRUE(WriteFileSafely(target.string(), "replaced", users.string()));
    EXPECT_EQ(ReadWholeFile(target), "replaced");
    EXPECT_EQ(ReadWholeFile(users), "the user's own file");
    EXPECT_EQ(FilesIn(folder.Path()), 2u);

    const fs::path freeName = folder.Path() / "atmp.jpg";
    ASSERT_TRUE(WriteFileSafely(target.string(), "again", freeName.string()));
    EXPECT_EQ(ReadWholeFile(target), "again");
    EXPECT_FALSE(fs::exists(freeName));
}

TEST(WriteFileSafely, ReplacesTheFileALinkNamesAndKeepsTheLink) {
    TemporaryFolder folder;
    const fs::path photo = folder.WriteFile("photos/a.jpg", "old");
    fs::create_directory(folder.Path() / "album");
    const fs::path link = folder.Path() / "album" / "a.jpg";
    fs::create_symlink("../photos/a.jpg", link);
    ASSERT_TRUE(WriteFileSafely(link.string(), "replaced", (folder.Path() / "album" / "atmp.jpg").string()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(photo), "replaced");
    EXPECT_EQ(FilesIn(folder.Path() / "album"), 1u);
    EXPECT_EQ(FilesIn(folder.Path() / "photos"), 1u);
}

TEST(WriteFileSafely, FailureLeavesTheDestinationAndNoTemporary) {
    TemporaryFolder folder;
    // A folder where the file should be: the rename fails after the bytes were written.
    fs::create_directory(folder.Path() / "a.jpg");
    EXPECT_FALSE(WriteFileSafely((folder.Path() / "a.jpg").string(), "bytes", (folder.Path() / "ar.jpg").string()));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "a.jpg"));
    EXPECT_EQ(FilesIn(folder.Path()), 1u);

    // A path below a regular file cannot be created at all.
    const fs::path file = folder.WriteFile("plain", "x");
    EXPECT_FALSE(WriteFileSafely((file / "a.jpg").string(), "bytes"));
    EXPECT_EQ(ReadWholeFile(file), "x");
    EXPECT_EQ(FilesIn(folder.Path()), 2u);
}

}  // namespace
}  // namespace snapkeep

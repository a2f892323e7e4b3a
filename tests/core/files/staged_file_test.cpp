/*
 * Tests StagedFile, which writes bytes into a hidden temporary beside the target and then places
 * it at a name. The temporary is removed when the object is destroyed unplaced. WriteFileStaged
 * runs the whole create, write and place sequence in one call. Placement::Replace replaces
 * whatever is at the name, while Placement::NeverReplace fails with file_exists and keeps the file
 * staged for another name. Helpers for no-replace renames, temporary names and following links are
 * also covered.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/read_write.h"
#include "core/files/staged_file.h"
#include "support/temporary_folder.h"

namespace snapkeep::files {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::NamesIn;
using testing::TemporaryFolder;

mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    // lstat is used so a link at the path reports its own bits. Masking with 07777 keeps the
    // permission, setuid, setgid and sticky bits.
    EXPECT_EQ(::lstat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

TEST(StagedFile, TheTemporaryIsHiddenBesideTheTargetAndNamedAfterIt) {
    TemporaryFolder folder;
    const std::string target = (folder.Path() / "IMG_0001.JPG").string();
    {
        StagedFile staged;
        ASSERT_FALSE(staged.Create(target));
        const fs::path temporary = staged.TemporaryPath();
        EXPECT_EQ(temporary.parent_path(), folder.Path());
        // rfind from position 0 is a prefix test: the name must start with "." plus the target's
        // name plus ".snapkeep-".
        EXPECT_EQ(temporary.filename().string().rfind(".IMG_0001.JPG.snapkeep-", 0), 0u) << temporary;
        EXPECT_TRUE(fs::is_regular_file(temporary));
        ASSERT_FALSE(staged.Write("partial"));
    }
    // Never placed: nothing remains.
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(StagedFile, TwoStagedWritesOfOneTargetNeverShareATemporary) {
    TemporaryFolder folder;
    const std::string target = (folder.Path() / "a.jpg").string();
    StagedFile first;
    StagedFile second;
    ASSERT_FALSE(first.Create(target));
    ASSERT_FALSE(second.Create(target));
    // Two writers of one target each get their own temporary, so neither can overwrite the other's
    // bytes.
    EXPECT_NE(first.TemporaryPath(), second.TemporaryPath());
}

TEST(WriteFileStaged, CreatesAndReplacesKeepingThePermissionBits) {
    TemporaryFolder folder;
    const fs::path target = folder.Path() / "a.jpg";
    ASSERT_FALSE(WriteFileStaged(target.string(), "new bytes", Placement::NeverReplace));
    EXPECT_EQ(ReadWholeFile(target), "new bytes");
    ::chmod(target.c_str(), 0640);
    ASSERT_FALSE(WriteFileStaged(target.string(), "replaced", Placement::Replace));
    EXPECT_EQ(ReadWholeFile(target), "replaced");
    // The replacement takes the 0640 bits of the file it replaced, not the creation default.
    EXPECT_EQ(ModeOf(target), 0640u);
    // Only the target remains, so neither call left its temporary behind.
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"a.jpg"});
}

TEST(WriteFileStaged, NeverReplacingLeavesATakenNameAlone) {
    TemporaryFolder folder;
    const fs::path target = folder.WriteFile("a.jpg", "the user's photo");
    EXPECT_EQ(WriteFileStaged(target.string(), "other bytes", Placement::NeverReplace), std::errc::file_exists);
    EXPECT_EQ(ReadWholeFile(target), "the user's photo");
    // A link whose target is missing holds its name too.
    const fs::path dangling = folder.Path() / "b.jpg";
    fs::create_symlink("gone.jpg", dangling);
    // A dangling link still occupies the name, so NeverReplace refuses it, and the link stays a
    // link.
    EXPECT_EQ(WriteFileStaged(dangling.string(), "other bytes", Placement::NeverReplace), std::errc::file_exists);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

// Placing replaces the name: a link planted there is replaced, and the file it names is never written.
TEST(WriteFileStaged, ReplacingALinkReplacesTheLinkNotItsTarget) {
    TemporaryFolder folder;
    const fs::path elsewhere = folder.WriteFile("elsewhere/precious", "someone else's file");
    const fs::path link = folder.Path() / "out.jpg";
    fs::create_symlink(elsewhere, link);
    ASSERT_FALSE(WriteFileStaged(link.string(), "output", Placement::Replace));
    // The name now holds a regular file, and the link's target keeps its bytes.
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(link), "output");
    EXPECT_EQ(ReadWholeFile(elsewhere), "someone else's file");
}

TEST(WriteFileStaged, FailuresLeaveTheNameAndNoTemporary) {
    TemporaryFolder folder;
    fs::create_directory(folder.Path() / "a.jpg");
    // A folder at the name: the bytes are written, the placing fails.
    EXPECT_EQ(WriteFileStaged((folder.Path() / "a.jpg").string(), "bytes", Placement::Replace),
              std::errc::is_a_directory);
    EXPECT_TRUE(fs::is_directory(folder.Path() / "a.jpg"));
    const fs::path plain = folder.WriteFile("plain", "x");
    // A path whose parent is a regular file fails with not_a_directory, and a missing parent fails
    // with no_such_file_or_directory.
    EXPECT_EQ(WriteFileStaged((plain / "a.jpg").string(), "bytes", Placement::Replace), std::errc::not_a_directory);
    EXPECT_EQ(WriteFileStaged((folder.Path() / "missing/a.jpg").string(), "bytes", Placement::Replace),
              std::errc::no_such_file_or_directory);
    // None of the three failures leaves a temporary behind.
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"a.jpg", "plain"}));
}

TEST(WriteFileStaged, AVeryLongNameStillGetsATemporary) {
    TemporaryFolder folder;
    // 250 bytes of three-byte characters and letters: the temporary's name must stay within 255.
    std::string name;
    while (name.size() < 243)
        name += "写";
    name += ".jpg";
    const fs::path target = folder.Path() / name;
    ASSERT_FALSE(WriteFileStaged(target.string(), "bytes", Placement::Replace));
    EXPECT_EQ(ReadWholeFile(target), "bytes");
    // Only the target remains, so the temporary made for the long name was also gone after
    // placing.
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{name});
}

TEST(StagedFile, ATakenNameLeavesTheFileStagedForTheNext) {
    TemporaryFolder folder;
    folder.WriteFile("a.jpg", "taken");
    StagedFile staged;
    ASSERT_FALSE(staged.Create((folder.Path() / "a.jpg").string()));
    ASSERT_FALSE(staged.Write("the photo"));
    ASSERT_FALSE(staged.Finish());
    // A taken name under NeverReplace fails without using up the staged file, so the same bytes
    // can then go to a_1.jpg.
    EXPECT_EQ(staged.Place((folder.Path() / "a.jpg").string(), Placement::NeverReplace), std::errc::file_exists);
    ASSERT_FALSE(staged.Place((folder.Path() / "a_1.jpg").string(), Placement::NeverReplace));
    EXPECT_EQ(ReadWholeFile(folder.Path() / "a.jpg"), "taken");
    EXPECT_EQ(ReadWholeFile(folder.Path() / "a_1.jpg"), "the photo");
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"a.jpg", "a_1.jpg"}));
    // Placed once: there is nothing left to place.
    EXPECT_TRUE(staged.Place((folder.Path() / "a_2.jpg").string(), Placement::NeverReplace));
}

TEST(StagedFile, AnUnnamedTemporaryShowsNothingUntilPlacedAndNeverReplaces) {
    TemporaryFolder folder;
    folder.WriteFile("a.jpg", "taken");
    const std::string target = (folder.Path() / "a.jpg").string();
    {
        StagedFile staged;
        ASSERT_FALSE(staged.CreateUnnamed(target));
        ASSERT_FALSE(staged.Write("the photo"));
        EXPECT_TRUE(staged.IsStaged());
        // An unnamed temporary has no entry in the folder while staged, so only the user's file is
        // listed.
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"a.jpg"}) << "nothing named while staged";
        // This staged file refuses Replace outright with operation_not_supported; it can only go
        // to a free name.
        EXPECT_EQ(staged.Place(target, Placement::Replace), std::errc::operation_not_supported);
        EXPECT_EQ(staged.Place(target, Placement::NeverReplace), std::errc::file_exists);
        ASSERT_FALSE(staged.Place((folder.Path() / "a_1.jpg").string(), Placement::NeverReplace));
        EXPECT_FALSE(staged.IsStaged());
        EXPECT_TRUE(staged.Place((folder.Path() / "a_2.jpg").string(), Placement::NeverReplace));
    }
    EXPECT_EQ(ReadWholeFile(folder.Path() / "a.jpg"), "taken");
    EXPECT_EQ(ReadWholeFile(folder.Path() / "a_1.jpg"), "the photo");
    {
        // One that is never placed leaves nothing behind.
        StagedFile staged;
        ASSERT_FALSE(staged.CreateUnnamed((folder.Path() / "b.jpg").string()));
        ASSERT_FALSE(staged.Write("dropped"));
    }
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"a.jpg", "a_1.jpg"}));
    StagedFile missing;
    // A missing folder is reported by CreateUnnamed itself, before any bytes are written.
    EXPECT_EQ(missing.CreateUnnamed((folder.Path() / "missing/c.jpg").string()), std::errc::no_such_file_or_directory);
}

TEST(RenameWithoutReplacing, MovesFilesAndFoldersOnlyToFreeNames) {
    TemporaryFolder folder;
    const fs::path file = folder.WriteFile("a", "a's bytes");
    const fs::path taken = folder.WriteFile("b", "b's bytes");
    // A taken destination fails with file_exists and both files keep their bytes.
    EXPECT_EQ(RenameWithoutReplacing(file.string(), taken.string()), std::errc::file_exists);
    EXPECT_EQ(ReadWholeFile(file), "a's bytes");
    EXPECT_EQ(ReadWholeFile(taken), "b's bytes");
    ASSERT_FALSE(RenameWithoutReplacing(file.string(), (folder.Path() / "c").string()));
    EXPECT_EQ(ReadWholeFile(folder.Path() / "c"), "a's bytes");
    EXPECT_FALSE(fs::exists(file));

    folder.WriteFile("tree/inside", "x");
    // Folders move too, with their contents.
    ASSERT_FALSE(RenameWithoutReplacing((folder.Path() / "tree").string(), (folder.Path() / "moved").string()));
    EXPECT_EQ(ReadWholeFile(folder.Path() / "moved/inside"), "x");
    EXPECT_EQ(RenameWithoutReplacing((folder.Path() / "missing").string(), (folder.Path() / "d").string()),
              std::errc::no_such_file_or_directory);
}

TEST(TemporaryPathBeside, IsHiddenFreeAndInTheTargetsFolder) {
    TemporaryFolder folder;
    const fs::path path = TemporaryPathBeside((folder.Path() / "photos").string());
    EXPECT_EQ(path.parent_path(), folder.Path());
    EXPECT_EQ(path.filename().string().rfind(".photos.snapkeep-", 0), 0u) << path;
    // symlink_status is used so that even a dangling link at the returned name would count as
    // taken; nothing is there at all.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
}

TEST(FollowLinkAtName, LeadsToTheFileALinkNames) {
    TemporaryFolder folder;
    const fs::path file = folder.WriteFile("photos/a.jpg", "x");
    const fs::path link = folder.Path() / "a.jpg";
    fs::create_symlink("photos/a.jpg", link);
    // A link is resolved to the canonical path of the file it names.
    EXPECT_EQ(fs::path(FollowLinkAtName(link.string())), fs::canonical(file));
    // A path that is not a link, a dangling link and a missing name each come back exactly as
    // given.
    EXPECT_EQ(FollowLinkAtName(file.string()), file.string());
    const fs::path dangling = folder.Path() / "b.jpg";
    fs::create_symlink("gone.jpg", dangling);
    EXPECT_EQ(FollowLinkAtName(dangling.string()), dangling.string());
    EXPECT_EQ(FollowLinkAtName((folder.Path() / "missing").string()), (folder.Path() / "missing").string());
}

}  // namespace
}  // namespace snapkeep::files

/*
 * Tests the layer that turns staged bytes into output files beside the user's photos.
 * OpenRegularFile opens only regular files, and PlaceOutput puts a StagedFile at a name, moving
 * any different file already there into a trash set up under the test folder.
 * RemoveStaleTemporaries sweeps up temporaries left by killed writers. OutputNames, OutputNameFor
 * and NumberedName derive output names. The usual order of calls is StagedFile::Create, then
 * Write, then PlaceOutput or Place, as the WriteOutput helper shows.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_descriptor.h"
#include "core/files/file_error.h"
#include "core/files/output_file.h"
#include "core/files/output_names.h"
#include "core/files/staged_file.h"
#include "support/temporary_folder.h"
#include "support/trash_home.h"

namespace snapkeep::files {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::NamesIn;
using testing::TemporaryFolder;

// Runs the full staging sequence and stops at the first step that fails. On return, trashed holds
// where a displaced file went, or is empty when nothing was displaced.
std::error_code WriteOutput(const fs::path& path, const std::string& bytes, std::string& trashed) {
    StagedFile staged;
    std::error_code error = staged.Create(path.string());
    if (!error)
        error = staged.Write(bytes);
    if (!error)
        error = PlaceOutput(staged, path.string(), trashed);
    return error;
}

TEST(OpenRegularFile, OpensFilesAndRefusesTheRestWithoutWaiting) {
    TemporaryFolder folder;
    std::error_code error;
    const FileDescriptor file = OpenRegularFile(folder.WriteFile("a.jpg", "x").string(), error);
    ASSERT_FALSE(error);
    // The descriptor handed back has O_NONBLOCK cleared, so later reads on it block as usual.
    EXPECT_EQ(::fcntl(file.Get(), F_GETFL) & O_NONBLOCK, 0);  // an ordinary descriptor once open

    const fs::path pipe = folder.Path() / "pipe.jpg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The link names itself, so opening it through the link fails with too many symbolic link
    // levels.
    fs::create_symlink("loop.jpg", folder.Path() / "loop.jpg");
    const std::pair<fs::path, std::error_code> refused[] = {
        {pipe, FileError::NotRegularFile},
        {"/dev/zero", FileError::NotRegularFile},
        {folder.Path(), std::make_error_code(std::errc::is_a_directory)},
        {folder.Path() / "loop.jpg", std::make_error_code(std::errc::too_many_symbolic_link_levels)},
        {folder.Path() / "missing.jpg", std::make_error_code(std::errc::no_such_file_or_directory)},
    };
    for (const auto& [path, reason] : refused) {
        const FileDescriptor opened = OpenRegularFile(path.string(), error);
        EXPECT_EQ(error, reason) << path;
        EXPECT_FALSE(opened.IsOpen()) << path;
    }
}

TEST(PlaceOutput, NothingAtTheNameIsLost) {
    TemporaryFolder folder;
    // Points the home trash at folder/data for this test, so anything trashed lands inside the
    // temporary folder.
    const testing::ScopedTrashHome trash(folder.Path() / "data");
    std::string trashed;

    // A free name is simply taken.
    const fs::path output = folder.Path() / "dogs.jpg";
    ASSERT_FALSE(WriteOutput(output, "first", trashed));
    EXPECT_EQ(ReadWholeFile(output), "first");
    EXPECT_EQ(trashed, "");

    // A file with other bytes goes to the trash first.
    ASSERT_FALSE(WriteOutput(output, "second", trashed));
    EXPECT_EQ(ReadWholeFile(output), "second");
    // The name is free in the trash, so the displaced file keeps its own name there.
    EXPECT_EQ(trashed, trash.Trashed("dogs.jpg").string());
    EXPECT_EQ(ReadWholeFile(trashed), "first");

    // The same bytes again: nothing worth keeping, nothing trashed.
    ASSERT_FALSE(WriteOutput(output, "second", trashed));
    EXPECT_EQ(trashed, "");
    // Still only the one file from the second write is in the trash, so identical bytes at the
    // name displaced nothing.
    EXPECT_EQ(NamesIn(folder.Path() / "data" / "Trash" / "files"), std::vector<std::string>{"dogs.jpg"});

    // A link: the link itself is moved aside, what it names is never written.
    const fs::path target = folder.WriteFile("target", "someone's");
    const fs::path link = folder.Path() / "link.jpg";
    fs::create_symlink(target, link);
    ASSERT_FALSE(WriteOutput(link, "third", trashed));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(link), "third");
    EXPECT_EQ(ReadWholeFile(target), "someone's");
    // What went to the trash is the link itself, not a copy of what it pointed at.
    EXPECT_TRUE(fs::is_symlink(trashed));
    // Names are compared in byte order, as in every NamesIn check. Only the named files remain, so
    // no staging temporary is left behind.
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"data", "dogs.jpg", "link.jpg", "target"}));
}

TEST(PlaceOutput, AFolderPipeOrDeviceAtTheNameRefusesTheOutput) {
    TemporaryFolder folder;
    const testing::ScopedTrashHome trash(folder.Path() / "data");
    fs::create_directory(folder.Path() / "folder.jpg");
    const fs::path pipe = folder.Path() / "pipe.jpg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string trashed;
    // A folder and a FIFO at the name each refuse the output with their own error, and neither is
    // moved or trashed.
    EXPECT_EQ(WriteOutput(folder.Path() / "folder.jpg", "x", trashed), std::errc::is_a_directory);
    EXPECT_EQ(WriteOutput(pipe, "x", trashed), FileError::NotRegularFile);
    EXPECT_EQ(trashed, "");
    EXPECT_TRUE(fs::is_directory(folder.Path() / "folder.jpg"));
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"folder.jpg", "pipe.jpg"}));
}

// A name the trash cannot take from: the output is refused and the file stays.
TEST(PlaceOutput, AFileTheTrashCannotTakeStaysAndTheOutputIsRefused) {
    TemporaryFolder folder;
    // The trash's own folder cannot be made: a plain file stands where it would go.
    folder.WriteFile("data", "not a folder");
    // Trashing needs folder/data/Trash, which cannot be made while data is a regular file.
    const testing::ScopedTrashHome trash(folder.Path() / "data");
    const fs::path output = folder.WriteFile("IMG_0001s.jpg", "a different photo");
    std::string trashed;
    // Any error will do here; what matters is that the existing photo keeps its bytes and no
    // temporary is left.
    EXPECT_TRUE(WriteOutput(output, "new", trashed));
    EXPECT_EQ(ReadWholeFile(output), "a different photo");
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"IMG_0001s.jpg", "data"}));
}

TEST(StagedFile, ReplacingKeepsTheOwnerAndGroup) {
    // Giving a file to another owner needs root, so the test is skipped for other users.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can give a file to another user";
    TemporaryFolder folder;
    const fs::path path = folder.WriteFile("photo.jpg", "old");
    // The file is given an owner and group other than the test's own; a Replace placement must
    // carry both over onto the new file.
    ASSERT_EQ(::chown(path.c_str(), 54321, 54322), 0);
    ASSERT_FALSE(WriteFileStaged(path.string(), "new", Placement::Replace));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 54321u);
    EXPECT_EQ(status.st_gid, 54322u);
    EXPECT_EQ(ReadWholeFile(path), "new");
}

// Only what a killed writer left goes: a live writer's temporary, another target's and the
// user's own files with similar names stay.
TEST(RemoveStaleTemporaries, RemovesOnlyTheTargetsTemporariesNoOneHolds) {
    TemporaryFolder folder;
    const std::string target = (folder.Path() / "IMG_0001.JPG").string();
    folder.WriteFile(".IMG_0001.JPG.snapkeep-abcd1234", "stale");
    folder.WriteFile(".IMG_0001.JPG.snapkeep-ABCD1234", "not our letters");
    folder.WriteFile(".IMG_0001.JPG.snapkeep-abcd12345", "too long");
    folder.WriteFile(".IMG_0002.JPG.snapkeep-abcd1234", "another target's");
    StagedFile live;
    ASSERT_FALSE(live.Create(target));
    const std::string liveName = fs::path(live.TemporaryPath()).filename().string();

    // One is removed, a lowercase eight-character suffix for this target. The same suffix in
    // capitals, a nine-character suffix, the other target's file and the live temporary all stay.
    EXPECT_EQ(RemoveStaleTemporaries(target), 1);
    std::vector<std::string> expected = {".IMG_0001.JPG.snapkeep-ABCD1234", ".IMG_0001.JPG.snapkeep-abcd12345",
                                         ".IMG_0002.JPG.snapkeep-abcd1234", liveName};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(folder.Path()), expected);
    // The live writer's temporary survived the sweep, so it can still be written and placed.
    ASSERT_FALSE(live.Write("complete"));
    ASSERT_FALSE(live.Place(target, Placement::NeverReplace));
    EXPECT_EQ(ReadWholeFile(target), "complete");
}

TEST(RemoveStaleTemporariesIn, RemovesEveryTargetsTemporariesNoOneHolds) {
    TemporaryFolder folder;
    folder.WriteFile(".IMG_0001.JPG.snapkeep-abcd1234", "stale");
    folder.WriteFile(".IMG_0002.JPG.snapkeep-0000zzzz", "stale too");
    folder.WriteFile(".IMG_0003.JPG.snapkeep-ABCD1234", "not our letters");
    folder.WriteFile(".snapkeep-abcd1234", "no name before the marker");
    folder.WriteFile(".IMG_0004.JPG.other-abcd1234", "not our marker");
    folder.WriteFile("IMG_0005.JPG.snapkeep-abcd1234", "not hidden");
    folder.WriteFile("IMG_0001.JPG", "a photo");
    StagedFile live;
    ASSERT_FALSE(live.Create((folder.Path() / "IMG_0006.JPG").string()));
    const std::string liveName = fs::path(live.TemporaryPath()).filename().string();

    // Two are removed: the abcd1234 and 0000zzzz temporaries. A name must be hidden, have a name
    // before the marker, use the snapkeep marker, and carry a lowercase suffix.
    EXPECT_EQ(RemoveStaleTemporariesIn(folder.Path().string()), 2);
    std::vector<std::string> expected = {".IMG_0003.JPG.snapkeep-ABCD1234", ".IMG_0004.JPG.other-abcd1234",
                                         ".snapkeep-abcd1234", "IMG_0001.JPG", "IMG_0005.JPG.snapkeep-abcd1234",
                                         liveName};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(folder.Path()), expected);
}

// Take hands out the first name that is neither on the disk nor already handed out. It never hands
// out an input of the batch, except that the first name is given as it is.
TEST(OutputNames, LaterInputsOfOneNameGetTheFirstFreeNumberedName) {
    TemporaryFolder folder;
    const std::string out = (folder.Path() / "IMG_0001s.jpg").string();
    folder.WriteFile("IMG_0001s_2.jpg", "on the disk already");
    OutputNames names({(folder.Path() / "as.jpg").string()});
    EXPECT_EQ(names.Take(out), out);  // what is on the disk under the first name goes to the trash later
    // Second call: _1 is free, so it is taken.
    EXPECT_EQ(names.Take(out), (folder.Path() / "IMG_0001s_1.jpg").string());
    // Third call: _1 is already handed out and IMG_0001s_2.jpg exists on the disk, so the next is
    // _3.
    EXPECT_EQ(names.Take(out), (folder.Path() / "IMG_0001s_3.jpg").string());
    // An input of the batch is never an output's name, however the path is written.
    EXPECT_EQ(names.Take((folder.Path() / "sub" / ".." / "as.jpg").string()),
              (folder.Path() / "sub" / ".." / "as_1.jpg").string());
}

// Only the final file name's last dot counts: a dot in a folder name is ignored, a name without a
// dot gives an empty result, and ".jpg" is treated as an extension, so "/p/.jpg" becomes
// "/p/s.jpg".
TEST(OutputNameFor, ReplacesOnlyTheFileNamesLastExtension) {
    const struct {
        const char* path;
        const char* output;
    } cases[] = {
        {"/p/IMG_0001.JPG", "/p/IMG_0001s.jpg"},
        {"/p/a.b.jpg", "/p/a.bs.jpg"},
        {"/p.d/IMG_0001.JPG", "/p.d/IMG_0001s.jpg"},
        {"/p.d/README", ""},
        {"/p/.jpg", "/p/s.jpg"},
        {"IMG.jpg", "IMGs.jpg"},
        {"noextension", ""},
    };
    for (const auto& item : cases)
        EXPECT_EQ(OutputNameFor(item.path, "s.jpg"), item.output) << item.path;
}

// The number goes before the last dot of the file name, or at the end when the file name has none;
// dots in folders never count.
TEST(NumberedName, GoesBeforeTheExtensionOfTheName) {
    EXPECT_EQ(NumberedName("/p/IMG_1s.jpg", 2), "/p/IMG_1s_2.jpg");
    EXPECT_EQ(NumberedName("/p.d/name", 1), "/p.d/name_1");
    EXPECT_EQ(NumberedName("a.b.jpg", 10), "a.b_10.jpg");
}

}  // namespace
}  // namespace snapkeep::files

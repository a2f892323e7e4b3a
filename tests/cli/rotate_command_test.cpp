/*
 * Runs the rotate subcommand of the command-line tool on JPEG files written into a scratch folder,
 * then checks its exit status, standard output, standard error and the files it leaves behind.
 * Each test makes its photos through the fixture and calls Run with an operation, options and
 * paths. It then decodes what was written to compare sizes or where the bright corner lies. Status
 * 0 means every photo was done, 1 that some file failed while the others were still handled, and 2
 * a usage error.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_command_fixture.h"
#include "support/jpeg_fixture.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

class CliRotate : public CliCommandTest {
protected:
    CliRotate() : CliCommandTest("rotate") {}

    // Writes a 64 by 48 picture whose EXIF block comes first, so a quarter turn shows up as width
    // 48 and the keep test can find that block at the start of the file.
    std::string Photo(const std::string& name) const {
        return m_photos.WriteFile(name, EncodeExifFirstJpeg(PhotoLikePicture(64, 48))).string();
    }
};

// The sideways photo is mirrored as it is displayed, not as its pixels are stored: the written
// file is 64 by 32 and its bright corner ends up at the top right.
TEST_F(CliRotate, ATurnedPhotoIsMirroredAsItIsShown) {
    const std::string photo = m_photos.WriteFile("side.jpg", SidewaysCornerPhoto()).string();
    ASSERT_EQ(Run({"hflip", photo}).status, 0);
    const RgbPicture picture = DecodeJpeg(ReadWholeFile(photo));
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 32);
    EXPECT_EQ(BrightCorner(picture, 8), Corner::TopRight);
}

// With --keep the photo stays byte for byte as it was, and the turned copy goes beside it as the
// stem plus r with a lower-case .jpg, here IMG_0001r.jpg, whose path is the only output line.
TEST_F(CliRotate, KeepWritesTheTurnedCopyBesideThePhoto) {
    const std::string photo = Photo("IMG_0001.JPG");
    const std::string original = ReadWholeFile(photo);
    const ProcessResult result = Run({"90", "--keep", photo});
    EXPECT_EQ(result.status, 0) << result.err;
    const fs::path copy = m_photos.Path() / "IMG_0001r.jpg";
    EXPECT_EQ(result.out, copy.string() + "\n");
    EXPECT_EQ(ReadWholeFile(photo), original);
    const std::string turned = ReadWholeFile(copy);
    EXPECT_EQ(DecodeJpeg(turned).width, 48);
    EXPECT_EQ(DecodeJpeg(turned).height, 64);
    // The EXIF block stays first and unchanged.
    const std::size_t exifSize = 2 + ((static_cast<unsigned char>(original[4]) << 8) | static_cast<unsigned char>(original[5]));
    // Bytes 4 and 5 hold the big-endian length of the first segment, which counts those two bytes
    // but not the segment's two-byte marker, so exifSize adds 2 for that marker and the comparison
    // adds 2 more for the start-of-image marker; a length of 300 compares the first 304 bytes.
    EXPECT_TRUE(turned.compare(0, 2 + exifSize, original, 0, 2 + exifSize) == 0);
}

TEST_F(CliRotate, EveryOperationWithoutKeepTurnsThePhotoInPlace) {
    // Each operation is paired with the width it must give from 64 by 48: the quarter turns and
    // both transposes swap it to 48, while 180 and the flips keep 64.
    const std::vector<std::pair<std::string, int>> operations = {
        {"90", 48}, {"270", 48}, {"180", 64}, {"vflip", 64}, {"hflip", 64}, {"transpose", 48}, {"transverse", 48}};
    for (const auto& [operation, width] : operations) {
        const std::string photo = Photo("a.jpg");
        const std::string original = ReadWholeFile(photo);
        const ProcessResult result = Run({operation, photo});
        EXPECT_EQ(result.status, 0) << operation << ": " << result.err;
        EXPECT_NE(ReadWholeFile(photo), original) << operation;
        EXPECT_EQ(DecodeJpeg(ReadWholeFile(photo)).width, width) << operation;
        // ar.jpg is the name --keep would give the copy; without --keep nothing may appear there.
        EXPECT_FALSE(fs::exists(m_photos.Path() / "ar.jpg")) << operation;
    }
}

// A file the user already keeps at ar.jpg must come through an in-place turn unchanged, and a
// folder holding exactly two entries shows no other file was left behind.
TEST_F(CliRotate, InPlaceNeverTouchesTheUsersFileNamedLikeTheTemporary) {
    const std::string photo = Photo("a.jpg");
    const fs::path users = m_photos.WriteFile("ar.jpg", "the user's own picture");
    ASSERT_EQ(Run({"180", photo}).status, 0);
    EXPECT_EQ(ReadWholeFile(users), "the user's own picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_photos.Path()), fs::directory_iterator()), 2);
}

// Each failing path is named with its reason and the good photo is still turned. The folder keeps
// exactly the three files written for the test, so no output or leftover appears for any failure.
TEST_F(CliRotate, FailuresLeavePhotosAndTheOthersAreStillDone) {
    const std::string text = m_photos.WriteFile("notes.jpg", "not a photo").string();
    const std::string bare = Photo("noextension");
    const std::string missing = (m_photos.Path() / "missing.jpg").string();
    const std::string good = Photo("good.jpg");
    const std::string goodBefore = ReadWholeFile(good);
    const ProcessResult result = Run({"270", missing, text, bare, good});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(missing + ": no such file"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(text + ": not a JPEG file, or damaged"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(bare + ": the file name has no extension"), std::string::npos) << result.err;
    EXPECT_EQ(ReadWholeFile(text), "not a photo");
    EXPECT_NE(ReadWholeFile(good), goodBefore);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_photos.Path()), fs::directory_iterator()), 3);
}

TEST_F(CliRotate, UnwritableCopyIsReported) {
    const std::string photo = Photo("a.jpg");
    fs::create_directory(m_photos.Path() / "ar.jpg");  // a folder where the copy should go
    const ProcessResult result = Run({"90", "--keep", photo});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(photo + ": cannot write " + (m_photos.Path() / "ar.jpg").string() +
                              ": is a folder, not a file"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(fs::is_directory(m_photos.Path() / "ar.jpg"));
}

// Each list is a usage error with status 2: 45 is no operation, the next has no photo, the next
// has no arguments, and --force is an option the command does not take.
TEST_F(CliRotate, BadArgumentsAreUsageErrors) {
    const std::string photo = Photo("a.jpg");
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"45", photo}, {"90"}, {}, {"90", "--force", photo}}) {
        const ProcessResult result = Run(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("usage: snapkeep-cli rotate"), std::string::npos) << result.err;
    }
}

// --keep: an earlier file at <name>r.jpg goes to the trash; two photos that would write one
// copy never overwrite each other; a photo's own name is never an output of another.
TEST_F(CliRotate, KeepNeverDestroysAFileAtTheCopysName) {
    const std::string photo = Photo("P.JPG");
    const fs::path other = m_photos.WriteFile("Pr.jpg", "a different photo");
    const std::string twin = Photo("Pr.JPG");  // its own copy would be Prr.jpg; P.JPG's is Pr.jpg
    // Trace: the first P.JPG claims Pr.jpg after the file already there is trashed; the second
    // P.JPG finds Pr.jpg taken in this batch and gets Pr_1.jpg; Pr.JPG writes Prr.jpg.
    const ProcessResult result = Run({"90", "--keep", photo, photo, twin});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, other.string() + "\n" + PathOf("Pr_1.jpg") + "\n" + PathOf("Prr.jpg") + "\n");
    // Only the earlier file is trashed; Pr_1.jpg is a fresh name, so the second copy brings no
    // message.
    EXPECT_EQ(result.err, "snapkeep-cli rotate: " + other.string() + " was there already; moved it to the trash as " +
                              Trashed("Pr.jpg").string() + "\n");
    EXPECT_EQ(ReadWholeFile(Trashed("Pr.jpg")), "a different photo");
    // With --keep the photo itself never changes, so both copies come from the same unturned P.JPG
    // and match.
    EXPECT_EQ(ReadWholeFile(other), ReadWholeFile(PathOf("Pr_1.jpg")));
}

// Several photos, and one named twice: every turn happens, each on the result of the one before.
TEST_F(CliRotate, EveryTurnOfABatchHappens) {
    const std::string first = Photo("a.jpg");
    const std::string second = Photo("b.jpg");
    // a.jpg is named twice, so it turns from 64 wide to 48 and back to 64, and each run prints its
    // path in the order given.
    const ProcessResult result = Run({"90", first, second, first});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, first + "\n" + second + "\n" + first + "\n");
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(first)).width, 64);  // turned twice
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(second)).width, 48);
}

// Reading a pipe, a link to /dev/zero or a link to itself could block or never end. Each is
// refused with its reason, whether the second argument is --keep or a bare --, and nothing else
// reaches standard error.
TEST_F(CliRotate, PipesDevicesAndLinkLoopsAreRefusedAtOnce) {
    const fs::path pipe = m_photos.Path() / "X.JPG";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path zero = m_photos.Path() / "Z.JPG";
    fs::create_symlink("/dev/zero", zero);
    const fs::path loop = m_photos.Path() / "L.JPG";
    fs::create_symlink("L.JPG", loop);
    for (const char* keep : {"--keep", "--"}) {
        const ProcessResult result = Run({"90", keep, pipe.string(), zero.string(), loop.string()});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "snapkeep-cli rotate: " + pipe.string() + ": not a regular file (a pipe, device or socket)\n" +
                                  "snapkeep-cli rotate: " + zero.string() + ": not a regular file (a pipe, device or socket)\n" +
                                  "snapkeep-cli rotate: " + loop.string() + ": a loop of symbolic links\n");
    }
}

// A hard link gives the photo a second name, and turning it in place would leave backup.jpg with
// the old picture. The command therefore writes nothing and reports why with status 1.
TEST_F(CliRotate, APhotoWithOtherNamesIsLeftWithAMessage) {
    const std::string photo = Photo("a.jpg");
    const std::string original = ReadWholeFile(photo);
    fs::create_hard_link(photo, PathOf("backup.jpg"));
    const ProcessResult result = Run({"90", photo});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "snapkeep-cli rotate: " + photo + ": cannot write " + photo +
                              ": the file has other names (hard links) that would keep the old picture\n");
    EXPECT_EQ(ReadWholeFile(photo), original);
}

}  // namespace
}  // namespace snapkeep::testing

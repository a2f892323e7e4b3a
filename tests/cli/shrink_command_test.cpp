/*
 * Runs the shrink subcommand of the command-line tool and checks the smaller JPEGs it writes, its
 * exit status and its messages. Outputs go beside each photo as the stem plus s, or into the --out
 * folder. Scale and quality come from the options or else from a profile the fixture writes, and
 * colour adjustment follows the profile's Color setting unless --color or --no-color overrides it.
 * Batch tests check that bad files are reported while the others still get done, that repeated
 * output names get _1 and _2, and that a file already at an output name goes to the trash.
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

class CliShrink : public CliCommandTest {
protected:
    CliShrink() : CliCommandTest("shrink") {}

    // Writes a plain encoded picture, 64 by 48 unless told otherwise, so the expected sizes below
    // are these sizes divided by the scale.
    std::string Photo(const std::string& name, int width = 64, int height = 48) const {
        return m_photos.WriteFile(name, EncodeJpeg(PhotoLikePicture(width, height))).string();
    }
};

// Scale 2 halves the picture as displayed, from 64 by 32 to 32 by 16, with the bright corner
// upright at the top left; the absence of any Exif text shows the metadata is not carried into the
// output.
TEST_F(CliShrink, ATurnedPhotoIsShrunkUpright) {
    const std::string photo = m_photos.WriteFile("side.jpg", SidewaysCornerPhoto()).string();
    ASSERT_EQ(Run({"--scale", "2", "--no-color", photo}).status, 0);
    const std::string written = ReadWholeFile(PathOf("sides.jpg"));
    EXPECT_EQ(written.find("Exif"), std::string::npos);
    const RgbPicture picture = DecodeJpeg(written);
    EXPECT_EQ(picture.width, 32);
    EXPECT_EQ(picture.height, 16);
    EXPECT_EQ(BrightCorner(picture, 4), Corner::TopLeft);
}

TEST_F(CliShrink, WritesBesideThePhotoWithTheProfilesScaleAndQuality) {
    const std::string photo = Photo("IMG_0001.JPG");
    const ProcessResult result = Run({photo});
    EXPECT_EQ(result.status, 0) << result.err;
    // The output name is the stem plus s with a lower-case .jpg, even for an upper-case .JPG.
    const fs::path output = m_photos.Path() / "IMG_0001s.jpg";
    EXPECT_EQ(result.out, output.string() + "\n");
    const RgbPicture shrunk = DecodeJpeg(ReadWholeFile(output));
    EXPECT_EQ(shrunk.width, 32);  // a fresh profile shrinks to 1/2
    EXPECT_EQ(shrunk.height, 24);
}

// On a terminal a long run tells how far it is on one line of standard error, written over in
// place and taken away before each result; a pipe gets the results alone.
TEST_F(CliShrink, ShowsItsProgressOnATerminalOnly) {
    const std::vector<std::string> photos = {Photo("a.jpg"), Photo("b.jpg"), Photo("c.jpg")};
    std::vector<std::string> arguments = {"--no-color"};
    arguments.insert(arguments.end(), photos.begin(), photos.end());

    // Through a pipe standard error stays empty, with no progress line at all.
    const ProcessResult piped = Run(arguments);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");

    // RunOnTerminal needs the script tool; without it only the piped half is checked.
    if (!CanRunOnTerminal())
        GTEST_SKIP() << "script (util-linux) is not installed";
    const ProcessResult shown = RunOnTerminal(arguments);
    EXPECT_EQ(shown.status, 0) << shown.out;
    // A carriage return followed by ESC [ K goes back to the start of the line and clears it, so
    // each update overwrites the last; 3/3 is the final count for three photos.
    EXPECT_NE(shown.out.find("\r\x1b[K3/3 photos, "), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find(" a second"), std::string::npos) << shown.out;
    // Each result stands on a line of its own, the progress line taken away before it.
    EXPECT_NE(shown.out.find("\r\x1b[K" + PathOf("bs.jpg")), std::string::npos) << shown.out;
    // The line is taken away at the end.
    EXPECT_EQ(shown.out.substr(shown.out.size() - 4), "\r\x1b[K");
}

// The settings reader is a module beside the executable; a tool copied without it must say so
// rather than shrink with settings it never read.
TEST_F(CliShrink, FailsClearlyWithoutItsSettingsReader) {
    // Only the executable is copied into a bin folder under the test home, without the module it
    // expects beside it, and HOME points at that test home.
    const fs::path lonely = m_home.Path() / "bin" / "snapkeep-cli";
    fs::create_directories(lonely.parent_path());
    fs::copy_file(SNAPKEEP_CLI_PATH, lonely);
    const std::string photo = Photo("IMG_0002.JPG");
    const ProcessResult result = RunProcess({lonely.string(), "shrink", photo},
                                            {"HOME=" + m_home.Path().string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot load the settings reader"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(m_photos.Path() / "IMG_0002s.jpg"));
}

TEST_F(CliShrink, ScaleQualityAndOutputFolderFromTheOptions) {
    const std::string photo = Photo("a.b.jpg");
    const fs::path out = m_photos.Path() / "small" / "er";
    // Scale 8 takes 64 by 48 to 8 by 6, and the command itself creates the nested out folder
    // small/er, which the test never made.
    const ProcessResult result = Run({"--scale", "8", "--quality", "30", "--out", out.string(), photo});
    EXPECT_EQ(result.status, 0) << result.err;
    const RgbPicture shrunk = DecodeJpeg(ReadWholeFile(out / "a.bs.jpg"));  // only the last extension goes
    EXPECT_EQ(shrunk.width, 8);
    EXPECT_EQ(shrunk.height, 6);
}

TEST_F(CliShrink, ProfileScaleIsUsedWithoutTheOption) {
    // With no --scale, CompressDenom=4 in the profile gives 64 / 4 = 16.
    WriteProfile("CompressDenom=4\nCompressRate=90\n");
    const std::string photo = Photo("p.jpg");
    ASSERT_EQ(Run({photo}).status, 0);
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(m_photos.Path() / "ps.jpg")).width, 16);
}

TEST_F(CliShrink, ColorAppliesTheProfilesAdjustment) {
    WriteProfile("Hue=120\nSaturation=0\nValue=0\nColor=0\n");
    // A flat red 32 by 32 picture of 220, 30, 30 is read back at its centre (16, 16); scale 1 and
    // quality 100 keep the colours close enough for the thresholds.
    const std::string photo = m_photos.WriteFile("red.jpg", EncodeJpeg(FlatPicture(32, 32, 220, 30, 30), {100})).string();
    ASSERT_EQ(Run({"--scale", "1", "--quality", "100", photo}).status, 0);
    const RgbPicture plain = DecodeJpeg(ReadWholeFile(m_photos.Path() / "reds.jpg"));
    // The profile says Color=0, so the first run leaves the red alone, and --color then applies
    // the profile's hue of 120.
    ASSERT_EQ(Run({"--scale", "1", "--quality", "100", "--color", photo}).status, 0);
    const RgbPicture turned = DecodeJpeg(ReadWholeFile(m_photos.Path() / "reds.jpg"));
    EXPECT_GT(plain.At(16, 16)[0], 200);
    EXPECT_LT(plain.At(16, 16)[1], 50);
    // 120 degrees round the circle turns red into green.
    EXPECT_LT(turned.At(16, 16)[0], 60);
    EXPECT_GT(turned.At(16, 16)[1], 180);
}

TEST_F(CliShrink, TheColorSettingIsFollowedAndTheOptionsOverrideIt) {
    // Each run writes reds.jpg again and each check reads the latest one. With Color=1 the setting
    // alone turns the picture green and --no-color keeps it red; with Color=0 only --color turns
    // it green.
    WriteProfile("Hue=120\nSaturation=0\nValue=0\nColor=1\n");
    const std::string photo = m_photos.WriteFile("red.jpg", EncodeJpeg(FlatPicture(32, 32, 220, 30, 30), {100})).string();
    const fs::path output = m_photos.Path() / "reds.jpg";
    ASSERT_EQ(Run({"--scale", "1", "--quality", "100", photo}).status, 0);
    EXPECT_GT(DecodeJpeg(ReadWholeFile(output)).At(16, 16)[1], 180);  // turned green by the setting
    ASSERT_EQ(Run({"--scale", "1", "--quality", "100", "--no-color", photo}).status, 0);
    EXPECT_GT(DecodeJpeg(ReadWholeFile(output)).At(16, 16)[0], 200);  // left red
    EXPECT_LT(DecodeJpeg(ReadWholeFile(output)).At(16, 16)[1], 50);

    WriteProfile("Hue=120\nSaturation=0\nValue=0\nColor=0\n");
    ASSERT_EQ(Run({"--scale", "1", "--quality", "100", photo}).status, 0);
    EXPECT_LT(DecodeJpeg(ReadWholeFile(output)).At(16, 16)[1], 50);
    ASSERT_EQ(Run({"--scale", "1", "--quality", "100", "--color", photo}).status, 0);
    EXPECT_GT(DecodeJpeg(ReadWholeFile(output)).At(16, 16)[1], 180);
}

// The missing, non-JPEG, extensionless and folder inputs each get their own message and status 1.
// good.jpg is still shrunk, and notes.jpg leaves no notess.jpg.
TEST_F(CliShrink, BadFilesAreReportedAndTheOthersStillDone) {
    const std::string good = Photo("good.jpg");
    const std::string text = m_photos.WriteFile("notes.jpg", "not a photo").string();
    const std::string bare = Photo("noextension");
    const std::string missing = (m_photos.Path() / "missing.jpg").string();
    const std::string folder = PathOf("album.jpg");
    fs::create_directory(folder);
    const ProcessResult result = Run({missing, text, bare, folder, good});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(missing + ": no such file"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(text + ": not a JPEG file, or damaged"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(bare + ": the file name has no extension"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(folder + ": is a folder, not a file"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::exists(m_photos.Path() / "goods.jpg"));
    EXPECT_FALSE(fs::exists(m_photos.Path() / "notess.jpg"));
}

TEST_F(CliShrink, UnwritableOutputFails) {
    const std::string photo = Photo("a.jpg");
    const std::string plainFile = m_photos.WriteFile("plain", "x").string();
    // --out names a folder under a plain file, which cannot be made, and the single message
    // carries the full path that was tried, plainFile/sub/as.jpg.
    const ProcessResult result = Run({"--out", plainFile + "/sub", photo});
    EXPECT_EQ(result.status, 1);
    // Told once, with its reason.
    EXPECT_EQ(result.err, "snapkeep-cli shrink: " + photo + ": cannot write " + plainFile +
                              "/sub/as.jpg: a part of the path is not a folder\n");
}

// A setting the pad could not have stored is taken by the decoder's rule, not reported as the option's fault.
TEST_F(CliShrink, AnOddScaleSettingFollowsTheDecodersRule) {
    // CompressDenom=3 is refused as --scale, yet from the profile it gives 32, half of 64 rather
    // than a third; Value at the largest 32-bit int with Color=1 must not fail the run either.
    WriteProfile("CompressDenom=3\nValue=2147483647\nColor=1\n");
    const ProcessResult result = Run({Photo("p.jpg")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(m_photos.Path() / "ps.jpg")).width, 32);
}

// A different file already at the output name goes to the trash, and the tool says so.
TEST_F(CliShrink, AFileAtTheOutputNameGoesToTheTrash) {
    const std::string photo = Photo("dog.jpg");
    const fs::path other = m_photos.WriteFile("dogs.jpg", "a different photo");
    // At scale 1 the output is 64 wide, and the text that was at dogs.jpg survives in the trash
    // with a .trashinfo record under Trash/info.
    const ProcessResult result = Run({"--scale", "1", photo});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "snapkeep-cli shrink: " + other.string() + " was there already; moved it to the trash as " +
                              Trashed("dogs.jpg").string() + "\n");
    EXPECT_EQ(ReadWholeFile(Trashed("dogs.jpg")), "a different photo");
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(other)).width, 64);
    EXPECT_TRUE(fs::exists(m_home.Path() / "data" / "Trash" / "info" / "dogs.jpg.trashinfo"));
}

// Two photos of one name from two folders into one output folder: the later takes NAME_1.
TEST_F(CliShrink, PhotosOfOneNameInOneBatchNeverOverwriteEachOther) {
    const std::string first = m_photos.WriteFile("a/IMG_0001.JPG", EncodeJpeg(PhotoLikePicture(64, 48))).string();
    const std::string second = m_photos.WriteFile("b/IMG_0001.JPG", EncodeJpeg(PhotoLikePicture(32, 16))).string();
    const fs::path out = m_photos.Path() / "out";
    // Trace: the first a/IMG_0001.JPG takes IMG_0001s.jpg, the b/ photo finds that name taken and
    // gets _1, and a/ again gets _2. The widths 64, 32 and 64 show which input went where, and the
    // empty error stream shows no output of the batch was trashed.
    const ProcessResult result = Run({"--scale", "1", "--out", out.string(), first, second, first});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, (out / "IMG_0001s.jpg").string() + "\n" + (out / "IMG_0001s_1.jpg").string() + "\n" +
                              (out / "IMG_0001s_2.jpg").string() + "\n");
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(out / "IMG_0001s.jpg")).width, 64);
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(out / "IMG_0001s_1.jpg")).width, 32);
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(out / "IMG_0001s_2.jpg")).width, 64);
    EXPECT_EQ(result.err, "");
}

// A link planted at the output name is replaced, not written through.
TEST_F(CliShrink, NeverWritesThroughALinkAtTheOutputName) {
    const std::string photo = Photo("a.jpg");
    const fs::path target = m_photos.WriteFile("precious.txt", "someone's file");
    // as.jpg is a link to precious.txt: afterwards the output is a real file, the target keeps its
    // text, and the link itself sits in the trash.
    fs::create_symlink(target, m_photos.Path() / "as.jpg");
    const ProcessResult result = Run({photo});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(fs::is_symlink(m_photos.Path() / "as.jpg"));
    EXPECT_EQ(ReadWholeFile(target), "someone's file");
    EXPECT_TRUE(fs::is_symlink(Trashed("as.jpg")));
}

// Pipes, devices and link loops are refused at once with their reason; the rest is still done.
TEST_F(CliShrink, WhatIsNotAFileIsRefusedWithoutWaiting) {
    const fs::path pipe = m_photos.Path() / "X.JPG";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path zero = m_photos.Path() / "Z.JPG";
    fs::create_symlink("/dev/zero", zero);
    const fs::path loop = m_photos.Path() / "L.JPG";
    fs::create_symlink("L.JPG", loop);
    const std::string good = Photo("good.jpg");
    // The pipe, the link to /dev/zero and the self-link each get one refusal line, and goods.jpg
    // is still the only output.
    const ProcessResult result = Run({pipe.string(), zero.string(), loop.string(), good});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "snapkeep-cli shrink: " + pipe.string() + ": not a regular file (a pipe, device or socket)\n" +
                              "snapkeep-cli shrink: " + zero.string() + ": not a regular file (a pipe, device or socket)\n" +
                              "snapkeep-cli shrink: " + loop.string() + ": a loop of symbolic links\n");
    EXPECT_EQ(result.out, (m_photos.Path() / "goods.jpg").string() + "\n");
}

// A photo cut short is shrunk as far as it goes, and said to be damaged.
TEST_F(CliShrink, ADamagedPhotoIsWrittenAndReported) {
    const std::string good = EncodeJpeg(PhotoLikePicture(64, 256));
    // Half the data followed by FF D9, the end-of-image marker, makes a truncated photo, which is
    // still written at its full 256 rows and reported as damaged.
    const std::string cut = m_photos.WriteFile("cut.jpg", good.substr(0, good.size() / 2) + "\xFF\xD9").string();
    // The header claims 65500 by 65500, about 4290 megapixels, which is over the 500 limit, so no
    // huges.jpg is written.
    const std::string huge = m_photos.WriteFile("huge.jpg", WithClaimedSize(good, 65500, 65500)).string();
    const ProcessResult result = Run({"--scale", "1", cut, huge});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "snapkeep-cli shrink: " + cut +
                              ": damaged (its data is cut short or corrupt); written as far as it could be read\n" +
                              "snapkeep-cli shrink: " + huge + ": the picture is too large (more than 500 megapixels)\n");
    EXPECT_EQ(result.out, (m_photos.Path() / "cuts.jpg").string() + "\n");
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(m_photos.Path() / "cuts.jpg")).height, 256);
    EXPECT_FALSE(fs::exists(m_photos.Path() / "huges.jpg"));
}

TEST_F(CliShrink, BadOptionsAreUsageErrors) {
    const std::string photo = Photo("a.jpg");
    // Each case is a usage error: scale 3 and x are refused, quality 101 is out of range, --bogus
    // is unknown, --quality lacks its value and any photo, the empty list names nothing, and
    // --color conflicts with --no-color.
    const std::vector<std::vector<std::string>> cases = {
        {"--scale", "3", photo}, {"--scale", "x", photo}, {"--quality", "101", photo},
        {"--bogus", photo},      {"--quality"},           {},
        {"--color", "--no-color", photo},
    };
    for (const auto& arguments : cases) {
        const ProcessResult result = Run(arguments);
        EXPECT_EQ(result.status, 2) << (arguments.empty() ? "" : arguments.front());
        EXPECT_NE(result.err.find("usage: snapkeep-cli shrink"), std::string::npos) << result.err;
    }
    // No case wrote as.jpg, so a usage error ends the run before any output appears.
    EXPECT_FALSE(fs::exists(m_photos.Path() / "as.jpg"));
}

}  // namespace
}  // namespace snapkeep::testing

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli_command_fixture.h"
#include "core/exif/exif_types.h"
#include "support/deep_folders.h"
#include "support/exif_builder.h"
#include "support/file_times.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

class OrganizeCommandTest : public CliCommandTest {
protected:
    OrganizeCommandTest() : CliCommandTest("organize") {}

    // A photo with an EXIF date, a TIFF without EXIF and a text file.
    void WriteExampleCard() const {
        m_photos.WriteFile("card/IMG_0001.JPG", PhotoTaken("2004:07:12 21:00:00"));
        ASSERT_TRUE(SetLastWriteDay(m_photos.WriteFile("card/sub/scan.tif", "no exif"), 2005, 3, 3));
        m_photos.WriteFile("card/notes.txt", "not a photo");
    }
};

TEST_F(OrganizeCommandTest, FilesEachPhotoUnderItsShootingDay) {
    WriteExampleCard();

    const ProcessResult result = Run({PathOf("card"), "--to", PathOf("save")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(SortedLines(result.out),
              std::vector<std::string>({
                  "2 photos: 2 copied, 0 already filed, 0 kept beside, 0 failed, 0 skipped (no date)",
                  "2004:07:12\tExif\t" + PathOf("card/IMG_0001.JPG") + "\t" + PathOf("save/2004年/07月/12日/IMG_0001.JPG"),
                  "2005:03:03\tFile\t" + PathOf("card/sub/scan.tif") + "\t" + PathOf("save/2005年/03月/03日/scan.tif"),
              }));
    EXPECT_EQ(ReadWholeFile(PathOf("save/2004年/07月/12日/IMG_0001.JPG")), PhotoTaken("2004:07:12 21:00:00"));
    EXPECT_EQ(ReadWholeFile(PathOf("save/2005年/03月/03日/scan.tif")), "no exif");
    EXPECT_TRUE(fs::exists(PathOf("card/IMG_0001.JPG")));

    const ProcessResult again = Run({PathOf("card"), "--to", PathOf("save")});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("2 photos: 0 copied, 2 already filed"), std::string::npos) << again.out;
}

// On a terminal the run tells how far it is on a line of its own, taken away at the end; a pipe
// gets the results alone.
TEST_F(OrganizeCommandTest, ShowsItsProgressOnATerminalOnly) {
    WriteExampleCard();
    const ProcessResult piped = Run({PathOf("card"), "--to", PathOf("piped")});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    if (!CanRunOnTerminal())
        GTEST_SKIP() << "script (util-linux) is not installed";
    const ProcessResult shown = RunOnTerminal({PathOf("card"), "--to", PathOf("shown")});
    EXPECT_EQ(shown.status, 0) << shown.out;
    EXPECT_NE(shown.out.find("\r\x1b[K2/2 photos"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\r\x1b[K2 photos: 2 copied"), std::string::npos) << shown.out;
}

TEST_F(OrganizeCommandTest, ClassicFilesOnlyTheOldExtensionsAndModernTheRawFileBesideItsJpeg) {
    WriteExampleCard();
    ASSERT_TRUE(SetLastWriteDay(m_photos.WriteFile("card/IMG_0001.CR2", "raw"), 2004, 7, 12));
    ASSERT_TRUE(SetLastWriteDay(m_photos.WriteFile("card/MVI_0002.MOV", "movie"), 2004, 7, 13));

    const ProcessResult classic = Run({PathOf("card"), "--to", PathOf("classic"), "--classic"});
    const ProcessResult modern = Run({PathOf("card"), "--to", PathOf("modern")});

    EXPECT_EQ(classic.status, 0) << classic.err;
    EXPECT_NE(classic.out.find("2 photos: 2 copied"), std::string::npos) << classic.out;
    EXPECT_EQ(NamesIn(PathOf("classic/2004年/07月/12日")), std::vector<std::string>({"IMG_0001.JPG"}));
    EXPECT_FALSE(fs::exists(PathOf("classic/2004年/07月/13日")));
    EXPECT_EQ(modern.status, 0) << modern.err;
    EXPECT_NE(modern.out.find("4 photos: 4 copied"), std::string::npos) << modern.out;
    EXPECT_EQ(NamesIn(PathOf("modern/2004年/07月/12日")), std::vector<std::string>({"IMG_0001.CR2", "IMG_0001.JPG"}));
    EXPECT_EQ(ReadWholeFile(PathOf("modern/2004年/07月/13日/MVI_0002.MOV")), "movie");
}

TEST_F(OrganizeCommandTest, TheSaveFolderSettingIsTheDefaultDestination) {
    WriteExampleCard();
    WriteProfile("BasePath=" + PathOf("library") + "\n");

    const ProcessResult result = Run({PathOf("card")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::exists(PathOf("library/2004年/07月/12日/IMG_0001.JPG")));
    EXPECT_TRUE(fs::exists(PathOf("library/2005年/03月/03日/scan.tif")));
}

TEST_F(OrganizeCommandTest, ADryRunListsWhereEachPhotoWouldGoAndCopiesNothing) {
    WriteExampleCard();

    const ProcessResult result = Run({PathOf("card"), "--to", PathOf("save"), "--dry-run"});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("2004:07:12\tExif\t" + PathOf("card/IMG_0001.JPG") + "\t" +
                              PathOf("save/2004年/07月/12日/IMG_0001.JPG") + "\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("2 photos (dry run: nothing copied)"), std::string::npos) << result.out;
    EXPECT_FALSE(fs::exists(PathOf("save")));
}

TEST_F(OrganizeCommandTest, RefusesWhatTheWizardRefusesWithItsMessages) {
    fs::create_directories(PathOf("Snapkeep/2004年"));
    struct Case {
        std::string source;
        const char* message;  // empty when the source is accepted
    };
    const Case cases[] = {
        {"", "整理する写真の元フォルダを指定してください。"},
        {PathOf("Snapkeep"), "元フォルダは保存フォルダと同一パスは指定出来ません。"},
        {PathOf("Snapkeep/"), "元フォルダは保存フォルダと同一パスは指定出来ません。"},
        {PathOf("Snapkeep/2004年"), "元フォルダは保存フォルダと同一パスは指定出来ません。"},
        {PathOf("card/../Snapkeep"), "元フォルダは保存フォルダと同一パスは指定出来ません。"},
        {PathOf("Snapkeep2"), ""},
    };
    fs::create_directories(PathOf("Snapkeep2"));
    for (const Case& testCase : cases) {
        const ProcessResult result = Run({testCase.source, "--to", PathOf("Snapkeep")});
        if (*testCase.message == '\0') {
            EXPECT_EQ(result.status, 0) << testCase.source << ": " << result.err;
            continue;
        }
        EXPECT_EQ(result.status, 1) << testCase.source;
        EXPECT_EQ(result.out, "") << testCase.source;
        EXPECT_EQ(result.err, std::string("snapkeep-cli organize: ") + testCase.message + "\n") << testCase.source;
    }
}

TEST_F(OrganizeCommandTest, APhotoWithoutADateIsSkippedAndFailuresAreCounted) {
    fs::create_directories(PathOf("card"));
    fs::create_symlink(PathOf("gone.JPG"), PathOf("card/DSC00001.JPG"));
    m_photos.WriteFile("card/IMG_0001.JPG", PhotoTaken("2004:07:12 21:00:00"));
    m_photos.WriteFile("save/2004年", "a file where the year folder belongs");

    const ProcessResult result = Run({PathOf("card"), "--to", PathOf("save")});

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("\tError\t" + PathOf("card/DSC00001.JPG") + "\tskipped\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(PathOf("card/IMG_0001.JPG") + "\tfailed: cannot make the day folder"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("2 photos: 0 copied, 0 already filed, 0 kept beside, 1 failed, 1 skipped (no date)"),
              std::string::npos)
        << result.out;
}

TEST_F(OrganizeCommandTest, ALinkNamedLikeAPhotoIsToldNeverCopiedAndNamesKeepToTheirLine) {
    m_photos.WriteFile("elsewhere/IMG_0002.JPG", PhotoTaken("2004:07:12 21:00:00"));
    fs::create_directories(PathOf("card"));
    fs::create_symlink(PathOf("elsewhere/IMG_0002.JPG"), PathOf("card/IMG_0002.JPG"));
    m_photos.WriteFile("card/A\tB.JPG", PhotoTaken("2004:07:12 21:00:00"));

    const ProcessResult result = Run({PathOf("card"), "--to", PathOf("save")});

    EXPECT_EQ(result.status, 1);
    const std::string failed = PathOf("card/IMG_0002.JPG") + "\tfailed: a symbolic link, which is not followed";
    EXPECT_EQ(SortedLines(result.out),
              std::vector<std::string>({
                  "2 photos: 1 copied, 0 already filed, 0 kept beside, 1 failed, 0 skipped (no date)",
                  "2004:07:12\tExif\t" + PathOf("card/A\\tB.JPG") + "\t" + PathOf("save/2004年/07月/12日/A\\tB.JPG"),
                  "2004:07:12\tExif\t" + failed,
              }));
    EXPECT_EQ(result.err, "snapkeep-cli organize: " + PathOf("card/IMG_0002.JPG") +
                              ": failed: a symbolic link, which is not followed\n");
    EXPECT_EQ(NamesIn(PathOf("save/2004年/07月/12日")), std::vector<std::string>({"A\tB.JPG"}));
}

// As date does, a folder of the tree that cannot be read is named with the reason, and the run
// fails; the photos that could be read are still filed.
TEST_F(OrganizeCommandTest, AFolderOfTheTreeThatCannotBeReadIsNamedAndFailsTheRun) {
    m_photos.WriteFile("card/IMG_0001.JPG", PhotoTaken("2004:07:12 21:00:00"));
    const FoldersBeyondPathLimit deep(PathOf("card"));

    for (const bool dryRun : {true, false}) {
        std::vector<std::string> arguments = {PathOf("card"), "--to", PathOf("save")};
        if (dryRun)
            arguments.push_back("--dry-run");
        const ProcessResult result = Run(arguments);

        EXPECT_EQ(result.status, 1) << dryRun;
        EXPECT_EQ(result.err, "snapkeep-cli organize: " + deep.FirstTooLong() +
                                  ": cannot read the folder: the name is too long\n")
            << dryRun;
        EXPECT_NE(result.out.find(PathOf("card/IMG_0001.JPG") + "\t" + PathOf("save/2004年/07月/12日/IMG_0001.JPG")),
                  std::string::npos)
            << result.out;
    }
    EXPECT_TRUE(fs::exists(PathOf("save/2004年/07月/12日/IMG_0001.JPG")));
}

TEST_F(OrganizeCommandTest, AFolderThatCannotBeReadIsAnError) {
    const ProcessResult result = Run({PathOf("missing"), "--to", PathOf("save")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot read the folder"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace snapkeep::testing

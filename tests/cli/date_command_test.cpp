#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/deep_folders.h"
#include "support/exif_builder.h"
#include "support/file_times.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

class DateCommandTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& relative) const { return (m_folder.Path() / relative).string(); }

    TemporaryFolder m_folder;
};

TEST_F(DateCommandTest, ListsTheFoldersPhotosAsTheOrganizeWizardDoes) {
    m_folder.WriteFile("card/IMG_0001.JPG", PhotoTaken("2004:07:12 21:00:00"));
    const fs::path scan = m_folder.WriteFile("card/sub/scan.tif", "no exif here");
    ASSERT_TRUE(SetLastWriteDay(scan, 2005, 3, 3));
    m_folder.WriteFile("card/notes.txt", "not a photo");
    m_folder.WriteFile("card/.hidden.jpg", PhotoTaken("2001:01:01 00:00:00"));

    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "date", PathOf("card")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(SortedLines(result.out), std::vector<std::string>({
                                           "2004:07:12\tExif\t" + PathOf("card/IMG_0001.JPG"),
                                           "2005:03:03\tFile\t" + PathOf("card/sub/scan.tif"),
                                       }));
}

TEST_F(DateCommandTest, PrintsNamedPhotosInTheGivenOrder) {
    m_folder.WriteFile("b.jpg", PhotoTaken("2010:10:10 10:10:10"));
    const fs::path zero = m_folder.WriteFile("a.JPG", PhotoTaken("0000:00:00 00:00:00"));
    ASSERT_TRUE(SetLastWriteDay(zero, 2006, 11, 30));

    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "date", PathOf("b.jpg"), PathOf("a.JPG")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "2010:10:10\tExif\t" + PathOf("b.jpg") + "\n2006:11:30\tFile\t" + PathOf("a.JPG") + "\n");
}

// A name holding a tab or a newline keeps to its one line, written C-style.
TEST_F(DateCommandTest, ANameHoldingATabOrANewlineKeepsToItsOneLine) {
    m_folder.WriteFile("card/A\tB.JPG", PhotoTaken("2004:07:12 21:00:00"));
    m_folder.WriteFile("card/C\nD.JPG", PhotoTaken("2004:07:13 21:00:00"));

    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "date", PathOf("card")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(SortedLines(result.out), std::vector<std::string>({
                                           "2004:07:12\tExif\t" + PathOf("card/A\\tB.JPG"),
                                           "2004:07:13\tExif\t" + PathOf("card/C\\nD.JPG"),
                                       }));
}

TEST_F(DateCommandTest, BadInputIsReportedAndTheRestStillListed) {
    m_folder.WriteFile("good.jpg", PhotoTaken("2004:07:12 21:00:00"));
    m_folder.WriteFile("notes.txt", "text");

    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "date", PathOf("missing.jpg"), PathOf("notes.txt"),
                                             PathOf("notes.txt/below"), PathOf("good.jpg")});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "2004:07:12\tExif\t" + PathOf("good.jpg") + "\n");
    EXPECT_NE(result.err.find(PathOf("missing.jpg") + ": no such file or folder"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(PathOf("notes.txt") + ": not a photo"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(PathOf("notes.txt/below") + ": "), std::string::npos) << result.err;
}

// The same folder under both kinds: modern dates the raw files, movies and sidecars too, by
// their real extension; --classic lists what the organize wizard always took.
TEST_F(DateCommandTest, ClassicListsOnlyTheOldExtensionsAndModernEveryKind) {
    for (const char* name : {"IMG_0001.JPG", "IMG_0001.CR2", "IMG_0001.CR2.xmp", "MVI_0002.MP4", "IMG_0003.jpeg",
                             "shot.raw", "notes.txt"})
        ASSERT_TRUE(SetLastWriteDay(m_folder.WriteFile(std::string("card/") + name, "no exif"), 2005, 3, 3));
    const auto lineOf = [this](const char* name) { return "2005:03:03\tFile\t" + PathOf(std::string("card/") + name); };

    const ProcessResult modern = RunProcess({SNAPKEEP_CLI_PATH, "date", PathOf("card")});
    const ProcessResult classic = RunProcess({SNAPKEEP_CLI_PATH, "date", "--classic", PathOf("card")});
    const ProcessResult named = RunProcess({SNAPKEEP_CLI_PATH, "date", PathOf("card/IMG_0001.CR2"), "--classic"});

    EXPECT_EQ(modern.status, 0) << modern.err;
    EXPECT_EQ(SortedLines(modern.out),
              std::vector<std::string>({lineOf("IMG_0001.CR2"), lineOf("IMG_0001.CR2.xmp"), lineOf("IMG_0001.JPG"),
                                        lineOf("IMG_0003.jpeg"), lineOf("MVI_0002.MP4"), lineOf("shot.raw")}));
    EXPECT_EQ(classic.status, 0) << classic.err;
    EXPECT_EQ(SortedLines(classic.out), std::vector<std::string>({lineOf("IMG_0001.JPG"), lineOf("shot.raw")}));
    EXPECT_EQ(named.status, 1);
    EXPECT_NE(named.err.find(PathOf("card/IMG_0001.CR2") + ": not a photo"), std::string::npos) << named.err;
}

TEST_F(DateCommandTest, APhotoWhoseStatusCannotBeReadIsListedAsAnError) {
    fs::create_directories(PathOf("card"));
    fs::create_symlink(PathOf("gone.jpg"), PathOf("card/DSC00001.JPG"));

    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "date", PathOf("card")});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "\tError\t" + PathOf("card/DSC00001.JPG") + "\n");
    EXPECT_NE(result.err.find("cannot read"), std::string::npos) << result.err;
}

TEST_F(DateCommandTest, ADanglingLinkNamedDirectlyIsListedAsAnErrorToo) {
    fs::create_symlink(PathOf("gone.jpg"), PathOf("DSC00001.JPG"));
    m_folder.WriteFile("good.jpg", PhotoTaken("2004:07:12 21:00:00"));

    const ProcessResult result =
        RunProcess({SNAPKEEP_CLI_PATH, "date", PathOf("DSC00001.JPG"), PathOf("missing.jpg"), PathOf("good.jpg")});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "\tError\t" + PathOf("DSC00001.JPG") + "\n2004:07:12\tExif\t" + PathOf("good.jpg") + "\n");
    EXPECT_NE(result.err.find(PathOf("DSC00001.JPG") + ": cannot read"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(PathOf("missing.jpg") + ": no such file or folder"), std::string::npos) << result.err;
}

TEST_F(DateCommandTest, APhotoWithAJfifHeaderBeforeItsExifBlockGetsItsExifDate) {
    const fs::path photo = m_folder.WriteFile(
        "card/IMG_0002.JPG", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20) +
                                 ExifBuilder().AddAscii(Ifd::Ifd0, exif::kTagDateTime, "2004:07:12 21:00:00").BuildApp1() +
                                 "\xFF\xD9");
    ASSERT_TRUE(SetLastWriteDay(photo, 2005, 3, 3));

    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "date", PathOf("card")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "2004:07:12\tExif\t" + PathOf("card/IMG_0002.JPG") + "\n");
}

// A folder of the tree that cannot be read is named with the reason; the rest is still listed.
TEST_F(DateCommandTest, AnUnreadableFolderIsNamedAndTheRestListed) {
    const char* kSetpriv = "/usr/bin/setpriv";
    if (::geteuid() != 0 || ::access(kSetpriv, X_OK) != 0)
        GTEST_SKIP() << "needs the administrator and setpriv to run the tool as another user";
    m_folder.WriteFile("card/IMG_0001.JPG", PhotoTaken("2004:07:12 21:00:00"));
    m_folder.WriteFile("card/private/IMG_0002.JPG", PhotoTaken("2005:01:01 00:00:00"));
    ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(PathOf("card/private").c_str(), 0700), 0);

    const ProcessResult result = RunProcess(
        {kSetpriv, "--reuid=54321", "--regid=54321", "--clear-groups", SNAPKEEP_CLI_PATH, "date", PathOf("card")});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "2004:07:12\tExif\t" + PathOf("card/IMG_0001.JPG") + "\n");
    EXPECT_EQ(result.err, "snapkeep-cli date: " + PathOf("card/private") + ": cannot read the folder: permission denied\n");
}

// Folders whose paths are beyond the system's length limit cannot be opened: they are named, and
// the photos above them listed.
TEST_F(DateCommandTest, FoldersBeyondThePathLengthLimitAreNamed) {
    m_folder.WriteFile("card/IMG_0001.JPG", PhotoTaken("2004:07:12 21:00:00"));
    const FoldersBeyondPathLimit deep(PathOf("card"));

    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "date", PathOf("card")});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "2004:07:12\tExif\t" + PathOf("card/IMG_0001.JPG") + "\n");
    EXPECT_EQ(result.err, "snapkeep-cli date: " + deep.FirstTooLong() + ": cannot read the folder: the name is too long\n");
}

TEST_F(DateCommandTest, AFolderWithoutPhotosPrintsNothing) {
    m_folder.WriteFile("card/notes.txt", "text");
    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "date", PathOf("card")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
}

TEST(DateCommand, WithoutArgumentsExplainsAndFails) {
    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "date"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("snapkeep-cli date:"), std::string::npos);
}

TEST(DateCommand, IsListedByHelp) {
    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "--help"});
    EXPECT_NE(result.out.find("snapkeep-cli date PATH..."), std::string::npos);
}

}  // namespace
}  // namespace snapkeep::testing

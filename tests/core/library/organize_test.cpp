#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/exif/exif_types.h"
#include "core/library/organize.h"
#include "support/exif_builder.h"
#include "support/file_times.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using testing::PhotoTaken;
using testing::ReadWholeFile;
using testing::SetLastWriteDay;
using testing::TemporaryFolder;
namespace fs = std::filesystem;

TEST(IsSameOrInsideFolder, ComparesWholePathComponents) {
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    const Case cases[] = {
        {"/p/Snapkeep", "/p/Snapkeep", true},
        {"/p/Snapkeep/", "/p/Snapkeep", true},
        {"/p/Snapkeep", "/p/Snapkeep/", true},
        {"/p/Snapkeep/2004年/07月", "/p/Snapkeep", true},
        {"/p//Snapkeep/./2004年", "/p/Snapkeep", true},
        {"/p/Snapkeep2", "/p/Snapkeep", false},
        {"/p/Snapkeep2/2004年", "/p/Snapkeep", false},
        {"/p/Snap", "/p/Snapkeep", false},
        {"/p", "/p/Snapkeep", false},
        {"/p/Snapkeep/../card", "/p/Snapkeep", false},
        {"/p/snapkeep", "/p/Snapkeep", false},
        {"/anything", "/", true},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(IsSameOrInsideFolder(testCase.path, testCase.folder), testCase.inside)
            << testCase.path << " in " << testCase.folder;
}

class OrganizeTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& relative) const { return (m_folder.Path() / relative).string(); }
    std::string Base() const { return PathOf("save"); }

    TemporaryFolder m_folder;
};

TEST_F(OrganizeTest, ListsPhotosWithTheirDatesAndFilesThemByDay) {
    m_folder.WriteFile("card/IMG_0001.JPG", PhotoTaken("2004:07:12 21:00:00"));
    ASSERT_TRUE(SetLastWriteDay(m_folder.WriteFile("card/sub/scan.tif", "no exif"), 2005, 3, 3));
    m_folder.WriteFile("card/notes.txt", "not a photo");
    m_folder.WriteFile("card/.hidden.JPG", PhotoTaken("2001:01:01 00:00:00"));

    std::vector<OrganizeItem> items = AnalyzeForOrganize(PathOf("card"));
    std::sort(items.begin(), items.end(),
              [](const OrganizeItem& left, const OrganizeItem& right) { return left.path < right.path; });

    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].path, PathOf("card/IMG_0001.JPG"));
    EXPECT_EQ(items[0].date.date, "2004:07:12");
    EXPECT_EQ(items[0].date.source, DateSource::Exif);
    EXPECT_EQ(items[1].path, PathOf("card/sub/scan.tif"));
    EXPECT_EQ(items[1].date.date, "2005:03:03");
    EXPECT_EQ(items[1].date.source, DateSource::File);

    for (const OrganizeItem& item : items) {
        const OrganizeStepResult result = OrganizePhoto(item, Base());
        EXPECT_EQ(result.outcome, OrganizeOutcome::Copied) << item.path << ": " << result.error.message();
        EXPECT_TRUE(IsFiled(result.outcome));
        EXPECT_TRUE(fs::exists(item.path)) << "organizing copies, it never moves";
    }
    EXPECT_EQ(ReadWholeFile(Base() + "/2004年/07月/12日/IMG_0001.JPG"), PhotoTaken("2004:07:12 21:00:00"));
    EXPECT_EQ(ReadWholeFile(Base() + "/2005年/03月/03日/scan.tif"), "no exif");
}

TEST_F(OrganizeTest, AnotherPhotoOfTheSameNameIsKeptBesideAndTheSameOneCountsAsFiled) {
    const std::string photo = PhotoTaken("2004:07:12 21:00:00");
    m_folder.WriteFile("save/2004年/07月/12日/IMG_0001.JPG", "another picture");
    const OrganizeItem item{m_folder.WriteFile("card/IMG_0001.JPG", photo).string(), {"2004:07:12", DateSource::Exif}};

    const OrganizeStepResult first = OrganizePhoto(item, Base());
    EXPECT_EQ(first.outcome, OrganizeOutcome::WrittenBeside);
    EXPECT_EQ(first.filedAs, Base() + "/2004年/07月/12日/IMG_0001_1.JPG");
    EXPECT_EQ(ReadWholeFile(Base() + "/2004年/07月/12日/IMG_0001.JPG"), "another picture");
    EXPECT_EQ(ReadWholeFile(first.filedAs), photo);

    const OrganizeStepResult again = OrganizePhoto(item, Base());
    EXPECT_EQ(again.outcome, OrganizeOutcome::AlreadyThere);
    EXPECT_EQ(again.filedAs, first.filedAs);
}

TEST_F(OrganizeTest, APhotoWithoutADateIsListedButNeverCopied) {
    fs::create_directories(PathOf("card"));
    fs::create_symlink(PathOf("gone.JPG"), PathOf("card/DSC00001.JPG"));

    const std::vector<OrganizeItem> items = AnalyzeForOrganize(PathOf("card"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].date.source, DateSource::Error);

    const OrganizeStepResult result = OrganizePhoto(items[0], Base());
    EXPECT_EQ(result.outcome, OrganizeOutcome::Skipped);
    EXPECT_FALSE(IsFiled(result.outcome));
    EXPECT_FALSE(fs::exists(Base()));
}

TEST_F(OrganizeTest, ADayFolderThatCannotBeMadeHaltsTheStepAndARetryFilesThePhoto) {
    const OrganizeItem item{m_folder.WriteFile("card/IMG_0001.JPG", "photo").string(), {"2004:07:12", DateSource::Exif}};
    m_folder.WriteFile("save/2004年", "a file where the year folder belongs");

    const OrganizeStepResult halted = OrganizePhoto(item, Base());
    EXPECT_EQ(halted.outcome, OrganizeOutcome::FolderFailed);
    EXPECT_TRUE(halted.error);
    EXPECT_FALSE(IsFiled(halted.outcome));

    fs::remove(Base() + "/2004年");
    const OrganizeStepResult retried = OrganizePhoto(item, Base());
    EXPECT_EQ(retried.outcome, OrganizeOutcome::Copied);
    EXPECT_EQ(ReadWholeFile(Base() + "/2004年/07月/12日/IMG_0001.JPG"), "photo");
}

TEST_F(OrganizeTest, AFailedCopyIsReportedWithItsReason) {
    const OrganizeItem item{PathOf("card/vanished.JPG"), {"2004:07:12", DateSource::File}};
    const OrganizeStepResult result = OrganizePhoto(item, Base());
    EXPECT_EQ(result.outcome, OrganizeOutcome::CopyFailed);
    EXPECT_EQ(result.error, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(fs::is_empty(Base() + "/2004年/07月/12日"));
}

TEST_F(OrganizeTest, AnEmptyOrMissingTreeHasNoPhotos) {
    fs::create_directories(PathOf("empty"));
    EXPECT_TRUE(AnalyzeForOrganize(PathOf("empty")).empty());
    EXPECT_TRUE(AnalyzeForOrganize(PathOf("missing")).empty());
}

}  // namespace
}  // namespace snapkeep

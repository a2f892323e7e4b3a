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
        EXPECT_TRUE(result.verified);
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

TEST_F(OrganizeTest, ARunFilesInGroupsAndHaltsAtADayFolderThatCannotBeMade) {
    std::vector<OrganizeItem> items;
    const char* dates[] = {"2004:07:12", "2004:07:12", "2004:08:01", "2004:07:13", "2004:07:12"};
    for (int number = 0; number < 5; ++number) {
        const std::string name = "card/IMG_000" + std::to_string(number) + ".JPG";
        items.push_back({m_folder.WriteFile(name, "photo " + std::to_string(number)).string(), {dates[number], DateSource::Exif}});
    }
    items.push_back({PathOf("card/no-date.JPG"), {"", DateSource::Error}});
    m_folder.WriteFile("save/2004年/08月", "a file where the month folder belongs");

    OrganizeRun run(items, Base(), CopyGroupLimits{2, 1 << 20});
    std::vector<OrganizeOutcome> outcomes;
    // Two photos filed as one group; the third one's folder cannot be made: its step halts.
    for (int step = 0; step < 3; ++step)
        outcomes.push_back(run.Step().outcome);
    EXPECT_EQ(outcomes, std::vector<OrganizeOutcome>({OrganizeOutcome::Copied, OrganizeOutcome::Copied,
                                                      OrganizeOutcome::FolderFailed}));
    EXPECT_EQ(run.Next(), 2u);
    EXPECT_EQ(run.Step().outcome, OrganizeOutcome::FolderFailed) << "the same photo is tried again";
    EXPECT_FALSE(fs::exists(Base() + "/2004年/07月/13日")) << "no group reaches past the halted photo";

    fs::remove(Base() + "/2004年/08月");
    const OrganizeStepResult retried = run.Step();
    EXPECT_EQ(retried.outcome, OrganizeOutcome::Copied);
    EXPECT_TRUE(retried.verified);
    EXPECT_EQ(ReadWholeFile(Base() + "/2004年/08月/01日/IMG_0002.JPG"), "photo 2");
    EXPECT_EQ(run.Step().outcome, OrganizeOutcome::Copied);
    EXPECT_EQ(run.Step().outcome, OrganizeOutcome::Copied);
    EXPECT_EQ(run.Step().outcome, OrganizeOutcome::Skipped);
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(ReadWholeFile(Base() + "/2004年/07月/12日/IMG_0004.JPG"), "photo 4");
}

TEST_F(OrganizeTest, ADayFolderRemovedBetweenGroupsIsMadeAgain) {
    std::vector<OrganizeItem> items;
    for (int number = 0; number < 4; ++number) {
        const std::string name = "card/IMG_000" + std::to_string(number) + ".JPG";
        items.push_back({m_folder.WriteFile(name, "photo " + std::to_string(number)).string(), {"2004:07:12", DateSource::Exif}});
    }
    const std::string day = Base() + "/2004年/07月/12日";

    OrganizeRun run(items, Base(), CopyGroupLimits{2, 1 << 20});
    // The first step files the first group of two into the one day folder.
    EXPECT_EQ(run.Step().outcome, OrganizeOutcome::Copied);
    EXPECT_EQ(run.Step().outcome, OrganizeOutcome::Copied);
    fs::remove_all(day);

    EXPECT_EQ(run.Step().outcome, OrganizeOutcome::Copied);
    EXPECT_EQ(run.Step().outcome, OrganizeOutcome::Copied);
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(testing::NamesIn(day), std::vector<std::string>({"IMG_0002.JPG", "IMG_0003.JPG"}));
}

// More photos than one group takes: the groups overlap, one named while the next is written.
TEST_F(OrganizeTest, AWholeRunOfManyGroupsFilesEachPhotoOnceAndACancelledOneLeavesNoTemporaries) {
    constexpr std::size_t kPhotos = 1100;
    std::vector<OrganizeItem> items;
    for (std::size_t number = 0; number < kPhotos; ++number) {
        const std::string name = "card/IMG_" + std::to_string(10000 + number) + ".JPG";
        items.push_back({m_folder.WriteFile(name, "photo " + std::to_string(number)).string(),
                         {number % 2 == 0 ? "2004:07:12" : "2004:07:13", DateSource::Exif}});
    }
    const auto filedIn = [&](const std::string& base) {
        std::size_t count = 0;
        for (const char* day : {"/2004年/07月/12日", "/2004年/07月/13日"})
            for (const std::string& name : testing::NamesIn(base + day)) {
                EXPECT_NE(name.front(), '.') << "a temporary was left: " << name;
                ++count;
            }
        return count;
    };

    std::vector<std::size_t> order;
    EXPECT_EQ(OrganizePhotos(items, Base(),
                             [&](std::size_t index, const OrganizeStepResult& result) {
                                 order.push_back(index);
                                 EXPECT_EQ(result.outcome, OrganizeOutcome::Copied) << index;
                             },
                             nullptr, CopyCheck::FlushOnly),
              kPhotos);
    ASSERT_EQ(order.size(), kPhotos);
    for (std::size_t index = 0; index < kPhotos; ++index)
        ASSERT_EQ(order[index], index);
    EXPECT_EQ(filedIn(Base()), kPhotos);
    EXPECT_EQ(ReadWholeFile(Base() + "/2004年/07月/13日/IMG_11099.JPG"), "photo 1099");

    // Cancelled while the first group is reported: the group written meanwhile is dropped.
    const std::string other = PathOf("other");
    std::atomic<bool> cancel = false;
    const std::size_t reported = OrganizePhotos(
        items, other, [&](std::size_t, const OrganizeStepResult&) { cancel = true; }, &cancel, CopyCheck::FlushOnly);
    EXPECT_GT(reported, 0u);
    EXPECT_LT(reported, kPhotos);
    EXPECT_EQ(filedIn(other), reported);
}

TEST_F(OrganizeTest, AWholeRunReportsEveryPhotoInOrderAndGoesOnPastAFolderThatFails) {
    std::vector<OrganizeItem> items;
    for (int number = 0; number < 4; ++number) {
        const std::string name = "card/IMG_000" + std::to_string(number) + ".JPG";
        items.push_back({m_folder.WriteFile(name, "photo " + std::to_string(number)).string(),
                         {number == 1 ? "2004:08:01" : "2004:07:12", DateSource::Exif}});
    }
    m_folder.WriteFile("save/2004年/08月", "a file where the month folder belongs");

    std::vector<std::pair<std::size_t, OrganizeOutcome>> reported;
    EXPECT_EQ(OrganizePhotos(items, Base(),
                             [&](std::size_t index, const OrganizeStepResult& result) {
                                 reported.emplace_back(index, result.outcome);
                                 EXPECT_EQ(result.verified, IsFiled(result.outcome)) << index;
                             }),
              4u);
    EXPECT_EQ(reported, (std::vector<std::pair<std::size_t, OrganizeOutcome>>{{0, OrganizeOutcome::Copied},
                                                                             {1, OrganizeOutcome::FolderFailed},
                                                                             {2, OrganizeOutcome::Copied},
                                                                             {3, OrganizeOutcome::Copied}}));
    EXPECT_EQ(testing::NamesIn(Base() + "/2004年/07月/12日"),
              std::vector<std::string>({"IMG_0000.JPG", "IMG_0002.JPG", "IMG_0003.JPG"}));

    // Cancelled before it starts, a run reports nothing.
    const std::atomic<bool> cancel = true;
    EXPECT_EQ(OrganizePhotos(items, Base(), [](std::size_t, const OrganizeStepResult&) {}, &cancel), 0u);
}

TEST_F(OrganizeTest, AnEmptyOrMissingTreeHasNoPhotos) {
    fs::create_directories(PathOf("empty"));
    EXPECT_TRUE(AnalyzeForOrganize(PathOf("empty")).empty());
    EXPECT_TRUE(AnalyzeForOrganize(PathOf("missing")).empty());
}

}  // namespace
}  // namespace snapkeep

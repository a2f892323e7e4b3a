#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "core/exif/exif_types.h"
#include "core/library/organize.h"
#include "support/deep_folders.h"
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

// Files the items through the filing pipeline, as the organize wizard and the command-line tool
// do; every result, in list order.
std::vector<FilingResult> Organize(const std::vector<OrganizeItem>& items, const std::string& base,
                                   const import::FilingOptions& options = OrganizeFilingOptions(CopyCheck::ReadBack),
                                   const std::function<void(std::size_t done)>& afterGroup = {},
                                   const std::atomic<bool>* cancel = nullptr) {
    import::FolderPhotoSource photos{std::string()};
    import::PhotoImport run(photos, base, OrganizeSourceItems(items), options);
    std::vector<FilingResult> results;
    for (import::FiledGroup group; !(group = run.FileNextGroup(cancel)).results.empty();) {
        EXPECT_EQ(group.first, results.size());
        std::move(group.results.begin(), group.results.end(), std::back_inserter(results));
        if (afterGroup)
            afterGroup(results.size());
    }
    return results;
}

std::vector<FilingOutcome> OutcomesOf(const std::vector<FilingResult>& results) {
    std::vector<FilingOutcome> outcomes;
    for (const FilingResult& result : results)
        outcomes.push_back(result.outcome);
    return outcomes;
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

    std::vector<OrganizeItem> items = AnalyzeForOrganize(PathOf("card"), PhotoKinds::Modern);
    std::sort(items.begin(), items.end(),
              [](const OrganizeItem& left, const OrganizeItem& right) { return left.path < right.path; });

    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].path, PathOf("card/IMG_0001.JPG"));
    EXPECT_EQ(items[0].date.date, "2004:07:12");
    EXPECT_EQ(items[0].date.source, DateSource::Exif);
    EXPECT_EQ(items[1].path, PathOf("card/sub/scan.tif"));
    EXPECT_EQ(items[1].date.date, "2005:03:03");
    EXPECT_EQ(items[1].date.source, DateSource::File);

    const std::vector<FilingResult> results = Organize(items, Base());
    ASSERT_EQ(results.size(), items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        EXPECT_EQ(results[index].outcome, FilingOutcome::Copied) << items[index].path << ": " << results[index].error.message();
        EXPECT_TRUE(results[index].verified);
        EXPECT_TRUE(fs::exists(items[index].path)) << "organizing copies, it never moves";
    }
    EXPECT_EQ(ReadWholeFile(Base() + "/2004年/07月/12日/IMG_0001.JPG"), PhotoTaken("2004:07:12 21:00:00"));
    EXPECT_EQ(ReadWholeFile(Base() + "/2005年/03月/03日/scan.tif"), "no exif");
}

TEST_F(OrganizeTest, AnotherPhotoOfTheSameNameIsKeptBesideAndTheSameOneCountsAsFiled) {
    const std::string photo = PhotoTaken("2004:07:12 21:00:00");
    m_folder.WriteFile("save/2004年/07月/12日/IMG_0001.JPG", "another picture");
    const OrganizeItem item{m_folder.WriteFile("card/IMG_0001.JPG", photo).string(), {"2004:07:12", DateSource::Exif}};

    const FilingResult first = Organize({item}, Base()).at(0);
    EXPECT_EQ(first.outcome, FilingOutcome::KeptBeside);
    EXPECT_EQ(first.filedAs, Base() + "/2004年/07月/12日/IMG_0001_1.JPG");
    EXPECT_EQ(ReadWholeFile(Base() + "/2004年/07月/12日/IMG_0001.JPG"), "another picture");
    EXPECT_EQ(ReadWholeFile(first.filedAs), photo);

    const FilingResult again = Organize({item}, Base()).at(0);
    EXPECT_EQ(again.outcome, FilingOutcome::AlreadyFiled);
    EXPECT_EQ(again.filedAs, first.filedAs);
}

TEST_F(OrganizeTest, APhotoWithoutADateIsListedButNeverCopied) {
    fs::create_directories(PathOf("card"));
    fs::create_symlink(PathOf("gone.JPG"), PathOf("card/DSC00001.JPG"));

    const std::vector<OrganizeItem> items = AnalyzeForOrganize(PathOf("card"), PhotoKinds::Modern);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].date.source, DateSource::Error);

    const FilingResult result = Organize(items, Base()).at(0);
    EXPECT_EQ(result.outcome, FilingOutcome::Skipped);
    EXPECT_FALSE(IsFiled(result.outcome));
    EXPECT_FALSE(fs::exists(Base()));
}

TEST_F(OrganizeTest, ADayFolderThatCannotBeMadeFailsThePhotoAndALaterRunFilesIt) {
    const OrganizeItem item{m_folder.WriteFile("card/IMG_0001.JPG", "photo").string(), {"2004:07:12", DateSource::Exif}};
    m_folder.WriteFile("save/2004年", "a file where the year folder belongs");

    const FilingResult failed = Organize({item}, Base()).at(0);
    EXPECT_EQ(failed.outcome, FilingOutcome::Failed);
    EXPECT_TRUE(failed.dayFolderFailed);
    EXPECT_TRUE(failed.error);

    fs::remove(Base() + "/2004年");
    const FilingResult retried = Organize({item}, Base()).at(0);
    EXPECT_EQ(retried.outcome, FilingOutcome::Copied);
    EXPECT_EQ(ReadWholeFile(Base() + "/2004年/07月/12日/IMG_0001.JPG"), "photo");
}

TEST_F(OrganizeTest, AFailedCopyIsReportedWithItsReason) {
    const OrganizeItem item{PathOf("card/vanished.JPG"), {"2004:07:12", DateSource::File}};
    const FilingResult result = Organize({item}, Base()).at(0);
    EXPECT_EQ(result.outcome, FilingOutcome::Failed);
    EXPECT_FALSE(result.dayFolderFailed);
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

    // The organize wizard's run: groups of two, halting at a day folder that cannot be made.
    import::FilingOptions options = OrganizeFilingOptions(CopyCheck::ReadBack);
    options.limits = CopyGroupLimits{2, 1 << 20};
    options.haltOnFolderFailure = true;
    import::FolderPhotoSource photos{std::string()};
    import::PhotoImport run(photos, Base(), OrganizeSourceItems(items), options);
    const auto next = [&run] { return run.FileNextGroup(); };

    import::FiledGroup group = next();
    EXPECT_EQ(group.first, 0u);
    EXPECT_EQ(OutcomesOf(group.results), std::vector<FilingOutcome>({FilingOutcome::Copied, FilingOutcome::Copied}));
    // The third photo's folder cannot be made: it is handed out alone, and the run stays on it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        group = next();
        EXPECT_EQ(group.first, 2u);
        ASSERT_EQ(group.results.size(), 1u);
        EXPECT_TRUE(group.results[0].dayFolderFailed);
        EXPECT_EQ(run.Done(), 2u);
    }
    EXPECT_FALSE(fs::exists(Base() + "/2004年/07月/13日")) << "no group reaches past the halted photo";

    fs::remove(Base() + "/2004年/08月");
    group = next();
    EXPECT_EQ(group.first, 2u);
    EXPECT_EQ(OutcomesOf(group.results), std::vector<FilingOutcome>({FilingOutcome::Copied, FilingOutcome::Copied}));
    EXPECT_TRUE(group.results[0].verified);
    EXPECT_EQ(ReadWholeFile(Base() + "/2004年/08月/01日/IMG_0002.JPG"), "photo 2");
    group = next();
    EXPECT_EQ(OutcomesOf(group.results), std::vector<FilingOutcome>({FilingOutcome::Copied, FilingOutcome::Skipped}));
    EXPECT_TRUE(next().results.empty());
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(ReadWholeFile(Base() + "/2004年/07月/12日/IMG_0004.JPG"), "photo 4");
}

TEST_F(OrganizeTest, ADayFolderRemovedWhileAGroupIsWrittenIsMadeAgain) {
    std::vector<OrganizeItem> items;
    for (int number = 0; number < 4; ++number) {
        const std::string name = "card/IMG_000" + std::to_string(number) + ".JPG";
        items.push_back({m_folder.WriteFile(name, "photo " + std::to_string(number)).string(), {"2004:07:12", DateSource::Exif}});
    }
    const std::string day = Base() + "/2004年/07月/12日";

    // Groups of two. The day folder is removed while the last photo is read into it: the second
    // group's photos, written into the folder before it went, are named in the folder made again.
    class RemovingSource : public import::FolderPhotoSource {
    public:
        explicit RemovingSource(std::string day) : FolderPhotoSource(std::string()), m_day(std::move(day)) {}
        std::error_code Read(const import::SourceItem& item, const import::ByteSink& sink) override {
            std::error_code ignored;
            if (item.name == "IMG_0003.JPG")
                fs::remove_all(m_day, ignored);
            return FolderPhotoSource::Read(item, sink);
        }

    private:
        std::string m_day;
    };
    RemovingSource photos(day);
    import::FilingOptions options = OrganizeFilingOptions(CopyCheck::ReadBack);
    options.limits = CopyGroupLimits{2, 1 << 20};
    import::PhotoImport run(photos, Base(), OrganizeSourceItems(items), options);
    std::vector<FilingResult> results;
    for (import::FiledGroup group; !(group = run.FileNextGroup()).results.empty();)
        std::move(group.results.begin(), group.results.end(), std::back_inserter(results));
    EXPECT_EQ(OutcomesOf(results), std::vector<FilingOutcome>(4, FilingOutcome::Copied));
    EXPECT_TRUE(results[2].verified);
    EXPECT_TRUE(results[3].verified);
    EXPECT_EQ(ReadWholeFile(day + "/IMG_0002.JPG"), "photo 2");
    EXPECT_EQ(ReadWholeFile(day + "/IMG_0003.JPG"), "photo 3");
}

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

    const std::vector<FilingResult> results = Organize(items, Base(), OrganizeFilingOptions(CopyCheck::FlushOnly));
    EXPECT_EQ(OutcomesOf(results), std::vector<FilingOutcome>(kPhotos, FilingOutcome::Copied));
    EXPECT_EQ(filedIn(Base()), kPhotos);
    EXPECT_EQ(ReadWholeFile(Base() + "/2004年/07月/13日/IMG_11099.JPG"), "photo 1099");

    // Cancelled once the first group is handed out: the group read meanwhile is still filed and
    // handed out, nothing after it is read, and every photo written is told.
    const std::string other = PathOf("other");
    std::atomic<bool> cancel = false;
    import::FilingOptions options = OrganizeFilingOptions(CopyCheck::FlushOnly);
    options.limits.photos = 100;
    const std::vector<FilingResult> told = Organize(items, other, options, [&](std::size_t) { cancel = true; }, &cancel);
    EXPECT_EQ(told.size(), 200u);
    EXPECT_EQ(filedIn(other), told.size());
}

TEST_F(OrganizeTest, AWholeRunReportsEveryPhotoInOrderAndGoesOnPastAFolderThatFails) {
    std::vector<OrganizeItem> items;
    for (int number = 0; number < 4; ++number) {
        const std::string name = "card/IMG_000" + std::to_string(number) + ".JPG";
        items.push_back({m_folder.WriteFile(name, "photo " + std::to_string(number)).string(),
                         {number == 1 ? "2004:08:01" : "2004:07:12", DateSource::Exif}});
    }
    m_folder.WriteFile("save/2004年/08月", "a file where the month folder belongs");

    const std::vector<FilingResult> results = Organize(items, Base());
    EXPECT_EQ(OutcomesOf(results), std::vector<FilingOutcome>({FilingOutcome::Copied, FilingOutcome::Failed,
                                                               FilingOutcome::Copied, FilingOutcome::Copied}));
    EXPECT_TRUE(results[1].dayFolderFailed);
    for (const FilingResult& result : results)
        EXPECT_EQ(result.verified, IsFiled(result.outcome));
    EXPECT_EQ(testing::NamesIn(Base() + "/2004年/07月/12日"),
              std::vector<std::string>({"IMG_0000.JPG", "IMG_0002.JPG", "IMG_0003.JPG"}));

    // Cancelled before it starts, a run hands out nothing.
    const std::atomic<bool> cancel = true;
    EXPECT_TRUE(Organize(items, Base(), OrganizeFilingOptions(CopyCheck::ReadBack), {}, &cancel).empty());
}

TEST_F(OrganizeTest, TheAnalysisNamesTheFoldersItCouldNotList) {
    m_folder.WriteFile("card/IMG_0001.JPG", PhotoTaken("2004:07:12 21:00:00"));
    const testing::FoldersBeyondPathLimit deep(PathOf("card"));

    std::vector<UnreadFolder> unread;
    const std::vector<OrganizeItem> items = AnalyzeForOrganize(PathOf("card"), PhotoKinds::Modern, &unread);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].path, PathOf("card/IMG_0001.JPG"));
    ASSERT_EQ(unread.size(), 1u);
    EXPECT_EQ(unread[0].path, deep.FirstTooLong());
    EXPECT_EQ(unread[0].error, std::errc::filename_too_long);

    EXPECT_TRUE(AnalyzeForOrganize(PathOf("missing"), PhotoKinds::Modern, &unread).empty());
    ASSERT_EQ(unread.size(), 1u);
    EXPECT_EQ(unread[0].path, PathOf("missing"));
    EXPECT_EQ(unread[0].error, std::errc::no_such_file_or_directory);
}

TEST_F(OrganizeTest, AnEmptyOrMissingTreeHasNoPhotos) {
    fs::create_directories(PathOf("empty"));
    EXPECT_TRUE(AnalyzeForOrganize(PathOf("empty"), PhotoKinds::Modern).empty());
    EXPECT_TRUE(AnalyzeForOrganize(PathOf("missing"), PhotoKinds::Modern).empty());
}

}  // namespace
}  // namespace snapkeep

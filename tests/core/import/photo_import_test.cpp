/*
 * Tests the photo import from start to finish and step by step. ImportPhotos runs over a card
 * folder or an in-memory camera, while PhotoImport hands out one copy group per call to
 * FileNextGroup. The tests cover the outcomes Copied, AlreadyFiled, KeptBeside and Failed. They
 * check that a source is deleted only after its copy is verified, and that a source is kept when
 * it or its copy changed, when it lies in the save tree, or when the copy is the same file. Other
 * tests cover links inside the dated tree, day folders chosen by rule, reading for a date within a
 * limit, cancelling, and reading the next group while the one before is filed. MemorySource
 * records reads, bytes handed out and deletions so the tests can assert on them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/exif/exif_types.h"
#include "core/files/file_error.h"
#include "core/import/folder_photo_source.h"
#include "core/import/import_error.h"
#include "core/import/photo_import.h"
#include "core/photos/dated_tree.h"
#include "support/exif_builder.h"
#include "support/file_times.h"
#include "support/media_builder.h"
#include "support/temporary_folder.h"

namespace snapkeep::import {
namespace {

using testing::NamesIn;
using testing::ReadWholeFile;
using testing::TemporaryFolder;
namespace fs = std::filesystem;

// A camera reached without a drive: items held in memory, handed over in small pieces.
class MemorySource : public PhotoSource {
public:
    // Items of the same name lie in different folders of the camera: give each its own folder.
    void AddItem(const std::string& name, const std::string& bytes, std::time_t time,
                 const std::string& folder = "camera:") {
        // Bytes are stored under folder plus name, and the item's locator holds that same string.
        // Items with the same name in different folders stay apart, and Read and Delete find them
        // by locator.
        m_bytes[folder + name] = bytes;
        SourceItem item;
        item.name = name;
        item.size = bytes.size();
        item.modifiedTime = time;
        item.locator = folder + name;
        m_items.push_back(std::move(item));
    }
    // Read failures are stored by name, not by locator, so every item with that name fails.
    void FailReading(const std::string& name, std::error_code error) { m_readErrors[name] = error; }

    // Listing returns a fresh copy of every added item and never fails.
    std::error_code List(std::vector<SourceItem>& items) override {
        items = m_items;
        return {};
    }
    // Reading hands the bytes over in 7-byte pieces. For example 1003 bytes go as 143 pieces of 7
    // and one of 2. Each call starts a new entry in handed at zero and adds each piece to it
    // before the sink sees it.
    std::error_code Read(const SourceItem& item, const ByteSink& sink) override {
        ++reads;
        if (onRead)
            onRead(item);
        // at() throws std::out_of_range when the locator's bytes were already deleted.
        const std::string& bytes = m_bytes.at(item.locator);
        handed.push_back(0);
        for (std::size_t offset = 0; offset < bytes.size(); offset += kPiece) {
            // A failure part-way through, after some bytes were written.
            if (offset > 0 && m_readErrors.count(item.name) != 0)
                return m_readErrors[item.name];
            const std::string_view piece = std::string_view(bytes).substr(offset, kPiece);
            handed.back() += piece.size();
            // An error from the sink stops the read at once and is passed back; this is how a read
            // made only to find a date can end early.
            if (const std::error_code error = sink(piece))
                return error;
        }
        return {};
    }
    // The name is recorded before the lookup, so a failed deletion is still listed. A second
    // deletion of the same locator returns no_such_file_or_directory.
    std::error_code Delete(const SourceItem& item) override {
        deleted.push_back(item.name);
        return m_bytes.erase(item.locator) == 1 ? std::error_code() : std::make_error_code(std::errc::no_such_file_or_directory);
    }

    // Called before any byte of each read, so a test can change things while a given item is being
    // read.
    std::function<void(const SourceItem&)> onRead;
    int reads = 0;
    std::vector<std::size_t> handed;  // the bytes each read handed to its sink
    std::vector<std::string> deleted;

private:
    // The large-item test relies on this piece size: a read stopped just past a limit goes at most
    // one piece beyond it.
    static constexpr std::size_t kPiece = 7;
    std::vector<SourceItem> m_items;
    std::map<std::string, std::string> m_bytes;
    std::map<std::string, std::error_code> m_readErrors;
};

// Writes over the file at `path`, the same file when there is one.
void Overwrite(const std::string& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, so the bytes are written
    // before the caller stats or restamps the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The options of a run by `rule`; `deleting` runs delete each verified item from the source.
FilingOptions RunBy(DayFolderRule rule, bool deleting = false) {
    FilingOptions options;
    options.rule = rule;
    options.deleteVerified = deleting;
    return options;
}

class PhotoImportTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& relative) const { return (m_folder.Path() / relative).string(); }
    std::string Base() const { return PathOf("save"); }
    // The day folder of the current time; the Today rule files into it.
    std::string Today() const { return GetTodayFolder(Base(), std::time(nullptr)); }

    TemporaryFolder m_folder;
};

TEST_F(PhotoImportTest, ACardRunReportsEveryPhotoAndDeletesOnlyTheVerifiedOnes) {
    // SetLastWriteDay below stamps the card files, and the copy must keep that same time.
    const std::time_t taken = testing::LocalNoon(2004, 7, 12);
    for (const char* name : {"NEW.JPG", "SAME.JPG", "OTHER.JPG"}) {
        m_folder.WriteFile(std::string("card/") + name, std::string("camera bytes of ") + name);
        ASSERT_TRUE(testing::SetLastWriteDay(PathOf(std::string("card/") + name), 2004, 7, 12));
    }
    fs::create_symlink(PathOf("gone"), PathOf("card/GONE.JPG"));  // listed, but a link is never read
    fs::create_directories(PathOf("card/FOLDER.JPG"));          // listed like a file, as the wizard lists it
    // SAME.JPG gets the same bytes as on the card and OTHER.JPG different bytes, which gives the
    // outcomes AlreadyFiled and KeptBeside.
    fs::create_directories(Today());
    m_folder.WriteFile(fs::path(Today()).lexically_relative(m_folder.Path()) / "SAME.JPG", "camera bytes of SAME.JPG");
    m_folder.WriteFile(fs::path(Today()).lexically_relative(m_folder.Path()) / "OTHER.JPG", "a different photo");

    FolderPhotoSource source(PathOf("card"));
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    const ImportReport report = ImportPhotos(source, Base(), RunBy(DayFolderRule::Today, true), [&](std::size_t done, std::size_t total) {
        progress.emplace_back(done, total);
    });

    ASSERT_FALSE(report.listError);
    ASSERT_EQ(report.results.size(), 5u);
    ASSERT_FALSE(progress.empty());
    // The last report counts all five items, the two that failed included.
    EXPECT_EQ(progress.back(), std::make_pair(std::size_t{5}, std::size_t{5}));
    std::map<std::string, FilingResult> byName;
    for (std::size_t index = 0; index < report.items.size(); ++index)
        byName[report.items[index].name] = report.results[index];

    EXPECT_EQ(byName["NEW.JPG"].outcome, FilingOutcome::Copied);
    EXPECT_EQ(byName["NEW.JPG"].filedAs, Today() + "/NEW.JPG");
    EXPECT_TRUE(byName["NEW.JPG"].verified);
    EXPECT_EQ(ReadWholeFile(Today() + "/NEW.JPG"), "camera bytes of NEW.JPG");
    struct stat copied {};
    ASSERT_EQ(stat((Today() + "/NEW.JPG").c_str(), &copied), 0);
    // The copy keeps the source's time even though the Today rule chose today's folder.
    EXPECT_EQ(copied.st_mtime, taken);

    // A file with the same bytes counts as filed and verified, so its source may be deleted.
    EXPECT_EQ(byName["SAME.JPG"].outcome, FilingOutcome::AlreadyFiled);
    EXPECT_EQ(byName["SAME.JPG"].filedAs, Today() + "/SAME.JPG");
    EXPECT_TRUE(byName["SAME.JPG"].verified);

    EXPECT_EQ(byName["OTHER.JPG"].outcome, FilingOutcome::KeptBeside);
    EXPECT_EQ(byName["OTHER.JPG"].filedAs, Today() + "/OTHER_1.JPG");
    EXPECT_TRUE(byName["OTHER.JPG"].verified);
    EXPECT_EQ(ReadWholeFile(Today() + "/OTHER.JPG"), "a different photo");
    EXPECT_EQ(ReadWholeFile(Today() + "/OTHER_1.JPG"), "camera bytes of OTHER.JPG");

    // The link is reported as a failure and not followed to its missing target.
    EXPECT_EQ(byName["GONE.JPG"].outcome, FilingOutcome::Failed);
    EXPECT_EQ(byName["GONE.JPG"].error, files::FileError::SymbolicLink);
    EXPECT_FALSE(byName["GONE.JPG"].verified);
    EXPECT_EQ(byName["FOLDER.JPG"].outcome, FilingOutcome::Failed);
    EXPECT_EQ(byName["FOLDER.JPG"].error, std::errc::is_a_directory);

    EXPECT_EQ(report.CountOf(FilingOutcome::Copied), 1u);
    EXPECT_EQ(report.CountOf(FilingOutcome::AlreadyFiled), 1u);
    EXPECT_EQ(report.CountOf(FilingOutcome::KeptBeside), 1u);
    EXPECT_EQ(report.CountOf(FilingOutcome::Failed), 2u);
    // Nothing but the photos: no temporary is left in the day folder.
    EXPECT_EQ(NamesIn(Today()), std::vector<std::string>({"NEW.JPG", "OTHER.JPG", "OTHER_1.JPG", "SAME.JPG"}));

    // The three verified sources were deleted without error; the two failed items were not
    // touched.
    for (const FilingResult& result : report.results) {
        EXPECT_EQ(result.sourceDeleted, result.verified) << result.filedAs;
        EXPECT_FALSE(result.deleteError) << result.filedAs;
    }
    EXPECT_EQ(NamesIn(PathOf("card")), std::vector<std::string>({"FOLDER.JPG", "GONE.JPG"}));
}

// A copy killed on a card without unnamed temporaries leaves its hidden temporary in the day
// folder; the next run into that folder removes it, and leaves what is not ours.
TEST_F(PhotoImportTest, TheNextRunIntoADayFolderRemovesTheTemporariesAKilledCopyLeft) {
    m_folder.WriteFile("card/DSC00001.JPG", "camera bytes");
    const fs::path day = fs::path(Today()).lexically_relative(m_folder.Path());
    // This hidden leftover comes from a killed copy; the user's own dotfile is seeded beside it.
    m_folder.WriteFile(day / ".DSC00009.JPG.snapkeep-abcd1234", "half a photo");
    m_folder.WriteFile(day / ".notes", "the user's own");

    FolderPhotoSource source(PathOf("card"));
    const ImportReport report = ImportPhotos(source, Base(), RunBy(DayFolderRule::Today, false), {});

    ASSERT_EQ(report.results.size(), 1u);
    EXPECT_EQ(report.results[0].outcome, FilingOutcome::Copied);
    // Only the leftover temporary is gone: the user's dotfile and the new copy remain.
    EXPECT_EQ(NamesIn(Today()), (std::vector<std::string>{".notes", "DSC00001.JPG"}));
}

TEST_F(PhotoImportTest, ASourceInTheSaveFolderIsRefusedBeforeAnythingIsRead) {
    // Today's folder imported into itself, the save folder itself, and a second way to it.
    m_folder.WriteFile(fs::path(Today()).lexically_relative(m_folder.Path()) / "DSC00001.JPG", "the only copy");
    // The link gives a second path into today's folder; it must be recognised as the same place.
    fs::create_directory_symlink(Today(), PathOf("link-to-today"));
    for (const std::string& folder : {Today(), Base(), PathOf("link-to-today")}) {
        SCOPED_TRACE(folder);
        FolderPhotoSource source(folder);
        const ImportReport report = ImportPhotos(source, Base(), RunBy(DayFolderRule::Today, true));
        // The refusal comes at listing, before any item is read.
        EXPECT_EQ(report.listError, ImportError::SourceInSaveTree);
        EXPECT_TRUE(report.results.empty());

        // A run given the photo all the same fails it without reading it.
        std::vector<SourceItem> items;
        ASSERT_FALSE(FolderPhotoSource(Today()).List(items));
        ASSERT_EQ(items.size(), 1u);
        // These items come from listing today's folder directly, which skips the list check; each
        // filing must refuse them again.
        PhotoImport run(source, Base(), items, RunBy(DayFolderRule::Today, true));
        const std::vector<FilingResult> results = run.FileNextGroup().results;
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].outcome, FilingOutcome::Failed);
        EXPECT_EQ(results[0].error, ImportError::SourceInSaveTree);
        EXPECT_FALSE(results[0].sourceDeleted);
    }
    EXPECT_EQ(NamesIn(Today()), std::vector<std::string>({"DSC00001.JPG"}));
    EXPECT_EQ(ReadWholeFile(Today() + "/DSC00001.JPG"), "the only copy");
    EXPECT_FALSE(IsInSaveTree(PathOf("card"), Base()));
    // save2 begins with the same letters as save, but it is a sibling, so it must not count as
    // inside the save tree.
    EXPECT_FALSE(IsInSaveTree(PathOf("save2"), Base())) << "a sibling whose name starts the same";
}

TEST_F(PhotoImportTest, ACopyThatIsAHardLinkOfItsSourceIsNeverVerifiedNorDeleted) {
    m_folder.WriteFile("card/DSC00001.JPG", "the only copy");
    fs::create_directories(Today());
    // The hard link makes the day folder's file the same file as the card's only copy.
    fs::create_hard_link(PathOf("card/DSC00001.JPG"), Today() + "/DSC00001.JPG");
    FolderPhotoSource source(PathOf("card"));

    const ImportReport report = ImportPhotos(source, Base(), RunBy(DayFolderRule::Today, true));

    ASSERT_EQ(report.results.size(), 1u);
    FilingResult result = report.results[0];
    // The bytes match, but the copy is not verified, since deleting the source would delete the
    // copy too.
    EXPECT_EQ(result.outcome, FilingOutcome::AlreadyFiled);
    EXPECT_FALSE(result.verified);
    EXPECT_FALSE(result.sourceDeleted);
    EXPECT_EQ(DeleteFiledItem(source, report.items[0], result), std::errc::operation_not_permitted);
    // Even a result claiming a verified copy does not let the only copy go.
    result.verified = true;
    // Both deletion checks notice that copy and source are one file and refuse, whatever the
    // result claims.
    EXPECT_EQ(DeleteFiledItem(source, report.items[0], result), ImportError::OwnCopy);
    EXPECT_EQ(DeleteFiledItem(source, report.items[0], result, DeletionCheck::Content), ImportError::OwnCopy);
    EXPECT_EQ(ReadWholeFile(PathOf("card/DSC00001.JPG")), "the only copy");
}

// A card folder whose reads can be watched.
class WatchedCard : public FolderPhotoSource {
public:
    using FolderPhotoSource::FolderPhotoSource;
    std::error_code Read(const SourceItem& item, const ByteSink& sink) override {
        if (onRead)
            onRead(item);
        return FolderPhotoSource::Read(item, sink);
    }
    std::function<void(const SourceItem&)> onRead;
};

TEST_F(PhotoImportTest, ACardSwappedForOneWithTheSameNamesLosesNothing) {
    const std::vector<std::string> names = {"DSC00001.JPG", "DSC00002.JPG", "DSC00003.JPG"};
    for (const std::string& name : names) {
        m_folder.WriteFile("card/" + name, "first card " + name);
        ASSERT_TRUE(testing::SetLastWriteDay(PathOf("card/" + name), 2004, 7, 12));
    }
    WatchedCard card(PathOf("card"));
    // While the second photo is read, the card is swapped for another whose photos have the same
    // names and sizes.
    card.onRead = [&](const SourceItem& item) {
        if (item.name != names[1])
            return;
        for (const std::string& name : names) {
            fs::remove(PathOf("card/" + name));
            m_folder.WriteFile("card/" + name, "other card " + name);
        }
        // Clearing the hook makes the swap happen only once.
        card.onRead = nullptr;
    };
    FilingOptions options = RunBy(DayFolderRule::Today, true);
    // With one photo per group, the first photo is copied and verified before the swap.
    options.limits.photos = 1;

    const ImportReport report = ImportPhotos(card, Base(), options);

    ASSERT_EQ(report.results.size(), 3u);
    EXPECT_EQ(report.results[0].outcome, FilingOutcome::Copied);
    EXPECT_TRUE(report.results[0].verified);
    EXPECT_FALSE(report.results[0].sourceDeleted);
    // The first copy is correct, but its deletion finds the card's file replaced and keeps it.
    EXPECT_EQ(report.results[0].deleteError, ImportError::SourceChanged);
    // The second photo, read during the swap, and the third both fail as SourceChanged, and
    // nothing from the other card is filed.
    for (std::size_t index = 1; index < names.size(); ++index) {
        EXPECT_EQ(report.results[index].outcome, FilingOutcome::Failed);
        EXPECT_EQ(report.results[index].error, ImportError::SourceChanged);
    }
    for (const std::string& name : names)
        EXPECT_EQ(ReadWholeFile(PathOf("card/" + name)), "other card " + name);
    EXPECT_EQ(ReadWholeFile(Today() + "/DSC00001.JPG"), "first card DSC00001.JPG");
    EXPECT_EQ(NamesIn(Today()), std::vector<std::string>({"DSC00001.JPG"}));
}

// What a deletion that comes later (after a question) checks again, one change at a time.
TEST_F(PhotoImportTest, ALaterDeletionKeepsEverySourceWhoseCopyOrSelfChanged) {
    struct Case {
        const char* what;
        std::function<void(const std::string& source, const std::string& copy)> change;
        std::error_code identityCheck;  // what DeletionCheck::Identity finds
        std::error_code contentCheck;   // and DeletionCheck::Content
    };
    // Rewrites the bytes in place and then restores the access and write times, so only the
    // content differs. An Identity check cannot see such a change; a Content check can.
    const auto rewriteKeepingTime = [](const std::string& path, const std::string& bytes) {
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        Overwrite(path, bytes);
        // utimensat takes the access time first and the write time second.
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    const std::error_code none;
    const Case cases[] = {
        {"nothing changed", [](const std::string&, const std::string&) {}, none, none},
        {"the day folder removed",
         [](const std::string&, const std::string& copy) { fs::remove_all(fs::path(copy).parent_path()); },
         ImportError::CopyChanged, ImportError::CopyChanged},
        {"the copy replaced by a link to the source",
         [](const std::string& source, const std::string& copy) {
             fs::remove(copy);
             fs::create_symlink(source, copy);
         },
         ImportError::CopyChanged, ImportError::CopyChanged},
        {"the copy's bytes changed in place, its time kept",
         [&](const std::string&, const std::string& copy) { rewriteKeepingTime(copy, "PHOTO BYTES"); }, none,
         ImportError::CopyChanged},
        {"the source's bytes changed in place, its time kept",
         [&](const std::string& source, const std::string&) { rewriteKeepingTime(source, "PHOTO BYTES"); }, none,
         ImportError::SourceChanged},
        {"the source replaced by another file",
         [](const std::string& source, const std::string&) {
             fs::remove(source);
             Overwrite(source, "another photo");
         },
         ImportError::SourceChanged, ImportError::SourceChanged},
    };
    for (const Case& testCase : cases) {
        for (const DeletionCheck check : {DeletionCheck::Identity, DeletionCheck::Content}) {
            SCOPED_TRACE(std::string(testCase.what) + (check == DeletionCheck::Content ? ", content" : ", identity"));
            // Each pass starts from an empty card and an empty save folder, so one case cannot
            // leave anything for the next.
            fs::remove_all(PathOf("card"));
            fs::remove_all(Base());
            const std::string source = m_folder.WriteFile("card/DSC00001.JPG", "photo bytes").string();
            FolderPhotoSource card(PathOf("card"));
            const ImportReport report = ImportPhotos(card, Base(), RunBy(DayFolderRule::Today));
            ASSERT_EQ(report.results.size(), 1u);
            ASSERT_TRUE(report.results[0].verified);

            testCase.change(source, report.results[0].filedAs);
            const std::error_code expected = check == DeletionCheck::Content ? testCase.contentCheck : testCase.identityCheck;
            // The change is made after the run, so only the check made when deleting can notice
            // it.
            EXPECT_EQ(DeleteFiledItem(card, report.items[0], report.results[0], check), expected);
            // symlink_status does not follow links. The source must still exist exactly when the
            // deletion was refused.
            EXPECT_EQ(fs::exists(fs::symlink_status(source)), bool(expected));
        }
    }
}

TEST_F(PhotoImportTest, ADayFolderRemovedWhileLaterGroupsCopyKeepsTheSourcesFiledIntoIt) {
    MemorySource camera;
    camera.AddItem("A.JPG", "photo a", testing::LocalNoon(2004, 7, 12));
    camera.AddItem("B.JPG", "photo b", testing::LocalNoon(2004, 7, 13));
    std::vector<SourceItem> items;
    ASSERT_FALSE(camera.List(items));
    FilingOptions options = RunBy(DayFolderRule::ItemTime);
    // One photo per group, so the first photo is filed and verified before the second is copied.
    options.limits.photos = 1;
    PhotoImport run(camera, Base(), items, options);
    const std::vector<FilingResult> first = run.FileNextGroup().results;
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first[0].verified);

    // The first group's day folder goes while the next group is copied into its own.
    fs::remove_all(Base() + "/2004年/07月/12日");
    const std::vector<FilingResult> second = run.FileNextGroup().results;
    ASSERT_EQ(second.size(), 1u);
    ASSERT_TRUE(second[0].verified);

    // The first source is kept because its copy is gone. The second, filed intact, is deleted.
    EXPECT_EQ(DeleteFiledItem(camera, items[0], first[0]), ImportError::CopyChanged);
    EXPECT_FALSE(DeleteFiledItem(camera, items[1], second[0]));
    EXPECT_EQ(camera.deleted, std::vector<std::string>({"B.JPG"}));
}

TEST_F(PhotoImportTest, ALinkAtAFolderOfTheDatedTreeIsNeverWrittenThrough) {
    const std::time_t noon = testing::LocalNoon(2004, 7, 12);
    const std::string year = Base() + "/2004年";
    const std::string month = year + "/07月";
    const std::string day = month + "/12日";
    // A link is planted at the year, the month and the day level in turn. Each time it points to a
    // folder that already holds the levels below it.
    for (const std::string& planted : {year, month, day}) {
        SCOPED_TRACE(planted);
        fs::remove_all(Base());
        fs::remove_all(PathOf("elsewhere"));
        fs::create_directories(PathOf("elsewhere/07月/12日"));
        fs::create_directories(fs::path(planted).parent_path());
        fs::create_directory_symlink(PathOf("elsewhere"), planted);
        MemorySource camera;
        camera.AddItem("DSC00001.JPG", "photo", noon);

        const ImportReport report = ImportPhotos(camera, Base(), RunBy(DayFolderRule::ItemTime, true));

        ASSERT_EQ(report.results.size(), 1u);
        EXPECT_EQ(report.results[0].outcome, FilingOutcome::Failed);
        EXPECT_EQ(report.results[0].error, files::FileError::SymbolicLink);
        // The failure is put down to the day folder, and nothing is deleted from the camera.
        EXPECT_TRUE(report.results[0].dayFolderFailed);
        EXPECT_TRUE(camera.deleted.empty());
        // Only folders remain under elsewhere, so no photo was written through the link.
        for (const auto& entry : fs::recursive_directory_iterator(PathOf("elsewhere")))
            EXPECT_TRUE(entry.is_directory()) << entry.path();
    }
}

TEST_F(PhotoImportTest, OnlyARegularFileOfItsOwnCountsAsAlreadyFiled) {
    // The day folder holds the photo's name as a link to a file with the very same bytes.
    m_folder.WriteFile("kept-elsewhere.JPG", "photo");
    fs::create_directories(Today());
    fs::create_symlink(PathOf("kept-elsewhere.JPG"), Today() + "/DSC00001.JPG");
    MemorySource camera;
    // A modified time of 0 does not matter here, because the Today rule ignores it.
    camera.AddItem("DSC00001.JPG", "photo", 0);

    const ImportReport report = ImportPhotos(camera, Base(), RunBy(DayFolderRule::Today, true));

    ASSERT_EQ(report.results.size(), 1u);
    // A link with the very same bytes does not count as filed. The copy goes beside it with _1, is
    // verified, and so its source is deleted.
    EXPECT_EQ(report.results[0].outcome, FilingOutcome::KeptBeside);
    EXPECT_EQ(report.results[0].filedAs, Today() + "/DSC00001_1.JPG");
    EXPECT_TRUE(report.results[0].sourceDeleted);
    EXPECT_EQ(ReadWholeFile(Today() + "/DSC00001_1.JPG"), "photo");
    EXPECT_TRUE(fs::is_symlink(Today() + "/DSC00001.JPG"));
}

TEST_F(PhotoImportTest, TheDayFolderIsMadeBeforeEveryCopyOnTheDayOfThatCopy) {
    MemorySource camera;
    camera.AddItem("A.JPG", "photo a", 0);
    camera.AddItem("B.JPG", "photo b", 0);
    camera.AddItem("C.JPG", "photo c", 0);
    std::vector<SourceItem> items;
    ASSERT_FALSE(camera.List(items));

    // A run past midnight: the clock reads the 16th for the first photo, the 17th after it.
    const std::time_t days[] = {testing::LocalNoon(2026, 12, 16), testing::LocalNoon(2026, 12, 17)};
    int clockReads = 0;
    PhotoImport import(camera, Base(), {items[0], items[1]});
    import.SetClock([&] { return days[std::min(clockReads++, 1)]; });

    const std::vector<FilingResult> group = import.FileNextGroup().results;
    ASSERT_EQ(group.size(), 2u);
    // Each photo gets its day from its own clock read, made just before its copy, even within one
    // group.
    EXPECT_EQ(group[0].filedAs, Base() + "/2026年/12月/16日/A.JPG");
    EXPECT_EQ(group[1].filedAs, Base() + "/2026年/12月/17日/B.JPG");

    // Groups of one. The day folder is removed while the last photo is read into it, after its
    // folder was made sure of: the photo is named in the folder made again.
    FilingOptions single;
    single.limits.photos = 1;
    PhotoImport run(camera, Base(), items, single);
    run.SetClock([&] { return days[1]; });
    camera.onRead = [&](const SourceItem& item) {
        std::error_code ignored;
        if (item.name == "C.JPG")
            fs::remove_all(Base() + "/2026年/12月/17日", ignored);
    };
    std::vector<FilingResult> results;
    // FileNextGroup returns an empty group once every item has been handed out.
    for (FiledGroup filed; !(filed = run.FileNextGroup()).results.empty();)
        results.push_back(filed.results.at(0));
    ASSERT_EQ(results.size(), 3u);
    const FilingResult& last = results[2];
    EXPECT_EQ(last.outcome, FilingOutcome::Copied) << last.error.message();
    EXPECT_TRUE(last.verified);
    EXPECT_EQ(ReadWholeFile(Base() + "/2026年/12月/17日/C.JPG"), "photo c");
}

TEST_F(PhotoImportTest, ACameraSourceIsImportedFromItsPiecesAndAReadFailureLeavesNothing) {
    MemorySource camera;
    // 1003 bytes arrive in 144 pieces, so the copy must join them in order.
    camera.AddItem("DSC00001.JPG", std::string(1000, 'x') + "end", testing::LocalNoon(2004, 7, 12));
    camera.AddItem("DSC00002.JPG", std::string(500, 'y'), testing::LocalNoon(2004, 7, 12));
    // The second photo fails after its first 7 bytes were written.
    camera.FailReading("DSC00002.JPG", std::make_error_code(std::errc::io_error));

    const ImportReport report = ImportPhotos(camera, Base(), RunBy(DayFolderRule::ItemTime, true));

    ASSERT_EQ(report.results.size(), 2u);
    const std::string day = Base() + "/2004年/07月/12日";
    EXPECT_EQ(report.results[0].outcome, FilingOutcome::Copied);
    EXPECT_TRUE(report.results[0].verified);
    EXPECT_EQ(ReadWholeFile(day + "/DSC00001.JPG"), std::string(1000, 'x') + "end");
    EXPECT_EQ(report.results[1].outcome, FilingOutcome::Failed);
    EXPECT_EQ(report.results[1].error, std::errc::io_error);
    // The failed read left no partial file in the day folder.
    EXPECT_EQ(NamesIn(day), std::vector<std::string>({"DSC00001.JPG"}));

    // Only the copied photo is deleted; the source that failed to read stays.
    EXPECT_EQ(camera.deleted, std::vector<std::string>({"DSC00001.JPG"}));
    EXPECT_TRUE(report.results[0].sourceDeleted);
}

TEST_F(PhotoImportTest, ByShootingDateAPhotoGoesToItsExifDayElseToItsOwnDay) {
    MemorySource camera;
    camera.AddItem("EXIF.JPG", testing::PhotoTaken("2004:07:12 21:00:00"), testing::LocalNoon(2010, 1, 2));
    camera.AddItem("PLAIN.JPG", "no exif here", testing::LocalNoon(2010, 1, 2));
    // A date made of zeros counts as no date, so this photo goes to its modified day.
    camera.AddItem("ZERO.JPG", testing::PhotoTaken("0000:00:00 00:00:00"), testing::LocalNoon(2011, 3, 4));

    const ImportReport report = ImportPhotos(camera, Base(), RunBy(DayFolderRule::ShootingDate));

    ASSERT_EQ(report.results.size(), 3u);
    EXPECT_EQ(report.results[0].filedAs, Base() + "/2004年/07月/12日/EXIF.JPG");
    EXPECT_EQ(report.results[1].filedAs, Base() + "/2010年/01月/02日/PLAIN.JPG");
    EXPECT_EQ(report.results[2].filedAs, Base() + "/2011年/03月/04日/ZERO.JPG");
    for (const FilingResult& result : report.results)
        EXPECT_TRUE(result.verified) << result.filedAs;
    EXPECT_EQ(ReadWholeFile(Base() + "/2004年/07月/12日/EXIF.JPG"), testing::PhotoTaken("2004:07:12 21:00:00"));
}

// RAW, HEIF, CR3 and movie items are dated from their own bytes as the JPEGs are.
TEST_F(PhotoImportTest, ByShootingDateOtherCameraFilesGoToTheirOwnDays) {
    const auto tiffTaken = [](const std::string& dateTime) {
        return testing::ExifBuilder().AddAscii(testing::Ifd::Ifd0, exif::kTagDateTime, dateTime).BuildTiff();
    };
    const std::string tiff = tiffTaken("2004:07:12 21:00:00");
    testing::ExifBuilder cr3Exif;
    cr3Exif.AddAscii(testing::Ifd::Ifd0, exif::kTagDateTimeOriginal, "2006:09:14 10:00:00");
    constexpr std::time_t kMovieTaken = 1623758400;  // 2021-06-15 12:00:00 UTC
    std::tm local{};
    localtime_r(&kMovieTaken, &local);
    char movieDay[32];
    // The movie's expected folder is derived in local time, the way the import derives it.
    std::strftime(movieDay, sizeof movieDay, "/%Y年/%m月/%d日/CLIP.MP4", &local);
    MemorySource camera;
    camera.AddItem("RAW.NEF", tiff, testing::LocalNoon(2010, 1, 2));
    camera.AddItem("HEIF.HEIC", testing::HeifWithExif(tiffTaken("2005:08:13 09:00:00")),
                   testing::LocalNoon(2010, 1, 2));
    // The first TIFF is empty, so the date must come from the second, which holds DateTimeOriginal
    // instead of DateTime.
    camera.AddItem("CANON.CR3", testing::Cr3With(testing::ExifBuilder().BuildTiff(), cr3Exif.BuildTiff()),
                   testing::LocalNoon(2010, 1, 2));
    camera.AddItem("CLIP.MP4", testing::MovieCreatedAt(0, kMovieTaken + testing::kSecondsFrom1904To1970),
                   testing::LocalNoon(2010, 1, 2));

    const ImportReport report = ImportPhotos(camera, Base(), RunBy(DayFolderRule::ShootingDate));

    ASSERT_EQ(report.results.size(), 4u);
    EXPECT_EQ(report.results[0].filedAs, Base() + "/2004年/07月/12日/RAW.NEF");
    EXPECT_EQ(report.results[1].filedAs, Base() + "/2005年/08月/13日/HEIF.HEIC");
    EXPECT_EQ(report.results[2].filedAs, Base() + "/2006年/09月/14日/CANON.CR3");
    EXPECT_EQ(report.results[3].filedAs, Base() + movieDay);
    EXPECT_EQ(ReadWholeFile(report.results[0].filedAs), tiff);
}

// A movie of gigabytes must not be held in memory to find its date: beyond the limit an item is
// read only as far as the limit, then read again as it is written.
TEST_F(PhotoImportTest, ByShootingDateAnItemBeyondTheLimitIsReadForItsDateThenStreamed) {
    const std::string large = testing::PhotoTaken("2004:07:12 21:00:00") + std::string(5000, 'm');
    const std::string small = testing::PhotoTaken("2005:08:13 09:00:00");
    MemorySource camera;
    camera.AddItem("LARGE.JPG", large, testing::LocalNoon(2010, 1, 2));
    camera.AddItem("SMALL.JPG", small, testing::LocalNoon(2010, 1, 2));
    FilingOptions options = RunBy(DayFolderRule::ShootingDate, true);
    // LARGE.JPG is over 5000 bytes, so it passes this limit; SMALL.JPG stays under it.
    options.dateReadLimit = 1024;
    ASSERT_LT(small.size(), options.dateReadLimit);

    const ImportReport report = ImportPhotos(camera, Base(), options);

    ASSERT_EQ(report.results.size(), 2u);
    EXPECT_EQ(report.results[0].filedAs, Base() + "/2004年/07月/12日/LARGE.JPG");
    EXPECT_EQ(report.results[1].filedAs, Base() + "/2005年/08月/13日/SMALL.JPG");
    EXPECT_EQ(ReadWholeFile(report.results[0].filedAs), large);
    EXPECT_EQ(ReadWholeFile(report.results[1].filedAs), small);
    EXPECT_TRUE(report.results[0].verified);
    EXPECT_EQ(camera.deleted, std::vector<std::string>({"LARGE.JPG", "SMALL.JPG"}));
    // The large item: a read stopped just past the limit, then one whole; the small one once.
    ASSERT_EQ(camera.handed.size(), 3u);
    // The read for the date stopped within one piece past the limit, between 1024 and 1030 bytes.
    EXPECT_GE(camera.handed[0], options.dateReadLimit);
    EXPECT_LT(camera.handed[0], options.dateReadLimit + 8);
    // The large item is then read whole to be written; the small one was read only once.
    EXPECT_EQ(camera.handed[1], large.size());
    EXPECT_EQ(camera.handed[2], small.size());
}

TEST_F(PhotoImportTest, ACancelledRunStopsBeforeTheNextItem) {
    MemorySource camera;
    for (const char* name : {"A.JPG", "B.JPG", "C.JPG", "D.JPG"})
        camera.AddItem(name, std::string("photo ") + name, 0);
    std::atomic<bool> cancel = false;
    camera.onRead = [&](const SourceItem& item) {
        // The flag is set while B.JPG is being read, so B still finishes and no item after it is
        // started.
        if (item.name == "B.JPG")
            cancel = true;
    };

    const ImportReport report = ImportPhotos(camera, Base(), RunBy(DayFolderRule::Today, true), {}, &cancel);

    EXPECT_EQ(report.items.size(), 4u);
    ASSERT_EQ(report.results.size(), 2u);
    // C.JPG was never read: the run stops between items, not in the middle of one.
    EXPECT_EQ(camera.reads, 2);
    EXPECT_TRUE(report.results[1].verified);
    EXPECT_EQ(NamesIn(Today()), std::vector<std::string>({"A.JPG", "B.JPG"}));

    // A cancelled run deletes only the items that were imported.
    EXPECT_EQ(camera.deleted, std::vector<std::string>({"A.JPG", "B.JPG"}));
}

// While one group is flushed and named on its own thread, the next is read; the names are still
// given in the order the groups were read, so the first photo of a name keeps it.
TEST_F(PhotoImportTest, GroupsReadWhileTheOnesBeforeAreFiledAreNamedInTheirOrder) {
    MemorySource camera;
    // Three items named DSC00001.JPG in different camera folders; the first and third have the
    // same bytes.
    camera.AddItem("DSC00001.JPG", "first photo", 0, "camera:100/");
    camera.AddItem("DSC00001.JPG", "another photo", 0, "camera:101/");
    camera.AddItem("DSC00001.JPG", "first photo", 0, "camera:102/");
    camera.AddItem("DSC00002.JPG", "third photo", 0, "camera:102/");
    std::vector<SourceItem> items;
    ASSERT_FALSE(camera.List(items));

    FilingOptions options;
    // FlushOnly does not verify copies, so no result below may be verified.
    options.check = CopyCheck::FlushOnly;
    options.limits.photos = 1;
    PhotoImport import(camera, Base(), items, options);

    struct Expected {
        FilingOutcome outcome;
        const char* name;
    };
    const std::vector<Expected> expected[] = {
        {{FilingOutcome::Copied, "DSC00001.JPG"}},
        {{FilingOutcome::KeptBeside, "DSC00001_1.JPG"}},
        {{FilingOutcome::AlreadyFiled, "DSC00001.JPG"}},
    };
    int handed = 0;
    for (const std::vector<Expected>& group : expected) {
        const std::vector<FilingResult> results = import.FileNextGroup().results;
        // The group after the one handed out was read meanwhile.
        EXPECT_EQ(camera.reads, ++handed + 1);
        ASSERT_EQ(results.size(), group.size());
        for (std::size_t index = 0; index < group.size(); ++index) {
            SCOPED_TRACE(group[index].name);
            EXPECT_EQ(results[index].outcome, group[index].outcome) << results[index].error.message();
            // The first photo keeps the name and the other photo takes _1. The third, with the
            // same bytes as the first, counts as already filed.
            EXPECT_EQ(results[index].filedAs, Today() + "/" + group[index].name);
            // Flushed only: nothing may be deleted on the strength of these copies.
            EXPECT_FALSE(results[index].verified);
        }
    }
    // The fourth item, DSC00002.JPG, comes as its own group; after it the run is empty and
    // finished.
    EXPECT_EQ(import.FileNextGroup().results.size(), 1u);
    EXPECT_TRUE(import.FileNextGroup().results.empty());
    EXPECT_TRUE(import.Finished());
    EXPECT_EQ(ReadWholeFile(Today() + "/DSC00001.JPG"), "first photo");
    EXPECT_EQ(ReadWholeFile(Today() + "/DSC00001_1.JPG"), "another photo");
    EXPECT_EQ(NamesIn(Today()), std::vector<std::string>({"DSC00001.JPG", "DSC00001_1.JPG", "DSC00002.JPG"}));
}

// A run longer than one group tells its progress group by group, and its results keep the list's order.
TEST_F(PhotoImportTest, ARunOfManyGroupsReportsEveryItemInOrder) {
    MemorySource camera;
    // Two full groups plus three items, so the last group is only partly full.
    const std::size_t count = CopyGroupLimits().photos * 2 + 3;
    for (std::size_t index = 0; index < count; ++index)
        camera.AddItem("P" + std::to_string(index) + ".JPG", "photo " + std::to_string(index), 0);
    std::vector<std::size_t> progress;

    FilingOptions options;
    options.check = CopyCheck::FlushOnly;
    const ImportReport report = ImportPhotos(
        camera, Base(), options, [&](std::size_t done, std::size_t) { progress.push_back(done); });

    ASSERT_EQ(report.results.size(), count);
    for (std::size_t index = 0; index < count; ++index) {
        EXPECT_EQ(report.results[index].filedAs, Today() + "/P" + std::to_string(index) + ".JPG");
        EXPECT_EQ(report.results[index].outcome, FilingOutcome::Copied);
    }
    // Progress is reported once per group with the running total: the limit, twice the limit, then
    // all items.
    EXPECT_EQ(progress, (std::vector<std::size_t>{CopyGroupLimits().photos, CopyGroupLimits().photos * 2, count}));
    EXPECT_EQ(ReadWholeFile(Today() + "/P" + std::to_string(count - 1) + ".JPG"),
              "photo " + std::to_string(count - 1));
}

TEST_F(PhotoImportTest, ASourceThatCannotBeListedImportsNothing) {
    FolderPhotoSource source(PathOf("no-card"));
    const ImportReport report = ImportPhotos(source, Base());
    // The folder's own listing error is passed on as it is.
    EXPECT_EQ(report.listError, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(report.results.empty());
    // A run that lists nothing does not create the save folder.
    EXPECT_FALSE(fs::exists(Base()));
}

}  // namespace
}  // namespace snapkeep::import

/*
 * Checks how files that belong together on a card are filed as one group: a photo with its RAW,
 * its XMP or .JPG.xmp sidecar, or a movie with its thumbnail. Each test writes files into a
 * temporary card folder, sets their last-write days, imports them into a save folder next to it,
 * and checks where each file lands in the dated tree. The tests run either ImportPhotos in one
 * call or a PhotoImport step by step. They also check that a name clash renames the whole group
 * and that a sidecar leaves the card only after its photo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/exif/exif_types.h"
#include "core/import/folder_photo_source.h"
#include "core/import/partner_groups.h"
#include "core/import/photo_import.h"
#include "core/photos/dated_tree.h"
#include "support/exif_builder.h"
#include "support/file_times.h"
#include "support/media_builder.h"
#include "support/temporary_folder.h"

namespace snapkeep::import {
namespace {

using testing::ReadWholeFile;
using testing::TemporaryFolder;
namespace fs = std::filesystem;

// One file to write onto the card. filedDay is the folder the test expects, relative to the save
// folder; tests that check paths by hand leave it empty.
struct CardFile {
    std::string name;
    std::string bytes;
    int year, month, day;  // its last-write day
    std::string filedDay;  // the day folder it is filed into, below the save folder
};

// Builds a bare TIFF whose IFD0 carries only DateTime, so a file with a RAW name can be dated from
// its own bytes. The text uses the EXIF colon form, e.g. "2005:08:13 09:00:00".
std::string RawTaken(const std::string& dateTime) {
    return testing::ExifBuilder().AddAscii(testing::Ifd::Ifd0, exif::kTagDateTime, dateTime).BuildTiff();
}

// Builds the three-level day path relative to the save folder, with the year at four digits and
// the month and day at two. For example (2010, 1, 3) gives the year folder 2010, the month folder
// 01 and the day folder 03.
std::string DayOf(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d年/%02d月/%02d日", year, month, day);
    return text;
}

class PartnerFilingTest : public ::testing::Test {
protected:
    std::string Card() const { return (m_folder.Path() / "card").string(); }
    std::string Base() const { return (m_folder.Path() / "save").string(); }

    void WriteCard(const std::vector<CardFile>& files) const {
        for (const CardFile& file : files) {
            const fs::path path = m_folder.WriteFile(fs::path("card") / file.name, file.bytes);
            // A failed ASSERT in this void helper ends only the helper; the import that follows
            // then sees fewer files, and its size check fails too.
            ASSERT_TRUE(testing::SetLastWriteDay(path, file.year, file.month, file.day));
        }
    }

    // Files the card and checks that each file went to its day under its own name.
    void ExpectFiledByDay(const std::vector<CardFile>& files, FilingOptions options) const {
        WriteCard(files);
        FolderPhotoSource card(Card());
        const ImportReport report = ImportPhotos(card, Base(), options);
        // Every card file must get exactly one result, whether it was filed with a group or alone.
        ASSERT_EQ(report.results.size(), files.size());
        // Results are matched to CardFiles by name, not by position, because the folder listing
        // need not follow the order of the vector.
        for (std::size_t index = 0; index < report.items.size(); ++index) {
            const std::string& name = report.items[index].name;
            const auto file = std::find_if(files.begin(), files.end(), [&](const CardFile& one) { return one.name == name; });
            ASSERT_NE(file, files.end()) << name;
            // The whole path must match, so a file sent to another day or given a suffix such as
            // _1 fails here.
            EXPECT_EQ(report.results[index].filedAs, Base() + "/" + file->filedDay + "/" + name);
            EXPECT_EQ(ReadWholeFile(report.results[index].filedAs), file->bytes) << name;
        }
    }

    TemporaryFolder m_folder;
};

TEST_F(PartnerFilingTest, ByShootingDateAGroupGoesToTheDayOfItsPhoto) {
    // The expected movie day depends on the machine's time zone, so it is derived with localtime_r
    // from the same instant that is written into the movie.
    constexpr std::time_t kMovieTaken = 1623758400;  // 2021-06-15 12:00:00 UTC
    std::tm local{};
    localtime_r(&kMovieTaken, &local);
    const std::string movieDay = DayOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const std::string jpegDay = DayOf(2004, 7, 12);
    const std::string rawDay = DayOf(2005, 8, 13);
    // Almost every member's last-write day differs from the day its group should take, so a member
    // filed by its own time lands in the wrong folder.
    const std::vector<CardFile> files = {
        // The RAW has no date, the JPEG has: the JPEG decides for all.
        {"IMG_0001.CR2", "raw without a date", 2010, 1, 2, jpegDay},
        {"IMG_0001.JPG", testing::PhotoTaken("2004:07:12 21:00:00"), 2010, 1, 3, jpegDay},
        {"IMG_0001.XMP", "metadata", 2011, 1, 4, jpegDay},
        {"IMG_0001.JPG.xmp", "jpeg metadata", 2011, 1, 5, jpegDay},
        // Both dated, differently: the first in the listing decides.
        {"IMG_0002.CR2", RawTaken("2005:08:13 09:00:00"), 2010, 1, 2, rawDay},
        {"IMG_0002.JPG", testing::PhotoTaken("2004:07:12 21:00:00"), 2010, 1, 3, rawDay},
        {"IMG_0002.XMP", "metadata 2", 2011, 1, 4, rawDay},
        // Neither dated: the first photo's own time.
        {"IMG_0003.CR2", "raw 3", 2012, 2, 3, DayOf(2012, 2, 3)},
        {"IMG_0003.JPG", "jpeg 3", 2012, 2, 4, DayOf(2012, 2, 3)},
        {"IMG_0003.XMP", "metadata 3", 2013, 3, 5, DayOf(2012, 2, 3)},
        // A movie and its thumbnail.
        {"MVI_0005.MP4", testing::MovieCreatedAt(0, kMovieTaken + testing::kSecondsFrom1904To1970), 2010, 1, 2, movieDay},
        {"MVI_0005.THM", "thumbnail", 2010, 1, 3, movieDay},
        // A sidecar without a partner is filed on its own.
        {"LONE.XMP", "lone metadata", 2014, 4, 6, DayOf(2014, 4, 6)},
        {"LONE.WAV", "voice memo", 2014, 4, 7, DayOf(2014, 4, 7)},
    };
    FilingOptions options;
    options.rule = DayFolderRule::ShootingDate;
    ExpectFiledByDay(files, options);
}

TEST_F(PartnerFilingTest, ByItemTimeTheGroupsPhotoDecidesToo) {
    // The XMP is listed first and last written on 2011-01-04, yet the whole IMG_0001 group follows
    // the JPEG's 2010-01-03. LONE.THM has no photo and keeps its own day.
    const std::vector<CardFile> files = {
        {"IMG_0001.XMP", "metadata", 2011, 1, 4, DayOf(2010, 1, 3)},
        {"IMG_0001.JPG", "jpeg", 2010, 1, 3, DayOf(2010, 1, 3)},
        {"IMG_0001.JPG.xmp", "jpeg metadata", 2011, 1, 5, DayOf(2010, 1, 3)},
        {"LONE.THM", "lone thumbnail", 2014, 4, 6, DayOf(2014, 4, 6)},
    };
    FilingOptions options;
    options.rule = DayFolderRule::ItemTime;
    ExpectFiledByDay(files, options);
}

TEST_F(PartnerFilingTest, TodayTheGroupGoesWhereItsPhotoGoes) {
    WriteCard({{"IMG_0001.JPG", "jpeg", 2010, 1, 3, ""},
               {"IMG_0001.XMP", "metadata", 2010, 1, 3, ""},
               {"IMG_0002.JPG", "jpeg 2", 2010, 1, 3, ""}});
    FolderPhotoSource card(Card());
    std::vector<SourceItem> items;
    // List returns an empty error_code on success, so ASSERT_FALSE means the card was listed.
    ASSERT_FALSE(card.List(items));
    PhotoImport run(card, Base(), items);
    // A day passes between any two looks at the clock.
    std::time_t now = testing::LocalNoon(2020, 5, 1);
    // Each clock read adds one day to noon of 2020-05-01. The IMG_0001 group reads the clock once
    // and gets 2020-05-02 for both its files. IMG_0002.JPG comes back in the same FiledGroup but
    // reads the clock again and gets 2020-05-03.
    run.SetClock([&now] { return now += 24 * 60 * 60; });
    const FiledGroup group = run.FileNextGroup();
    ASSERT_EQ(group.results.size(), 3u);
    EXPECT_EQ(group.results[0].filedAs, Base() + "/" + DayOf(2020, 5, 2) + "/IMG_0001.JPG");
    EXPECT_EQ(group.results[1].filedAs, Base() + "/" + DayOf(2020, 5, 2) + "/IMG_0001.XMP");
    EXPECT_EQ(group.results[2].filedAs, Base() + "/" + DayOf(2020, 5, 3) + "/IMG_0002.JPG");
}

TEST_F(PartnerFilingTest, AGroupWhosePhotoClashesIsRenamedTogether) {
    WriteCard({{"IMG_0001.CR2", "raw", 2010, 1, 3, ""},
               {"IMG_0001.JPG", "jpeg", 2010, 1, 3, ""},
               {"IMG_0001.XMP", "metadata", 2010, 1, 3, ""},
               {"IMG_0002.JPG", "jpeg 2", 2010, 1, 3, ""}});
    const std::string day = Base() + "/" + DayOf(2010, 1, 3);
    // This seeded photo takes the group photo's name in the day folder, so the CR2 and XMP get the
    // _1 suffix too, although their own names were free.
    m_folder.WriteFile(fs::path("save") / DayOf(2010, 1, 3) / "IMG_0001.JPG", "another camera's photo");
    // A sidecar name already taken does not rename IMG_0002.JPG, because on this card that photo
    // has no sidecar.
    m_folder.WriteFile(fs::path("save") / DayOf(2010, 1, 3) / "IMG_0002.XMP", "another sidecar");
    FolderPhotoSource card(Card());
    FilingOptions options;
    options.rule = DayFolderRule::ItemTime;
    const ImportReport report = ImportPhotos(card, Base(), options);
    ASSERT_EQ(report.results.size(), 4u);
    EXPECT_EQ(report.results[0].filedAs, day + "/IMG_0001_1.CR2");
    EXPECT_EQ(report.results[1].filedAs, day + "/IMG_0001_1.JPG");
    EXPECT_EQ(report.results[2].filedAs, day + "/IMG_0001_1.XMP");
    // A photo without partners on the card keeps its free name.
    EXPECT_EQ(report.results[3].filedAs, day + "/IMG_0002.JPG");
    // The file already there is left as it was; the clashing group went beside it.
    EXPECT_EQ(ReadWholeFile(day + "/IMG_0001.JPG"), "another camera's photo");
}

// A card source whose deletion of one file fails.
class CardFailingOneDeletion : public FolderPhotoSource {
public:
    CardFailingOneDeletion(std::string folder, std::string failing)
        : FolderPhotoSource(std::move(folder)), m_failing(std::move(failing)) {}
    // Reports busy for the one named item and leaves that file on the card; every other item is
    // deleted as the folder source does it.
    std::error_code Delete(const SourceItem& item) override {
        if (item.name == m_failing)
            return std::make_error_code(std::errc::device_or_resource_busy);
        return FolderPhotoSource::Delete(item);
    }

private:
    std::string m_failing;
};

TEST_F(PartnerFilingTest, ASidecarLeavesTheCardOnlyWithItsPhoto) {
    WriteCard({{"IMG_0001.JPG", "jpeg", 2010, 1, 3, ""},
               {"IMG_0001.XMP", "metadata", 2010, 1, 3, ""},
               {"IMG_0002.JPG", "jpeg 2", 2010, 1, 3, ""},
               {"IMG_0002.JPG.xmp", "metadata 2", 2010, 1, 3, ""},
               {"LONE.XMP", "lone", 2010, 1, 3, ""}});
    CardFailingOneDeletion card(Card(), "IMG_0001.JPG");
    FilingOptions options;
    options.deleteVerified = true;
    const ImportReport report = ImportPhotos(card, Base(), options);
    ASSERT_EQ(report.results.size(), 5u);
    for (const FilingResult& result : report.results)
        EXPECT_TRUE(result.verified) << result.filedAs;
    // The JPEG's own deletion fails. Its XMP is then refused with operation_not_permitted and
    // stays on the card, because a sidecar goes only after its photo.
    EXPECT_EQ(report.results[0].deleteError, std::errc::device_or_resource_busy);
    EXPECT_EQ(report.results[1].deleteError, std::errc::operation_not_permitted);
    EXPECT_TRUE(fs::exists(Card() + "/IMG_0001.XMP"));
    // The second photo, its .JPG.xmp and the lone XMP had nothing holding them back, so all three
    // are deleted.
    for (std::size_t index : {2, 3, 4})
        EXPECT_TRUE(report.results[index].sourceDeleted) << report.items[index].name;
    EXPECT_FALSE(fs::exists(Card() + "/IMG_0002.JPG.xmp"));
}

TEST_F(PartnerFilingTest, ALaterDeletionKeepsTheSidecarOfAnUnverifiedPhoto) {
    WriteCard({{"IMG_0001.CR2", "raw", 2010, 1, 3, ""},
               {"IMG_0001.JPG", "jpeg", 2010, 1, 3, ""},
               {"IMG_0001.XMP", "metadata", 2010, 1, 3, ""}});
    FolderPhotoSource card(Card());
    const ImportReport report = ImportPhotos(card, Base());
    ASSERT_EQ(report.results.size(), 3u);
    std::vector<FiledItem> filed;
    for (std::size_t index = 0; index < report.results.size(); ++index)
        filed.push_back({report.items[index], report.results[index]});
    // The JPEG is marked unverified after the run; the later deletion must check it again.
    filed[1].result.verified = false;

    // The CR2 is deleted. The JPEG is refused as unverified, and the XMP is refused as well
    // because the JPEG of its group stays on the card.
    const std::vector<std::error_code> errors = DeleteFiledItems(card, filed, DeletionCheck::Content, PhotoKinds::Modern);

    ASSERT_EQ(errors.size(), 3u);
    EXPECT_FALSE(errors[0]);
    EXPECT_EQ(errors[1], std::errc::operation_not_permitted);
    EXPECT_EQ(errors[2], std::errc::operation_not_permitted);
    EXPECT_FALSE(fs::exists(Card() + "/IMG_0001.CR2"));
    EXPECT_TRUE(fs::exists(Card() + "/IMG_0001.JPG"));
    EXPECT_TRUE(fs::exists(Card() + "/IMG_0001.XMP"));
}

TEST_F(PartnerFilingTest, TheClassicKindsFileEachItemOnItsOwn) {
    WriteCard({{"IMG_0001.JPG", "jpeg", 2010, 1, 3, ""}, {"IMG_0001.XMP", "metadata", 2011, 1, 4, ""}});
    m_folder.WriteFile(fs::path("save") / DayOf(2010, 1, 3) / "IMG_0001.JPG", "another camera's photo");
    std::vector<SourceItem> items = {FolderItemOf(Card() + "/IMG_0001.JPG", "IMG_0001.JPG"),
                                     FolderItemOf(Card() + "/IMG_0001.XMP", "IMG_0001.XMP")};
    // The same pair gets different groupOf values under the two kinds; the filing below shows how
    // Classic treats them.
    EXPECT_EQ(PartnerGroupsOf(items, PhotoKinds::Classic).groupOf, (std::vector<std::size_t>{0, 0}));
    EXPECT_EQ(PartnerGroupsOf(items, PhotoKinds::Modern).groupOf, (std::vector<std::size_t>{1, 1}));
    FolderPhotoSource card(Card(), PhotoKinds::Classic);
    FilingOptions options;
    options.rule = DayFolderRule::ItemTime;
    options.kinds = PhotoKinds::Classic;
    options.deleteVerified = true;
    PhotoImport run(card, Base(), items, options);
    const FiledGroup group = run.FileNextGroup();
    ASSERT_EQ(group.results.size(), 2u);
    // Under Classic the JPEG alone takes the _1 suffix. The XMP keeps its own name and goes to its
    // own last-write day, 2011-01-04.
    EXPECT_EQ(group.results[0].filedAs, Base() + "/" + DayOf(2010, 1, 3) + "/IMG_0001_1.JPG");
    EXPECT_EQ(group.results[1].filedAs, Base() + "/" + DayOf(2011, 1, 4) + "/IMG_0001.XMP");
    // The XMP is deleted without waiting on any photo.
    EXPECT_TRUE(group.results[1].sourceDeleted);
}

}  // namespace
}  // namespace snapkeep::import

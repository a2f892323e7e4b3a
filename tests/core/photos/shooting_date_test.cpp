#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_types.h"
#include "core/photos/shooting_date.h"
#include "shooting_date_test_helpers.h"
#include "support/exif_builder.h"
#include "support/file_times.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using snapkeep::testing::ByteOrder;
using snapkeep::testing::ExifBuilder;
using snapkeep::testing::Ifd;
using snapkeep::testing::TemporaryFolder;
namespace fs = std::filesystem;

constexpr std::uint16_t kDateTime = exif::kTagDateTime;
constexpr std::uint16_t kDateTimeOriginal = exif::kTagDateTimeOriginal;
constexpr std::uint16_t kMake = exif::kTagMake;

constexpr const char* kFileDay = "2005:03:03";

std::string WritePhoto(const TemporaryFolder& folder, const std::string& name, const std::string& bytes) {
    const fs::path path = folder.WriteFile(name, bytes);
    EXPECT_TRUE(snapkeep::testing::SetLastWriteDay(path, 2005, 3, 3));
    return path.string();
}

TEST(ExifDateOf, TakesTheFirstTenCharactersWhenTheyAreADateInRange) {
    EXPECT_EQ(ExifDateOf("2004:07:12 21:00:00"), "2004:07:12");
    EXPECT_EQ(ExifDateOf("2004:07:12"), "2004:07:12");
    EXPECT_EQ(ExifDateOf("1970:00:01"), "1970:00:01");
}

TEST(ExifDateOf, FindsNothingInATextThatIsNoUsableDate) {
    EXPECT_EQ(ExifDateOf(""), "");
    EXPECT_EQ(ExifDateOf("0000:00:00 00:00:00"), "");
    EXPECT_EQ(ExifDateOf("2004:07"), "");
    EXPECT_EQ(ExifDateOf("1970:00:00 00:00:00"), "");
    EXPECT_EQ(ExifDateOf("2038:00:00 00:00:00"), "");
    // In range byte-wise, but the tenth byte starts a multibyte character.
    EXPECT_EQ(ExifDateOf("2004:07:1年 21:00"), "");
    // In range byte-wise, but not digits and colons in their places: no folder may be named so.
    EXPECT_EQ(ExifDateOf("2004:0/:1/ 00:00:00"), "");
    EXPECT_EQ(ExifDateOf("2004:07:1  21:00:00"), "");
    EXPECT_EQ(ExifDateOf("2004-07-12 21:00:00"), "");
    EXPECT_EQ(ExifDateOf("2004:07:12"), "2004:07:12");
}

TEST(DateSource, IsShownByItsWord) {
    EXPECT_EQ(DateSourceWord(DateSource::Exif), "Exif");
    EXPECT_EQ(DateSourceWord(DateSource::File), "File");
    EXPECT_EQ(DateSourceWord(DateSource::Error), "Error");
}

struct DateCase {
    std::string dateTime;  // the DateTime text stored in the photo
    std::string date;      // expected date
    DateSource source;     // expected source
};

class ShootingDateOfPhoto : public ::testing::TestWithParam<std::tuple<DateCase, ByteOrder>> {};

TEST_P(ShootingDateOfPhoto, UsesTheExifDateOnlyWhenItIsInRange) {
    const auto& [expected, order] = GetParam();
    TemporaryFolder folder;
    ExifBuilder photo(order);
    photo.AddAscii(Ifd::Ifd0, kMake, "Canon").AddAscii(Ifd::Ifd0, kDateTime, expected.dateTime);
    const std::string path = WritePhoto(folder, "IMG_0001.JPG", photo.BuildJpeg());

    const ShootingDate date = GetShootingDate(path);
    EXPECT_EQ(date.date, expected.date) << expected.dateTime;
    EXPECT_EQ(date.source, expected.source) << expected.dateTime;
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ShootingDateOfPhoto,
    ::testing::Combine(::testing::Values(DateCase{"2004:07:12 21:00:00", "2004:07:12", DateSource::Exif},
                                         DateCase{"1970:01:01 00:00:00", "1970:01:01", DateSource::Exif},
                                         DateCase{"2037:12:31 23:59:59", "2037:12:31", DateSource::Exif},
                                         // Date-only text, exactly ten characters.
                                         DateCase{"2004:07:12", "2004:07:12", DateSource::Exif},
                                         DateCase{"0000:00:00 00:00:00", kFileDay, DateSource::File},
                                         DateCase{"                   ", kFileDay, DateSource::File},
                                         DateCase{"1970:00:00 00:00:00", kFileDay, DateSource::File},
                                         DateCase{"1969:12:31 23:59:59", kFileDay, DateSource::File},
                                         DateCase{"2038:00:00 00:00:00", kFileDay, DateSource::File},
                                         DateCase{"2099:01:01 00:00:00", kFileDay, DateSource::File},
                                         // Too short to be a date.
                                         DateCase{"2004:07", kFileDay, DateSource::File},
                                         // Not digits where the date has them.
                                         DateCase{"2004:0/:1/ 00:00:00", kFileDay, DateSource::File},
                                         DateCase{"2004/07/12 21:00:00", kFileDay, DateSource::File}),
                       ::testing::Values(ByteOrder::Intel, ByteOrder::Motorola)));

// The time the photo was taken, not the time it was last changed: an edited photo keeps the day it
// was shot, and a camera that writes only DateTimeOriginal still dates its photos.
TEST(ShootingDate, TakesTheOriginalThenTheDigitizedThenTheLastChangedTime) {
    constexpr std::uint16_t kDigitized = exif::kTagDateTimeDigitized;
    const struct {
        const char* what;
        std::vector<std::pair<std::uint16_t, const char*>> dates;  // in the order they are written
        const char* expected;
    } cases[] = {
        {"all three", {{kDateTime, "2004:12:20 10:00:00"}, {kDateTimeOriginal, "2004:12:16 09:00:00"},
                       {kDigitized, "2004:12:17 09:00:00"}}, "2004:12:16"},
        {"only the original", {{kDateTimeOriginal, "2004:07:12 21:00:00"}}, "2004:07:12"},
        {"only the digitized", {{kDigitized, "2004:07:13 21:00:00"}}, "2004:07:13"},
        {"only the last changed", {{kDateTime, "2004:07:14 21:00:00"}}, "2004:07:14"},
        {"a blank original", {{kDateTime, "2004:07:14 21:00:00"}, {kDateTimeOriginal, "0000:00:00 00:00:00"},
                              {kDigitized, "2004:07:13 21:00:00"}}, "2004:07:13"},
        {"no usable date", {{kDateTime, "    :  :     :  :  "}, {kDateTimeOriginal, "0000:00:00 00:00:00"}},
         kFileDay},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        ExifBuilder builder;
        for (const auto& [tag, text] : c.dates)
            builder.AddAscii(tag == kDateTime ? Ifd::Ifd0 : Ifd::Exif, tag, text);
        const ShootingDate date = GetShootingDate(WritePhoto(folder, "a.jpg", builder.BuildJpeg()));
        EXPECT_EQ(date.date, c.expected) << c.what;
        EXPECT_EQ(date.source, std::string(c.expected) == kFileDay ? DateSource::File : DateSource::Exif) << c.what;
    }
}

TEST(ShootingDate, FallsBackToTheFileDateWithoutADateEntry) {
    TemporaryFolder folder;
    const std::string noExif = WritePhoto(folder, "scan.tif", "II*\0 not a jpeg at all");
    const std::string jfifOnly = WritePhoto(
        folder, "b.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xD9", 22));
    const std::string empty = WritePhoto(folder, "empty.jpg", "");

    for (const std::string& path : {noExif, jfifOnly, empty}) {
        const ShootingDate date = GetShootingDate(path);
        EXPECT_EQ(date.date, kFileDay) << path;
        EXPECT_EQ(date.source, DateSource::File) << path;
    }
}

// Phones and editors write a JFIF header before the EXIF block: the photo is still filed by its
// shooting date.
TEST(ShootingDate, TakesTheDateOfAnExifBlockAfterAJfifHeader) {
    TemporaryFolder folder;
    const std::string path = WritePhoto(
        folder, "IMG_0001.JPG",
        std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) +
            ExifBuilder(ByteOrder::Motorola).AddAscii(Ifd::Ifd0, kDateTime, "2004:07:12 21:00:00").BuildApp1() +
            "\xFF\xD9");
    const ShootingDate date = GetShootingDate(path);
    EXPECT_EQ(date.date, "2004:07:12");
    EXPECT_EQ(date.source, DateSource::Exif);
}

TEST(ShootingDate, AFileWhoseStatusCannotBeReadGivesAnErrorAndNoDate) {
    TemporaryFolder folder;
    const std::string regular = WritePhoto(folder, "notes.txt", "text");
    fs::create_symlink(folder.Path() / "gone.jpg", folder.Path() / "dangling.jpg");

    for (const std::string& path : {(folder.Path() / "missing.jpg").string(), (folder.Path() / "dangling.jpg").string(),
                                    regular + "/below.jpg"}) {
        const ShootingDate date = GetShootingDate(path);
        EXPECT_EQ(date.date, "") << path;
        EXPECT_EQ(date.source, DateSource::Error) << path;
    }
}

// A folder being filed may hold a named pipe whose name looks like a photo. Opening it to look for
// an EXIF block must not wait for a writer that never comes: it has no block, so its date is the
// file's.
TEST(ShootingDate, APipeNamedLikeAPhotoGetsItsFileDateWithoutWaiting) {
    TemporaryFolder folder;
    const std::string pipe = (folder.Path() / "DSC00001.JPG").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(snapkeep::testing::SetLastWriteDay(pipe, 2005, 3, 3));

    std::future<ShootingDate> dated = std::async(std::launch::async, [&pipe] { return GetShootingDate(pipe); });
    if (dated.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "the date lookup waited for a writer of the pipe";
        // Become the writer it waits for, so the lookup ends and the test can finish.
        const int writer = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
        if (writer >= 0)
            close(writer);
    }
    const ShootingDate date = dated.get();
    EXPECT_EQ(date.date, kFileDay);
    EXPECT_EQ(date.source, DateSource::File);
}

TEST(ShootingDate, AReusedReaderKeepsNothingOfTheLastPhoto) {
    TemporaryFolder folder;
    const std::string dated =
        WritePhoto(folder, "a.jpg", ExifBuilder().AddAscii(Ifd::Ifd0, kDateTime, "2004:07:12 21:00:00").BuildJpeg());
    const std::string undated =
        WritePhoto(folder, "b.jpg", ExifBuilder().AddAscii(Ifd::Ifd0, kMake, "Canon").BuildJpeg());
    CExifReader reader;
    EXPECT_EQ(GetShootingDate(reader, dated).source, DateSource::Exif);
    const ShootingDate second = GetShootingDate(reader, undated);
    EXPECT_EQ(second.date, kFileDay);
    EXPECT_EQ(second.source, DateSource::File);
}

// Many photos, each with a date of its own, a few undated ones and a few that are missing: every
// worker count gives each path its own date, in the order of the paths.
TEST(ShootingDates, GivesEveryPathItsOwnDateInOrderWhateverTheWorkers) {
    TemporaryFolder folder;
    std::vector<std::string> paths;
    std::vector<ShootingDate> expected;
    for (int number = 0; number < 150; ++number) {
        const std::string name = "IMG_" + std::to_string(number) + ".JPG";
        if (number % 37 == 5) {
            paths.push_back((folder.Path() / name).string());  // never written
            expected.push_back({"", DateSource::Error});
        } else if (number % 11 == 3) {
            paths.push_back(WritePhoto(folder, name, ExifBuilder().AddAscii(Ifd::Ifd0, kMake, "Canon").BuildJpeg()));
            expected.push_back({kFileDay, DateSource::File});
        } else {
            char date[11];
            std::snprintf(date, sizeof date, "%04d:%02d:%02d", 2000 + number % 30, 1 + number % 12, 1 + number % 28);
            paths.push_back(WritePhoto(
                folder, name,
                ExifBuilder().AddAscii(Ifd::Ifd0, kDateTime, std::string(date) + " 12:00:00").BuildJpeg()));
            expected.push_back({date, DateSource::Exif});
        }
    }
    for (unsigned workers : {0u, 1u, 2u, 3u, 8u}) {
        const std::vector<ShootingDate> dates = GetShootingDates(paths, workers);
        ASSERT_EQ(dates.size(), paths.size()) << workers << " workers";
        for (std::size_t index = 0; index < paths.size(); ++index) {
            EXPECT_EQ(dates[index].date, expected[index].date) << paths[index] << ", " << workers << " workers";
            EXPECT_EQ(dates[index].source, expected[index].source) << paths[index] << ", " << workers << " workers";
        }
    }
    EXPECT_TRUE(GetShootingDates({}, 4).empty());
    const std::vector<ShootingDate> one = GetShootingDates({paths[0]}, 4);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].date, expected[0].date);
}

TEST(ShootingDate, RealCameraFilesGiveAWellFormedDate) {
    const fs::path cameraFiles = snapkeep::testing::CameraJpegFolder();
    if (cameraFiles.empty())
        GTEST_SKIP() << "no camera files beside the checkout";
    const std::regex wellFormed(R"(\d{4}:\d{2}:\d{2})");
    int fromExif = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(cameraFiles)) {
        if (entry.path().extension() != ".jpg" && entry.path().extension() != ".jpeg")
            continue;
        const ShootingDate date = GetShootingDate(entry.path().string());
        EXPECT_TRUE(std::regex_match(date.date, wellFormed)) << entry.path() << ": " << date.date;
        EXPECT_TRUE(date.source == DateSource::Exif || date.source == DateSource::File) << entry.path();
        fromExif += date.source == DateSource::Exif;
    }
    EXPECT_GT(fromExif, 0);

    // The time each was taken, read off the files: the original's time where the camera wrote
    // one (the Canon's and the Nikon's files were changed months after they were shot), else
    // IFD0's DateTime; without either, or without an EXIF block, the file date.
    EXPECT_EQ(GetShootingDate((cameraFiles / "canon-ixus.jpg").string()).date, "2001:06:09");
    EXPECT_EQ(GetShootingDate((cameraFiles / "sony-d700.jpg").string()).date, "1998:12:01");
    EXPECT_EQ(GetShootingDate((cameraFiles / "DSCN0010.jpg").string()).date, "2008:10:22");
    const ShootingDate canon40d = GetShootingDate((cameraFiles / "Canon_40D.jpg").string());
    EXPECT_EQ(canon40d.date, "2008:05:30");
    EXPECT_EQ(canon40d.source, DateSource::Exif);
    EXPECT_EQ(GetShootingDate((cameraFiles / "Nikon_D70.jpg").string()).source, DateSource::Exif);
    // A camera that writes only the original's time.
    const ShootingDate kodak = GetShootingDate((cameraFiles / "kodak-dc210.jpg").string());
    EXPECT_EQ(kodak.date, "2000:10:26");
    EXPECT_EQ(kodak.source, DateSource::Exif);
    EXPECT_EQ(GetShootingDate((cameraFiles / "image01551.jpg").string()).source, DateSource::File);
}

}  // namespace
}  // namespace snapkeep

/*
 * Checks that GetShootingDate gives the same date and source whether it makes its own CExifReader
 * or reuses one that has just done a full read. Both must also agree with a reference date taken
 * from the labelled lines that a full read produces. Each case builds an EXIF block in a JPEG and
 * writes it with a last-write day of 3 March 2005, so a block with no usable date falls back to a
 * known file day. The cases cover where a DateTime sits, the order the IFDs are walked in, counts
 * and offsets past size limits, offsets outside the data, and looping or overlapping IFDs. A last
 * test repeats the comparison over real camera JPEGs when a folder of them is present.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_types.h"
#include "core/files/local_time_text.h"
#include "core/photos/shooting_date.h"
#include "shooting_date_test_helpers.h"
#include "support/exif_builder.h"
#include "support/file_times.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using snapkeep::testing::ByteOrder;
using snapkeep::testing::ExifBuilder;
using snapkeep::testing::ExifOffsetWithLeadingPointer;
using snapkeep::testing::Ifd;
using snapkeep::testing::TemporaryFolder;
namespace fs = std::filesystem;

constexpr std::uint16_t kDateTimeTag = exif::kTagDateTime;
constexpr std::uint16_t kExifPointer = exif::kTagExifIfdPointer;
constexpr std::uint16_t kTypeAscii = snapkeep::testing::kTypeAscii;
constexpr std::uint16_t kTypeLong = snapkeep::testing::kTypeLong;
// This is the day FormatLocalTime gives for WritePhoto's last-write time, and the expected date of
// every case that falls back to the file.
constexpr const char* kFileTimeDay = "2005:03:03";

// Writes the photo with a last-write time of noon, 3 March 2005, local time.
std::string WritePhoto(const TemporaryFolder& folder, const std::string& bytes) {
    const fs::path path = folder.WriteFile("IMG_0001.JPG", bytes);
    // A time that cannot be set shows as a failure here, and the file-day cases then fail too.
    EXPECT_TRUE(snapkeep::testing::SetLastWriteDay(path, 2005, 3, 3));
    return path.string();
}

// The date text of the first line labelled `label`, after the label and two tabs.
std::string DateTextOfLines(const std::vector<std::string>& lines, std::string_view label) {
    // A line with the label and two tabs yields its text, but a line with the label and only one
    // tab ends the search with no text. So only the first line carrying the label decides, even
    // when it holds no date.
    const std::string labelAndTabs = std::string(label) + "\t\t";
    for (const std::string& line : lines) {
        if (line.starts_with(labelAndTabs))
            return line.substr(labelAndTabs.size());
        if (line.starts_with(std::string(label) + "\t"))
            return {};
    }
    return {};
}

// The date as found from the lines the user sees: the first line of the original's time, else the
// digitized time's, else the last change's, that holds a usable date. What GetShootingDate, which
// takes it from the typed entries, must give.
ShootingDate DateFromTheFullRead(const std::string& path) {
    CExifReader reader;
    if (reader.ProcessFile(path)) {
        // The labels are tried in this order, and the first whose text ExifDateOf accepts wins; a
        // label whose first line is blank, as in FirstDateTimeBlank, passes on to the next.
        for (const std::string_view label : {"原画像生成日時：", "デジタイズ作成日時：", "画像の撮影日時："}) {
            const std::string date = ExifDateOf(DateTextOfLines(reader.GetLines(), label));
            if (!date.empty())
                return {date, DateSource::Exif};
        }
    }
    struct stat status {};
    // With no status, as for a missing path, the result is Error with an empty date.
    if (stat(path.c_str(), &status) != 0)
        return {{}, DateSource::Error};
    // The last-write time is formatted in local time; for example, noon on 3 March 2005 gives
    // "2005:03:03".
    return {FormatLocalTime(status.st_mtime, "%Y:%m:%d"), DateSource::File};
}

void ExpectSameDate(const ShootingDate& actual, const ShootingDate& expected) {
    EXPECT_EQ(actual.date, expected.date);
    EXPECT_EQ(actual.source, expected.source);
}

struct BlockCase {
    const char* name;
    // The bytes come from a function, so they are made when the test runs rather than when the
    // suite is set up.
    std::function<std::string()> jpeg;
    std::string date;
    DateSource source;

    // Failures name the case rather than dump its bytes.
    friend void PrintTo(const BlockCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ShootingDateOfBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ShootingDateOfBlock, TakesTheFirstUsableDateLineOfTheWholeWalk) {
    TemporaryFolder folder;
    const std::string path = WritePhoto(folder, GetParam().jpeg());
    const ShootingDate expected{GetParam().date, GetParam().source};
    {
        SCOPED_TRACE("own reader");
        ExpectSameDate(GetShootingDate(path), expected);
    }
    {
        // The same reader first reads every line of the block and then serves the date read, so
        // nothing left from the full read may change the date.
        SCOPED_TRACE("reader reused after a full read");
        CExifReader reader;
        reader.ProcessFile(path);  // leaves every line of the block for the date's read to replace
        ExpectSameDate(GetShootingDate(reader, path), expected);
    }
    {
        SCOPED_TRACE("full read");
        // The reference read is checked against the table too, so the table pins all three routes
        // to one answer.
        ExpectSameDate(DateFromTheFullRead(path), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ShootingDateOfBlock,
    ::testing::Values(
        BlockCase{"OnlyInIfd1",
                  [] {
                      // A DateTime found only in IFD1 is still a usable date.
                      return ExifBuilder()
                          .AddAscii(Ifd::Ifd0, exif::kTagMake, "Canon")
                          .AddAscii(Ifd::Ifd1, kDateTimeTag, "2006:01:02 03:04:05")
                          .BuildJpeg();
                  },
                  "2006:01:02", DateSource::Exif},
        BlockCase{"OnlyInTheExifIfd",
                  [] {
                      // In Motorola byte order, the Exif IFD's 0x9003 entry gives the day, though
                      // that IFD's DateTime is also usable.
                      return ExifBuilder(ByteOrder::Motorola)
                          .AddAscii(Ifd::Exif, 0x9003, "2001:01:01 00:00:00")
                          .AddAscii(Ifd::Exif, kDateTimeTag, "2003:04:05 06:07:08")
                          .BuildJpeg();
                  },
                  "2001:01:01", DateSource::Exif},
        BlockCase{"Ifd0BeforeTheOthers",
                  [] {
                      // Each of the three IFDs holds a DateTime, and IFD0's is the one taken.
                      return ExifBuilder()
                          .AddAscii(Ifd::Ifd0, kDateTimeTag, "2004:07:12 21:00:00")
                          .AddAscii(Ifd::Exif, kDateTimeTag, "2003:04:05 06:07:08")
                          .AddAscii(Ifd::Ifd1, kDateTimeTag, "2006:01:02 03:04:05")
                          .BuildJpeg();
                  },
                  "2004:07:12", DateSource::Exif},
        // The sub-IFD is walked where its pointer stands, so its DateTime comes first.
        BlockCase{"Ifd0AfterTheExifPointer",
                  [] {
                      const auto entries = [](ExifBuilder& builder) {
                          builder.AddAscii(Ifd::Ifd0, kDateTimeTag, "2004:07:12 21:00:00")
                              .AddAscii(Ifd::Exif, kDateTimeTag, "2003:04:05 06:07:08");
                      };
                      ExifBuilder builder;
                      // The pointer is added before IFD0's DateTime so it stands ahead of it in
                      // IFD0's table. The lambda then adds the same entries that were passed to
                      // ExifOffsetWithLeadingPointer.
                      builder.AddLong(Ifd::Ifd0, kExifPointer, ExifOffsetWithLeadingPointer(entries));
                      entries(builder);
                      return builder.BuildJpeg();
                  },
                  "2003:04:05", DateSource::Exif},
        // Only the first DateTime line counts, even when a later one would do.
        BlockCase{"FirstDateTimeBlank",
                  [] {
                      return ExifBuilder()
                          .AddAscii(Ifd::Ifd0, kDateTimeTag, "                   ")
                          .AddAscii(Ifd::Ifd1, kDateTimeTag, "2006:01:02 03:04:05")
                          .BuildJpeg();
                  },
                  kFileTimeDay, DateSource::File},
        BlockCase{"CountAbove16384Skipped",
                  [] {
                      // A count of 16385, one above the limit, gets the entry skipped, and the
                      // walk goes on to IFD1's DateTime.
                      return ExifBuilder()
                          .AddField(Ifd::Ifd0, kDateTimeTag, kTypeAscii, 16385, 8)
                          .AddAscii(Ifd::Ifd1, kDateTimeTag, "2006:01:02 03:04:05")
                          .BuildJpeg();
                  },
                  "2006:01:02", DateSource::Exif},
        BlockCase{"OffsetAbove65536Skipped",
                  [] {
                      // An offset of 65537 likewise gets the entry skipped, leaving IFD1's date.
                      return ExifBuilder()
                          .AddField(Ifd::Ifd0, kDateTimeTag, kTypeAscii, 20, 65537)
                          .AddAscii(Ifd::Ifd1, kDateTimeTag, "2006:01:02 03:04:05")
                          .BuildJpeg();
                  },
                  "2006:01:02", DateSource::Exif},
        BlockCase{"IfdEntryCountAbove16384",
                  [] {
                      // An entry count of 16385 loses the whole of IFD0, so even its valid
                      // DateTime gives no date.
                      return ExifBuilder()
                          .AddAscii(Ifd::Ifd0, kDateTimeTag, "2004:07:12 21:00:00")
                          .SetEntryCount(Ifd::Ifd0, 16385)
                          .BuildJpeg();
                  },
                  kFileTimeDay, DateSource::File},
        BlockCase{"SubIfdOfASkippedPointer",
                  [] {
                      // A pointer with a count over the limit is skipped, so the Exif IFD behind
                      // it is never walked and its DateTime is not found.
                      return ExifBuilder()
                          .AddField(Ifd::Ifd0, kExifPointer, kTypeLong, 16385, 26)
                          .AddAscii(Ifd::Exif, kDateTimeTag, "2003:04:05 06:07:08")
                          .BuildJpeg();
                  },
                  kFileTimeDay, DateSource::File},
        BlockCase{"OutsideTheData",
                  [] {
                      // An offset of 60000 is within the limit but outside the data. With IFD0's
                      // next-IFD offset far past the end, IFD1's DateTime yields no date either.
                      return ExifBuilder()
                          .AddField(Ifd::Ifd0, kDateTimeTag, kTypeAscii, 20, 60000)
                          .AddAscii(Ifd::Ifd1, kDateTimeTag, "2006:01:02 03:04:05")
                          .SetNextIfdOffset(Ifd::Ifd0, 0xFFFFFFF0)
                          .BuildJpeg();
                  },
                  kFileTimeDay, DateSource::File},
        BlockCase{"BeyondTheBuffer",
                  [] {
                      // A 32768-byte value stands ahead of IFD0's DateTime, and the case expects
                      // the file day even though that DateTime is valid.
                      return ExifBuilder()
                          .AddRaw(Ifd::Ifd0, 0x927C, snapkeep::testing::kTypeUndefined, 32768, std::string(32768, 'M'))
                          .AddAscii(Ifd::Ifd0, kDateTimeTag, "2004:07:12 21:00:00")
                          .BuildJpeg();
                  },
                  kFileTimeDay, DateSource::File},
        BlockCase{"LoopingIfds",
                  [] {
                      // The Exif pointer and IFD0's next-IFD offset both point at offset 8, so the
                      // walk meets a loop. It must still end, and IFD0's DateTime gives the day.
                      return ExifBuilder()
                          .AddField(Ifd::Ifd0, kExifPointer, kTypeLong, 1, 8)
                          .AddAscii(Ifd::Ifd0, kDateTimeTag, "2004:07:12 21:00:00")
                          .SetNextIfdOffset(Ifd::Ifd0, 8)
                          .BuildJpeg();
                  },
                  "2004:07:12", DateSource::Exif},
        // A sub-IFD inside IFD0's own table uses up the entries that may be read before IFD0's
        // DateTime is reached.
        BlockCase{"OverlappingIfdsRunOutOfEntries",
                  [] {
                      // The five entries ahead of DateTime lengthen IFD0's table, and the
                      // pointer's offset of 20 lands within it.
                      return ExifBuilder()
                          .AddField(Ifd::Ifd0, 0x0100, kTypeLong, 1, 0x00050000)
                          .AddField(Ifd::Ifd0, kExifPointer, kTypeLong, 1, 20)
                          .AddAscii(Ifd::Ifd0, exif::kTagMake, "Canon")
                          .AddShort(Ifd::Ifd0, exif::kTagOrientation, 1)
                          .AddShort(Ifd::Ifd0, 0x0128, 2)
                          .AddShort(Ifd::Ifd0, 0x0213, 1)
                          .AddAscii(Ifd::Ifd0, kDateTimeTag, "2004:07:12 21:00:00")
                          .BuildJpeg();
                  },
                  kFileTimeDay, DateSource::File}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

// Each real camera JPEG is compared across three routes: a reader reused from file to file, a
// fresh reader, and the reference read.
TEST(ShootingDateOfCameraFiles, MatchesTheDateFoundFromEveryLine) {
    const fs::path cameraFiles = snapkeep::testing::CameraJpegFolder();
    if (cameraFiles.empty())
        GTEST_SKIP() << "no camera files beside the checkout";
    CExifReader reader;  // reused across files, as the organize flow does
    int fromExif = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(cameraFiles)) {
        // Only names with a lower-case .jpg or .jpeg extension are taken.
        if (entry.path().extension() != ".jpg" && entry.path().extension() != ".jpeg")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string path = entry.path().string();
        const ShootingDate expected = DateFromTheFullRead(path);
        ExpectSameDate(GetShootingDate(reader, path), expected);
        ExpectSameDate(GetShootingDate(path), expected);
        // This counts the files whose reference date came from EXIF; more than ten must, so the
        // folder really exercises the EXIF route.
        fromExif += expected.source == DateSource::Exif;
    }
    EXPECT_GT(fromExif, 10);
}

}  // namespace
}  // namespace snapkeep

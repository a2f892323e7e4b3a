// The shooting date of each kind of camera file the reader knows besides JPEGs, from the file and
// from its bytes in memory, as the import reads an item.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_types.h"
#include "core/photos/shooting_date.h"
#include "shooting_date_test_helpers.h"
#include "support/exif_builder.h"
#include "support/file_times.h"
#include "support/media_builder.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using testing::ByteOrder;
using testing::ExifBuilder;
using testing::Ifd;
using testing::TemporaryFolder;

// Each test file gets this last-write day, so it is the date expected wherever a case falls back
// to the file.
constexpr const char* kLastWriteDay = "2005:03:03";
constexpr std::int64_t kMovieTaken = 1623758400;  // 2021-06-15 12:00:00 UTC

// The local day of a Unix time, as the user's clock shows it.
std::string LocalDayOfMoment(std::int64_t time) {
    // The day is read in the local time zone, so the expected movie day shifts with the zone the
    // tests run in.
    const std::time_t moment = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&moment, &local);
    // Sixteen bytes hold "YYYY:MM:DD" and its terminating null for any four-digit year.
    char text[16];
    std::strftime(text, sizeof text, "%Y:%m:%d", &local);
    return text;
}

// The block carries three different days, so an expected "2019:08:07" shows the original's time
// chosen over the digitized day "08" and the DateTime day "09". The magic defaults to 42; the
// cases pass other values, and 43 gives the file day.
ExifBuilder DatedBlock(ByteOrder order, std::uint16_t magic = 42) {
    ExifBuilder builder(order);
    builder.SetMagic(magic)
        .AddAscii(Ifd::Ifd0, exif::kTagMake, "Camera")
        .AddAscii(Ifd::Ifd0, exif::kTagDateTime, "2019:08:09 10:11:12")
        .AddAscii(Ifd::Exif, exif::kTagDateTimeDigitized, "2019:08:08 06:05:04")
        .AddAscii(Ifd::Exif, exif::kTagDateTimeOriginal, "2019:08:07 06:05:04");
    return builder;
}

// The IFD0 entries and the original's time are built as two separate TIFFs and handed to Cr3With.
// The expected 2019:08:07 comes from the second TIFF and wins over IFD0's 2020:01:02.
std::string Cr3() {
    ExifBuilder ifd0;
    ifd0.AddAscii(Ifd::Ifd0, exif::kTagMake, "Canon").AddAscii(Ifd::Ifd0, exif::kTagDateTime, "2020:01:02 03:04:05");
    ExifBuilder exifIfd(ByteOrder::Intel);
    exifIfd.AddAscii(Ifd::Ifd0, exif::kTagDateTimeOriginal, "2019:08:07 06:05:04");
    return testing::Cr3With(ifd0.BuildTiff(), exifIfd.BuildTiff());
}

struct DatedFileCase {
    const char* name;
    std::string bytes;
    std::string date;
    DateSource source;

    friend void PrintTo(const DatedFileCase& testCase, std::ostream* out) { *out << testCase.name; }
};

// Movie creation times are counted from 1904, so kSecondsFrom1904To1970 is added to the Unix time.
// A TIFF followed by 3000 extra bytes must still give its date, and a zero movie time falls back
// to the file day.
class ShootingDateOfKind : public ::testing::TestWithParam<DatedFileCase> {};

TEST_P(ShootingDateOfKind, IsTheFilesOwnDateFromTheFileAndFromItsBytes) {
    TemporaryFolder folder;
    const std::filesystem::path path = folder.WriteFile("CAMERA.BIN", GetParam().bytes);
    // This is an ASSERT because, without the known last-write day, the file-fallback cases cannot
    // match.
    ASSERT_TRUE(testing::SetLastWriteDay(path, 2005, 3, 3));

    const ShootingDate date = GetShootingDate(path.string());
    EXPECT_EQ(date.date, GetParam().date);
    EXPECT_EQ(date.source, GetParam().source);

    CExifReader reader;
    reader.ProcessBytes("CAMERA.BIN", GetParam().bytes);
    // The read from bytes has no file time to fall back on, so it must give the EXIF-derived day,
    // or empty text where the case expects the file day.
    EXPECT_EQ(ShootingDateOfRead(reader), GetParam().source == DateSource::Exif ? GetParam().date : "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShootingDateOfKind,
    ::testing::Values(
        DatedFileCase{"IntelTiffRaw", DatedBlock(ByteOrder::Intel).BuildTiff() + std::string(3000, '\1'), "2019:08:07",
                 DateSource::Exif},
        DatedFileCase{"MotorolaTiffRaw", DatedBlock(ByteOrder::Motorola).BuildTiff(), "2019:08:07", DateSource::Exif},
        DatedFileCase{"Orf", DatedBlock(ByteOrder::Intel, 0x4F52).BuildTiff(), "2019:08:07", DateSource::Exif},
        DatedFileCase{"Rw2", DatedBlock(ByteOrder::Intel, 0x0055).BuildTiff(), "2019:08:07", DateSource::Exif},
        DatedFileCase{"TiffWithAnotherMagic", DatedBlock(ByteOrder::Intel, 43).BuildTiff(), kLastWriteDay, DateSource::File},
        DatedFileCase{"Raf", testing::RafWith(DatedBlock(ByteOrder::Motorola).BuildJpeg()), "2019:08:07", DateSource::Exif},
        DatedFileCase{"Heif", testing::HeifWithExif(DatedBlock(ByteOrder::Intel).BuildTiff()), "2019:08:07", DateSource::Exif},
        DatedFileCase{"Cr3", Cr3(), "2019:08:07", DateSource::Exif},
        DatedFileCase{"Mp4Version0", testing::MovieCreatedAt(0, kMovieTaken + testing::kSecondsFrom1904To1970),
                 LocalDayOfMoment(kMovieTaken), DateSource::Exif},
        DatedFileCase{"Mp4Version1", testing::MovieCreatedAt(1, kMovieTaken + testing::kSecondsFrom1904To1970),
                 LocalDayOfMoment(kMovieTaken), DateSource::Exif},
        DatedFileCase{"Mp4WithoutATime", testing::MovieCreatedAt(0, 0), kLastWriteDay, DateSource::File},
        // A camera whose clock was never set writes a time just after 1904.
        DatedFileCase{"Mp4Before1970", testing::MovieCreatedAt(0, 3600), kLastWriteDay, DateSource::File},
        DatedFileCase{"TransportStream", std::string(1, '\x47') + std::string(187, '\xFF'), kLastWriteDay, DateSource::File}),
    [](const ::testing::TestParamInfo<DatedFileCase>& info) { return info.param.name; });

}  // namespace
}  // namespace snapkeep

/*
 * Tests that reading the EXIF block of a JPEG gives a list of entries in walk order, and that the
 * free accessor functions pick single values out of that list. Each test writes a JPEG made by
 * ExifBuilder into a temporary folder, reads it with CExifReader::ReadEntries, and passes
 * GetEntries to the accessors. The parameterised tests run once per byte order. The builder is
 * kept so that expected bytes are encoded in the same order. The last test checks thumbnail
 * offsets against camera JPEGs when a folder of them exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/exif/exif_types.h"
#include "core/exif/exif_values.h"
#include "exif_test_helpers.h"

namespace snapkeep::testing {
namespace {

using exif::IfdEntry;

// Returns the first entry with the tag in walk order, or nullptr. For kTagOrientation in
// CameraBlock that is IFD0's entry (6), not IFD1's (1).
const IfdEntry* FindEntry(const std::vector<IfdEntry>& entries, std::uint16_t tag) {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [tag](const IfdEntry& entry) { return entry.tag == tag; });
    return found == entries.end() ? nullptr : &*found;
}

// A camera's block in miniature: texts, a SHORT, a fraction stored outside the entry, a sub-IFD
// and IFD1's thumbnail pointers.
ExifBuilder CameraBlock(ByteOrder order) {
    ExifBuilder builder(order);
    builder.AddAscii(Ifd::Ifd0, exif::kTagMake, "Canon")
        .AddAscii(Ifd::Ifd0, exif::kTagModel, "Canon PowerShot S40")
        .AddShort(Ifd::Ifd0, exif::kTagOrientation, 6)
        .AddRational(Ifd::Ifd0, exif::kTagXResolution, 180, 1)
        .AddAscii(Ifd::Ifd0, exif::kTagDateTime, "2004:07:12 21:00:00")
        .AddAscii(Ifd::Exif, exif::kTagDateTimeOriginal, "2004:07:10 09:30:00")
        .AddShort(Ifd::Ifd1, exif::kTagOrientation, 1)
        .AddLong(Ifd::Ifd1, exif::kTagJpegInterchangeFormat, 5120)
        .AddLong(Ifd::Ifd1, exif::kTagJpegInterchangeFormatLength, 4000);
    // Returned by value so that a test can keep it and use its Short and Long encoders, which
    // follow the chosen byte order.
    return builder;
}

class ExifValues : public ::testing::TestWithParam<ByteOrder> {};

TEST_P(ExifValues, EntriesCarryWhereTheyStandTheirTypeAndTheirBytes) {
    TemporaryFolder folder;
    const ExifBuilder builder = CameraBlock(GetParam());
    CExifReader reader;
    ASSERT_TRUE(reader.ReadEntries(folder.WriteFile(kPhotoName, builder.BuildJpeg()).string()));
    const std::vector<IfdEntry>& entries = reader.GetEntries();
    // The test expects 12 here: 2 bytes of SOI, 2 of the APP1 marker, 2 of its length and the
    // 6-byte Exif identifier, placed before the TIFF header.
    EXPECT_EQ(reader.GetTiffFilePosition(), 12u);

    // IFD0, the sub-IFD after its pointer, then IFD1.
    std::vector<std::pair<exif::Ifd, std::uint16_t>> order;
    // Only the (IFD, tag) pairs are compared, so the order check does not depend on the entries'
    // types or bytes.
    for (const IfdEntry& entry : entries)
        order.emplace_back(entry.ifd, entry.tag);
    // kTagExifIfdPointer was never added by the test, yet it appears. The builder writes it into
    // IFD0, and the walk visits the Exif sub-IFD right after it.
    EXPECT_EQ(order, (std::vector<std::pair<exif::Ifd, std::uint16_t>>{
                         {Ifd::Ifd0, exif::kTagMake},
                         {Ifd::Ifd0, exif::kTagModel},
                         {Ifd::Ifd0, exif::kTagOrientation},
                         {Ifd::Ifd0, exif::kTagXResolution},
                         {Ifd::Ifd0, exif::kTagDateTime},
                         {Ifd::Ifd0, exif::kTagExifIfdPointer},
                         {Ifd::Exif, exif::kTagDateTimeOriginal},
                         {Ifd::Ifd1, exif::kTagOrientation},
                         {Ifd::Ifd1, exif::kTagJpegInterchangeFormat},
                         {Ifd::Ifd1, exif::kTagJpegInterchangeFormatLength},
                     }));

    const IfdEntry* resolution = FindEntry(entries, exif::kTagXResolution);
    ASSERT_NE(resolution, nullptr);
    EXPECT_EQ(resolution->type, exif::kRational);
    EXPECT_EQ(resolution->count, 1u);
    // A RATIONAL is two LONGs, numerator then denominator. Its 8 bytes do not fit the 4-byte value
    // field, so data must be the bytes fetched from the offset, still in file byte order.
    EXPECT_EQ(resolution->data, builder.Long(180) + builder.Long(1));  // the eight bytes at its offset
    // True only for the Intel parameter, so this checks both byte orders.
    EXPECT_EQ(resolution->littleEndian, GetParam() == ByteOrder::Intel);

    const IfdEntry* orientation = FindEntry(entries, exif::kTagOrientation);
    ASSERT_NE(orientation, nullptr);
    // A SHORT fits in the value field. data holds just its 2 bytes, and value is the decoded
    // number.
    EXPECT_EQ(orientation->data, builder.Short(6));  // held in the field
    EXPECT_EQ(orientation->value, 6u);
}

TEST_P(ExifValues, CallersTakeTheValuesTheyNeed) {
    TemporaryFolder folder;
    CExifReader reader;
    ASSERT_TRUE(reader.ReadEntries(folder.WriteFile(kPhotoName, CameraBlock(GetParam()).BuildJpeg()).string()));
    const std::vector<IfdEntry>& entries = reader.GetEntries();
    // Taken from IFD0's DateTime. DateTimeOriginal in the Exif IFD is a different tag and is not
    // used.
    EXPECT_EQ(exif::DateTimeText(entries), "2004:07:12 21:00:00");
    EXPECT_EQ(exif::Orientation(entries), 6);  // IFD0's, not the thumbnail's
    const std::optional<exif::ThumbnailLocation> thumbnail = exif::Ifd1Thumbnail(entries);
    ASSERT_TRUE(thumbnail.has_value());
    // The offset is returned as stored, relative to the TIFF header (see the last test), not to
    // the start of the file.
    EXPECT_EQ(thumbnail->offset, 5120u);
    EXPECT_EQ(thumbnail->length, 4000u);
    EXPECT_EQ(exif::MakeText(entries), "Canon");
    EXPECT_EQ(exif::ModelText(entries), "Canon PowerShot S40");
}

// Each TEST_P above runs twice, once with Intel and once with Motorola byte order.
INSTANTIATE_TEST_SUITE_P(ByteOrders, ExifValues, ::testing::Values(ByteOrder::Intel, ByteOrder::Motorola));

// Each accessor must return nullopt. MakeText fails because Make is a SHORT, not text. Model and
// DateTime are absent. Orientation exists only in the Exif IFD. The thumbnail pointers are in
// IFD0, and IFD1 has an offset but no length.
TEST(ExifValue, AbsentOrOfAnotherTypeGivesNothing) {
    TemporaryFolder folder;
    CExifReader reader;
    // Make as a number, the orientation and the thumbnail only where they do not belong, and a
    // thumbnail without its length.
    ASSERT_TRUE(reader.ReadEntries(folder.WriteFile(kPhotoName, ExifBuilder()
                                                                    .AddShort(Ifd::Ifd0, exif::kTagMake, 3)
                                                                    .AddShort(Ifd::Exif, exif::kTagOrientation, 6)
                                                                    .AddLong(Ifd::Ifd0, exif::kTagJpegInterchangeFormat, 900)
                                                                    .AddLong(Ifd::Ifd0, exif::kTagJpegInterchangeFormatLength, 90)
                                                                    .AddLong(Ifd::Ifd1, exif::kTagJpegInterchangeFormat, 900)
                                                                    .BuildJpeg())
                                       .string()));
    const std::vector<IfdEntry>& entries = reader.GetEntries();
    EXPECT_EQ(exif::MakeText(entries), std::nullopt);
    EXPECT_EQ(exif::ModelText(entries), std::nullopt);
    EXPECT_EQ(exif::Orientation(entries), std::nullopt);
    EXPECT_EQ(exif::Ifd1Thumbnail(entries), std::nullopt);
    EXPECT_EQ(exif::DateTimeText(entries), std::nullopt);
}

// The first DateTime entry of the walk decides, as the first DateTime line did: one that is not
// text gives no date even when a later one would.
TEST(ExifValue, DateTimeTextIsThatOfTheFirstDateTimeEntry) {
    TemporaryFolder folder;
    CExifReader reader;
    // The Exif sub-IFD is walked before IFD1, so its DateTime comes first. This also shows that
    // DateTimeText does not require the entry to be in IFD0.
    ASSERT_TRUE(reader.ReadEntries(folder.WriteFile("a.jpg", ExifBuilder()
                                                                 .AddAscii(Ifd::Exif, exif::kTagDateTime, "2003:04:05 06:07:08")
                                                                 .AddAscii(Ifd::Ifd1, exif::kTagDateTime, "2006:01:02 03:04:05")
                                                                 .BuildJpeg())
                                       .string()));
    EXPECT_EQ(exif::DateTimeText(reader.GetEntries()), "2003:04:05 06:07:08");
    // The same reader is reused. The nullopt expected below only holds if ReadEntries replaces the
    // earlier entries rather than appending to them.
    ASSERT_TRUE(reader.ReadEntries(folder.WriteFile("b.jpg", ExifBuilder()
                                                                 .AddLong(Ifd::Ifd0, exif::kTagDateTime, 2004)
                                                                 .AddAscii(Ifd::Ifd1, exif::kTagDateTime, "2006:01:02 03:04:05")
                                                                 .BuildJpeg())
                                       .string()));
    EXPECT_EQ(exif::DateTimeText(reader.GetEntries()), std::nullopt);
}

// The thumbnail's place, counted from the TIFF header, leads to a JPEG in the real files.
TEST(ExifValue, CameraThumbnailsAreFoundWhereIfd1Says) {
    const std::filesystem::path cameraFiles = CameraJpegFolder();
    // With no camera files found, the test is skipped rather than failed.
    if (cameraFiles.empty())
        GTEST_SKIP() << "no camera JPEGs beside the checkout";
    CExifReader reader;
    for (const char* name : {"canon-ixus.jpg", "kodak-dc240.jpg", "DSCN0010.jpg"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = cameraFiles / name;
        ASSERT_TRUE(reader.ReadEntries(path.string()));
        const std::optional<exif::ThumbnailLocation> thumbnail = exif::Ifd1Thumbnail(reader.GetEntries());
        ASSERT_TRUE(thumbnail.has_value());
        const std::string bytes = ReadWholeFile(path);
        // Worked example: a TIFF header at 12 and an offset of 5120 put the thumbnail at byte 5132
        // of the file.
        const std::uint64_t start = reader.GetTiffFilePosition() + thumbnail->offset;
        // Checked before substr, so a bad offset or length fails here instead of comparing short
        // or empty strings.
        ASSERT_LE(start + thumbnail->length, bytes.size());
        // FF D8 and FF D9 are the JPEG start-of-image and end-of-image markers, so the range must
        // span exactly one JPEG.
        EXPECT_EQ(bytes.substr(start, 2), "\xFF\xD8");
        EXPECT_EQ(bytes.substr(start + thumbnail->length - 2, 2), "\xFF\xD9");
    }
}

}  // namespace
}  // namespace snapkeep::testing

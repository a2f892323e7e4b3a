/*
 * Checks the in-place editors of an EXIF APP1 segment. Each test builds a segment with the test
 * builder and calls ReadExifLayout on it first. It then hands that layout to SetOrientation,
 * UnlinkIfd1 or ReplaceThumbnail, which edit the segment string in place. Results are checked two
 * ways: against the segment's raw bytes and length field, and by wrapping the segment into a
 * minimal JPEG and reading it back with CExifReader, so every edit must leave a segment the reader
 * still parses.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/exif/exif_layout.h"
#include "core/exif/exif_reader.h"
#include "core/exif/exif_segment_edit.h"
#include "core/exif/exif_values.h"
#include "support/exif_builder.h"
#include "support/jpeg_fixture.h"

namespace snapkeep::exif {
namespace {

using testing::ByteOrder;

// Its size goes into the IFD1 length tag, and the tests search edited segments for these exact
// bytes to tell whether the old thumbnail is still there.
const std::string kThumbnail = "THUMBNAIL-BYTES-0123456789";

// An EXIF segment (from its marker) with Make, the orientation and an IFD1 thumbnail stored
// after the TIFF block, followed by `trailer`.
std::string Segment(ByteOrder order, int orientation, const std::string& trailer = "") {
    // Called twice: the first call, with offset 0, only measures the TIFF block, and the second
    // stores the real offset; this relies on the offset's value not changing the block's size.
    const auto tiffWithThumbnailAt = [&](std::uint32_t offset) {
        return testing::ExifBuilder(order)
            .AddAscii(Ifd::Ifd0, kTagMake, "Snapkeep")
            .AddShort(Ifd::Ifd0, kTagOrientation, static_cast<std::uint16_t>(orientation))
            .AddLong(Ifd::Ifd1, kTagJpegInterchangeFormat, offset)
            .AddLong(Ifd::Ifd1, kTagJpegInterchangeFormatLength, static_cast<std::uint32_t>(kThumbnail.size()))
            .BuildTiff();
    };
    const std::uint32_t offset = static_cast<std::uint32_t>(tiffWithThumbnailAt(0).size());
    // The header literal needs its explicit length of 6 because it holds NUL bytes. The thumbnail
    // offset counts from the TIFF start, so with the thumbnail placed right after the TIFF block
    // it equals the TIFF size, and the trailer follows the thumbnail.
    const std::string payload = std::string("Exif\0\0", 6) + tiffWithThumbnailAt(offset) + kThumbnail + trailer;
    // 0xE1 is the APP1 marker; the result starts at the marker bytes, followed by the two-byte
    // length field that LengthField reads.
    return testing::InsertSegment("", 0, 0xE1, payload);
}

// What the reader makes of the segment as a file's EXIF block.
struct Read {
    // Each field stays empty when ProcessBytes fails or the reader finds no such entry.
    std::optional<std::uint16_t> orientation;
    std::optional<std::string> make;
    std::optional<std::string> thumbnail;
};
Read ReadBack(const std::string& segment) {
    CExifReader reader;
    Read read;
    // SOI and EOI markers around the segment give the reader a complete JPEG to parse.
    const std::string file = "\xFF\xD8" + segment + "\xFF\xD9";
    if (!reader.ProcessBytes("photo.jpg", file))
        return read;
    read.orientation = Orientation(reader.GetEntries());
    read.make = MakeText(reader.GetEntries());
    if (const std::optional<ThumbnailLocation> at = Ifd1Thumbnail(reader.GetEntries()))
        read.thumbnail = file.substr(reader.GetTiffFilePosition() + at->offset, at->length);
    return read;
}

// The big-endian length at bytes 2 and 3, after the two marker bytes; it counts itself but not the
// marker, hence the tests compare it with size() - 2. Each byte goes through unsigned char so a
// byte of 0x80 or more is not sign-extended.
std::size_t LengthField(const std::string& segment) {
    return static_cast<std::size_t>(static_cast<unsigned char>(segment[2])) << 8 | static_cast<unsigned char>(segment[3]);
}

TEST(ExifSegmentEdit, TheOrientationAndTheLinkChangeOnlyTheirOwnBytes) {
    for (const ByteOrder order : {ByteOrder::Intel, ByteOrder::Motorola}) {
        SCOPED_TRACE(order == ByteOrder::Intel ? "Intel" : "Motorola");
        const std::string segment = Segment(order, 6);
        const std::optional<ExifLayout> layout = ReadExifLayout(segment);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->orientation, 6);
        EXPECT_EQ(layout->thumbnailLength, kThumbnail.size());

        std::string upright = segment;
        SetOrientation(upright, *layout, 1);
        EXPECT_EQ(ReadBack(upright).orientation, 1);
        EXPECT_EQ(ReadBack(upright).thumbnail, kThumbnail);
        // Counting differing bytes index by index assumes SetOrientation kept the length; a change
        // to any other byte would raise the count.
        std::size_t changed = 0;
        for (std::size_t index = 0; index < segment.size(); ++index)
            changed += segment[index] != upright[index];
        EXPECT_EQ(changed, 1u);  // 6 to 1 is one byte of the two

        std::string unlinked = upright;
        // Works on the already upright copy and must not resize it; afterwards the thumbnail is
        // unreachable while the IFD0 entries read as before.
        UnlinkIfd1(unlinked, *layout);
        EXPECT_EQ(unlinked.size(), segment.size());
        EXPECT_FALSE(ReadBack(unlinked).thumbnail.has_value());
        EXPECT_EQ(ReadBack(unlinked).orientation, 1);
        EXPECT_EQ(ReadBack(unlinked).make, "Snapkeep");
    }
}

TEST(ExifSegmentEdit, ANewThumbnailEndsTheSegmentTakesTheOldPlaceOrGoesToTheEnd) {
    const std::string trailer = "TRAILER";
    const struct {
        const char* name;
        std::string trailer;
        std::string thumbnail;
        bool atTheOldPlace;
    } cases[] = {
        {"last, longer", "", kThumbnail + "-AND-MORE", true},
        {"last, shorter", "", "SHORT", true},
        {"followed, shorter", trailer, "SHORT", true},
        {"followed, longer", trailer, kThumbnail + "-AND-MORE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string segment = Segment(ByteOrder::Motorola, 1, c.trailer);
        const std::optional<ExifLayout> layout = ReadExifLayout(segment);
        ASSERT_TRUE(layout.has_value());
        ASSERT_TRUE(ReplaceThumbnail(segment, *layout, c.thumbnail));
        // On success the length field must track the new size, whether the thumbnail went over the
        // old one or was appended.
        EXPECT_EQ(LengthField(segment), segment.size() - 2);
        EXPECT_EQ(ReadBack(segment).thumbnail, c.thumbnail);
        EXPECT_EQ(ReadBack(segment).make, "Snapkeep");
        // The layout's thumbnail offset counts from the TIFF start, so adding tiffStart gives a
        // position in the segment string; only a longer thumbnail with a trailer after it is
        // expected elsewhere.
        const std::size_t oldPlace = layout->tiffStart + layout->thumbnailOffset;
        EXPECT_EQ(segment.compare(oldPlace, c.thumbnail.size(), c.thumbnail) == 0, c.atTheOldPlace);
        // Whatever followed the thumbnail stays where it was, and the old thumbnail is gone.
        if (!c.trailer.empty()) {
            // The trailer began right after the old thumbnail, at oldPlace plus the old size, and
            // must not have moved.
            EXPECT_EQ(segment.substr(oldPlace + kThumbnail.size(), trailer.size()), trailer);
        }
        EXPECT_EQ(segment.find(kThumbnail + "TRAILER"), std::string::npos);
    }
}

TEST(ExifSegmentEdit, AThumbnailTooLargeForTheSegmentIsRefused) {
    std::string segment = Segment(ByteOrder::Intel, 3);
    const std::string original = segment;
    const std::optional<ExifLayout> layout = ReadExifLayout(segment);
    ASSERT_TRUE(layout.has_value());
    // The largest segment has a length field of 65535.
    const std::size_t fits = 65535 + 2 - (segment.size() - kThumbnail.size());
    std::string largest = segment;
    ASSERT_TRUE(ReplaceThumbnail(largest, *layout, std::string(fits, 'x')));
    EXPECT_EQ(LengthField(largest), 65535u);
    // One byte more is refused, and the failed call leaves the segment byte for byte as it was.
    EXPECT_FALSE(ReplaceThumbnail(segment, *layout, std::string(fits + 1, 'x')));
    EXPECT_EQ(segment, original);
}

TEST(ExifSegmentEdit, OnlyEXIFSegmentsWithAReadableHeaderHaveALayout) {
    // A payload without the Exif header, and one whose TIFF header starts with neither II nor MM,
    // both give no layout.
    EXPECT_FALSE(ReadExifLayout(testing::InsertSegment("", 0, 0xE1, "http://ns.adobe.com/xap/1.0/")).has_value());
    EXPECT_FALSE(ReadExifLayout(testing::InsertSegment("", 0, 0xE1, std::string("Exif\0\0XX*\0", 10))).has_value());
    // No orientation and no IFD1: a layout with nothing to change.
    const std::optional<ExifLayout> bare = ReadExifLayout(testing::ExifBuilder().AddAscii(Ifd::Ifd0, kTagMake, "x").BuildApp1());
    ASSERT_TRUE(bare.has_value());
    EXPECT_FALSE(bare->orientationAt.has_value());
    EXPECT_FALSE(bare->ifd1LinkAt.has_value());
}

}  // namespace
}  // namespace snapkeep::exif

/*
 * Checks byte by byte the TIFF blocks, APP1 segments and JPEG wrappers that ExifBuilder writes in
 * both byte orders, along with the overrides that let reader tests write broken magic numbers,
 * counts and offsets. Each test chains Add and Set calls, then compares the output with bytes laid
 * out by hand through Bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/exif_builder.h"

namespace snapkeep::testing {
namespace {

// Keeps the low eight bits of each value, so hand-written layouts can mix characters with small
// numbers.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

// The builder is the ground every reader test stands on, so its layout is checked byte by byte.
TEST(ExifBuilder, WritesIntelBlockWithExifPointerAndData) {
    ExifBuilder builder(ByteOrder::Intel);
    builder.AddShort(Ifd::Ifd0, 0x0112, 6).AddAscii(Ifd::Exif, 0x9003, "ABCDE");
    const std::string tiff = builder.BuildTiff();
    // IFD0 ends at 8 + 2 + 2 × 12 + 4 = 38, where the EXIF IFD begins; that one-entry IFD ends at
    // 38 + 2 + 12 + 4 = 56, where the text's six bytes go.
    const std::string expected =
        Bytes({'I', 'I', 42, 0, 8, 0, 0, 0}) +
        // IFD0: two entries (Orientation, then the EXIF pointer added after it), next IFD 0
        Bytes({2, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0}) +
        Bytes({0x69, 0x87, 4, 0, 1, 0, 0, 0, 38, 0, 0, 0, 0, 0, 0, 0}) +
        // EXIF IFD at 38: one ASCII entry whose six bytes follow the IFD at 56
        Bytes({1, 0, 0x03, 0x90, 2, 0, 6, 0, 0, 0, 56, 0, 0, 0, 0, 0, 0, 0}) + std::string("ABCDE\0", 6);
    EXPECT_EQ(tiff, expected);
    EXPECT_EQ(builder.IfdOffset(Ifd::Exif), 38u);
}

TEST(ExifBuilder, WritesMotorolaBlockAndLinksIfd1) {
    ExifBuilder builder(ByteOrder::Motorola);
    builder.AddLong(Ifd::Ifd0, 0x0100, 0x01020304).AddShort(Ifd::Ifd1, 0x0103, 6);
    // With one entry, IFD0 ends at 8 + 2 + 12 + 4 = 26, which becomes its next-IFD offset and
    // IFD1's start; every number is written high byte first.
    const std::string expected =
        Bytes({'M', 'M', 0, 42, 0, 0, 0, 8}) +
        Bytes({0, 1, 0x01, 0x00, 0, 4, 0, 0, 0, 1, 1, 2, 3, 4, 0, 0, 0, 26}) +
        Bytes({0, 1, 0x01, 0x03, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(builder.BuildTiff(), expected);
}

TEST(ExifBuilder, WrapsTiffInApp1AndJpeg) {
    ExifBuilder builder;
    builder.SetTiff(std::string("II*\0", 4));
    // The length 12 counts the two length bytes, the six bytes of the Exif head and the four TIFF
    // bytes, but not the marker.
    EXPECT_EQ(builder.BuildApp1(), Bytes({0xFF, 0xE1, 0, 12}) + std::string("Exif\0\0II*\0", 10));
    EXPECT_EQ(builder.BuildJpeg(), Bytes({0xFF, 0xD8}) + builder.BuildApp1() + Bytes({0xFF, 0xD9}));
    builder.SetApp1Length(0x1234);
    EXPECT_EQ(builder.BuildApp1().substr(2, 2), Bytes({0x12, 0x34}));
}

TEST(ExifBuilder, OverridesWriteBrokenValues) {
    ExifBuilder builder;
    builder.AddField(Ifd::Ifd0, 0x010F, kTypeAscii, 20, 70000)
        .SetMagic(43)
        .SetEntryCount(Ifd::Ifd0, 16385)
        .SetNextIfdOffset(Ifd::Ifd0, 8);
    // 16385 is 0x4001 and 70000 is 0x11170, written low byte first; the count is written as set
    // although only one entry follows, and no data is written at the offset.
    const std::string expected = Bytes({'I', 'I', 43, 0, 8, 0, 0, 0}) + Bytes({0x01, 0x40}) +
                                 Bytes({0x0F, 0x01, 2, 0, 20, 0, 0, 0, 0x70, 0x11, 0x01, 0}) +
                                 Bytes({8, 0, 0, 0});
    EXPECT_EQ(builder.BuildTiff(), expected);
}

}  // namespace
}  // namespace snapkeep::testing

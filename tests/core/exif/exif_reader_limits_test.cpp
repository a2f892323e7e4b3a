#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "exif_test_helpers.h"

namespace snapkeep::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string kTakenLine = "画像の撮影日時：\t\t2004:07:12 21:00:00";

TEST(ExifReaderLimits, EntryCountAbove16384IsSkippedAndTheWalkGoesOn) {
    ExifBuilder builder;
    builder.AddField(Ifd::Ifd0, 0x010F, kTypeAscii, 16385, 100)
        .AddField(Ifd::Ifd0, 0x0110, kTypeByte, 16384, 50)  // at the limit: shown from its offset
        .AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00");
    const Lines lines = EntryLinesOf(builder);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "画像機器モデル名：\t\t2004:07:12 21:00:00");  // the date's bytes, at offset 50
    EXPECT_EQ(lines[1], kTakenLine);
}

struct FieldValueCase {
    const char* name;
    std::uint16_t type;
    std::uint32_t count;
    std::string field;  // the value field, already in little-endian order
    std::vector<std::string> expected;

    // Test listings show the case by name rather than as raw bytes.
    friend void PrintTo(const FieldValueCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ExifReaderFieldValue : public ::testing::TestWithParam<FieldValueCase> {};

TEST_P(ExifReaderFieldValue, LimitsTheValueTo65536UnlessTheBytesAreTheData) {
    ExifBuilder builder;
    builder.AddRaw(Ifd::Ifd0, 0x0100, GetParam().type, GetParam().count, GetParam().field);
    EXPECT_EQ(EntryLinesOf(builder), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExifReaderFieldValue,
    ::testing::Values(
        FieldValueCase{"Long65536", kTypeLong, 1, std::string("\x00\x00\x01\x00", 4), {"画像の幅：\t\t\t65536"}},
        FieldValueCase{"Long65537", kTypeLong, 1, std::string("\x01\x00\x01\x00", 4), {}},
        // SHORTs in the field are data, not an offset, whatever they pack to: two are shown as
        // numbers, and a single one is its first half, whatever the padding holds.
        FieldValueCase{"TwoShortsPackingTo65536", kTypeShort, 2, std::string("\x00\x00\x01\x00", 4),
                       {"画像の幅：\t\t\t0 1"}},
        FieldValueCase{"TwoShortsPackingAbove", kTypeShort, 2, std::string("\x02\x00\x01\x00", 4),
                       {"画像の幅：\t\t\t2 1"}},
        FieldValueCase{"TwoSignedShorts", kTypeSignedShort, 2, std::string("\xFE\xFF\x03\x00", 4),
                       {"画像の幅：\t\t\t-2 3"}},
        FieldValueCase{"ShortWithPadding", kTypeShort, 1, std::string("\x05\x00\xEF\xBE", 4), {"画像の幅：\t\t\t5"}},
        FieldValueCase{"SignedShortWithPadding", kTypeSignedShort, 1, std::string("\x00\x00\x01\x00", 4),
                       {"画像の幅：\t\t\t0"}},
        FieldValueCase{"FourUndefinedBytes", kTypeUndefined, 4, std::string("\x01\x00\x01\x00", 4),
                       {"画像の幅：\t\t\t65537"}},
        FieldValueCase{"FourBytes", kTypeByte, 4, std::string("\x00\x00\x00\x01", 4), {"画像の幅：\t\t\t16777216"}},
        FieldValueCase{"SignedBytes", kTypeSignedByte, 4, std::string("\xFF\xFF\xFF\xFF", 4), {"画像の幅：\t\t\t-1"}},
        FieldValueCase{"SignedLongMinusOne", kTypeSignedLong, 1, std::string("\xFF\xFF\xFF\xFF", 4), {}}),
    [](const ::testing::TestParamInfo<FieldValueCase>& info) { return info.param.name; });

TEST(ExifReaderLimits, ExifVersionPassesAlthoughItsPackedValueIsLarge) {
    ExifBuilder builder(ByteOrder::Motorola);
    builder.AddRaw(Ifd::Exif, 0x9000, kTypeUndefined, 4, "0220").AddRaw(Ifd::Exif, 0xA000, kTypeUndefined, 4, "0100");
    EXPECT_EQ(EntryLinesOf(builder),
              (Lines{"Exif IFDへのポインタ：\t\t26", "Exif バージョン：\t\t0220", "フラッシュピックスVer:\t\t0100"}));
}

TEST(ExifReaderLimits, IfdWithMoreThan16384EntriesGivesNothing) {
    ExifBuilder builder;
    builder.AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00").SetEntryCount(Ifd::Ifd0, 16385);
    EXPECT_EQ(LinesOf(builder), Lines{FileLine(kPhotoName)});
    builder.SetEntryCount(Ifd::Ifd0, 16384);  // allowed: the entries present are read, the rest lie outside
    EXPECT_EQ(EntryLinesOf(builder), Lines{kTakenLine});
}

TEST(ExifReaderLimits, SkippedExifPointerIsNotFollowed) {
    ExifBuilder builder;
    builder.AddAscii(Ifd::Exif, 0x9003, "2004:07:10 09:30:00").AddField(Ifd::Ifd0, 0x8769, kTypeLong, 16385, 26);
    EXPECT_EQ(EntryLinesOf(builder), Lines{});
}

// Every offset is checked against the bytes read: nothing outside them reaches a line.
TEST(ExifReaderLimits, DataOutsideTheBlockGivesNoLine) {
    ExifBuilder builder;
    builder.AddField(Ifd::Ifd0, 0x010F, kTypeAscii, 20, 60000)     // text far beyond the block
        .AddField(Ifd::Ifd0, 0x011A, kTypeRational, 1, 60000)      // fraction far beyond
        .AddField(Ifd::Ifd0, 0xA20E, kTypeRational, 1, 65536)      // fraction without a rule of its own
        .AddField(Ifd::Exif, 0x9201, kTypeSignedRational, 1, 60000)
        .AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00");
    EXPECT_EQ(EntryLinesOf(builder), (Lines{kTakenLine, "Exif IFDへのポインタ：\t\t" +
                                                               std::to_string(builder.IfdOffset(Ifd::Exif))}));
}

TEST(ExifReaderLimits, TextEndsAtTheEndOfTheData) {
    ExifBuilder builder;
    builder.AddRaw(Ifd::Ifd0, 0x010E, kTypeAscii, 12, "no zero here");
    std::string jpeg = builder.BuildJpeg();
    jpeg.resize(jpeg.size() - 2);  // drop FF D9: the text runs to the end of the file
    EXPECT_EQ(EntryLinesOf(builder), Lines{"画像タイトル：\t\tno zero here"});
    EXPECT_EQ(LinesOfFile(jpeg), (Lines{FileLine(kPhotoName), "画像タイトル：\t\tno zero here"}));
    // The count ends a text that has no zero of its own, even when more bytes follow.
    ExifBuilder counted;
    counted.AddRaw(Ifd::Ifd0, 0x010E, kTypeAscii, 6, "counted").AddAscii(Ifd::Ifd1, 0x0131, "after");
    EXPECT_EQ(EntryLinesOf(counted), (Lines{"画像タイトル：\t\tcounte", "使用ソフトウェア名：\t\tafter"}));
}

TEST(ExifReaderLimits, App1LengthBeyondTheFileReadsWhatIsThere) {
    ExifBuilder builder;
    builder.AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00").SetApp1Length(0xFFFF);
    EXPECT_EQ(EntryLinesOf(builder), Lines{kTakenLine});
    // Cut inside IFD0: the entry table itself is incomplete.
    const std::string jpeg = builder.BuildJpeg();
    EXPECT_EQ(LinesOfFile(jpeg.substr(0, 12 + 8 + 2 + 6)), Lines{FileLine(kPhotoName)});
}

TEST(ExifReaderLimits, BlockLongerThanTheBufferIsReadAsFarAsItFits) {
    ExifBuilder builder;
    builder.AddRaw(Ifd::Ifd0, 0x927C, kTypeUndefined, 16384, std::string(16384, 'M'))
        .AddRaw(Ifd::Ifd0, 0x9286, kTypeUndefined, 16384, std::string(16384, 'U'))
        .AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00");  // stored beyond 32768 bytes
    ASSERT_GT(builder.BuildTiff().size(), CExifReader::kTiffCapacity);
    const Lines lines = EntryLinesOf(builder);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "メーカーノート：\t\t" + std::string(16384, 'M'));
    // The second block is cut where the buffer ends; the date lies wholly outside it.
    const std::size_t userCommentStart = 8 + 2 + 3 * 12 + 4 + 16384;
    EXPECT_EQ(lines[1], "ユーザーコメント：\t\t" + std::string(CExifReader::kTiffCapacity - userCommentStart, 'U'));
}

TEST(ExifReaderLimits, PointerLoopsEnd) {
    // IFD0 points to itself as its EXIF IFD and as its next IFD.
    ExifBuilder selfLoop;
    selfLoop.AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00")
        .AddField(Ifd::Ifd0, 0x8769, kTypeLong, 1, 8)
        .SetNextIfdOffset(Ifd::Ifd0, 8);
    EXPECT_EQ(EntryLinesOf(selfLoop), (Lines{kTakenLine, "Exif IFDへのポインタ：\t\t8"}));

    // The EXIF IFD points back to IFD0 and to itself, several times: each IFD is walked once.
    ExifBuilder backAndForth;
    backAndForth.AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00");
    const std::uint32_t exif = [] {
        ExifBuilder layout;
        layout.AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00");
        for (int i = 0; i < 4; ++i)
            layout.AddLong(Ifd::Exif, 0x8769, 0);
        return layout.IfdOffset(Ifd::Exif);
    }();
    for (std::uint32_t target : {8u, exif, 8u, exif})
        backAndForth.AddLong(Ifd::Exif, 0x8769, target);
    const Lines lines = EntryLinesOf(backAndForth);
    const std::string pointer = "Exif IFDへのポインタ：\t\t";
    EXPECT_EQ(lines, (Lines{kTakenLine, pointer + std::to_string(exif), pointer + "8", pointer + std::to_string(exif),
                            pointer + "8", pointer + std::to_string(exif)}));
}

TEST(ExifReaderLimits, IfdOffsetsOutsideTheBlockGiveNoLines) {
    ExifBuilder builder;
    builder.AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00")
        .AddField(Ifd::Ifd0, 0x8769, kTypeLong, 1, 65536)
        .SetNextIfdOffset(Ifd::Ifd0, 0xFFFFFFF0);
    EXPECT_EQ(EntryLinesOf(builder), (Lines{kTakenLine, "Exif IFDへのポインタ：\t\t65536"}));

    ExifBuilder farIfd0;
    farIfd0.SetTiff(std::string("II\x2A\x00\xF0\xFF\xFF\xFF", 8));
    EXPECT_EQ(LinesOf(farIfd0), Lines{FileLine(kPhotoName)});
}

}  // namespace
}  // namespace snapkeep::testing

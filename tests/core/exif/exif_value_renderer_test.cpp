/*
 * Tests how tag values become display text: RenderTagValue picks a rule by tag (a code table, a
 * decimal rule, version bytes or a fraction format), FieldValue packs an entry's four raw field
 * bytes into its 32-bit value, and FormatRational formats a fraction read from an ExifBlock.
 * Entries are built by hand. An inline value goes straight into IfdEntry::value with an empty
 * block, while a fraction is written into an eight-byte block at position 0 and the entry's value
 * points there. The block's boolean is true for Intel order and must match the order the bytes
 * were written in.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "core/exif/exif_types.h"
#include "core/exif/exif_value_renderer.h"
#include "core/exif/exif_value_tables.h"
#include "support/exif_builder.h"

namespace snapkeep::exif {
namespace {

using testing::ByteOrder;

// A block holding one fraction at position 0, in the given byte order.
std::string FractionBytes(ByteOrder order, std::uint32_t numerator, std::uint32_t denominator) {
    // The builder only encodes each 32-bit number in the chosen order; numerator first, then
    // denominator, eight bytes in all.
    const testing::ExifBuilder builder(order);
    return builder.Long(numerator) + builder.Long(denominator);
}

// Renders one fraction through the tag's own rule: value 0 is the fraction's offset in the block,
// and count 1 asks for a single fraction.
std::optional<std::string> RenderFraction(ByteOrder order, std::uint16_t tag, std::uint16_t type,
                                          std::uint32_t numerator, std::uint32_t denominator) {
    const std::string bytes = FractionBytes(order, numerator, denominator);
    // Comparing with Intel gives the block the byte order the numbers were written in; with the
    // other flag the numbers would read swapped.
    const ExifBlock block(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), order == ByteOrder::Intel);
    IfdEntry entry;
    entry.tag = tag;
    entry.type = type;
    entry.count = 1;
    entry.value = 0;
    return RenderTagValue(block, entry);
}

// Renders an inline value: the block is empty with a null pointer, so these cases only hold for
// rules that take the number from entry.value alone. The type defaults to kShort.
std::optional<std::string> RenderValue(std::uint16_t tag, std::uint32_t value, std::uint16_t type = kShort) {
    const ExifBlock empty(nullptr, 0, true);
    IfdEntry entry;
    entry.tag = tag;
    entry.type = type;
    entry.count = 1;
    entry.value = value;
    return RenderTagValue(empty, entry);
}

// A tag, its inline code and the text it must give; an empty expected text is for a code its tag's
// table has no text for.
struct CodedCase {
    std::uint16_t tag;
    std::uint32_t value;
    const char* expected;
};

class CodedValue : public ::testing::TestWithParam<CodedCase> {};

// Every case goes through RenderValue, so each value is inline and typed kShort.
TEST_P(CodedValue, RendersTheTextOfItsCode) {
    EXPECT_EQ(RenderValue(GetParam().tag, GetParam().value), GetParam().expected);
}

// A code without text gives an empty string, as 0x8822 with 9 or the gaps 5 to 8 and 16 in 0x9208
// show. 0x9207 gives the 0xFF text for 7 as for 255, 0xA001 treats 2 like 0xFFFF, and 0x9209 shows
// bit 0 only: 0x19 has it set, 0x18 not. 0xC000 with 65536 shows the decimal rule prints the value
// whole even past a SHORT's range.
INSTANTIATE_TEST_SUITE_P(
    Tables, CodedValue,
    ::testing::Values(
        CodedCase{0x8822, 0, "0x00 : 未定義"}, CodedCase{0x8822, 1, "0x01 : マニュアル"},
        CodedCase{0x8822, 2, "0x02 : ノーマルプログラム"}, CodedCase{0x8822, 3, "0x03 : 絞り優先"},
        CodedCase{0x8822, 4, "0x04 : シャッター優先"}, CodedCase{0x8822, 5, "0x05 : creativeプログラム（被写界深度方向にバイアス）"},
        CodedCase{0x8822, 6, "0x06 : actionプログラム（シャッタースピード高速側にバイアス）"},
        CodedCase{0x8822, 7, "0x07 : ポートレイトモード（クローズアップ撮影、背景はフォーカス外す）"},
        CodedCase{0x8822, 8, "0x08 : ランドスケープモード（landscape 撮影、背景はフォーカス合う）"}, CodedCase{0x8822, 9, ""},
        CodedCase{0x9207, 0, "0x00 : 不明"}, CodedCase{0x9207, 1, "0x01 : 平均（Average）"},
        CodedCase{0x9207, 2, "0x02 : 中央重点（CenterWeightedAverage）"}, CodedCase{0x9207, 3, "0x03 : スポット（Spot）"},
        CodedCase{0x9207, 4, "0x04 : マルチスポット（MutiSpot）"}, CodedCase{0x9207, 5, "0x05 : 分割測光（Pattern）"},
        CodedCase{0x9207, 6, "0x06 : 部分測光（Partial）"}, CodedCase{0x9207, 7, "0xFF : その他"},
        CodedCase{0x9207, 255, "0xFF : その他"},
        CodedCase{0x9208, 0, "0x00 : 不明"}, CodedCase{0x9208, 1, "0x01 : 昼光"}, CodedCase{0x9208, 2, "0x02 : 蛍光灯"},
        CodedCase{0x9208, 3, "0x03 : タングステン(incandescent light)"}, CodedCase{0x9208, 4, "0x04 : フラッシュ*2.2"},
        CodedCase{0x9208, 5, ""}, CodedCase{0x9208, 8, ""}, CodedCase{0x9208, 9, "0x09 : 晴れ*2.2"},
        CodedCase{0x9208, 10, "0x0A : 曇り*2.2"}, CodedCase{0x9208, 11, "0x0B : 日陰*2.2"},
        CodedCase{0x9208, 12, "0x0C : Daylight 蛍光灯(D 5700-7100K)*2.2"},
        CodedCase{0x9208, 13, "0x0D : Day white 蛍光灯(N 4600-5400K)*2.2"},
        CodedCase{0x9208, 14, "0x0E : Cool white 蛍光灯(W 3900-4500K)*2.2"},
        CodedCase{0x9208, 15, "0x0F : White 蛍光灯(WW 3200-3700K)*2.2"}, CodedCase{0x9208, 16, ""},
        CodedCase{0x9208, 17, "0x11 : 標準光A"}, CodedCase{0x9208, 18, "0x12 : 標準光B"},
        CodedCase{0x9208, 19, "0x13 : 標準光C"}, CodedCase{0x9208, 20, "0x14 : D55"},
        CodedCase{0x9208, 21, "0x15 : D65"}, CodedCase{0x9208, 22, "0x16 : D75"},
        CodedCase{0x9208, 23, "0x17 : D50*2.2"}, CodedCase{0x9208, 24, "0x18 : ISOスタジオ・タングステン*2.2"},
        CodedCase{0x9208, 25, ""}, CodedCase{0x9208, 254, ""}, CodedCase{0x9208, 255, "0xFF : その他"},
        CodedCase{0x9209, 0, "bit 0   : 0   : ストロボ発光せず"}, CodedCase{0x9209, 0x19, "bit 0   : 1   : ストロボ発光"},
        CodedCase{0x9209, 0x18, "bit 0   : 0   : ストロボ発光せず"},
        CodedCase{0xA001, 1, "0x0001 : sRGB"}, CodedCase{0xA001, 2, "0xFFFF : Uncalibrated"},
        CodedCase{0xA001, 0xFFFF, "0xFFFF : Uncalibrated"},
        CodedCase{0xA300, 2, ""}, CodedCase{0xA300, 3, "0x03 : デジタルカメラ"},
        CodedCase{0xA301, 0, ""}, CodedCase{0xA301, 1, "0x01 : 直接撮影された画像"},
        CodedCase{0xA401, 0, "0x00 : ノーマル処理"}, CodedCase{0xA401, 1, "0x01 : エフェクトあり"}, CodedCase{0xA401, 2, ""},
        CodedCase{0xA402, 0, "0x00 : 自動露光"}, CodedCase{0xA402, 1, "0x01 : マニュアル露光"},
        CodedCase{0xA402, 2, "0x02 : 自動ブラケット"}, CodedCase{0xA402, 3, ""},
        CodedCase{0xA403, 0, "0x00 : 自動ホワイト・バランス"}, CodedCase{0xA403, 1, "0x01 : マニュアル・ホワイト・バランス"},
        CodedCase{0xA403, 2, ""},
        CodedCase{0xA406, 0, "0x00 : スタンダード*2.2"}, CodedCase{0xA406, 1, "0x01 : ランドスケープ*2.2"},
        CodedCase{0xA406, 2, "0x02 : ポートレイト*2.2"}, CodedCase{0xA406, 3, "0x03 : 夜景*2.2"},
        CodedCase{0xA406, 4, ""},
        CodedCase{0xA408, 0, "0x00 : ノーマル"}, CodedCase{0xA408, 1, "0x01 : ソフト"}, CodedCase{0xA408, 2, "0x02 : ハード"},
        CodedCase{0xA408, 3, ""},
        CodedCase{0xA40A, 0, "0x00 : ノーマル"}, CodedCase{0xA40A, 1, "0x01 : ソフト"}, CodedCase{0xA40A, 2, "0x02 : ハード"},
        CodedCase{0xA40A, 3, ""},
        CodedCase{0xA409, 0, "0x00 : ノーマル"}, CodedCase{0xA409, 1, "0x01 : 低飽和"}, CodedCase{0xA409, 2, "0x02 : 高飽和"},
        CodedCase{0xA409, 3, ""},
        CodedCase{0xA40C, 0, "0x00 : 不明"}, CodedCase{0xA40C, 1, "0x01 : マクロ"}, CodedCase{0xA40C, 2, "0x02 : 近景"},
        CodedCase{0xA40C, 3, "0x03 : 遠景"}, CodedCase{0xA40C, 4, ""},
        CodedCase{0xA405, 35, "35.000000 mm"},
        // The decimal rule: tags without a rule of their own, in the table or not.
        CodedCase{0x0100, 640, "640"}, CodedCase{0x8827, 100, "100"}, CodedCase{0x8825, 1234, "1234"},
        CodedCase{0xC000, 65536, "65536"}));

// Each coded tag reads its own table from the first code to the last.
TEST(CodedValue, EveryTableEntryIsReachedByItsTag) {
    // Pairs each coded tag with the table it must read; 0xA408 and 0xA40A share kSoftHardTexts.
    const std::tuple<std::uint16_t, std::span<const std::string_view>> tables[] = {
        {0x8822, kExposureProgramTexts}, {0x9207, kMeteringModeTexts}, {0xA401, kCustomRenderedTexts},
        {0xA402, kExposureModeTexts},    {0xA403, kWhiteBalanceTexts}, {0xA406, kSceneCaptureTypeTexts},
        {0xA408, kSoftHardTexts},        {0xA40A, kSoftHardTexts},     {0xA409, kSaturationTexts},
        {0xA40C, kSubjectDistanceRangeTexts}};
    // A table's index is the code itself, so every entry from 0 to size() - 1 is checked; on
    // failure the tag and the code print in hex.
    for (const auto& [tag, texts] : tables)
        for (std::uint32_t code = 0; code < texts.size(); ++code)
            EXPECT_EQ(RenderValue(tag, code), std::string(texts[code])) << std::hex << tag << " " << code;
    // The light source table is sparse, so each row carries its own code and the loop walks rows,
    // not indices.
    for (const CodedText& row : kLightSourceTexts)
        EXPECT_EQ(RenderValue(0x9208, row.code), std::string(row.text));
}

TEST(CodedValue, SignedValuesUseTheDecimalRuleAsSigned) {
    // 0xFFFFFFFF typed kSignedLong must read as -1, not 4294967295; tag 0x0100 has no rule of its
    // own, so the decimal rule applies.
    EXPECT_EQ(RenderValue(0x0100, 0xFFFFFFFF, kSignedLong), "-1");
}

// An entry's four raw field bytes as stored in the file, and the text expected from them.
struct FieldCase {
    std::uint16_t tag;
    std::array<unsigned char, 4> field;
    const char* expected;
};

class FieldBytes : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldBytes, AreReadInFileOrder) {
    // The block is empty and marked Motorola, matching the false passed to FieldValue below, so
    // the text comes from the entry alone.
    const ExifBlock empty(nullptr, 0, false);
    IfdEntry entry;
    entry.tag = GetParam().tag;
    entry.type = kUndefined;
    entry.count = 4;
    entry.field = GetParam().field;
    // The value is packed from the field as FieldValue would for a read entry; for kUndefined with
    // count 4 the first byte ends up least significant in both orders.
    entry.value = FieldValue(entry.type, entry.count, entry.field, false);
    EXPECT_EQ(RenderTagValue(empty, entry), GetParam().expected);
}

// Version tags print their bytes as characters without the NUL padding, so '0','1',0,0 gives 01.
// For 0x9101, the patterns 4,5,6,0 and 1,2,3,0 name the whole setting, while three zeros and a
// last byte of 0 to 6 name one component. Any other pattern, such as 1,2,3,4 or a last byte of 7,
// gives empty text.
INSTANTIATE_TEST_SUITE_P(
    VersionsAndComponents, FieldBytes,
    ::testing::Values(FieldCase{0x9000, {'0', '2', '2', '0'}, "0220"}, FieldCase{0xA000, {'0', '1', '0', '0'}, "0100"},
                      FieldCase{0x9000, {'0', '1', 0, 0}, "01"},
                      FieldCase{0x9101, {4, 5, 6, 0}, "0x04050600　:　RGB"},
                      FieldCase{0x9101, {1, 2, 3, 0}, "0x01020300　:　YCbCr"},
                      FieldCase{0x9101, {0, 0, 0, 0}, "0x00 : なし"}, FieldCase{0x9101, {0, 0, 0, 1}, "0x01 : Y"},
                      FieldCase{0x9101, {0, 0, 0, 2}, "0x02 : Cb"}, FieldCase{0x9101, {0, 0, 0, 3}, "0x03 : Cr"},
                      FieldCase{0x9101, {0, 0, 0, 4}, "0x04 : R"}, FieldCase{0x9101, {0, 0, 0, 5}, "0x05 : G"},
                      FieldCase{0x9101, {0, 0, 0, 6}, "0x06 : B"}, FieldCase{0x9101, {0, 0, 0, 7}, ""},
                      FieldCase{0x9101, {1, 2, 3, 4}, ""}));

// Expected packed values for the same field read as Intel and as Motorola.
struct FieldValueCase {
    std::uint16_t type;
    std::uint32_t count;
    std::array<unsigned char, 4> field;
    std::uint32_t intel;
    std::uint32_t motorola;
};

class FieldValueRule : public ::testing::TestWithParam<FieldValueCase> {};

// Packing each field in both orders lets one case pin both rules.
TEST_P(FieldValueRule, PacksDataAndReadsOffsetsInTheBlocksOrder) {
    const FieldValueCase& c = GetParam();
    EXPECT_EQ(FieldValue(c.type, c.count, c.field, true), c.intel);
    EXPECT_EQ(FieldValue(c.type, c.count, c.field, false), c.motorola);
}

// Worked example: kShort with count 2 and bytes 01 00 02 00 has Intel halves 1 and 2, giving 1 +
// 65536 × 2 = 0x00020001, and Motorola halves 0x0100 and 0x0200, giving 0x02000100. kAscii with
// count 20, kShort with count 3, kRational and the unknown type 99 are all read as one offset.
INSTANTIATE_TEST_SUITE_P(
    Types, FieldValueRule,
    ::testing::Values(
        // Bytes in the field: the first byte is the least significant, whatever the order.
        FieldValueCase{kUndefined, 4, {'0', '2', '2', '0'}, 0x30323230, 0x30323230},
        FieldValueCase{kAscii, 4, {'1', '2', '3', 0}, 0x00333231, 0x00333231},
        // Two SHORTs in the field: each half in the block's order, first + 65536 × second.
        FieldValueCase{kShort, 1, {0x00, 0x06, 0, 0}, 0x0600, 0x0006},
        // A single SHORT is its first half: the padding after it need not be zero.
        FieldValueCase{kShort, 1, {0x05, 0x00, 0xEF, 0xBE}, 0x0005, 0x0500},
        FieldValueCase{kSignedShort, 1, {0x00, 0x05, 0x00, 0x01}, 0x0500, 0x0005},
        FieldValueCase{kShort, 2, {0x01, 0x00, 0x02, 0x00}, 0x00020001, 0x02000100},
        FieldValueCase{kSignedShort, 1, {0xFF, 0xFF, 0, 0}, 0xFFFF, 0xFFFF},
        // Offsets and LONGs: one number in the block's order, for byte types and SHORT arrays too.
        FieldValueCase{kLong, 1, {0, 0, 0x01, 0x2C}, 0x2C010000, 0x0000012C},
        FieldValueCase{kAscii, 20, {0, 0, 0x01, 0x2C}, 0x2C010000, 0x0000012C},
        FieldValueCase{kShort, 3, {0, 0, 0x01, 0x2C}, 0x2C010000, 0x0000012C},
        FieldValueCase{kRational, 1, {0, 0, 0x01, 0x2C}, 0x2C010000, 0x0000012C},
        FieldValueCase{99, 1, {0, 0, 0x01, 0x2C}, 0x2C010000, 0x0000012C}));

// A fraction's numerator and denominator, its signedness through type, and the style to format it
// in.
struct RationalCase {
    std::uint16_t type;
    std::uint32_t numerator;
    std::uint32_t denominator;
    RationalForm form;
    const char* expected;
};

// Combine runs every case in both byte orders, and the expected text is the same for either.
class FormatRationalCase : public ::testing::TestWithParam<std::tuple<RationalCase, ByteOrder>> {};

TEST_P(FormatRationalCase, RendersTheFraction) {
    const auto& [c, order] = GetParam();
    const std::string bytes = FractionBytes(order, c.numerator, c.denominator);
    const ExifBlock block(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), order == ByteOrder::Intel);
    // Offset 0: the fraction is the block's only content.
    EXPECT_EQ(FormatRational(block, 0, c.type, c.form), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fractions, FormatRationalCase,
    ::testing::Combine(
        ::testing::Values(
            RationalCase{kRational, 72, 1, RationalForm::Decimal, "72.00"},
            RationalCase{kRational, 28, 10, RationalForm::Decimal, "2.80"},
            RationalCase{kRational, 0, 1, RationalForm::Decimal, "0.0"},
            RationalCase{kRational, 5, 0, RationalForm::Decimal, "0.0"},
            RationalCase{kRational, 0xFFFFFFFF, 1, RationalForm::Decimal, "4294967295.00"},
            RationalCase{kSignedRational, static_cast<std::uint32_t>(-1), 3, RationalForm::Decimal, "-0.33"},
            RationalCase{kRational, 10, 1250, RationalForm::Fraction, "1/125"},
            RationalCase{kRational, 10, 600, RationalForm::Fraction, "1/60"},
            RationalCase{kRational, 3, 1000, RationalForm::Fraction, "1/333"},
            RationalCase{kRational, 0, 1, RationalForm::Fraction, "0.0"},
            // Above a quarter second a time that is not exactly 1/n is in seconds: 1/n would be coarse.
            RationalCase{kRational, 6, 10, RationalForm::Fraction, "0.6"},
            RationalCase{kRational, 4, 10, RationalForm::Fraction, "0.4"},
            RationalCase{kRational, 3, 10, RationalForm::Fraction, "0.3"},
            RationalCase{kRational, 5, 10, RationalForm::Fraction, "1/2"},
            RationalCase{kRational, 10, 30, RationalForm::Fraction, "1/3"},
            RationalCase{kRational, 10, 40, RationalForm::Fraction, "1/4"},
            // Up to a quarter, 1/n with the whole part of denominator ÷ numerator.
            RationalCase{kRational, 166, 10000, RationalForm::Fraction, "1/60"},
            RationalCase{kRational, 10, 49, RationalForm::Fraction, "1/4"},
            // One second and more: seconds, whole or with one decimal.
            RationalCase{kRational, 1, 1, RationalForm::Fraction, "1"},
            RationalCase{kRational, 2, 1, RationalForm::Fraction, "2"},
            RationalCase{kRational, 13, 10, RationalForm::Fraction, "1.3"},
            RationalCase{kRational, 300, 10, RationalForm::Fraction, "30"},
            // The most negative numerator over −1 must not overflow.
            RationalCase{kSignedRational, 0x80000000, 0xFFFFFFFF, RationalForm::Fraction, "2147483648"}),
        ::testing::Values(ByteOrder::Intel, ByteOrder::Motorola)));

// The block holds eight bytes, so a fraction at offset 1 would end one byte past it, and the
// largest offset lies far outside; both give nullopt rather than text.
TEST(FormatRational, FractionOutsideTheBlockGivesNothing) {
    const std::string bytes = FractionBytes(ByteOrder::Intel, 1, 2);
    const ExifBlock block(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), true);
    EXPECT_EQ(FormatRational(block, 1, kRational, RationalForm::Decimal), std::nullopt);
    EXPECT_EQ(FormatRational(block, 0xFFFFFFFF, kRational, RationalForm::Decimal), std::nullopt);
    // The same bytes with the fraction at offset 0 do render, so the nullopt results above come
    // from the offsets alone.
    EXPECT_EQ(RenderFraction(ByteOrder::Intel, 0x829A, kRational, 1, 2), "1/2 sec");
}

struct TagFractionCase {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t numerator;
    std::uint32_t denominator;
    const char* expected;
};

// Each tag case runs in both byte orders through RenderFraction, so the block's order must not
// change the text.
class TagFraction : public ::testing::TestWithParam<std::tuple<TagFractionCase, ByteOrder>> {};

TEST_P(TagFraction, RendersByItsTagsRule) {
    const auto& [c, order] = GetParam();
    EXPECT_EQ(RenderFraction(order, c.tag, c.type, c.numerator, c.denominator), c.expected);
}

// Stores a negative numerator's two's-complement bits in the unsigned value, the form signed
// fractions take in the block.
constexpr std::uint32_t Negative(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Each tag's rule adds its unit. 0x829A uses the Fraction style plus sec, 0x9202 to 0x9205 give
// two decimals plus APEX, 0x9206 and 0x920A give mm, and 0xA404 gives six decimals, a zero
// denominator there reading 0.000000. For shutter speed 0x9201, the APEX value rounds to the
// nearest step: 6644/1000 = 6.644 goes to 7 and 114/10 = 11.4 to 11. The step and the whole
// seconds are each right-aligned in two characters, as in ' 0 :  1sec', and a zero denominator
// falls back to 0.0.
INSTANTIATE_TEST_SUITE_P(
    Tags, TagFraction,
    ::testing::Combine(
        ::testing::Values(
            TagFractionCase{0x011A, kRational, 72, 1, "72.00"}, TagFractionCase{0x011B, kRational, 300, 1, "300.00"},
            TagFractionCase{0x829D, kRational, 28, 10, "2.80"},
            TagFractionCase{0x829A, kRational, 10, 600, "1/60 sec"}, TagFractionCase{0x829A, kRational, 0, 1, "0.0 sec"},
            TagFractionCase{0x829A, kRational, 2, 1, "2 sec"}, TagFractionCase{0x829A, kRational, 13, 10, "1.3 sec"},
            TagFractionCase{0x829A, kRational, 6, 10, "0.6 sec"}, TagFractionCase{0x829A, kRational, 4, 10, "0.4 sec"},
            TagFractionCase{0x829A, kRational, 1, 2, "1/2 sec"},
            TagFractionCase{0x9102, kRational, 2, 1, "2.00 bit/pel"},
            TagFractionCase{0x9202, kRational, 3, 1, "3.00 APEX"},
            TagFractionCase{0x9203, kSignedRational, Negative(-5), 2, "-2.50 APEX"},
            TagFractionCase{0x9204, kSignedRational, Negative(-1), 3, "-0.33 APEX"},
            TagFractionCase{0x9205, kRational, 297, 100, "2.97 APEX"},
            TagFractionCase{0x9206, kRational, 15, 10, "1.50 mm"}, TagFractionCase{0x920A, kRational, 63, 10, "6.30 mm"},
            TagFractionCase{0xA404, kRational, 3, 2, "1.500000"}, TagFractionCase{0xA404, kRational, 0, 1, "0.000000"},
            TagFractionCase{0xA404, kRational, 1, 0, "0.000000"},
            // Fractions without a rule of their own show their value, not where they are stored.
            TagFractionCase{0xA20E, kRational, 3000, 1, "3000.00"},
            TagFractionCase{0xA215, kSignedRational, Negative(-3), 2, "-1.50"},
            TagFractionCase{0xC000, kRational, 1, 4, "0.25"},
            // Shutter speed: the APEX value to the nearest prepared step, the same style beyond them.
            TagFractionCase{0x9201, kSignedRational, 7, 1, " 7 : 1/125sec"},
            TagFractionCase{0x9201, kSignedRational, 6644, 1000, " 7 : 1/125sec"},
            TagFractionCase{0x9201, kSignedRational, 59, 10, " 6 : 1/60sec"},
            TagFractionCase{0x9201, kSignedRational, 0, 1, " 0 :  1sec"},
            TagFractionCase{0x9201, kSignedRational, Negative(-5), 1, "-5 : 30sec"},
            TagFractionCase{0x9201, kSignedRational, Negative(-3), 1, "-3 :  8sec"},
            TagFractionCase{0x9201, kSignedRational, Negative(-4), 1, "-4 : 15sec"},
            TagFractionCase{0x9201, kSignedRational, Negative(-2), 1, "-2 :  4sec"},
            TagFractionCase{0x9201, kSignedRational, Negative(-1), 1, "-1 :  2sec"},
            TagFractionCase{0x9201, kSignedRational, 1, 1, " 1 : 1/2sec"},
            TagFractionCase{0x9201, kSignedRational, 2, 1, " 2 : 1/4sec"},
            TagFractionCase{0x9201, kSignedRational, 3, 1, " 3 : 1/8sec"},
            TagFractionCase{0x9201, kSignedRational, 4, 1, " 4 : 1/15sec"},
            TagFractionCase{0x9201, kSignedRational, 5, 1, " 5 : 1/30sec"},
            TagFractionCase{0x9201, kSignedRational, 8, 1, " 8 : 1/250sec"},
            TagFractionCase{0x9201, kSignedRational, 9, 1, " 9 : 1/500sec"},
            TagFractionCase{0x9201, kSignedRational, 10, 1, "10 : 1/1000sec"},
            TagFractionCase{0x9201, kSignedRational, 114, 10, "11 : 1/2000sec"},
            TagFractionCase{0x9201, kSignedRational, 12, 1, "12 : 1/4000sec"},
            TagFractionCase{0x9201, kSignedRational, 13, 1, "13 : 1/8000sec"},
            TagFractionCase{0x9201, kSignedRational, Negative(-6), 1, "-6 : 60sec"},
            TagFractionCase{0x9201, kSignedRational, Negative(-7), 1, "-7 : 120sec"},
            TagFractionCase{0x9201, kSignedRational, 1, 0, "0.0"}),
        ::testing::Values(ByteOrder::Intel, ByteOrder::Motorola)));

// The largest and the most negative 32-bit numerators lie far past every step; only the form, a '
// : ' separator and a sec unit, is checked, not the exact text.
TEST(TagFraction, ShutterSpeedFarOutOfRangeStillGivesText) {
    for (std::uint32_t numerator : {0x7FFFFFFFu, 0x80000000u}) {
        const std::optional<std::string> text =
            RenderFraction(ByteOrder::Intel, 0x9201, kSignedRational, numerator, 1);
        ASSERT_TRUE(text.has_value());
        EXPECT_NE(text->find(" : "), std::string::npos) << *text;
        EXPECT_NE(text->find("sec"), std::string::npos) << *text;
    }
}

}  // namespace
}  // namespace snapkeep::exif

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/exif/exif_text.h"

namespace snapkeep::exif {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;

    // Test listings show the case by name rather than as raw bytes.
    friend void PrintTo(const Utf8Case& testCase, std::ostream* out) { *out << testCase.name; }
};

class Utf8Validity : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validity, IsRecognised) { EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid); }

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Validity,
    ::testing::Values(Utf8Case{"Empty", "", true}, Utf8Case{"Ascii", "Canon EOS", true},
                      Utf8Case{"Kana", "キヤノン", true}, Utf8Case{"FourBytes", "\xF0\x9F\x93\xB7", true},
                      Utf8Case{"LoneContinuation", "\x80", false}, Utf8Case{"CutOffSequence", "\xE3\x82", false},
                      Utf8Case{"Overlong", "\xC0\xAF", false}, Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", false}, Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", false},
                      Utf8Case{"Cp932Kana", "\x83L\x83\x84", false}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string text;

    // Test listings show the case by name rather than as raw bytes.
    friend void PrintTo(const DecodeCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesValidUtf8) {
    const std::string text = DisplayText(GetParam().bytes);
    EXPECT_EQ(text, GetParam().text);
    EXPECT_TRUE(IsValidUtf8(text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Decoding,
    ::testing::Values(
        DecodeCase{"AsciiUnchanged", "NIKON D70", "NIKON D70"},
        DecodeCase{"Utf8Unchanged", "夜景 2004", "夜景 2004"},
        DecodeCase{"Cp932", "\x83L\x83\x84\x83m\x83\x93 \x8E\xCA\x90\x5E", "キヤノン 写真"},
        DecodeCase{"HalfWidthKana", "\xB6\xD2\xD7", "ｶﾒﾗ"},
        // Bytes that are neither UTF-8 nor CP932 are marked, and the text goes on after them.
        DecodeCase{"NotCp932Either", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        DecodeCase{"LeadByteAtTheEnd", "ab\x83", "ab\xEF\xBF\xBD"}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// A text from a file stays on its line and in its column: every control character is a space.
TEST(TextOnOneLine, ShowsControlCharactersAsSpaces) {
    EXPECT_EQ(TextOnOneLine("Canon\nEOS\t5D\r"), "Canon EOS 5D ");
    EXPECT_EQ(TextOnOneLine(std::string("\x01\x04\x03\x1F\x7F", 5)), "     ");
    // C1 controls are two bytes in UTF-8 and one space on screen; the letters around them stay.
    EXPECT_EQ(TextOnOneLine("a\xC2\x85" "b\xC2\xA0" "c"), "a b\xC2\xA0" "c");
    // CP932 text is decoded first, so its trail bytes are never taken for controls.
    EXPECT_EQ(TextOnOneLine("\x83L\x83\x84\n\x83m\x83\x93"), "キヤ ノン");
    EXPECT_EQ(TextOnOneLine("夜景 2004"), "夜景 2004");
}

}  // namespace
}  // namespace snapkeep::exif

#include <gtest/gtest.h>

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/photos/folder_name_order.h"

namespace snapkeep {
namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(CompareIgnoringCase, ComparesLettersOfEveryAlphabetByTheirLowerCase) {
    const struct {
        const char* left;
        const char* right;
        int sign;
    } cases[] = {
        {"b.jpg", "B.JPG", 0},
        {"Ａｂｃ.jpg", "ａＢＣ.JPG", 0},          // full-width letters
        {"ÄRGER_É.jpg", "ärger_é.jpg", 0},        // Latin-1
        {"ŁÓDŹ", "łódź", 0},                      // Latin Extended-A
        {"ΩΜΈΓΑ", "ωμέγα", 0},                    // Greek, with an accented capital
        {"ЁЛКА_ЖУК", "ёлка_жук", 0},              // Cyrillic
        {"ẞ", "ß", 0},                            // capital sharp s
        {"写真", "写真", 0},
        {"_a", "a", -1},       // compared in lower case: "_" sorts before the letters
        {"_a", "B", -1},
        {".hidden", "a", -1},
        {"a.b.jpg", "a.jpg", -1},
        {"IMG_10.jpg", "img_9.jpg", -1},  // digits are characters, not numbers
        {"写真", "写真2", -1},           // a name before the longer names it starts
        {"z.jpg", "写真.jpg", -1},       // kanji after ASCII and the Latin letters
        {"a", "Ｂ", -1},                 // full-width letters after the ASCII ones
        {"Ωμέγα", "Жук", -1},            // Greek before Cyrillic
        {"\xFF", "写真", 1},             // a byte that is not UTF-8 after every character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(CompareIgnoringCase(c.left, c.right)), c.sign) << c.left << " / " << c.right;
        EXPECT_EQ(Sign(CompareIgnoringCase(c.right, c.left)), -c.sign) << c.right << " / " << c.left;
    }
}

std::string Utf8(char32_t character) {
    std::string text;
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
    return text;
}

// The C library's own case tables say which characters are upper-case letters and what their
// lower case is: in the alphabets the comparison covers, every character must compare equal to
// its lower case, and two neighbouring characters only when they share one.
TEST(CompareIgnoringCase, AgreesWithTheCLibraryOverTheCoveredAlphabets) {
    const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (unicode == static_cast<locale_t>(0))
        GTEST_SKIP() << "no C.UTF-8 locale";
    const struct {
        char32_t first;
        char32_t last;
    } blocks[] = {{0x20, 0x17F}, {0x370, 0x3FF}, {0x400, 0x52F}, {0x1E00, 0x1EFF}, {0xFF01, 0xFF5E}};
    int upperCaseLetters = 0;
    for (const auto& block : blocks) {
        for (char32_t character = block.first; character <= block.last; ++character) {
            const auto lower = static_cast<char32_t>(towlower_l(static_cast<wint_t>(character), unicode));
            if (lower != character)
                ++upperCaseLetters;
            EXPECT_EQ(CompareIgnoringCase(Utf8(character), Utf8(lower)), 0) << std::hex << static_cast<unsigned>(character);
            if (character > block.first) {
                const bool sameLetter = lower == static_cast<char32_t>(towlower_l(character - 1, unicode));
                EXPECT_EQ(CompareIgnoringCase(Utf8(character), Utf8(character - 1)) == 0, sameLetter)
                    << std::hex << static_cast<unsigned>(character);
            }
        }
    }
    freelocale(unicode);
    EXPECT_GT(upperCaseLetters, 400);
}

TEST(FolderNameLess, SortsWithoutRegardToCaseAndNamesEqualButForCaseByTheirBytes) {
    const std::vector<std::string> expected = {
        ".cache", "_draft.jpg", "B.jpg", "b.jpg", "b2.jpg", "DSC00001.JPG", "dsc00002.jpg", "ÉTÉ.jpg",
        "été.jpg", "Ωμέγα.jpg", "Жук.jpg", "写真.jpg", "写真2.jpg", "Ｄｓｃ.jpg", "ｄｓｃ.jpg",
    };
    std::vector<std::string> names = expected;
    std::reverse(names.begin(), names.end());
    std::sort(names.begin(), names.end(), FolderNameLess);
    EXPECT_EQ(names, expected);
    std::rotate(names.begin(), names.begin() + 5, names.end());
    std::sort(names.begin(), names.end(), FolderNameLess);
    EXPECT_EQ(names, expected);

    EXPECT_TRUE(FolderNameLess("B.jpg", "b.jpg"));
    EXPECT_FALSE(FolderNameLess("b.jpg", "B.jpg"));
    EXPECT_FALSE(FolderNameLess("b.jpg", "b.jpg"));
}

}  // namespace
}  // namespace snapkeep

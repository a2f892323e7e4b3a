#include "core/photos/folder_name_order.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace snapkeep {
namespace {

// Upper-case letters from first to last, every step-th code point, each becoming the letter
// delta code points away. Sorted by last, so a character's range is found by a binary search.
struct CaseRange {
    char32_t first;
    char32_t last;
    char32_t step;
    int delta;
};

constexpr std::array<CaseRange, 37> kUpperCaseRanges = {{
    {0x41, 0x5A, 1, 32},         // A-Z
    {0xC0, 0xD6, 1, 32},         // Latin-1 letters before the multiplication sign
    {0xD8, 0xDE, 1, 32},
    {0x100, 0x12E, 2, 1},        // Latin Extended-A: pairs, upper case first
    {0x130, 0x130, 1, -199},     // capital I with dot above: i
    {0x132, 0x136, 2, 1},
    {0x139, 0x147, 2, 1},
    {0x14A, 0x176, 2, 1},
    {0x178, 0x178, 1, -121},     // capital Y with diaeresis: U+00FF
    {0x179, 0x17D, 2, 1},
    {0x370, 0x372, 2, 1},        // Greek and Coptic
    {0x376, 0x376, 1, 1},
    {0x37F, 0x37F, 1, 116},
    {0x386, 0x386, 1, 38},
    {0x388, 0x38A, 1, 37},
    {0x38C, 0x38C, 1, 64},
    {0x38E, 0x38F, 1, 63},
    {0x391, 0x3A1, 1, 32},
    {0x3A3, 0x3AB, 1, 32},
    {0x3CF, 0x3CF, 1, 8},
    {0x3D8, 0x3EE, 2, 1},
    {0x3F4, 0x3F4, 1, -60},
    {0x3F7, 0x3F7, 1, 1},
    {0x3F9, 0x3F9, 1, -7},
    {0x3FA, 0x3FA, 1, 1},
    {0x3FD, 0x3FF, 1, -130},
    {0x400, 0x40F, 1, 80},       // Cyrillic
    {0x410, 0x42F, 1, 32},
    {0x460, 0x480, 2, 1},
    {0x48A, 0x4BE, 2, 1},
    {0x4C0, 0x4C0, 1, 15},
    {0x4C1, 0x4CD, 2, 1},
    {0x4D0, 0x52E, 2, 1},        // and the Cyrillic Supplement
    {0x1E00, 0x1E94, 2, 1},      // Latin Extended Additional
    {0x1E9E, 0x1E9E, 1, -7615},  // capital sharp s: U+00DF
    {0x1EA0, 0x1EFE, 2, 1},
    {0xFF21, 0xFF3A, 1, 32},     // full-width A-Z
}};

char32_t LowerCaseAscii(char32_t character) {
    return character >= 'A' && character <= 'Z' ? character + 32 : character;
}

char32_t LowerCase(char32_t character) {
    if (character < 0x80)
        return LowerCaseAscii(character);
    const auto range = std::lower_bound(kUpperCaseRanges.begin(), kUpperCaseRanges.end(), character,
                                        [](const CaseRange& r, char32_t c) { return r.last < c; });
    if (range == kUpperCaseRanges.end() || character < range->first || (character - range->first) % range->step != 0)
        return character;
    return static_cast<char32_t>(static_cast<int>(character) + range->delta);
}

// Above every Unicode character: where a byte that starts no valid UTF-8 sequence sorts.
constexpr char32_t kInvalidByteBase = 0x110000;

// The character that starts at text[index], moving index past it. A byte that does not start a
// complete UTF-8 sequence stands for itself, so every name has an order.
char32_t NextCharacter(std::string_view text, std::size_t& index) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(index);
    std::size_t length = 0;
    char32_t character = 0;
    if (lead < 0x80) {
        ++index;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07;
    }
    if (length == 0 || index + length > text.size()) {
        ++index;
        return kInvalidByteBase + lead;
    }
    for (std::size_t at = index + 1; at < index + length; ++at) {
        if ((byte(at) & 0xC0) != 0x80) {
            ++index;
            return kInvalidByteBase + lead;
        }
        character = (character << 6) | (byte(at) & 0x3F);
    }
    index += length;
    return character;
}

}  // namespace

int CompareIgnoringCase(std::string_view left, std::string_view right) {
    std::size_t leftAt = 0;
    std::size_t rightAt = 0;
    while (leftAt < left.size() && rightAt < right.size()) {
        const auto leftByte = static_cast<unsigned char>(left[leftAt]);
        const auto rightByte = static_cast<unsigned char>(right[rightAt]);
        char32_t leftCharacter;
        char32_t rightCharacter;
        if (leftByte < 0x80 && rightByte < 0x80) {
            // Names are mostly ASCII and share long beginnings (DSC00001.JPG, DSC00002.JPG):
            // such bytes are compared without decoding.
            ++leftAt;
            ++rightAt;
            if (leftByte == rightByte)
                continue;
            leftCharacter = LowerCaseAscii(leftByte);
            rightCharacter = LowerCaseAscii(rightByte);
        } else {
            leftCharacter = LowerCase(NextCharacter(left, leftAt));
            rightCharacter = LowerCase(NextCharacter(right, rightAt));
        }
        if (leftCharacter != rightCharacter)
            return leftCharacter < rightCharacter ? -1 : 1;
    }
    if (leftAt < left.size())
        return 1;
    return rightAt < right.size() ? -1 : 0;
}

bool FolderNameLess(std::string_view left, std::string_view right) {
    const int order = CompareIgnoringCase(left, right);
    return order != 0 ? order < 0 : left < right;
}

}  // namespace snapkeep

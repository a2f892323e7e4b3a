#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace snapkeep::exif {

// The directory an entry was found in. A sub-IFD reached through an EXIF pointer counts as the
// EXIF IFD wherever the pointer stood.
enum class Ifd : std::uint8_t { Ifd0, Exif, Ifd1 };

// One IFD entry as the reader's walk found it: the typed record that the display lines are
// rendered from and that callers take values from.
struct IfdEntry {
    Ifd ifd = Ifd::Ifd0;
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    // The value field's four bytes in file order, and the same as one number (see FieldValue):
    // the data itself when it fits there, else the offset of the data.
    std::array<unsigned char, 4> field{};
    std::uint32_t value = 0;
    // The value's bytes (count × element size of them): the field's own when they fit in it, else
    // those at the offset, cut at the end of the data read. They point into the reader that made
    // the entry and are valid until its next read.
    std::string_view data;
    bool littleEndian = true;
};

}  // namespace snapkeep::exif

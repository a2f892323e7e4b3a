#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/exif/exif_block.h"
#include "core/exif/exif_entry.h"

namespace snapkeep::exif {

// The value field as one number. Data of up to four bytes held in the field itself is packed
// the way its type stores it: byte types with the first byte least significant, a single SHORT or
// SSHORT as its first half, two of them as first half + 65536 × second half. Anything else, offsets included, is one 32-bit number in the
// block's byte order. So both byte orders give the same numbers for the same data, and an offset to
// text or to an array is an offset in either.
std::uint32_t FieldValue(std::uint16_t type, std::uint32_t count, const std::array<unsigned char, 4>& field,
                         bool littleEndian);

enum class RationalForm { Decimal, Fraction };

// The fraction stored at position (unsigned, or signed for SRATIONAL): "0.0" when either part is 0;
// the decimal form with two decimals ("2.80"); the fraction form as 1/n ("1/125") up to a quarter,
// and above it as seconds ("0.6", "2", "1.3") unless it is exactly 1/n ("1/2"). Nothing when the
// eight bytes lie outside the block.
std::optional<std::string> FormatRational(const ExifBlock& block, std::uint64_t position, std::uint16_t type,
                                          RationalForm form);

// The display text of a value held in the entry itself (count × unit weight ≤ 4), by tag; a
// coded value gives "code : meaning", a code outside its table the empty text. Fractions are
// read at the entry's value as a position. Nothing when data the text needs lies outside the block.
std::optional<std::string> RenderTagValue(const ExifBlock& block, const IfdEntry& entry);

// Whether RenderTagValue reads a fraction at the entry's value for its text: then the entry has
// a text only when those eight bytes are in the block.
bool ReadsFractionAtValue(const IfdEntry& entry);

// Whether the entry is an array of numbers (SHORT, LONG, RATIONAL, SSHORT, SLONG or SRATIONAL, more
// than one of them), shown by ArrayText whatever its tag.
bool IsNumberArray(const IfdEntry& entry);

// The numbers of such an array as stored in its data, one space apart ("8 8 8"); fractions in
// the decimal form ("0.31 0.33"). Only elements whose bytes are all in the data are shown.
std::string ArrayText(const IfdEntry& entry);

}  // namespace snapkeep::exif

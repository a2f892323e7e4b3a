#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/exif/exif_layout.h"

namespace snapkeep::exif {

// Changes to an EXIF APP1 segment (from its marker) whose layout was read by ReadExifLayout.
// Each leaves every byte it does not need to change as it was.

// Writes IFD0's Orientation value; nothing when the block has none.
void SetOrientation(std::string& segment, const ExifLayout& layout, std::uint16_t orientation);

// Ends the IFD chain at IFD0, so that no IFD1 (and no thumbnail) is read any more.
void UnlinkIfd1(std::string& segment, const ExifLayout& layout);

// Puts the JPEG thumbnail in place of IFD1's, fixing its offset and length entries and the
// segment's length: where the old one ended the segment, the new one ends it; else it takes the
// old one's place when it fits there (the rest zeroed) or goes to the segment's end (the old one
// zeroed). False, and the segment unchanged, without a thumbnail whose place is known or when the
// segment would outgrow an APP1 segment's 65535-byte length.
bool ReplaceThumbnail(std::string& segment, const ExifLayout& layout, std::string_view thumbnail);

}  // namespace snapkeep::exif

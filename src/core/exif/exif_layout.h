#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace snapkeep::exif {

// Where, in an EXIF APP1 segment, lie the values that change when the photo's pixels are turned:
// IFD0's Orientation and the IFD1 thumbnail. Positions count from the segment's FF E1 marker.
struct ExifLayout {
    std::size_t tiffStart = 0;  // the TIFF header, which the block's offsets count from
    bool littleEndian = true;
    std::uint16_t orientation = 0;             // IFD0's Orientation as the viewer reads it; 0 without one
    std::optional<std::size_t> orientationAt;  // where that value is written
    std::optional<std::size_t> ifd1LinkAt;     // IFD0's link to IFD1, when it links to one
    // IFD1's JPEG thumbnail (both entries LONG), counted from the TIFF header.
    std::optional<std::size_t> thumbnailOffsetAt;
    std::optional<std::size_t> thumbnailLengthAt;
    std::uint32_t thumbnailOffset = 0;
    std::uint32_t thumbnailLength = 0;
};

// The segment (from its marker) is an EXIF block: an APP1 whose data starts with "Exif".
bool IsExifSegment(std::string_view segment);

// The layout of an EXIF segment; nothing when it is not one or its TIFF header or IFD0 cannot be
// read. Entries that reach outside the segment are taken as missing.
std::optional<ExifLayout> ReadExifLayout(std::string_view segment);

}  // namespace snapkeep::exif

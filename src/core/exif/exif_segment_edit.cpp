/*
 * Writes values into an EXIF APP1 segment at the places the layout found, in the TIFF block's byte
 * order. ReplaceThumbnail works on a copy and moves it over the caller's segment only after every
 * check passes, so a false return leaves the segment as it was.
 */
#include "core/exif/exif_segment_edit.h"

namespace snapkeep::exif {
namespace {

constexpr std::size_t kLargestSegmentLength = 65535;  // the length field counts itself, not the marker

void Put16(std::string& bytes, std::size_t at, std::uint16_t value, bool littleEndian) {
    const unsigned char high = static_cast<unsigned char>(value >> 8);
    const unsigned char low = static_cast<unsigned char>(value);
    bytes[at] = static_cast<char>(littleEndian ? low : high);
    bytes[at + 1] = static_cast<char>(littleEndian ? high : low);
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value, bool littleEndian) {
    for (std::size_t index = 0; index < 4; ++index) {
        const std::size_t shift = 8 * (littleEndian ? index : 3 - index);
        bytes[at + index] = static_cast<char>(static_cast<unsigned char>(value >> shift));
    }
}

}  // namespace

void SetOrientation(std::string& segment, const ExifLayout& layout, std::uint16_t orientation) {
    if (layout.orientationAt)
        Put16(segment, *layout.orientationAt, orientation, layout.littleEndian);
}

void UnlinkIfd1(std::string& segment, const ExifLayout& layout) {
    if (layout.ifd1LinkAt)
        Put32(segment, *layout.ifd1LinkAt, 0, layout.littleEndian);
}

bool ReplaceThumbnail(std::string& segment, const ExifLayout& layout, std::string_view thumbnail) {
    if (!layout.thumbnailOffsetAt || !layout.thumbnailLengthAt)
        return false;
    // The thumbnail offset counts from the TIFF header, so its place in the segment is tiffStart
    // plus it.
    const std::uint64_t oldStart = std::uint64_t{layout.tiffStart} + layout.thumbnailOffset;
    const std::uint64_t oldEnd = oldStart + layout.thumbnailLength;
    if (oldEnd > segment.size())
        return false;
    std::string edited = segment;
    std::size_t newStart = static_cast<std::size_t>(oldStart);
    if (oldEnd == segment.size()) {
        edited.resize(newStart);
        edited.append(thumbnail);
    } else {
        // The old thumbnail is zeroed first, so whether the new one overwrites its start or goes
        // to the end, none of the old bytes are left.
        edited.replace(newStart, layout.thumbnailLength, layout.thumbnailLength, '\0');
        if (thumbnail.size() <= layout.thumbnailLength) {
            edited.replace(newStart, thumbnail.size(), thumbnail);
        } else {
            newStart = edited.size();
            edited.append(thumbnail);
        }
    }
    // The length field covers all but the two marker bytes: a 10000-byte segment that grows by
    // 60000 bytes would need 69998, which is over 65535, so the call fails.
    if (edited.size() - 2 > kLargestSegmentLength)
        return false;
    // The JPEG length is big-endian, while the offset and length entries below follow the TIFF
    // byte order.
    Put16(edited, 2, static_cast<std::uint16_t>(edited.size() - 2), false);
    Put32(edited, *layout.thumbnailOffsetAt, static_cast<std::uint32_t>(newStart - layout.tiffStart),
          layout.littleEndian);
    Put32(edited, *layout.thumbnailLengthAt, static_cast<std::uint32_t>(thumbnail.size()), layout.littleEndian);
    segment = std::move(edited);
    return true;
}

}  // namespace snapkeep::exif

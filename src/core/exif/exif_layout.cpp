/*
 * Finds, in one EXIF APP1 segment, where IFD0's Orientation and IFD1's thumbnail offset and length
 * are stored, so that their values can be read and rewritten in place. The segment's TIFF data is
 * wrapped in an ExifBlock, so every read is checked against its bounds, and FindEntry scans an
 * IFD's table for one tag. Positions found count from the TIFF header and are shifted by
 * kTiffStart to count from the segment's marker.
 */
#include "core/exif/exif_layout.h"

#include "core/exif/exif_block.h"
#include "core/exif/exif_types.h"

namespace snapkeep::exif {
namespace {

constexpr std::size_t kTiffStart = 10;  // marker, length, "Exif\0\0"
// Each entry is a tag (2 bytes), type (2), count (4) and value field (4).
constexpr std::size_t kEntrySize = 12;

struct FoundEntry {
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::uint64_t valueAt = 0;  // in the block: the value field, or the data it points to
};

// The first entry of the IFD at `ifd` with the tag, as the reader finds it.
std::optional<FoundEntry> FindEntry(const ExifBlock& block, std::uint64_t ifd, std::uint16_t entryCount,
                                    std::uint16_t tag) {
    for (std::uint32_t index = 0; index < entryCount; ++index) {
        // Entries follow the IFD's two-byte count: with the IFD at 8, entry 3 starts at 8 + 2 + 36
        // = 46.
        const std::uint64_t entry = ifd + 2 + kEntrySize * index;
        const std::optional<std::uint16_t> entryTag = block.Read16(entry);
        const std::optional<std::uint16_t> type = block.Read16(entry + 2);
        const std::optional<std::uint32_t> count = block.Read32(entry + 4);
        const std::optional<std::uint32_t> field = block.Read32(entry + 8);
        // An entry that reaches outside the block ends the search, since every later one lies
        // further on.
        if (!entryTag || !type || !count || !field)
            return std::nullopt;
        if (*entryTag != tag)
            continue;
        // Computed in 64 bits so that a huge count cannot wrap; one SHORT (2 bytes) stays in the
        // field, three (6 bytes) lie at the offset.
        const bool inField = std::uint64_t{*count} * ElementSize(*type) <= 4;
        return FoundEntry{*type, *count, inField ? entry + 8 : std::uint64_t{*field}};
    }
    return std::nullopt;
}

// A single LONG entry's value and where it lies.
std::optional<std::uint64_t> SingleLongAt(const ExifBlock& block, std::uint64_t ifd, std::uint16_t entryCount,
                                          std::uint16_t tag) {
    const std::optional<FoundEntry> entry = FindEntry(block, ifd, entryCount, tag);
    if (!entry || entry->type != kLong || entry->count != 1)
        return std::nullopt;
    return entry->valueAt;
}

}  // namespace

bool IsExifSegment(std::string_view segment) {
    return segment.size() >= kTiffStart && static_cast<unsigned char>(segment[0]) == 0xFF &&
           static_cast<unsigned char>(segment[1]) == 0xE1 && segment.substr(4, 4) == "Exif";
}

std::optional<ExifLayout> ReadExifLayout(std::string_view segment) {
    if (!IsExifSegment(segment))
        return std::nullopt;
    const std::string_view tiff = segment.substr(kTiffStart);
    ExifLayout layout;
    layout.tiffStart = kTiffStart;
    // Any order mark other than "II" is read as big-endian.
    layout.littleEndian = tiff.size() >= 2 && tiff[0] == 'I' && tiff[1] == 'I';
    const ExifBlock block(reinterpret_cast<const unsigned char*>(tiff.data()), tiff.size(), layout.littleEndian);
    const std::optional<std::uint16_t> magic = block.Read16(2);
    const std::optional<std::uint32_t> ifd0 = block.Read32(4);
    // Only the standard magic 42 is accepted here, not the camera numbers.
    if (!magic || *magic != 42 || !ifd0)
        return std::nullopt;
    const std::optional<std::uint16_t> ifd0Entries = block.Read16(*ifd0);
    if (!ifd0Entries)
        return std::nullopt;

    if (const std::optional<FoundEntry> orientation = FindEntry(block, *ifd0, *ifd0Entries, kTagOrientation);
        orientation && orientation->type == kShort && orientation->count >= 1) {
        // Only the first SHORT is taken; without a readable value, orientation stays 0 and its
        // position unset.
        if (const std::optional<std::uint16_t> value = block.Read16(orientation->valueAt)) {
            layout.orientation = *value;
            layout.orientationAt = kTiffStart + orientation->valueAt;
        }
    }

    // The link to IFD1 follows the last entry: IFD0 at 8 with 10 entries puts it at 8 + 2 + 120 =
    // 130.
    const std::uint64_t linkAt = *ifd0 + 2 + kEntrySize * *ifd0Entries;
    const std::optional<std::uint32_t> ifd1 = block.Read32(linkAt);
    // A missing or zero link leaves only the orientation filled in.
    if (!ifd1 || *ifd1 == 0)
        return layout;
    layout.ifd1LinkAt = kTiffStart + linkAt;
    const std::optional<std::uint16_t> ifd1Entries = block.Read16(*ifd1);
    if (!ifd1Entries)
        return layout;
    const std::optional<std::uint64_t> offsetAt = SingleLongAt(block, *ifd1, *ifd1Entries, kTagJpegInterchangeFormat);
    const std::optional<std::uint64_t> lengthAt =
        SingleLongAt(block, *ifd1, *ifd1Entries, kTagJpegInterchangeFormatLength);
    if (!offsetAt || !lengthAt)
        return layout;
    // A single LONG fits in the field, so these positions are the entries' own value fields.
    const std::optional<std::uint32_t> offset = block.Read32(*offsetAt);
    const std::optional<std::uint32_t> length = block.Read32(*lengthAt);
    if (!offset || !length)
        return layout;
    layout.thumbnailOffsetAt = kTiffStart + *offsetAt;
    layout.thumbnailLengthAt = kTiffStart + *lengthAt;
    layout.thumbnailOffset = *offset;
    layout.thumbnailLength = *length;
    return layout;
}

}  // namespace snapkeep::exif

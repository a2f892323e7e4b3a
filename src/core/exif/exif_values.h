#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/exif/exif_entry.h"

namespace snapkeep::exif {

// Whether the entry's value is shown as text: ASCII, and byte arrays too long for the field.
bool IsTextEntry(const IfdEntry& entry);

// The text of a text entry as its line shows it: its bytes up to the first zero, made valid UTF-8
// on one line.
std::string EntryText(const IfdEntry& entry);

// The DateTime text of the first DateTime entry of the walk (IFD0's, unless the EXIF IFD or IFD1
// come first with one), as stored; nothing when that entry is not text.
std::optional<std::string> DateTimeText(std::span<const IfdEntry> entries);

// The text of the first entry of the walk with `tag`, as stored; nothing when there is none or
// it is not text.
std::optional<std::string> FirstTextOf(std::span<const IfdEntry> entries, std::uint16_t tag);

// IFD0's Orientation, 1 to 8 in a well-formed file, as stored.
std::optional<std::uint16_t> Orientation(std::span<const IfdEntry> entries);

// Where IFD1's JPEG thumbnail lies, counted from the TIFF header (see CExifReader::GetTiffFilePosition).
struct ThumbnailLocation {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};
std::optional<ThumbnailLocation> Ifd1Thumbnail(std::span<const IfdEntry> entries);

// IFD0's camera maker and model texts.
std::optional<std::string> MakeText(std::span<const IfdEntry> entries);
std::optional<std::string> ModelText(std::span<const IfdEntry> entries);

}  // namespace snapkeep::exif

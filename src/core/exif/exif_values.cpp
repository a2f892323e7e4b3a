#include "core/exif/exif_values.h"

#include "core/exif/exif_text.h"
#include "core/exif/exif_types.h"

namespace snapkeep::exif {
namespace {

const IfdEntry* FindEntry(std::span<const IfdEntry> entries, Ifd ifd, std::uint16_t tag) {
    for (const IfdEntry& entry : entries)
        if (entry.ifd == ifd && entry.tag == tag)
            return &entry;
    return nullptr;
}

// The first number of a SHORT or LONG entry, in the entry's byte order.
std::optional<std::uint32_t> FirstWholeNumber(const IfdEntry* entry) {
    if (entry == nullptr || entry->count == 0)
        return std::nullopt;
    const auto byte = [entry](std::size_t at) -> std::uint32_t { return static_cast<unsigned char>(entry->data[at]); };
    if (entry->type == kShort && entry->data.size() >= 2)
        return entry->littleEndian ? byte(0) | byte(1) << 8 : byte(0) << 8 | byte(1);
    if (entry->type == kLong && entry->data.size() >= 4)
        return entry->littleEndian ? byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24
                                   : byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    return std::nullopt;
}

std::optional<std::string> TextOf(const IfdEntry* entry) {
    if (entry == nullptr || !IsTextEntry(*entry))
        return std::nullopt;
    return EntryText(*entry);
}

}  // namespace

bool IsTextEntry(const IfdEntry& entry) {
    return entry.type == kAscii || (IsByteType(entry.type) && entry.count * UnitWeight(entry.type) > 4);
}

std::string EntryText(const IfdEntry& entry) { return TextOnOneLine(entry.data.substr(0, entry.data.find('\0'))); }

std::optional<std::string> DateTimeText(std::span<const IfdEntry> entries) {
    return FirstTextOf(entries, kTagDateTime);
}

std::optional<std::string> FirstTextOf(std::span<const IfdEntry> entries, std::uint16_t tag) {
    for (const IfdEntry& entry : entries)
        if (entry.tag == tag)
            return TextOf(&entry);
    return std::nullopt;
}

std::optional<std::uint16_t> Orientation(std::span<const IfdEntry> entries) {
    const IfdEntry* entry = FindEntry(entries, Ifd::Ifd0, kTagOrientation);
    if (entry == nullptr || entry->type != kShort)
        return std::nullopt;
    const std::optional<std::uint32_t> value = FirstWholeNumber(entry);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

std::optional<ThumbnailLocation> Ifd1Thumbnail(std::span<const IfdEntry> entries) {
    const std::optional<std::uint32_t> offset = FirstWholeNumber(FindEntry(entries, Ifd::Ifd1, kTagJpegInterchangeFormat));
    const std::optional<std::uint32_t> length =
        FirstWholeNumber(FindEntry(entries, Ifd::Ifd1, kTagJpegInterchangeFormatLength));
    if (!offset || !length || *length == 0)
        return std::nullopt;
    return ThumbnailLocation{*offset, *length};
}

std::optional<std::string> MakeText(std::span<const IfdEntry> entries) {
    return TextOf(FindEntry(entries, Ifd::Ifd0, kTagMake));
}

std::optional<std::string> ModelText(std::span<const IfdEntry> entries) {
    return TextOf(FindEntry(entries, Ifd::Ifd0, kTagModel));
}

}  // namespace snapkeep::exif

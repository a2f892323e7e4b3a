#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/exif/media_boxes.h"

namespace snapkeep::exif {

// The kinds of file whose EXIF block the reader finds, told by their first bytes, never by name.
enum class FileKind {
    Jpeg,     // FF D8
    Tiff,     // a TIFF file or a camera RAW built as one (CR2, NEF, ARW, DNG, ORF, RW2, PEF, ...)
    Raf,      // Fujifilm RAW: the EXIF block is in its embedded JPEG preview
    Media,    // ISO base media: HEIC/HEIF, CR3, MP4, MOV
    Unknown,
};

// The bytes of a RAF head that hold the preview's place.
inline constexpr std::size_t kRafHeadSize = 92;

FileKind KindOfHead(std::string_view head);

// True for the TIFF magic number 42, and with cameraMagic also for the numbers some camera RAW
// files put in its place: Olympus ORF ("IIRO", "IIRS") and Panasonic RW2 (0x55).
bool IsTiffMagic(std::uint16_t magic, bool cameraMagic);

// Where a RAF's embedded JPEG lies, from the first kRafHeadSize bytes; nothing when the head is
// shorter or names no preview.
std::optional<ByteRange> RafPreviewOf(std::string_view head);

}  // namespace snapkeep::exif

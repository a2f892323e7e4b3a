/*
 * Tells a file's kind from its first bytes, testing in turn for a JPEG start-of-image marker, a
 * TIFF header, the RAF name and an ISO media head, and reads where a RAF's embedded JPEG preview
 * lies from the big-endian numbers in its head.
 */
#include "core/exif/exif_file_kind.h"

namespace snapkeep::exif {
namespace {

constexpr std::string_view kRafName = "FUJIFILMCCD-RAW ";
// Both preview numbers are big-endian 32-bit values, the length ending exactly at kRafHeadSize (88
// + 4 = 92).
constexpr std::size_t kRafPreviewOffsetAt = 84;
constexpr std::size_t kRafPreviewLengthAt = 88;

std::uint32_t BigEndian32(std::string_view bytes, std::size_t position) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data()) + position;
    return static_cast<std::uint32_t>(data[0]) << 24 | static_cast<std::uint32_t>(data[1]) << 16 |
           static_cast<std::uint32_t>(data[2]) << 8 | static_cast<std::uint32_t>(data[3]);
}

// The byte-order mark decides how bytes 2 and 3 form the magic: "II*\0" gives 0x2A | 0x00 << 8 =
// 42. Camera magics are accepted here.
bool IsTiffHead(std::string_view head) {
    if (head.size() < 4)
        return false;
    const auto first = static_cast<unsigned char>(head[2]);
    const auto second = static_cast<unsigned char>(head[3]);
    if (head.starts_with("II"))
        return IsTiffMagic(static_cast<std::uint16_t>(first | second << 8), true);
    if (head.starts_with("MM"))
        return IsTiffMagic(static_cast<std::uint16_t>(first << 8 | second), true);
    return false;
}

}  // namespace

bool IsTiffMagic(std::uint16_t magic, bool cameraMagic) {
    return magic == 42 || (cameraMagic && (magic == 0x4F52 || magic == 0x5352 || magic == 0x0055));
}

FileKind KindOfHead(std::string_view head) {
    if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF && static_cast<unsigned char>(head[1]) == 0xD8)
        return FileKind::Jpeg;
    if (IsTiffHead(head))
        return FileKind::Tiff;
    if (head.starts_with(kRafName))
        return FileKind::Raf;
    if (IsMediaHead(head))
        return FileKind::Media;
    return FileKind::Unknown;
}

std::optional<ByteRange> RafPreviewOf(std::string_view head) {
    if (head.size() < kRafHeadSize || !head.starts_with(kRafName))
        return std::nullopt;
    const std::uint32_t offset = BigEndian32(head, kRafPreviewOffsetAt);
    const std::uint32_t length = BigEndian32(head, kRafPreviewLengthAt);
    // A preview starting inside the head or of zero length is taken as absent.
    if (offset < kRafHeadSize || length == 0)
        return std::nullopt;
    return ByteRange{offset, length};
}

}  // namespace snapkeep::exif

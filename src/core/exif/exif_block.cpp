#include "core/exif/exif_block.h"

#include <algorithm>
#include <cstring>

namespace snapkeep::exif {

std::optional<std::uint16_t> ExifBlock::Read16(std::uint64_t position) const {
    if (!Contains(position, 2))
        return std::nullopt;
    const unsigned char* bytes = m_data + position;
    return m_littleEndian ? static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8)
                          : static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

std::optional<std::uint32_t> ExifBlock::Read32(std::uint64_t position) const {
    if (!Contains(position, 4))
        return std::nullopt;
    const unsigned char* bytes = m_data + position;
    if (m_littleEndian)
        return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
               static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

std::string_view ExifBlock::TextAt(std::uint64_t position, std::uint64_t maxLength) const {
    if (position >= m_size)
        return {};
    const std::size_t available = static_cast<std::size_t>(std::min<std::uint64_t>(m_size - position, maxLength));
    const char* start = reinterpret_cast<const char*>(m_data + position);
    const void* zero = std::memchr(start, 0, available);
    return {start, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - start) : available};
}

std::optional<std::string_view> ExifBlock::BytesAt(std::uint64_t position, std::uint64_t length) const {
    if (!Contains(position, length))
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(m_data + position), static_cast<std::size_t>(length));
}

}  // namespace snapkeep::exif

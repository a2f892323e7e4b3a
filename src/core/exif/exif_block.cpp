#include "core/exif/exif_block.h"

#include <algorithm>
#include <cstring>

namespace snapkeep::exif {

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

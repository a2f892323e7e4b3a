#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace snapkeep::exif {

// The TIFF data of one EXIF block as read from the file, with every read checked against the
// bytes actually present: a read that would reach outside them yields nothing.
class ExifBlock {
public:
    ExifBlock(const unsigned char* data, std::size_t size, bool littleEndian)
        : m_data(data), m_size(size), m_littleEndian(littleEndian) {}

    std::size_t Size() const { return m_size; }
    bool IsLittleEndian() const { return m_littleEndian; }
    bool Contains(std::uint64_t position, std::uint64_t length) const {
        return position <= m_size && length <= m_size - position;
    }

    // Defined here: the walk reads several numbers per entry, so the calls must cost nothing.
    std::optional<std::uint16_t> Read16(std::uint64_t position) const {
        if (!Contains(position, 2))
            return std::nullopt;
        return Number16(m_data + position);
    }
    std::optional<std::uint32_t> Read32(std::uint64_t position) const {
        if (!Contains(position, 4))
            return std::nullopt;
        return Number32(m_data + position);
    }
    // The numbers at bytes the caller knows to be in the block, in its byte order.
    std::uint16_t Number16(const unsigned char* bytes) const {
        return m_littleEndian ? static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8)
                              : static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
    }
    std::uint32_t Number32(const unsigned char* bytes) const {
        if (m_littleEndian)
            return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                   static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
        return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
               static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
    }
    // The bytes from position up to the first zero byte, ending at most maxLength bytes on and at
    // the end of the data.
    std::string_view TextAt(std::uint64_t position, std::uint64_t maxLength) const;
    // Exactly length bytes, or nothing when they are not all present.
    std::optional<std::string_view> BytesAt(std::uint64_t position, std::uint64_t length) const;

private:
    const unsigned char* m_data;
    std::size_t m_size;
    bool m_littleEndian;
};

}  // namespace snapkeep::exif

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

    std::optional<std::uint16_t> Read16(std::uint64_t position) const;
    std::optional<std::uint32_t> Read32(std::uint64_t position) const;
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

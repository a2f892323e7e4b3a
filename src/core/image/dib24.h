#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace snapkeep {

// A 24-bit picture laid out the way the effect arithmetic counts rows and bytes: rows bottom-up
// (memory row 0 is the bottom row of the picture), pixels blue-green-red, every row padded to a
// multiple of four bytes. The padding bytes are kept at zero.
class Dib24 {
public:
    Dib24() = default;
    Dib24(Dib24&&) noexcept = default;
    Dib24& operator=(Dib24&&) noexcept = default;
    Dib24(const Dib24&) = delete;
    Dib24& operator=(const Dib24&) = delete;

    // Bytes in one row of a picture of this width: (3 × width + 3) rounded down to a multiple of 4.
    static std::size_t StrideFor(int width) { return (3 * static_cast<std::size_t>(width) + 3) & ~std::size_t{3}; }

    bool Empty() const { return m_bits == nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::size_t Stride() const { return StrideFor(m_width); }
    std::size_t SizeInBytes() const { return Stride() * static_cast<std::size_t>(m_height); }

    std::uint8_t* Bits() { return m_bits.get(); }
    const std::uint8_t* Bits() const { return m_bits.get(); }
    std::uint8_t* Row(int memoryRow) { return m_bits.get() + Stride() * static_cast<std::size_t>(memoryRow); }
    const std::uint8_t* Row(int memoryRow) const {
        return m_bits.get() + Stride() * static_cast<std::size_t>(memoryRow);
    }

    // Frees the pixels; the picture is empty (0 × 0) afterwards.
    void Release();

private:
    friend bool CreateDibSection24(Dib24& bitmap, int width, int height);

    struct FreePixels {
        void operator()(std::uint8_t* bits) const { std::free(bits); }
    };
    // Allocated with calloc, which fails with a null pointer instead of throwing.
    using Pixels = std::unique_ptr<std::uint8_t, FreePixels>;

    Pixels m_bits;
    int m_width = 0;
    int m_height = 0;
};

// Replaces whatever the bitmap held by a blank (black) picture of the given size. False, and the
// bitmap left empty, when the size is not positive or the memory cannot be had.
bool CreateDibSection24(Dib24& bitmap, int width, int height);

}  // namespace snapkeep

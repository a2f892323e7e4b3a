#pragma once

#include <cstdint>
#include <vector>

namespace snapkeep {

// A small picture as plain rows of red-green-blue bytes, top row first, no padding: the shape
// thumbnails travel in, ready for any toolkit's image type.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* Pixel(int x, int y) { return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
    const std::uint8_t* Pixel(int x, int y) const {
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

// The size of a width × height picture fitted into a square of `size` pixels, keeping its
// proportions and never enlarging it; each side at least 1.
struct FittedSize {
    int width = 0;
    int height = 0;
};
FittedSize FitInto(int width, int height, int size);

// The picture shrunk to width × height by averaging the source pixels each target pixel covers.
// A target as large as the source or larger returns the source unchanged.
RgbImage ShrinkByAveraging(const RgbImage& source, int width, int height);

// The picture turned upright as an EXIF orientation value (1 to 8) says it was stored; any
// other value leaves it as it is.
RgbImage TurnUpright(RgbImage picture, int orientation);

}  // namespace snapkeep

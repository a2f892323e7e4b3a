#pragma once

#include <array>
#include <functional>

#include "core/image/dib24.h"

namespace snapkeep::testing {

using Bgr = std::array<int, 3>;

// A Dib24 whose pixel at (x, memory row y) is given as blue, green, red.
inline Dib24 MakeDib(int width, int height, const std::function<Bgr(int x, int y)>& pixel) {
    Dib24 dib;
    CreateDibSection24(dib, width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Bgr bgr = pixel(x, y);
            for (int channel = 0; channel < 3; ++channel)
                dib.Row(y)[3 * x + channel] = static_cast<std::uint8_t>(bgr[static_cast<std::size_t>(channel)]);
        }
    }
    return dib;
}

inline Dib24 FlatDib(int width, int height, int grey) {
    return MakeDib(width, height, [grey](int, int) { return Bgr{grey, grey, grey}; });
}

inline Bgr PixelAt(const Dib24& dib, int x, int y) {
    const std::uint8_t* pixel = dib.Row(y) + 3 * x;
    return {pixel[0], pixel[1], pixel[2]};
}

// True when every padding byte at the end of every row is zero.
inline bool PaddingIsZero(const Dib24& dib) {
    for (int y = 0; y < dib.Height(); ++y) {
        for (std::size_t byte = 3 * static_cast<std::size_t>(dib.Width()); byte < dib.Stride(); ++byte) {
            if (dib.Row(y)[byte] != 0)
                return false;
        }
    }
    return true;
}

}  // namespace snapkeep::testing

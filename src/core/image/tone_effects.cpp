#include <algorithm>

#include "core/image/dib24.h"
#include "core/image/effects.h"

namespace snapkeep {

void AdjustHsv(const std::uint8_t* source, std::uint8_t* work, int width, int height,
               const ColorAdjustment& adjustment) {
    const std::size_t stride = Dib24::StrideFor(width);
    const ColorAdjuster adjuster(adjustment);
    for (int y = 0; y < height; ++y) {
        const std::size_t offset = stride * static_cast<std::size_t>(y);
        adjuster.BgrToAdjustedBgr(source + offset, work + offset, width);
    }
}

void AutoLevels(const std::uint8_t* source, std::uint8_t* work, int width, int height) {
    const std::size_t stride = Dib24::StrideFor(width);
    // Indexed by byte position in a pixel: blue, green, red.
    int largest[3] = {0, 0, 0};
    int smallest[3] = {255, 255, 255};
    for (int y = 1; y < height - 1; ++y) {
        const std::uint8_t* in = source + stride * static_cast<std::size_t>(y);
        for (int x = 1; x < width - 1; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                largest[channel] = std::max<int>(largest[channel], in[3 * x + channel]);
                smallest[channel] = std::min<int>(smallest[channel], in[3 * x + channel]);
            }
        }
    }
    // A channel without spread is stretched against the full range instead of dividing by zero.
    for (int channel = 2; channel >= 0; --channel) {
        if (largest[channel] == 0 || largest[channel] <= smallest[channel])
            largest[channel] = 255;
        if (smallest[channel] == 255 || smallest[channel] >= largest[channel])
            smallest[channel] = 0;
    }
    for (int y = 1; y < height - 1; ++y) {
        const std::uint8_t* in = source + stride * static_cast<std::size_t>(y);
        std::uint8_t* out = work + stride * static_cast<std::size_t>(y);
        for (int x = 1; x < width - 1; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                const int value = in[3 * x + channel];
                out[3 * x + channel] = static_cast<std::uint8_t>((value - smallest[channel]) * 255 /
                                                                 (largest[channel] - smallest[channel]));
            }
        }
    }
}

}  // namespace snapkeep

#include <cmath>
#include <cstring>

#include "core/image/dib24.h"
#include "core/image/effects.h"

namespace snapkeep {
namespace {

// The kernel's sum for one channel around (x, y); rows above and below in memory order.
double KernelSum(const std::uint8_t* source, std::size_t stride, int x, int y, int channel,
                 const Kernel3x3& kernel) {
    double sum = 0;
    for (int r = 0; r < 3; ++r) {
        const std::uint8_t* row = source + stride * static_cast<std::size_t>(y - 1 + r);
        for (int c = 0; c < 3; ++c)
            sum += kernel[r][c] * row[3 * (x - 1 + c) + channel];
    }
    return sum;
}

}  // namespace

void CopyPicture(const std::uint8_t* source, std::uint8_t* work, int width, int height) {
    std::memcpy(work, source, Dib24::StrideFor(width) * static_cast<std::size_t>(height));
}

void Convolve3x3(const std::uint8_t* source, std::uint8_t* work, int width, int height, const Kernel3x3& kernel) {
    const std::size_t stride = Dib24::StrideFor(width);
    for (int y = 1; y < height - 1; ++y) {
        std::uint8_t* out = work + stride * static_cast<std::size_t>(y);
        for (int x = 1; x < width - 1; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                const double sum = KernelSum(source, stride, x, y, channel, kernel);
                out[3 * x + channel] = ClampToByte(static_cast<long long>(sum));
            }
        }
    }
}

void PencilSketch(const std::uint8_t* source, std::uint8_t* work, int width, int height, int edgeThreshold,
                  int density, const Kernel3x3& gradient3, const Kernel3x3& gradient4) {
    const std::size_t stride = Dib24::StrideFor(width);
    for (int y = 1; y < height - 1; ++y) {
        const std::uint8_t* in = source + stride * static_cast<std::size_t>(y);
        std::uint8_t* out = work + stride * static_cast<std::size_t>(y);
        for (int x = 1; x < width - 1; ++x) {
            bool edge = false;
            for (int channel = 0; channel < 3 && !edge; ++channel) {
                edge = std::fabs(KernelSum(source, stride, x, y, channel, gradient3)) > edgeThreshold ||
                       std::fabs(KernelSum(source, stride, x, y, channel, gradient4)) > edgeThreshold;
            }
            const std::uint8_t* pixel = in + 3 * x;
            const bool dark = density != 0 && (pixel[0] < density || pixel[1] < density || pixel[2] < density);
            const std::uint8_t shade = (edge || dark) ? 0 : 255;
            out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = shade;
        }
    }
}

}  // namespace snapkeep

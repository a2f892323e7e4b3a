#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/image/dib24.h"
#include "core/image/effects.h"

namespace snapkeep {
namespace {

// The kernel's sum for the byte at `offset` of the middle row: the same channel of the pixels to
// the left and right lies 3 bytes away. The terms are added in kernel order, row by row.
template <typename Kernel>
inline auto KernelSum(const std::uint8_t* below, const std::uint8_t* middle, const std::uint8_t* above,
                      std::size_t offset, const Kernel& kernel) {
    typename Kernel::value_type::value_type sum = 0;
    sum += kernel[0][0] * below[offset - 3];
    sum += kernel[0][1] * below[offset];
    sum += kernel[0][2] * below[offset + 3];
    sum += kernel[1][0] * middle[offset - 3];
    sum += kernel[1][1] * middle[offset];
    sum += kernel[1][2] * middle[offset + 3];
    sum += kernel[2][0] * above[offset - 3];
    sum += kernel[2][1] * above[offset];
    sum += kernel[2][2] * above[offset + 3];
    return sum;
}

// The three source rows around each interior row and the work row it writes, handed to `each`
// row by row. Kernel row r weighs memory row y - 1 + r: "below" is the row before in memory.
template <typename RowFunction>
void ForEachInteriorRow(const std::uint8_t* source, std::uint8_t* work, int width, int height, RowFunction&& each) {
    const std::size_t stride = Dib24::StrideFor(width);
    for (int y = 1; y < height - 1; ++y) {
        const std::uint8_t* middle = source + stride * static_cast<std::size_t>(y);
        each(middle - stride, middle, middle + stride, work + stride * static_cast<std::size_t>(y));
    }
}

using IntegerKernel = std::array<std::array<int, 3>, 3>;

std::optional<IntegerKernel> AsIntegerKernel(const Kernel3x3& kernel) {
    IntegerKernel integers{};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const double weight = kernel[row][column];
            if (weight != std::trunc(weight) || std::fabs(weight) > 1000)
                return std::nullopt;
            integers[row][column] = static_cast<int>(weight);
        }
    }
    return integers;
}

// Black where any channel crosses an edge of either gradient or any channel is darker than the
// density, white elsewhere. A dark pixel is black whatever the edges say, so they are not summed.
template <typename Kernel>
void PencilRows(const std::uint8_t* source, std::uint8_t* work, int width, int height, int edgeThreshold,
                int density, const Kernel& gradient3, const Kernel& gradient4) {
    ForEachInteriorRow(source, work, width, height, [&](const std::uint8_t* below, const std::uint8_t* middle,
                                                        const std::uint8_t* above, std::uint8_t* out) {
        for (int x = 1; x < width - 1; ++x) {
            const std::size_t pixel = 3 * static_cast<std::size_t>(x);
            bool black = density != 0 &&
                         (middle[pixel] < density || middle[pixel + 1] < density || middle[pixel + 2] < density);
            for (std::size_t channel = 0; channel < 3 && !black; ++channel) {
                black = std::abs(KernelSum(below, middle, above, pixel + channel, gradient3)) > edgeThreshold ||
                        std::abs(KernelSum(below, middle, above, pixel + channel, gradient4)) > edgeThreshold;
            }
            const std::uint8_t shade = black ? 0 : 255;
            out[pixel] = out[pixel + 1] = out[pixel + 2] = shade;
        }
    });
}

}  // namespace

void CopyPicture(const std::uint8_t* source, std::uint8_t* work, int width, int height) {
    std::memcpy(work, source, Dib24::StrideFor(width) * static_cast<std::size_t>(height));
}

void Convolve3x3(const std::uint8_t* source, std::uint8_t* work, int width, int height, const Kernel3x3& kernel) {
    const std::size_t end = 3 * static_cast<std::size_t>(width - 1);
    ForEachInteriorRow(source, work, width, height,
                       [&](const std::uint8_t* below, const std::uint8_t* middle, const std::uint8_t* above,
                           std::uint8_t* out) {
                           for (std::size_t offset = 3; offset < end; ++offset)
                               out[offset] = ClampToByte(
                                   static_cast<long long>(KernelSum(below, middle, above, offset, kernel)));
                       });
}

void PencilSketch(const std::uint8_t* source, std::uint8_t* work, int width, int height, int edgeThreshold,
                  int density, const Kernel3x3& gradient3, const Kernel3x3& gradient4) {
    // Whole-number kernels (the usual gradients) are summed in integers, which gives exactly the
    // sums of the double arithmetic at a fraction of the cost; any other kernel is summed as given.
    const std::optional<IntegerKernel> integer3 = AsIntegerKernel(gradient3);
    const std::optional<IntegerKernel> integer4 = AsIntegerKernel(gradient4);
    if (integer3 && integer4)
        PencilRows(source, work, width, height, edgeThreshold, density, *integer3, *integer4);
    else
        PencilRows(source, work, width, height, edgeThreshold, density, gradient3, gradient4);
}

}  // namespace snapkeep

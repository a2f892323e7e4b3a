#include "core/image/rgb_image.h"

#include <algorithm>
#include <cmath>

#include "core/image/exif_orientation.h"

namespace snapkeep {

FittedSize FitInto(int width, int height, int size) {
    if (width <= 0 || height <= 0 || size <= 0)
        return {};
    const int longer = std::max(width, height);
    if (longer <= size)
        return {width, height};
    const double scale = static_cast<double>(size) / longer;
    return {std::max(1, static_cast<int>(std::lround(width * scale))),
            std::max(1, static_cast<int>(std::lround(height * scale)))};
}

RgbImage ShrinkByAveraging(const RgbImage& source, int width, int height) {
    if (width <= 0 || height <= 0 || (width >= source.width && height >= source.height))
        return source;
    RgbImage target;
    target.width = width;
    target.height = height;
    target.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    // The source columns each target column covers, worked out once for all rows.
    std::vector<int> columnStart(static_cast<std::size_t>(width) + 1);
    for (int x = 0; x <= width; ++x)
        columnStart[x] = static_cast<int>(static_cast<std::int64_t>(x) * source.width / width);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        const int top = static_cast<int>(static_cast<std::int64_t>(y) * source.height / height);
        const int bottom = std::max(top + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * source.height / height));
        std::fill(sums.begin(), sums.end(), 0);
        for (int sourceY = top; sourceY < bottom; ++sourceY) {
            const std::uint8_t* row = source.Pixel(0, sourceY);
            for (int x = 0; x < width; ++x) {
                const int end = std::max(columnStart[x] + 1, columnStart[x + 1]);
                std::uint32_t red = 0, green = 0, blue = 0;
                for (int sourceX = columnStart[x]; sourceX < end; ++sourceX) {
                    red += row[sourceX * 3];
                    green += row[sourceX * 3 + 1];
                    blue += row[sourceX * 3 + 2];
                }
                sums[x * 3] += red;
                sums[x * 3 + 1] += green;
                sums[x * 3 + 2] += blue;
            }
        }
        std::uint8_t* out = target.Pixel(0, y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t count =
                static_cast<std::uint32_t>((bottom - top) * (std::max(columnStart[x] + 1, columnStart[x + 1]) - columnStart[x]));
            for (int channel = 0; channel < 3; ++channel)
                out[x * 3 + channel] = static_cast<std::uint8_t>((sums[x * 3 + channel] + count / 2) / count);
        }
    }
    return target;
}

RgbImage TurnUpright(RgbImage picture, int orientation) {
    if (orientation < 2 || orientation > 8 || picture.Empty())
        return picture;
    RgbImage turned;
    turned.width = OrientationSwapsSides(orientation) ? picture.height : picture.width;
    turned.height = OrientationSwapsSides(orientation) ? picture.width : picture.height;
    turned.rgb.resize(picture.rgb.size());
    for (int y = 0; y < turned.height; ++y) {
        for (int x = 0; x < turned.width; ++x) {
            const PixelPosition source = StoredPixelOf(orientation, x, y, picture.width, picture.height);
            const std::uint8_t* from = picture.Pixel(source.x, source.y);
            std::uint8_t* to = turned.Pixel(x, y);
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return turned;
}

}  // namespace snapkeep

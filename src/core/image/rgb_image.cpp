#include "core/image/rgb_image.h"

#include <algorithm>
#include <cmath>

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
    if (width <= 0 || height <= 0 || (width >= source.width && height >= source.height)) {
        RgbImage copy = source;
        return copy;
    }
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

bool SwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

RgbImage TurnUpright(RgbImage picture, int orientation) {
    if (orientation < 2 || orientation > 8 || picture.Empty())
        return picture;
    const int width = picture.width;
    const int height = picture.height;
    RgbImage turned;
    turned.width = SwapsSides(orientation) ? height : width;
    turned.height = SwapsSides(orientation) ? width : height;
    turned.rgb.resize(picture.rgb.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int targetX = x, targetY = y;
            switch (orientation) {
            case 2: targetX = width - 1 - x; break;                                // mirrored left to right
            case 3: targetX = width - 1 - x; targetY = height - 1 - y; break;      // half a turn
            case 4: targetY = height - 1 - y; break;                               // mirrored top to bottom
            case 5: targetX = y; targetY = x; break;                               // mirrored along the diagonal
            case 6: targetX = height - 1 - y; targetY = x; break;                  // stored a quarter turn left
            case 7: targetX = height - 1 - y; targetY = width - 1 - x; break;      // mirrored along the other diagonal
            case 8: targetX = y; targetY = width - 1 - x; break;                   // stored a quarter turn right
            }
            const std::uint8_t* from = picture.Pixel(x, y);
            std::uint8_t* to = turned.Pixel(targetX, targetY);
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return turned;
}

}  // namespace snapkeep

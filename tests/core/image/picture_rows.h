#pragma once

#include <string>
#include <vector>

#include "core/image/rgb_image.h"

namespace snapkeep::testing {

// The picture's rows as text, a character a pixel, for pictures whose pixels carry a name in their
// first channel: where each pixel went is then read at a glance in a failure.
inline std::vector<std::string> RowsOf(const RgbImage& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height; ++y) {
        std::string row;
        for (int x = 0; x < picture.width; ++x)
            row += static_cast<char>(picture.Pixel(x, y)[0]);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace snapkeep::testing

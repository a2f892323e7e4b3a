#include "core/image/dib_orientation.h"

#include <cstring>

namespace snapkeep {

bool TurnUpright(Dib24& bitmap, int orientation) {
    if (orientation < 2 || orientation > 8 || bitmap.Empty())
        return true;
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    const bool swap = OrientationSwapsSides(orientation);
    const int uprightWidth = swap ? height : width;
    const int uprightHeight = swap ? width : height;
    Dib24 upright;
    if (!CreateDibSection24(upright, uprightWidth, uprightHeight))
        return false;
    // Co-ordinates below count from the top-left corner of the picture as seen; memory rows run
    // bottom-up, so picture row y is memory row (height - 1 - y).
    for (int y = 0; y < uprightHeight; ++y) {
        std::uint8_t* target = upright.Row(uprightHeight - 1 - y);
        for (int x = 0; x < uprightWidth; ++x, target += 3) {
            const PixelPosition source = StoredPixelOf(orientation, x, y, width, height);
            std::memcpy(target, bitmap.Row(height - 1 - source.y) + 3 * static_cast<std::size_t>(source.x), 3);
        }
    }
    bitmap = std::move(upright);
    return true;
}

}  // namespace snapkeep

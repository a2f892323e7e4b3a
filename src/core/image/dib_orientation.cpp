#include "core/image/dib_orientation.h"

#include <cstring>

namespace snapkeep {

bool OrientationSwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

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
            int sourceX = x;
            int sourceY = y;
            switch (orientation) {
                case 2: sourceX = width - 1 - x; break;                            // mirrored left to right
                case 3: sourceX = width - 1 - x; sourceY = height - 1 - y; break;  // upside down
                case 4: sourceY = height - 1 - y; break;                           // mirrored top to bottom
                case 5: sourceX = y; sourceY = x; break;                           // mirrored along the diagonal
                case 6: sourceX = y; sourceY = height - 1 - x; break;              // turned a quarter left
                case 7: sourceX = width - 1 - y; sourceY = height - 1 - x; break;  // mirrored along the other diagonal
                case 8: sourceX = width - 1 - y; sourceY = x; break;               // turned a quarter right
                default: break;
            }
            std::memcpy(target, bitmap.Row(height - 1 - sourceY) + 3 * static_cast<std::size_t>(sourceX), 3);
        }
    }
    bitmap = std::move(upright);
    return true;
}

}  // namespace snapkeep

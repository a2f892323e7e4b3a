#pragma once

namespace snapkeep {

// The geometry of the EXIF orientation values (1 to 8): how a picture stored with one stands
// upright. Every picture type turns itself upright through these two, so they agree.

// Whether a picture stored with this orientation is turned a quarter: its upright width is its
// stored height.
inline bool OrientationSwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

struct PixelPosition {
    int x = 0;
    int y = 0;
};

// Where the pixel (x, y) of the upright picture lies in the stored one, whose size is
// storedWidth × storedHeight; co-ordinates count from the top-left corner as seen. Values outside
// 2 to 8 map every pixel to itself.
inline PixelPosition StoredPixelOf(int orientation, int x, int y, int storedWidth, int storedHeight) {
    switch (orientation) {
        case 2: return {storedWidth - 1 - x, y};                       // mirrored left to right
        case 3: return {storedWidth - 1 - x, storedHeight - 1 - y};    // upside down
        case 4: return {x, storedHeight - 1 - y};                      // mirrored top to bottom
        case 5: return {y, x};                                         // mirrored along the diagonal
        case 6: return {y, storedHeight - 1 - x};                      // turned a quarter left
        case 7: return {storedWidth - 1 - y, storedHeight - 1 - x};    // mirrored along the other diagonal
        case 8: return {storedWidth - 1 - y, x};                       // turned a quarter right
        default: return {x, y};
    }
}

}  // namespace snapkeep

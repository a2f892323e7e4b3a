#pragma once

#include <cstdint>

#include "core/image/dib24.h"

namespace snapkeep {

// Whether a picture stored with this EXIF orientation (1 to 8) is turned a quarter: its upright
// width is its stored height.
bool OrientationSwapsSides(int orientation);

// Turns and mirrors a picture stored with the given EXIF orientation so that it stands upright
// (orientation 1). Values outside 2 to 8 leave the picture as it is. False, and the picture
// unchanged, when memory for the turned copy cannot be had.
bool TurnUpright(Dib24& bitmap, int orientation);

}  // namespace snapkeep

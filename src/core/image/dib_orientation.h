#pragma once

#include <cstdint>

#include "core/image/dib24.h"
#include "core/image/exif_orientation.h"

namespace snapkeep {

// Turns and mirrors a picture stored with the given EXIF orientation so that it stands upright
// (orientation 1). Values outside 2 to 8 leave the picture as it is. False, and the picture
// unchanged, when memory for the turned copy cannot be had.
bool TurnUpright(Dib24& bitmap, int orientation);

}  // namespace snapkeep

#pragma once

#include <cstdio>

#include "core/image/dib24.h"

namespace snapkeep {

// The scale denominators the decoder knows are 1, 2, 4 and 8; any other number is taken the way
// the classic JPEG library took it: 8 and above as 8, from 4 as 4, from 2 as 2, else 1.
int SupportedScaleDenominator(int denominator);

// Decodes the JPEG read from `file` at 1/denominator of its size into a new bitmap. False, with
// the bitmap left empty, when the data is not a JPEG the library can decode or is cut short.
bool DecodeJpegFile(std::FILE* file, int denominator, Dib24& bitmap);

}  // namespace snapkeep

#pragma once

#include <cstdio>
#include <system_error>

#include "core/image/dib24.h"

namespace snapkeep {

// The scale denominators the decoder knows are 1, 2, 4 and 8; any other number is taken the way
// the classic JPEG library took it: 8 and above as 8, from 4 as 4, from 2 as 2, else 1.
int SupportedScaleDenominator(int denominator);

// Decodes the JPEG read from `file` at 1/denominator of its size into a new bitmap. On failure
// the bitmap is left empty and the result is ImageError::NotJpeg (not a JPEG the library can
// decode, or cut short) or ImageError::NoMemory.
std::error_code DecodeJpegFile(std::FILE* file, int denominator, Dib24& bitmap);

}  // namespace snapkeep

#pragma once

#include <cstdint>
#include <cstdio>
#include <system_error>

#include "core/image/dib24.h"

namespace snapkeep {

// The scale denominators the decoder knows are 1, 2, 4 and 8; any other number is taken the way
// the classic JPEG library took it: 8 and above as 8, from 4 as 4, from 2 as 2, else 1.
int SupportedScaleDenominator(int denominator);

// Decodes the JPEG read from `file` (`fileBytes` long) at 1/denominator of its size into a new
// bitmap. Data that is cut short or corrupt is decoded as far as it goes, the rest of the picture
// grey as the library leaves it: the bitmap is then complete and the result ImageError::Damaged.
// Otherwise on failure the bitmap is left empty and the result is ImageError::NotJpeg (not a JPEG
// the library can decode), ImageError::TooLarge (see CheckFrame), ImageError::Damaged (far too
// little data for the frame) or ImageError::NoMemory.
std::error_code DecodeJpegFile(std::FILE* file, std::uint64_t fileBytes, int denominator, Dib24& bitmap);

}  // namespace snapkeep

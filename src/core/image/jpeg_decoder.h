#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <system_error>

#include "core/image/dib24.h"
#include "core/image/jpeg_pixel_decoder.h"
#include "core/image/rgb_image.h"

namespace snapkeep {

// The scale denominators the decoder knows are 1, 2, 4 and 8; any other number is taken the way
// the classic JPEG library took it: 8 and above as 8, from 4 as 4, from 2 as 2, else 1.
int SupportedScaleDenominator(int denominator);

// The largest denominator the decoder knows whose decode of a frameWidth × frameHeight picture is
// still at least wantedWidth × wantedHeight (the library rounds a scaled size up): the cheapest
// decode that loses none of the pixels a picture drawn at the wanted size shows. 1 when even the
// whole frame is smaller than wanted.
int DenominatorForSize(int frameWidth, int frameHeight, int wantedWidth, int wantedHeight);

// The decodes of JPEG data into this engine's two picture types, both made by DecodeJpegPixels.

// Decodes the JPEG read from `file` (`fileBytes` long) at 1/denominator of its size into a new
// bitmap. Data that is cut short or corrupt is decoded as far as it goes, the rest of the picture
// grey as the library leaves it: the bitmap is then complete and the result ImageError::Damaged.
// Otherwise on failure the bitmap is left empty and the result is ImageError::NotJpeg (not a JPEG
// the library can decode), ImageError::TooLarge (see CheckFrame), ImageError::Damaged (far too
// little data for the frame) or ImageError::NoMemory.
std::error_code DecodeJpegFile(std::FILE* file, std::uint64_t fileBytes, int denominator, Dib24& bitmap);

// The same with the denominator chosen once the header is read: denominatorFor is given the frame's
// full width and height and returns the denominator (taken as SupportedScaleDenominator does).
// It is not called when the file is refused before its frame is known.
using DenominatorChooser = std::function<int(int frameWidth, int frameHeight)>;
std::error_code DecodeJpegFile(std::FILE* file, std::uint64_t fileBytes, const DenominatorChooser& denominatorFor,
                               Dib24& bitmap);

// Decodes JPEG data at the scale in eighths the chooser gives into a new top-down RGB picture;
// results as DecodeJpegFile's, the picture empty on failure unless it is ImageError::Damaged.
std::error_code DecodeJpegRgb(const JpegInput& input, const EighthsChooser& eighthsFor, RgbImage& picture);

}  // namespace snapkeep

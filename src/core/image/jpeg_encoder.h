#pragma once

#include <string>

#include "core/image/color_adjustment.h"
#include "core/image/dib24.h"

namespace snapkeep {

// Results of writing a JPEG file; every failure is negative.
enum SaveJpegResult : int {
    SaveJpegDone = 0,
    SaveJpegNoMemory = -1,      // the row buffer could not be allocated
    SaveJpegCannotCreate = -2,  // the output file could not be created
    SaveJpegNoPicture = -3,     // the bitmap holds no pixels; no file is created
    SaveJpegEncoderError = -4,  // the library or the disk failed mid-way; the partial file is removed
};

// Writes the bitmap as a baseline JPEG with the library's defaults (JFIF header, 4:2:0, standard
// Huffman tables) at the given quality. With an adjustment, every pixel passes through it first.
int EncodeJpegFile(const std::string& path, int quality, const Dib24& bitmap, const ColorAdjustment* adjustment);

}  // namespace snapkeep

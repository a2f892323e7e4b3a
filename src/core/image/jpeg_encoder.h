#pragma once

#include <string>
#include <system_error>

#include "core/image/color_adjustment.h"
#include "core/image/dib24.h"

namespace snapkeep {

// Writes the bitmap as a baseline JPEG with the library's defaults (JFIF header, 4:2:0, standard
// Huffman tables) at the given quality. With an adjustment, every pixel passes through it first.
// The file is staged: it appears under `path` only complete and flushed, and takes the name
// itself (files::PlaceOutput): a link at the name is never written through, and a file that had
// the name is moved to the trash unless it held these same bytes (`trashedPath`, when given,
// receives where it went, or is emptied). On failure whatever had the name is left as it was.
// Failures: ImageError::NoPicture for an empty bitmap (no file is created), ImageError::NoMemory,
// ImageError::CannotEncode, or the file system's reason.
std::error_code EncodeJpegFile(const std::string& path, int quality, const Dib24& bitmap,
                               const ColorAdjustment* adjustment, std::string* trashedPath = nullptr);

}  // namespace snapkeep

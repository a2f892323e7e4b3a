#pragma once

#include <functional>
#include <string>
#include <system_error>

#include "core/image/dib24.h"

namespace snapkeep {

// A photo decoded for showing: turned upright as its EXIF orientation says, at the smallest
// of the decoder's scales (1/1, 1/2, 1/4, 1/8) that still covers the size it is shown at. What is
// decoded is what FindShownSource finds: a JPEG, a RAW's preview (upright by the RAW's own
// orientation), a HEIF image (turned by libheif), a movie's THM sidecar.
struct DecodedPhoto {
    Dib24 bitmap;        // upright; smaller than the photo when a scale was taken
    int fullWidth = 0;   // the whole photo's size, upright
    int fullHeight = 0;
    int orientation = 1; // the EXIF orientation it was stored with (1 when it has none)
};

struct ShownSize {
    int width = 0;
    int height = 0;
};

// Given the photo's whole upright size, the upright size it will be shown at; the decode then
// covers that size. 0 × 0 takes the smallest scale.
using ShownSizeFor = std::function<ShownSize(int fullWidth, int fullHeight)>;

// Decodes the photo at path. The shown size is asked for once the frame is known. The result is
// FindShownSource's failure, DecodeHeifFile's, or DecodeJpegFile's (a damaged picture still gives a complete bitmap, with ImageError::Damaged),
// the file system's reason when the file cannot be opened, or ImageError::NoMemory when the
// picture cannot be turned upright.
std::error_code DecodePhotoForShowing(const std::string& path, const ShownSizeFor& shownSizeFor, DecodedPhoto& photo);

// The same at 1/denominator of the photo's size (taken as SupportedScaleDenominator does): the
// picture the shrink pad and the retouch window work on, upright as it is shown.
std::error_code DecodePhotoUpright(const std::string& path, int denominator, DecodedPhoto& photo);

}  // namespace snapkeep

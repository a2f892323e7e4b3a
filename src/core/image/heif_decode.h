#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "core/image/rgb_image.h"

namespace snapkeep {

// True when the head (a file's first bytes) is that of a HEIF image libheif reads: HEIC, HEIF, AVIF.
bool IsHeifHead(std::string_view head);

// Decodes the primary image of the HEIF file at path into RGB, turned as the file's own rotation
// and mirroring say (libheif applies them). Failures: ImageError::NotJpeg when libheif cannot read
// or decode the file, ImageError::TooLarge beyond kLargestFramePixels.
std::error_code DecodeHeifFile(const std::string& path, RgbImage& picture);

}  // namespace snapkeep

#pragma once

#include <string>
#include <system_error>

#include "core/image/rgb_image.h"

namespace snapkeep {

// Where a thumbnail's pixels came from.
enum class ThumbnailSource {
    None,           // nothing could be made
    ExifThumbnail,  // the small JPEG the camera stored in the EXIF block (IFD1)
    ScaledDecode,   // the photo itself (or a movie's THM sidecar), decoded at a reduced DCT scale
    RawPreview,     // the largest JPEG a RAW file holds, decoded at a reduced DCT scale
    HeifDecode,     // a HEIF image decoded by libheif and shrunk
};

struct Thumbnail {
    // Empty on success. ImageError::Damaged comes with a complete image of what could be decoded
    // (the rest grey); any other error with no image.
    std::error_code error;
    ThumbnailSource source = ThumbnailSource::None;
    // Fitted into the requested square and upright.
    RgbImage image;
    // The photo's own size, upright.
    int photoWidth = 0;
    int photoHeight = 0;
};

// A thumbnail of the photo at path (what FindShownSource finds for it), fitted into a square of
// `size` pixels (never larger than the photo) and turned upright as its EXIF orientation says. The camera's EXIF thumbnail
// is used when it is at least as large as the result and has the proportions of the photo's
// frame (a photo turned by a tool that left the camera's thumbnail as it was has one lying on its side);
// otherwise the photo is decoded at the smallest DCT scale that still covers the result.
// A RAW's preview and a HEIF image are always decoded.
// Failures: the file system's reasons (std::errc, FileError::NotRegularFile), ImageError::NotJpeg,
// ImageError::TooLarge, ImageError::Damaged, ImageError::NoMemory.
Thumbnail LoadThumbnail(const std::string& path, int size);

}  // namespace snapkeep

#pragma once

#include <string>
#include <string_view>

#include "core/exif/exif_layout.h"

namespace snapkeep {

// The EXIF segment (from its marker, laid out as `layout` says) of a photo whose stored pixels were
// given the lossless transform `code` and that is to be shown as stored: an Orientation of 2 to 8
// becomes 1, and the IFD1 thumbnail gets the same transform, its edge blocks trimmed. A thumbnail
// that cannot be transformed (not a JPEG, damaged, or too large for the segment) is unlinked
// rather than left showing another picture than the photo. Every other byte stays as it was.
std::string TurnedExifSegment(std::string_view segment, const exif::ExifLayout& layout, int code);

}  // namespace snapkeep

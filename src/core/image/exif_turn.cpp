/*
 * Rewrites the EXIF segment of a photo whose pixels were losslessly transformed. The copy gets
 * Orientation 1, and its IFD1 thumbnail is run through the same transform, or unlinked when that
 * fails.
 */
#include "core/image/exif_turn.h"

#include <cstdint>

#include "core/exif/exif_segment_edit.h"
#include "core/image/jpeg_lossless.h"
#include "core/image/lossless_transform.h"

namespace snapkeep {
namespace {

// The IFD1 thumbnail given the transform, in the segment; false when it cannot be.
bool TurnThumbnail(std::string& segment, const exif::ExifLayout& layout, int code) {
    if (!layout.thumbnailOffsetAt)
        return false;
    // Summed in 64 bits so a large offset cannot wrap; the check then keeps the whole thumbnail
    // inside the segment.
    const std::uint64_t start = std::uint64_t{layout.tiffStart} + layout.thumbnailOffset;
    if (start > segment.size() || layout.thumbnailLength > segment.size() - start)
        return false;
    std::string turned;
    // A true result from RunLosslessTransform counts as failure, which leads the caller to unlink
    // IFD1.
    if (RunLosslessTransform(code, std::string_view(segment).substr(start, layout.thumbnailLength), EdgeBlocks::Trim,
                             turned))
        return false;
    return exif::ReplaceThumbnail(segment, layout, turned);
}

}  // namespace

std::string TurnedExifSegment(std::string_view segment, const exif::ExifLayout& layout, int code) {
    std::string turned(segment);
    if (layout.orientation >= 2 && layout.orientation <= 8)
        exif::SetOrientation(turned, layout, 1);
    if (code != TransformNone && layout.ifd1LinkAt && !TurnThumbnail(turned, layout, code))
        exif::UnlinkIfd1(turned, layout);
    return turned;
}

}  // namespace snapkeep

#include "core/image/jpeg_frame.h"

#include <algorithm>
#include <limits>

#include "core/image/image_error.h"
#include "core/image/jpeg_pixel_decoder.h"

namespace snapkeep {

std::error_code CheckFrame(const jpeg_decompress_struct& header, std::uint64_t dataBytes) {
    const std::uint64_t pixels = std::uint64_t{header.image_width} * header.image_height;
    if (pixels > kLargestFramePixels)
        return ImageError::TooLarge;
    // A progressive picture whose first scan is not a DC scan breaks the format's rules; the
    // library reads it with a warning, and it is reported as damaged then.
    if (header.arith_code || (header.progressive_mode && header.Ss != 0))
        return {};
    std::uint64_t fewestBlocks = std::numeric_limits<std::uint64_t>::max();
    for (int index = 0; index < header.comps_in_scan; ++index) {
        const jpeg_component_info* component = header.cur_comp_info[index];
        fewestBlocks =
            std::min(fewestBlocks, std::uint64_t{component->width_in_blocks} * component->height_in_blocks);
    }
    if (header.comps_in_scan > 0 && dataBytes * 8 < fewestBlocks)
        return ImageError::Damaged;
    return {};
}

std::error_code CheckJpegData(std::string_view jpeg) {
    JpegFrameSize frame;
    return ReadJpegFrameSize(JpegInput::FromBytes(jpeg), frame);
}

}  // namespace snapkeep

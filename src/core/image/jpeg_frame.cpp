#include "core/image/jpeg_frame.h"

#include <algorithm>
#include <limits>

#include "core/image/image_error.h"
#include "core/image/jpeg_error.h"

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
    jpeg_decompress_struct decoder;
    JpegErrorManager errors;
    decoder.err = InstallJpegErrorManager(errors);
    if (setjmp(errors.returnPoint)) {
        jpeg_destroy_decompress(&decoder);
        return ImageError::NotJpeg;
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&decoder, TRUE);
    const std::error_code result = CheckFrame(decoder, jpeg.size());
    jpeg_destroy_decompress(&decoder);
    return result;
}

}  // namespace snapkeep

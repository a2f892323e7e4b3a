#include "core/image/jpeg_encoder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/image/jpeg_error.h"

namespace snapkeep {
namespace {

constexpr int kRowsPerWrite = 16;

// Only a regular file we were writing is removed: a device such as /dev/full stays.
void RemovePartialOutput(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        std::remove(path.c_str());
}

}  // namespace

int EncodeJpegFile(const std::string& path, int quality, const Dib24& bitmap, const ColorAdjustment* adjustment) {
    if (bitmap.Empty())
        return SaveJpegNoPicture;
    const int width = bitmap.Width();
    const int height = bitmap.Height();

    // Adjusted pixels go through a buffer of a few rows; plain ones are read from the bitmap.
    std::uint8_t* const adjusted =
        adjustment != nullptr ? new (std::nothrow) std::uint8_t[static_cast<std::size_t>(width) * 3 * kRowsPerWrite]
                              : nullptr;
    if (adjustment != nullptr && adjusted == nullptr)
        return SaveJpegNoMemory;
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "can't open %s\n", path.c_str());
        delete[] adjusted;
        return SaveJpegCannotCreate;
    }
    const ColorAdjuster adjuster(adjustment != nullptr ? *adjustment : ColorAdjustment{});

    jpeg_compress_struct encoder;
    JpegErrorManager errors;
    encoder.err = InstallJpegErrorManager(errors);
    if (setjmp(errors.returnPoint)) {
        jpeg_destroy_compress(&encoder);
        std::fclose(file);
        RemovePartialOutput(path);
        delete[] adjusted;
        return SaveJpegEncoderError;
    }
    jpeg_create_compress(&encoder);
    jpeg_stdio_dest(&encoder, file);
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = 3;
    // The library's RGB input with the byte order of the bitmap: the same picture, no swapping.
    encoder.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, quality, TRUE);
    jpeg_start_compress(&encoder, TRUE);

    JSAMPROW rows[kRowsPerWrite];
    while (encoder.next_scanline < encoder.image_height) {
        const int first = static_cast<int>(encoder.next_scanline);
        const int count = std::min(kRowsPerWrite, height - first);
        // The top row of the picture is the last row in memory.
        for (int k = 0; k < count; ++k) {
            const std::uint8_t* source = bitmap.Row(height - 1 - (first + k));
            if (adjusted != nullptr) {
                std::uint8_t* target = adjusted + static_cast<std::size_t>(k) * width * 3;
                adjuster.BgrToAdjustedBgr(source, target, width);
                rows[k] = target;
            } else {
                rows[k] = const_cast<std::uint8_t*>(source);
            }
        }
        jpeg_write_scanlines(&encoder, rows, static_cast<JDIMENSION>(count));
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    delete[] adjusted;
    if (std::fclose(file) != 0) {
        RemovePartialOutput(path);
        return SaveJpegEncoderError;
    }
    return SaveJpegDone;
}

}  // namespace snapkeep

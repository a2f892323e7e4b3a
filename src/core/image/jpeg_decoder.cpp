#include "core/image/jpeg_decoder.h"

#include <jerror.h>

#include <algorithm>

#include "core/image/image_error.h"
#include "core/image/jpeg_error.h"
#include "core/image/jpeg_frame.h"

namespace snapkeep {
namespace {

// Rows handed to the library per call: enough for its largest output group.
constexpr int kRowsPerRead = 16;

// Four-channel scanlines to blue-green-red. Adobe writes CMYK inverted (0 is full ink), which
// makes the product of the stored channel and black the colour directly.
void CmykRowToBgr(const JSAMPLE* cmyk, std::uint8_t* bgr, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        int cyan = cmyk[0], magenta = cmyk[1], yellow = cmyk[2], black = cmyk[3];
        if (!inverted) {
            cyan = 255 - cyan;
            magenta = 255 - magenta;
            yellow = 255 - yellow;
            black = 255 - black;
        }
        bgr[0] = static_cast<std::uint8_t>(yellow * black / 255);
        bgr[1] = static_cast<std::uint8_t>(magenta * black / 255);
        bgr[2] = static_cast<std::uint8_t>(cyan * black / 255);
    }
}

void OtherRowToBgr(const JSAMPLE* row, std::uint8_t* bgr, int width, int components) {
    for (int x = 0; x < width; ++x, row += components, bgr += 3) {
        if (components >= 3) {
            bgr[0] = row[2];
            bgr[1] = row[1];
            bgr[2] = row[0];
        } else {
            bgr[0] = bgr[1] = bgr[2] = row[0];
        }
    }
}

}  // namespace

int SupportedScaleDenominator(int denominator) {
    if (denominator >= 8)
        return 8;
    if (denominator >= 4)
        return 4;
    if (denominator >= 2)
        return 2;
    return 1;
}

int DenominatorForSize(int frameWidth, int frameHeight, int wantedWidth, int wantedHeight) {
    for (int denominator : {8, 4, 2}) {
        const int scaledWidth = (frameWidth + denominator - 1) / denominator;
        const int scaledHeight = (frameHeight + denominator - 1) / denominator;
        if (scaledWidth >= wantedWidth && scaledHeight >= wantedHeight)
            return denominator;
    }
    return 1;
}

std::error_code DecodeJpegFile(std::FILE* file, std::uint64_t fileBytes, int denominator, Dib24& bitmap) {
    return DecodeJpegFile(file, fileBytes, [denominator](int, int) { return denominator; }, bitmap);
}

std::error_code DecodeJpegFile(std::FILE* file, std::uint64_t fileBytes, const DenominatorChooser& denominatorFor,
                               Dib24& bitmap) {
    jpeg_decompress_struct decoder;
    JpegErrorManager errors;
    decoder.err = InstallJpegErrorManager(errors);
    // Everything the decoder allocates lives in its own pools, so destroying it frees all;
    // no C++ object with a destructor is live across the jump.
    if (setjmp(errors.returnPoint)) {
        const int code = errors.library.msg_code;
        jpeg_destroy_decompress(&decoder);
        bitmap.Release();
        // Beyond its memory limit the library asks for a backing store, which it does not have.
        if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE)
            return ImageError::NoMemory;
        return ImageError::NotJpeg;
    }
    jpeg_create_decompress(&decoder);
    decoder.mem->max_memory_to_use = kLibraryMemoryLimit;
    jpeg_stdio_src(&decoder, file);
    jpeg_read_header(&decoder, TRUE);
    if (const std::error_code refused = CheckFrame(decoder, fileBytes)) {
        jpeg_destroy_decompress(&decoder);
        bitmap.Release();
        return refused;
    }

    const int denominator = denominatorFor(static_cast<int>(decoder.image_width), static_cast<int>(decoder.image_height));
    decoder.scale_num = 1;
    decoder.scale_denom = static_cast<unsigned int>(SupportedScaleDenominator(denominator));
    decoder.dct_method = JDCT_IFAST;
    decoder.do_fancy_upsampling = FALSE;
    const bool fourChannel = decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK;
    const bool direct = decoder.jpeg_color_space == JCS_YCbCr || decoder.jpeg_color_space == JCS_RGB ||
                        decoder.jpeg_color_space == JCS_GRAYSCALE;
    // The library writes blue-green-red itself, straight into the bitmap rows.
    if (direct)
        decoder.out_color_space = JCS_EXT_BGR;
    else if (fourChannel)
        decoder.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&decoder);

    const int width = static_cast<int>(decoder.output_width);
    const int height = static_cast<int>(decoder.output_height);
    if (!CreateDibSection24(bitmap, width, height)) {
        jpeg_destroy_decompress(&decoder);
        return ImageError::NoMemory;
    }
    // The first decoded row is the top row of the picture: the last row in memory.
    if (direct) {
        JSAMPROW rows[kRowsPerRead];
        while (decoder.output_scanline < decoder.output_height) {
            const int first = static_cast<int>(decoder.output_scanline);
            const int count = std::min(kRowsPerRead, height - first);
            for (int k = 0; k < count; ++k)
                rows[k] = bitmap.Row(height - 1 - (first + k));
            jpeg_read_scanlines(&decoder, rows, static_cast<JDIMENSION>(count));
        }
    } else {
        const int components = decoder.output_components;
        const bool inverted = decoder.saw_Adobe_marker;
        JSAMPARRAY buffer = (*decoder.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&decoder), JPOOL_IMAGE,
                                                         decoder.output_width * components, 1);
        while (decoder.output_scanline < decoder.output_height) {
            const int row = static_cast<int>(decoder.output_scanline);
            jpeg_read_scanlines(&decoder, buffer, 1);
            std::uint8_t* target = bitmap.Row(height - 1 - row);
            if (fourChannel && components == 4)
                CmykRowToBgr(buffer[0], target, width, inverted);
            else
                OtherRowToBgr(buffer[0], target, width, components);
        }
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    if (errors.damaged)
        return ImageError::Damaged;
    return {};
}

}  // namespace snapkeep

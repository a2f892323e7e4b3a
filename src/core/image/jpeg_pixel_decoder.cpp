#include "core/image/jpeg_pixel_decoder.h"

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>

#include "core/image/image_error.h"
#include "core/image/jpeg_error.h"
#include "core/image/jpeg_frame.h"

namespace snapkeep {
namespace {

// Rows handed to the library per call: enough for its largest output group.
constexpr int kRowsPerRead = 16;

void SetInput(jpeg_decompress_struct& decoder, const JpegInput& input) {
    if (input.file != nullptr)
        jpeg_stdio_src(&decoder, input.file);
    else
        jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(input.bytes.data()),
                     static_cast<unsigned long>(input.bytes.size()));
}

// Where red and blue go in a pixel of the given order.
int RedIndex(PixelOrder order) { return order == PixelOrder::Rgb ? 0 : 2; }

// Adobe writes CMYK inverted (0 is full ink), which makes the product of the stored channel and
// black the colour directly.
void CmykRowToPixels(const JSAMPLE* cmyk, std::uint8_t* pixel, int width, bool inverted, PixelOrder order) {
    const int red = RedIndex(order);
    const int blue = 2 - red;
    for (int x = 0; x < width; ++x, cmyk += 4, pixel += 3) {
        int cyan = cmyk[0], magenta = cmyk[1], yellow = cmyk[2], black = cmyk[3];
        if (!inverted) {
            cyan = 255 - cyan;
            magenta = 255 - magenta;
            yellow = 255 - yellow;
            black = 255 - black;
        }
        pixel[red] = static_cast<std::uint8_t>(cyan * black / 255);
        pixel[1] = static_cast<std::uint8_t>(magenta * black / 255);
        pixel[blue] = static_cast<std::uint8_t>(yellow * black / 255);
    }
}

// Colour spaces the library does not know are taken as they come: three or more components as
// red, green, blue; fewer as grey.
void OtherRowToPixels(const JSAMPLE* row, std::uint8_t* pixel, int width, int components, PixelOrder order) {
    const int red = RedIndex(order);
    const int blue = 2 - red;
    for (int x = 0; x < width; ++x, row += components, pixel += 3) {
        if (components >= 3) {
            pixel[red] = row[0];
            pixel[1] = row[1];
            pixel[blue] = row[2];
        } else {
            pixel[0] = pixel[1] = pixel[2] = row[0];
        }
    }
}

std::uint8_t* RowAt(const PixelRows& rows, int y) { return rows.top + rows.rowStep * y; }

}  // namespace

std::error_code ReadJpegFrameSize(const JpegInput& input, JpegFrameSize& frame) {
    jpeg_decompress_struct decoder;
    JpegErrorManager errors;
    decoder.err = InstallJpegErrorManager(errors);
    if (setjmp(errors.returnPoint)) {
        jpeg_destroy_decompress(&decoder);
        return ImageError::NotJpeg;
    }
    jpeg_create_decompress(&decoder);
    SetInput(decoder, input);
    jpeg_read_header(&decoder, TRUE);
    const std::error_code refused = CheckFrame(decoder, input.size);
    frame.width = static_cast<int>(decoder.image_width);
    frame.height = static_cast<int>(decoder.image_height);
    jpeg_destroy_decompress(&decoder);
    return refused;
}

std::error_code DecodeJpegPixels(const JpegInput& input, const EighthsChooser& eighthsFor, PixelOrder order,
                                 const PixelAllocator& allocate) {
    jpeg_decompress_struct decoder;
    JpegErrorManager errors;
    decoder.err = InstallJpegErrorManager(errors);
    // Everything the decoder allocates lives in its own pools, so destroying it frees all;
    // no C++ object with a destructor is live across the jump.
    if (setjmp(errors.returnPoint)) {
        const int code = errors.library.msg_code;
        jpeg_destroy_decompress(&decoder);
        // Beyond its memory limit the library asks for a backing store, which it does not have.
        if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE)
            return ImageError::NoMemory;
        return ImageError::NotJpeg;
    }
    jpeg_create_decompress(&decoder);
    decoder.mem->max_memory_to_use = kLibraryMemoryLimit;
    SetInput(decoder, input);
    jpeg_read_header(&decoder, TRUE);
    if (const std::error_code refused = CheckFrame(decoder, input.size)) {
        jpeg_destroy_decompress(&decoder);
        return refused;
    }

    const int eighths = eighthsFor(static_cast<int>(decoder.image_width), static_cast<int>(decoder.image_height));
    decoder.scale_num = static_cast<unsigned int>(std::clamp(eighths, 1, 8));
    decoder.scale_denom = 8;
    decoder.dct_method = JDCT_IFAST;
    decoder.do_fancy_upsampling = FALSE;
    const bool fourChannel = decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK;
    const bool libraryConverts = decoder.jpeg_color_space == JCS_YCbCr || decoder.jpeg_color_space == JCS_RGB ||
                                 decoder.jpeg_color_space == JCS_GRAYSCALE;
    // The library writes the pixels itself, straight into the caller's rows.
    if (libraryConverts)
        decoder.out_color_space = order == PixelOrder::Rgb ? JCS_EXT_RGB : JCS_EXT_BGR;
    else if (fourChannel)
        decoder.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&decoder);

    const int width = static_cast<int>(decoder.output_width);
    const int height = static_cast<int>(decoder.output_height);
    const PixelRows rows = allocate(width, height);
    if (rows.top == nullptr) {
        jpeg_destroy_decompress(&decoder);
        return ImageError::NoMemory;
    }
    if (libraryConverts) {
        JSAMPROW pointers[kRowsPerRead];
        while (decoder.output_scanline < decoder.output_height) {
            const int first = static_cast<int>(decoder.output_scanline);
            const int count = std::min(kRowsPerRead, height - first);
            for (int k = 0; k < count; ++k)
                pointers[k] = RowAt(rows, first + k);
            jpeg_read_scanlines(&decoder, pointers, static_cast<JDIMENSION>(count));
        }
    } else {
        const int components = decoder.output_components;
        const bool inverted = decoder.saw_Adobe_marker;
        JSAMPARRAY buffer = (*decoder.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&decoder), JPOOL_IMAGE,
                                                         decoder.output_width * components, 1);
        while (decoder.output_scanline < decoder.output_height) {
            std::uint8_t* target = RowAt(rows, static_cast<int>(decoder.output_scanline));
            jpeg_read_scanlines(&decoder, buffer, 1);
            if (fourChannel && components == 4)
                CmykRowToPixels(buffer[0], target, width, inverted, order);
            else
                OtherRowToPixels(buffer[0], target, width, components, order);
        }
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    if (errors.damaged)
        return ImageError::Damaged;
    return {};
}

}  // namespace snapkeep

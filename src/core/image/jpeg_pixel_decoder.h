#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>
#include <system_error>

namespace snapkeep {

// JPEG data to decode: a stream positioned at its start, or bytes in memory.
struct JpegInput {
    std::FILE* file = nullptr;  // read from here when set, else from `bytes`
    std::string_view bytes;
    std::uint64_t size = 0;  // the data's length, against which the frame's claim is checked

    static JpegInput FromFile(std::FILE* file, std::uint64_t size) { return {file, {}, size}; }
    static JpegInput FromBytes(std::string_view bytes) { return {nullptr, bytes, bytes.size()}; }
};

struct JpegFrameSize {
    int width = 0;
    int height = 0;
};

// Reads the header only: the frame's full size. Fails as CheckFrame does, or with
// ImageError::NotJpeg when there is no readable header.
std::error_code ReadJpegFrameSize(const JpegInput& input, JpegFrameSize& frame);

// The order of the three bytes of a decoded pixel.
enum class PixelOrder { Rgb, Bgr };

// Where the decoded picture goes: its top row, and the distance in bytes from a row to the one
// below it (negative for pictures stored bottom-up). A null `top` means there is no memory.
struct PixelRows {
    std::uint8_t* top = nullptr;
    std::ptrdiff_t rowStep = 0;
};

// Given the frame's full size, the scale to decode at in eighths (1 is 1/8, 8 the full size).
using EighthsChooser = std::function<int(int frameWidth, int frameHeight)>;
// Given the decoded size, the caller's storage for the picture (owned by the caller, so that no
// destructor lies in the library's error jump).
using PixelAllocator = std::function<PixelRows(int width, int height)>;

// The one decode of JPEG data into 24-bit pixels. Grey, RGB and YCbCr pictures are converted by
// the library; CMYK and YCCK ones (Adobe's inverted inks or plain) here. The scale is chosen once
// the header is read; the allocator is called once the decoded size is known, and not when the
// data is refused before. Data cut short or corrupt is decoded as far as it goes, the rest grey as
// the library leaves it, with ImageError::Damaged. Other failures: ImageError::NotJpeg,
// ImageError::TooLarge and ImageError::Damaged (see CheckFrame), ImageError::NoMemory; the caller
// then discards whatever it allocated.
std::error_code DecodeJpegPixels(const JpegInput& input, const EighthsChooser& eighthsFor, PixelOrder order,
                                 const PixelAllocator& allocate);

}  // namespace snapkeep

#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <system_error>

#include <jpeglib.h>

namespace snapkeep {

// The largest frame the image engine takes, in pixels: above the largest camera frames (some
// 400 megapixels), so that a header claiming more is refused before anything of its size is
// allocated.
inline constexpr std::uint64_t kLargestFramePixels = 500'000'000;

// What the JPEG library may allocate for the coefficient buffers of one picture (a progressive
// picture, a lossless turn): those of the largest frame with three full-size components, and a
// little for its other buffers. The library refuses anything beyond as an error.
inline constexpr long kLibraryMemoryLimit = static_cast<long>(kLargestFramePixels / 64 * 3 * 128 + (64 << 20));

// Checks a header the library has read (jpeg_read_header) against the size of the data it came in:
// ImageError::TooLarge for a frame beyond kLargestFramePixels; ImageError::Damaged when the data
// is too short to hold even the most compressed picture of that frame, so that memory follows
// the picture that is really there rather than what the header claims. The bound is exact for
// Huffman coding, where every block of a scan takes at least one bit and a picture's first scan
// codes every block of its components (DC values); arithmetic coding has no such floor and is
// held to the frame limit only.
std::error_code CheckFrame(const jpeg_decompress_struct& header, std::uint64_t dataBytes);

// Reads the header of JPEG data in memory and checks it as above; ImageError::NotJpeg when there
// is no readable header.
std::error_code CheckJpegData(std::string_view jpeg);

}  // namespace snapkeep

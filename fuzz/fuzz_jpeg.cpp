// Feeds arbitrary bytes to the JPEG decoder and to the lossless transform. The first byte picks
// the transform and the scale; the rest is the file. Besides the sanitizers' checks, it stops on
// the code's own promises: a picture decoded has the scaled size of the header, a failure other
// than damage leaves no picture, and a transformed file starts with the start-of-image marker.
#include <turbojpeg.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "core/files/file_stream.h"
#include "core/image/dib24.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_decoder.h"
#include "core/image/jpeg_transformer.h"

namespace {

// Pictures above this are legal, but decoding one takes long enough to stall the fuzzer.
constexpr long long kMostPixels = 4'000'000;

// The header's size, or false when the library cannot read a header at all.
bool ReadHeaderSize(std::string_view jpeg, int& width, int& height) {
    tjhandle handle = tjInitDecompress();
    if (handle == nullptr)
        return false;
    int subsampling = 0;
    int colorspace = 0;
    const bool read = tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(),
                                          &width, &height, &subsampling, &colorspace) == 0;
    tjDestroy(handle);
    return read;
}

int ScaledSize(int size, int denominator) {
    return (size + denominator - 1) / denominator;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const int code = 1 + data[0] % 7;
    const int denominator = 1 << ((data[0] >> 3) % 4);
    const std::string_view jpeg(reinterpret_cast<const char*>(data + 1), size - 1);

    int width = 0;
    int height = 0;
    if (ReadHeaderSize(jpeg, width, height) && static_cast<long long>(width) * height > kMostPixels)
        return 0;

    const snapkeep::files::FileStream file(fmemopen(const_cast<char*>(jpeg.data()), jpeg.size(), "rb"));
    if (file) {
        snapkeep::Dib24 bitmap;
        const std::error_code result = snapkeep::DecodeJpegFile(file.get(), jpeg.size(), denominator, bitmap);
        // A good picture is decoded whole; a damaged one as far as its data goes, which may be
        // nothing at all (its markers broken, or a size its data cannot hold); any other failure
        // leaves no picture.
        const bool decoded = !result || result == snapkeep::ImageError::Damaged;
        if (!result && bitmap.Empty())
            __builtin_trap();
        if (!decoded && !bitmap.Empty())
            __builtin_trap();
        if (!bitmap.Empty() && width > 0 &&
            (bitmap.Width() != ScaledSize(width, denominator) || bitmap.Height() != ScaledSize(height, denominator)))
            __builtin_trap();
    }

    std::string transformed;
    if (!snapkeep::TransformJpegData(code, jpeg, transformed) && !transformed.starts_with("\xFF\xD8"))
        __builtin_trap();
    return 0;
}

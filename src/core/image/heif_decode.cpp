/*
 * Reads HEIF-family files into an RgbImage through libheif. The deleters free the context, handle
 * and image on every return path. DecodeHeifFile empties the output first and assigns it only
 * after every row is copied, so any failure leaves it empty.
 */
#include "core/image/heif_decode.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>
#include <new>

#include "core/image/image_error.h"
#include "core/image/jpeg_frame.h"

namespace snapkeep {
namespace {

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};

}  // namespace

bool IsHeifHead(std::string_view head) {
    // Only files that libheif both recognises and supports count; every other answer gives false.
    return heif_check_filetype(reinterpret_cast<const std::uint8_t*>(head.data()), static_cast<int>(head.size())) ==
           heif_filetype_yes_supported;
}

std::error_code DecodeHeifFile(const std::string& path, RgbImage& picture) {
    picture = RgbImage();
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context || heif_context_read_from_file(context.get(), path.c_str(), nullptr).code != heif_error_Ok)
        return ImageError::NotJpeg;
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok)
        return ImageError::NotJpeg;
    const std::unique_ptr<heif_image_handle, HandleRelease> handle(primary);
    // Checked against the handle's size before decoding, so an oversized picture is refused before
    // its pixels take memory; the product is formed in 64 bits so it cannot wrap.
    const std::uint64_t pixels = static_cast<std::uint64_t>(heif_image_handle_get_width(primary)) *
                                 static_cast<std::uint64_t>(heif_image_handle_get_height(primary));
    if (pixels > kLargestFramePixels)
        return ImageError::TooLarge;
    heif_image* decoded = nullptr;
    // Decoded as interleaved RGB, three bytes per pixel in one plane, matching the layout of
    // RgbImage::rgb.
    if (heif_decode_image(primary, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code !=
        heif_error_Ok)
        return ImageError::NotJpeg;
    const std::unique_ptr<heif_image, ImageRelease> image(decoded);
    int stride = 0;
    const std::uint8_t* rows = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    if (rows == nullptr || width <= 0 || height <= 0)
        return ImageError::NotJpeg;
    RgbImage result;
    try {
        result.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    } catch (const std::bad_alloc&) {
        return ImageError::NoMemory;
    }
    result.width = width;
    result.height = height;
    // libheif's row stride may be wider than width × 3, so rows are copied one at a time and its
    // padding is dropped.
    for (int y = 0; y < height; ++y)
        std::memcpy(result.Pixel(0, y), rows + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(width) * 3);
    picture = std::move(result);
    return {};
}

}  // namespace snapkeep

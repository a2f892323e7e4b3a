/*
 * Decodes JPEGs through DecodeJpegPixels into a bottom-up Dib24 or a top-down RgbImage. Each
 * supplies a callback that allocates the pixels once the scaled size is known and says where the
 * first row goes and how far apart rows lie. Both keep what was decoded on ImageError::Damaged and
 * empty their output on any other failure.
 */
#include "core/image/jpeg_decoder.h"

#include <cstddef>
#include <new>

#include "core/image/image_error.h"

namespace snapkeep {

int SupportedScaleDenominator(int denominator) {
    // Rounds down to a supported scale: 6 gives 4, and 0 or less gives 1.
    if (denominator >= 8)
        return 8;
    if (denominator >= 4)
        return 4;
    if (denominator >= 2)
        return 2;
    return 1;
}

int DenominatorForSize(int frameWidth, int frameHeight, int wantedWidth, int wantedHeight) {
    // Takes the strongest reduction whose rounded-up size still covers the wanted size: a 4000 ×
    // 3000 frame wanted at 800 × 600 gives 500 × 375 at 8, which is too small, so 4 (1000 × 750)
    // is chosen.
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
    bitmap.Release();
    const auto eighthsFor = [&denominatorFor](int frameWidth, int frameHeight) {
        // The decoder counts scale in eighths, so denominator 4 becomes 2 eighths.
        return 8 / SupportedScaleDenominator(denominatorFor(frameWidth, frameHeight));
    };
    // The top row of the picture is the last row in memory.
    const auto bottomUp = [&bitmap](int width, int height) -> PixelRows {
        if (!CreateDibSection24(bitmap, width, height))
            return {};
        // The negative step makes each following row land one memory row lower.
        return {bitmap.Row(height - 1), -static_cast<std::ptrdiff_t>(bitmap.Stride())};
    };
    const std::error_code result =
        DecodeJpegPixels(JpegInput::FromFile(file, fileBytes), eighthsFor, PixelOrder::Bgr, bottomUp);
    if (result && result != ImageError::Damaged)
        bitmap.Release();
    return result;
}

std::error_code DecodeJpegRgb(const JpegInput& input, const EighthsChooser& eighthsFor, RgbImage& picture) {
    picture = RgbImage();
    const auto topDown = [&picture](int width, int height) -> PixelRows {
        try {
            picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
        } catch (const std::bad_alloc&) {
            return {};
        }
        picture.width = width;
        picture.height = height;
        return {picture.rgb.data(), static_cast<std::ptrdiff_t>(width) * 3};
    };
    const std::error_code result = DecodeJpegPixels(input, eighthsFor, PixelOrder::Rgb, topDown);
    if (result && result != ImageError::Damaged)
        picture = RgbImage();
    return result;
}

}  // namespace snapkeep

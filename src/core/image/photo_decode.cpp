#include "core/image/photo_decode.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_values.h"
#include "core/image/dib_orientation.h"
#include "core/image/heif_decode.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_decoder.h"
#include "core/image/shown_source.h"

namespace snapkeep {
namespace {

int OrientationOf(const std::string& path) {
    CExifReader reader;
    if (!reader.ReadEntries(path))
        return 1;
    const std::optional<std::uint16_t> orientation = exif::Orientation(reader.GetEntries());
    return orientation.has_value() ? *orientation : 1;
}

// Given the stored frame's size and whether the photo stands upright on its other side, the
// denominator to decode at.
using UprightScaleChooser = std::function<int(int frameWidth, int frameHeight, bool swapsSides)>;

// A HEIF image comes upright from libheif, whole; it is shrunk to the chosen scale here.
std::error_code DecodeHeifUpright(const std::string& path, const UprightScaleChooser& chooseScale, DecodedPhoto& photo) {
    RgbImage picture;
    if (const std::error_code error = DecodeHeifFile(path, picture))
        return error;
    const int denominator = SupportedScaleDenominator(chooseScale(picture.width, picture.height, false));
    const RgbImage shown = ShrinkByAveraging(picture, (picture.width + denominator - 1) / denominator,
                                             (picture.height + denominator - 1) / denominator);
    if (!CreateDibSection24(photo.bitmap, shown.width, shown.height))
        return ImageError::NoMemory;
    for (int y = 0; y < shown.height; ++y) {
        std::uint8_t* row = photo.bitmap.Row(shown.height - 1 - y);
        for (int x = 0; x < shown.width; ++x) {
            const std::uint8_t* pixel = shown.Pixel(x, y);
            row[3 * x] = pixel[2];
            row[3 * x + 1] = pixel[1];
            row[3 * x + 2] = pixel[0];
        }
    }
    photo.fullWidth = picture.width;
    photo.fullHeight = picture.height;
    return {};
}

std::error_code DecodeUpright(const std::string& path, const UprightScaleChooser& chooseScale, DecodedPhoto& photo) {
    photo = DecodedPhoto();
    ShownSource source;
    if (const std::error_code error = FindShownSource(path, source))
        return error;
    if (source.format == ShownFormat::Heif)
        return DecodeHeifUpright(source.path, chooseScale, photo);
    const int orientation = OrientationOf(source.path);
    const bool swap = OrientationSwapsSides(orientation);
    int fullWidth = 0;
    int fullHeight = 0;
    const auto denominatorFor = [&](int frameWidth, int frameHeight) {
        fullWidth = swap ? frameHeight : frameWidth;
        fullHeight = swap ? frameWidth : frameHeight;
        return chooseScale(frameWidth, frameHeight, swap);
    };
    if (fseeko(source.stream.get(), static_cast<off_t>(source.offset), SEEK_SET) != 0)
        return std::error_code(errno, std::generic_category());
    const std::error_code decoded = DecodeJpegFile(source.stream.get(), source.length, denominatorFor, photo.bitmap);
    if (photo.bitmap.Empty())
        return decoded;
    if (!TurnUpright(photo.bitmap, orientation)) {
        photo.bitmap.Release();
        return ImageError::NoMemory;
    }
    photo.fullWidth = fullWidth;
    photo.fullHeight = fullHeight;
    photo.orientation = orientation;
    return decoded;
}

}  // namespace

std::error_code DecodePhotoForShowing(const std::string& path, const ShownSizeFor& shownSizeFor, DecodedPhoto& photo) {
    const auto chooseScale = [&](int frameWidth, int frameHeight, bool swap) {
        const ShownSize shown = swap ? shownSizeFor(frameHeight, frameWidth) : shownSizeFor(frameWidth, frameHeight);
        // The scale is chosen on the stored frame, whose sides the shown size has turned.
        return swap ? DenominatorForSize(frameWidth, frameHeight, shown.height, shown.width)
                    : DenominatorForSize(frameWidth, frameHeight, shown.width, shown.height);
    };
    return DecodeUpright(path, chooseScale, photo);
}

std::error_code DecodePhotoUpright(const std::string& path, int denominator, DecodedPhoto& photo) {
    return DecodeUpright(path, [denominator](int, int, bool) { return denominator; }, photo);
}

}  // namespace snapkeep

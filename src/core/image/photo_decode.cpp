#include "core/image/photo_decode.h"

#include <cstdint>
#include <functional>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_values.h"
#include "core/files/file_stream.h"
#include "core/image/dib_orientation.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_decoder.h"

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

std::error_code DecodeUpright(const std::string& path, const UprightScaleChooser& chooseScale, DecodedPhoto& photo) {
    photo = DecodedPhoto();
    std::error_code error;
    std::uint64_t size = 0;
    const files::FileStream stream = files::OpenRegularFileStream(path, size, error);
    if (error)
        return error;
    const int orientation = OrientationOf(path);
    const bool swap = OrientationSwapsSides(orientation);
    int fullWidth = 0;
    int fullHeight = 0;
    const auto denominatorFor = [&](int frameWidth, int frameHeight) {
        fullWidth = swap ? frameHeight : frameWidth;
        fullHeight = swap ? frameWidth : frameHeight;
        return chooseScale(frameWidth, frameHeight, swap);
    };
    const std::error_code decoded = DecodeJpegFile(stream.get(), size, denominatorFor, photo.bitmap);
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

#include "core/image/thumbnail_loader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_values.h"
#include "core/image/exif_orientation.h"
#include "core/image/heif_decode.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_decoder.h"
#include "core/image/shown_source.h"

namespace snapkeep {
namespace {

// A camera thumbnail is a few kilobytes; a length beyond this is a damaged block.
constexpr std::uint32_t kLargestExifThumbnail = 1 << 20;

// The smallest of the decoder's scales M/8 that keeps the longer side at least `longer` pixels.
int EighthsCovering(int frameLonger, int longer) {
    for (int eighths = 1; eighths < 8; ++eighths) {
        if ((static_cast<std::uint64_t>(frameLonger) * eighths + 7) / 8 >= static_cast<std::uint64_t>(longer))
            return eighths;
    }
    return 8;
}

// Decodes at the smallest scale whose longer side is at least `longer`.
std::error_code DecodeCovering(const JpegInput& input, int longer, RgbImage& picture) {
    const auto eighthsFor = [longer](int frameWidth, int frameHeight) {
        return EighthsCovering(std::max(frameWidth, frameHeight), longer);
    };
    return DecodeJpegRgb(input, eighthsFor, picture);
}

// The thumbnail's width-to-height agrees with the frame's when it is off by less than one
// pixel of its shorter side: |tw·H − th·W| ≤ max(W, H).
bool SameProportions(int thumbnailWidth, int thumbnailHeight, const JpegFrameSize& frame) {
    const std::int64_t cross = static_cast<std::int64_t>(thumbnailWidth) * frame.height -
                               static_cast<std::int64_t>(thumbnailHeight) * frame.width;
    return std::llabs(cross) <= std::max(frame.width, frame.height);
}

struct ExifFacts {
    int orientation = 1;
    std::optional<std::uint64_t> thumbnailPosition;
    std::uint32_t thumbnailLength = 0;
};

ExifFacts ReadExifFacts(const std::string& path) {
    ExifFacts facts;
    auto reader = std::make_unique<CExifReader>();
    if (!reader->ReadEntries(path))
        return facts;
    const std::vector<exif::IfdEntry>& entries = reader->GetEntries();
    if (const std::optional<std::uint16_t> orientation = exif::Orientation(entries))
        facts.orientation = *orientation;
    if (const std::optional<exif::ThumbnailLocation> location = exif::Ifd1Thumbnail(entries);
        location && location->length <= kLargestExifThumbnail) {
        facts.thumbnailPosition = reader->GetTiffFilePosition() + location->offset;
        facts.thumbnailLength = location->length;
    }
    return facts;
}

// The camera's thumbnail decoded, when it is large enough for the result and has the photo's
// proportions; nothing otherwise.
std::optional<RgbImage> ExifThumbnailFor(int descriptor, const ExifFacts& facts, const JpegFrameSize& frame, int size) {
    if (!facts.thumbnailPosition)
        return std::nullopt;
    std::string bytes(facts.thumbnailLength, '\0');
    const ssize_t read = pread(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(*facts.thumbnailPosition));
    if (read != static_cast<ssize_t>(bytes.size()))
        return std::nullopt;
    const JpegInput input = JpegInput::FromBytes(bytes);
    JpegFrameSize thumbnailFrame;
    if (ReadJpegFrameSize(input, thumbnailFrame))
        return std::nullopt;
    const FittedSize wanted = FitInto(frame.width, frame.height, size);
    if (std::max(thumbnailFrame.width, thumbnailFrame.height) < std::max(wanted.width, wanted.height) ||
        !SameProportions(thumbnailFrame.width, thumbnailFrame.height, frame))
        return std::nullopt;
    RgbImage picture;
    if (DecodeCovering(input, std::max(wanted.width, wanted.height), picture))
        return std::nullopt;
    return picture;
}

// A HEIF image comes whole and upright from libheif, and is shrunk to the thumbnail.
Thumbnail HeifThumbnail(const std::string& path, int size) {
    Thumbnail thumbnail;
    RgbImage picture;
    if ((thumbnail.error = DecodeHeifFile(path, picture)))
        return thumbnail;
    const FittedSize wanted = FitInto(picture.width, picture.height, size);
    thumbnail.image = ShrinkByAveraging(picture, wanted.width, wanted.height);
    thumbnail.source = ThumbnailSource::HeifDecode;
    thumbnail.photoWidth = picture.width;
    thumbnail.photoHeight = picture.height;
    return thumbnail;
}

}  // namespace

Thumbnail LoadThumbnail(const std::string& path, int size) {
    Thumbnail thumbnail;
    if (size <= 0) {
        thumbnail.error = std::make_error_code(std::errc::invalid_argument);
        return thumbnail;
    }
    ShownSource source;
    if ((thumbnail.error = FindShownSource(path, source)))
        return thumbnail;
    if (source.format == ShownFormat::Heif)
        return HeifThumbnail(source.path, size);
    std::FILE* stream = source.stream.get();
    if (fseeko(stream, static_cast<off_t>(source.offset), SEEK_SET) != 0) {
        thumbnail.error = std::error_code(errno, std::generic_category());
        return thumbnail;
    }
    const JpegInput whole = JpegInput::FromFile(stream, source.length);
    JpegFrameSize frame;
    if ((thumbnail.error = ReadJpegFrameSize(whole, frame)))
        return thumbnail;

    const ExifFacts facts = ReadExifFacts(source.path);
    const FittedSize wanted = FitInto(frame.width, frame.height, size);
    RgbImage picture;
    // A RAW's own EXIF thumbnail is one of the JPEGs the preview was chosen from.
    std::optional<RgbImage> exifThumbnail;
    if (!source.embedded)
        exifThumbnail = ExifThumbnailFor(fileno(stream), facts, frame, size);
    if (exifThumbnail) {
        picture = std::move(*exifThumbnail);
        thumbnail.source = ThumbnailSource::ExifThumbnail;
    } else {
        if (fseeko(stream, static_cast<off_t>(source.offset), SEEK_SET) != 0) {
            thumbnail.error = std::error_code(errno, std::generic_category());
            return thumbnail;
        }
        thumbnail.error = DecodeCovering(whole, std::max(wanted.width, wanted.height), picture);
        if (thumbnail.error && thumbnail.error != ImageError::Damaged)
            return thumbnail;
        thumbnail.source = source.embedded ? ThumbnailSource::RawPreview : ThumbnailSource::ScaledDecode;
    }
    // The thumbnail's own proportions may differ from the frame's by a pixel; the result takes the frame's.
    picture = ShrinkByAveraging(picture, wanted.width, wanted.height);
    thumbnail.image = TurnUpright(std::move(picture), facts.orientation);
    thumbnail.photoWidth = OrientationSwapsSides(facts.orientation) ? frame.height : frame.width;
    thumbnail.photoHeight = OrientationSwapsSides(facts.orientation) ? frame.width : frame.height;
    return thumbnail;
}

}  // namespace snapkeep

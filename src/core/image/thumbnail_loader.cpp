#include "core/image/thumbnail_loader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_values.h"
#include "core/files/file_descriptor.h"
#include "core/files/file_stream.h"
#include "core/image/exif_orientation.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_error.h"
#include "core/image/jpeg_frame.h"

namespace snapkeep {
namespace {

// A camera thumbnail is a few kilobytes; a length beyond this is a damaged block.
constexpr std::uint32_t kLargestExifThumbnail = 1 << 20;

// The JPEG data a decode reads: a stream of the whole file, or bytes in memory.
struct JpegInput {
    std::FILE* file = nullptr;
    std::string_view bytes;
    std::uint64_t size = 0;
};

struct Frame {
    int width = 0;
    int height = 0;
};

// The smallest of the library's scales M/8 that keeps the longer side at least `longer` pixels.
unsigned ScaleNumerator(int frameLonger, int longer) {
    for (unsigned numerator = 1; numerator < 8; ++numerator) {
        if ((static_cast<std::uint64_t>(frameLonger) * numerator + 7) / 8 >= static_cast<std::uint64_t>(longer))
            return numerator;
    }
    return 8;
}

void CmykToRgb(const JSAMPLE* cmyk, std::uint8_t* rgb, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        int cyan = cmyk[0], magenta = cmyk[1], yellow = cmyk[2], black = cmyk[3];
        // Adobe stores the inks inverted (0 is full ink).
        if (!inverted) {
            cyan = 255 - cyan;
            magenta = 255 - magenta;
            yellow = 255 - yellow;
            black = 255 - black;
        }
        rgb[0] = static_cast<std::uint8_t>(cyan * black / 255);
        rgb[1] = static_cast<std::uint8_t>(magenta * black / 255);
        rgb[2] = static_cast<std::uint8_t>(yellow * black / 255);
    }
}

// Reads the frame size from the header only.
std::error_code ReadFrame(const JpegInput& input, Frame& frame) {
    jpeg_decompress_struct decoder;
    JpegErrorManager errors;
    decoder.err = InstallJpegErrorManager(errors);
    if (setjmp(errors.returnPoint)) {
        jpeg_destroy_decompress(&decoder);
        return ImageError::NotJpeg;
    }
    jpeg_create_decompress(&decoder);
    if (input.file != nullptr)
        jpeg_stdio_src(&decoder, input.file);
    else
        jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(input.bytes.data()),
                     static_cast<unsigned long>(input.bytes.size()));
    jpeg_read_header(&decoder, TRUE);
    const std::error_code refused = CheckFrame(decoder, input.size);
    frame.width = static_cast<int>(decoder.image_width);
    frame.height = static_cast<int>(decoder.image_height);
    jpeg_destroy_decompress(&decoder);
    return refused;
}

// Decodes at the smallest DCT scale whose longer side is at least `longer`, into `picture`
// (whose storage the caller owns, so that no destructor is skipped by the error jump).
std::error_code DecodeScaled(const JpegInput& input, int longer, RgbImage& picture) {
    jpeg_decompress_struct decoder;
    JpegErrorManager errors;
    decoder.err = InstallJpegErrorManager(errors);
    if (setjmp(errors.returnPoint)) {
        const int code = errors.library.msg_code;
        jpeg_destroy_decompress(&decoder);
        picture.width = picture.height = 0;
        picture.rgb.clear();
        if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE)
            return ImageError::NoMemory;
        return ImageError::NotJpeg;
    }
    jpeg_create_decompress(&decoder);
    decoder.mem->max_memory_to_use = kLibraryMemoryLimit;
    if (input.file != nullptr)
        jpeg_stdio_src(&decoder, input.file);
    else
        jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(input.bytes.data()),
                     static_cast<unsigned long>(input.bytes.size()));
    jpeg_read_header(&decoder, TRUE);
    if (const std::error_code refused = CheckFrame(decoder, input.size)) {
        jpeg_destroy_decompress(&decoder);
        return refused;
    }
    const int frameLonger = static_cast<int>(std::max(decoder.image_width, decoder.image_height));
    decoder.scale_num = ScaleNumerator(frameLonger, longer);
    decoder.scale_denom = 8;
    decoder.dct_method = JDCT_IFAST;
    decoder.do_fancy_upsampling = FALSE;
    const bool fourChannel = decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK;
    decoder.out_color_space = fourChannel ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&decoder);

    const int width = static_cast<int>(decoder.output_width);
    const int height = static_cast<int>(decoder.output_height);
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    if (!fourChannel) {
        while (decoder.output_scanline < decoder.output_height) {
            JSAMPROW row = picture.Pixel(0, static_cast<int>(decoder.output_scanline));
            jpeg_read_scanlines(&decoder, &row, 1);
        }
    } else {
        JSAMPARRAY buffer = (*decoder.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&decoder), JPOOL_IMAGE,
                                                         decoder.output_width * 4, 1);
        const bool inverted = decoder.saw_Adobe_marker;
        while (decoder.output_scanline < decoder.output_height) {
            const int row = static_cast<int>(decoder.output_scanline);
            jpeg_read_scanlines(&decoder, buffer, 1);
            CmykToRgb(buffer[0], picture.Pixel(0, row), width, inverted);
        }
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    if (errors.damaged)
        return ImageError::Damaged;
    return {};
}

// The thumbnail's width-to-height agrees with the frame's when it is off by less than one
// pixel of its shorter side: |tw·H − th·W| ≤ max(W, H).
bool SameProportions(int thumbnailWidth, int thumbnailHeight, const Frame& frame) {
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
std::optional<RgbImage> ExifThumbnailFor(int descriptor, const ExifFacts& facts, const Frame& frame, int size) {
    if (!facts.thumbnailPosition)
        return std::nullopt;
    std::string bytes(facts.thumbnailLength, '\0');
    const ssize_t read = pread(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(*facts.thumbnailPosition));
    if (read != static_cast<ssize_t>(bytes.size()))
        return std::nullopt;
    const JpegInput input{nullptr, bytes, bytes.size()};
    Frame thumbnailFrame;
    if (ReadFrame(input, thumbnailFrame))
        return std::nullopt;
    const FittedSize wanted = FitInto(frame.width, frame.height, size);
    if (std::max(thumbnailFrame.width, thumbnailFrame.height) < std::max(wanted.width, wanted.height) ||
        !SameProportions(thumbnailFrame.width, thumbnailFrame.height, frame))
        return std::nullopt;
    RgbImage picture;
    if (DecodeScaled(input, std::max(wanted.width, wanted.height), picture))
        return std::nullopt;
    return picture;
}

}  // namespace

Thumbnail LoadThumbnail(const std::string& path, int size) {
    Thumbnail thumbnail;
    if (size <= 0) {
        thumbnail.error = std::make_error_code(std::errc::invalid_argument);
        return thumbnail;
    }
    struct stat status {};
    files::FileDescriptor file = files::OpenRegularFile(path, thumbnail.error, &status);
    if (thumbnail.error)
        return thumbnail;
    const int descriptor = file.Get();
    files::FileStream stream = files::OpenStream(std::move(file), "rb", thumbnail.error);
    if (thumbnail.error)
        return thumbnail;
    const JpegInput whole{stream.get(), {}, static_cast<std::uint64_t>(status.st_size)};
    Frame frame;
    if ((thumbnail.error = ReadFrame(whole, frame)))
        return thumbnail;

    const ExifFacts facts = ReadExifFacts(path);
    const FittedSize wanted = FitInto(frame.width, frame.height, size);
    RgbImage picture;
    if (std::optional<RgbImage> exifThumbnail = ExifThumbnailFor(descriptor, facts, frame, size)) {
        picture = std::move(*exifThumbnail);
        thumbnail.source = ThumbnailSource::ExifThumbnail;
    } else {
        std::rewind(stream.get());
        thumbnail.error = DecodeScaled(whole, std::max(wanted.width, wanted.height), picture);
        if (thumbnail.error && thumbnail.error != ImageError::Damaged)
            return thumbnail;
        thumbnail.source = ThumbnailSource::ScaledDecode;
    }
    // The thumbnail's own proportions may differ from the frame's by a pixel; the result takes the frame's.
    picture = ShrinkByAveraging(picture, wanted.width, wanted.height);
    thumbnail.image = TurnUpright(std::move(picture), facts.orientation);
    thumbnail.photoWidth = OrientationSwapsSides(facts.orientation) ? frame.height : frame.width;
    thumbnail.photoHeight = OrientationSwapsSides(facts.orientation) ? frame.width : frame.height;
    return thumbnail;
}

}  // namespace snapkeep

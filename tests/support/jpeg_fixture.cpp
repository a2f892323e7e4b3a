#include "support/jpeg_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

#include "core/image/exif_orientation.h"
#include "support/exif_builder.h"

namespace snapkeep::testing {
namespace {

// Fixtures are built from data the test controls; a library error here is a broken test.
extern "C" void ThrowlessFixtureError(j_common_ptr codec) {
    char message[JMSG_LENGTH_MAX];
    (*codec->err->format_message)(codec, message);
    std::fprintf(stderr, "jpeg fixture: %s\n", message);
    std::abort();
}

// `stored` is the colour space written to the file when it is not the library's default for the
// input; the Adobe marker is written only for a four-component file that asks for it.
std::string Compress(int width, int height, int components, J_COLOR_SPACE space, const std::uint8_t* samples,
                     const JpegOptions& options, J_COLOR_SPACE stored = JCS_UNKNOWN, bool adobeMarker = true) {
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    encoder.err = jpeg_std_error(&errors);
    errors.error_exit = ThrowlessFixtureError;
    jpeg_create_compress(&encoder);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&encoder, &buffer, &size);
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = components;
    encoder.in_color_space = space;
    jpeg_set_defaults(&encoder);
    if (stored != JCS_UNKNOWN)
        jpeg_set_colorspace(&encoder, stored);
    if (components == 4)
        encoder.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    jpeg_set_quality(&encoder, options.quality, TRUE);
    if (components == 3 && options.sampling == Sampling::Yuv444) {
        encoder.comp_info[0].h_samp_factor = 1;
        encoder.comp_info[0].v_samp_factor = 1;
    }
    encoder.write_JFIF_header = options.jfif ? TRUE : FALSE;
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(samples) +
                       static_cast<std::size_t>(encoder.next_scanline) * width * components;
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::string result(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return result;
}

}  // namespace

RgbPicture MakePicture(int width, int height, const std::function<std::vector<int>(int x, int y)>& pixel) {
    RgbPicture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::vector<int> rgb = pixel(x, y);
            for (int channel = 0; channel < 3; ++channel)
                picture.At(x, y)[channel] = static_cast<std::uint8_t>(rgb[static_cast<std::size_t>(channel)]);
        }
    }
    return picture;
}

RgbPicture FlatPicture(int width, int height, int red, int green, int blue) {
    RgbPicture picture{width, height, {}};
    picture.rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int index = 0; index < width * height; ++index) {
        picture.rgb.push_back(static_cast<std::uint8_t>(red));
        picture.rgb.push_back(static_cast<std::uint8_t>(green));
        picture.rgb.push_back(static_cast<std::uint8_t>(blue));
    }
    return picture;
}

RgbPicture PhotoLikePicture(int width, int height, unsigned seed) {
    RgbPicture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    std::uint32_t state = seed * 2654435761u + 1;
    std::uint8_t* out = picture.rgb.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = static_cast<int>((state >> 24) & 15) - 8;
            const int red = (x * 255) / width + noise;
            const int green = (y * 255) / height + noise;
            const int blue = ((x + y) % 512 < 256 ? (x + y) % 256 : 255 - (x + y) % 256) / 2 + 64 + noise;
            *out++ = static_cast<std::uint8_t>(red < 0 ? 0 : (red > 255 ? 255 : red));
            *out++ = static_cast<std::uint8_t>(green < 0 ? 0 : (green > 255 ? 255 : green));
            *out++ = static_cast<std::uint8_t>(blue < 0 ? 0 : (blue > 255 ? 255 : blue));
        }
    }
    return picture;
}

std::string EncodeJpeg(const RgbPicture& picture, const JpegOptions& options) {
    return Compress(picture.width, picture.height, 3, JCS_RGB, picture.rgb.data(), options);
}

std::string EncodeGrayJpeg(int width, int height, const std::vector<std::uint8_t>& levels) {
    return Compress(width, height, 1, JCS_GRAYSCALE, levels.data(), JpegOptions{});
}

std::string EncodeAdobeCmykJpeg(int width, int height, const std::vector<std::uint8_t>& inkCmyk) {
    return EncodeFourInkJpeg(width, height, inkCmyk, InkStorage::AdobeCmyk);
}

std::string EncodeFourInkJpeg(int width, int height, const std::vector<std::uint8_t>& inkCmyk, InkStorage storage) {
    const bool adobe = storage != InkStorage::PlainCmyk;
    std::vector<std::uint8_t> samples(inkCmyk.size());
    for (std::size_t index = 0; index < inkCmyk.size(); ++index)
        samples[index] = static_cast<std::uint8_t>(adobe ? 255 - inkCmyk[index] : inkCmyk[index]);
    JpegOptions options;
    options.quality = 100;
    options.jfif = false;
    return Compress(width, height, 4, JCS_CMYK, samples.data(), options,
                    storage == InkStorage::AdobeYcck ? JCS_YCCK : JCS_CMYK, adobe);
}

std::string InsertSegment(std::string_view jpeg, std::size_t offset, std::uint8_t marker, std::string_view payload) {
    std::string segment;
    segment.push_back(static_cast<char>(0xFF));
    segment.push_back(static_cast<char>(marker));
    const std::size_t length = payload.size() + 2;
    segment.push_back(static_cast<char>((length >> 8) & 0xFF));
    segment.push_back(static_cast<char>(length & 0xFF));
    segment.append(payload);
    std::string result(jpeg);
    result.insert(offset, segment);
    return result;
}

std::string SmallExifPayload() {
    const std::string app1 = ExifBuilder()
                                 .AddAscii(Ifd::Ifd0, 0x010F, "Snapkeep")  // Make
                                 .AddShort(Ifd::Ifd0, 0x0112, 1)           // Orientation
                                 .AddLong(Ifd::Exif, 0xA002, 64)           // PixelXDimension
                                 .AddLong(Ifd::Exif, 0xA003, 48)           // PixelYDimension
                                 .BuildApp1();
    return app1.substr(4);  // the payload starts after the marker and the length
}

std::string EncodeExifFirstJpeg(const RgbPicture& picture, int quality) {
    JpegOptions options;
    options.quality = quality;
    options.jfif = false;
    return InsertSegment(EncodeJpeg(picture, options), 2, 0xE1, SmallExifPayload());
}

std::string ExifPayloadWithThumbnail(std::string_view thumbnailJpeg, int orientation) {
    const auto tiffWithThumbnailAt = [&](std::uint32_t offset) {
        return ExifBuilder()
            .AddAscii(Ifd::Ifd0, 0x010F, "Snapkeep")                                // Make
            .AddShort(Ifd::Ifd0, 0x0112, static_cast<std::uint16_t>(orientation))  // Orientation
            .AddLong(Ifd::Ifd1, 0x0201, offset)                                     // JPEGInterchangeFormat
            .AddLong(Ifd::Ifd1, 0x0202, static_cast<std::uint32_t>(thumbnailJpeg.size()))
            .BuildTiff();
    };
    // The offset is a value in the block, so the block's size does not depend on it.
    const std::uint32_t offset = static_cast<std::uint32_t>(tiffWithThumbnailAt(0).size());
    return std::string("Exif\0\0", 6) + tiffWithThumbnailAt(offset) + std::string(thumbnailJpeg);
}

std::string EncodeCameraJpeg(const RgbPicture& picture, const RgbPicture& thumbnail, int orientation, int quality) {
    JpegOptions options;
    options.quality = quality;
    options.jfif = false;
    const std::string thumbnailJpeg = thumbnail.width > 0 ? EncodeJpeg(thumbnail) : std::string();
    const std::string payload = thumbnail.width > 0
                                    ? ExifPayloadWithThumbnail(thumbnailJpeg, orientation)
                                    : ExifBuilder()
                                          .AddShort(Ifd::Ifd0, 0x0112, static_cast<std::uint16_t>(orientation))
                                          .BuildApp1()
                                          .substr(4);
    return InsertSegment(EncodeJpeg(picture, options), 2, 0xE1, payload);
}

RgbPicture CornerPicture(int width, int height, int cornerSize) {
    return MakePicture(width, height, [cornerSize](int x, int y) {
        const int level = x < cornerSize && y < cornerSize ? 255 : 0;
        return std::vector<int>{level, level, level};
    });
}

Corner BrightCorner(const RgbPicture& picture, int inset) {
    const int near = inset / 2;
    const int farX = picture.width - 1 - inset / 2;
    const int farY = picture.height - 1 - inset / 2;
    const struct {
        Corner corner;
        int x;
        int y;
    } corners[] = {{Corner::TopLeft, near, near},
                   {Corner::TopRight, farX, near},
                   {Corner::BottomLeft, near, farY},
                   {Corner::BottomRight, farX, farY}};
    Corner bright = Corner::None;
    int brightCount = 0;
    for (const auto& c : corners) {
        const std::uint8_t* pixel = picture.At(c.x, c.y);
        const bool isBright = pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
        const bool isDark = pixel[0] < 60 && pixel[1] < 60 && pixel[2] < 60;
        if (!isBright && !isDark)
            return Corner::None;
        if (isBright) {
            bright = c.corner;
            ++brightCount;
        }
    }
    return brightCount == 1 ? bright : Corner::None;
}

const char* CornerName(Corner corner) {
    switch (corner) {
        case Corner::TopLeft: return "top left";
        case Corner::TopRight: return "top right";
        case Corner::BottomLeft: return "bottom left";
        case Corner::BottomRight: return "bottom right";
        default: return "none";
    }
}

RgbPicture StoredForOrientation(const RgbPicture& upright, int orientation) {
    const bool swap = OrientationSwapsSides(orientation);
    RgbPicture stored{swap ? upright.height : upright.width, swap ? upright.width : upright.height, {}};
    stored.rgb.resize(upright.rgb.size());
    for (int y = 0; y < upright.height; ++y) {
        for (int x = 0; x < upright.width; ++x) {
            const PixelPosition at = StoredPixelOf(orientation, x, y, stored.width, stored.height);
            std::copy_n(upright.At(x, y), 3, stored.At(at.x, at.y));
        }
    }
    return stored;
}

std::string SidewaysCornerPhoto() {
    return EncodeCameraJpeg(StoredForOrientation(CornerPicture(64, 32, 16), 6),
                            StoredForOrientation(CornerPicture(32, 16, 8), 6), 6);
}

RgbPicture DecodeJpeg(std::string_view jpeg) {
    jpeg_decompress_struct decoder;
    jpeg_error_mgr errors;
    decoder.err = jpeg_std_error(&errors);
    errors.error_exit = ThrowlessFixtureError;
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    RgbPicture picture{static_cast<int>(decoder.output_width), static_cast<int>(decoder.output_height), {}};
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = picture.At(0, static_cast<int>(decoder.output_scanline));
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return picture;
}

std::vector<std::vector<short>> ReadCoefficients(std::string_view jpeg) {
    jpeg_decompress_struct decoder;
    jpeg_error_mgr errors;
    decoder.err = jpeg_std_error(&errors);
    errors.error_exit = ThrowlessFixtureError;
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&decoder, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&decoder);
    std::vector<std::vector<short>> result;
    for (int index = 0; index < decoder.num_components; ++index) {
        const jpeg_component_info& component = decoder.comp_info[index];
        std::vector<short> values;
        for (JDIMENSION row = 0; row < component.height_in_blocks; ++row) {
            JBLOCKARRAY blocks = (*decoder.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&decoder),
                                                                   arrays[index], row, 1, FALSE);
            for (JDIMENSION column = 0; column < component.width_in_blocks; ++column)
                values.insert(values.end(), blocks[0][column], blocks[0][column] + DCTSIZE2);
        }
        result.push_back(std::move(values));
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return result;
}


std::string WithClaimedSize(std::string_view jpeg, int width, int height) {
    std::string changed(jpeg);
    // Segments after the start of image: FF, marker, two length bytes; a start-of-frame segment
    // (C0 to CF but C4, C8 and CC) holds precision, height, width.
    std::size_t offset = 2;
    while (offset + 4 <= changed.size() && static_cast<unsigned char>(changed[offset]) == 0xFF) {
        const auto marker = static_cast<unsigned char>(changed[offset + 1]);
        const std::size_t length = (static_cast<unsigned char>(changed[offset + 2]) << 8) |
                                   static_cast<unsigned char>(changed[offset + 3]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            changed[offset + 5] = static_cast<char>(height >> 8);
            changed[offset + 6] = static_cast<char>(height & 0xFF);
            changed[offset + 7] = static_cast<char>(width >> 8);
            changed[offset + 8] = static_cast<char>(width & 0xFF);
            return changed;
        }
        offset += 2 + length;
    }
    return changed;
}

}  // namespace snapkeep::testing

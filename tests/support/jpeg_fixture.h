#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace snapkeep::testing {

// A picture as plain top-down rows of red-green-blue bytes, no padding.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::uint8_t* At(int x, int y) { return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
    const std::uint8_t* At(int x, int y) const { return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
};

// A picture whose pixel (x, y) (y = 0 at the top) is given by the function as {r, g, b}.
RgbPicture MakePicture(int width, int height, const std::function<std::vector<int>(int x, int y)>& pixel);
RgbPicture FlatPicture(int width, int height, int red, int green, int blue);
// Smooth gradients with some texture: compresses like a photo, deterministic.
RgbPicture PhotoLikePicture(int width, int height, unsigned seed = 1);

enum class Sampling { Yuv420, Yuv444 };

struct JpegOptions {
    int quality = 90;
    Sampling sampling = Sampling::Yuv420;
    bool jfif = true;  // write the library's JFIF header
};

std::string EncodeJpeg(const RgbPicture& picture, const JpegOptions& options = {});
// One-component (grayscale) JPEG of the given gray levels (top-down, width × height bytes).
std::string EncodeGrayJpeg(int width, int height, const std::vector<std::uint8_t>& levels);
// Four-component Adobe CMYK JPEG; the samples are stored inverted, as Adobe writes them.
std::string EncodeAdobeCmykJpeg(int width, int height, const std::vector<std::uint8_t>& inkCmyk);
// How a four-component JPEG stores its inks: Adobe's inverted CMYK, Adobe's inverted CMYK turned
// into YCCK, or plain CMYK (0 is no ink) without the Adobe marker.
enum class InkStorage { AdobeCmyk, AdobeYcck, PlainCmyk };
std::string EncodeFourInkJpeg(int width, int height, const std::vector<std::uint8_t>& inkCmyk, InkStorage storage);

// Inserts a marker segment (marker byte, then the payload with its length prepended) at the
// given byte offset; offset 2 puts it right after the start of image.
std::string InsertSegment(std::string_view jpeg, std::size_t offset, std::uint8_t marker, std::string_view payload);
// An APP1 payload "Exif\0\0" with a small little-endian TIFF block: Make "Snapkeep", Orientation 1
// and an EXIF IFD giving the pixel dimensions as 64 × 48.
std::string SmallExifPayload();
// A photo-like JPEG that starts with an EXIF APP1 segment (no JFIF header).
std::string EncodeExifFirstJpeg(const RgbPicture& picture, int quality = 92);
// An APP1 payload "Exif\0\0" whose IFD0 holds Make "Snapkeep" and the orientation, and whose IFD1
// points at the given JPEG thumbnail stored right after the TIFF block, as cameras store it.
std::string ExifPayloadWithThumbnail(std::string_view thumbnailJpeg, int orientation = 1);
// A photo as a camera writes it: the EXIF block first, with the orientation and a JPEG thumbnail
// of the given picture (none when it is empty).
std::string EncodeCameraJpeg(const RgbPicture& picture, const RgbPicture& thumbnail, int orientation = 1,
                             int quality = 92);

// A picture that shows which way it stands: black, with the top-left corner block of
// cornerSize × cornerSize pixels white. Taken with its size (when not square), the bright
// corner tells each of the eight ways of turning and mirroring it from the others.
RgbPicture CornerPicture(int width, int height, int cornerSize);
enum class Corner { None, TopLeft, TopRight, BottomLeft, BottomRight };
// The one corner of the picture that is bright (the middle of its corner block of `inset` pixels
// is brighter than 200 in every channel while the other three are darker than 60); None otherwise.
Corner BrightCorner(const RgbPicture& picture, int inset);
const char* CornerName(Corner corner);
// What a camera stores so that, with the EXIF orientation, the picture shows as `upright`.
RgbPicture StoredForOrientation(const RgbPicture& upright, int orientation);
// A camera photo stored on its side (orientation 6) that shows 64 × 32 with the top-left 16 × 16
// corner bright, its EXIF thumbnail (32 × 16 as shown) likewise.
std::string SidewaysCornerPhoto();

// The JPEG with the frame size its start-of-frame segment claims changed (the data stays as it is).
std::string WithClaimedSize(std::string_view jpeg, int width, int height);

// Decodes JPEG data fully (no scaling, accurate DCT) to top-down RGB.
RgbPicture DecodeJpeg(std::string_view jpeg);

// The DCT coefficients of every component, flattened in block order, for exact comparisons.
std::vector<std::vector<short>> ReadCoefficients(std::string_view jpeg);

}  // namespace snapkeep::testing

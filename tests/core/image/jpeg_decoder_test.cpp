/*
 * Checks that three ways of decoding a JPEG give the same pixels. The file decode fills a
 * bottom-up blue-green-red `Dib24`, the memory decode fills a top-down red-green-blue `RgbImage`,
 * and the thumbnail loader works from a path. Fixture encoders build three-stripe pictures in each
 * colour model, write them to a temporary folder, decode them at several scales and compare the
 * results pixel for pixel. Each stripe's centre must also be near its expected colour. Further
 * tests cut data short to check that errors agree, and compare the file and memory decodes on
 * camera photos when such a folder exists.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_stream.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_decoder.h"
#include "core/image/thumbnail_loader.h"
#include "dib_helpers.h"
#include "support/error_code_assertions.h"
#include "support/jpeg_fixture.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

namespace fs = std::filesystem;
using testing::InkStorage;
using testing::Succeeded;
using testing::TemporaryFolder;

using Rgb = std::array<int, 3>;

// Pictures of three upright stripes, each 16 pixels wide (a whole MCU even with subsampled
// chroma, so that a 1/8 decode keeps each stripe's colour).
constexpr int kStripeWidth = 16;
// The picture is 48 × 16. At 1/8 it becomes 6 × 2, so each stripe is 2 pixels wide.
constexpr int kWidth = 3 * kStripeWidth;
constexpr int kHeight = 16;

// Fills the ink buffer row by row with four bytes per pixel, and `x / kStripeWidth` picks the
// stripe. For example, x = 20 gives stripe 1. `storage` chooses how the fixture lays the four inks
// out in the JPEG.
std::string StripesOfInk(const std::array<std::array<std::uint8_t, 4>, 3>& inks, InkStorage storage) {
    std::vector<std::uint8_t> ink;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ink.insert(ink.end(), inks[x / kStripeWidth].begin(), inks[x / kStripeWidth].end());
    return testing::EncodeFourInkJpeg(kWidth, kHeight, ink, storage);
}

// Uses the same stripe layout with one grey byte per pixel.
std::string StripesOfGrey(const std::array<std::uint8_t, 3>& levels) {
    std::vector<std::uint8_t> grey;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            grey.push_back(levels[x / kStripeWidth]);
    return testing::EncodeGrayJpeg(kWidth, kHeight, grey);
}

// The generator ignores y because the stripes are upright. Quality 100 with 4:4:4 sampling keeps
// each stripe's chroma at full resolution.
std::string StripesOfColour(const std::array<Rgb, 3>& colours) {
    const testing::RgbPicture picture = testing::MakePicture(kWidth, kHeight, [&](int x, int) {
        const Rgb& colour = colours[x / kStripeWidth];
        return std::vector<int>{colour[0], colour[1], colour[2]};
    });
    return testing::EncodeJpeg(picture, {100, testing::Sampling::Yuv444});
}

// `Dib24` rows are stored bottom-up and each pixel as blue, green, red. So row y is read from
// stored row Height() − 1 − y, and the channels are reversed. In a 2-row bitmap, y = 0 reads
// stored row 1.
Rgb FromDib(const Dib24& bitmap, int x, int y) {
    const testing::Bgr bgr = testing::PixelAt(bitmap, x, bitmap.Height() - 1 - y);
    return {bgr[2], bgr[1], bgr[0]};
}

// `RgbImage` is addressed top-down with red first, so it needs no flip and no swap.
Rgb FromRgb(const RgbImage& image, int x, int y) {
    const std::uint8_t* pixel = image.Pixel(x, y);
    return {pixel[0], pixel[1], pixel[2]};
}

// Opens the file, then decodes at 1/denominator. Failures are recorded as non-fatal expectations,
// so the caller still gets whatever the bitmap holds, and its own size assertions report the
// mismatch.
Dib24 DecodeFile(const std::string& path, int denominator) {
    std::uint64_t size = 0;
    std::error_code error;
    const files::FileStream stream = files::OpenRegularFileStream(path, size, error);
    Dib24 bitmap;
    EXPECT_FALSE(error);
    if (stream) {
        EXPECT_TRUE(Succeeded(DecodeJpegFile(stream.get(), size, denominator, bitmap)));
    }
    return bitmap;
}

// Describes one colour model under test: a label for the trace, the encoded bytes, and the colour
// expected at each stripe's centre.
struct ColourCase {
    const char* name;
    std::string jpeg;
    std::array<Rgb, 3> expected;  // each stripe's colour
};

// Red, cyan and half grey as inks: full magenta and yellow; full cyan; black at half.
constexpr std::array<std::array<std::uint8_t, 4>, 3> kInks{{{0, 255, 255, 0}, {255, 0, 0, 0}, {0, 0, 0, 128}}};
// The expected red-green-blue of each ink stripe. Half black (128) leaves 255 − 128 = 127 in each
// channel.
constexpr std::array<Rgb, 3> kInkColours{{{255, 0, 0}, {0, 255, 255}, {127, 127, 127}}};

// The picture pane's and the retouch window's decode (bottom-up blue-green-red) and the
// thumbnail's (top-down red-green-blue) give the same pixels, at full size and at 1/8, for every
// colour model a JPEG comes in.
TEST(JpegDecode, EveryColourModelGivesTheSameColoursToThePictureAndTheThumbnail) {
    const ColourCase cases[] = {
        {"Adobe CMYK (inverted)", StripesOfInk(kInks, InkStorage::AdobeCmyk), kInkColours},
        {"Adobe YCCK (inverted)", StripesOfInk(kInks, InkStorage::AdobeYcck), kInkColours},
        {"plain CMYK", StripesOfInk(kInks, InkStorage::PlainCmyk), kInkColours},
        {"grey", StripesOfGrey({30, 128, 220}), {{{30, 30, 30}, {128, 128, 128}, {220, 220, 220}}}},
        {"YCbCr", StripesOfColour({{{200, 40, 40}, {40, 200, 40}, {40, 40, 200}}}),
         {{{200, 40, 40}, {40, 200, 40}, {40, 40, 200}}}},
    };
    // One folder serves every case. Each case writes over the same stripes.jpg.
    TemporaryFolder folder;
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.WriteFile("stripes.jpg", c.jpeg).string();
        for (const int denominator : {1, 8}) {
            SCOPED_TRACE("1/" + std::to_string(denominator));
            const Dib24 picture = DecodeFile(path, denominator);
            // A thumbnail as large as the decode is the decode itself, unshrunk.
            const Thumbnail thumbnail = LoadThumbnail(path, kWidth / denominator);
            ASSERT_TRUE(Succeeded(thumbnail.error));
            EXPECT_EQ(thumbnail.source, ThumbnailSource::ScaledDecode);
            ASSERT_EQ(picture.Width(), kWidth / denominator);
            ASSERT_EQ(picture.Height(), kHeight / denominator);
            ASSERT_EQ(thumbnail.image.width, picture.Width());
            ASSERT_EQ(thumbnail.image.height, picture.Height());
            // Requires exact equality. `FromDib` undoes the bitmap's row order and channel order,
            // so both sides are compared as top-down red-green-blue.
            for (int y = 0; y < picture.Height(); ++y)
                for (int x = 0; x < picture.Width(); ++x)
                    ASSERT_EQ(FromRgb(thumbnail.image, x, y), FromDib(picture, x, y)) << x << ", " << y;
            for (int stripe = 0; stripe < 3; ++stripe) {
                // Samples the middle column of each stripe on the middle row. For stripe 1 at 1/8,
                // (16 + 8) / 8 = 3, which lies in that stripe's pixels 2–3. The tolerance of 8
                // absorbs the lossy coding.
                const int x = (stripe * kStripeWidth + kStripeWidth / 2) / denominator;
                const Rgb colour = FromDib(picture, x, picture.Height() / 2);
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_NEAR(colour[channel], c.expected[stripe][channel], 8)
                        << "stripe " << stripe << ", channel " << channel;
            }
        }
    }
}

// The same data read from a file and from memory decodes alike, at any of the eighths.
TEST(JpegDecode, FileAndMemoryGiveTheSamePixelsAtEveryScale) {
    // 101 × 77 is not a multiple of 8, so every scaled size needs rounding.
    const std::string jpeg = testing::EncodeJpeg(testing::PhotoLikePicture(101, 77));
    TemporaryFolder folder;
    const std::string path = folder.WriteFile("odd.jpg", jpeg).string();
    for (const int denominator : {1, 2, 4, 8}) {
        SCOPED_TRACE("1/" + std::to_string(denominator));
        const Dib24 fromFile = DecodeFile(path, denominator);
        RgbImage fromMemory;
        // The callback returns the scale in eighths. 8 / denominator gives 8, 4, 2, 1 for the file
        // decode's 1, 2, 4, 8, so both decodes ask for the same size. The callback's two arguments
        // are not used.
        ASSERT_TRUE(Succeeded(DecodeJpegRgb(JpegInput::FromBytes(jpeg), [&](int, int) { return 8 / denominator; },
                                            fromMemory)));
        ASSERT_EQ(fromMemory.width, fromFile.Width());
        ASSERT_EQ(fromMemory.height, fromFile.Height());
        EXPECT_TRUE(testing::PaddingIsZero(fromFile));
        for (int y = 0; y < fromFile.Height(); ++y)
            for (int x = 0; x < fromFile.Width(); ++x)
                ASSERT_EQ(FromRgb(fromMemory, x, y), FromDib(fromFile, x, y)) << x << ", " << y;
    }
    // Scales between the powers of two are the library's M/8, rounded up; out of range is clamped.
    const struct {
        // Each expected size is the source size times M / 8, rounded up. For 3 eighths, 101 × 3 /
        // 8 = 37.875 gives 38 and 77 × 3 / 8 = 28.875 gives 29. 0 is clamped to 1 eighth (13 ×
        // 10), and 20 is clamped to 8 eighths (full size).
        int eighths, width, height;
    } sizes[] = {{3, 38, 29}, {5, 64, 49}, {7, 89, 68}, {0, 13, 10}, {20, 101, 77}};
    for (const auto& size : sizes) {
        RgbImage picture;
        ASSERT_TRUE(Succeeded(
            DecodeJpegRgb(JpegInput::FromBytes(jpeg), [&](int, int) { return size.eighths; }, picture)));
        EXPECT_EQ(picture.width, size.width) << size.eighths << "/8";
        EXPECT_EQ(picture.height, size.height) << size.eighths << "/8";
    }
}

// Data cut anywhere is an error (or a complete picture said to be damaged), never a crash, from a
// file and from memory, whatever its colour model.
TEST(JpegDecode, CutShortDataIsAnErrorOrADamagedPictureNeverACrash) {
    // Covers one case each of YCbCr, grey and Adobe YCCK, so cuts land in different kinds of
    // header and scan data.
    const std::string whole[] = {
        testing::EncodeJpeg(testing::PhotoLikePicture(64, 48)),
        StripesOfGrey({30, 128, 220}),
        StripesOfInk(kInks, InkStorage::AdobeYcck),
    };
    TemporaryFolder folder;
    for (const std::string& jpeg : whole) {
        // The cuts are: nothing at all; two bytes (at most the start-of-image marker); a point
        // inside the header; a third and a half of the way through the scan; and only the last
        // three bytes missing.
        for (const std::size_t length : {std::size_t{0}, std::size_t{2}, std::size_t{20}, jpeg.size() / 3,
                                         jpeg.size() / 2, jpeg.size() - 3}) {
            SCOPED_TRACE("cut at " + std::to_string(length) + " of " + std::to_string(jpeg.size()));
            const std::string cut = jpeg.substr(0, length);
            RgbImage picture;
            const std::error_code fromMemory =
                DecodeJpegRgb(JpegInput::FromBytes(cut), [](int, int) { return 8; }, picture);
            EXPECT_TRUE(fromMemory == ImageError::Damaged || fromMemory == ImageError::NotJpeg) << fromMemory.message();
            // The memory decode must leave a picture exactly when it reports `Damaged`. `NotJpeg`
            // must leave it empty.
            EXPECT_EQ(picture.Empty(), fromMemory != ImageError::Damaged);

            const std::string path = folder.WriteFile("cut.jpg", cut).string();
            std::uint64_t size = 0;
            std::error_code error;
            const files::FileStream stream = files::OpenRegularFileStream(path, size, error);
            ASSERT_TRUE(stream);
            Dib24 bitmap;
            // Denominator 1 here matches the memory decode's 8 eighths, so when both yield a
            // picture their sizes must agree.
            const std::error_code fromFile = DecodeJpegFile(stream.get(), size, 1, bitmap);
            EXPECT_EQ(fromFile, fromMemory);
            EXPECT_EQ(bitmap.Empty(), fromFile != ImageError::Damaged);
            if (!bitmap.Empty()) {
                EXPECT_EQ(bitmap.Width(), picture.width);
                EXPECT_EQ(bitmap.Height(), picture.height);
            }
            // The thumbnail request size is arbitrary. Only its error has to match the memory
            // decode's.
            EXPECT_EQ(LoadThumbnail(path, 16).error, fromMemory);
        }
    }
}

// Real camera files: the thumbnail path's decode from memory and the picture's from the file
// agree to the pixel at 1/8.
TEST(JpegDecode, CameraPhotosDecodeAlikeFromFileAndMemory) {
    const fs::path cameraFolder = testing::CameraJpegFolder();
    if (cameraFolder.empty())
        GTEST_SKIP() << "no camera JPEGs beside the checkout";
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(cameraFolder)) {
        const std::string path = entry.path().string();
        const std::string bytes = testing::ReadWholeFile(entry.path());
        RgbImage fromMemory;
        const std::error_code memoryResult =
            DecodeJpegRgb(JpegInput::FromBytes(bytes), [](int, int) { return 1; }, fromMemory);
        std::uint64_t size = 0;
        std::error_code error;
        const files::FileStream stream = files::OpenRegularFileStream(path, size, error);
        ASSERT_TRUE(stream) << path;
        Dib24 fromFile;
        // Both results must agree even when both fail. Pixels are compared only when the memory
        // decode produced an image.
        EXPECT_EQ(DecodeJpegFile(stream.get(), size, 8, fromFile), memoryResult) << path;
        if (fromMemory.Empty())
            continue;
        ++compared;
        ASSERT_EQ(fromMemory.width, fromFile.Width()) << path;
        ASSERT_EQ(fromMemory.height, fromFile.Height()) << path;
        // Checks every 7th row and every 5th column to limit run time on large photos.
        for (int y = 0; y < fromFile.Height(); y += 7)
            for (int x = 0; x < fromFile.Width(); x += 5)
                ASSERT_EQ(FromRgb(fromMemory, x, y), FromDib(fromFile, x, y)) << path << " at " << x << ", " << y;
    }
    // Keeps a folder with nothing decodable from passing without a single comparison.
    EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace snapkeep

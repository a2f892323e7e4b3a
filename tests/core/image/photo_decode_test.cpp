#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/exif/exif_types.h"
#include "core/image/dib_orientation.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_decoder.h"
#include "core/image/photo_decode.h"
#include "core/image/photo_image.h"
#include "dib_helpers.h"
#include "support/error_code_assertions.h"
#include "support/exif_builder.h"
#include "support/jpeg_fixture.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

namespace fs = std::filesystem;
using testing::Bgr;
using testing::PixelAt;
using testing::Succeeded;
using testing::TemporaryFolder;

constexpr std::uint16_t kOrientationTag = 0x0112;

TEST(DenominatorForSize, TakesTheSmallestScaleThatStillCoversTheShownSize) {
    struct Case {
        int frameWidth, frameHeight, wantedWidth, wantedHeight, denominator;
    };
    const Case cases[] = {
        {6000, 4000, 750, 500, 8},    // exactly an eighth
        {6000, 4000, 751, 500, 4},    // one pixel more than an eighth gives
        {6000, 4000, 1500, 1000, 4},
        {6000, 4000, 1400, 1001, 2},  // the height decides
        {6000, 4000, 3000, 2000, 2},
        {6000, 4000, 3001, 100, 1},
        {6000, 4000, 9000, 6000, 1},  // larger than the photo: the whole frame
        {6001, 4001, 751, 501, 8},    // the library rounds scaled sizes up
        {6000, 4000, 0, 0, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DenominatorForSize(c.frameWidth, c.frameHeight, c.wantedWidth, c.wantedHeight), c.denominator)
            << c.frameWidth << "x" << c.frameHeight << " to " << c.wantedWidth << "x" << c.wantedHeight;
}

// A stored picture whose four quadrants are red, green (top), blue, white (bottom), as JPEG
// with the given EXIF orientation (none when 0).
std::string QuadrantPhoto(int width, int height, int orientation) {
    const testing::RgbPicture picture = testing::MakePicture(width, height, [&](int x, int y) -> std::vector<int> {
        const bool right = x >= width / 2;
        const bool bottom = y >= height / 2;
        if (!bottom)
            return right ? std::vector<int>{0, 255, 0} : std::vector<int>{255, 0, 0};
        return right ? std::vector<int>{255, 255, 255} : std::vector<int>{0, 0, 255};
    });
    testing::JpegOptions options;
    options.jfif = orientation == 0;
    options.quality = 95;
    const std::string jpeg = testing::EncodeJpeg(picture, options);
    if (orientation == 0)
        return jpeg;
    testing::ExifBuilder exif;
    exif.AddShort(exif::Ifd::Ifd0, kOrientationTag, static_cast<std::uint16_t>(orientation));
    return testing::InsertSegment(jpeg, 2, 0xE1, std::string("Exif\0\0", 6) + exif.BuildTiff());
}

enum Colour { Red, Green, Blue, White };

Colour ColourAt(const Dib24& dib, int x, int pictureY) {
    const Bgr pixel = PixelAt(dib, x, dib.Height() - 1 - pictureY);
    const bool red = pixel[2] > 128, green = pixel[1] > 128, blue = pixel[0] > 128;
    if (red && green && blue)
        return White;
    return red ? Red : green ? Green : Blue;
}

TEST(DecodePhotoForShowing, EveryOrientationIsTurnedUpright) {
    TemporaryFolder folder;
    // Corners of the upright picture (top-left, top-right, bottom-left, bottom-right) for a stored
    // picture with red, green over blue, white.
    const std::map<int, std::array<Colour, 4>> corners = {
        {0, {Red, Green, Blue, White}},   {1, {Red, Green, Blue, White}}, {2, {Green, Red, White, Blue}},
        {3, {White, Blue, Green, Red}},   {4, {Blue, White, Red, Green}}, {5, {Red, Blue, Green, White}},
        {6, {Blue, Red, White, Green}},   {7, {White, Green, Blue, Red}}, {8, {Green, White, Red, Blue}},
    };
    for (const auto& [orientation, expected] : corners) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        const fs::path path = folder.WriteFile("o" + std::to_string(orientation) + ".jpg", QuadrantPhoto(320, 160, orientation));
        DecodedPhoto photo;
        ASSERT_TRUE(Succeeded(DecodePhotoForShowing(path.string(), [](int, int) { return ShownSize{}; }, photo)));
        const bool turned = orientation >= 5;
        EXPECT_EQ(photo.fullWidth, turned ? 160 : 320);
        EXPECT_EQ(photo.fullHeight, turned ? 320 : 160);
        EXPECT_EQ(photo.orientation, orientation == 0 ? 1 : orientation);
        // The smallest scale: an eighth, turned.
        ASSERT_EQ(photo.bitmap.Width(), turned ? 20 : 40);
        ASSERT_EQ(photo.bitmap.Height(), turned ? 40 : 20);
        const int right = photo.bitmap.Width() - 2, bottom = photo.bitmap.Height() - 2;
        EXPECT_EQ(ColourAt(photo.bitmap, 1, 1), expected[0]);
        EXPECT_EQ(ColourAt(photo.bitmap, right, 1), expected[1]);
        EXPECT_EQ(ColourAt(photo.bitmap, 1, bottom), expected[2]);
        EXPECT_EQ(ColourAt(photo.bitmap, right, bottom), expected[3]);
        EXPECT_TRUE(testing::PaddingIsZero(photo.bitmap));

        // The picture the shrink pad and the retouch window work on stands upright the same way.
        CPhotoImage image;
        ASSERT_TRUE(Succeeded(image.LoadJpeg(path.string(), 8)));
        ASSERT_EQ(image.Width(), photo.bitmap.Width());
        ASSERT_EQ(image.Height(), photo.bitmap.Height());
        EXPECT_EQ(ColourAt(image.Source(), 1, 1), expected[0]);
        EXPECT_EQ(ColourAt(image.Source(), right, 1), expected[1]);
        EXPECT_EQ(ColourAt(image.Source(), 1, bottom), expected[2]);
        EXPECT_EQ(ColourAt(image.Source(), right, bottom), expected[3]);
    }
}

TEST(DecodePhotoForShowing, TheScaleCoversTheShownSizeOfTheUprightPhoto) {
    TemporaryFolder folder;
    // Stored 640 × 320 on its side: upright 320 × 640.
    const fs::path path = folder.WriteFile("side.jpg", QuadrantPhoto(640, 320, 6));
    struct Case {
        ShownSize shown;
        int width, height;  // of the decoded, upright bitmap
    };
    const Case cases[] = {{{40, 80}, 40, 80},       {{41, 80}, 80, 160},     {{80, 161}, 160, 320},
                          {{100, 300}, 160, 320},   {{100, 330}, 320, 640},  {{1000, 2000}, 320, 640}};
    for (const Case& c : cases) {
        DecodedPhoto photo;
        int askedWidth = 0, askedHeight = 0;
        ASSERT_TRUE(Succeeded(DecodePhotoForShowing(
            path.string(),
            [&](int width, int height) {
                askedWidth = width;
                askedHeight = height;
                return c.shown;
            },
            photo)));
        EXPECT_EQ(askedWidth, 320);
        EXPECT_EQ(askedHeight, 640);
        EXPECT_EQ(photo.bitmap.Width(), c.width) << c.shown.width << "x" << c.shown.height;
        EXPECT_EQ(photo.bitmap.Height(), c.height) << c.shown.width << "x" << c.shown.height;
    }
}

TEST(DecodePhotoForShowing, FailuresSayWhyAndLeaveNoPicture) {
    TemporaryFolder folder;
    const fs::path notJpeg = folder.WriteFile("notes.jpg", "not a photo at all");
    DecodedPhoto photo;
    const auto anySize = [](int, int) { return ShownSize{100, 100}; };
    EXPECT_EQ(DecodePhotoForShowing(notJpeg.string(), anySize, photo), ImageError::NotJpeg);
    EXPECT_TRUE(photo.bitmap.Empty());
    EXPECT_EQ(DecodePhotoForShowing((folder.Path() / "missing.jpg").string(), anySize, photo),
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(DecodePhotoForShowing(folder.Path().string(), anySize, photo), std::errc::is_a_directory);
    EXPECT_TRUE(photo.bitmap.Empty());
}

// The mean difference of a channel between two pictures of one size, over a grid of points; the
// second picture read mirrored left to right when asked.
long MeanDifference(const Dib24& a, const Dib24& b, bool mirrorB) {
    long difference = 0;
    long samples = 0;
    for (int y = 5; y < a.Height(); y += 37) {
        for (int x = 5; x < a.Width(); x += 41, ++samples) {
            const Bgr first = PixelAt(a, x, y), second = PixelAt(b, mirrorB ? b.Width() - 1 - x : x, y);
            for (int channel = 0; channel < 3; ++channel)
                difference += std::abs(first[channel] - second[channel]);
        }
    }
    return difference / (3 * samples);
}

// The camera files carry the same picture stored in each of the eight orientations.
TEST(DecodePhotoForShowing, CameraPhotosOfEveryOrientationLookTheSameUpright) {
    const fs::path cameraFolder = testing::CameraJpegFolder();
    if (cameraFolder.empty())
        GTEST_SKIP() << "no camera photos beside the checkout";
    const auto whole = [](int width, int height) { return ShownSize{width, height}; };
    DecodedPhoto reference;
    ASSERT_TRUE(Succeeded(DecodePhotoForShowing((cameraFolder / "landscape_1.jpg").string(), whole, reference)));
    for (int orientation = 2; orientation <= 8; ++orientation) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        DecodedPhoto photo;
        ASSERT_TRUE(Succeeded(DecodePhotoForShowing(
            (cameraFolder / ("landscape_" + std::to_string(orientation) + ".jpg")).string(), whole, photo)));
        ASSERT_EQ(photo.bitmap.Width(), reference.bitmap.Width());
        ASSERT_EQ(photo.bitmap.Height(), reference.bitmap.Height());
        // Compression differs between the files; the picture agrees point by point, far more
        // closely than with the reference mirrored.
        EXPECT_LT(MeanDifference(photo.bitmap, reference.bitmap, false), 20);
        EXPECT_GT(MeanDifference(photo.bitmap, reference.bitmap, true), 40);
    }
}

}  // namespace
}  // namespace snapkeep

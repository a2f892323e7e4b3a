#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "core/files/file_error.h"
#include "core/image/image_error.h"
#include "core/image/thumbnail_loader.h"
#include "support/error_code_assertions.h"
#include "support/jpeg_fixture.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using testing::EncodeCameraJpeg;
using testing::FlatPicture;
using testing::RgbPicture;
using testing::Succeeded;
using testing::TemporaryFolder;

using Rgb = std::array<int, 3>;

constexpr Rgb kPhotoColour{200, 40, 40};      // the photo itself: red
constexpr Rgb kThumbnailColour{40, 200, 40};  // the camera's thumbnail: green

Rgb PixelAt(const RgbImage& image, int x, int y) {
    const std::uint8_t* pixel = image.Pixel(x, y);
    return {pixel[0], pixel[1], pixel[2]};
}

void ExpectColour(const Rgb& actual, const Rgb& expected, const std::string& where) {
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(actual[channel], expected[channel], 12) << where << ", channel " << channel;
}

// A picture in two halves along its width: left one colour, right the other.
RgbPicture HalvesPicture(int width, int height, const Rgb& left, const Rgb& right) {
    return testing::MakePicture(width, height, [&](int x, int) {
        const Rgb& colour = x < width / 2 ? left : right;
        return std::vector<int>{colour[0], colour[1], colour[2]};
    });
}

struct SourceCase {
    const char* name;
    int photoWidth, photoHeight;
    int thumbnailWidth, thumbnailHeight;  // 0: no thumbnail
    int size;
    ThumbnailSource expectedSource;
    int expectedWidth, expectedHeight;
};

TEST(LoadThumbnail, TakesTheCameraThumbnailOnlyWhenLargeEnoughAndOfThePhotosProportions) {
    const SourceCase cases[] = {
        {"thumbnail larger than the cell", 640, 480, 160, 120, 128, ThumbnailSource::ExifThumbnail, 128, 96},
        {"thumbnail exactly the cell", 640, 480, 160, 120, 160, ThumbnailSource::ExifThumbnail, 160, 120},
        {"thumbnail smaller than the cell", 640, 480, 160, 120, 256, ThumbnailSource::ScaledDecode, 256, 192},
        {"photo turned losslessly, thumbnail on its side", 480, 640, 160, 120, 128, ThumbnailSource::ScaledDecode, 96, 128},
        {"letterboxed thumbnail of a 3:2 photo", 600, 400, 160, 120, 128, ThumbnailSource::ScaledDecode, 128, 85},
        {"thumbnail a pixel off the photo's proportions", 1600, 900, 160, 91, 128, ThumbnailSource::ExifThumbnail, 128, 72},
        {"no thumbnail", 640, 480, 0, 0, 128, ThumbnailSource::ScaledDecode, 128, 96},
        {"photo smaller than the cell", 100, 75, 160, 120, 128, ThumbnailSource::ExifThumbnail, 100, 75},
    };
    TemporaryFolder folder;
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RgbPicture thumbnail = c.thumbnailWidth > 0
                                         ? FlatPicture(c.thumbnailWidth, c.thumbnailHeight, kThumbnailColour[0],
                                                       kThumbnailColour[1], kThumbnailColour[2])
                                         : RgbPicture{};
        const std::string path =
            folder
                .WriteFile("photo.jpg", EncodeCameraJpeg(FlatPicture(c.photoWidth, c.photoHeight, kPhotoColour[0],
                                                                     kPhotoColour[1], kPhotoColour[2]),
                                                         thumbnail))
                .string();
        const Thumbnail result = LoadThumbnail(path, c.size);
        ASSERT_TRUE(Succeeded(result.error));
        EXPECT_EQ(result.source, c.expectedSource);
        EXPECT_EQ(result.image.width, c.expectedWidth);
        EXPECT_EQ(result.image.height, c.expectedHeight);
        EXPECT_EQ(result.photoWidth, c.photoWidth);
        EXPECT_EQ(result.photoHeight, c.photoHeight);
        if (!result.image.Empty())
            ExpectColour(PixelAt(result.image, result.image.width / 2, result.image.height / 2),
                         c.expectedSource == ThumbnailSource::ExifThumbnail ? kThumbnailColour : kPhotoColour,
                         "centre");
    }
}

struct OrientationCase {
    int orientation;
    // Where the stored picture's left (red) half ends up, seen upright.
    enum class Side { Left, Right, Top, Bottom } redSide;
};

TEST(LoadThumbnail, TurnsThePictureUprightAsItsOrientationSays) {
    constexpr Rgb kRed{220, 30, 30};
    constexpr Rgb kBlue{30, 30, 220};
    using Side = OrientationCase::Side;
    const OrientationCase cases[] = {
        {1, Side::Left}, {2, Side::Right}, {3, Side::Right}, {4, Side::Left},
        {5, Side::Top},  {6, Side::Top},   {7, Side::Bottom}, {8, Side::Bottom},
    };
    TemporaryFolder folder;
    // Both ways of making the thumbnail are turned: from the camera's thumbnail and from the photo.
    for (const bool withCameraThumbnail : {true, false}) {
        for (const OrientationCase& c : cases) {
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) +
                         (withCameraThumbnail ? ", camera thumbnail" : ", decoded"));
            const RgbPicture thumbnail = withCameraThumbnail ? HalvesPicture(160, 80, kRed, kBlue) : RgbPicture{};
            const std::string path =
                folder
                    .WriteFile("turned.jpg",
                               EncodeCameraJpeg(HalvesPicture(800, 400, kRed, kBlue), thumbnail, c.orientation))
                    .string();
            const Thumbnail result = LoadThumbnail(path, 128);
            ASSERT_TRUE(Succeeded(result.error));
            EXPECT_EQ(result.source,
                      withCameraThumbnail ? ThumbnailSource::ExifThumbnail : ThumbnailSource::ScaledDecode);
            const bool quarterTurn = c.orientation >= 5;
            ASSERT_EQ(result.image.width, quarterTurn ? 64 : 128);
            ASSERT_EQ(result.image.height, quarterTurn ? 128 : 64);
            EXPECT_EQ(result.photoWidth, quarterTurn ? 400 : 800);
            const int w = result.image.width, h = result.image.height;
            Rgb red{}, blue{};
            switch (c.redSide) {
            case Side::Left: red = PixelAt(result.image, w / 4, h / 2); blue = PixelAt(result.image, 3 * w / 4, h / 2); break;
            case Side::Right: red = PixelAt(result.image, 3 * w / 4, h / 2); blue = PixelAt(result.image, w / 4, h / 2); break;
            case Side::Top: red = PixelAt(result.image, w / 2, h / 4); blue = PixelAt(result.image, w / 2, 3 * h / 4); break;
            case Side::Bottom: red = PixelAt(result.image, w / 2, 3 * h / 4); blue = PixelAt(result.image, w / 2, h / 4); break;
            }
            ExpectColour(red, kRed, "red half");
            ExpectColour(blue, kBlue, "blue half");
        }
    }
}

TEST(LoadThumbnail, TellsWhyNoThumbnailCouldBeMade) {
    TemporaryFolder folder;
    const std::string text = folder.WriteFile("notes.jpg", "these are not the bytes of a photo").string();
    const Thumbnail notJpeg = LoadThumbnail(text, 128);
    EXPECT_EQ(notJpeg.error, ImageError::NotJpeg);
    EXPECT_TRUE(notJpeg.image.Empty());

    const Thumbnail missing = LoadThumbnail((folder.Path() / "missing.jpg").string(), 128);
    EXPECT_EQ(missing.error, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(missing.image.Empty());

    const Thumbnail aFolder = LoadThumbnail(folder.Path().string(), 128);
    EXPECT_EQ(aFolder.error, std::errc::is_a_directory);

    const std::string headerOnly =
        folder.WriteFile("header.jpg", EncodeCameraJpeg(testing::PhotoLikePicture(640, 480), RgbPicture{}).substr(0, 400))
            .string();
    EXPECT_TRUE(LoadThumbnail(headerOnly, 128).error) << "a file cut inside its header gives no thumbnail";
}

TEST(LoadThumbnail, ShowsWhatACutShortPhotoHoldsAndSaysItIsDamaged) {
    TemporaryFolder folder;
    const std::string photo = EncodeCameraJpeg(testing::PhotoLikePicture(1024, 768), RgbPicture{});
    const std::string path = folder.WriteFile("cut.jpg", photo.substr(0, photo.size() * 2 / 3)).string();
    const Thumbnail result = LoadThumbnail(path, 128);
    EXPECT_EQ(result.error, ImageError::Damaged);
    EXPECT_EQ(result.image.width, 128);
    EXPECT_EQ(result.image.height, 96);
}

TEST(LoadThumbnail, FallsBackToThePhotoWhenTheCameraThumbnailIsBroken) {
    TemporaryFolder folder;
    const std::string photo = EncodeCameraJpeg(
        FlatPicture(640, 480, kPhotoColour[0], kPhotoColour[1], kPhotoColour[2]),
        FlatPicture(160, 120, kThumbnailColour[0], kThumbnailColour[1], kThumbnailColour[2]));
    // Overwrite the thumbnail's bytes (its data follows the small EXIF block) with zeros.
    std::string broken = photo;
    const std::size_t thumbnailStart = broken.find("\xFF\xD8", 2);
    ASSERT_NE(thumbnailStart, std::string::npos);
    for (std::size_t i = thumbnailStart; i < thumbnailStart + 200; ++i)
        broken[i] = '\0';
    const Thumbnail result = LoadThumbnail(folder.WriteFile("broken.jpg", broken).string(), 128);
    ASSERT_TRUE(Succeeded(result.error));
    EXPECT_EQ(result.source, ThumbnailSource::ScaledDecode);
    ExpectColour(PixelAt(result.image, 64, 48), kPhotoColour, "centre");
}

}  // namespace
}  // namespace snapkeep

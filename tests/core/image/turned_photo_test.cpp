// Lossless transforms of photos whose EXIF orientation turns them when shown: the command acts
// on the picture as shown, and the written photo, its orientation and its thumbnail agree.
#include <gtest/gtest.h>

#include <string>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_values.h"
#include "core/image/jpeg_transformer.h"
#include "core/image/thumbnail_loader.h"
#include "support/error_code_assertions.h"
#include "support/jpeg_fixture.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using testing::Corner;
using testing::Succeeded;

// The photo as shown: 64 × 32 with its top-left 16 × 16 block bright; its thumbnail the same at
// half the size. Both sides are whole numbers of blocks, so no edge block is left behind.
constexpr int kWidth = 64;
constexpr int kHeight = 32;

std::string PhotoShownUpright(int orientation) {
    return testing::EncodeCameraJpeg(
        testing::StoredForOrientation(testing::CornerPicture(kWidth, kHeight, 16), orientation),
        testing::StoredForOrientation(testing::CornerPicture(kWidth / 2, kHeight / 2, 8), orientation), orientation);
}

// Where the bright top-left corner of the picture as shown goes, and whether its sides change.
struct Expected {
    int code;
    Corner corner;
    bool turnsSides;
};
const Expected kCommands[] = {
    {TransformFlipHorizontal, Corner::TopRight, false}, {TransformFlipVertical, Corner::BottomLeft, false},
    {TransformTranspose, Corner::TopLeft, true},        {TransformTransverse, Corner::BottomRight, true},
    {TransformRotate90, Corner::TopRight, true},        {TransformRotate180, Corner::BottomRight, false},
    {TransformRotate270, Corner::BottomLeft, true},
};

testing::RgbPicture AsPicture(const RgbImage& image) { return {image.width, image.height, image.rgb}; }

TEST(TurnedPhoto, EveryOrientationAndCommandShowsTheShownPictureTransformed) {
    testing::TemporaryFolder folder;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const std::string source = PhotoShownUpright(orientation);
        for (const Expected& command : kCommands) {
            SCOPED_TRACE("orientation " + std::to_string(orientation) + ", code " + std::to_string(command.code));
            std::string result;
            ASSERT_TRUE(Succeeded(TransformJpegData(command.code, source, result)));
            const std::string path = folder.WriteFile("turned.jpg", result).string();

            CExifReader reader;
            ASSERT_TRUE(reader.ReadEntries(path));
            EXPECT_EQ(exif::Orientation(reader.GetEntries()), 1);
            EXPECT_EQ(exif::MakeText(reader.GetEntries()), "Snapkeep");

            // Orientation 1: the pixels as written are the picture as shown.
            const testing::RgbPicture written = testing::DecodeJpeg(result);
            EXPECT_EQ(written.width, command.turnsSides ? kHeight : kWidth);
            EXPECT_EQ(written.height, command.turnsSides ? kWidth : kHeight);
            EXPECT_STREQ(CornerName(testing::BrightCorner(written, 8)), CornerName(command.corner));

            // The thumbnail the folder view takes is the camera's, and shows the same.
            const Thumbnail thumbnail = LoadThumbnail(path, kWidth / 2);
            ASSERT_TRUE(Succeeded(thumbnail.error));
            EXPECT_EQ(thumbnail.source, ThumbnailSource::ExifThumbnail);
            EXPECT_STREQ(CornerName(testing::BrightCorner(AsPicture(thumbnail.image), 4)),
                         CornerName(command.corner));
        }
    }
}

TEST(TurnedPhoto, AThumbnailThatCannotBeTurnedIsUnlinked) {
    const std::string goodThumbnail = testing::EncodeJpeg(testing::CornerPicture(16, 32, 8));
    const struct {
        const char* name;
        std::string thumbnail;
    } cases[] = {
        {"not a JPEG", "this is no picture at all"},
        {"cut short", goodThumbnail.substr(0, goodThumbnail.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string payload = testing::ExifPayloadWithThumbnail(c.thumbnail, 6);
        const std::string source = testing::InsertSegment(
            testing::EncodeJpeg(testing::StoredForOrientation(testing::CornerPicture(kWidth, kHeight, 16), 6),
                                {92, testing::Sampling::Yuv420, false}),
            2, 0xE1, payload);
        std::string result;
        ASSERT_TRUE(Succeeded(TransformJpegData(TransformRotate180, source, result)));
        CExifReader reader;
        ASSERT_TRUE(reader.ProcessBytes("turned.jpg", result));
        EXPECT_EQ(exif::Orientation(reader.GetEntries()), 1);
        EXPECT_FALSE(exif::Ifd1Thumbnail(reader.GetEntries()).has_value());
        EXPECT_STREQ(CornerName(testing::BrightCorner(testing::DecodeJpeg(result), 8)), "bottom right");
    }
}

}  // namespace
}  // namespace snapkeep

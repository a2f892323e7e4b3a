#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/image/lossless_transform.h"
#include "core/image/rgb_image.h"
#include "picture_rows.h"

namespace snapkeep {
namespace {

// A 3 × 2 picture whose pixels carry the names a–f row by row, so that every way of turning
// and mirroring it gives other rows.
RgbImage NamedPicture() {
    RgbImage picture;
    picture.width = 3;
    picture.height = 2;
    for (char name = 'a'; name <= 'f'; ++name)
        picture.rgb.insert(picture.rgb.end(), 3, static_cast<std::uint8_t>(name));
    return picture;
}

using testing::RowsOf;

struct Position {
    int x;
    int y;
};

// Where the result's pixel (x, y) comes from in a width × height source, as the JPEG library
// describes each transform.
Position SourceOf(int code, int x, int y, int width, int height) {
    switch (code) {
        case TransformFlipHorizontal: return {width - 1 - x, y};
        case TransformFlipVertical: return {x, height - 1 - y};
        case TransformTranspose: return {y, x};
        case TransformTransverse: return {width - 1 - y, height - 1 - x};
        case TransformRotate90: return {y, height - 1 - x};
        case TransformRotate180: return {width - 1 - x, height - 1 - y};
        case TransformRotate270: return {width - 1 - y, x};
        default: return {x, y};
    }
}

RgbImage Apply(int code, const RgbImage& source) {
    const bool turnsSides = code == TransformTranspose || code == TransformTransverse || code == TransformRotate90 ||
                            code == TransformRotate270;
    RgbImage result;
    result.width = turnsSides ? source.height : source.width;
    result.height = turnsSides ? source.width : source.height;
    result.rgb.resize(source.rgb.size());
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            const Position from = SourceOf(code, x, y, source.width, source.height);
            std::copy_n(source.Pixel(from.x, from.y), 3, result.Pixel(x, y));
        }
    }
    return result;
}

TEST(LosslessTransform, ComposingIsDoingOneAfterTheOther) {
    const RgbImage picture = NamedPicture();
    for (int first = TransformNone; first <= TransformRotate270; ++first) {
        for (int second = TransformNone; second <= TransformRotate270; ++second) {
            SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
            const int composed = ComposeTransforms(first, second);
            EXPECT_EQ(RowsOf(Apply(composed, picture)), RowsOf(Apply(second, Apply(first, picture))));
        }
    }
}

TEST(LosslessTransform, EachOrientationIsStoodUprightAsTheViewerDoes) {
    const RgbImage picture = NamedPicture();
    for (int orientation = 0; orientation <= 9; ++orientation) {
        SCOPED_TRACE(orientation);
        EXPECT_EQ(RowsOf(Apply(UprightTransformOf(orientation), picture)), RowsOf(TurnUpright(picture, orientation)));
    }
}

TEST(LosslessTransform, TheStoredTransformShowsTheShownPictureTransformed) {
    // Written with orientation 1, the stored pixels given the stored transform must look as the
    // picture as shown looks after the transform asked for.
    const RgbImage stored = NamedPicture();
    for (int orientation = 1; orientation <= 8; ++orientation) {
        for (int code = TransformFlipHorizontal; code <= TransformRotate270; ++code) {
            SCOPED_TRACE("orientation " + std::to_string(orientation) + ", code " + std::to_string(code));
            EXPECT_EQ(RowsOf(Apply(StoredTransformFor(orientation, code), stored)),
                      RowsOf(Apply(code, TurnUpright(stored, orientation))));
        }
    }
    // Stored sideways and mirrored left to right as shown: a mirror along the diagonal.
    EXPECT_EQ(StoredTransformFor(6, TransformFlipHorizontal), TransformTranspose);
    // Stored upside down and turned a half: nothing to do to the pixels.
    EXPECT_EQ(StoredTransformFor(3, TransformRotate180), TransformNone);
}

}  // namespace
}  // namespace snapkeep

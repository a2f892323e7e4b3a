/*
 * Checks that orientation values 1..8 turn a stored picture upright, and that the RGB image and
 * the bottom-up Dib24 give the same result. Each pixel of a 3 × 2 picture carries a letter in all
 * three channels, so reading the upright picture back as rows of letters shows where every pixel
 * went. Orientations 5..8 swap width and height, and values outside 1..8 leave positions as they
 * are.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/image/dib24.h"
#include "core/image/dib_orientation.h"
#include "core/image/exif_orientation.h"
#include "core/image/rgb_image.h"
#include "picture_rows.h"

namespace snapkeep {
namespace {

// A stored picture of 3 × 2 pixels named a–f row by row, and how it stands upright for each
// orientation value, as rows of names.
//     a b c
//     d e f
struct UprightCase {
    int orientation;
    std::vector<std::string> rows;
};
// Orientation 6, for example, puts the bottom-left pixel d at the start of the top row, a quarter
// turn clockwise; orientations 5..8 give three rows of two.
const UprightCase kCases[] = {
    {1, {"abc", "def"}},       {2, {"cba", "fed"}},       {3, {"fed", "cba"}},       {4, {"def", "abc"}},
    {5, {"ad", "be", "cf"}},   {6, {"da", "eb", "fc"}},   {7, {"fc", "eb", "da"}},   {8, {"cf", "be", "ad"}},
};
constexpr int kPictureWidth = 3;
constexpr int kPictureHeight = 2;

// Each pixel carries its name in all three channels.
char NameAt(int x, int y) {
    // The index y × 3 + x gives the letters a to f in row order.
    return static_cast<char>('a' + y * kPictureWidth + x);
}

using testing::RowsOf;

// The rows are read top-down as they are shown, so the first string comes from the last memory
// row; only the first channel of each pixel is read.
std::vector<std::string> RowsOf(const Dib24& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* row = picture.Row(picture.Height() - 1 - y);  // memory rows run bottom-up
        std::string names;
        for (int x = 0; x < picture.Width(); ++x)
            names += static_cast<char>(row[3 * x]);
        rows.push_back(names);
    }
    return rows;
}

TEST(ExifOrientation, BothPictureTypesStandUprightAlike) {
    for (const UprightCase& c : kCases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        // Swapping sides must hold for exactly the orientations 5..8 in the table.
        EXPECT_EQ(OrientationSwapsSides(c.orientation), c.orientation >= 5);

        RgbImage rgb;
        rgb.width = kPictureWidth;
        rgb.height = kPictureHeight;
        rgb.rgb.resize(kPictureWidth * kPictureHeight * 3);
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                for (int channel = 0; channel < 3; ++channel)
                    rgb.Pixel(x, y)[channel] = static_cast<std::uint8_t>(NameAt(x, y));
        // The RGB version gives back the turned picture, while the Dib24 version below turns in
        // place and reports success.
        EXPECT_EQ(RowsOf(TurnUpright(rgb, c.orientation)), c.rows);

        Dib24 dib;
        ASSERT_TRUE(CreateDibSection24(dib, kPictureWidth, kPictureHeight));
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                for (int channel = 0; channel < 3; ++channel)
                    dib.Row(kPictureHeight - 1 - y)[3 * x + channel] = static_cast<std::uint8_t>(NameAt(x, y));
        ASSERT_TRUE(TurnUpright(dib, c.orientation));
        EXPECT_EQ(RowsOf(dib), c.rows);
    }
}

TEST(ExifOrientation, ValuesOutsideTheTableLeaveThePictureAsItIs) {
    for (const int orientation : {0, 9, -1}) {
        SCOPED_TRACE(orientation);
        EXPECT_FALSE(OrientationSwapsSides(orientation));
        // StoredPixelOf maps an upright position to its stored one; for these values it returns
        // (2, 1) unchanged.
        const PixelPosition position = StoredPixelOf(orientation, 2, 1, kPictureWidth, kPictureHeight);
        EXPECT_EQ(position.x, 2);
        EXPECT_EQ(position.y, 1);
    }
}

}  // namespace
}  // namespace snapkeep

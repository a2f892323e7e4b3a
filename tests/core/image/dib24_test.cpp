/*
 * Checks the 24-bit picture buffer: each row is three bytes a pixel rounded up to a multiple of
 * four, creation fills pixels and padding with zero, creating again replaces the old contents even
 * when the stride stays the same, and a width or height of zero or below fails and leaves the
 * buffer empty.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/image/dib24.h"

namespace snapkeep {
namespace {

TEST(Dib24, StrideIsThreeBytesAPixelPaddedToFour) {
    // Width 101 needs 303 bytes, which round up to 304; width 4 needs exactly 12, so it has no
    // padding.
    const std::pair<int, std::size_t> cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {100, 300}, {101, 304}};
    for (auto [width, stride] : cases)
        EXPECT_EQ(Dib24::StrideFor(width), stride) << width;
}

TEST(Dib24, CreatedPictureIsBlackWithZeroPadding) {
    Dib24 dib;
    ASSERT_TRUE(CreateDibSection24(dib, 101, 3));
    EXPECT_EQ(dib.Width(), 101);
    EXPECT_EQ(dib.Height(), 3);
    EXPECT_EQ(dib.SizeInBytes(), 304u * 3);
    for (std::size_t index = 0; index < dib.SizeInBytes(); ++index)
        ASSERT_EQ(dib.Bits()[index], 0) << index;
    // Row 2 starts two strides in, at byte 608, so rows follow one another at the padded stride
    // with no gap.
    EXPECT_EQ(dib.Row(2), dib.Bits() + 2 * 304);
}

TEST(Dib24, CreatingReplacesTheOldPicture) {
    Dib24 dib;
    ASSERT_TRUE(CreateDibSection24(dib, 4, 4));
    dib.Bits()[0] = 9;
    ASSERT_TRUE(CreateDibSection24(dib, 2, 5));
    EXPECT_EQ(dib.Width(), 2);
    EXPECT_EQ(dib.Height(), 5);
    EXPECT_EQ(dib.Bits()[0], 0);
}

TEST(Dib24, CreatingTheSameSizeAgainBlanksIt) {
    Dib24 dib;
    ASSERT_TRUE(CreateDibSection24(dib, 4, 3));
    std::fill(dib.Bits(), dib.Bits() + dib.SizeInBytes(), 0x5A);
    ASSERT_TRUE(CreateDibSection24(dib, 3, 3));  // same stride, narrower
    EXPECT_EQ(dib.Width(), 3);
    for (std::size_t index = 0; index < dib.SizeInBytes(); ++index)
        ASSERT_EQ(dib.Bits()[index], 0) << index;
}

TEST(Dib24, SizesThatCannotBeCreatedLeaveItEmpty) {
    // A 2 × 2 picture is created first so that each case shows a failed creation clearing an
    // existing picture, not just a fresh one staying empty.
    for (auto [width, height] : {std::pair{0, 5}, {5, 0}, {-1, 3}, {3, -7}}) {
        Dib24 dib;
        ASSERT_TRUE(CreateDibSection24(dib, 2, 2));
        EXPECT_FALSE(CreateDibSection24(dib, width, height)) << width << "x" << height;
        EXPECT_TRUE(dib.Empty());
        EXPECT_EQ(dib.Width(), 0);
        EXPECT_EQ(dib.Height(), 0);
    }
}

}  // namespace
}  // namespace snapkeep

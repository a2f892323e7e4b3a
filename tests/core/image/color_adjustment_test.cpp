/*
 * Tests integer colour conversion and the colour adjuster, where hue, saturation and value each
 * run from 0 to 255 and a full hue turn is 256 steps. Table tests pin exact results of RgbToHsv
 * and HsvToRgb, and round-trip tests bound how far the pair drifts. The ColorAdjuster tests
 * compare Adjust against ReferenceAdjust, which converts to HSV, shifts hue by degrees times
 * 256/360, scales saturation and value by a percentage, caps at 255 and converts back. A last test
 * checks the BGR row helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/image/color_adjustment.h"

namespace snapkeep {
namespace {

// One colour written both ways, so a single table serves both conversion directions.
struct HsvCase {
    int red, green, blue;
    int hue, saturation, value;
};

class RgbToHsvTable : public ::testing::TestWithParam<HsvCase> {};

TEST_P(RgbToHsvTable, GivesTheIntegerHsv) {
    const HsvCase& c = GetParam();
    const Hsv hsv = RgbToHsv(c.red, c.green, c.blue);
    EXPECT_EQ(hsv.hue, c.hue);
    EXPECT_EQ(hsv.saturation, c.saturation);
    EXPECT_EQ(hsv.value, c.value);
}

// Red, green and blue sit a third of the turn apart at 0, 85 and 171. For (200, 100, 50) the
// spread is 150, so saturation is 150 × 255 / 200 = 191.25, which truncates to 191.
INSTANTIATE_TEST_SUITE_P(Colours, RgbToHsvTable,
                         ::testing::Values(HsvCase{255, 0, 0, 0, 255, 255}, HsvCase{0, 255, 0, 85, 255, 255},
                                           HsvCase{0, 0, 255, 171, 255, 255},
                                           // A tie of red with blue takes the red branch: x = -1.
                                           HsvCase{255, 0, 255, 213, 255, 255},
                                           // A tie of red with green takes the red branch: x = 1.
                                           HsvCase{255, 255, 0, 43, 255, 255}, HsvCase{200, 100, 50, 14, 191, 200},
                                           HsvCase{100, 100, 100, 0, 0, 100}, HsvCase{0, 0, 0, 0, 0, 0},
                                           HsvCase{1, 0, 0, 0, 255, 1}));

class HsvToRgbTable : public ::testing::TestWithParam<HsvCase> {};

TEST_P(HsvToRgbTable, GivesTheIntegerRgb) {
    const HsvCase& c = GetParam();
    const Rgb rgb = HsvToRgb(c.hue, c.saturation, c.value);
    EXPECT_EQ(rgb.red, c.red);
    EXPECT_EQ(rgb.green, c.green);
    EXPECT_EQ(rgb.blue, c.blue);
}

// Going back from (14, 191, 200) gives blue 51 rather than 50, so a round trip is not always
// exact.
INSTANTIATE_TEST_SUITE_P(Sectors, HsvToRgbTable,
                         ::testing::Values(HsvCase{255, 0, 0, 0, 255, 255},     // sector 0
                                           HsvCase{1, 255, 0, 85, 255, 255},    // sector 1, f = 2
                                           HsvCase{253, 255, 0, 43, 255, 255},  // sector 1, f = 254
                                           HsvCase{0, 255, 255, 128, 255, 255}, // sector 3, f = 256
                                           HsvCase{200, 100, 51, 14, 191, 200}, // sector 0 with rounding
                                           HsvCase{100, 100, 100, 0, 0, 100},   // grey
                                           HsvCase{255, 0, 5, 255, 255, 255}));  // sector 5, f = 6

// With zero saturation the hue is 0 and each channel must equal the value, for every level from 0
// to 255.
TEST(HsvRoundTrip, GreyPixelsComeBackExactly) {
    for (int level = 0; level <= 255; ++level) {
        const Hsv hsv = RgbToHsv(level, level, level);
        ASSERT_EQ(hsv.hue, 0);
        ASSERT_EQ(hsv.saturation, 0);
        const Rgb rgb = HsvToRgb(hsv.hue, hsv.saturation, hsv.value);
        ASSERT_EQ(rgb.red, level);
        ASSERT_EQ(rgb.green, level);
        ASSERT_EQ(rgb.blue, level);
    }
}

TEST(HsvRoundTrip, StaysWithinRoundingOfTheColourAndInRange) {
    // The steps 15, 17 and 51 all divide 255, so each loop reaches both ends of the range. The
    // tolerance of 8 allows for the rounding seen in the tables.
    for (int red = 0; red < 256; red += 15) {
        for (int green = 0; green < 256; green += 17) {
            for (int blue = 0; blue < 256; blue += 51) {
                const Hsv hsv = RgbToHsv(red, green, blue);
                ASSERT_GE(hsv.hue, 0);
                ASSERT_LE(hsv.hue, 255);
                const Rgb rgb = HsvToRgb(hsv.hue, hsv.saturation, hsv.value);
                EXPECT_NEAR(rgb.red, red, 8) << red << "," << green << "," << blue;
                EXPECT_NEAR(rgb.green, green, 8) << red << "," << green << "," << blue;
                EXPECT_NEAR(rgb.blue, blue, 8) << red << "," << green << "," << blue;
            }
        }
    }
}

// A zero adjustment still converts to HSV and back, so the input (200, 100, 50) comes out as (200,
// 100, 51).
TEST(ColorAdjuster, ZeroChangeStillGoesThroughTheRoundTrip) {
    const ColorAdjuster adjuster(ColorAdjustment{0, 0, 0});
    const Rgb rgb = adjuster.Adjust(200, 100, 50);
    EXPECT_EQ(rgb.red, 200);
    EXPECT_EQ(rgb.green, 100);
    EXPECT_EQ(rgb.blue, 51);
}

TEST(ColorAdjuster, HueMinus180WrapsBelowZero) {
    // Red has hue 0; -180 degrees is -128 steps, which wraps to 128 (cyan).
    const ColorAdjuster adjuster(ColorAdjustment{-180, 0, 0});
    const Rgb rgb = adjuster.Adjust(255, 0, 0);
    EXPECT_EQ(rgb.red, 0);
    EXPECT_EQ(rgb.green, 255);
    EXPECT_EQ(rgb.blue, 255);
}

// A grey has saturation 0, and 0 scaled by any percentage stays 0, so no hue shift can tint it.
TEST(ColorAdjuster, GreyKeepsHueAndSaturationWhateverTheShift) {
    for (int hue : {-180, -90, 45, 180}) {
        const ColorAdjuster adjuster(ColorAdjustment{hue, 100, 0});
        const Rgb rgb = adjuster.Adjust(90, 90, 90);
        EXPECT_EQ(rgb.red, 90);
        EXPECT_EQ(rgb.green, 90);
        EXPECT_EQ(rgb.blue, 90);
    }
}

TEST(ColorAdjuster, SaturationAndValueAreCappedAt255) {
    // Value 200 × 1.5 = 300 is capped; saturation 191 × 2 = 382 is capped.
    const ColorAdjuster adjuster(ColorAdjustment{0, 100, 50});
    const Rgb rgb = adjuster.Adjust(200, 100, 50);
    // After both caps the expected colour is the sector-0 hue 14 at full saturation and value.
    const Rgb expected = HsvToRgb(14, 255, 255);
    EXPECT_EQ(rgb.red, expected.red);
    EXPECT_EQ(rgb.green, expected.green);
    EXPECT_EQ(rgb.blue, expected.blue);
}

// The adjustment written out step by step with the plain conversions.
Rgb ReferenceAdjust(const ColorAdjustment& adjustment, int red, int green, int blue) {
    const Hsv hsv = RgbToHsv(red, green, blue);
    // The factor is 256/360, which turns degrees into hue steps. The cast truncates toward zero
    // before the mask, so 97 degrees gives 68.98, then 68. For -180 degrees the sum is -128, and
    // masking with 0xFF wraps it to 128.
    const int hue = static_cast<int>(hsv.hue + adjustment.hue * 0.7111111111111111) & 0xFF;
    // The adjustment is a percentage change: -100 gives a factor of 0, 0 keeps the value, and 100
    // doubles it before the cap of 255.
    const int saturation = std::min(static_cast<int>(hsv.saturation * ((adjustment.saturation + 100) * 0.01)), 255);
    const int value = std::min(static_cast<int>(hsv.value * ((adjustment.value + 100) * 0.01)), 255);
    return HsvToRgb(hue, saturation, value);
}

TEST(ColorAdjuster, MatchesTheStepByStepArithmeticEverywhere) {
    for (const ColorAdjustment& adjustment :
         {ColorAdjustment{0, 0, 0}, ColorAdjustment{0, 40, 10}, ColorAdjustment{-180, -100, 100},
          ColorAdjustment{97, -33, -71}, ColorAdjustment{180, 100, -100}}) {
        const ColorAdjuster adjuster(adjustment);
        for (int red = 0; red < 256; red += 3) {
            for (int green = 0; green < 256; green += 5) {
                // The blue step varies from 1 to 7 with red and green, so each row samples
                // different blue values.
                for (int blue = 0; blue < 256; blue += 1 + (red + green) % 7) {
                    const Rgb expected = ReferenceAdjust(adjustment, red, green, blue);
                    const Rgb actual = adjuster.Adjust(red, green, blue);
                    ASSERT_EQ(actual.red, expected.red) << red << "," << green << "," << blue;
                    ASSERT_EQ(actual.green, expected.green) << red << "," << green << "," << blue;
                    ASSERT_EQ(actual.blue, expected.blue) << red << "," << green << "," << blue;
                }
            }
        }
    }
}

TEST(ColorAdjuster, EverySpreadAndNumeratorOfEachBranchMatches) {
    // With one channel at 255 the other two run through every spread and numerator of that
    // channel's branch (ties with red stay in the red branch).
    for (const ColorAdjustment& adjustment : {ColorAdjustment{0, 0, 0}, ColorAdjustment{45, 20, -10}}) {
        const ColorAdjuster adjuster(adjustment);
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                // Capping the other channels at 254 keeps the green and blue cases from tying with
                // red, which would send them to the red branch. In the blue case it also keeps
                // green below blue.
                const int cases[3][3] = {{255, first, second}, {std::min(first, 254), 255, second},
                                         {std::min(first, 254), std::min(second, 254), 255}};
                for (const auto& rgb : cases) {
                    const Rgb expected = ReferenceAdjust(adjustment, rgb[0], rgb[1], rgb[2]);
                    const Rgb actual = adjuster.Adjust(rgb[0], rgb[1], rgb[2]);
                    // All three channels are checked in one assertion, so a mismatch among the
                    // 393,216 checks reports one line naming the colour.
                    ASSERT_TRUE(actual.red == expected.red && actual.green == expected.green &&
                                actual.blue == expected.blue)
                        << rgb[0] << "," << rgb[1] << "," << rgb[2];
                }
            }
        }
    }
}

TEST(ColorAdjuster, BgrRowsAreReorderedOrKept) {
    // The BGR pixel (50, 100, 200) has maximum channel 200, so it turns into grey 200, and pure
    // red turns into grey 255. Because every output pixel is grey, the RGB and BGR outputs must
    // match byte for byte. The last argument is the number of pixels.
    const ColorAdjuster adjuster(ColorAdjustment{0, -100, 0});  // saturation 0: every pixel turns grey
    const std::uint8_t bgr[6] = {50, 100, 200, 0, 0, 255};
    std::uint8_t rgbOut[6];
    std::uint8_t bgrOut[6];
    adjuster.BgrToAdjustedRgb(bgr, rgbOut, 2);
    adjuster.BgrToAdjustedBgr(bgr, bgrOut, 2);
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(rgbOut[index], index < 3 ? 200 : 255) << index;
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(bgrOut[index], rgbOut[index]) << index;
}

}  // namespace
}  // namespace snapkeep

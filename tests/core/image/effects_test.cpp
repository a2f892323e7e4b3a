/*
 * Tests the image effects run through CPhotoImage (sharpen, soft, pencil, auto-levels and the
 * colour adjustment) and how their parameters are checked. Each test sets a source picture, an
 * effect kind and parameters, calls ApplyEffect and reads the work picture, which the effect
 * writes while the source stays as it was. The 3×3 filters are compared with plain reference loops
 * that sum each channel over the neighbourhood, truncate and clamp, and leave the one-pixel border
 * black, while the colour adjustment covers every pixel. Widths such as 101 and 37 give rows with
 * padding, and that padding must stay zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/image/effects.h"
#include "core/image/photo_image.h"
#include "dib_helpers.h"
#include "support/error_code_assertions.h"

namespace snapkeep {
namespace {

using testing::Bgr;
using testing::FlatDib;
using testing::MakeDib;
using testing::PaddingIsZero;
using testing::PixelAt;
using testing::Succeeded;

// True for a pixel in the outermost row or column, where a 3×3 neighbourhood would reach outside
// the picture; the filter tests expect black there.
bool IsBorder(const Dib24& dib, int x, int y) {
    return x == 0 || y == 0 || x == dib.Width() - 1 || y == dib.Height() - 1;
}

// Runs one effect of a fresh image on the given source and returns the work picture's image.
struct Rendered {
    CPhotoImage image;
    const Dib24& Work() const { return image.Work(); }
};

// The kind passed here is set last, so it replaces any kind the test set earlier, while parameters
// set earlier are kept.
void Render(Rendered& rendered, Dib24 source, int kind) {
    rendered.image.SetSource(std::move(source));
    rendered.image.SetEffectKind(kind);
    EXPECT_TRUE(Succeeded(rendered.image.ApplyEffect()));
}

// Interior pixels take `interior`, border pixels are black.
void ExpectInteriorAndBlackBorder(const Dib24& work, Bgr interior) {
    for (int y = 0; y < work.Height(); ++y) {
        for (int x = 0; x < work.Width(); ++x) {
            const Bgr expected = IsBorder(work, x, y) ? Bgr{0, 0, 0} : interior;
            ASSERT_EQ(PixelAt(work, x, y), expected) << "x " << x << " y " << y;
        }
    }
}

// One row of the flat-picture table: a test name, the effect kind, the two effect values, the grey
// of the whole source and the grey expected at every interior pixel.
struct FlatCase {
    const char* name;
    int kind;
    int a, b;
    int grey;
    int interior;
};

class FlatPictureEffects : public ::testing::TestWithParam<FlatCase> {};

TEST_P(FlatPictureEffects, FillTheInteriorAndLeaveABlackBorder) {
    const FlatCase& c = GetParam();
    Rendered rendered;
    // The kind is set before the parameters because SetEffectParams checks and uses the values
    // according to the current kind, as ResultByEffectKind shows.
    rendered.image.SetEffectKind(c.kind);
    rendered.image.SetEffectParams(c.a, c.b, 0);
    // Width 101: every row carries one byte of padding.
    Render(rendered, FlatDib(101, 7, c.grey), c.kind);
    ExpectInteriorAndBlackBorder(rendered.Work(), {c.interior, c.interior, c.interior});
    EXPECT_TRUE(PaddingIsZero(rendered.Work()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FlatPictureEffects,
    ::testing::Values(
        // Sharpen with a = b = 0: centre 2, edge neighbours -0.3: 200 - 120.
        FlatCase{"Sharpen", EffectSharpen, 0, 0, 100, 80},
        // Sharpen at its strongest: centre 3.5, neighbours -0.5: 350 - 200.
        FlatCase{"SharpenStrong", EffectSharpen, 100, 100, 100, 150},
        // Soft: 9 × 0.11 × 150 = 148.5, truncated.
        FlatCase{"Soft", EffectSoft, 0, 0, 150, 148},
        // Pencil: no edge on a flat picture, density 0: white.
        FlatCase{"PencilFlat", EffectPencil, 100, 0, 120, 255},
        // Pencil with density 50: a grey of 40 is dark.
        FlatCase{"PencilDark", EffectPencil, 100, 50, 40, 0},
        // Pencil with density 50: a grey of 50 is not below it.
        FlatCase{"PencilLight", EffectPencil, 100, 50, 50, 255},
        // Auto-correct: a constant channel maps to 0.
        FlatCase{"AutoLevelConstant", EffectAutoLevel, 0, 0, 80, 0}),
    [](const ::testing::TestParamInfo<FlatCase>& info) { return std::string(info.param.name); });

// Without SetEffectParams the sharpen kernel has centre 3.5 and edge neighbours -0.5, the same
// kernel that values 100, 100 give in the table above.
TEST(Sharpen, DefaultKernelBeforeAnyParameters) {
    Rendered rendered;
    Render(rendered, FlatDib(5, 5, 100), EffectSharpen);  // 3.5 × 100 - 4 × 0.5 × 100
    ExpectInteriorAndBlackBorder(rendered.Work(), {150, 150, 150});
}

// The kernel for values 0, 0 is centre 2 with edge neighbours -0.3, applied along memory row 1.
TEST(Sharpen, VerticalEdgeIsOvershotAndClamped) {
    Rendered rendered;
    rendered.image.SetEffectParams(0, 0, 0);
    // Columns 0..2 black, 3..5 at 200.
    Render(rendered, MakeDib(6, 3, [](int x, int) { return x < 3 ? Bgr{0, 0, 0} : Bgr{200, 200, 200}; }),
           EffectSharpen);
    // At x = 4 all four neighbours are 200, so 400 - 240 = 160; at x = 3 only the left neighbour
    // is black, so 400 - 180 = 220; x = 5 is border and stays 0.
    const int expected[6] = {0, 0, 0, 220, 160, 0};  // x = 2: 0 - 60 clamps to 0; x = 3: 400 - 180
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(PixelAt(rendered.Work(), x, 1)[1], expected[x]) << x;
}

TEST(Sharpen, ChannelsAreFilteredSeparately) {
    Rendered rendered;
    rendered.image.SetEffectParams(0, 0, 0);
    // Each channel is filtered on its own: on a flat picture the factor is 2 - 4 × 0.3 = 0.8, so
    // 10, 100 and 250 become 8, 80 and 200.
    Render(rendered, MakeDib(3, 3, [](int, int) { return Bgr{10, 100, 250}; }), EffectSharpen);
    EXPECT_EQ(PixelAt(rendered.Work(), 1, 1), (Bgr{8, 80, 200}));
}

// The convolution written out plainly: for each interior pixel and channel, the sum over the
// neighbourhood in kernel order, truncated and clamped.
Dib24 ReferenceConvolve(const Dib24& source, const Kernel3x3& kernel) {
    // The freshly created picture is all zero, so the border rows, border columns and padding stay
    // zero, as in the effect.
    Dib24 work;
    CreateDibSection24(work, source.Width(), source.Height());
    for (int y = 1; y < source.Height() - 1; ++y) {
        for (int x = 1; x < source.Width() - 1; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                double sum = 0;
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        sum += kernel[r][c] * source.Row(y - 1 + r)[3 * (x - 1 + c) + channel];
                // Casting to long long truncates toward zero, so 148.5 becomes 148 and -0.7
                // becomes 0, before clamping to 0..255.
                const long long truncated = static_cast<long long>(sum);
                work.Row(y)[3 * x + channel] = static_cast<std::uint8_t>(truncated < 0 ? 0 : truncated > 255 ? 255 : truncated);
            }
        }
    }
    return work;
}

TEST(Convolve3x3, MatchesThePlainSumOnANoisyPicture) {
    // Width 37: padded rows; values spread over the whole range.
    const Dib24 source = MakeDib(37, 23, [](int x, int y) {
        // The channel formulas mix x and y so that neighbouring pixels differ and the values
        // spread over 0..255.
        return Bgr{(x * 53 + y * 29) % 256, (x * x + 7 * y) % 256, (x * y * 13 + 91) % 256};
    });
    CPhotoImage image;
    // Values 70, 30 make SharpenKernel return a kernel built from those values rather than the
    // default one.
    image.SetEffectParams(70, 30, 0);
    // The kernels are the sharpen kernel, the soft kernel of 0.11 everywhere, and a diagonal
    // gradient whose negative weights drive many sums below zero so clamping at 0 is exercised.
    for (const Kernel3x3& kernel :
         {image.SharpenKernel(), Kernel3x3{{{0.11, 0.11, 0.11}, {0.11, 0.11, 0.11}, {0.11, 0.11, 0.11}}},
          Kernel3x3{{{0, -1, -1}, {1, 0, -1}, {1, 1, 0}}}}) {
        Dib24 work;
        CreateDibSection24(work, source.Width(), source.Height());
        Convolve3x3(source.Bits(), work.Bits(), source.Width(), source.Height(), kernel);
        const Dib24 expected = ReferenceConvolve(source, kernel);
        // memcmp over the whole buffer also compares the black border and the padding bytes, not
        // only the interior.
        ASSERT_EQ(std::memcmp(work.Bits(), expected.Bits(), work.SizeInBytes()), 0);
    }
}

// Threshold 100 with density 0 turns off the darkness test, so only edges can make a pixel black.
TEST(Pencil, EdgesAreBlackAndFlatAreasWhite) {
    Rendered rendered;
    rendered.image.SetEffectKind(EffectPencil);
    rendered.image.SetEffectParams(100, 0, 0);
    Render(rendered, MakeDib(8, 5, [](int x, int) { return x < 4 ? Bgr{0, 0, 0} : Bgr{200, 200, 200}; }),
           EffectPencil);
    for (int x = 1; x < 7; ++x) {
        // Only columns 3 and 4 have neighbourhoods that straddle the step from 0 to 200; every
        // other neighbourhood is flat and gives no edge.
        const int expected = (x == 3 || x == 4) ? 0 : 255;  // the two columns beside the step
        EXPECT_EQ(PixelAt(rendered.Work(), x, 2), (Bgr{expected, expected, expected})) << x;
    }
}

TEST(Pencil, DensityMarksPixelsWithAnyDarkChannel) {
    Rendered rendered;
    rendered.image.SetEffectKind(EffectPencil);
    rendered.image.SetEffectParams(100, 50, 0);
    // Only the red channel of the centre is below 50; small enough differences make no edge.
    Render(rendered, MakeDib(3, 3, [](int x, int y) { return x == 1 && y == 1 ? Bgr{90, 90, 49} : Bgr{90, 90, 80}; }),
           EffectPencil);
    EXPECT_EQ(PixelAt(rendered.Work(), 1, 1), (Bgr{0, 0, 0}));
}

// The pencil rule written out plainly: black where any channel is darker than the density, or
// where either gradient's sum of any channel is larger than the threshold in size; white elsewhere.
bool ReferencePencilBlack(const Dib24& source, int x, int y, int threshold, int density, const Kernel3x3& gradient3,
                          const Kernel3x3& gradient4) {
    // A density of 0 turns the darkness test off, which is why the table expects white for the
    // flat pencil case.
    bool black = false;
    for (int channel = 0; channel < 3; ++channel) {
        if (density != 0 && source.Row(y)[3 * x + channel] < density)
            black = true;
        for (const Kernel3x3* kernel : {&gradient3, &gradient4}) {
            double sum = 0;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    sum += (*kernel)[r][c] * source.Row(y - 1 + r)[3 * (x - 1 + c) + channel];
            // fabs makes negative sums count as edges too, and the comparison is strict, so a sum
            // exactly equal to the threshold leaves the pixel white.
            if (std::fabs(sum) > threshold)
                black = true;
        }
    }
    return black;
}

TEST(Pencil, MatchesThePlainRuleForWholeAndFractionalKernels) {
    const Dib24 source = MakeDib(37, 23, [](int x, int y) {
        return Bgr{(x * 53 + y * 29) % 256, (x * x + 7 * y) % 256, (x * y * 13 + 91) % 256};
    });
    const Kernel3x3 gradient3{{{0, -1, -1}, {1, 0, -1}, {1, 1, 0}}};
    const Kernel3x3 gradient4{{{-1, -1, 0}, {-1, 0, 1}, {0, 1, 1}}};
    // Fractional weights make the sums non-integer, so matching the reference shows PencilSketch
    // compares the exact sum, as the reference does.
    const Kernel3x3 fractional{{{0, -0.5, -1}, {1.5, 0, -1}, {1, 0.25, 0}}};
    // The kernels are held by reference to the locals above, which live until the end of the test.
    const struct {
        int threshold;
        int density;
        const Kernel3x3& first;
        const Kernel3x3& second;
    } cases[] = {
        {50, 50, gradient3, gradient4}, {100, 0, gradient3, gradient4}, {0, 255, gradient3, gradient4},
        {30, 40, fractional, gradient4}, {120, 0, gradient4, fractional},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("threshold " + std::to_string(c.threshold) + ", density " + std::to_string(c.density));
        Dib24 work;
        ASSERT_TRUE(CreateDibSection24(work, source.Width(), source.Height()));
        PencilSketch(source.Bits(), work.Bits(), source.Width(), source.Height(), c.threshold, c.density, c.first,
                     c.second);
        // Only interior pixels are compared, since the border lies outside the pencil rule.
        for (int y = 1; y < source.Height() - 1; ++y) {
            for (int x = 1; x < source.Width() - 1; ++x) {
                const int expected =
                    ReferencePencilBlack(source, x, y, c.threshold, c.density, c.first, c.second) ? 0 : 255;
                ASSERT_EQ(PixelAt(work, x, y), (Bgr{expected, expected, expected})) << x << "," << y;
            }
        }
    }
}

// Only interior columns 1..3 set each channel's range: red runs 50..200, blue runs 0..255 and
// green is constant; the border's red 0 and 255 and blue 9 do not count.
TEST(AutoLevels, StretchesEachChannelOverTheInteriorRange) {
    // Red spans 50..200 across the interior columns, green is constant 80, blue spans 0..255.
    const int reds[5] = {0, 50, 125, 200, 255};
    const int blues[5] = {9, 0, 128, 255, 9};
    Rendered rendered;
    Render(rendered, MakeDib(5, 3, [&](int x, int) { return Bgr{blues[x], 80, reds[x]}; }), EffectAutoLevel);
    // Each channel's minimum maps to 0, and the constant green maps to 0 at every pixel.
    EXPECT_EQ(PixelAt(rendered.Work(), 1, 1), (Bgr{0, 0, 0}));
    EXPECT_EQ(PixelAt(rendered.Work(), 2, 1), (Bgr{128, 0, 127}));  // (125 - 50) × 255 / 150 = 127.5
    EXPECT_EQ(PixelAt(rendered.Work(), 3, 1), (Bgr{255, 0, 255}));
    EXPECT_EQ(PixelAt(rendered.Work(), 0, 1), (Bgr{0, 0, 0}));  // border stays black
    EXPECT_EQ(PixelAt(rendered.Work(), 4, 1), (Bgr{0, 0, 0}));
}

// A constant channel of 255 stays white, unlike the constant grey of 80 in the table, which maps
// to 0.
TEST(AutoLevels, ChannelAtFullWhiteStaysWhite) {
    Rendered rendered;
    Render(rendered, FlatDib(4, 4, 255), EffectAutoLevel);
    ExpectInteriorAndBlackBorder(rendered.Work(), {255, 255, 255});
}

// A hue turn of -180 takes pure red (blue 0, green 0, red 255) to cyan, and unlike the 3×3 filters
// it also changes the border pixels.
TEST(AdjustHsv, EveryPixelIncludingTheBorderIsAdjusted) {
    Rendered rendered;
    rendered.image.SetHsvAdjustment({-180, 0, 0});
    Render(rendered, MakeDib(101, 4, [](int, int) { return Bgr{0, 0, 255}; }), EffectHsv);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 101; ++x)
            ASSERT_EQ(PixelAt(rendered.Work(), x, y), (Bgr{255, 255, 0})) << x << "," << y;
    EXPECT_TRUE(PaddingIsZero(rendered.Work()));
}

// A zero adjustment gives each row back unchanged; row y holds grey 10 × y, so a row read from the
// wrong input row would show.
TEST(AdjustHsv, EachOutputRowComesFromTheSameInputRow) {
    Rendered rendered;
    rendered.image.SetHsvAdjustment({0, 0, 0});
    Render(rendered, MakeDib(101, 20, [](int, int y) { return Bgr{10 * y, 10 * y, 10 * y}; }), EffectHsv);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 101; ++x)
            ASSERT_EQ(PixelAt(rendered.Work(), x, y), (Bgr{10 * y, 10 * y, 10 * y})) << x << "," << y;
}

// An out-of-range first value returns ValueOutOfRange and keeps the earlier edge 30 and density
// 40, so nothing is stored when the check fails.
TEST(SetEffectParams, FirstValueOutsideRangeChangesNothing) {
    CPhotoImage image;
    image.SetEffectKind(EffectPencil);
    EXPECT_TRUE(Succeeded(image.SetEffectParams(30, 40, 0)));
    EXPECT_EQ(image.SetEffectParams(-1, 70, 0), ImageError::ValueOutOfRange);
    EXPECT_EQ(image.SetEffectParams(101, 70, 0), ImageError::ValueOutOfRange);
    EXPECT_EQ(image.PencilEdge(), 30);
    EXPECT_EQ(image.PencilDensity(), 40);
}

// Values 100, 50 give centre 3.5 and edge neighbours -0.4 with zero corners; values 0, 0 give 2
// and -0.3 and values 100, 100 give 3.5 and -0.5, so the first value sets the centre and the
// second the neighbours.
TEST(SetEffectParams, SetsTheSharpenKernel) {
    CPhotoImage image;
    EXPECT_TRUE(Succeeded(image.SetEffectParams(100, 50, 0)));
    const Kernel3x3& kernel = image.SharpenKernel();
    EXPECT_DOUBLE_EQ(kernel[1][1], 3.5);
    for (auto [r, c] : {std::pair{0, 1}, {1, 0}, {1, 2}, {2, 1}})
        EXPECT_DOUBLE_EQ(kernel[r][c], -0.4);
    for (auto [r, c] : {std::pair{0, 0}, {0, 2}, {2, 0}, {2, 2}})
        EXPECT_EQ(kernel[r][c], 0.0);
}

TEST(SetEffectParams, ResultByEffectKind) {
    const std::error_code none = ImageError::NoEffectValues;
    // Kinds 1..4 accept the values, while kind 0 and kinds 5..8 return NoEffectValues.
    const std::error_code results[] = {none, {}, {}, {}, {}, none, none, none, none};  // kinds 0..8
    for (int kind = 0; kind <= 8; ++kind) {
        CPhotoImage image;
        image.SetEffectKind(kind);
        EXPECT_EQ(image.SetEffectParams(10, 20, 30), results[kind]) << kind;
    }
    // With the colour-adjustment kind the three values are stored as the adjustment, in the order
    // given.
    CPhotoImage image;
    image.SetEffectKind(EffectHsv);
    image.SetEffectParams(10, 20, 30);
    EXPECT_EQ(image.HsvAdjustment(), (ColorAdjustment{10, 20, 30}));
}

// For the colour effect the first value is the hue, which turns either way round the circle.
TEST(SetEffectParams, TheColourEffectTakesHuesFromMinus180To180) {
    CPhotoImage image;
    image.SetEffectKind(EffectHsv);
    EXPECT_TRUE(Succeeded(image.SetEffectParams(-180, -20, 30)));
    EXPECT_EQ(image.HsvAdjustment(), (ColorAdjustment{-180, -20, 30}));
    EXPECT_TRUE(Succeeded(image.SetEffectParams(180, 0, 0)));
    // The rejected hues leave the last accepted adjustment, 180, 0, 0, in place.
    EXPECT_EQ(image.SetEffectParams(-181, 0, 0), ImageError::ValueOutOfRange);
    EXPECT_EQ(image.SetEffectParams(181, 0, 0), ImageError::ValueOutOfRange);
    EXPECT_EQ(image.HsvAdjustment(), (ColorAdjustment{180, 0, 0}));
    // The other effects keep 0..100.
    for (int kind : {EffectSharpen, EffectPencil, EffectSoft}) {
        image.SetEffectKind(kind);
        EXPECT_EQ(image.SetEffectParams(-1, 0, 0), ImageError::ValueOutOfRange) << kind;
        EXPECT_EQ(image.SetEffectParams(101, 0, 0), ImageError::ValueOutOfRange) << kind;
    }
}

// Kind 9 names no effect: ApplyEffect still succeeds (Render checks this) and leaves an all-black
// work picture of the source's size, and the image takes its size from the source.
TEST(ApplyEffect, UnknownKindLeavesABlackPictureOfTheSameSize) {
    Rendered rendered;
    Render(rendered, FlatDib(9, 6, 77), 9);
    ASSERT_EQ(rendered.Work().Width(), 9);
    ASSERT_EQ(rendered.Work().Height(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(PixelAt(rendered.Work(), x, y), (Bgr{0, 0, 0}));
    EXPECT_EQ(rendered.image.Width(), 9);
    EXPECT_EQ(rendered.image.Height(), 6);
}

// Without a source ApplyEffect returns NoPicture and creates no work picture.
TEST(ApplyEffect, WithoutASourceLeavesNoWorkPicture) {
    CPhotoImage image;
    EXPECT_EQ(image.ApplyEffect(), ImageError::NoPicture);
    EXPECT_TRUE(image.Work().Empty());
}

TEST(ApplyEffect, SourceIsNeverChanged) {
    // Every kind from EffectSharpen to EffectGlass runs on a 64 × 64 grey, with glass depth 100 so
    // that the glass effect brightens the work picture.
    for (int kind = EffectSharpen; kind <= EffectGlass; ++kind) {
        Rendered rendered;
        rendered.image.SetGlassDepth(100);
        Render(rendered, FlatDib(64, 64, 100), kind);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(PixelAt(rendered.image.Source(), x, y), (Bgr{100, 100, 100})) << kind;
    }
}

// Pictures of width or height 1 or 2 have no interior for the 3×3 filters; each is tried with
// every frame kind 0..7, and the work picture must keep the source's size.
TEST(ApplyEffect, TinyPicturesAreSafeForEveryEffect) {
    for (int kind = EffectSharpen; kind <= EffectGlass; ++kind) {
        for (int frame = 0; frame < 8; ++frame) {
            for (auto [width, height] : {std::pair{1, 1}, {2, 2}, {2, 40}, {40, 2}, {15, 15}}) {
                Rendered rendered;
                rendered.image.SetFrameKind(frame);
                Render(rendered, FlatDib(width, height, 60), kind);
                ASSERT_EQ(rendered.Work().Width(), width);
                ASSERT_EQ(rendered.Work().Height(), height);
            }
        }
    }
}

// A sharpen with values 0, 0 makes the centre 80; swapping turns that result into the source and
// puts the old 100 in the work picture, so the next ApplyEffect builds on the last result.
TEST(ApplyEffect, CarryingTheResultOverMakesItTheNextSource) {
    Rendered rendered;
    rendered.image.SetEffectParams(0, 0, 0);
    Render(rendered, FlatDib(5, 5, 100), EffectSharpen);
    rendered.image.SwapSourceAndWork();
    EXPECT_EQ(PixelAt(rendered.image.Source(), 2, 2), (Bgr{80, 80, 80}));
    EXPECT_EQ(PixelAt(rendered.image.Work(), 2, 2), (Bgr{100, 100, 100}));
}

}  // namespace
}  // namespace snapkeep

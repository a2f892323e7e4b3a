#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/image/effects.h"
#include "core/image/photo_image.h"
#include "dib_helpers.h"

namespace snapkeep {
namespace {

using testing::Bgr;
using testing::FlatDib;
using testing::MakeDib;
using testing::PaddingIsZero;
using testing::PixelAt;

Bgr Grey(int level) { return {level, level, level}; }

// Renders a frame or glass effect of a fresh image on a flat grey picture.
class FrameRender {
public:
    FrameRender(int width, int height, int grey) { m_image.SetSource(FlatDib(width, height, grey)); }

    const Dib24& Frame(int kind) {
        m_image.SetEffectKind(EffectFrame);
        m_image.SetFrameKind(kind);
        m_image.ApplyEffect();
        return m_image.Work();
    }

    const Dib24& Glass(int kind, int depth) {
        m_image.SetEffectKind(EffectGlass);
        m_image.SetGlassKind(kind);
        m_image.SetGlassDepth(depth);
        m_image.ApplyEffect();
        return m_image.Work();
    }

    const Dib24& Source() const { return m_image.Source(); }

private:
    CPhotoImage m_image;
};

void ExpectSameAsSource(const Dib24& work, const Dib24& source) {
    ASSERT_EQ(work.Width(), source.Width());
    ASSERT_EQ(work.Height(), source.Height());
    for (int y = 0; y < work.Height(); ++y)
        for (int x = 0; x < work.Width(); ++x)
            ASSERT_EQ(PixelAt(work, x, y), PixelAt(source, x, y)) << x << "," << y;
}

struct PixelCase {
    int x, y;
    int expected;
};

TEST(FadeFrame, ThinFrameOn640x480) {
    // Frame kind 0: n = 480 / 16 = 30, on a grey of 50.
    FrameRender render(640, 480, 50);
    const Dib24& work = render.Frame(0);
    const PixelCase cases[] = {
        {0, 0, 255},      // corner: 255 + 255
        {15, 240, 178},   // 15 columns in: 255 - 127 = 128 added
        {320, 240, 50},   // middle: nothing added
        {610, 240, 50},   // first column of the right fade adds 0
        {639, 240, 255},  // last column: 255 × 29 / 30 = 246 added, clamped
        {320, 1, 50 + 247},  // second row: 255 - 8 = 247 added, clamped
        {320, 460, 50 + (255 * 10) / 30},  // bottom fade: i - (h - n) = 10
    };
    for (const PixelCase& c : cases) {
        const int expected = std::min(c.expected, 255);
        EXPECT_EQ(PixelAt(work, c.x, c.y), Grey(expected)) << c.x << "," << c.y;
    }
}

TEST(FadeFrame, PaddedRowsOfWidth101AreFadedRowByRow) {
    // 101 × 160: n = 10 for frame kind 0; a grey of 0 shows the added brightness itself.
    FrameRender render(101, 160, 0);
    const Dib24& work = render.Frame(0);
    for (int y : {0, 5, 80, 150, 159}) {
        for (int x : {0, 3, 50, 91, 100}) {
            auto fade = [](int position, int extent) {
                if (position < 10)
                    return 255 - (255 * position) / 10;
                if (position >= extent - 10)
                    return (255 * (position - (extent - 10))) / 10;
                return 0;
            };
            EXPECT_EQ(PixelAt(work, x, y), Grey(std::min(255, fade(y, 160) + fade(x, 101)))) << x << "," << y;
        }
    }
    EXPECT_TRUE(PaddingIsZero(work));
}

TEST(FadeFrame, FrameWidthsOfTheThreePlainKinds) {
    // The fade reaches exactly n rows up from memory row 0: row n - 1 is brightened, row n not.
    for (auto [kind, frameWidth] : {std::pair{0, 30}, {1, 40}, {2, 60}}) {
        FrameRender render(640, 480, 0);
        const Dib24& work = render.Frame(kind);
        EXPECT_GT(PixelAt(work, 320, frameWidth - 1)[0], 0) << kind;
        EXPECT_EQ(PixelAt(work, 320, frameWidth)[0], 0) << kind;
    }
}

TEST(FadeFrame, DotsOnlyBrightenAndLeaveTheMiddleAlone) {
    for (int kind : {6, 7}) {
        FrameRender render(320, 240, 40);
        const Dib24& work = render.Frame(kind);
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const Bgr pixel = PixelAt(work, x, y);
                ASSERT_GE(pixel[0], 40) << kind;
                ASSERT_EQ(pixel[0], pixel[1]);
                ASSERT_EQ(pixel[1], pixel[2]);
            }
        }
        EXPECT_EQ(PixelAt(work, 160, 120), Grey(40)) << kind;
    }
}

TEST(FadeFrame, FaintDotsAreEitherTheFadeOrWhite) {
    FrameRender render(320, 240, 0);
    const Dib24& work = render.Frame(6);  // n = 15
    for (int x = 0; x < 15; ++x) {
        const int fade = 255 - (255 * x) / 15;
        const int level = PixelAt(work, x, 120)[0];
        EXPECT_TRUE(level == fade || level == 255) << x << ": " << level;
    }
}

TEST(JaggedFrame, FineTeethOn640x480) {
    // Kind 3: n = 30 / 2 = 15, half = 7. Row 0 is one bright run; the side bands swing
    // between 0 and 7 pixels with a period of 14 rows.
    FrameRender render(640, 480, 50);
    const Dib24& work = render.Frame(3);
    for (int x = 0; x < 640; ++x)
        ASSERT_EQ(PixelAt(work, x, 0), Grey(255)) << x;
    // Row 240: side width 240 mod 14 = 2, so columns 0, 1 and 639 are white, the rest unchanged.
    for (int x = 0; x < 640; ++x) {
        const int expected = (x < 2 || x > 638) ? 255 : 50;
        ASSERT_EQ(PixelAt(work, x, 240), Grey(expected)) << x;
    }
    // Row 1: bright run 13, plain run 2, side width 1. Column 0 is in the side band, its plain
    // pixel (k = 2 / 2) is used up there; then 13 bright, 2 plain, bright again.
    EXPECT_EQ(PixelAt(work, 0, 1), Grey(255));
    EXPECT_EQ(PixelAt(work, 13, 1), Grey(255));
    EXPECT_EQ(PixelAt(work, 14, 1), Grey(50));
    EXPECT_EQ(PixelAt(work, 15, 1), Grey(50));
    EXPECT_EQ(PixelAt(work, 16, 1), Grey(255));
}

TEST(JaggedFrame, CoarseTeethAlternateNearTheBottom) {
    // Kind 4: n = 30, half = 15. From row h - half the runs alternate plain and bright.
    FrameRender render(640, 480, 50);
    const Dib24& work = render.Frame(4);
    bool sawBright = false;
    bool sawPlain = false;
    for (int x = 20; x < 620; ++x) {
        const int level = PixelAt(work, x, 470)[0];
        sawBright = sawBright || level == 255;
        sawPlain = sawPlain || level == 50;
        ASSERT_TRUE(level == 255 || level == 50) << x;
    }
    EXPECT_TRUE(sawBright);
    EXPECT_TRUE(sawPlain);
}

TEST(RoundFrame, LandscapeInsetsFollowTheCircle) {
    // Kind 5 on 640 × 480: n = 48, radius 240, centre row 240.
    FrameRender render(640, 480, 50);
    const Dib24& work = render.Frame(5);
    const PixelCase cases[] = {
        {0, 240, 255},    // middle row: inset 0, full brightness at the edge
        {24, 240, 178},   // 255 × (-24) / 48 = -127, + 255 = 128 added
        {48, 240, 50},    // past the fade
        {320, 240, 50},
        {639, 240, 50 + (255 * 47) / 48},
        {100, 0, 255},    // top row: inset 240, white up to it
        {264, 0, 178},    // 24 columns past the inset
        {320, 0, 50},
        {100, 479, 255},
    };
    for (const PixelCase& c : cases)
        EXPECT_EQ(PixelAt(work, c.x, c.y), Grey(std::min(255, c.expected))) << c.x << "," << c.y;
}

TEST(RoundFrame, PortraitUsesHalfTheWidth) {
    // 200 × 400: radius 100, n = 40; the middle row's inset is 0, the top row's 100.
    FrameRender render(200, 400, 0);
    const Dib24& work = render.Frame(5);
    EXPECT_EQ(PixelAt(work, 20, 200), Grey(255 - 127));
    EXPECT_EQ(PixelAt(work, 99, 0), Grey(255));
    EXPECT_EQ(PixelAt(work, 100, 0)[0], 255);  // x < q + n: 0 × 255 / 40 + 255
}

// The frame drawers written out plainly, step by step, to compare whole pictures with.
int Clamped(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

void AddToPixel(const Dib24& source, Dib24& work, int x, int y, int brightness) {
    for (int channel = 0; channel < 3; ++channel)
        work.Row(y)[3 * x + channel] = static_cast<std::uint8_t>(Clamped(source.Row(y)[3 * x + channel] + brightness));
}

void PlainFade(const Dib24& source, Dib24& work, int n) {
    const int w = source.Width(), h = source.Height();
    for (int i = 0; i < h; ++i) {
        for (int x = 0; x < w; ++x) {
            int d = i < n ? 255 - (255 * i) / n : (i >= h - n ? (255 * (i - (h - n))) / n : 0);
            d += x < n ? 255 - (255 * x) / n : (x >= w - n ? (255 * (x - (w - n))) / n : 0);
            AddToPixel(source, work, x, i, d);
        }
    }
}

void PlainJagged(const Dib24& source, Dib24& work, int n, bool fine) {
    const int w = source.Width(), h = source.Height();
    if (fine)
        n = n / 2;
    const int half = n / 2;
    int E = n, F = 0, S = 0, T = 1;
    for (int i = 0; i < h; ++i) {
        int k = F / 2, l = 0;
        for (int x = 0; x < w; ++x) {
            auto toggle = [&] {
                while (k == 0) {
                    if (l == 0) {
                        l = 255;
                        k = E;
                    } else {
                        l = 0;
                        k = F;
                    }
                }
            };
            if (i <= half)
                toggle();
            if (i == h - half) {
                E = 0;
                F = n;
                k = 0;
                l = 255;
            }
            if (i >= h - half)
                toggle();
            if (x < S || x > w - S)
                AddToPixel(source, work, x, i, 510);
            else
                AddToPixel(source, work, x, i, l);
            k = k - 1;
        }
        if (i > h - half) {
            E += 2;
            F -= 2;
        }
        if (i < half) {
            E -= 2;
            F += 2;
        }
        S += T;
        if (S >= half)
            T = -1;
        if (S <= 0)
            T = 1;
    }
}

void PlainRound(const Dib24& source, Dib24& work, int n) {
    const int w = source.Width(), h = source.Height();
    const int R = w < h ? w / 2 : h / 2;
    const int c = h / 2;
    for (int i = 0; i < h; ++i) {
        const int inside = R * R - (i - c) * (i - c);
        const int q = inside >= 0 ? R - static_cast<int>(std::sqrt(static_cast<double>(inside))) : R;
        for (int x = 0; x < w; ++x) {
            const int d = x < q + n ? (255 * (q - x)) / n + 255 : (x >= w - q - n ? (255 * (x - (w - q - n))) / n : 0);
            AddToPixel(source, work, x, i, d);
        }
    }
}

TEST(FadeFrame, DotsFollowTheGeneratorPixelByPixel) {
    // The dots draw one value of the process's generator for every pixel the fade reaches, in
    // row and column order; replaying the same seed gives each pixel's value.
    for (int kind : {6, 7}) {
        CPhotoImage image;
        image.SetSource(MakeDib(101, 96, [](int x, int y) { return Bgr{(x * 5) % 256, (y * 3) % 256, 60}; }));
        image.SetEffectKind(EffectFrame);
        image.SetFrameKind(kind);
        std::srand(4321);
        image.ApplyEffect();
        std::srand(4321);
        const int n = 96 / 16;
        for (int i = 0; i < 96; ++i) {
            for (int x = 0; x < 101; ++x) {
                int d = i < n ? 255 - (255 * i) / n : (i >= 96 - n ? (255 * (i - (96 - n))) / n : 0);
                d += x < n ? 255 - (255 * x) / n : (x >= 101 - n ? (255 * (x - (101 - n))) / n : 0);
                if (kind == 7 && d != 0)
                    d = (d * NextRandom15() * 3) / 32767;
                Bgr expected;
                for (int channel = 0; channel < 3; ++channel)
                    expected[channel] = Clamped(PixelAt(image.Source(), x, i)[channel] + d);
                if (kind == 6 && d != 0 && (NextRandom15() * 100) / 32767 > 90)
                    expected = Grey(255);
                ASSERT_EQ(PixelAt(image.Work(), x, i), expected) << "kind " << kind << " at " << x << "," << i;
            }
        }
    }
}

TEST(Frames, WholePicturesMatchTheDrawersWrittenOutPlainly) {
    // Noisy pictures (so clamping shows), landscape and portrait, widths with padded rows.
    for (auto [width, height] : {std::pair{640, 480}, {101, 160}, {333, 517}, {517, 333}, {64, 640}, {700, 33}}) {
        CPhotoImage image;
        image.SetSource(MakeDib(width, height, [](int x, int y) {
            return Bgr{(x * 37 + y * 11) % 256, (x * y + 5) % 256, (x * 3 + y * 7) % 256};
        }));
        image.SetEffectKind(EffectFrame);
        for (int kind = 0; kind <= 5; ++kind) {
            image.SetFrameKind(kind);
            image.ApplyEffect();
            Dib24 expected;
            CreateDibSection24(expected, width, height);
            switch (kind) {
            case 0: PlainFade(image.Source(), expected, height / 16); break;
            case 1: PlainFade(image.Source(), expected, height / 12); break;
            case 2: PlainFade(image.Source(), expected, height / 8); break;
            case 3: PlainJagged(image.Source(), expected, height / 16, true); break;
            case 4: PlainJagged(image.Source(), expected, height / 16, false); break;
            default: PlainRound(image.Source(), expected, height / 10); break;
            }
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(PixelAt(image.Work(), x, y), PixelAt(expected, x, y))
                        << width << "x" << height << " kind " << kind << " at " << x << "," << y;
        }
    }
}

TEST(Frames, PicturesTooLowForAFrameComeBackUnchanged) {
    // Height 15: n = 15 / 16 = 0 for the fade and jagged frames; height 9: 9 / 10 = 0 for the
    // round one; height 31: the fine jagged frame halves n = 1 to 0.
    for (auto [kind, height] : {std::pair{0, 15}, {3, 31}, {4, 15}, {6, 15}, {7, 15}, {5, 9}}) {
        FrameRender render(60, height, 70);
        ExpectSameAsSource(render.Frame(kind), render.Source());
    }
}

TEST(Frames, UnknownFrameKindDrawsNothing) {
    FrameRender render(64, 64, 70);
    const Dib24& work = render.Frame(8);
    EXPECT_EQ(PixelAt(work, 30, 30), Grey(0));
}

TEST(GlassBlocks, DepthZeroLeavesThePictureUnchanged) {
    FrameRender render(640, 100, 90);
    ExpectSameAsSource(render.Glass(0, 0), render.Source());
}

TEST(GlassBlocks, EachBlockGetsOneBrighteningWithinTheDepth) {
    // Kind 0 on 640 wide: blocks of 40 × 40. Depth 50: f = 128, so 0 ≤ d ≤ 128.
    FrameRender render(640, 120, 20);
    const Dib24& work = render.Glass(0, 50);
    for (int blockRow = 0; blockRow < 3; ++blockRow) {
        for (int blockColumn = 0; blockColumn < 16; ++blockColumn) {
            const Bgr first = PixelAt(work, blockColumn * 40, blockRow * 40);
            ASSERT_GE(first[0], 20);
            ASSERT_LE(first[0], 20 + 128);
            for (int y = blockRow * 40; y < blockRow * 40 + 40; ++y)
                for (int x = blockColumn * 40; x < blockColumn * 40 + 40; ++x)
                    ASSERT_EQ(PixelAt(work, x, y), first) << x << "," << y;
        }
    }
}

TEST(GlassBlocks, EachPixelTakesItsBlocksTableEntry) {
    // Block row i / B starts ((i / B) × w) / B entries into the table, block column x / B adds
    // to that; the entry r brightens by (r × f) / 32767. 650 wide is no multiple of 16 blocks, and
    // the 8-wide blocks of the tall picture run past the table's end and wrap.
    struct Case {
        int width, height, kind, depth;
    };
    for (const Case& c : {Case{650, 200, 0, 73}, Case{101, 90, 1, 100}, Case{64, 2100, 2, 40}}) {
        CPhotoImage image;
        image.SetSource(MakeDib(c.width, c.height, [](int x, int y) { return Bgr{(x + y) % 200, 30, 250}; }));
        image.SetEffectKind(EffectGlass);
        image.SetGlassKind(c.kind);
        image.SetGlassDepth(c.depth);
        image.ApplyEffect();
        const int block = c.width / (c.kind == 0 ? 16 : (c.kind == 1 ? 12 : 8));
        const int strength = (c.depth * 256) / 100;
        for (int i = 0; i < c.height; ++i) {
            for (int x = 0; x < c.width; ++x) {
                const int index = (x / block + ((i / block) * c.width) / block) % kRandomTableSize;
                const int d = (image.Randoms()[static_cast<std::size_t>(index)] * strength) / 32767;
                const Bgr source = PixelAt(image.Source(), x, i);
                const Bgr expected{Clamped(source[0] + d), Clamped(source[1] + d), Clamped(source[2] + d)};
                ASSERT_EQ(PixelAt(image.Work(), x, i), expected) << c.width << "x" << c.height << " at " << x << "," << i;
            }
        }
    }
}

TEST(GlassBlocks, BlockSizeFollowsTheKind) {
    // 12 blocks across 480 pixels are 40 wide; 8 across are 60 wide. Row 0 holds block row 0.
    for (auto [kind, block] : {std::pair{1, 40}, {2, 60}}) {
        FrameRender render(480, 10, 0);
        const Dib24& work = render.Glass(kind, 100);
        for (int x = 0; x < 480; ++x)
            ASSERT_EQ(PixelAt(work, x, 0), PixelAt(work, (x / block) * block, 0)) << kind << " " << x;
    }
}

TEST(GlassBlocks, TallPictureStaysInsideTheTable) {
    // 16 wide: blocks of 1 pixel, so the index reaches 16 × 3000; it wraps round the table.
    FrameRender render(16, 3000, 10);
    const Dib24& work = render.Glass(0, 100);
    for (int y = 0; y < 3000; y += 97)
        ASSERT_GE(PixelAt(work, 5, y)[0], 10);
}

TEST(GlassBlocks, NarrowPictureComesBackUnchanged) {
    FrameRender render(7, 50, 33);
    ExpectSameAsSource(render.Glass(2, 100), render.Source());
}

TEST(GlassBlocks, UnknownKindDrawsNothing) {
    FrameRender render(64, 64, 70);
    EXPECT_EQ(PixelAt(render.Glass(3, 50), 10, 10), Grey(0));
}

TEST(GlassBlocks, RefillsTheRandomTableInRange) {
    CPhotoImage image;
    for (int value : image.Randoms()) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

}  // namespace
}  // namespace snapkeep

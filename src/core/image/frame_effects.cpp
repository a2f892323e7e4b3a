/*
 * Draws frames by copying each source pixel into the same row of the work picture with a clamped
 * brightness added, or by painting it white. DrawFrame derives the frame width from the height;
 * each style copies the picture unchanged when that width comes out as zero. Only pixel bytes are
 * written, so row padding stays as the work picture had it.
 */
#include <cmath>

#include "core/image/dib24.h"
#include "core/image/effects.h"

namespace snapkeep {
namespace {

void AddBrightness(const std::uint8_t* in, std::uint8_t* out, int brightness) {
    for (int channel = 0; channel < 3; ++channel)
        out[channel] = ClampToByte(in[channel] + brightness);
}

void MakeWhite(std::uint8_t* out) { out[0] = out[1] = out[2] = 255; }

// Brightness of a fade that is full at one edge and falls to 0 over `frameWidth` pixels.
int EdgeFade(int position, int extent, int frameWidth) {
    // With frameWidth 30, position 0 gives 255 and position 15 gives 128; at the far edge,
    // position extent - 1 gives 246; the middle gives 0.
    if (position < frameWidth)
        return 255 - (255 * position) / frameWidth;
    if (position >= extent - frameWidth)
        return (255 * (position - (extent - frameWidth))) / frameWidth;
    return 0;
}

}  // namespace

void DrawFrame(const std::uint8_t* source, std::uint8_t* work, int width, int height, int frameKind) {
    switch (frameKind) {
    // A 480-row picture gets 30 for kinds 0, 3, 4, 6 and 7, 40 for kind 1, 60 for kind 2 and 48
    // for kind 5.
    case 0: FadeFrame(source, work, width, height, height / 16, FadeStyle::Plain); break;
    case 1: FadeFrame(source, work, width, height, height / 12, FadeStyle::Plain); break;
    case 2: FadeFrame(source, work, width, height, height / 8, FadeStyle::Plain); break;
    case 3: JaggedFrame(source, work, width, height, height / 16, true); break;
    case 4: JaggedFrame(source, work, width, height, height / 16, false); break;
    case 5: RoundFrame(source, work, width, height, height / 10); break;
    case 6: FadeFrame(source, work, width, height, height / 16, FadeStyle::FaintDots); break;
    case 7: FadeFrame(source, work, width, height, height / 16, FadeStyle::ClearDots); break;
    default: break;
    }
}

void FadeFrame(const std::uint8_t* source, std::uint8_t* work, int width, int height, int frameWidth,
               FadeStyle style) {
    if (frameWidth <= 0) {
        CopyPicture(source, work, width, height);
        return;
    }
    const std::size_t stride = Dib24::StrideFor(width);
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* in = source + stride * static_cast<std::size_t>(i);
        std::uint8_t* out = work + stride * static_cast<std::size_t>(i);
        const int vertical = EdgeFade(i, height, frameWidth);
        for (int x = 0; x < width; ++x) {
            long long brightness = vertical + EdgeFade(x, width, frameWidth);
            // The zero test keeps interior pixels from drawing on the generator; a frame pixel
            // gets 0 to 3 times its brightness, and corners, where both fades add, are capped by
            // ClampToByte.
            if (style == FadeStyle::ClearDots && brightness != 0)
                brightness = (brightness * NextRandom15() * 3) / 32767;
            AddBrightness(in + 3 * x, out + 3 * x, static_cast<int>(brightness));
            // About 9 draws in 100 give more than 90, whitening that frame pixel.
            if (style == FadeStyle::FaintDots && brightness != 0 && (NextRandom15() * 100) / 32767 > 90)
                MakeWhite(out + 3 * x);
        }
    }
}

void JaggedFrame(const std::uint8_t* source, std::uint8_t* work, int width, int height, int frameWidth, bool fine) {
    // Near the first and last rows, each row alternates bright (255) and plain runs, and the
    // bright runs shrink by 2 per row into teeth. With teeth 4, row 0 is all bright; row 1 runs
    // plain 1, bright 2, plain 2, bright 2; row 2 is all plain.
    const int teeth = fine ? frameWidth / 2 : frameWidth;
    if (teeth <= 0) {
        CopyPicture(source, work, width, height);
        return;
    }
    const std::size_t stride = Dib24::StrideFor(width);
    const int half = teeth / 2;
    int brightRun = teeth;
    int plainRun = 0;
    int sideWidth = 0;
    int sideStep = 1;
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* in = source + stride * static_cast<std::size_t>(i);
        std::uint8_t* out = work + stride * static_cast<std::size_t>(i);
        // Opening each row with half a plain run keeps the shrinking bright runs centred on the
        // same columns.
        int left = plainRun / 2;
        int addition = 0;
        // Starts the next run once the current one is used up; runs of length 0 are skipped.
        auto toggle = [&] {
            while (left == 0 && (brightRun != 0 || plainRun != 0)) {
                if (addition == 0) {
                    addition = 255;
                    left = brightRun;
                } else {
                    addition = 0;
                    left = plainRun;
                }
            }
        };
        for (int x = 0; x < width; ++x) {
            if (i <= half)
                toggle();
            // Restarts the runs as all plain; past this row the bright runs grow by 2 per row
            // toward the last row.
            if (i == height - half) {
                brightRun = 0;
                plainRun = teeth;
                left = 0;
                addition = 255;
            }
            if (i >= height - half)
                toggle();
            if (x < sideWidth || x > width - sideWidth)
                MakeWhite(out + 3 * x);
            else
                AddBrightness(in + 3 * x, out + 3 * x, addition);
            --left;
        }
        if (i > height - half) {
            brightRun += 2;
            plainRun -= 2;
        }
        if (i < half) {
            brightRun -= 2;
            plainRun += 2;
        }
        // The white side zigzag: sideWidth climbs by 1 per row up to half, then falls back to 0,
        // so with half 15 it repeats every 30 rows.
        sideWidth += sideStep;
        if (sideWidth >= half)
            sideStep = -1;
        if (sideWidth <= 0)
            sideStep = 1;
    }
}

void RoundFrame(const std::uint8_t* source, std::uint8_t* work, int width, int height, int frameWidth) {
    if (frameWidth <= 0) {
        CopyPicture(source, work, width, height);
        return;
    }
    const std::size_t stride = Dib24::StrideFor(width);
    // The inner edge follows a circle of this radius around the middle row; inset is how far in
    // from each side the circle lies on row i, and rows beyond the circle get the full radius.
    const long long radius = width < height ? width / 2 : height / 2;
    const long long centre = height / 2;
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* in = source + stride * static_cast<std::size_t>(i);
        std::uint8_t* out = work + stride * static_cast<std::size_t>(i);
        const long long inside = radius * radius - (i - centre) * (i - centre);
        const long long inset =
            inside >= 0 ? radius - static_cast<long long>(std::sqrt(static_cast<double>(inside))) : radius;
        for (int x = 0; x < width; ++x) {
            long long brightness = 0;
            // With width 640, height 480 and frameWidth 48, the radius is 240: the middle row
            // fades from 255 at x 0 to near 0 at x 48, while row 0 is white up to x 240 and fades
            // by x 288. The right side mirrors this.
            if (x < inset + frameWidth)
                brightness = (255 * (inset - x)) / frameWidth + 255;
            else if (x >= width - inset - frameWidth)
                brightness = (255 * (x - (width - inset - frameWidth))) / frameWidth;
            AddBrightness(in + 3 * x, out + 3 * x, static_cast<int>(brightness));
        }
    }
}

}  // namespace snapkeep

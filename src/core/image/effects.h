#pragma once

#include <array>
#include <cstdint>

#include "core/image/color_adjustment.h"

namespace snapkeep {

// The pixel effects. Each reads a source picture and writes a work picture of the same size;
// both are laid out as Dib24 (bottom-up padded rows, blue-green-red). The work picture comes in
// black: effects that only touch interior pixels leave a one-pixel black border.

// Entry [r][c] weighs the pixel at memory row y - 1 + r and column x - 1 + c.
using Kernel3x3 = std::array<std::array<double, 3>, 3>;

inline constexpr int kRandomTableSize = 1024;
using RandomTable = std::array<int, kRandomTableSize>;

// A value of the process's random generator in 0..32767, the range the effect arithmetic is
// made for (the generator's own maximum is far larger here).
int NextRandom15();
// Seeds the process's generator with the current time and refills the table.
void RefillRandomTable(RandomTable& table);

void Convolve3x3(const std::uint8_t* source, std::uint8_t* work, int width, int height, const Kernel3x3& kernel);

void PencilSketch(const std::uint8_t* source, std::uint8_t* work, int width, int height, int edgeThreshold,
                  int density, const Kernel3x3& gradient3, const Kernel3x3& gradient4);

void AdjustHsv(const std::uint8_t* source, std::uint8_t* work, int width, int height,
               const ColorAdjustment& adjustment);

void AutoLevels(const std::uint8_t* source, std::uint8_t* work, int width, int height);

enum class FadeStyle { Plain, FaintDots, ClearDots };

// Frame kinds 0..7; any other kind draws nothing. A picture too low for a frame of at least one
// pixel is copied unchanged.
void DrawFrame(const std::uint8_t* source, std::uint8_t* work, int width, int height, int frameKind);
void FadeFrame(const std::uint8_t* source, std::uint8_t* work, int width, int height, int frameWidth,
               FadeStyle style);
void JaggedFrame(const std::uint8_t* source, std::uint8_t* work, int width, int height, int frameWidth, bool fine);
void RoundFrame(const std::uint8_t* source, std::uint8_t* work, int width, int height, int frameWidth);

// Glass kinds 0..2 (16, 12 or 8 blocks across); any other kind draws nothing. A picture too
// narrow for blocks of at least one pixel is copied unchanged.
void GlassBlocks(const std::uint8_t* source, std::uint8_t* work, int width, int height, int glassKind,
                 int glassDepth, RandomTable& table);

// Copies a whole picture (all rows, padding included).
void CopyPicture(const std::uint8_t* source, std::uint8_t* work, int width, int height);

inline std::uint8_t ClampToByte(long long value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

}  // namespace snapkeep

#pragma once

#include <cstdint>

namespace snapkeep {

// Hue on a circle of 256 steps, saturation and value 0 to 255.
struct Hsv {
    int hue = 0;
    int saturation = 0;
    int value = 0;
};

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

Hsv RgbToHsv(int red, int green, int blue);
Rgb HsvToRgb(int hue, int saturation, int value);

// The user's hue/saturation/lightness change: hue in degrees, saturation and value as percent
// changes (0 keeps them). The caller hands in the numbers it keeps in its settings.
struct ColorAdjustment {
    int hue = 0;
    int saturation = 0;
    int value = 0;

    bool operator==(const ColorAdjustment&) const = default;
};

// A colour adjustment with its factors worked out once, applied pixel by pixel. The results are
// exactly those of RgbToHsv, the hue shift and scaling, and HsvToRgb; the double arithmetic of
// RgbToHsv and of the shift and scaling is looked up in tables computed with that arithmetic.
class ColorAdjuster {
public:
    explicit ColorAdjuster(const ColorAdjustment& adjustment);

    Rgb Adjust(int red, int green, int blue) const;

    // Adjusts `count` blue-green-red pixels from `source` into red-green-blue pixels at `target`.
    void BgrToAdjustedRgb(const std::uint8_t* source, std::uint8_t* target, int count) const;
    // Adjusts `count` blue-green-red pixels, keeping the byte order.
    void BgrToAdjustedBgr(const std::uint8_t* source, std::uint8_t* target, int count) const;

private:
    // Indexed by the hue, saturation and value before the change.
    std::uint8_t m_newHue[256];
    std::uint8_t m_newSaturation[256];
    std::uint8_t m_newValue[256];
};

}  // namespace snapkeep

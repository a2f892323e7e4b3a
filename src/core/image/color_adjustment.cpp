#include "core/image/color_adjustment.h"

#include <algorithm>

namespace snapkeep {

Hsv RgbToHsv(int red, int green, int blue) {
    const int largest = std::max({red, green, blue});
    const int smallest = std::min({red, green, blue});
    const int spread = largest - smallest;
    Hsv hsv;
    hsv.value = largest;
    if (spread == 0)
        return hsv;
    hsv.saturation = static_cast<int>(255.0 * spread / largest + 0.5);
    // The comparisons go red, green, blue, so a tie with red takes the red branch.
    double sector;
    if (largest == red)
        sector = static_cast<double>(green - blue) / spread;
    else if (largest == green)
        sector = static_cast<double>(blue - red) / spread + 2;
    else
        sector = static_cast<double>(red - green) / spread + 4;
    hsv.hue = static_cast<int>(sector * 42.666666666666664 + 256.5) % 256;
    return hsv;
}

Rgb HsvToRgb(int hue, int saturation, int value) {
    const int sector = 6 * hue / 256;
    const int lowest = value - (saturation * value) / 255;
    const int sectorStart = 512 * ((sector + 1) / 2);
    const int fraction = (sector % 2 == 0) ? 6 * hue - sectorStart : sectorStart - 6 * hue;
    const int middle = lowest + ((fraction * saturation * value) / 255) / 256;
    switch (sector) {
    case 0: return {value, middle, lowest};
    case 1: return {middle, value, lowest};
    case 2: return {lowest, value, middle};
    case 3: return {lowest, middle, value};
    case 4: return {middle, lowest, value};
    default: return {value, lowest, middle};
    }
}

ColorAdjuster::ColorAdjuster(const ColorAdjustment& adjustment)
    : m_hueShift(adjustment.hue * 0.7111111111111111),
      m_saturationFactor((adjustment.saturation + 100) * 0.01),
      m_valueFactor((adjustment.value + 100) * 0.01) {}

Rgb ColorAdjuster::Adjust(int red, int green, int blue) const {
    const Hsv hsv = RgbToHsv(red, green, blue);
    // Keeping the low eight bits wraps a hue pushed below 0 round the circle.
    const int hue = static_cast<int>(hsv.hue + m_hueShift) & 0xFF;
    const int saturation = std::min(static_cast<int>(hsv.saturation * m_saturationFactor), 255);
    const int value = std::min(static_cast<int>(hsv.value * m_valueFactor), 255);
    return HsvToRgb(hue, saturation, value);
}

void ColorAdjuster::BgrToAdjustedRgb(const std::uint8_t* source, std::uint8_t* target, int count) const {
    for (int index = 0; index < count; ++index, source += 3, target += 3) {
        const Rgb rgb = Adjust(source[2], source[1], source[0]);
        target[0] = static_cast<std::uint8_t>(rgb.red);
        target[1] = static_cast<std::uint8_t>(rgb.green);
        target[2] = static_cast<std::uint8_t>(rgb.blue);
    }
}

void ColorAdjuster::BgrToAdjustedBgr(const std::uint8_t* source, std::uint8_t* target, int count) const {
    for (int index = 0; index < count; ++index, source += 3, target += 3) {
        const Rgb rgb = Adjust(source[2], source[1], source[0]);
        target[0] = static_cast<std::uint8_t>(rgb.blue);
        target[1] = static_cast<std::uint8_t>(rgb.green);
        target[2] = static_cast<std::uint8_t>(rgb.red);
    }
}

}  // namespace snapkeep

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

namespace {

inline Rgb SectorHsvToRgb(int hue, int saturation, int value) {
    // For each sector, which of (value, middle, lowest) each of red, green and blue receives:
    // the largest channel is red in sectors 5 and 0, green in 1 and 2, blue in 3 and 4. A table
    // instead of a switch keeps the per-pixel loop free of unpredictable branches.
    static constexpr std::uint8_t kReceives[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
    const int sector = 6 * hue / 256;
    const int lowest = value - (saturation * value) / 255;
    const int sectorStart = 512 * ((sector + 1) / 2);
    const int fraction = (sector & 1) == 0 ? 6 * hue - sectorStart : sectorStart - 6 * hue;
    const int channels[3] = {value, lowest + ((fraction * saturation * value) / 255) / 256, lowest};
    const std::uint8_t* receives = kReceives[sector];
    return {channels[receives[0]], channels[receives[1]], channels[receives[2]]};
}

}  // namespace

// Hues are steps on a circle of 256; one given outside 0..255 is taken round the circle.
Rgb HsvToRgb(int hue, int saturation, int value) { return SectorHsvToRgb(hue & 0xFF, saturation, value); }

namespace {

// RgbToHsv's saturation and hue for every spread and numerator, worked out with its own doubles.
// The hues of one branch are packed by spread: spread s has the 2s + 1 numerators -s..s, and the
// spreads below it take s² entries, so (s, n) sits at s² + s + n and all fit in 65536 bytes.
struct HsvTables {
    std::uint8_t saturation[256][256];  // [largest][spread]
    std::uint8_t hue[3][65536];         // [branch: red, green, blue largest][packed spread and numerator]

    static int HueIndex(int spread, int numerator) { return spread * spread + spread + numerator; }

    HsvTables() {
        for (int largest = 0; largest < 256; ++largest) {
            for (int spread = 0; spread < 256; ++spread) {
                saturation[largest][spread] =
                    spread == 0 || spread > largest
                        ? 0
                        : static_cast<std::uint8_t>(static_cast<int>(255.0 * spread / largest + 0.5));
            }
        }
        for (int branch = 0; branch < 3; ++branch) {
            for (int spread = 1; spread < 256; ++spread) {
                for (int numerator = -spread; numerator <= spread; ++numerator) {
                    const double sector = static_cast<double>(numerator) / spread + 2 * branch;
                    hue[branch][HueIndex(spread, numerator)] =
                        static_cast<std::uint8_t>(static_cast<int>(sector * 42.666666666666664 + 256.5) % 256);
                }
            }
        }
    }
};

const HsvTables& Tables() {
    static const HsvTables tables;
    return tables;
}

inline Hsv TableRgbToHsv(const HsvTables& tables, int red, int green, int blue) {
    const int largest = std::max({red, green, blue});
    const int spread = largest - std::min({red, green, blue});
    if (spread == 0)
        return {0, 0, largest};
    // The same branch order as RgbToHsv (red, then green, then blue), chosen without jumps.
    const int branch = largest == red ? 0 : (largest == green ? 1 : 2);
    const int numerator = branch == 0 ? green - blue : (branch == 1 ? blue - red : red - green);
    return {tables.hue[branch][HsvTables::HueIndex(spread, numerator)], tables.saturation[largest][spread], largest};
}

}  // namespace

ColorAdjuster::ColorAdjuster(const ColorAdjustment& adjustment) {
    const double hueShift = adjustment.hue * 0.7111111111111111;
    const double saturationFactor = (adjustment.saturation + 100) * 0.01;
    const double valueFactor = (adjustment.value + 100) * 0.01;
    for (int level = 0; level < 256; ++level) {
        // Keeping the low eight bits wraps a hue pushed below 0 round the circle.
        m_newHue[level] = static_cast<std::uint8_t>(static_cast<int>(level + hueShift) & 0xFF);
        // Capped at 255; a change below -100 % (never offered by the dialogs) stops at 0.
        m_newSaturation[level] =
            static_cast<std::uint8_t>(std::clamp(static_cast<int>(level * saturationFactor), 0, 255));
        m_newValue[level] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(level * valueFactor), 0, 255));
    }
    Tables();
}

Rgb ColorAdjuster::Adjust(int red, int green, int blue) const {
    const Hsv hsv = TableRgbToHsv(Tables(), red, green, blue);
    return SectorHsvToRgb(m_newHue[hsv.hue], m_newSaturation[hsv.saturation], m_newValue[hsv.value]);
}

void ColorAdjuster::BgrToAdjustedRgb(const std::uint8_t* source, std::uint8_t* target, int count) const {
    const HsvTables& tables = Tables();
    for (int index = 0; index < count; ++index, source += 3, target += 3) {
        const Hsv hsv = TableRgbToHsv(tables, source[2], source[1], source[0]);
        const Rgb rgb = SectorHsvToRgb(m_newHue[hsv.hue], m_newSaturation[hsv.saturation], m_newValue[hsv.value]);
        target[0] = static_cast<std::uint8_t>(rgb.red);
        target[1] = static_cast<std::uint8_t>(rgb.green);
        target[2] = static_cast<std::uint8_t>(rgb.blue);
    }
}

void ColorAdjuster::BgrToAdjustedBgr(const std::uint8_t* source, std::uint8_t* target, int count) const {
    const HsvTables& tables = Tables();
    for (int index = 0; index < count; ++index, source += 3, target += 3) {
        const Hsv hsv = TableRgbToHsv(tables, source[2], source[1], source[0]);
        const Rgb rgb = SectorHsvToRgb(m_newHue[hsv.hue], m_newSaturation[hsv.saturation], m_newValue[hsv.value]);
        target[0] = static_cast<std::uint8_t>(rgb.blue);
        target[1] = static_cast<std::uint8_t>(rgb.green);
        target[2] = static_cast<std::uint8_t>(rgb.red);
    }
}

}  // namespace snapkeep

#include "core/settings/setting_ranges.h"

#include <algorithm>

#include "core/image/jpeg_decoder.h"

namespace snapkeep {
namespace {

using Settings = VivudivovaSettings;

// The values each window or dialog lets the user choose.
constexpr SettingRange kRanges[] = {
    {"DspTime", &Settings::DspTime, SettingRule::Between, 1, 10},
    {"CompressDenom", &Settings::CompressDenom, SettingRule::ScaleDenominator, 1, 8},
    {"CompressRate", &Settings::CompressRate, SettingRule::Between, 0, 100},
    {"SameFolder", &Settings::SameFolder, SettingRule::Switch, 0, 1},
    {"ExifCheck", &Settings::ExifCheck, SettingRule::Switch, 0, 1},
    {"Hue", &Settings::Hue, SettingRule::Between, -180, 180},
    {"Saturation", &Settings::Saturation, SettingRule::Between, -100, 100},
    {"Value", &Settings::Value, SettingRule::Between, -100, 100},
    {"Color", &Settings::Color, SettingRule::Switch, 0, 1},
    {"PicWindow", &Settings::PicWindow, SettingRule::Switch, 0, 1},
    {"Delete", &Settings::Delete, SettingRule::Switch, 0, 1},
    {"Edge", &Settings::Edge, SettingRule::Between, 0, 100},
    {"Depth", &Settings::Depth, SettingRule::Between, 0, 100},
    {"Sharp", &Settings::Sharp, SettingRule::Between, 0, 100},
    {"ModMode", &Settings::ModMode, SettingRule::Between, 1, 7},
    {"CopyMode", &Settings::CopyMode, SettingRule::Switch, 0, 1},
    {"FrameMode", &Settings::FrameMode, SettingRule::Between, 0, 7},
    {"MosaicMode", &Settings::MosaicMode, SettingRule::Between, 0, 2},
    {"MosaicRate", &Settings::MosaicRate, SettingRule::Between, 0, 100},
};

std::int32_t Clamped(const SettingRange& range, std::int32_t value) {
    switch (range.rule) {
    case SettingRule::Switch:
        return value != 0 ? 1 : 0;
    case SettingRule::ScaleDenominator:
        return SupportedScaleDenominator(value);
    case SettingRule::Between:
        break;
    }
    return std::clamp(value, range.lowest, range.highest);
}

}  // namespace

std::span<const SettingRange> IntegerSettingRanges() {
    return kRanges;
}

void ClampSettings(VivudivovaSettings& settings) {
    for (const SettingRange& range : kRanges)
        settings.*range.field = Clamped(range, settings.*range.field);
}

}  // namespace snapkeep

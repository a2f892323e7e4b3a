#include "core/settings/setting_ranges.h"

#include <algorithm>

#include "core/image/jpeg_decoder.h"

namespace snapkeep {
namespace {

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
    return kIntegerSettingRanges;
}

void ClampSettings(VivudivovaSettings& settings) {
    for (const SettingRange& range : kIntegerSettingRanges)
        settings.*range.field = Clamped(range, settings.*range.field);
}

}  // namespace snapkeep

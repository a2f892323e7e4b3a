#pragma once

#include <cstdint>
#include <span>

#include "core/settings/vivudivova_settings.h"

namespace snapkeep {

// How a stored integer is brought back among the values its window offers.
enum class SettingRule {
    Between,           // clamped to lowest..highest
    Switch,            // 0 stays 0, any other number is 1: the windows read these as "not 0 is on"
    ScaleDenominator,  // the decoder's own rule for 1/2/4/8 (see SupportedScaleDenominator)
};

struct SettingRange {
    const char* key;
    std::int32_t VivudivovaSettings::*field;
    SettingRule rule;
    std::int32_t lowest;
    std::int32_t highest;
};

// The range of every integer setting, in the stored order of the keys.
std::span<const SettingRange> IntegerSettingRanges();

// Brings every integer setting into its range; text settings are left as they are. Run it right
// after LoadSettings, before anything uses the record: the profile is a text file anyone can edit,
// and the arithmetic fed by these values (the colour adjustment, the effects, the slideshow timer)
// holds only within their ranges.
void ClampSettings(VivudivovaSettings& settings);

}  // namespace snapkeep

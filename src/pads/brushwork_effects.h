#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/settings/setting_ranges.h"

// Which controls of the retouch window each of its seven effects shows, and which settings they
// feed: the table the window is built from, by the ModMode number of the effect.
namespace snapkeep::pads {

// One row of label, slider and edit.
struct EffectRow {
    bool shown = false;
    const char* label = nullptr;
    int lowest = 0;  // the setting's range
    int highest = 100;
    IntegerSetting setting = nullptr;  // where the slider's position is kept, and read on entry
};

struct EffectShape {
    int modMode;
    int buttonId;
    const char* buttonText;
    std::array<EffectRow, 3> rows;
    std::vector<const char*> listEntries;  // none: the list is hidden
    int listRows;                          // its height in rows
    IntegerSetting listSetting;            // the selected entry's index
};

// The seven effects in the order of their buttons (ModMode 1 to 7).
const std::array<EffectShape, 7>& EffectShapes();
// The shape of an effect; null for a number outside 1 to 7.
const EffectShape* EffectShapeOf(int modMode);

}  // namespace snapkeep::pads

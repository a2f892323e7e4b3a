#pragma once

#include "core/settings/vivudivova_settings.h"

// The entry point of the profile module that snapkeep-cli loads at run time: fills the record
// from the user's profile, defaults for what is missing, every integer within its range
// (ClampSettings). C linkage gives it a plain symbol name.
extern "C" void SnapkeepLoadUserSettings(snapkeep::VivudivovaSettings* settings);

inline constexpr const char* kProfileModuleFile = "snapkeep-cli-profile.so";
inline constexpr const char* kProfileModuleEntry = "SnapkeepLoadUserSettings";

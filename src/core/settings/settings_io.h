#pragma once

#include "core/settings/profile_store.h"
#include "core/settings/vivudivova_settings.h"

namespace snapkeep {

// Overwrites every field of the record with its stored value, or its default when the key is
// missing or unreadable. Values are taken as stored: nothing is validated on load.
void LoadSettings(ProfileStore& store, const VivudivovaSettings& defaults, VivudivovaSettings& settings);

// Writes all 24 keys, in order. Failures are not reported: the program goes on with its record.
void SaveSettings(ProfileStore& store, const VivudivovaSettings& settings);

}  // namespace snapkeep

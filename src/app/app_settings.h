#pragma once

#include "core/photos/photo_kinds.h"
#include "core/settings/vivudivova_settings.h"

namespace snapkeep {

// The process-wide settings record. It lives for the whole process and is read and changed on
// the user-interface thread only.
VivudivovaSettings& Settings();

// The photo kinds the listings take, by the PhotoKinds setting.
PhotoKinds SettingPhotoKinds();

// Reads every setting from the user's profile, with this user's defaults for missing keys, and
// brings every integer setting into the range its window offers (ClampSettings).
void LoadSettings();
// Writes every setting to the user's profile (failures are ignored) and announces it through
// the application object.
void SaveSettings();

}  // namespace snapkeep

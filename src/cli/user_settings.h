#pragma once

#include <string>

#include "core/settings/vivudivova_settings.h"

namespace snapkeep::cli {

// Reads the user's settings from the profile the program uses. The profile reader lives in a
// module beside the executable, loaded only by the commands that need settings, so that the
// commands that do not (exif, date) start without loading Qt. False, with a message, when the
// module cannot be loaded.
bool LoadUserSettings(VivudivovaSettings& settings, std::string& error);

}  // namespace snapkeep::cli

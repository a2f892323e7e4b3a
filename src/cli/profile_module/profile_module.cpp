#include "cli/profile_module/profile_module.h"

#include "core/settings/setting_ranges.h"
#include "core/settings/settings_io.h"
#include "platform/profile_store_qsettings.h"

extern "C" void SnapkeepLoadUserSettings(snapkeep::VivudivovaSettings* settings) {
    snapkeep::QSettingsProfileStore store;
    snapkeep::LoadSettings(store, snapkeep::UserDefaultSettings(), *settings);
    // The tool only reads the profile: its values are brought into their ranges before any use.
    snapkeep::ClampSettings(*settings);
}

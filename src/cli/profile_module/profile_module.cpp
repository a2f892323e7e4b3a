#include "cli/profile_module/profile_module.h"

#include "core/settings/settings_io.h"
#include "platform/profile_store_qsettings.h"

extern "C" void SnapkeepLoadUserSettings(snapkeep::VivudivovaSettings* settings) {
    snapkeep::QSettingsProfileStore store;
    snapkeep::LoadSettings(store, snapkeep::UserDefaultSettings(), *settings);
}

#include "app/app_settings.h"

#include "app/snapkeep_app.h"

#include "core/settings/settings_io.h"
#include "platform/profile_store_qsettings.h"

namespace snapkeep {

VivudivovaSettings& Settings() {
    static VivudivovaSettings settings;
    return settings;
}

void LoadSettings() {
    QSettingsProfileStore store;
    snapkeep::LoadSettings(store, UserDefaultSettings(), Settings());
}

void SaveSettings() {
    QSettingsProfileStore store;
    snapkeep::SaveSettings(store, Settings());
    App().NotifySettingsSaved();
}

}  // namespace snapkeep

#include "app/app_settings.h"

#include "app/snapkeep_app.h"

#include "core/settings/setting_ranges.h"
#include "core/settings/settings_io.h"
#include "platform/profile_store_qsettings.h"

namespace snapkeep {

VivudivovaSettings& Settings() {
    static VivudivovaSettings settings;
    return settings;
}

PhotoKinds SettingPhotoKinds() {
    return PhotoKindsOf(Settings().PhotoKinds);
}

void LoadSettings() {
    QSettingsProfileStore store;
    snapkeep::LoadSettings(store, UserDefaultSettings(), Settings());
    // The profile is a text file anyone can edit; the windows and the arithmetic they feed hold
    // only for the values the windows offer. In-range values stay exactly as stored.
    ClampSettings(Settings());
}

void SaveSettings() {
    QSettingsProfileStore store;
    snapkeep::SaveSettings(store, Settings());
    App().NotifySettingsSaved();
}

}  // namespace snapkeep

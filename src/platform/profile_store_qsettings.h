#pragma once

#include <QSettings>

#include <memory>

#include "core/settings/profile_store.h"
#include "core/settings/vivudivova_settings.h"

namespace snapkeep {

// The per-user profile kept by QSettings: an INI file under the user's config folder on Linux
// (~/.config/Vivudivova/snapkeep.ini), the registry on Windows.
class QSettingsProfileStore : public ProfileStore {
public:
    // The user's profile of the program: organisation "Vivudivova", application "snapkeep".
    QSettingsProfileStore();
    // A profile kept in the given INI file (tests, other tools).
    explicit QSettingsProfileStore(const QString& iniFile);

    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) override;
    std::int32_t GetProfileInt(const std::string& section, const std::string& key,
                               std::int32_t defaultValue) override;
    bool WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& value) override;
    bool WriteProfileInt(const std::string& section, const std::string& key, std::int32_t value) override;
    bool Flush() override;

    QString FileName() const { return m_settings->fileName(); }

private:
    std::unique_ptr<QSettings> m_settings;
};

// The defaults for this user: the save folder is "Snapkeep" in the user's pictures folder.
VivudivovaSettings UserDefaultSettings();

}  // namespace snapkeep

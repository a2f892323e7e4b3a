#include "app_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QSettings>

#include "app/app_settings.h"
#include "core/settings/settings_io.h"
#include "platform/profile_store_qsettings.h"

namespace snapkeep::testing {

QString ProfileFile() {
    return QSettingsProfileStore().FileName();
}

void ClearProfile() {
    // Through QSettings itself, so its cache of the file agrees with the disk.
    QSettings profile(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vivudivova"),
                      QStringLiteral("snapkeep"));
    profile.clear();
    profile.sync();
}

void StoreProfile(const VivudivovaSettings& settings) {
    QSettingsProfileStore store;
    snapkeep::SaveSettings(store, settings);
}

VivudivovaSettings StoredProfile() {
    QSettingsProfileStore store;
    VivudivovaSettings stored;
    // Impossible defaults show a missing key.
    VivudivovaSettings missing;
    missing.BasePath = missing.CameraPath = missing.Rate = missing.CompressPath = "<missing>";
    snapkeep::LoadSettings(store, missing, stored);
    return stored;
}

VivudivovaSettings DefaultsWithSaveFolder(const std::filesystem::path& folder) {
    VivudivovaSettings settings = UserDefaultSettings();
    settings.BasePath = folder.string();
    return settings;
}

void AppTest::SetUp() {
    ClearProfile();
    Settings() = VivudivovaSettings{};
}

void AppTest::TearDown() {
    // The main frame InitInstance made goes before the test's folder and dialogs do.
    m_app.ExitInstance();
    QCoreApplication::processEvents();
}

std::unique_ptr<CMainFrame> AppTest::MakeFrame() {
    auto frame = std::make_unique<CMainFrame>();
    EXPECT_TRUE(frame->Create());
    return frame;
}

bool AppTest::ShowActive(CMainFrame& frame) {
    frame.show();
    QApplication::setActiveWindow(&frame);
    return QTest::qWaitForWindowActive(&frame);
}

}  // namespace snapkeep::testing

#pragma once

#include <QString>

#include <ctime>
#include <filesystem>
#include <string>

#include "app/app_settings.h"
#include "app_fixture.h"
#include "core/photos/dated_tree.h"

namespace snapkeep::testing {

// A save folder and a card of the test's own: <temp>/Snapkeep and <temp>/card/DCIM/100ABCDE.
class ImportTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        std::filesystem::create_directories(PathOf("Snapkeep"));
        std::filesystem::create_directories(PathOf("card/DCIM/100ABCDE"));
        // Stored as well, since a main frame loads the settings from the profile.
        VivudivovaSettings settings = DefaultsWithSaveFolder(PathOf("Snapkeep"));
        settings.CameraPath = PathOf("card/DCIM/100ABCDE");
        StoreProfile(settings);
        Settings() = settings;
    }

    std::string PathOf(const std::string& relative) const { return (m_folder.Path() / relative).string(); }
    QString QPathOf(const std::string& relative) const { return QString::fromStdString(PathOf(relative)); }
    std::filesystem::path CardFile(const std::string& name, const std::string& bytes) const {
        return m_folder.WriteFile("card/DCIM/100ABCDE/" + name, bytes);
    }
    std::string TodayFolder() const { return GetTodayFolder(PathOf("Snapkeep"), std::time(nullptr)); }
};

}  // namespace snapkeep::testing

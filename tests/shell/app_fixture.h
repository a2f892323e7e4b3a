#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>

#include "app/snapkeep_app.h"
#include "core/settings/vivudivova_settings.h"
#include "platform/scripted_dialogs.h"
#include "platform/volume_list.h"
#include "shell/main_frame.h"
#include "support/temporary_folder.h"

namespace snapkeep::testing {

// The user's profile file (inside the test's temporary home).
QString ProfileFile();
// Empties the profile, as on a first start.
void ClearProfile();
// Stores the record in the profile, as a previous run would have.
void StoreProfile(const VivudivovaSettings& settings);
// The record as stored in the profile now.
VivudivovaSettings StoredProfile();
// This user's defaults with the save folder in the given folder.
VivudivovaSettings DefaultsWithSaveFolder(const std::filesystem::path& folder);

// Every test starts from an empty profile and a cleared settings record, with an application
// object, scripted dialogs and a temporary folder of its own.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A built main frame (not shown, no document yet).
    std::unique_ptr<CMainFrame> MakeFrame();

    // Shows the frame as the active window, so keys reach it; false when it never became active.
    static bool ShowActive(CMainFrame& frame);

    // Made first and destroyed last, as in the program: windows register with it.
    CSnapkeepApp m_app;
    platform::ScriptedDialogs m_dialogs;
    TemporaryFolder m_folder;
    // The folder tree shows the test's folder as its only volume, never the machine's disks.
    platform::ScopedVolumeRoots m_volumes{{QString::fromStdString(m_folder.Path().string())}};
};

}  // namespace snapkeep::testing

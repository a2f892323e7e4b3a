#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app/settings_dlg.h"
#include "app/snapkeep_app.h"
#include "app/window_messages.h"
#include "app_fixture.h"
#include "browser/left_view.h"
#include "browser/snapkeep_view.h"
#include "import/del_pic.h"
#include "platform/messaging.h"

namespace snapkeep::testing {
namespace {

class SnapkeepAppTest : public AppTest {};

TEST_F(SnapkeepAppTest, ADialogOnTheStackIsForgottenWhenItGoesEvenIfNobodyClearsIt) {
    {
        CSettingsDlg dialog(nullptr);
        App().ActiveSettingsDialog().Set(&dialog);
        EXPECT_EQ(App().ActiveSettingsDialog().Get(), &dialog);
    }
    EXPECT_EQ(App().ActiveSettingsDialog().Get(), nullptr);
}

TEST_F(SnapkeepAppTest, TheFrameKnowsItsWindowsUntilItIsDestroyed) {
    auto frame = MakeFrame();
    EXPECT_EQ(App().MainFrame().Get(), frame.get());
    EXPECT_EQ(App().FolderTree().Get(), frame->LeftView());
    EXPECT_EQ(App().PictureView().Get(), frame->View());
    EXPECT_EQ(App().DeletionWorker().Get(), frame->Worker());
    EXPECT_NE(App().HomePageWindow().Get(), nullptr);
    // Windows that do not exist yet are not known.
    EXPECT_EQ(App().ShrinkPadWindow().Get(), nullptr);
    EXPECT_EQ(App().ActiveImportWizard().Get(), nullptr);
    EXPECT_EQ(App().ActiveCopyPage().Get(), nullptr);
    frame.reset();
    EXPECT_EQ(App().MainFrame().Get(), nullptr);
    EXPECT_EQ(App().FolderTree().Get(), nullptr);
    EXPECT_EQ(App().PictureView().Get(), nullptr);
    EXPECT_EQ(App().DeletionWorker().Get(), nullptr);
    EXPECT_EQ(App().HomePageWindow().Get(), nullptr);
}

TEST_F(SnapkeepAppTest, TheCameraCountMessageSetsWiaCameraPresentAndIsAnnouncedWhenItChanges) {
    auto frame = MakeFrame();
    QSignalSpy count(&App(), &CSnapkeepApp::CameraCountChanged);
    EXPECT_FALSE(App().WiaCameraPresent());
    struct Report {
        qintptr devices;
        bool present;
        int announcements;
    };
    const Report reports[] = {{1, true, 1}, {1, true, 1}, {2, true, 2}, {0, false, 3}, {-1, false, 4}};
    for (const Report& report : reports) {
        SCOPED_TRACE(report.devices);
        EXPECT_TRUE(platform::SendWindowMessage(frame.get(), messages::CameraCount, 0, report.devices));
        EXPECT_EQ(App().WiaCameraPresent(), report.present);
        EXPECT_EQ(App().CameraCount(), report.devices);
        EXPECT_EQ(count.count(), report.announcements);
    }
}

TEST_F(SnapkeepAppTest, SavingTheSettingsIsAnnounced) {
    QSignalSpy saved(&App(), &CSnapkeepApp::SettingsSaved);
    SaveSettings();
    EXPECT_EQ(saved.count(), 1);
    // Loading is no save.
    LoadSettings();
    EXPECT_EQ(saved.count(), 1);
}

TEST(WindowMessages, NumbersKeepTheirValues) {
    const std::pair<int, int> table[] = {
        {messages::ToSelf, 3024},         {messages::Slideshow, 3026},  {messages::FitModeCaption, 3027},
        {messages::DeleteCameraPhotos, 3028}, {messages::AdjustFolderView, 3029}, {messages::CameraCount, 3030},
        {messages::ShowExif, 2258},       {messages::TreeAttached, 32769},
        {messages::SlideshowStart, 1},    {messages::SlideshowStop, 2},
        {commands::DeletionFinished, 112}, {commands::CopyStep, 1011}, {commands::CopyFinishStep, 1012},
        {commands::TreeRefresh, 32774},   {commands::Back, 32793},      {commands::Forward, 32794},
    };
    for (const auto& [constant, number] : table)
        EXPECT_EQ(constant, number);
}

}  // namespace
}  // namespace snapkeep::testing

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app/snapkeep_app.h"
#include "app/window_messages.h"
#include "app_fixture.h"
#include "browser/left_view.h"
#include "platform/messaging.h"

namespace snapkeep::testing {
namespace {

// Menu items and toolbar buttons follow what the application announces, at once and without
// polling: each case changes state one way and checks the enabled states right after.
class CommandStatesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_frame = MakeFrame();
    }

    // True when every menu item and toolbar button of the command is enabled, false when none
    // is; fails the test when they disagree.
    bool Enabled(int id) const {
        const std::vector<QAction*> actions = m_frame->ActionsFor(id);
        EXPECT_FALSE(actions.empty()) << id;
        bool all = true;
        bool any = false;
        for (QAction* action : actions) {
            all = all && action->isEnabled();
            any = any || action->isEnabled();
        }
        EXPECT_EQ(all, any) << id;
        return all;
    }

    // A photo and its folder on the tree's volume.
    QString Photo() const { return QString::fromStdString(m_folder.WriteFile("写真/IMG_0001.JPG", "x").string()); }
    QString PhotoFolder() const { return QString::fromStdString((m_folder.Path() / "写真").string()); }

    static bool PhotoSelected() { return App().SelectedPath().endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive); }

    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(CommandStatesTest, RotationBecomesAvailableWhenAPhotoIsSelectedAndGoesWithIt) {
    for (int id : {commands::RotateLeft, commands::RotateRight})
        m_frame->Handlers().Set(id, [] {}, &CommandStatesTest::PhotoSelected);
    EXPECT_FALSE(Enabled(commands::RotateLeft));

    ASSERT_NE(m_frame->LeftView()->SelectPath(Photo(), false), nullptr);
    // No event has been processed: the announcement itself enabled them.
    EXPECT_TRUE(Enabled(commands::RotateLeft));
    EXPECT_TRUE(Enabled(commands::RotateRight));

    ASSERT_NE(m_frame->LeftView()->SelectPath(PhotoFolder(), false), nullptr);
    EXPECT_FALSE(Enabled(commands::RotateLeft));
    EXPECT_FALSE(Enabled(commands::RotateRight));
}

TEST_F(CommandStatesTest, TheTreesCommandsFollowTheSelectionToo) {
    m_frame->LeftView()->Handlers().Set(commands::ItemDelete, [] {}, [] { return !App().SelectedPath().isEmpty(); });
    EXPECT_FALSE(Enabled(commands::ItemDelete));
    ASSERT_NE(m_frame->LeftView()->SelectPath(Photo(), false), nullptr);
    EXPECT_TRUE(Enabled(commands::ItemDelete));
}

TEST_F(CommandStatesTest, AHandlerEnablesItsCommandAsItIsSetAndDisablesItAsItIsRemoved) {
    // The frame registers the pads' commands as it is built.
    EXPECT_TRUE(Enabled(commands::ShrinkPad));
    m_frame->Handlers().Remove(commands::ShrinkPad);
    EXPECT_FALSE(Enabled(commands::ShrinkPad));
    m_frame->Handlers().Set(commands::ShrinkPad, [] {});
    EXPECT_TRUE(Enabled(commands::ShrinkPad));
    m_frame->Handlers().Remove(commands::ShrinkPad);
    EXPECT_FALSE(Enabled(commands::ShrinkPad));

    m_frame->LeftView()->Handlers().Remove(commands::ZoomIn);
    EXPECT_FALSE(Enabled(commands::ZoomIn));
    m_frame->LeftView()->Handlers().Set(commands::ZoomIn, [] {});
    EXPECT_TRUE(Enabled(commands::ZoomIn));
}

TEST_F(CommandStatesTest, TheCameraCountAndSavedSettingsAreFollowed) {
    m_frame->Handlers().Set(commands::WiaImport, [] {}, [] { return App().WiaCameraPresent(); });
    m_frame->Handlers().Set(commands::EjectCamera, [] {}, [] { return !Settings().CameraPath.empty(); });
    EXPECT_FALSE(Enabled(commands::WiaImport));
    EXPECT_FALSE(Enabled(commands::EjectCamera));

    platform::SendWindowMessage(m_frame.get(), messages::CameraCount, 0, 1);
    EXPECT_TRUE(Enabled(commands::WiaImport));
    platform::SendWindowMessage(m_frame.get(), messages::CameraCount, 0, 0);
    EXPECT_FALSE(Enabled(commands::WiaImport));

    Settings().CameraPath = (m_folder.Path() / "camera").string();
    SaveSettings();
    EXPECT_TRUE(Enabled(commands::EjectCamera));
}

TEST_F(CommandStatesTest, UnannouncedChangesAreNotPolledButAMenuAboutToShowPicksThemUp) {
    // Shared with the handler, which the frame may still ask after the test body has returned.
    const auto allowed = std::make_shared<bool>(false);
    m_frame->Handlers().Set(commands::OrganizeWizard, [] {}, [allowed] { return *allowed; });
    EXPECT_FALSE(Enabled(commands::OrganizeWizard));

    *allowed = true;
    // Longer than any polling interval would be: nothing looks again on its own.
    QTest::qWait(400);
    EXPECT_FALSE(Enabled(commands::OrganizeWizard));

    QMenu* viewMenu = nullptr;
    for (QAction* menu : m_frame->menuBar()->actions())
        if (menu->text() == QStringLiteral("表示(&V)"))
            viewMenu = menu->menu();
    ASSERT_NE(viewMenu, nullptr);
    emit viewMenu->aboutToShow();
    EXPECT_TRUE(Enabled(commands::OrganizeWizard));
}

}  // namespace
}  // namespace snapkeep::testing

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <filesystem>

#include "app/command_ids.h"
#include "app/settings_dlg.h"
#include "import/pic_wizard.h"
#include "import_fixture.h"
#include "platform/volume_watcher.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

const QString kRegister = QStringLiteral("カメラが接続されました。登録しますか？");
const QString kStartImport = QStringLiteral("写真の取り込みを開始しますか？");
const QString kNoPhotos = QStringLiteral("カメラが接続されましたが、写真がありません。");

QString Registered(const QString& path) {
    return QStringLiteral("カメラパスは「%1」に設定されました。").arg(path);
}

// The mount table is the test's own list; volumes are folders below the test's temporary folder.
class CameraDetectionTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        m_mounted = {QPathOf("vol/SYSTEM")};
        platform::SetMountedVolumesReader([this] { return m_mounted; });
        m_frame = MakeFrame();
        Settings().CameraPath.clear();
    }
    void TearDown() override {
        m_frame.reset();
        platform::SetMountedVolumesReader({});
        ImportTest::TearDown();
    }

    // Mounts the volumes and lets the watcher tell the frame.
    void Mount(const QStringList& volumes) {
        m_mounted += volumes;
        m_mounted.sort();
        m_frame->VolumeWatcher()->Poll();
        QCoreApplication::processEvents();
    }
    void Unmount(const QString& volume) {
        m_mounted.removeAll(volume);
        m_frame->VolumeWatcher()->Poll();
        QCoreApplication::processEvents();
    }
    // A camera volume whose photo folder is DCIM/100ABCDE.
    QString Camera(const std::string& name) const {
        m_folder.WriteFile("vol/" + name + "/DCIM/100ABCDE/DSC00001.JPG", "photo");
        return QPathOf("vol/" + name);
    }

    QStringList m_mounted;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(CameraDetectionTest, RegistersTheNewCameraSavesItAndThenOffersTheImport) {
    const QString camera = Camera("CAM");
    m_dialogs.AnswerMessageBox(platform::IDYES);
    m_dialogs.AnswerMessageBox(platform::IDOK);
    m_dialogs.AnswerMessageBox(platform::IDNO);
    Mount({camera});
    const QString found = camera + QStringLiteral("/DCIM/100ABCDE");
    EXPECT_EQ(m_dialogs.MessageTexts(), (QStringList{kRegister, Registered(found), kStartImport}));
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].flags, platform::MB_YESNO);
    EXPECT_EQ(Settings().CameraPath, found.toStdString());
    EXPECT_EQ(StoredProfile().CameraPath, found.toStdString());
    EXPECT_TRUE(m_dialogs.ModalDialogs().empty());
}

TEST_F(CameraDetectionTest, NoToRegistrationKeepsThePathAndTheSameCameraAgainIsOnlyOfferedForImport) {
    const QString camera = Camera("CAM");
    m_dialogs.AnswerMessageBox(platform::IDNO);
    m_dialogs.AnswerMessageBox(platform::IDNO);
    Mount({camera});
    EXPECT_EQ(m_dialogs.MessageTexts(), (QStringList{kRegister, kStartImport}));
    EXPECT_EQ(Settings().CameraPath, "");

    Settings().CameraPath = (camera + QStringLiteral("/DCIM/100ABCDE")).toStdString();
    Unmount(camera);
    platform::ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(platform::IDYES);
    dialogs.DriveModalDialog([](QDialog& dialog) {
        auto& wizard = dynamic_cast<CPicWizard&>(dialog);
        EXPECT_EQ(wizard.Page1()->CameraPath(), QString::fromStdString(Settings().CameraPath));
        return int(QDialog::Rejected);
    });
    Mount({camera});
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{kStartImport});
    ASSERT_EQ(dialogs.ModalDialogs().size(), 1u);
    EXPECT_EQ(dialogs.ModalDialogs()[0].title, QStringLiteral("画像取込ウィザード（１／３）"));
}

TEST_F(CameraDetectionTest, AVolumeWithoutPhotosSaysSo) {
    m_folder.WriteFile("vol/STICK/MISC/readme.txt", "no photos");
    m_folder.WriteFile("vol/STICK/DCIM/.Trash-1000/files/DSC00009.JPG", "thrown away");
    Mount({QPathOf("vol/STICK")});
    EXPECT_EQ(m_dialogs.MessageTexts(), QStringList{kNoPhotos});
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].flags, platform::MB_OK);
}

TEST_F(CameraDetectionTest, TheLowestNewVolumeIsTakenUntilARemovalRenewsTheKnownVolumes) {
    const QString first = Camera("A_CAM");
    m_folder.WriteFile("vol/B_STICK/readme.txt", "no photos");
    // Both arrive at once: the first in sort order is looked at, for each of the two events.
    for (int answer : {platform::IDNO, platform::IDNO, platform::IDNO, platform::IDNO})
        m_dialogs.AnswerMessageBox(answer);
    Mount({QPathOf("vol/B_STICK"), first});
    EXPECT_EQ(m_dialogs.MessageTexts(), (QStringList{kRegister, kStartImport, kRegister, kStartImport}));

    // The known volumes are taken again only on a removal.
    platform::ScriptedDialogs dialogs;
    Unmount(first);
    EXPECT_EQ(App().KnownDriveMask(), (QStringList{QPathOf("vol/B_STICK"), QPathOf("vol/SYSTEM")}));
    EXPECT_TRUE(dialogs.MessageTexts().isEmpty());
}

TEST_F(CameraDetectionTest, ARegisteredCameraGoesIntoTheOpenWizardWithoutAnImportQuestion) {
    const QString camera = Camera("CAM");
    m_dialogs.DriveModalDialog([this, camera](QDialog& dialog) {
        auto& wizard = dynamic_cast<CPicWizard&>(dialog);
        m_dialogs.AnswerMessageBox(platform::IDYES);
        m_dialogs.AnswerMessageBox(platform::IDOK);
        Mount({camera});
        EXPECT_EQ(wizard.Page1()->CameraPath(), camera + QStringLiteral("/DCIM/100ABCDE"));
        return int(QDialog::Rejected);
    });
    m_frame->OnCommand(commands::ImportPhotos);
    const QString found = camera + QStringLiteral("/DCIM/100ABCDE");
    EXPECT_EQ(m_dialogs.MessageTexts(), (QStringList{kRegister, Registered(found)}));
}

TEST_F(CameraDetectionTest, AnOpenSettingsDialogShowsTheCameraAndIsClosedWithOkBeforeTheImport) {
    const QString camera = Camera("CAM");
    const QString found = camera + QStringLiteral("/DCIM/100ABCDE");
    StoreProfile(DefaultsWithSaveFolder(PathOf("Snapkeep")));
    QString shownInDialog;
    m_dialogs.DriveModalDialog([&](QDialog& dialog) {
        auto& settings = dynamic_cast<CSettingsDlg&>(dialog);
        m_dialogs.AnswerMessageBox(platform::IDYES);
        m_dialogs.AnswerMessageBox(platform::IDOK);
        m_dialogs.AnswerMessageBox(platform::IDYES);
        m_dialogs.DriveModalDialog([](QDialog&) { return int(QDialog::Rejected); });
        Mount({camera});
        shownInDialog = qobject_cast<QLineEdit*>(settings.Control(1002))->text();
        return settings.result();
    });
    m_frame->OnCommand(commands::EnvironmentSettings);
    EXPECT_EQ(shownInDialog, found);
    EXPECT_EQ(m_dialogs.MessageTexts(), (QStringList{kRegister, Registered(found), kStartImport}));
    ASSERT_EQ(m_dialogs.ModalDialogs().size(), 2u);
    // The wizard ran first, from inside the settings dialog, which had been closed with OK.
    EXPECT_EQ(m_dialogs.ModalDialogs()[0].title, QStringLiteral("画像取込ウィザード（１／３）"));
    EXPECT_EQ(m_dialogs.ModalDialogs()[1].result, int(QDialog::Accepted));
    EXPECT_EQ(StoredProfile().CameraPath, found.toStdString());
}

}  // namespace
}  // namespace snapkeep::testing

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

#include "app/command_ids.h"
#include "import/camera_cleanup.h"
#include "import/del_pic.h"
#include "import_fixture.h"
#include "platform/user_dialogs.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

const QString kDeleteAll = QStringLiteral("デジタルカメラの写真を全て消去します。よろしいですか？");
const QString kEject = QStringLiteral("カメラをＵＳＢポートから取り外しますか？");
const QString kDeleted = QStringLiteral("消去しました。");
const QString kNothing = QStringLiteral("消去するファイルがありません。");

class CameraCleanupTest : public ImportTest {
protected:
    // Runs the emptying command and waits until the worker's answer has been handled.
    void ClearCamera(CMainFrame& frame) {
        frame.OnCommand(commands::ClearCamera);
        ASSERT_TRUE(QTest::qWaitFor([&frame] { return !frame.Worker()->Deleting(); }, 5000));
    }
};

TEST_F(CameraCleanupTest, YesDeletesThePhotosOfTheCameraFolderOnTheWorkerThenOffersToEject) {
    const fs::path first = CardFile("DSC00001.JPG", "one");
    const fs::path second = CardFile("DSC00002.JPG", "two");
    const fs::path info = CardFile("INFO.TXT", "not a photo");
    const fs::path below = CardFile("SUB/DSC00003.JPG", "below");
    auto frame = MakeFrame();
    m_dialogs.AnswerMessageBox(platform::IDYES);
    m_dialogs.AnswerMessageBox(platform::IDOK);
    m_dialogs.AnswerMessageBox(platform::IDNO);
    ClearCamera(*frame);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_dialogs.MessageBoxes().size() == 3; }, 5000));
    EXPECT_EQ(m_dialogs.MessageTexts(), (QStringList{kDeleteAll, kDeleted, kEject}));
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].flags, platform::MB_YESNO | platform::MB_ICONWARNING);
    EXPECT_EQ(m_dialogs.MessageBoxes()[1].flags, platform::MB_OK | platform::MB_ICONINFORMATION);
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].caption, QStringLiteral("通知"));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_TRUE(fs::exists(info));
    EXPECT_TRUE(fs::exists(below)) << "sub-folders are not entered";
}

TEST_F(CameraCleanupTest, NoOnlyOffersToEjectAndAnEmptyFolderSaysThereIsNothing) {
    const fs::path photo = CardFile("DSC00001.JPG", "one");
    auto frame = MakeFrame();
    m_dialogs.AnswerMessageBox(platform::IDNO);
    m_dialogs.AnswerMessageBox(platform::IDNO);
    frame->OnCommand(commands::ClearCamera);
    EXPECT_EQ(m_dialogs.MessageTexts(), (QStringList{kDeleteAll, kEject}));
    EXPECT_TRUE(fs::exists(photo));

    fs::remove(photo);
    platform::ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(platform::IDYES);
    frame->OnCommand(commands::ClearCamera);
    EXPECT_EQ(dialogs.MessageTexts(), (QStringList{kDeleteAll, kNothing}));
    EXPECT_FALSE(frame->Worker()->Deleting());

    // An unset camera folder lists nothing, never the current folder.
    Settings().CameraPath.clear();
    EXPECT_TRUE(CameraPhotosIn("", PhotoKinds::Modern).empty());
}

TEST_F(CameraCleanupTest, ASecondRequestWhileTheWorkerDeletesIsRefusedAndLeavesItsListAlone) {
    const fs::path photo = CardFile("DSC00001.JPG", "one");
    auto frame = MakeFrame();
    m_dialogs.AnswerMessageBox(platform::IDYES);
    frame->OnCommand(commands::ClearCamera);
    ASSERT_TRUE(frame->Worker()->Deleting());
    const std::vector<std::string> asked = App().CameraPhotoList();
    EXPECT_EQ(asked, std::vector<std::string>{photo.string()});

    // The worker's answer is still in the queue: this request comes while it deletes.
    CardFile("DSC00002.JPG", "two");
    frame->OnCommand(commands::ClearCamera);
    ASSERT_EQ(m_dialogs.MessageTexts().size(), 2);
    EXPECT_EQ(m_dialogs.MessageTexts()[1], QStringLiteral("カメラの写真を消去しています。終わるまでお待ちください。"));
    EXPECT_EQ(App().CameraPhotoList(), asked);

    m_dialogs.AnswerMessageBox(platform::IDOK);
    m_dialogs.AnswerMessageBox(platform::IDNO);
    ASSERT_TRUE(QTest::qWaitFor([&frame] { return !frame->Worker()->Deleting(); }, 5000));
    EXPECT_EQ(m_dialogs.MessageTexts().mid(2), (QStringList{kDeleted, kEject}));
    EXPECT_FALSE(fs::exists(photo));
    EXPECT_TRUE(fs::exists(PathOf("card/DCIM/100ABCDE/DSC00002.JPG")));
}

TEST(DeleteFileList, DeletesFilesSkipsWhatCannotBeDeletedAndNeverAFolder) {
    TemporaryFolder folder;
    const fs::path first = folder.WriteFile("a.JPG", "a");
    const fs::path second = folder.WriteFile("b.JPG", "b");
    fs::create_directories(folder.Path() / "DIR.JPG");
    DeleteFileList({first.string(), (folder.Path() / "missing.JPG").string(), (folder.Path() / "DIR.JPG").string(),
                    second.string()});
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "DIR.JPG"));
}

}  // namespace
}  // namespace snapkeep::testing

/*
 * Tests CheckSaveFolder, the question sequence asked when the configured save folder is missing.
 * The answers are queued in advance on the fixture's scripted dialogs and used in order. An
 * existing folder asks nothing. Otherwise the first question is asked: No ends the check, and Yes
 * leads to a second question about the shown path. Yes to that creates the folder with year and
 * month subfolders for the given time, and No opens a folder chooser whose choice is saved both in
 * memory and in the stored profile. A fixed date keeps the expected folder names predictable.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <ctime>
#include <filesystem>

#include "app/app_settings.h"
#include "app/save_folder_check.h"
#include "app_fixture.h"
#include "browser/snapkeep_view.h"
#include "platform/profile_store_qsettings.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

// tm_mon counts from zero, so 6 is July. tm_isdst = -1 lets mktime decide daylight saving for the
// local zone.
std::time_t July2024() {
    std::tm date{};
    date.tm_year = 2024 - 1900;
    date.tm_mon = 6;
    date.tm_mday = 12;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    return std::mktime(&date);
}

const QString kMissing = QStringLiteral("保存パスが見つかりません、新しく作成してよろしいですか？");
// The second question shows this text appended to the base path (see the expected list below).
const QString kCreateAsIs = QStringLiteral(
    "がディフォルトですが、このまま作成しますか？\n「はい」を選択すると自動的にフォルダが作成されます。\n"
    "「いいえ」を選択するとフォルダ選択に進みます。");
const QString kCreated = QStringLiteral("写真の保存パスは作成されました");
const QString kChooserTitle =
    QStringLiteral("保存パスを選択してください。今まで写真を保存していたフォルダ等を指定すると便利です。");

class SaveFolderCheckTest : public AppTest {
protected:
    void UseSaveFolder(const fs::path& folder) {
        // Writes the same values to memory and to the stored profile, so a test can tell which of
        // the two the check changed.
        Settings() = DefaultsWithSaveFolder(folder);
        StoreProfile(Settings());
    }
    // Passed as the owner to CheckSaveFolder; the tests check that the message boxes are parented
    // to it.
    QWidget m_owner;
};

TEST_F(SaveFolderCheckTest, AnExistingSaveFolderAsksNothing) {
    UseSaveFolder(m_folder.Path());
    CheckSaveFolder(&m_owner, July2024());
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
    EXPECT_TRUE(m_dialogs.FolderChoosers().empty());
}

TEST_F(SaveFolderCheckTest, NoToTheFirstQuestionSkipsEverything) {
    const fs::path base = m_folder.Path() / "写真";
    UseSaveFolder(base);
    m_dialogs.AnswerMessageBox(platform::IDNO);
    CheckSaveFolder(&m_owner, July2024());
    EXPECT_EQ(m_dialogs.MessageTexts(), QStringList{kMissing});
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].caption, QStringLiteral("通知"));
    // The low four bits of the flags hold the button set, as with the Win32 MB_ constants.
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].flags & 0xF, platform::MB_YESNO);
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].owner, &m_owner);
    EXPECT_FALSE(fs::exists(base));
}

TEST_F(SaveFolderCheckTest, YesTwiceCreatesTheSaveFolderWithThisMonthsFoldersAndSaysSo) {
    const fs::path base = m_folder.Path() / "写真";
    UseSaveFolder(base);
    m_dialogs.AnswerMessageBox(platform::IDYES);
    m_dialogs.AnswerMessageBox(platform::IDYES);
    CheckSaveFolder(&m_owner, July2024());
    // Only the year and month levels are created: "2024年/07月" exists, but no "12日" day folder.
    EXPECT_TRUE(fs::is_directory(base / "2024年" / "07月"));
    EXPECT_FALSE(fs::exists(base / "2024年" / "07月" / "12日"));
    ASSERT_EQ(m_dialogs.MessageTexts(),
              (QStringList{kMissing, QString::fromStdString(base.string()) + kCreateAsIs, kCreated}));
    EXPECT_EQ(m_dialogs.MessageBoxes()[1].caption, QStringLiteral("通知"));
    // The closing report uses the program's name as its caption, while the questions use "通知".
    EXPECT_EQ(m_dialogs.MessageBoxes()[2].caption, QStringLiteral("すなっぷきーぷ"));
    EXPECT_EQ(m_dialogs.MessageBoxes()[2].flags & 0xF, platform::MB_OK);
    EXPECT_TRUE(m_dialogs.FolderChoosers().empty());
}

TEST_F(SaveFolderCheckTest, NoToTheSecondQuestionLetsTheUserChooseAFolderAndSavesIt) {
    const fs::path base = m_folder.Path() / "missing";
    const fs::path chosen = m_folder.Path() / "今までの写真";
    fs::create_directories(chosen);
    UseSaveFolder(base);
    m_dialogs.AnswerMessageBox(platform::IDYES);
    m_dialogs.AnswerMessageBox(platform::IDNO);
    m_dialogs.AnswerFolderChooser(QString::fromStdString(chosen.string()));
    CheckSaveFolder(&m_owner, July2024());

    ASSERT_EQ(m_dialogs.FolderChoosers().size(), 1u);
    EXPECT_EQ(m_dialogs.FolderChoosers()[0].title, kChooserTitle);
    EXPECT_EQ(m_dialogs.FolderChoosers()[0].initial, QString::fromStdString(base.string()));
    // The choice replaces BasePath, and the chooser started at the old missing path.
    EXPECT_EQ(Settings().BasePath, chosen.string());
    EXPECT_EQ(StoredProfile().BasePath, chosen.string());
    // Nothing is created on this path.
    EXPECT_FALSE(fs::exists(base));
    EXPECT_FALSE(fs::exists(chosen / "2024年"));
    EXPECT_EQ(m_dialogs.MessageBoxes().size(), 2u);
}

TEST_F(SaveFolderCheckTest, CancellingTheChooserChangesNothing) {
    const fs::path base = m_folder.Path() / "missing";
    UseSaveFolder(base);
    m_dialogs.AnswerMessageBox(platform::IDYES);
    m_dialogs.AnswerMessageBox(platform::IDNO);
    // An empty answer stands for a cancelled chooser.
    m_dialogs.AnswerFolderChooser(QString());
    CheckSaveFolder(&m_owner, July2024());
    EXPECT_EQ(m_dialogs.FolderChoosers().size(), 1u);
    EXPECT_EQ(Settings().BasePath, base.string());
    EXPECT_EQ(StoredProfile().BasePath, base.string());
    EXPECT_FALSE(fs::exists(base));
}

TEST_F(SaveFolderCheckTest, AnEmptySaveFolderBecomesTheDefaultOneUnderPictures) {
    UseSaveFolder(m_folder.Path());
    // Only the in-memory path is emptied. The stored profile still holds m_folder, so the check
    // below proves that the default was saved back.
    Settings().BasePath.clear();
    const std::string defaultFolder = UserDefaultSettings().BasePath;
    // The home is the test program's own; an earlier test of the same run may have made it.
    fs::remove_all(defaultFolder);
    ASSERT_FALSE(fs::exists(defaultFolder));
    m_dialogs.AnswerMessageBox(platform::IDYES);
    m_dialogs.AnswerMessageBox(platform::IDYES);
    CheckSaveFolder(&m_owner, July2024());
    EXPECT_EQ(Settings().BasePath, defaultFolder);
    EXPECT_EQ(StoredProfile().BasePath, defaultFolder);
    EXPECT_TRUE(fs::is_directory(fs::path(defaultFolder) / "2024年" / "07月"));
    EXPECT_EQ(m_dialogs.MessageTexts().back(), kCreated);
    fs::remove_all(defaultFolder);
}

// When creation fails, the success report is left out: only the two questions appear, and the file
// in the way stays intact.
TEST_F(SaveFolderCheckTest, AFolderThatCannotBeCreatedIsNotReported) {
    // A save folder below a regular file can never be made, not even by root.
    const fs::path file = m_folder.WriteFile("plain-file", "x");
    UseSaveFolder(file / "写真");
    m_dialogs.AnswerMessageBox(platform::IDYES);
    m_dialogs.AnswerMessageBox(platform::IDYES);
    CheckSaveFolder(&m_owner, July2024());
    EXPECT_EQ(m_dialogs.MessageBoxes().size(), 2u);
    EXPECT_FALSE(m_dialogs.MessageTexts().contains(kCreated));
    EXPECT_EQ(ReadWholeFile(file), "x");
}

TEST_F(SaveFolderCheckTest, StartUpRunsTheCheckFromThePictureView) {
    const fs::path base = m_folder.Path() / "写真";
    UseSaveFolder(base);
    auto frame = MakeFrame();
    m_dialogs.AnswerMessageBox(platform::IDNO);
    // NewDocument runs the check, with the picture view as the owner of its questions.
    frame->NewDocument();
    ASSERT_EQ(m_dialogs.MessageTexts(), QStringList{kMissing});
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].owner, static_cast<QWidget*>(frame->View()));
}

}  // namespace
}  // namespace snapkeep::testing

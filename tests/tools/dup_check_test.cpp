#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <string>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app_fixture.h"
#include "core/exif/exif_types.h"
#include "support/exif_builder.h"
#include "platform/control_name.h"
#include "tools/dup_check.h"
#include "tools/tool_controls.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;
namespace dup_check_ids = tool_controls::duplicate_check;
using platform::ControlName;

class DupCheckTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Settings().BasePath = PathOf("Snapkeep");
    }
    std::string PathOf(const std::string& relative) const { return (m_folder.Path() / relative).string(); }

    static QStringList Rows(const CDupCheck& wizard) {
        const auto* list = wizard.Page2()->findChild<QTreeWidget*>(ControlName(dup_check_ids::kFileList));
        QStringList rows;
        for (int index = 0; index < list->topLevelItemCount(); ++index)
            rows << list->topLevelItem(index)->text(0);
        return rows;
    }
    static void DeleteAll(CDupCheck& wizard) {
        wizard.Page2()->findChild<QPushButton*>(ControlName(dup_check_ids::kDeleteAll))->click();
    }
};

TEST_F(DupCheckTest, ListsTheSecondOfTwoImportsAndDeletesItKeepingTheFirst) {
    const std::string photo = PhotoTaken("2004:07:12 21:00:00");
    m_folder.WriteFile("Snapkeep/2004年/07月/12日/DSC00001.JPG", photo);
    m_folder.WriteFile("Snapkeep/2004年/08月/01日/DSC00001.JPG", photo);
    m_folder.WriteFile("Snapkeep/2004年/08月/01日/ABC.JPG", "1");
    m_folder.WriteFile("Snapkeep/2004年/07月/12日/BC.JPG", "2");

    CDupCheck wizard;
    wizard.show();
    EXPECT_EQ(wizard.Page1()->findChild<QLineEdit*>(ControlName(dup_check_ids::kFolderEdit))->text(),
              QString::fromStdString(PathOf("Snapkeep")));
    EXPECT_TRUE(wizard.Page1()->findChild<QRadioButton*>(ControlName(dup_check_ids::kByName))->isChecked());
    wizard.next();
    ASSERT_EQ(wizard.currentPage(), wizard.Page2());
    const QStringList rows = Rows(wizard);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("/DSC00001.JPG"))) << rows[0].toStdString();
    EXPECT_EQ(wizard.Page2()->findChild<QLabel*>(ControlName(dup_check_ids::kCountText))->text(), QStringLiteral("1"));
    const QString kept = QString::fromStdString(wizard.m_duplicates[0].original);

    m_dialogs.AnswerMessageBox(platform::IDYES);
    DeleteAll(wizard);
    EXPECT_EQ(m_dialogs.MessageTexts(), (QStringList{QStringLiteral("重複している写真を全て消去します。よろしいですか？"),
                                                     QStringLiteral("消去しました。")}));
    EXPECT_FALSE(fs::exists(rows[0].toStdString()));
    EXPECT_TRUE(fs::exists(kept.toStdString()));
    EXPECT_TRUE(fs::exists(PathOf("Snapkeep/2004年/08月/01日/ABC.JPG")));
    EXPECT_TRUE(QTest::qWaitFor([&wizard] { return !wizard.isVisible(); }, 2000));
}

// The title bar shows the page's caption and no page draws a heading; the list page keeps Next,
// which stays there, and the wizard offers no Finish.
TEST_F(DupCheckTest, EachPageNamesItselfInTheTitleBarAndTheListPageKeepsNext) {
    m_folder.WriteFile("Snapkeep/a/X.JPG", "1");
    m_folder.WriteFile("Snapkeep/b/X.JPG", "2");
    CDupCheck wizard;
    wizard.show();
    const QString next = wizard.buttonText(QWizard::NextButton);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("重複検索ウィザード"));
    EXPECT_TRUE(wizard.button(QWizard::NextButton)->isVisible());
    wizard.next();
    ASSERT_EQ(wizard.currentPage(), wizard.Page2());
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("重複検索"));
    EXPECT_TRUE(wizard.Page1()->title().isEmpty());
    EXPECT_TRUE(wizard.Page2()->title().isEmpty());
    EXPECT_FALSE(wizard.button(QWizard::FinishButton)->isVisible());
    EXPECT_TRUE(wizard.button(QWizard::NextButton)->isVisible());
    EXPECT_EQ(wizard.button(QWizard::NextButton)->text(), next);
    wizard.button(QWizard::NextButton)->click();
    wizard.next();
    QCoreApplication::processEvents();
    EXPECT_EQ(wizard.currentPage(), wizard.Page2());
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_TRUE(fs::exists(PathOf("Snapkeep/a/X.JPG")));
    EXPECT_TRUE(fs::exists(PathOf("Snapkeep/b/X.JPG")));
    EXPECT_TRUE(m_dialogs.MessageTexts().isEmpty());
}

TEST_F(DupCheckTest, AnswerNoDeletesNothing) {
    m_folder.WriteFile("Snapkeep/a/X.JPG", "1");
    m_folder.WriteFile("Snapkeep/b/X.JPG", "2");
    CDupCheck wizard;
    wizard.show();
    wizard.next();
    m_dialogs.AnswerMessageBox(platform::IDNO);
    DeleteAll(wizard);
    EXPECT_EQ(m_dialogs.MessageTexts().size(), 1);
    EXPECT_TRUE(fs::exists(PathOf("Snapkeep/a/X.JPG")));
    EXPECT_TRUE(fs::exists(PathOf("Snapkeep/b/X.JPG")));
    EXPECT_TRUE(wizard.isVisible());
}

TEST_F(DupCheckTest, WithExifDifferentPicturesAreNotRepeatsAndTheWizardSaysSoAndCloses) {
    m_folder.WriteFile("Snapkeep/a/DSC00001.JPG", PhotoTaken("2004:07:12 21:00:00"));
    m_folder.WriteFile("Snapkeep/b/DSC00001.JPG", PhotoTaken("2004:08:01 09:00:00"));
    CDupCheck wizard;
    wizard.show();
    wizard.Page1()->findChild<QRadioButton*>(ControlName(dup_check_ids::kByNameAndExif))->click();
    EXPECT_EQ(Settings().ExifCheck, 1);
    wizard.next();
    EXPECT_EQ(m_dialogs.MessageTexts(), QStringList{QStringLiteral("重複する写真はありませんでした。")});
    EXPECT_TRUE(QTest::qWaitFor([&wizard] { return !wizard.isVisible(); }, 2000));

    wizard.Page1()->findChild<QRadioButton*>(ControlName(dup_check_ids::kByName))->click();
    EXPECT_EQ(Settings().ExifCheck, 0);
}

// Its EXIF entries are the first of the kept photo's, so the EXIF rule lists it; it is another picture.
TEST_F(DupCheckTest, ADifferentPictureListedByItsExifIsKeptAndCounted) {
    const std::string kept = ExifBuilder()
                                 .AddAscii(Ifd::Ifd0, exif::kTagDateTime, "2004:07:12 21:00:00")
                                 .AddAscii(Ifd::Ifd0, 0x013B, "Artist")
                                 .BuildJpeg();
    const std::string other = PhotoTaken("2004:07:12 21:00:00");
    m_folder.WriteFile("Snapkeep/a/DSC00001.JPG", kept);
    m_folder.WriteFile("Snapkeep/b/DSC00001.JPG", other);
    CDupCheck wizard;
    wizard.show();
    wizard.Page1()->findChild<QRadioButton*>(ControlName(dup_check_ids::kByNameAndExif))->click();
    wizard.next();
    ASSERT_EQ(Rows(wizard), QStringList{QString::fromStdString(PathOf("Snapkeep/b/DSC00001.JPG"))});

    m_dialogs.AnswerMessageBox(platform::IDYES);
    DeleteAll(wizard);
    EXPECT_EQ(m_dialogs.MessageTexts().back(), QStringLiteral("消去しました。\n1 枚は別の写真のため残しました。"));
    EXPECT_EQ(ReadWholeFile(PathOf("Snapkeep/a/DSC00001.JPG")), kept);
    EXPECT_EQ(ReadWholeFile(PathOf("Snapkeep/b/DSC00001.JPG")), other);
}

TEST_F(DupCheckTest, ARepeatWhoseOriginalWentSinceTheSearchIsKept) {
    m_folder.WriteFile("Snapkeep/a/X.JPG", "1");
    m_folder.WriteFile("Snapkeep/b/X.JPG", "2");
    CDupCheck wizard;
    wizard.show();
    wizard.next();
    ASSERT_EQ(wizard.m_duplicates.size(), 1u);
    const std::string repeat = wizard.m_duplicates[0].repeat;
    fs::remove(wizard.m_duplicates[0].original);

    m_dialogs.AnswerMessageBox(platform::IDYES);
    DeleteAll(wizard);
    EXPECT_EQ(m_dialogs.MessageTexts().back(), QStringLiteral("消去しました。\n1 枚の写真は消去しませんでした。"));
    EXPECT_TRUE(fs::exists(repeat));
}

TEST_F(DupCheckTest, TheFolderChooserReplacesTheFolder) {
    fs::create_directories(PathOf("other"));
    CDupCheck wizard;
    wizard.show();
    m_dialogs.AnswerFolderChooser(QString::fromStdString(PathOf("other")));
    wizard.Page1()->findChild<QPushButton*>(ControlName(dup_check_ids::kChooseFolder))->click();
    ASSERT_EQ(m_dialogs.FolderChoosers().size(), 1u);
    EXPECT_EQ(m_dialogs.FolderChoosers()[0].title, QStringLiteral("チェックパス選択"));
    EXPECT_EQ(m_dialogs.FolderChoosers()[0].initial, QString::fromStdString(PathOf("Snapkeep")));
    EXPECT_EQ(wizard.Page1()->findChild<QLineEdit*>(ControlName(dup_check_ids::kFolderEdit))->text(),
              QString::fromStdString(PathOf("other")));
}

TEST_F(DupCheckTest, TheMainFrameOpensBothWizards) {
    auto frame = MakeFrame();
    for (const int command : {commands::OrganizeWizard, commands::DuplicateCheck}) {
        QString title;
        m_dialogs.DriveModalDialog([&title](QDialog& dialog) {
            title = dialog.windowTitle();
            return int(QDialog::Rejected);
        });
        frame->OnCommand(command);
        EXPECT_EQ(title, command == commands::OrganizeWizard ? QStringLiteral("写真整理ウィザード（１／２）")
                                                             : QStringLiteral("重複検索ウィザード"));
    }
}

}  // namespace
}  // namespace snapkeep::testing

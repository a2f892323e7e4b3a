/*
 * Tests the settings dialog opened by RunSettingsCommand. Each test queues a driver on
 * ScriptedDialogs that receives the modal dialog, edits its line edits found by control id, clicks
 * buttons or calls OK, and returns the result that ends the dialog. Opening reloads every setting
 * from the stored profile, dropping unsaved in-memory changes. OK validates the five texts, saves
 * them, and selects and shows this month's folder when it exists; Cancel leaves both memory and
 * profile as stored. Further tests check the layout, with labels to the left of their edits in a
 * fixed dialog-unit size and nothing overlapping. Others check that a browse button fills its own
 * row and redisplays the values last taken in the other rows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <ctime>
#include <filesystem>
#include <functional>

#include "app/app_settings.h"
#include "app/settings_dlg.h"
#include "app/settings_dlg_controls.h"
#include "app/snapkeep_app.h"
#include "app_fixture.h"
#include "browser/left_view.h"
#include "browser/snapkeep_view.h"
#include "core/photos/dated_tree.h"
#include "platform/dialog_units.h"
#include "shell/settings_command.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;
namespace settings_dialog_ids = settings_controls;

QLineEdit* Edit(QDialog& dialog, int id) {
    // Looks the control up by id through CSettingsDlg. qobject_cast gives null when the control is
    // not a QLineEdit, and that failure is recorded with the id.
    auto* edit = qobject_cast<QLineEdit*>(static_cast<CSettingsDlg&>(dialog).Control(id));
    EXPECT_NE(edit, nullptr) << id;
    return edit;
}

void Click(QDialog& dialog, int id) {
    auto* button = qobject_cast<QPushButton*>(static_cast<CSettingsDlg&>(dialog).Control(id));
    // ASSERT in a void helper returns early, so a missing button is reported without a click.
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Calls OnOK directly. A dialog still visible afterwards means the input was refused, which is
// reported as -1; otherwise the dialog's own result code is returned.
int PressOk(QDialog& dialog) {
    static_cast<CSettingsDlg&>(dialog).OnOK();
    return dialog.isVisible() ? -1 : dialog.result();
}

class SettingsDialogTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Distinct stored values ("1.25" and 5) make the texts shown after a reload recognisable.
        // The frame is made only after the profile is stored.
        m_stored = DefaultsWithSaveFolder(m_folder.Path() / "保存");
        m_stored.CameraPath = (m_folder.Path() / "camera").string();
        m_stored.Rate = "1.25";
        m_stored.DspTime = 5;
        StoreProfile(m_stored);
        m_frame = MakeFrame();
    }

    // Runs the settings command with a driver for the dialog.
    void RunWith(std::function<int(QDialog&)> driver) {
        // The driver must be queued before the command runs, because the command opens the dialog
        // modally and only returns once it closes.
        m_dialogs.DriveModalDialog(std::move(driver));
        RunSettingsCommand(m_frame.get(), m_now);
    }

    VivudivovaSettings m_stored;
    std::unique_ptr<CMainFrame> m_frame;
    // The same time goes to the command and to GetThisMonthFolder, so both agree on the month.
    std::time_t m_now = std::time(nullptr);
};

TEST_F(SettingsDialogTest, OpeningReloadsEverySettingFromTheProfileAndShowsThem) {
    // Changes made in memory since the last save, as a pad would make them.
    Settings().CompressDenom = 4;
    Settings().Rate = "3.00";
    Settings().PicWindow = 1;
    QStringList shown;
    bool activeWhileOpen = false;
    RunWith([&](QDialog& dialog) {
        // While open, the dialog is registered as the application's active settings dialog; after
        // closing, the registration is null again.
        activeWhileOpen = App().ActiveSettingsDialog().Get() == &dialog;
        for (int id : {settings_dialog_ids::kCameraPathEdit, settings_dialog_ids::kBasePathEdit, settings_dialog_ids::kCompressPathEdit, settings_dialog_ids::kRateEdit,
                       settings_dialog_ids::kIntervalEdit})
            shown << Edit(dialog, id)->text();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(activeWhileOpen);
    EXPECT_EQ(App().ActiveSettingsDialog().Get(), nullptr);
    EXPECT_EQ(m_dialogs.ModalDialogs()[0].title, QStringLiteral("環境設定"));
    EXPECT_EQ(shown, (QStringList{QString::fromStdString(m_stored.CameraPath), QString::fromStdString(m_stored.BasePath),
                                  QString::fromStdString(m_stored.CompressPath), "1.25", "5"}));
    // Cancelling still leaves the reloaded values: the in-memory changes made before opening are
    // gone.
    EXPECT_EQ(Settings().CompressDenom, 2);
    EXPECT_EQ(Settings().Rate, "1.25");
    EXPECT_EQ(Settings().PicWindow, 0);
}

TEST_F(SettingsDialogTest, OkTakesTheFiveValuesSavesThemAllAndShowsThisMonthsFolder) {
    const fs::path base = m_folder.Path() / "新しい保存先";
    const std::string month = GetThisMonthFolder(base.string(), m_now);
    // This month's folder is made beforehand because OK only selects and shows it when it exists.
    fs::create_directories(month);
    Settings().Hue = 77;  // dropped by the reload, so the stored value is saved again
    RunWith([&](QDialog& dialog) {
        Edit(dialog, settings_dialog_ids::kBasePathEdit)->setText(QString::fromStdString(base.string()));
        Edit(dialog, settings_dialog_ids::kCameraPathEdit)->setText(QStringLiteral("/media/カメラ/DCIM/100MSDCF"));
        Edit(dialog, settings_dialog_ids::kCompressPathEdit)->setText(QStringLiteral("/tmp/縮小"));
        Edit(dialog, settings_dialog_ids::kRateEdit)->setText(QStringLiteral("0.80"));
        Edit(dialog, settings_dialog_ids::kIntervalEdit)->setText(QStringLiteral("10"));
        return PressOk(dialog);
    });
    EXPECT_EQ(m_dialogs.ModalDialogs()[0].result, QDialog::Accepted);
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
    VivudivovaSettings expected = m_stored;
    expected.BasePath = base.string();
    expected.CameraPath = "/media/カメラ/DCIM/100MSDCF";
    expected.CompressPath = "/tmp/縮小";
    expected.Rate = "0.80";
    expected.DspTime = 10;
    // The whole settings value is compared, so any field other than the five edited ones must
    // equal its stored value.
    EXPECT_EQ(Settings(), expected);
    EXPECT_EQ(StoredProfile(), expected);
    EXPECT_EQ(m_frame->LeftView()->GetSelectedPath(), QString::fromStdString(month));
    EXPECT_EQ(m_frame->View()->Location(), QString::fromStdString(month));
}

TEST_F(SettingsDialogTest, OkWithoutThisMonthsFolderSelectsNothing) {
    // The stored save folder has no month folder, so OK leaves the tree and the picture pane
    // without a location.
    RunWith([](QDialog& dialog) { return PressOk(dialog); });
    EXPECT_EQ(m_dialogs.ModalDialogs()[0].result, QDialog::Accepted);
    EXPECT_TRUE(m_frame->LeftView()->GetSelectedPath().isEmpty());
    EXPECT_TRUE(m_frame->View()->Location().isEmpty());
}

TEST_F(SettingsDialogTest, CancelKeepsTheProfileAsItWas) {
    RunWith([](QDialog& dialog) {
        Edit(dialog, settings_dialog_ids::kRateEdit)->setText(QStringLiteral("4.00"));
        Edit(dialog, settings_dialog_ids::kBasePathEdit)->setText(QStringLiteral("/elsewhere"));
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(Settings(), m_stored);
    EXPECT_EQ(StoredProfile(), m_stored);
}

// The text of the label on the same line as the control, to its left.
QString LabelBeside(QDialog& dialog, QWidget* control) {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        const QRect area = label->geometry();
        const QRect target = control->geometry();
        // Matches a label that ends left of the control and overlaps it vertically. The first
        // match in findChildren order wins.
        if (area.right() < target.left() && area.top() < target.bottom() && target.top() < area.bottom())
            return label->text();
    }
    return {};
}

TEST_F(SettingsDialogTest, RowsAreCameraSaveShrinkZoomAndIntervalWithTheirLabelsAndButtons) {
    const struct {
        int edit;
        const char* label;
        int browse;  // 0: none
    } rows[] = {
        {settings_dialog_ids::kCameraPathEdit, "カメラパス", settings_dialog_ids::kCameraPathBrowse},
        {settings_dialog_ids::kBasePathEdit, "保存パス", settings_dialog_ids::kBasePathBrowse},
        {settings_dialog_ids::kCompressPathEdit, "縮小パス", settings_dialog_ids::kCompressPathBrowse},
        {settings_dialog_ids::kRateEdit, "拡大/縮小率", 0},
        {settings_dialog_ids::kIntervalEdit, "表示間隔", 0},
    };
    RunWith([&](QDialog& dialog) {
        auto& settings = static_cast<CSettingsDlg&>(dialog);
        int previousTop = -1;
        for (const auto& row : rows) {
            SCOPED_TRACE(row.label);
            QWidget* edit = settings.Control(row.edit);
            if (edit == nullptr) {
                ADD_FAILURE() << "no control " << row.edit;
                continue;
            }
            // Rows must appear top to bottom in table order; previousTop starts at -1 so any first
            // row passes.
            EXPECT_GT(edit->geometry().top(), previousTop);
            previousTop = edit->geometry().top();
            EXPECT_EQ(LabelBeside(dialog, edit), QString::fromUtf8(row.label));
            if (row.browse != 0) {
                auto* button = qobject_cast<QPushButton*>(settings.Control(row.browse));
                if (button == nullptr) {
                    ADD_FAILURE() << "no button " << row.browse;
                    continue;
                }
                EXPECT_EQ(button->text(), QStringLiteral("パス"));
                EXPECT_GT(button->geometry().left(), edit->geometry().right());
            }
        }
        QStringList buttons;
        QPushButton* defaultButton = nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() != QStringLiteral("パス"))
                buttons << button->text();
            if (button->isDefault())
                defaultButton = button;
        }
        buttons.sort();
        // Sorted so the order of the buttons does not matter. Cancel is expected in half-width
        // katakana.
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")}));
        EXPECT_TRUE(defaultButton != nullptr && defaultButton->text() == QStringLiteral("OK"));
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(m_dialogs.ModalDialogs().size(), 1u);
}

TEST_F(SettingsDialogTest, KeepsItsTemplatesSizeWithEveryControlInsideAndNoneOverlapping) {
    RunWith([&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        // The expected size is a 255×89 dialog-unit template converted for the dialog's font.
        // Minimum, maximum and current sizes all equal it.
        const QSize size = platform::DialogUnitsToPixels(QSize(255, 89), dialog.font());
        EXPECT_EQ(dialog.size(), size);
        EXPECT_EQ(dialog.minimumSize(), size);
        EXPECT_EQ(dialog.maximumSize(), size);
        EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(dialog.isSizeGripEnabled());
        // Because minimum and maximum are fixed, a resize to double the size leaves the dialog
        // unchanged.
        dialog.resize(size * 2);
        EXPECT_EQ(dialog.size(), size);

        std::vector<QWidget*> controls;
        for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible())
                controls.push_back(child);
        }
        // Only visible direct children count: five labels and five edits, three browse buttons, OK
        // and Cancel make 15.
        EXPECT_EQ(controls.size(), 5u * 2 + 3 + 2);  // labels and boxes, three browse buttons, OK and Cancel
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const QRect area = controls[i]->geometry();
            EXPECT_TRUE(dialog.rect().contains(area)) << controls[i]->objectName().toStdString();
            EXPECT_GE(area.height(), controls[i]->minimumSizeHint().height()) << controls[i]->objectName().toStdString();
            // Each pair is compared once, starting after i.
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(area.intersects(controls[j]->geometry()))
                    << controls[i]->objectName().toStdString() << " / " << controls[j]->objectName().toStdString();
        }
        return int(QDialog::Rejected);
    });
}

struct IntervalCase {
    const char* typed;
    const char* message;  // empty: accepted
};

TEST_F(SettingsDialogTest, IntervalMustBeAnIntegerFromOneToTen) {
    // A text that parses as a whole number but lies outside 1 to 10 gets the range message, even
    // past int's range or with a sign ("+11"). Anything else that is not a plain integer gets the
    // integer message. Surrounding spaces and a leading "+" are accepted.
    const IntervalCase cases[] = {
        {"0", "1 から 10 までの整数を入力してください。"},
        {"11", "1 から 10 までの整数を入力してください。"},
        {"-3", "1 から 10 までの整数を入力してください。"},
        // Whole numbers too large for an int are still whole numbers, only out of range.
        {"99999999999", "1 から 10 までの整数を入力してください。"},
        {"-99999999999", "1 から 10 までの整数を入力してください。"},
        {"+11", "1 から 10 までの整数を入力してください。"},
        {"1e1", "整数を入力してください。"},
        {"99999999999x", "整数を入力してください。"},
        {"abc", "整数を入力してください。"},
        {"", "整数を入力してください。"},
        {"2.5", "整数を入力してください。"},
        {"1", ""},
        {"10", ""},
        {" 7 ", ""},
        {"+5", ""},
    };
    for (const IntervalCase& interval : cases) {
        SCOPED_TRACE(interval.typed);
        // Each case has its own scripted dialogs, so message boxes recorded in one case are not
        // seen by the next.
        platform::ScriptedDialogs dialogs;
        bool stayedOpen = false;
        bool focusOnInterval = false;
        dialogs.DriveModalDialog([&](QDialog& dialog) {
            Edit(dialog, settings_dialog_ids::kIntervalEdit)->setText(QString::fromUtf8(interval.typed));
            const int result = PressOk(dialog);
            stayedOpen = result == -1;
            focusOnInterval = dialog.focusWidget() == Edit(dialog, settings_dialog_ids::kIntervalEdit);
            // A refused OK leaves the dialog open, so the driver returns Rejected to end it.
            return stayedOpen ? int(QDialog::Rejected) : result;
        });
        RunSettingsCommand(m_frame.get(), m_now);
        const QString message = QString::fromUtf8(interval.message);
        if (message.isEmpty()) {
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(dialogs.MessageBoxes().empty());
            // The saved interval is the trimmed text read as a number: " 7 " saves 7 and "+5"
            // saves 5.
            EXPECT_EQ(StoredProfile().DspTime, QString::fromUtf8(interval.typed).trimmed().toInt());
        } else {
            EXPECT_TRUE(stayedOpen);
            EXPECT_TRUE(focusOnInterval);
            EXPECT_EQ(dialogs.MessageTexts(), QStringList{message});
            EXPECT_EQ(StoredProfile().DspTime, m_stored.DspTime);
        }
    }
}

TEST_F(SettingsDialogTest, BrowsingPutsTheChosenFolderInAndShowsTheOtherValuesAgain) {
    const QString camera = QString::fromStdString((m_folder.Path() / "DCIM" / "100CANON").string());
    QString rateAfter;
    QString cameraAfter;
    RunWith([&](QDialog& dialog) {
        // The rate typed here is not taken. After browsing, its edit shows the stored "1.25"
        // again, which OK then saves.
        Edit(dialog, settings_dialog_ids::kRateEdit)->setText(QStringLiteral("9.9"));           // typed, not taken
        Edit(dialog, settings_dialog_ids::kCameraPathEdit)->setText(QStringLiteral("/typed"));  // typed into the row browsed
        m_dialogs.AnswerFolderChooser(camera);
        Click(dialog, settings_dialog_ids::kCameraPathBrowse);
        rateAfter = Edit(dialog, settings_dialog_ids::kRateEdit)->text();
        cameraAfter = Edit(dialog, settings_dialog_ids::kCameraPathEdit)->text();
        return PressOk(dialog);
    });
    ASSERT_EQ(m_dialogs.FolderChoosers().size(), 1u);
    EXPECT_EQ(m_dialogs.FolderChoosers()[0].title, QStringLiteral("保存パス選択"));
    // The chooser starts at the value last shown, not at the text typed since.
    EXPECT_EQ(m_dialogs.FolderChoosers()[0].initial, QString::fromStdString(m_stored.CameraPath));
    EXPECT_EQ(cameraAfter, camera);
    EXPECT_EQ(rateAfter, QStringLiteral("1.25"));
    // The chosen folder and the redisplayed rate both reach the profile when OK is pressed.
    EXPECT_EQ(StoredProfile().CameraPath, camera.toStdString());
    EXPECT_EQ(StoredProfile().Rate, "1.25");
}

// A cancelled chooser leaves every edit as typed. A choice fills its own row and rewrites the
// others from the values last taken, so the typed rate is replaced by "1.25".
TEST_F(SettingsDialogTest, EachBrowseButtonFillsItsOwnRowAndCancellingChangesNothing) {
    const struct {
        int button;
        int edit;
    } rows[] = {{settings_dialog_ids::kBasePathBrowse, settings_dialog_ids::kBasePathEdit},
                {settings_dialog_ids::kCameraPathBrowse, settings_dialog_ids::kCameraPathEdit},
                {settings_dialog_ids::kCompressPathBrowse, settings_dialog_ids::kCompressPathEdit}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        platform::ScriptedDialogs dialogs;
        QStringList afterCancel;
        QStringList afterChoice;
        dialogs.DriveModalDialog([&](QDialog& dialog) {
            Edit(dialog, settings_dialog_ids::kRateEdit)->setText(QStringLiteral("typed"));
            dialogs.AnswerFolderChooser(QString());
            Click(dialog, row.button);
            for (int id :
                 {settings_dialog_ids::kBasePathEdit, settings_dialog_ids::kRateEdit, settings_dialog_ids::kCameraPathEdit, settings_dialog_ids::kCompressPathEdit, settings_dialog_ids::kIntervalEdit})
                afterCancel << Edit(dialog, id)->text();
            dialogs.AnswerFolderChooser(QStringLiteral("/chosen"));
            Click(dialog, row.button);
            for (int id :
                 {settings_dialog_ids::kBasePathEdit, settings_dialog_ids::kRateEdit, settings_dialog_ids::kCameraPathEdit, settings_dialog_ids::kCompressPathEdit, settings_dialog_ids::kIntervalEdit})
                afterChoice << Edit(dialog, id)->text();
            return int(QDialog::Rejected);
        });
        RunSettingsCommand(m_frame.get(), m_now);
        EXPECT_EQ(afterCancel[1], QStringLiteral("typed"));
        // Listed in the same order as the ids read in the loop: base, rate, camera, compress and
        // interval.
        QStringList expected = {QString::fromStdString(m_stored.BasePath), "1.25",
                                QString::fromStdString(m_stored.CameraPath),
                                QString::fromStdString(m_stored.CompressPath), "5"};
        // Maps the browsed row to its position in that order; the compress row is the remaining
        // case, 3.
        const int index = row.edit == settings_dialog_ids::kBasePathEdit ? 0 : row.edit == settings_dialog_ids::kCameraPathEdit ? 2 : 3;
        expected[index] = QStringLiteral("/chosen");
        EXPECT_EQ(afterChoice, expected);
    }
}

TEST_F(SettingsDialogTest, AFailedOkKeepsTheTextsTakenSoFar) {
    // The texts before the interval are taken even when the interval is refused; browsing
    // afterwards shows them again.
    QString rateAfterBrowse;
    RunWith([&](QDialog& dialog) {
        Edit(dialog, settings_dialog_ids::kRateEdit)->setText(QStringLiteral("2.00"));
        Edit(dialog, settings_dialog_ids::kIntervalEdit)->setText(QStringLiteral("0"));
        // -1 means the interval "0" was refused and the dialog stayed open, yet the rate "2.00"
        // read before it was already taken.
        EXPECT_EQ(PressOk(dialog), -1);
        m_dialogs.AnswerFolderChooser(QStringLiteral("/chosen"));
        Click(dialog, settings_dialog_ids::kBasePathBrowse);
        rateAfterBrowse = Edit(dialog, settings_dialog_ids::kRateEdit)->text();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(rateAfterBrowse, QStringLiteral("2.00"));
}

}  // namespace
}  // namespace snapkeep::testing

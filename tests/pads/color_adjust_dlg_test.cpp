/*
 * Checks the colour-adjust dialog's three rows, each a slider paired with an edit, against the
 * Hue, Saturation and Value settings seeded in SetUp. Dragging a slider rewrites its edit at once,
 * and typed text moves the slider, clamped to the slider's range, while the edit keeps the text as
 * typed. Text that is not an integer is refused through a message box, which the fixture's
 * m_dialogs records instead of showing. OK writes the slider positions back to the settings, and
 * Cancel leaves them alone.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "app/app_settings.h"
#include "app_fixture.h"
#include "pads/color_adjust_dlg.h"
#include "pads/pad_controls.h"
#include "platform/control_name.h"

namespace snapkeep::testing {
namespace {

class ColorAdjustDlgTest : public AppTest {
protected:
    // Distinct seeded values (0, 40, 10) let each test tell which setting reached which row. The
    // dialog takes them when it is constructed, so they must be in place before any test builds
    // one.
    void SetUp() override {
        AppTest::SetUp();
        Settings().Hue = 0;
        Settings().Saturation = 40;
        Settings().Value = 10;
    }
    // Focus and select-all make keyClicks replace the whole text rather than append to it. Each
    // character is its own key event, so the dialog sees every intermediate text, such as "-" on
    // the way to "-25".
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

using Row = CColorAdjustDlg::Row;
namespace color_adjust_ids = pad_controls::colour_adjust;

TEST_F(ColorAdjustDlgTest, OpensWithTheSettingsInSlidersAndEditsAndTheRowsRanges) {
    CColorAdjustDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("色相・彩度"));
    // One entry per row, giving its control ids, seeded value and slider range. The lightness row
    // uses the Value ids and Settings().Value.
    const struct {
        Row row;
        int slider;
        int edit;
        int value;
        int lowest;
        int highest;
    } rows[] = {{Row::HueRow, color_adjust_ids::kHueSlider, color_adjust_ids::kHueEdit, 0, -180, 180},
                {Row::SaturationRow, color_adjust_ids::kSaturationSlider, color_adjust_ids::kSaturationEdit, 40, -100, 100},
                {Row::LightnessRow, color_adjust_ids::kValueSlider, color_adjust_ids::kValueEdit, 10, -100, 100}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.slider);
        EXPECT_EQ(dialog.Slider(row.row)->objectName(), platform::ControlName(row.slider));
        EXPECT_EQ(dialog.Edit(row.row)->objectName(), platform::ControlName(row.edit));
        EXPECT_EQ(dialog.Slider(row.row)->value(), row.value);
        EXPECT_EQ(dialog.Edit(row.row)->text(), QString::number(row.value));
        EXPECT_EQ(dialog.Slider(row.row)->minimum(), row.lowest);
        EXPECT_EQ(dialog.Slider(row.row)->maximum(), row.highest);
    }
    // Every label must be drawn in blue; the size check after the loop keeps the test from passing
    // vacuously when no labels are found.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 200)) << label->text().toStdString();
    EXPECT_TRUE(dialog.findChildren<QLabel*>().size() >= 6);
}

// The slider is held down and moved without being released, so the edit must follow the position
// while dragging, not only on release. The hue edit must stay untouched.
TEST_F(ColorAdjustDlgTest, DraggingASliderUpdatesItsEditBeforeTheMouseIsReleased) {
    CColorAdjustDlg dialog;
    dialog.show();
    QSlider* saturation = dialog.Slider(Row::SaturationRow);
    saturation->setSliderDown(true);
    saturation->setSliderPosition(-35);
    EXPECT_EQ(dialog.Edit(Row::SaturationRow)->text(), QStringLiteral("-35"));
    saturation->setSliderDown(false);
    EXPECT_EQ(dialog.Edit(Row::HueRow)->text(), QStringLiteral("0"));
}

// For "500" in the hue row, the slider clamps to 180, yet the edit and EditValue keep 500. Editing
// the lightness row must not rewrite the hue edit. No message appears because 500 is an integer.
// OK stores the clamped slider position 180, not the typed 500, and leaves saturation at its
// seeded 40.
TEST_F(ColorAdjustDlgTest, TypingBeyondTheRangeMovesTheSliderToItsEndAndOkStoresThePositions) {
    CColorAdjustDlg dialog;
    dialog.show();
    Type(dialog.Edit(Row::HueRow), QStringLiteral("500"));
    EXPECT_EQ(dialog.Slider(Row::HueRow)->value(), 180);
    // What was typed stays, also when the values are shown again for another row.
    EXPECT_EQ(dialog.Edit(Row::HueRow)->text(), QStringLiteral("500"));
    EXPECT_EQ(dialog.EditValue(Row::HueRow), 500);
    Type(dialog.Edit(Row::LightnessRow), QStringLiteral("25"));
    EXPECT_EQ(dialog.Slider(Row::LightnessRow)->value(), 25);
    EXPECT_EQ(dialog.Edit(Row::HueRow)->text(), QStringLiteral("500"));
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());

    dialog.findChild<QPushButton*>(platform::ControlName(platform::kIdOk))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Settings().Hue, 180);
    EXPECT_EQ(Settings().Saturation, 40);
    EXPECT_EQ(Settings().Value, 25);
}

// "-300" puts the slider at its floor of -100 while the edit keeps the text. A later slider move
// replaces that text with the slider's -60, and EditValue follows.
TEST_F(ColorAdjustDlgTest, ATypedNumberBeyondTheRangeGivesWayWhenItsSliderMoves) {
    CColorAdjustDlg dialog;
    dialog.show();
    Type(dialog.Edit(Row::SaturationRow), QStringLiteral("-300"));
    EXPECT_EQ(dialog.Slider(Row::SaturationRow)->value(), -100);
    EXPECT_EQ(dialog.Edit(Row::SaturationRow)->text(), QStringLiteral("-300"));
    QSlider* saturation = dialog.Slider(Row::SaturationRow);
    saturation->setSliderDown(true);
    saturation->setSliderPosition(-60);
    saturation->setSliderDown(false);
    EXPECT_EQ(dialog.Edit(Row::SaturationRow)->text(), QStringLiteral("-60"));
    EXPECT_EQ(dialog.EditValue(Row::SaturationRow), -60);
}

// "x" brings up exactly one message and leaves the slider at 40. Typing "-25" passes through a
// lone "-", yet the count stays at one, so a sign alone is accepted as partial input.
TEST_F(ColorAdjustDlgTest, TextThatIsNoIntegerIsRefusedWithTheFrameworksMessage) {
    CColorAdjustDlg dialog;
    dialog.show();
    Type(dialog.Edit(Row::SaturationRow), QStringLiteral("x"));
    EXPECT_EQ(m_dialogs.MessageTexts(), QStringList{QStringLiteral("整数を入力してください。")});
    EXPECT_EQ(dialog.Slider(Row::SaturationRow)->value(), 40);
    // A sign is the start of a negative number, not a mistake.
    Type(dialog.Edit(Row::SaturationRow), QStringLiteral("-25"));
    EXPECT_EQ(m_dialogs.MessageBoxes().size(), 1u);
    EXPECT_EQ(dialog.Slider(Row::SaturationRow)->value(), -25);
}

// Sliders are moved with setValue and the lightness value is typed. After Cancel, all three
// settings must still hold the values seeded in SetUp.
TEST_F(ColorAdjustDlgTest, CancelAfterMovingSlidersChangesNoSetting) {
    CColorAdjustDlg dialog;
    dialog.show();
    dialog.Slider(Row::HueRow)->setValue(-90);
    dialog.Slider(Row::SaturationRow)->setValue(-100);
    Type(dialog.Edit(Row::LightnessRow), QStringLiteral("77"));
    dialog.findChild<QPushButton*>(platform::ControlName(platform::kIdCancel))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Settings().Hue, 0);
    EXPECT_EQ(Settings().Saturation, 40);
    EXPECT_EQ(Settings().Value, 10);
}

}  // namespace
}  // namespace snapkeep::testing

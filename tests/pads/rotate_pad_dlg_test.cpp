/*
 * Tests the rotate pad, opened by the frame's command or by Open. Its two combo boxes choose one
 * of seven JPEG transforms and whether the original is kept. Dropped files are transformed either
 * in place or into a copy beside the original, named by inserting "r" before ".jpg". Folders in a
 * drop are skipped. Results are compared by DCT coefficients against TransformJpegData run on the
 * untouched bytes.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QScreen>

#include <filesystem>

#include "app/command_ids.h"
#include "app_fixture.h"
#include "core/image/jpeg_transformer.h"
#include "pads/pad_controls.h"
#include "pads/rotate_pad_dlg.h"
#include "platform/control_name.h"
#include "support/jpeg_fixture.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;
namespace rotate_pad_ids = pad_controls::rotate_pad;

class RotatePadDlgTest : public AppTest {
protected:
    // Writes a 64x48 JPEG with its EXIF block first into the test folder and returns its path.
    std::string PhotoAt(const std::string& name) {
        return m_folder.WriteFile(name, EncodeExifFirstJpeg(PhotoLikePicture(64, 48), 90)).string();
    }
    // Finds a combo box of the pad by the object name derived from its control id.
    static QComboBox* Box(CRotatePadDlg& pad, int id) { return pad.findChild<QComboBox*>(platform::ControlName(id)); }
};

// The pad stays on top and opens with its right edge flush against the screen and its bottom one
// pixel above half the screen height. For a 1080-pixel screen, bottom() is 539.
TEST_F(RotatePadDlgTest, OpensWithNinetyDegreesAndKeepChosenAtTheRightEdgeAboveTheMiddle) {
    auto frame = MakeFrame();
    frame->OnCommand(commands::RotatePad);
    CRotatePadDlg* pad = App().RotatePadWindow().Get();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("回転パッド"));
    EXPECT_TRUE(pad->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Box(*pad, rotate_pad_ids::kTransformBox)->currentText(), QStringLiteral("９０度"));
    EXPECT_EQ(Box(*pad, rotate_pad_ids::kKeepBox)->currentText(), QStringLiteral("元の写真を残す"));
    EXPECT_EQ(Box(*pad, rotate_pad_ids::kTransformBox)->count(), 7);
    EXPECT_EQ(Box(*pad, rotate_pad_ids::kTransformBox)->itemText(6), QStringLiteral("トランスリバース"));
    const QRect screen = pad->screen()->geometry();
    EXPECT_EQ(pad->frameGeometry().right(), screen.right());
    EXPECT_EQ(pad->frameGeometry().bottom() + 1, screen.height() / 2);
    const QLabel* text = pad->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // Hidden by closing, shown again with the choices as they were.
    Box(*pad, rotate_pad_ids::kTransformBox)->setCurrentIndex(4);
    pad->reject();
    EXPECT_FALSE(pad->isVisible());
    // Reopening through the command shows the same pad with index 4 still selected, so it is not
    // rebuilt.
    frame->OnCommand(commands::RotatePad);
    EXPECT_TRUE(pad->isVisible());
    EXPECT_EQ(Box(*pad, rotate_pad_ids::kTransformBox)->currentIndex(), 4);
}

// Each entry of the transform box with each entry of the keep box, on a dropped photo.
TEST_F(RotatePadDlgTest, EveryTransformChoiceWithEveryKeepChoice) {
    // Codes in the order of the transform box's entries. TransformOfChoice must map each index to
    // the same code.
    const int expectedCodes[7] = {TransformRotate90,       TransformRotate270, TransformRotate180, TransformFlipVertical,
                                  TransformFlipHorizontal, TransformTranspose, TransformTransverse};
    CRotatePadDlg pad;
    pad.Open();
    for (int choice = 0; choice < 7; ++choice) {
        EXPECT_EQ(TransformOfChoice(choice), expectedCodes[choice]);
        for (int keep = 0; keep < 2; ++keep) {
            SCOPED_TRACE(choice * 10 + keep);
            const std::string name = "c" + std::to_string(choice) + "k" + std::to_string(keep);
            const std::string photo = PhotoAt(name + ".jpg");
            const std::string original = ReadWholeFile(photo);
            std::string expected;
            // A false return from TransformJpegData is taken as success. The expected output is
            // made from the original bytes before the drop changes them.
            ASSERT_FALSE(TransformJpegData(expectedCodes[choice], original, expected));
            Box(pad, rotate_pad_ids::kTransformBox)->setCurrentIndex(choice);
            Box(pad, rotate_pad_ids::kKeepBox)->setCurrentIndex(keep);
            pad.OnDropFiles({photo});
            EXPECT_EQ(pad.TransformChoice(), choice);
            EXPECT_EQ(pad.KeepChoice(), keep);
            // The copy name appends "r" to the stem, so c3k1.jpg yields c3k1r.jpg. With keep 1,
            // the original stays byte-identical and the copy holds the transform. With keep 0, no
            // copy exists and the file itself is rewritten. Both cases are compared by
            // coefficients, not bytes.
            const fs::path copy = m_folder.Path() / (name + "r.jpg");
            if (keep == 1) {
                EXPECT_EQ(ReadWholeFile(photo), original);
                EXPECT_EQ(ReadCoefficients(ReadWholeFile(copy)), ReadCoefficients(expected));
            } else {
                EXPECT_FALSE(fs::exists(copy));
                EXPECT_EQ(ReadCoefficients(ReadWholeFile(photo)), ReadCoefficients(expected));
            }
        }
    }
}

// Index 2 is the 180-degree choice, and the keep box stays at its default of keeping the original,
// so copies are made. The folder in the middle of the drop must not stop b and c. It must stay
// empty and produce no folder.r.jpg.
TEST_F(RotatePadDlgTest, ADropOfThreePhotosHandlesAllWithTheSameChoicesAndSkipsFolders) {
    CRotatePadDlg pad;
    pad.Open();
    Box(pad, rotate_pad_ids::kTransformBox)->setCurrentIndex(2);
    const std::string a = PhotoAt("a.jpg");
    const std::string b = PhotoAt("b.jpg");
    const std::string c = PhotoAt("c.jpg");
    fs::create_directories(m_folder.Path() / "folder.d");
    pad.OnDropFiles({a, (m_folder.Path() / "folder.d").string(), b, c});
    for (const char* copy : {"ar.jpg", "br.jpg", "cr.jpg"})
        EXPECT_TRUE(fs::exists(m_folder.Path() / copy)) << copy;
    EXPECT_TRUE(fs::is_empty(m_folder.Path() / "folder.d"));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "folder.r.jpg"));
}

}  // namespace
}  // namespace snapkeep::testing

/*
 * Tests the shrink pad dialog through its own controls: each test seeds the settings in SetUp,
 * opens a CShrinkPadDlg, sets its combo and check boxes found by control name, and hands it files
 * through OnDropFiles or a real drag and drop. ListedWindows stands in for the desktop's window
 * list, so a test decides which folder windows exist and sees which ones the pad raises or closes.
 * OpenedFolders catches the file URLs the pad gives QDesktopServices. Both are fixture members, in
 * place before and after every pad a test makes. Results are read from files written under the
 * temporary folder and from the settings after drops, closing and destruction.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <map>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app_fixture.h"
#include "pads/color_adjust_dlg.h"
#include "pads/pad_controls.h"
#include "platform/control_name.h"
#include "pads/shrink_pad_dlg.h"
#include "support/jpeg_fixture.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;
namespace shrink_pad_ids = pad_controls::shrink_pad;

// The desktop's windows as a list of titles; records what the pad asks of them.
class ListedWindows : public platform::TopLevelWindows {
public:
    // Installs this list as the desktop's windows and keeps the one it replaces, which the
    // destructor puts back.
    ListedWindows() : m_previous(platform::SetDesktopWindows(this)) {}
    ~ListedWindows() override { platform::SetDesktopWindows(m_previous); }

    // Keyed by window id; a test adds an entry to make a window with that title exist. The map is
    // walked in id order, so a search that matches several titles returns the lowest id.
    std::map<platform::WindowId, QString> titles;
    std::vector<platform::WindowId> raised;
    std::vector<platform::WindowId> closed;

    platform::WindowId FindWindowByTitle(const QString& text) override {
        // Returns 0, meaning no window, for empty text, which every title would otherwise contain.
        if (text.isEmpty())
            return 0;
        for (const auto& [id, title] : titles)
            if (title.contains(text))
                return id;
        return 0;
    }
    bool RaiseWindow(platform::WindowId window) override {
        raised.push_back(window);
        return true;
    }
    bool CloseWindow(platform::WindowId window) override {
        closed.push_back(window);
        // The closed window is also dropped from the titles, so a later search or WindowTitles no
        // longer finds it.
        titles.erase(window);
        return true;
    }
    QStringList WindowTitles() override {
        QStringList list;
        for (const auto& [id, title] : titles)
            list << title;
        return list;
    }

private:
    platform::TopLevelWindows* m_previous;
};

// Takes the folders the pad asks the desktop to open, instead of starting a file manager.
class OpenedFolders : public QObject {
    Q_OBJECT
public:
    // Qt then calls the slot named "Open" for each file URL passed to QDesktopServices::openUrl,
    // in place of its own handling; the name is given as text, so the slot must keep that name and
    // its QUrl parameter.
    OpenedFolders() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~OpenedFolders() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList folders;

public slots:
    // Records the local path, so tests compare plain folder paths.
    void Open(const QUrl& url) { folders << url.toLocalFile(); }
};

class ShrinkPadDlgTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The output folder lies under the temporary folder and does not exist yet, so the pad has
        // to create it, parents included; the tests' window titles hold its last name. A
        // denominator of 2 and a rate of 60 are what the first test reads back from the boxes as
        // "1/2" and "60".
        VivudivovaSettings& settings = Settings();
        settings.CompressPath = (m_folder.Path() / "Snapkeep/縮小画像フォルダ").string();
        settings.CompressDenom = 2;
        settings.CompressRate = 60;
        settings.SameFolder = 0;
        settings.Color = 0;
        settings.Hue = 0;
        settings.Saturation = 40;
        settings.Value = 10;
    }
    std::string PhotoAt(const std::string& relative, int width = 64, int height = 48) {
        // Writes a JPEG whose EXIF data comes first at a path under the temporary folder and
        // returns its full path.
        return m_folder.WriteFile(relative, EncodeExifFirstJpeg(PhotoLikePicture(width, height))).string();
    }
    // Controls are found by the object name ControlName gives their id; a wrong id yields null,
    // which the tests dereference without checking.
    QComboBox* Box(CShrinkPadDlg& pad, int id) { return pad.findChild<QComboBox*>(platform::ControlName(id)); }
    QCheckBox* Check(CShrinkPadDlg& pad, int id) { return pad.findChild<QCheckBox*>(platform::ControlName(id)); }

    // Constructed with the fixture, so both are in place before any pad is made and outlive it.
    ListedWindows m_windows;
    OpenedFolders m_opened;
};

TEST_F(ShrinkPadDlgTest, OpensAtTheTopRightWithTheSettingsAndTheOutputFolderMadeAndOpened) {
    Settings().Color = 1;
    CShrinkPadDlg pad;
    pad.Open();
    EXPECT_EQ(pad.windowTitle(), QStringLiteral("縮小パッド"));
    EXPECT_EQ(Box(pad, shrink_pad_ids::kScaleBox)->currentText(), QStringLiteral("1/2"));
    EXPECT_EQ(Box(pad, shrink_pad_ids::kQualityBox)->currentText(), QStringLiteral("60"));
    EXPECT_FALSE(Check(pad, shrink_pad_ids::kSameFolderCheck)->isChecked());
    EXPECT_TRUE(Check(pad, shrink_pad_ids::kColourCheck)->isChecked());
    EXPECT_TRUE(pad.findChild<QPushButton*>(platform::ControlName(shrink_pad_ids::kColourButton))->isEnabled());
    // Open creates the output folder along with its missing parent.
    EXPECT_TRUE(fs::is_directory(Settings().CompressPath));
    // No file manager shows the folder yet, so it is opened.
    EXPECT_EQ(m_opened.folders, QStringList{QString::fromStdString(Settings().CompressPath)});
    // The frame, not just the client area, touches the screen's top-right corner.
    const QRect screen = pad.screen()->geometry();
    EXPECT_EQ(pad.frameGeometry().right(), screen.right());
    EXPECT_EQ(pad.frameGeometry().top(), screen.top());

    // Clearing the colour check disables the detail button.
    Check(pad, shrink_pad_ids::kColourCheck)->click();
    EXPECT_FALSE(pad.findChild<QPushButton*>(platform::ControlName(shrink_pad_ids::kColourButton))->isEnabled());
}

TEST_F(ShrinkPadDlgTest, ADropWritesIntoTheOutputFolderWithThePadsValuesAndBringsItsWindowForward) {
    // A window whose title contains the output folder's name already exists, so Open does not ask
    // the desktop to open the folder.
    m_windows.titles[7] = QStringLiteral("縮小画像フォルダ - ファイル");
    CShrinkPadDlg pad;
    pad.Open();
    EXPECT_TRUE(m_opened.folders.isEmpty());
    // Emptied so the check below sees only the raise caused by the drop.
    m_windows.raised.clear();
    // Index 2 gives 1/4, so the 64 × 48 photo comes out 16 wide.
    Box(pad, shrink_pad_ids::kScaleBox)->setCurrentIndex(2);  // 1/4
    Box(pad, shrink_pad_ids::kQualityBox)->setCurrentText(QStringLiteral("90"));

    const std::string photo = PhotoAt("DCIM/IMG_0001.JPG", 64, 48);
    // Made again when it has gone since the pad opened.
    fs::remove_all(Settings().CompressPath);
    pad.OnDropFiles({photo});
    // The output takes the source's stem plus "s" and a lower-case ".jpg": IMG_0001.JPG becomes
    // IMG_0001s.jpg.
    const fs::path output = fs::path(Settings().CompressPath) / "IMG_0001s.jpg";
    ASSERT_TRUE(fs::exists(output));
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(output)).width, 16);
    // A drop stores the boxes' values into the settings.
    EXPECT_EQ(Settings().CompressDenom, 4);
    EXPECT_EQ(Settings().CompressRate, 90);
    EXPECT_EQ(m_windows.raised, std::vector<platform::WindowId>{7});
    // With SameFolder off, nothing is written beside the source.
    EXPECT_FALSE(fs::exists(m_folder.Path() / "DCIM/IMG_0001s.jpg"));
}

TEST_F(ShrinkPadDlgTest, InTheSameFolderNoFolderWindowIsOpenedButClosingStillClosesOne) {
    CShrinkPadDlg pad;
    pad.Open();
    m_opened.folders.clear();
    Check(pad, shrink_pad_ids::kSameFolderCheck)->setChecked(true);
    // Only the last extension is replaced, so a.b.jpg becomes a.bs.jpg beside it.
    pad.OnDropFiles({PhotoAt("DCIM/a.b.jpg"), PhotoAt("DCIM/IMG_0002.JPG")});
    EXPECT_TRUE(fs::exists(m_folder.Path() / "DCIM/a.bs.jpg"));
    EXPECT_TRUE(fs::exists(m_folder.Path() / "DCIM/IMG_0002s.jpg"));
    EXPECT_EQ(Settings().SameFolder, 1);
    // Writing into the same folder opens and raises no folder window.
    EXPECT_TRUE(m_opened.folders.isEmpty());
    EXPECT_TRUE(m_windows.raised.empty());

    // The folder window appears only after the drops; reject still finds it by title, closes it
    // and forgets its id.
    m_windows.titles[3] = QStringLiteral("縮小画像フォルダ");
    pad.reject();
    EXPECT_FALSE(pad.isVisible());
    EXPECT_EQ(m_windows.closed, std::vector<platform::WindowId>{3});
    EXPECT_EQ(pad.OutputFolderWindow(), 0u);
}

TEST_F(ShrinkPadDlgTest, ColourAdjustmentOfTheSettingsAppliesWhenTheBoxIsChecked) {
    const std::string grey = m_folder.WriteFile("g.jpg", EncodeJpeg(FlatPicture(32, 32, 128, 128, 128))).string();
    Settings().Value = 50;
    Settings().SameFolder = 1;
    CShrinkPadDlg pad;
    pad.Open();
    Box(pad, shrink_pad_ids::kScaleBox)->setCurrentIndex(0);
    Box(pad, shrink_pad_ids::kQualityBox)->setCurrentText(QStringLiteral("90"));
    // Same folder is on, so the output lands beside g.jpg as gs.jpg.
    pad.OnDropFiles({grey});
    // The first drop writes without colour adjustment; the second overwrites gs.jpg with the
    // settings' Value of 50 applied, which must lift the first channel at (8, 8) by more than 40.
    const int plain = DecodeJpeg(ReadWholeFile(m_folder.Path() / "gs.jpg")).At(8, 8)[0];
    Check(pad, shrink_pad_ids::kColourCheck)->click();
    pad.OnDropFiles({grey});
    const int lighter = DecodeJpeg(ReadWholeFile(m_folder.Path() / "gs.jpg")).At(8, 8)[0];
    EXPECT_EQ(Settings().Color, 1);
    EXPECT_GT(lighter, plain + 40);
}

TEST_F(ShrinkPadDlgTest, AQualityOfMoreThanThreeCharactersIsToldAndTheDropGoesOn) {
    Settings().SameFolder = 1;
    CShrinkPadDlg pad;
    pad.Open();
    Check(pad, shrink_pad_ids::kSameFolderCheck)->setChecked(false);  // not read after the failing box
    // Four characters fail the quality box's length check.
    Box(pad, shrink_pad_ids::kQualityBox)->setCurrentText(QStringLiteral("1000"));
    pad.OnDropFiles({PhotoAt("p/IMG_0003.JPG")});
    // The length message is shown once, yet the drop still writes its output.
    EXPECT_EQ(m_dialogs.MessageTexts(), QStringList{QStringLiteral("3 文字以内で入力してください。")});
    // The rejected text is still stored as the rate, while the same-folder setting keeps its old
    // 1, which is why the output lies beside the photo.
    EXPECT_EQ(Settings().CompressRate, 1000);
    EXPECT_EQ(Settings().SameFolder, 1);
    EXPECT_TRUE(fs::exists(m_folder.Path() / "p/IMG_0003s.jpg"));
}

TEST_F(ShrinkPadDlgTest, ClosingAndProgramEndTakeThePadsValuesIntoTheSettings) {
    auto pad = std::make_unique<CShrinkPadDlg>();
    pad->Open();
    // Index 3 is 1/8; reject stores it as a denominator of 8.
    Box(*pad, shrink_pad_ids::kScaleBox)->setCurrentIndex(3);
    pad->reject();
    EXPECT_EQ(Settings().CompressDenom, 8);
    // Opening again reads the stored values back into the boxes.
    pad->Open();
    EXPECT_EQ(Box(*pad, shrink_pad_ids::kScaleBox)->currentText(), QStringLiteral("1/8"));
    Box(*pad, shrink_pad_ids::kQualityBox)->setCurrentText(QStringLiteral("30"));
    // Destroying the pad without closing it also stores its values.
    pad.reset();
    EXPECT_EQ(Settings().CompressRate, 30);
}

TEST_F(ShrinkPadDlgTest, TheDetailButtonRunsTheColourDialog) {
    Settings().Color = 1;
    CShrinkPadDlg pad;
    pad.Open();
    // The callback takes the place of the colour dialog's modal run: it moves the hue slider to
    // -45 and accepts, after which the hue setting must hold -45.
    m_dialogs.DriveModalDialog([](QDialog& dialog) {
        auto& colour = dynamic_cast<CColorAdjustDlg&>(dialog);
        colour.Slider(CColorAdjustDlg::HueRow)->setValue(-45);
        colour.accept();
        return int(QDialog::Accepted);
    });
    pad.findChild<QPushButton*>(platform::ControlName(shrink_pad_ids::kColourButton))->click();
    EXPECT_EQ(Settings().Hue, -45);
}

TEST_F(ShrinkPadDlgTest, TheCommandMakesOnePadAndDroppedUrlsReachIt) {
    m_windows.titles[1] = QStringLiteral("縮小画像フォルダ");
    auto frame = MakeFrame();
    frame->OnCommand(commands::ShrinkPad);
    // The application keeps the pad the command made.
    CShrinkPadDlg* pad = App().ShrinkPadWindow().Get();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->isVisible());
    pad->reject();
    // A second command after closing shows the same pad again instead of making another.
    frame->OnCommand(commands::ShrinkPad);
    EXPECT_EQ(App().ShrinkPadWindow().Get(), pad);
    EXPECT_TRUE(pad->isVisible());

    const std::string photo = PhotoAt("DCIM/IMG_0009.JPG");
    // The drop carries a photo and a folder; the enter event is accepted, and only the photo
    // yields an outcome, written to the output folder.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(photo)),
                  QUrl::fromLocalFile(QString::fromStdString(m_folder.Path().string()))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pad, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pad, &drop);
    ASSERT_EQ(pad->LastOutcomes().size(), 1u);
    EXPECT_EQ(pad->LastOutcomes()[0].output, (fs::path(Settings().CompressPath) / "IMG_0009s.jpg").string());
    EXPECT_TRUE(fs::exists(fs::path(Settings().CompressPath) / "IMG_0009s.jpg"));
}

}  // namespace
}  // namespace snapkeep::testing

#include "shrink_pad_dlg_test.moc"

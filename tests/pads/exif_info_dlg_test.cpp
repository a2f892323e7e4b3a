/*
 * Tests the EXIF info window, which reads a photo with CExifReader and shows each tab-separated
 * line as a row of a three-column table with the code column hidden. Rows alternate between two
 * backgrounds, and Copy puts every line on the clipboard with a CRLF ending. A folder, a missing
 * file or a JPEG without EXIF empties the list, and paths that cannot be opened are retried, which
 * Reload's returned read count exposes. The last test drives the window through the frame's
 * command and a posted ShowExif message, including while the window is hidden.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/command_ids.h"
#include "app/window_messages.h"
#include "app_fixture.h"
#include "browser/left_view.h"
#include "core/exif/exif_reader.h"
#include "pads/exif_info_dlg.h"
#include "pads/pad_controls.h"
#include "platform/clipboard_text.h"
#include "platform/control_name.h"
#include "platform/messaging.h"
#include "support/jpeg_fixture.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

class ExifInfoDlgTest : public AppTest {
protected:
    // Writes a 64x48 JPEG whose EXIF block comes first into the test folder and returns its path
    // as a string.
    std::string ExifPhoto(const std::string& name) {
        return m_folder.WriteFile(name, EncodeExifFirstJpeg(PhotoLikePicture(64, 48))).string();
    }
    static QStringList Column(const QTableWidget& list, int column) {
        QStringList texts;
        for (int row = 0; row < list.rowCount(); ++row)
            texts << list.item(row, column)->text();
        return texts;
    }
};

// Expected rows come straight from CExifReader's lines, so the test follows whatever the reader
// produces rather than fixed text.
TEST_F(ExifInfoDlgTest, ListsTheLinesInThreeColumnsWithTheCodeColumnHidden) {
    const std::string photo = ExifPhoto("IMG_0001.JPG");
    CExifReader reader;
    ASSERT_TRUE(reader.ProcessFile(photo));
    const std::vector<std::string>& lines = reader.GetLines();
    ASSERT_GE(lines.size(), 3u);

    CExifInfoDlg window;
    window.SetPhotoPath(QString::fromStdString(photo));
    window.Reload();
    const QTableWidget& list = *window.List();
    EXPECT_EQ(list.objectName(), platform::ControlName(pad_controls::exif_info::kEntryList));
    ASSERT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.horizontalHeaderItem(0)->text(), QStringLiteral("項目名"));
    EXPECT_EQ(list.horizontalHeaderItem(1)->text(), QStringLiteral("　値　"));
    EXPECT_EQ(list.horizontalHeaderItem(2)->text(), QStringLiteral("内容"));
    EXPECT_TRUE(list.isColumnHidden(1));
    EXPECT_FALSE(list.isColumnHidden(0));
    EXPECT_FALSE(list.isColumnHidden(2));
    // Exactly one row per reader line, with no header or blank rows added.
    ASSERT_EQ(list.rowCount(), static_cast<int>(lines.size()));

    // Each line is split at tabs: column 0 takes the first field, column 1 the second field plus a
    // trailing tab, and column 2 everything after the second tab, extra tabs included. For
    // example, "A\tB\tC\tD" becomes "A", "B\t" and "C\tD".
    for (int row = 0; row < list.rowCount(); ++row) {
        const QString line = QString::fromStdString(lines[static_cast<std::size_t>(row)]);
        const QStringList parts = line.split(QLatin1Char('\t'));
        SCOPED_TRACE(line.toStdString());
        ASSERT_GE(parts.size(), 3);
        EXPECT_EQ(list.item(row, 0)->text(), parts[0]);
        EXPECT_EQ(list.item(row, 1)->text(), parts[1] + QLatin1Char('\t'));
        EXPECT_EQ(list.item(row, 2)->text(), line.section(QLatin1Char('\t'), 2));
    }
    // The file line: the padded label, an empty code and the file's name.
    EXPECT_TRUE(list.item(0, 0)->text().startsWith(QStringLiteral("画像ファイル：")));
    // The file line has an empty code field, so column 1 holds only the tab.
    EXPECT_EQ(list.item(0, 1)->text(), QStringLiteral("\t"));
}

// Only the first two rows are checked. Row 0 is light green and row 1 white, columns 0 and 1 have
// a blue foreground and column 2 red.
TEST_F(ExifInfoDlgTest, RowsAreBlueOnGreenAndWhiteByTurnsWithTheValuesInRed) {
    CExifInfoDlg window;
    window.SetPhotoPath(QString::fromStdString(ExifPhoto("IMG_0001.JPG")));
    window.Reload();
    const QTableWidget& list = *window.List();
    ASSERT_GE(list.rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const QColor background = row == 0 ? QColor(222, 255, 222) : QColor(255, 255, 255);
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(row * 10 + column);
            EXPECT_EQ(list.item(row, column)->background().color(), background);
            EXPECT_EQ(list.item(row, column)->foreground().color(),
                      column == 2 ? QColor(255, 0, 0) : QColor(0, 0, 201));
        }
    }
}

// Every line, the last one included, gets "\r\n", so the CRLF count equals the line count. The
// clipboard is preset to "before" so that a copy which never happened would be noticed.
TEST_F(ExifInfoDlgTest, CopiesEveryLineEndingInReturnAndNewLine) {
    const std::string photo = ExifPhoto("IMG_0001.JPG");
    CExifReader reader;
    ASSERT_TRUE(reader.ProcessFile(photo));
    QString expected;
    for (const std::string& line : reader.GetLines())
        expected += QString::fromStdString(line) + QStringLiteral("\r\n");

    CExifInfoDlg window;
    window.SetPhotoPath(QString::fromStdString(photo));
    window.Reload();
    platform::SetClipboardText(QStringLiteral("before"));
    window.findChild<QPushButton*>(platform::ControlName(pad_controls::exif_info::kCopyButton))->click();
    EXPECT_EQ(platform::ClipboardText(), expected);
    EXPECT_TRUE(expected.startsWith(QStringLiteral("画像ファイル：")));
    EXPECT_EQ(expected.count(QStringLiteral("\r\n")), static_cast<qsizetype>(reader.GetLines().size()));
}

// The loop checks a folder, a plain JPEG without EXIF and a missing file. Each one must empty the
// list and leave CopyText empty. Copy must then leave the clipboard unchanged.
TEST_F(ExifInfoDlgTest, AFolderAMissingFileOrAPhotoWithoutExifListsNothingAndCopiesNothing) {
    const std::string plain = m_folder.WriteFile("plain.jpg", EncodeJpeg(PhotoLikePicture(16, 16))).string();
    CExifInfoDlg window;
    // Filled first, so that emptying it shows.
    window.SetPhotoPath(QString::fromStdString(ExifPhoto("IMG_0001.JPG")));
    window.Reload();
    ASSERT_GT(window.List()->rowCount(), 0);
    for (const std::string& path : {m_folder.Path().string(), plain, (m_folder.Path() / "missing.jpg").string()}) {
        SCOPED_TRACE(path);
        window.SetPhotoPath(QString::fromStdString(path));
        // Reload returns how many reads it made: 1 for the plain JPEG and 101 for paths that
        // cannot be opened.
        const int reads = window.Reload();
        EXPECT_EQ(window.List()->rowCount(), 0);
        // Only what cannot be opened is waited for; a JPEG without EXIF answers at once.
        EXPECT_EQ(reads, path == plain ? 1 : 101);
        EXPECT_TRUE(window.CopyText().isEmpty());
        platform::SetClipboardText(QStringLiteral("left as it was"));
        window.Copy();
        EXPECT_EQ(platform::ClipboardText(), QStringLiteral("left as it was"));
    }
}

// The file does not exist when Reload starts. The writer thread creates it 300 ms later, and
// Reload's retries pick it up. Join comes before the check so the thread has finished. More than
// one row means EXIF lines were shown, not just the file line.
TEST_F(ExifInfoDlgTest, APhotoThatBecomesReadableWithinTheRetriesIsShown) {
    const fs::path photo = m_folder.Path() / "IMG_0001.JPG";
    const std::string bytes = EncodeExifFirstJpeg(PhotoLikePicture(64, 48));
    CExifInfoDlg window;
    window.SetPhotoPath(QString::fromStdString(photo.string()));
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_folder.WriteFile("IMG_0001.JPG", bytes);
    });
    window.Reload();
    writer.join();
    EXPECT_GT(window.List()->rowCount(), 1);
}

// The command opens the window on the tree's selected photo. It sits flush with the screen's right
// edge, with its bottom 30 pixels above the screen's bottom.
TEST_F(ExifInfoDlgTest, OpensAtTheLowerRightWithTheTreesSelectionAndFollowsThePictureViewWhileHidden) {
    auto frame = MakeFrame();
    const std::string first = ExifPhoto("IMG_0001.JPG");
    const std::string second = ExifPhoto("IMG_0002.JPG");
    frame->LeftView()->SelectPath(QString::fromStdString(first), false);
    frame->OnCommand(commands::ExifInfo);
    CExifInfoDlg* window = App().ExifInfoWindow().Get();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Exif写真情報"));
    EXPECT_EQ(window->PhotoPath(), QString::fromStdString(first));
    EXPECT_TRUE(window->List()->item(0, 2)->text().contains(QStringLiteral("IMG_0001.JPG")));
    const QRect screen = window->screen()->geometry();
    EXPECT_EQ(window->frameGeometry().right(), screen.right());
    EXPECT_EQ(window->frameGeometry().bottom(), screen.bottom() - 30);

    // reject only hides the window. The path is set and ShowExif posted while hidden, and
    // processEvents delivers the message. Reopening must show the same window object, already
    // holding the second photo.
    window->reject();
    EXPECT_FALSE(window->isVisible());
    // The picture view shows another photo: it sets the path and posts the reload.
    window->SetPhotoPath(QString::fromStdString(second));
    platform::PostWindowMessage(window, messages::ShowExif);
    QCoreApplication::processEvents();
    frame->OnCommand(commands::ExifInfo);
    EXPECT_EQ(App().ExifInfoWindow().Get(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->List()->item(0, 2)->text().contains(QStringLiteral("IMG_0002.JPG")));
}

}  // namespace
}  // namespace snapkeep::testing

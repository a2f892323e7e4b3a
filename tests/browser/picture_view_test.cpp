/*
 * Checks how a selected path becomes the picture pane's location, how the zoom factor steps, and
 * how the picture view behaves when the tree drives it: zooming, actual size, back and forward,
 * notices to the EXIF window, focus, and the start-up selection. PictureViewTest saves the global
 * settings and sets the rate, page mode and save folder. It then builds a tree whose only volume
 * is a temporary folder and shows the view. TearDown destroys the view before the tree and
 * restores the settings. Select waits for DocumentComplete, so later checks see the location of a
 * page that has finished loading.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app/snapkeep_app.h"
#include "browser/left_view.h"
#include "browser/picture_location.h"
#include "browser/snapkeep_view.h"
#include "platform/browser_control.h"
#include "support/jpeg_fixture.h"
#include "support/temporary_folder.h"

// Failures show texts as texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace snapkeep {
namespace {

namespace fs = std::filesystem;

// Page A fits the image to the width, page B fits it to the height, and page C shows it zoomed,
// with %2 taking the factor.
const QString kPageA = QStringLiteral(
    "about:<html><body bgcolor=#000000><img border=0 src='%1'  style=width:100%  style=max-height:100%; ></body></html>");
const QString kPageB = QStringLiteral(
    "about:<html><body bgcolor=#000000><img border=0 src='%1' style=max-width:100%  style=height:100%; ></body></html>");
const QString kPageC = QStringLiteral(
    "about:<HTML><BODY bgcolor=#000000><P><IMG src='%1' style=zoom:%2; border=0 align=middle ></P></BODY></HTML>");

// The last path segment is not what decides. "/home/user/IMG.JPG" gets page B because of the "r"
// in "user", and "/PHOTOS/IMG.JPG" gets page A because it has no lower-case r.
TEST(SelectionLocation, EachKindOfPathGetsItsPage) {
    struct Case {
        QString path;
        bool fitMode;
        QString expected;
    };
    // The rate is passed as text and appears in page C exactly as written, e.g. "1.0" rather than
    // "1.00".
    const QString rate = QStringLiteral("1.0");
    const Case cases[] = {
        // Photos fitted: by the width, or by the height when a lower-case "r" is anywhere.
        {QStringLiteral("/Photos/a.jpg"), true, kPageA.arg(QStringLiteral("/Photos/a.jpg"))},
        {QStringLiteral("/Photos/ar.jpg"), true, kPageB.arg(QStringLiteral("/Photos/ar.jpg"))},
        {QStringLiteral("/Photos/DSC0001r.jpg"), true, kPageB.arg(QStringLiteral("/Photos/DSC0001r.jpg"))},
        {QStringLiteral("/PHOTOS/IMG.JPG"), true, kPageA.arg(QStringLiteral("/PHOTOS/IMG.JPG"))},
        {QStringLiteral("/home/user/IMG.JPG"), true, kPageB.arg(QStringLiteral("/home/user/IMG.JPG"))},
        // Zoomed: the factor as the setting holds it.
        {QStringLiteral("/Photos/ar.jpg"), false, kPageC.arg(QStringLiteral("/Photos/ar.jpg"), rate)},
        // Spaces become "%20" in the page.
        {QStringLiteral("/my photos/a b.JPG"), true, kPageA.arg(QStringLiteral("/my%20photos/a%20b.JPG"))},
        {QStringLiteral("/my photos/a b.JPG"), false, kPageC.arg(QStringLiteral("/my%20photos/a%20b.JPG"), rate)},
        // The other marks, also inside longer names and in folder names.
        {QStringLiteral("/A/anim.gif"), true, kPageA.arg(QStringLiteral("/A/anim.gif"))},
        {QStringLiteral("/A/SHOT.PNG"), true, kPageA.arg(QStringLiteral("/A/SHOT.PNG"))},
        {QStringLiteral("/A/IMG.JPEG"), true, kPageA.arg(QStringLiteral("/A/IMG.JPEG"))},
        {QStringLiteral("/A/x.jpg/sub"), true, kPageA.arg(QStringLiteral("/A/x.jpg/sub"))},
        {QStringLiteral("/A/jpgs/notes.txt"), true, kPageA.arg(QStringLiteral("/A/jpgs/notes.txt"))},
        // Everything else is navigated to as it is (spaces written "%20").
        {QStringLiteral("/A/notes.txt"), true, QStringLiteral("/A/notes.txt")},
        {QStringLiteral("/A/IMG.Jpg"), true, QStringLiteral("/A/IMG.Jpg")},
        {QStringLiteral("/A/jpg folder"), true, QStringLiteral("/A/jpg%20folder")},
        {QStringLiteral("/A/2004.08.01"), false, QStringLiteral("/A/2004.08.01")},
        {QString(), true, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectionLocation(c.path, c.fitMode, rate), c.expected)
            << c.path.toStdString() << (c.fitMode ? " fitted" : " zoomed");
}

// Results are clamped to 0.20–5.00 and written with two decimals. Text that cannot be read gives
// the minimum, e.g. "abc" or "nan" give "0.20", and "1e9" clamps to "5.00". Leading spaces and
// trailing characters are tolerated: " 2.5x" plus 0.05 gives "2.55".
TEST(SteppedZoomRate, StepsStayWithinTheLimitsWithTwoDecimals) {
    struct Case {
        const char* rate;
        double step;
        const char* expected;
    };
    const Case cases[] = {
        {"1.0", 0.05, "1.05"},  {"1.0", -0.05, "0.95"}, {"1.0", 0, "1.00"},    {"0.25", -0.05, "0.20"},
        {"0.20", -0.05, "0.20"}, {"4.98", 0.05, "5.00"}, {"5.00", 0.05, "5.00"}, {"abc", 0.05, "0.20"},
        {"", 0, "0.20"},         {" 2.5x", 0.05, "2.55"}, {"+1.5", 0, "1.50"},  {"nan", 0.05, "0.20"},
        {"1e9", 0, "5.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteppedZoomRate(QString::fromLatin1(c.rate), c.step), QString::fromLatin1(c.expected))
            << c.rate << " + " << c.step;

    // Rounding errors never add up: every step starts from the two decimals written.
    QString rate = QStringLiteral("1.0");
    // Starting from 1.0, 79 steps of 0.05 give 1.0 + 3.95 = 4.95, the 80th reaches 5.00, and the
    // 81st stays at the limit.
    for (int step = 1; step <= 81; ++step) {
        rate = SteppedZoomRate(rate, 0.05);
        if (step == 79) {
            EXPECT_EQ(rate, QStringLiteral("4.95"));
        } else if (step >= 80) {
            EXPECT_EQ(rate, QStringLiteral("5.00")) << step;
        }
    }
    // Sixteen steps down give 1.0 − 0.80 = 0.20, exactly the lower limit.
    rate = QStringLiteral("1.0");
    for (int step = 1; step <= 16; ++step)
        rate = SteppedZoomRate(rate, -0.05);
    EXPECT_EQ(rate, QStringLiteral("0.20"));
}

// The tree and the picture view on a temporary folder tree given as the tree's only volume.
class PictureViewTest : public ::testing::Test {
protected:
    // The settings are global, so a copy is taken before any change and put back in TearDown.
    // PicWindow 0 gives the zoomed page C, as the tests below expect.
    void SetUp() override {
        m_savedSettings = Settings();
        Settings().Rate = "1.0";
        Settings().PicWindow = 0;
        // The save folder lies inside the temporary folder, so the start-up tests can create its
        // year and month folders.
        Settings().BasePath = (m_root.Path() / "Snapkeep").string();
        m_tree = std::make_unique<CLeftView>();
        m_view = std::make_unique<CSnapkeepView>();
        m_tree->SetVolumeRoots([this] { return QStringList{Root()}; });
        // The tree is listed at once so that SelectPath can find items without any events being
        // run.
        m_tree->RefreshTree();
        m_view->resize(640, 480);
        m_view->show();
    }
    void TearDown() override {
        // The view goes first, before the tree it works with.
        m_view.reset();
        m_tree.reset();
        Settings() = m_savedSettings;
    }

    QString Root() const { return QString::fromStdString(m_root.Path().string()); }
    QString PathOf(const std::string& relative) const { return Root() + QLatin1Char('/') + QString::fromStdString(relative); }
    QString WritePhoto(const std::string& relative) {
        m_root.WriteFile(relative, testing::EncodeJpeg(testing::FlatPicture(64, 48, 200, 20, 20)));
        return PathOf(relative);
    }
    // Selects in the tree and waits until the page has loaded.
    void Select(const QString& path) {
        // The spy is connected before selecting so that a page that loads quickly is not missed.
        QSignalSpy done(m_view->Browser(), &platform::BrowserControl::DocumentComplete);
        ASSERT_NE(m_tree->SelectPath(path, false), nullptr) << path.toStdString();
        ASSERT_TRUE(done.wait(5000)) << path.toStdString();
    }

    VivudivovaSettings m_savedSettings;
    CSnapkeepApp m_app;
    testing::TemporaryFolder m_root;
    std::unique_ptr<CLeftView> m_tree;
    std::unique_ptr<CSnapkeepView> m_view;
};

// The folder name and file name both contain a space, which makes the different escaping on
// selection and on zoom visible.
TEST_F(PictureViewTest, SelectingShowsTheSelectionAndZoomRedrawsItWithTheRateAndLabel) {
    const QString photo = WritePhoto("my album/DSC 01.JPG");
    QSignalSpy label(&App(), &CSnapkeepApp::ZoomRateShown);
    Select(photo);
    // On selection each space is written "%20" in page C.
    const QString escaped = QString(photo).replace(QLatin1Char(' '), QStringLiteral("%20"));
    EXPECT_EQ(m_view->Location(), kPageC.arg(escaped, QStringLiteral("1.0")));

    // The zoom keeps the spaces of the path as they are.
    m_tree->ChangeZoom(0.05);
    EXPECT_EQ(Settings().Rate, "1.05");
    EXPECT_EQ(m_view->Location(), kPageC.arg(photo, QStringLiteral("1.05")));
    // One zoom step announces the new factor exactly once.
    ASSERT_EQ(label.count(), 1);
    EXPECT_EQ(label[0][0].toString(), QStringLiteral("1.05"));

    // In fit mode the factor still changes, and the page is a fitted one.
    Settings().PicWindow = 1;
    m_tree->ChangeZoom(-0.05);
    EXPECT_EQ(Settings().Rate, "1.00");
    // The whole path is checked, including the temporary folder, so whether it holds a lower-case
    // r is only known at run time.
    const bool lowerR = photo.contains(QLatin1Char('r'));
    EXPECT_EQ(m_view->Location(), (lowerR ? kPageB : kPageA).arg(photo));

    // Actual size: the factor back to one.
    Settings().PicWindow = 0;
    // ActualSize resets any factor, here 2.35, to "1.00", redraws page C and announces "1.00".
    Settings().Rate = "2.35";
    m_tree->OnCommand(commands::ActualSize);
    EXPECT_EQ(Settings().Rate, "1.00");
    EXPECT_EQ(m_view->Location(), kPageC.arg(photo, QStringLiteral("1.00")));
    EXPECT_EQ(label.last()[0].toString(), QStringLiteral("1.00"));
}

// With a folder shown, a zoom step leaves "1.50" as it is. ActualSize writes "1.0" rather than
// "1.00", announces nothing and leaves the location alone.
TEST_F(PictureViewTest, WithAFolderSelectedZoomChangesNothingAndActualSizeOnlyTheRate) {
    fs::create_directories(m_root.Path() / "album");
    Select(PathOf("album"));
    // A folder is navigated to as its plain path, not wrapped in a page.
    EXPECT_EQ(m_view->Location(), PathOf("album"));
    QSignalSpy label(&App(), &CSnapkeepApp::ZoomRateShown);
    Settings().Rate = "1.50";
    m_tree->ChangeZoom(0.05);
    EXPECT_EQ(Settings().Rate, "1.50");
    m_tree->OnCommand(commands::ActualSize);
    EXPECT_EQ(Settings().Rate, "1.0");
    EXPECT_EQ(label.count(), 0);
    EXPECT_EQ(m_view->Location(), PathOf("album"));
}

// Back or Forward at either end of the history leaves the location where it is.
TEST_F(PictureViewTest, BackAndForwardStepThroughWhatWasShown) {
    const QString first = WritePhoto("a.jpg");
    const QString second = WritePhoto("b.jpg");
    Select(first);
    Select(second);
    m_view->OnCommand(commands::Back);
    EXPECT_EQ(m_view->Location(), kPageC.arg(first, QStringLiteral("1.0")));
    m_view->OnCommand(commands::Back);  // no further history: nothing happens
    EXPECT_EQ(m_view->Location(), kPageC.arg(first, QStringLiteral("1.0")));
    m_view->OnCommand(commands::Forward);
    EXPECT_EQ(m_view->Location(), kPageC.arg(second, QStringLiteral("1.0")));
    m_view->OnCommand(commands::Forward);
    EXPECT_EQ(m_view->Location(), kPageC.arg(second, QStringLiteral("1.0")));
    // The tree's selection stays where it was.
    EXPECT_EQ(m_tree->GetSelectedPath(), second);
}

// The photo and the text file each notify the EXIF window; the folder in between does not.
TEST_F(PictureViewTest, TheExifWindowHearsOfEveryCompletedNavigationButToAFolder) {
    QStringList notices;
    m_view->SetExifNotice([&notices](const QString& path) { notices << path; });
    const QString photo = WritePhoto("album/a.jpg");
    m_root.WriteFile("album/notes.txt", "text");
    Select(photo);
    Select(PathOf("album"));
    Select(PathOf("album/notes.txt"));
    EXPECT_EQ(notices, (QStringList{photo, PathOf("album/notes.txt")}));
}

// The tree and the view are moved into one active window so that focus can actually change between
// them.
TEST_F(PictureViewTest, ClicksInThePaneGiveTheTreeTheFocus) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    m_tree->setParent(&window);
    m_view->setParent(&window);
    layout->addWidget(m_tree.get());
    layout->addWidget(m_view.get());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QString photo = WritePhoto("a.jpg");
    Select(photo);
    m_view->Browser()->setFocus();
    ASSERT_FALSE(m_tree->hasFocus());
    QWidget* page = m_view->Browser()->CurrentPage();
    // The click goes to the page's first child widget, or to the page itself when it has none.
    QWidget* surface = page->findChildren<QWidget*>().value(0, page);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(m_tree->hasFocus());
    // Owned by the window now.
    m_view.release();
    m_tree.release();
}

// Start-up selection: this month's folder, else the year folder, else the save folder; a path
// given on the command line wins.
class StartSelectionTest : public PictureViewTest {
protected:
    // Returns a fixed local time, so the expected year and month folders are known in advance.
    // tm_mon counts months from zero.
    std::time_t Now() const {
        std::tm date{};
        date.tm_year = 2026 - 1900;
        date.tm_mon = 11;
        date.tm_mday = 16;
        date.tm_hour = 12;
        return std::mktime(&date);
    }
    // OnInitialUpdate starts the start-up timer. The selection is read only after the timer has
    // stopped, with up to 5 s allowed.
    QString SelectedAfterStart() {
        m_view->OnInitialUpdate(Now());
        EXPECT_TRUE(m_view->StartTimerRunning());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_view->StartTimerRunning(); }, 5000));
        return m_tree->GetSelectedPath();
    }
};

// The month folder for Now() exists, so it is both selected and reported as the start folder.
TEST_F(StartSelectionTest, TheMonthFolderWhenItExists) {
    fs::create_directories(m_root.Path() / "Snapkeep/2026年/12月");
    EXPECT_EQ(SelectedAfterStart(), PathOf("Snapkeep/2026年/12月"));
    EXPECT_EQ(m_view->StartFolder(), PathOf("Snapkeep/2026年/12月"));
    // Expanded, as the start folder is.
    EXPECT_TRUE(m_tree->selectedItems().value(0)->isExpanded());
}

// Only a different month exists under the year, so the year folder is chosen.
TEST_F(StartSelectionTest, TheYearFolderWhenTheMonthIsMissing) {
    fs::create_directories(m_root.Path() / "Snapkeep/2026年/11月");
    EXPECT_EQ(SelectedAfterStart(), PathOf("Snapkeep/2026年"));
}

// Only a different year exists, so the selection falls back to the save folder itself.
TEST_F(StartSelectionTest, TheSaveFolderWhenTheYearIsMissingToo) {
    fs::create_directories(m_root.Path() / "Snapkeep/2025年");
    EXPECT_EQ(SelectedAfterStart(), PathOf("Snapkeep"));
    EXPECT_EQ(m_view->StartFolder(), PathOf("Snapkeep"));
}

// A start path is chosen even though the month folder exists, and even though it lies outside the
// save folder.
TEST_F(StartSelectionTest, APathGivenOnTheCommandLineWins) {
    fs::create_directories(m_root.Path() / "Snapkeep/2026年/12月");
    const QString photo = WritePhoto("elsewhere/a.jpg");
    m_tree->SetStartPath(photo);
    EXPECT_EQ(SelectedAfterStart(), photo);
}

// While the view is disabled the timer keeps running and nothing is selected, even after three
// start delays. Enabling the view lets the selection go ahead.
TEST_F(StartSelectionTest, TheSelectionWaitsWhileTheViewIsDisabled) {
    fs::create_directories(m_root.Path() / "Snapkeep/2026年/12月");
    m_view->setEnabled(false);
    m_view->OnInitialUpdate(Now());
    QTest::qWait(3 * CSnapkeepView::kStartDelayMs);
    EXPECT_TRUE(m_view->StartTimerRunning());
    EXPECT_TRUE(m_tree->GetSelectedPath().isEmpty());
    m_view->setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_view->StartTimerRunning(); }, 5000));
    EXPECT_EQ(m_tree->GetSelectedPath(), PathOf("Snapkeep/2026年/12月"));
}

}  // namespace
}  // namespace snapkeep

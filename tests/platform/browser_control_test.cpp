/*
 * Tests the photo-page helpers and BrowserControl. The free-function tests need no widget:
 * ParsePhotoPage reads the three "about:" HTML pages the picture view builds, PhotoPageLocation
 * builds them, ImagePathFromSource resolves a page's image source, LayoutPhotoPage places the
 * photo and decides the scroll bars, and ReadPhotoForPane decodes it. The fixture shows an 800 ×
 * 600 BrowserControl and navigates it to folders, photo pages, images, text, other files, HTML and
 * missing paths. Each time it waits for DocumentComplete before checking the page kind, locations,
 * signals, history, folder listing and photo layout. Tests needing camera photos are skipped when
 * CameraJpegFolder gives an empty path.
 */
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTextBrowser>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/browser_control.h"
#include "platform/folder_model.h"
#include "platform/photo_page.h"
#include "platform/photo_page_view.h"
#include "support/qt_path.h"
#include "support/temporary_folder.h"

namespace snapkeep::platform {
namespace {

namespace fs = std::filesystem;
using snapkeep::testing::TemporaryFolder;

// The picture view's three photo pages, filled in as it fills them.
QString FitWidthPage(const QString& path) {
    // The text must match the built page character for character, double spaces and second style
    // attribute included, because PhotoPageLocation is compared with it as a whole string.
    return QStringLiteral("about:<html><body bgcolor=#000000><img border=0 src='%1'  style=width:100%  "
                          "style=max-height:100%; ></body></html>")
        .arg(path);
}
QString FitHeightPage(const QString& path) {
    return QStringLiteral("about:<html><body bgcolor=#000000><img border=0 src='%1' style=max-width:100%  "
                          "style=height:100%; ></body></html>")
        .arg(path);
}
// The two-argument arg fills %1 and %2 in one pass, so markers inside the path are not replaced by
// the rate.
QString ZoomPage(const QString& path, const QString& rate) {
    return QStringLiteral("about:<HTML><BODY bgcolor=#000000><P><IMG src='%1' style=zoom:%2; border=0 align=middle "
                          "></P></BODY></HTML>")
        .arg(path, rate);
}

using snapkeep::testing::Q;

TEST(PhotoPage, EachTemplateKeepsOnlyItsFirstStyleAttribute) {
    // Only the first of the two style attributes counts: the fit-width page gets a width but no
    // maximum height, and the fit-height page a maximum width but no height.
    const auto fitWidth = ParsePhotoPage(FitWidthPage(QStringLiteral("/photos/a.jpg")));
    ASSERT_TRUE(fitWidth.has_value());
    EXPECT_EQ(fitWidth->imagePath, QStringLiteral("/photos/a.jpg"));
    EXPECT_EQ(fitWidth->background, QColor(Qt::black));
    ASSERT_TRUE(fitWidth->width.has_value());
    EXPECT_TRUE(fitWidth->width->percent);
    EXPECT_EQ(fitWidth->width->value, 100);
    EXPECT_FALSE(fitWidth->maxHeight.has_value());
    EXPECT_FALSE(fitWidth->inParagraph);

    const auto fitHeight = ParsePhotoPage(FitHeightPage(QStringLiteral("/photos/ar.jpg")));
    ASSERT_TRUE(fitHeight.has_value());
    ASSERT_TRUE(fitHeight->maxWidth.has_value());
    EXPECT_EQ(fitHeight->maxWidth->value, 100);
    EXPECT_FALSE(fitHeight->height.has_value());

    // Escapes in the source are decoded into imagePath, the zoom text is read as a number, and the
    // <P> around the image sets inParagraph.
    const auto zoom = ParsePhotoPage(ZoomPage(QStringLiteral("/my%20photos/写真%201.JPG"), QStringLiteral("1.05")));
    ASSERT_TRUE(zoom.has_value());
    EXPECT_EQ(zoom->imagePath, QStringLiteral("/my photos/写真 1.JPG"));
    EXPECT_DOUBLE_EQ(zoom->zoom, 1.05);
    EXPECT_TRUE(zoom->inParagraph);
    EXPECT_FALSE(zoom->width.has_value());

    // A plain path, and a page with no image, are not photo pages.
    EXPECT_FALSE(ParsePhotoPage(QStringLiteral("/photos/a.jpg")).has_value());
    EXPECT_FALSE(ParsePhotoPage(QStringLiteral("about:<html><body>no photo</body></html>")).has_value());
}

TEST(PhotoPage, LocationsAreTheThreePagesWithTheSourceAndZoomAsGiven) {
    struct Case {
        PhotoPageTemplate page;
        QString source;
        QString zoom;
        QString expected;
    };
    // Sources as callers give them: with escaped spaces, kanji, and characters a format string
    // would take as its own; the zoom is the setting's text, whatever it holds.
    const QString escaped = QStringLiteral("/my%20photos/写真%201.JPG");
    const QString percent = QStringLiteral("/100%s%%/%1 r.jpg");
    // The fit pages have no place for a zoom; the second fit-width case gives one anyway, which
    // must leave its page unchanged.
    const Case cases[] = {
        {PhotoPageTemplate::FitWidth, QStringLiteral("/photos/a.jpg"), {}, FitWidthPage(QStringLiteral("/photos/a.jpg"))},
        {PhotoPageTemplate::FitWidth, escaped, QStringLiteral("2.00"), FitWidthPage(escaped)},
        {PhotoPageTemplate::FitHeight, percent, {}, FitHeightPage(percent)},
        {PhotoPageTemplate::Zoom, escaped, QStringLiteral("1.05"), ZoomPage(escaped, QStringLiteral("1.05"))},
        {PhotoPageTemplate::Zoom, percent, QStringLiteral("abc"), ZoomPage(percent, QStringLiteral("abc"))},
    };
    for (const Case& test : cases) {
        // Labels any failure with the expected page.
        SCOPED_TRACE(test.expected.toStdString());
        EXPECT_EQ(PhotoPageLocation(test.page, test.source, test.zoom), test.expected);
    }
}

TEST(PhotoPage, SourceEscapesAreDecodedUnlessOnlyTheTextAsWrittenExists) {
    TemporaryFolder folder;
    // A file exists under the name as written, escape and all, so it is kept as is; the other two
    // sources name no existing file and are decoded, the last also losing its file scheme.
    const fs::path literal = folder.WriteFile("100%41.jpg", "x");
    EXPECT_EQ(ImagePathFromSource(Q(literal)), Q(literal));
    EXPECT_EQ(ImagePathFromSource(QStringLiteral("/a%20b/c.jpg")), QStringLiteral("/a b/c.jpg"));
    EXPECT_EQ(ImagePathFromSource(QStringLiteral("file:///a%20b/c.jpg")), QStringLiteral("/a b/c.jpg"));
}

TEST(PhotoPage, LayoutFollowsTheBrowserForEachTemplate) {
    // Bars are 16 wide and the pane is 800 × 600; the body margin is 8 on each side, so a 100%
    // width starts at 784, or 768 once the vertical bar shows.
    constexpr int bar = 16;
    const QSize pane(800, 600);
    const struct {
        const char* name;
        QString location;
        QSize natural;
        QRect image;
        bool horizontal;
        bool vertical;
        QSize page;
    } cases[] = {
        // Width 100% of the body (800 - 2 * 8); 588 high overflows 600 with the margins, so the
        // vertical bar takes 16 and the photo is laid out 768 wide.
        {"fit width, landscape", FitWidthPage("a.jpg"), {400, 300}, {8, 8, 768, 576}, false, true, {784, 600}},
        // Only the first style counts: a portrait photo is not limited to the pane's height.
        {"fit width, portrait", FitWidthPage("a.jpg"), {300, 400}, {8, 8, 768, 1024}, false, true, {784, 1040}},
        {"fit height, small photo keeps its size", FitHeightPage("r.jpg"), {400, 300}, {8, 8, 400, 300}, false, false,
         {800, 600}},
        {"fit height, large photo narrowed", FitHeightPage("r.jpg"), {2000, 1500}, {8, 8, 768, 576}, false, true,
         {784, 600}},
        // The paragraph's top margin goes in quirks mode, its bottom margin of 16 stays.
        {"zoom 1.0", ZoomPage("a.jpg", "1.0"), {400, 300}, {8, 8, 400, 300}, false, false, {800, 600}},
        {"zoom 2.50", ZoomPage("a.jpg", "2.50"), {400, 300}, {8, 8, 1000, 750}, true, true, {1016, 774}},
        // 796 wide fits 800, but 8 + 590 + 16 does not fit 600: the vertical bar leaves 784, too narrow.
        {"zoom 1.0, one bar brings the other", ZoomPage("a.jpg", "1.0"), {780, 590}, {8, 8, 780, 590}, true, true,
         {796, 614}},
        {"zoom 0.20", ZoomPage("a.jpg", "0.20"), {400, 300}, {8, 8, 80, 60}, false, false, {800, 600}},
        {"photo that cannot be read", FitWidthPage("a.jpg"), QSize(), {8, 8, 0, 0}, false, false, {800, 600}},
    };
    for (const auto& c : cases) {
        const auto page = ParsePhotoPage(c.location);
        ASSERT_TRUE(page.has_value()) << c.name;
        // Worked through for zoom 2.50: 400 × 300 becomes 1000 × 750 at (8, 8); the page is 8 +
        // 1000 + 8 = 1016 wide and 8 + 750 + 16 = 774 high with the paragraph's bottom margin,
        // larger than the pane both ways, so both bars show.
        const PhotoLayout layout = LayoutPhotoPage(*page, c.natural, pane, bar);
        EXPECT_EQ(layout.imageRect, c.image) << c.name;
        EXPECT_EQ(layout.horizontalScrollBar, c.horizontal) << c.name;
        EXPECT_EQ(layout.verticalScrollBar, c.vertical) << c.name;
        // In these cases the page is not smaller than the viewport: fit width landscape lays out 8
        // + 576 + 8 = 592 high but reports 600, with the 784 width left beside the vertical bar.
        EXPECT_EQ(layout.pageSize, c.page) << c.name;
        // The viewport is the pane less each bar that shows.
        EXPECT_EQ(layout.viewportSize,
                  QSize(800 - (c.vertical ? bar : 0), 600 - (c.horizontal ? bar : 0))) << c.name;
    }
}

// What the picture pane reads for a photo shown at the width of an 800 × 600 pane.
ShownPhoto ReadForPane(const QString& path) {
    const std::optional<PhotoPage> page = ParsePhotoPage(FitWidthPage(path));
    EXPECT_TRUE(page.has_value());
    // A page that fails to parse is recorded by the EXPECT above and yields an empty ShownPhoto.
    return page ? ReadPhotoForPane(*page, QSize(800, 600), 16, 1.0) : ShownPhoto{};
}

TEST(ReadPhotoForPane, CameraPhotosAreTurnedUprightAsTheirOrientationSays) {
    const fs::path cameraFolder = snapkeep::testing::CameraJpegFolder();
    // Skipped where no camera photos are found.
    if (cameraFolder.empty())
        GTEST_SKIP() << "no camera photos beside the checkout";
    const ShownPhoto upright = ReadForPane(Q(cameraFolder / "landscape_1.jpg"));
    ASSERT_FALSE(upright.image.isNull());
    ASSERT_GT(upright.natural.width(), upright.natural.height());
    // Orientations 2 to 8 must give the same natural and shown size as orientation 1, so sizes are
    // measured after the photo is turned upright.
    for (int orientation = 2; orientation <= 8; ++orientation) {
        const fs::path path = cameraFolder / ("landscape_" + std::to_string(orientation) + ".jpg");
        const ShownPhoto shown = ReadForPane(Q(path));
        EXPECT_EQ(shown.natural, upright.natural) << path;
        EXPECT_EQ(shown.image.size(), upright.image.size()) << path;
    }
    // A missing file gives a null image and an invalid natural size, not an error.
    const ShownPhoto missing = ReadForPane(Q(cameraFolder / "no such photo.jpg"));
    EXPECT_TRUE(missing.image.isNull());
    EXPECT_FALSE(missing.natural.isValid());
}

// Phones and many cameras take photos of more than 33 million pixels, more than Qt decodes by
// default (128 MB at four bytes a pixel). JPEGs go through our own decoder; any other picture
// is read by Qt, whose limit the browser lifts when it is made.
TEST(ReadPhotoForPane, LargePicturesThatAreNotJpegsAreReadWholeOnceTheBrowserIsMade) {
    // Only constructed, never shown; the read below depends on its construction having happened
    // first.
    const BrowserControl browser;
    TemporaryFolder folder;
    const QSize size(8192, 4400);  // 36 million pixels, 144 MB as decoded
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    const QString path = Q(folder.Path() / "DSC00001.PNG");
    ASSERT_TRUE(picture.save(path, "PNG", 0));
    // The source is released before reading so its 144 MB are not held twice.
    picture = QImage();
    const ShownPhoto read = ReadForPane(path);
    ASSERT_FALSE(read.image.isNull());
    // The full natural size and a pixel from the middle with the fill colour show the picture was
    // read whole.
    EXPECT_EQ(read.natural, size);
    EXPECT_EQ(QColor(read.image.pixel(4000, 2000)).red(), 200);
}

class BrowserControlTest : public ::testing::Test {
protected:
    // Shown at 800 × 600 so its layouts use the same pane as the free-function cases.
    void SetUp() override {
        browser.resize(800, 600);
        browser.show();
    }

    // Writes a photo of one colour; its name may hold spaces and kanji.
    QString WritePhoto(const std::string& name, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const fs::path path = folder.Path() / name;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(image.save(Q(path)));
        return Q(path);
    }

    // Navigates and waits until the page has loaded completely.
    void NavigateAndWait(const QString& location) {
        // The spy exists before Navigate so an early completion is not missed; five seconds is the
        // wait allowed.
        QSignalSpy done(&browser, &BrowserControl::DocumentComplete);
        browser.Navigate(location);
        ASSERT_TRUE(done.wait(5000)) << location.toStdString();
    }

    // Taken from the style, since a real widget's bars need not be 16 wide.
    int ScrollBarExtent() { return browser.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &browser); }

    // Declared before the browser, so the photos' folder outlives it.
    TemporaryFolder folder;
    BrowserControl browser;
};

TEST_F(BrowserControlTest, ZoomPageDrawsThePhotoOnBlackWithScrollBarsWhenLarger) {
    const QString photo = WritePhoto("my photos/写真 1.png", {400, 300}, Qt::red);
    // Spaces in the path are written as "%20", as the picture view hands them over.
    const QString page = ZoomPage(QString(photo).replace(QLatin1Char(' '), QStringLiteral("%20")), QStringLiteral("1.0"));
    NavigateAndWait(page);
    EXPECT_EQ(browser.CurrentPageKind(), BrowserControl::PageKind::Photo);
    EXPECT_EQ(browser.ReadyState(), BrowserControl::kReadyStateComplete);
    EXPECT_EQ(browser.LocationURL(), page);
    // At zoom 1.0 the photo keeps its size, placed inside the body's margin.
    EXPECT_EQ(browser.PhotoPageLayout().imageRect, QRect(8, 8, 400, 300));

    const QImage shot = browser.PhotoView()->viewport()->grab().toImage();
    // (4, 4) lies in the margin and (450, 150) right of the photo, both black; (200, 150) is
    // inside the red photo.
    EXPECT_EQ(QColor(shot.pixel(4, 4)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(200, 150)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(450, 150)), QColor(Qt::black));
    EXPECT_FALSE(browser.PhotoView()->verticalScrollBar()->isVisible());

    // At zoom 3.00 both bars show, and each maximum is the page extent less the viewport left
    // beside the other bar: 8 + 900 + 16 high with the paragraph's bottom margin, 8 + 1200 + 8
    // wide.
    NavigateAndWait(ZoomPage(photo, QStringLiteral("3.00")));
    const int extent = ScrollBarExtent();
    EXPECT_EQ(browser.PhotoPageLayout().imageRect, QRect(8, 8, 1200, 900));
    EXPECT_TRUE(browser.PhotoView()->verticalScrollBar()->isVisible());
    EXPECT_TRUE(browser.PhotoView()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(browser.PhotoView()->verticalScrollBar()->maximum(), 8 + 900 + 16 - (600 - extent));
    EXPECT_EQ(browser.PhotoView()->horizontalScrollBar()->maximum(), 8 + 1200 + 8 - (800 - extent));
}

TEST_F(BrowserControlTest, NavigatingToAPhotoShowsItsPageAndKeepsThePageAsTheLocation) {
    const QString photo = WritePhoto("my photos/写真 2.png", {200, 100}, Qt::red);
    const QString source = QString(photo).replace(QLatin1Char(' '), QStringLiteral("%20"));
    QSignalSpy done(&browser, &BrowserControl::DocumentComplete);
    browser.NavigateToPhoto(PhotoPageTemplate::Zoom, source, QStringLiteral("2.00"));
    // Location holds the built page as soon as NavigateToPhoto returns, before the load completes.
    EXPECT_EQ(browser.Location(), ZoomPage(source, QStringLiteral("2.00")));
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(done[0][0].toString(), ZoomPage(source, QStringLiteral("2.00")));
    EXPECT_EQ(browser.CurrentPageKind(), BrowserControl::PageKind::Photo);
    // Zoom 2.00 doubles the 200 × 100 photo.
    EXPECT_EQ(browser.PhotoPageLayout().imageRect, QRect(8, 8, 400, 200));

    // Without a zoom on a fit-width page the photo is 800 - 16 = 784 wide and 392 high, short
    // enough that no bar appears.
    browser.NavigateToPhoto(PhotoPageTemplate::FitWidth, photo);
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(browser.PhotoPageLayout().imageRect, QRect(8, 8, 784, 392));
    // The two photo pages make a history with one step back.
    EXPECT_TRUE(browser.CanGoBack());
}

TEST_F(BrowserControlTest, CameraPhotoTurnedOnItsSideIsShownUpright) {
    const fs::path cameraFolder = snapkeep::testing::CameraJpegFolder();
    if (cameraFolder.empty())
        GTEST_SKIP() << "no camera photos beside the checkout";
    const QString photo = Q(cameraFolder / "landscape_6.jpg");
    NavigateAndWait(ZoomPage(photo, QStringLiteral("1.0")));
    const QSize upright = ReadForPane(Q(cameraFolder / "landscape_1.jpg")).natural;
    // The photo stored on its side is laid out with the upright photo's size.
    EXPECT_EQ(browser.PhotoPageLayout().imageRect, QRect(QPoint(8, 8), upright));
}

TEST_F(BrowserControlTest, FitPagesFollowThePaneWidth) {
    const QString photo = WritePhoto("wide.png", {1600, 400}, Qt::blue);
    NavigateAndWait(FitWidthPage(photo));
    // 1600 × 400 at 784 wide is 196 high; after narrowing to 400 the page lays out again at 384 ×
    // 96 once events are processed.
    EXPECT_EQ(browser.PhotoPageLayout().imageRect, QRect(8, 8, 784, 196));
    browser.resize(400, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(browser.PhotoPageLayout().imageRect, QRect(8, 8, 384, 96));

    NavigateAndWait(FitHeightPage(WritePhoto("small r.png", {100, 50}, Qt::green)));
    // A fit-height photo smaller than the pane keeps its own size.
    EXPECT_EQ(browser.PhotoPageLayout().imageRect, QRect(8, 8, 100, 50));
}

TEST_F(BrowserControlTest, SignalsCarryTheLocationAndHistoryMovesBackAndForward) {
    fs::create_directories(folder.Path() / "my album");
    const QString album = Q(folder.Path() / "my album");
    const QString photo = WritePhoto("my album/a.png", {40, 30}, Qt::red);
    const QString page = FitWidthPage(photo);

    QSignalSpy before(&browser, &BrowserControl::BeforeNavigate);
    QSignalSpy navigated(&browser, &BrowserControl::NavigateComplete);
    QSignalSpy completed(&browser, &BrowserControl::DocumentComplete);
    // Nothing navigated yet, so there is no history to go back through.
    EXPECT_EQ(browser.ReadyState(), BrowserControl::kReadyStateUninitialized);
    EXPECT_FALSE(browser.GoBack());

    browser.Navigate(album);
    // Announced at once, loaded from the event loop.
    EXPECT_EQ(before.count(), 1);
    EXPECT_EQ(navigated.count(), 0);
    EXPECT_EQ(browser.ReadyState(), BrowserControl::kReadyStateLoading);
    ASSERT_TRUE(completed.wait(5000));
    const QString albumUrl = QStringLiteral("file://") + QString(album).replace(QLatin1Char(' '), QStringLiteral("%20"));
    EXPECT_EQ(browser.LocationURL(), albumUrl);
    EXPECT_TRUE(browser.LocationURL().startsWith(QStringLiteral("file:///")));
    EXPECT_EQ(navigated.at(0).at(0).toString(), album);
    EXPECT_EQ(completed.at(0).at(0).toString(), album);
    EXPECT_EQ(browser.CurrentPageKind(), BrowserControl::PageKind::Folder);

    NavigateAndWait(page);
    EXPECT_EQ(completed.last().at(0).toString(), page);
    EXPECT_TRUE(browser.CanGoBack());
    EXPECT_FALSE(browser.CanGoForward());

    QSignalSpy back(&browser, &BrowserControl::DocumentComplete);
    EXPECT_TRUE(browser.GoBack());
    EXPECT_EQ(before.last().at(0).toString(), album);
    ASSERT_TRUE(back.wait(5000));
    EXPECT_EQ(browser.LocationURL(), albumUrl);
    EXPECT_TRUE(browser.CanGoForward());
    // Back at the first page there is nothing further back.
    EXPECT_FALSE(browser.GoBack());

    QSignalSpy forward(&browser, &BrowserControl::DocumentComplete);
    EXPECT_TRUE(browser.GoForward());
    ASSERT_TRUE(forward.wait(5000));
    EXPECT_EQ(browser.LocationURL(), page);
    EXPECT_FALSE(browser.GoForward());

    // A new page after going back drops the pages ahead.
    browser.GoBack();
    NavigateAndWait(photo);
    EXPECT_FALSE(browser.CanGoForward());
    EXPECT_EQ(browser.History().Entries(), (QStringList{album, photo}));
    // A raw image path gives the Image kind, not a Photo page.
    EXPECT_EQ(browser.CurrentPageKind(), BrowserControl::PageKind::Image);
}

TEST_F(BrowserControlTest, ANewerNavigationSupersedesOneStillLoading) {
    const QString photo = WritePhoto("a.png", {40, 30}, Qt::red);
    QSignalSpy navigated(&browser, &BrowserControl::NavigateComplete);
    QSignalSpy completed(&browser, &BrowserControl::DocumentComplete);
    // Both navigations are asked for before the event loop runs; only the folder may complete.
    browser.Navigate(ZoomPage(photo, QStringLiteral("1.0")));
    browser.Navigate(Q(folder.Path()));
    ASSERT_TRUE(completed.wait(5000));
    // Extra time lets a late completion of the first page show up in the count.
    QTest::qWait(50);
    ASSERT_EQ(completed.count(), 1);
    EXPECT_EQ(navigated.count(), 1);
    EXPECT_EQ(completed.at(0).at(0).toString(), Q(folder.Path()));
    EXPECT_EQ(browser.CurrentPageKind(), BrowserControl::PageKind::Folder);
}

TEST_F(BrowserControlTest, FolderViewListsFoldersThenVisibleFilesAndReportsDoubleClicks) {
    folder.WriteFile("album/b.jpg", "x");
    folder.WriteFile("album/A.JPG", "x");
    folder.WriteFile("album/.hidden.jpg", "x");
    fs::create_directories(folder.Path() / "album/zeta");
    fs::create_directories(folder.Path() / "album/.thumbs");
    fs::create_directories(folder.Path() / "album/Beta");
    NavigateAndWait(Q(folder.Path() / "album"));
    // Folders come before files, each group sorted without regard to case; the hidden folder is
    // listed but the hidden file is not.
    EXPECT_EQ(browser.FolderEntries(), (QStringList{QStringLiteral(".thumbs"), QStringLiteral("Beta"),
                                                    QStringLiteral("zeta"), QStringLiteral("A.JPG"),
                                                    QStringLiteral("b.jpg")}));
    QSignalSpy activated(&browser, &BrowserControl::FolderItemActivated);
    // Row 3 is A.JPG; activating it reports its full path.
    emit browser.FolderView()->activated(browser.FolderView()->model()->index(3, 0));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), Q(folder.Path() / "album/A.JPG"));
}

// A folder model that records the rows the view reports as visible.
class VisibleRowsModel : public FolderModel {
public:
    using FolderModel::FolderModel;
    // Records each range the view reports, first and last row included.
    void SetVisibleRows(int first, int last) override { reported.append({first, last}); }
    QList<QPair<int, int>> reported;
};

TEST_F(BrowserControlTest, FolderViewTellsItsModelWhichRowsAreVisibleAfterListingAndScrolling) {
    for (int index = 0; index < 200; ++index)
        folder.WriteFile("many/" + std::to_string(1000 + index) + ".txt", "x");
    // Created with new and handed over by pointer; FolderItems returns that same model.
    auto* model = new VisibleRowsModel;
    browser.SetFolderModel(model);
    EXPECT_EQ(browser.FolderItems(), model);
    NavigateAndWait(Q(folder.Path() / "many"));
    // Short waits let the view report the rows it shows after listing and after scrolling.
    QTest::qWait(20);
    ASSERT_FALSE(model->reported.isEmpty());
    EXPECT_EQ(model->reported.last().first, 0);
    const int lastOnFirstScreen = model->reported.last().second;
    EXPECT_GT(lastOnFirstScreen, 0);
    EXPECT_LT(lastOnFirstScreen, 199) << "an 800 x 600 pane cannot show 200 cells";

    QScrollBar* scrollBar = browser.FolderView()->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
    QTest::qWait(20);
    // At the bottom, the reported range starts past the first screen and ends at the last row,
    // 199.
    EXPECT_GT(model->reported.last().first, lastOnFirstScreen);
    EXPECT_EQ(model->reported.last().second, 199);
}

TEST_F(BrowserControlTest, FolderViewReflowsItsCellsWhenResized) {
    for (int index = 0; index < 4; ++index)
        folder.WriteFile("four/" + std::to_string(index) + ".txt", "x");
    NavigateAndWait(Q(folder.Path() / "four"));
    QListView* grid = browser.FolderView();
    const auto rowsOfCells = [&] {
        QSet<int> tops;
        for (int row = 0; row < 4; ++row)
            tops.insert(grid->visualRect(grid->model()->index(row, 0)).top());
        return tops.size();
    };
    // At 800 wide all four cells fit on one line.
    EXPECT_EQ(rowsOfCells(), 1);
    // Room for two grid cells plus 40, so the four cells reflow into two lines.
    browser.resize(grid->gridSize().width() * 2 + 40, 600);
    QTest::qWait(50);
    EXPECT_EQ(rowsOfCells(), 2);
}

TEST_F(BrowserControlTest, AnInterceptedDoubleClickNeverActivatesTheItem) {
    folder.WriteFile("album/a.jpg", "x");
    NavigateAndWait(Q(folder.Path() / "album"));
    QSignalSpy activated(&browser, &BrowserControl::FolderItemActivated);
    QListView* grid = browser.FolderView();
    const QPoint onItem = grid->visualRect(grid->model()->index(0, 0)).center();
    int intercepted = 0;
    // With an interceptor set, a double click on an item only runs the callback.
    browser.InterceptDoubleClicks([&] { ++intercepted; });
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, onItem);
    EXPECT_EQ(intercepted, 1);
    EXPECT_EQ(activated.count(), 0);
}

TEST_F(BrowserControlTest, OtherFilesShowAsTextOrAsNameAndSize) {
    // Shift-JIS text, as old camera software writes it.
    const fs::path notes = folder.WriteFile("notes.txt", std::string("\x8e\xca\x90\x5e\n", 5));
    NavigateAndWait(Q(notes));
    EXPECT_EQ(browser.CurrentPageKind(), BrowserControl::PageKind::Text);
    // A file read as text shows the decoded characters, not the raw bytes.
    EXPECT_EQ(browser.PageText(), QStringLiteral("写真\n"));

    // A file that is not text shows its name and its size in bytes.
    const fs::path data = folder.WriteFile("movie.mpg", std::string("\x00\x00\x01\xba\xff\x00", 6));
    NavigateAndWait(Q(data));
    EXPECT_EQ(browser.CurrentPageKind(), BrowserControl::PageKind::File);
    EXPECT_EQ(browser.PageText(), QStringLiteral("movie.mpg\n6 バイト"));

    // A missing path shows an error page yet still reaches the complete state.
    NavigateAndWait(Q(folder.Path() / "gone.jpg"));
    EXPECT_EQ(browser.CurrentPageKind(), BrowserControl::PageKind::Error);
    EXPECT_TRUE(browser.PageText().startsWith(QStringLiteral("ページを表示できません")));
    EXPECT_EQ(browser.ReadyState(), BrowserControl::kReadyStateComplete);

    const fs::path home = folder.WriteFile("home.html", "<html><body><h1>すなっぷきーぷ</h1></body></html>");
    NavigateAndWait(Q(home));
    EXPECT_EQ(browser.CurrentPageKind(), BrowserControl::PageKind::Html);
    // An HTML page's text is its visible text without tags.
    EXPECT_EQ(browser.PageText(), QStringLiteral("すなっぷきーぷ"));
}

TEST_F(BrowserControlTest, PlainPathsWithEscapedSpacesAndTheEmptyLocation) {
    // The picture view hands over folder paths with their spaces written as "%20".
    folder.WriteFile("my album/a.jpg", "x");
    const QString escaped = Q(folder.Path() / "my album").replace(QLatin1Char(' '), QStringLiteral("%20"));
    NavigateAndWait(escaped);
    EXPECT_EQ(browser.CurrentPageKind(), BrowserControl::PageKind::Folder);
    EXPECT_EQ(browser.FolderEntries(), QStringList{QStringLiteral("a.jpg")});
    EXPECT_EQ(browser.LocationURL(), QStringLiteral("file://") + escaped);
    EXPECT_EQ(browser.Location(), escaped);

    // An empty location gives a blank page with no URL, still complete.
    NavigateAndWait(QString());
    EXPECT_EQ(browser.CurrentPageKind(), BrowserControl::PageKind::Blank);
    EXPECT_TRUE(browser.LocationURL().isEmpty());
    EXPECT_EQ(browser.ReadyState(), BrowserControl::kReadyStateComplete);
}

// The picture view reads the status of the location a completed navigation reports, to tell a
// folder from a photo page or file: a folder must arrive as a path that can be read, also when
// it was navigated to with its spaces written as "%20"; only LocationURL() is a "file://" URL.
TEST_F(BrowserControlTest, CompletedNavigationsReportALocationWhoseStatusCanBeRead) {
    // The dated folder has periods in its name yet must still be reported as a folder.
    fs::create_directories(folder.Path() / "my album/2004.08.01");
    const QString album = Q(folder.Path() / "my album");
    const QString dated = Q(folder.Path() / "my album/2004.08.01");
    const QString photo = WritePhoto("my album/a b.png", {40, 30}, Qt::red);
    const fs::path notes = folder.WriteFile("my album/notes.txt", "text");
    const auto escaped = [](QString path) { return path.replace(QLatin1Char(' '), QStringLiteral("%20")); };
    const QString page = ZoomPage(escaped(photo), QStringLiteral("1.0"));
    const struct {
        const char* name;
        QString location;
        QString reported;
        QString url;
        bool folder;
    } cases[] = {
        {"folder with escaped spaces", escaped(album), album, QStringLiteral("file://") + escaped(album), true},
        {"folder as written", album, album, QStringLiteral("file://") + escaped(album), true},
        {"folder with a period", dated, dated, QStringLiteral("file://") + escaped(dated), true},
        {"file URL of a folder", QStringLiteral("file://") + escaped(album), album,
         QStringLiteral("file://") + escaped(album), true},
        {"text file", escaped(Q(notes)), Q(notes), QStringLiteral("file://") + escaped(Q(notes)), false},
        {"photo page", page, page, page, false},
    };
    // Each form of location must fire NavigateComplete and DocumentComplete once each, both with
    // the same reported text.
    for (const auto& c : cases) {
        QSignalSpy navigated(&browser, &BrowserControl::NavigateComplete);
        QSignalSpy completed(&browser, &BrowserControl::DocumentComplete);
        NavigateAndWait(c.location);
        ASSERT_EQ(navigated.count(), 1) << c.name;
        ASSERT_EQ(completed.count(), 1) << c.name;
        const QString reported = navigated.at(0).at(0).toString();
        EXPECT_EQ(reported, c.reported) << c.name;
        EXPECT_EQ(completed.at(0).at(0).toString(), c.reported) << c.name;
        // The reported text must name an existing folder exactly when the case is a folder.
        EXPECT_EQ(QFileInfo(reported).isDir(), c.folder) << c.name;
        EXPECT_EQ(browser.LocationURL(), c.url) << c.name;
    }
}

TEST_F(BrowserControlTest, LeftClicksOnAPageAreAnnouncedBeforeThePageHandlesThem) {
    folder.WriteFile("a.jpg", "x");
    NavigateAndWait(Q(folder.Path()));
    QSignalSpy clicks(&browser, &BrowserControl::LeftButtonEvent);
    QWidget* surface = browser.FolderView()->viewport();
    // Both clicks go to the folder view's surface; the right one must not be counted.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 2);  // down and up of the left button only
}

TEST_F(BrowserControlTest, LinksOnAnHtmlPageLeadRelativeToThatPage) {
    const fs::path first = folder.WriteFile("pages/index.html", "<html><body><a href='next page.html'>次へ</a></body></html>");
    const fs::path next = folder.WriteFile("pages/next page.html", "<html><body>二ページ目</body></html>");
    NavigateAndWait(Q(first));
    auto* page = qobject_cast<QTextBrowser*>(browser.CurrentPage());
    ASSERT_NE(page, nullptr);
    QSignalSpy done(&browser, &BrowserControl::DocumentComplete);
    // The link's escaped space is resolved against the first page's folder, so it reaches next
    // page.html and adds a history step.
    emit page->anchorClicked(QUrl(QStringLiteral("next%20page.html")));
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(browser.Location(), Q(next));
    EXPECT_EQ(browser.PageText(), QStringLiteral("二ページ目"));
    EXPECT_TRUE(browser.CanGoBack());
}

TEST_F(BrowserControlTest, UnreadablePhotoLeavesTheBlackPageAndStillCompletes) {
    const fs::path broken = folder.WriteFile("broken.jpg", "not a jpeg");
    // The unreadable photo still gives a Photo page that completes, with an empty image rect and
    // only the black background drawn.
    NavigateAndWait(ZoomPage(Q(broken), QStringLiteral("1.0")));
    EXPECT_EQ(browser.CurrentPageKind(), BrowserControl::PageKind::Photo);
    EXPECT_TRUE(browser.PhotoPageLayout().imageRect.isEmpty());
    const QImage shot = browser.PhotoView()->viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(20, 20)), QColor(Qt::black));
}

}  // namespace
}  // namespace snapkeep::platform

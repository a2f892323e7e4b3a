#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/exif/exif_types.h"
#include "platform/photo_page.h"
#include "platform/photo_page_view.h"
#include "support/exif_builder.h"
#include "support/jpeg_fixture.h"
#include "support/qt_path.h"
#include "support/temporary_folder.h"

namespace snapkeep::platform {
namespace {

namespace fs = std::filesystem;
using snapkeep::testing::TemporaryFolder;

using snapkeep::testing::Q;

PhotoPage PageOf(const QString& location) {
    const std::optional<PhotoPage> page = ParsePhotoPage(location);
    EXPECT_TRUE(page.has_value()) << location.toStdString();
    return page.value_or(PhotoPage{});
}

QString FitWidthLocation(const QString& path) {
    return PhotoPageLocation(PhotoPageTemplate::FitWidth, path);
}

class PhotoPageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(800, 600);
        view.show();
    }

    // Loads the page and waits until its photo is in place.
    void Load(const QString& location) {
        QSignalSpy loaded(&view, &PhotoPageView::PhotoLoaded);
        view.LoadPage(PageOf(location));
        ASSERT_TRUE(loaded.wait(10000)) << location.toStdString();
    }

    TemporaryFolder folder;
    PhotoPageView view;
};

TEST_F(PhotoPageViewTest, ALargePhotoIsReadAtTheScaleThePaneNeedsAndSharperWhenThePaneGrows) {
    const fs::path path = folder.WriteFile("DSC00001.JPG", snapkeep::testing::EncodeJpeg(
                                                              snapkeep::testing::PhotoLikePicture(2400, 1600)));
    Load(FitWidthLocation(Q(path)));
    // Drawn 784 wide: a quarter (600) would not cover it, a half (1200) does.
    EXPECT_EQ(view.Layout().imageRect, QRect(8, 8, 784, 523));
    EXPECT_EQ(view.ShownImage().size(), QSize(1200, 800));

    view.resize(300, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.Layout().imageRect, QRect(8, 8, 284, 189));
    EXPECT_EQ(view.ShownImage().size(), QSize(1200, 800)) << "a smaller pane keeps what was read";

    view.resize(1500, 1100);
    ASSERT_TRUE(QTest::qWaitFor([this] { return view.ShownImage().size() == QSize(2400, 1600); }, 10000));
    EXPECT_EQ(view.Layout().imageRect, QRect(8, 8, 1484, 989));
}

TEST_F(PhotoPageViewTest, APhotoStoredOnItsSideIsLaidOutAndDrawnUpright) {
    // Stored 640 × 320, left half red and right half blue, with orientation 6 (turn a quarter
    // clockwise to see it): upright it is 320 × 640, red on top.
    const snapkeep::testing::RgbPicture stored = snapkeep::testing::MakePicture(
        640, 320, [](int x, int) { return x < 320 ? std::vector<int>{255, 0, 0} : std::vector<int>{0, 0, 255}; });
    snapkeep::testing::JpegOptions options;
    options.jfif = false;
    snapkeep::testing::ExifBuilder exif;
    exif.AddShort(exif::Ifd::Ifd0, 0x0112, 6);
    const std::string jpeg = snapkeep::testing::InsertSegment(snapkeep::testing::EncodeJpeg(stored, options), 2, 0xE1,
                                                              std::string("Exif\0\0", 6) + exif.BuildTiff());
    const fs::path path = folder.WriteFile("side.jpg", jpeg);
    Load(PhotoPageLocation(PhotoPageTemplate::Zoom, Q(path), QStringLiteral("1.0")));
    EXPECT_EQ(view.Layout().imageRect, QRect(8, 8, 320, 640));
    const QImage shot = view.viewport()->grab().toImage();
    EXPECT_GT(QColor(shot.pixel(160, 100)).red(), 200);
    EXPECT_GT(QColor(shot.pixel(160, 500)).blue(), 200);
}

TEST_F(PhotoPageViewTest, AnUnreadablePhotoLeavesTheBackgroundAndStillReportsLoaded) {
    const fs::path path = folder.WriteFile("broken.jpg", "no picture here");
    Load(FitWidthLocation(Q(path)));
    EXPECT_TRUE(view.ShownImage().isNull());
    EXPECT_TRUE(view.Layout().imageRect.isEmpty());
    const QImage shot = view.viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(100, 100)), QColor(Qt::black));
}

TEST_F(PhotoPageViewTest, APhotoReadForAPageLeftIsDropped) {
    const fs::path first = folder.WriteFile("a.jpg", snapkeep::testing::EncodeJpeg(
                                                         snapkeep::testing::FlatPicture(1600, 1200, 255, 0, 0)));
    const fs::path second = folder.WriteFile("b.jpg", snapkeep::testing::EncodeJpeg(
                                                          snapkeep::testing::FlatPicture(200, 100, 0, 255, 0)));
    QSignalSpy loaded(&view, &PhotoPageView::PhotoLoaded);
    view.LoadPage(PageOf(FitWidthLocation(Q(first))));
    view.LoadPage(PageOf(PhotoPageLocation(PhotoPageTemplate::Zoom, Q(second), QStringLiteral("1.0"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() >= 1; }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(view.ShownImage().size(), QSize(200, 100));
    EXPECT_EQ(view.Layout().imageRect, QRect(8, 8, 200, 100));
}

}  // namespace
}  // namespace snapkeep::platform

/*
 * Loads photo pages into CSnapkeepView's browser control and checks where the photo is drawn, then
 * checks which view the application reports as its latest. Each test has a shown 800 × 600 view.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include <filesystem>
#include <string>

#include "app/snapkeep_app.h"
#include "browser/picture_location.h"
#include "browser/snapkeep_view.h"
#include "platform/browser_control.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

namespace fs = std::filesystem;

class SnapkeepViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_view.resize(800, 600);
        m_view.show();
    }

    QString WritePhoto(const std::string& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const fs::path path = m_folder.Path() / name;
        fs::create_directories(path.parent_path());
        const QString file = QString::fromStdString(path.string());
        // EXPECT rather than ASSERT, since a gtest ASSERT only compiles in a function returning
        // void.
        EXPECT_TRUE(image.save(file, "JPG"));
        return file;
    }

    CSnapkeepApp m_app;
    testing::TemporaryFolder m_folder;
    CSnapkeepView m_view;
};

TEST_F(SnapkeepViewTest, TheShownPhotoIsLaidOutAsItsPageSays) {
    // Wider than the pane, so both fitted pages shrink it to the pane less the page's margins.
    const QString photo = WritePhoto("IMG_0002.JPG", {1600, 800});
    QSignalSpy done(m_view.Browser(), &platform::BrowserControl::DocumentComplete);
    m_view.Navigate(PhotoPageFor(photo, false, QStringLiteral("0.25")));
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(m_view.Browser()->CurrentPageKind(), platform::BrowserControl::PageKind::Photo);
    // At rate 0.25 the 1600 × 800 photo becomes 400 × 200, placed 8 pixels in from the top left.
    EXPECT_EQ(m_view.Browser()->PhotoPageLayout().imageRect, QRect(8, 8, 400, 200));

    m_view.Navigate(PhotoPageFor(photo, true, QString()));
    // wait only counts a signal emitted after it is called, so the same spy serves the second
    // load.
    ASSERT_TRUE(done.wait(5000));
    // 784 is the pane's 800 less 8 on each side, and the height keeps the 2:1 shape at 784 / 2 =
    // 392.
    EXPECT_EQ(m_view.Browser()->PhotoPageLayout().imageRect, QRect(8, 8, 784, 392));
}

TEST_F(SnapkeepViewTest, TheLatestViewIsKnownUntilItGoes) {
    EXPECT_EQ(App().PictureView().Get(), &m_view);
    {
        CSnapkeepView other;
        EXPECT_EQ(App().PictureView().Get(), &other);
    }
    // Once the newer view is gone the app reports no view at all, not m_view, even though m_view
    // still lives.
    EXPECT_EQ(App().PictureView().Get(), nullptr);
}

}  // namespace
}  // namespace snapkeep

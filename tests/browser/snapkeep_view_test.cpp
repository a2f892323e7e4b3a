#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include <filesystem>
#include <string>

#include "app/snapkeep_app.h"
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
        EXPECT_TRUE(image.save(file, "JPG"));
        return file;
    }

    CSnapkeepApp m_app;
    testing::TemporaryFolder m_folder;
    CSnapkeepView m_view;
};

TEST_F(SnapkeepViewTest, EachWayOfShowingAPhotoNavigatesToItsPage) {
    struct Case {
        QString path;
        QString zoom;  // empty: fitted
        QString location;
    };
    const Case cases[] = {
        // Fitted: by the width, or by the height when the path holds a lower-case "r" anywhere.
        {QStringLiteral("/photos/IMG_0001.JPG"), {},
         QStringLiteral("about:<html><body bgcolor=#000000><img border=0 src='/photos/IMG_0001.JPG'  style=width:100%  "
                        "style=max-height:100%; ></body></html>")},
        {QStringLiteral("/photos/IMG_0001r.jpg"), {},
         QStringLiteral("about:<html><body bgcolor=#000000><img border=0 src='/photos/IMG_0001r.jpg' "
                        "style=max-width:100%  style=height:100%; ></body></html>")},
        {QStringLiteral("/Pictures/R/IMG.JPG"), {},
         QStringLiteral("about:<html><body bgcolor=#000000><img border=0 src='/Pictures/R/IMG.JPG' "
                        "style=max-width:100%  style=height:100%; ></body></html>")},
        {QStringLiteral("/PHOTOS/IMG_0001.JPG"), {},
         QStringLiteral("about:<html><body bgcolor=#000000><img border=0 src='/PHOTOS/IMG_0001.JPG'  "
                        "style=width:100%  style=max-height:100%; ></body></html>")},
        // Zoomed: the factor as the setting holds it.
        {QStringLiteral("/my%20photos/写真.jpg"), QStringLiteral("1.05"),
         QStringLiteral("about:<HTML><BODY bgcolor=#000000><P><IMG src='/my%20photos/写真.jpg' style=zoom:1.05; "
                        "border=0 align=middle ></P></BODY></HTML>")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path.toStdString());
        if (test.zoom.isEmpty())
            m_view.ShowPhotoFitted(test.path);
        else
            m_view.ShowPhotoZoomed(test.path, test.zoom);
        EXPECT_EQ(m_view.Location(), test.location);
    }
}

TEST_F(SnapkeepViewTest, TheShownPhotoIsLaidOutAsItsPageSays) {
    // Wider than the pane, so both fitted pages shrink it to the pane less the page's margins.
    const QString photo = WritePhoto("IMG_0002.JPG", {1600, 800});
    QSignalSpy done(m_view.Browser(), &platform::BrowserControl::DocumentComplete);
    m_view.ShowPhotoZoomed(photo, QStringLiteral("0.25"));
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(m_view.Browser()->CurrentPageKind(), platform::BrowserControl::PageKind::Photo);
    EXPECT_EQ(m_view.Browser()->PhotoPageLayout().imageRect, QRect(8, 8, 400, 200));

    m_view.ShowPhotoFitted(photo);
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(m_view.Browser()->PhotoPageLayout().imageRect, QRect(8, 8, 784, 392));
}

TEST_F(SnapkeepViewTest, TheLatestViewIsKnownUntilItGoes) {
    EXPECT_EQ(App().PictureView().Get(), &m_view);
    {
        CSnapkeepView other;
        EXPECT_EQ(App().PictureView().Get(), &other);
    }
    EXPECT_EQ(App().PictureView().Get(), nullptr);
}

}  // namespace
}  // namespace snapkeep

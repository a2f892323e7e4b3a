/*
 * Tests quick rotation in two ways: the planning function that turns a photo path into a copy or
 * in-place plan, and the RotateRight and RotateLeft commands run through a main frame against real
 * JPEG files in the fixture's folder. The fixture still carries out tree refreshes while counting
 * them, so a test can check both how often the tree was refreshed and that the turned copy ends up
 * selected. Each turned file is compared with TransformJpegData's output on the original bytes by
 * the coefficients read from each file. A photo is selected either directly in the tree or in the
 * grid of a folder shown in the picture pane.
 */
#include <gtest/gtest.h>

#include <QListView>
#include <QSignalSpy>

#include <filesystem>

#include "app/command_ids.h"
#include "app_fixture.h"
#include "browser/left_view.h"
#include "browser/quick_rotation.h"
#include "browser/snapkeep_view.h"
#include "core/image/jpeg_transformer.h"
#include "platform/browser_control.h"
#include "support/jpeg_fixture.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

// A name without "r.jpg" gets a new copy with "r" before a lower-case ".jpg" and keeps the
// original ("/p/IMG_0001.JPG" gives "/p/IMG_0001r.jpg"). A name ending in "r.jpg" is turned in
// place through a "tmp.jpg" file, even when the "r" belongs to the word ("color.jpg" gives
// "colortmp.jpg"). Dots in the folder and the stem are left alone, as "/p.d/a.b.jpg" shows.
TEST(PlanQuickRotation, MakesACopyOrTurnsANameHoldingRJpgInPlace) {
    const struct {
        const char* path;
        const char* otherPath;
        bool keep;
        const char* shown;
    } cases[] = {
        {"/p/IMG_0001.JPG", "/p/IMG_0001r.jpg", true, "/p/IMG_0001r.jpg"},
        {"/p/IMG_0001r.jpg", "/p/IMG_0001rtmp.jpg", false, "/p/IMG_0001r.jpg"},
        {"/p/color.jpg", "/p/colortmp.jpg", false, "/p/color.jpg"},
        {"/p.d/a.b.jpg", "/p.d/a.br.jpg", true, "/p.d/a.br.jpg"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.path);
        const std::optional<QuickRotationPlan> plan = PlanQuickRotation(item.path);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->otherPath, item.otherPath);
        EXPECT_EQ(plan->keepOriginal, item.keep);
        EXPECT_EQ(plan->shownPath, item.shown);
    }
    // A path with no extension yields no plan, even though its folder name contains a dot.
    EXPECT_FALSE(PlanQuickRotation("/p.d/photo").has_value());
}

class QuickRotationTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_frame = MakeFrame();
        // Counted, and still carried out: the turned copy must be in the tree to be selected.
        m_frame->LeftView()->Handlers().Set(commands::TreeRefresh, [this] {
            ++m_refreshes;
            m_frame->LeftView()->RefreshTree();
        });
    }
    void TearDown() override {
        m_frame.reset();
        AppTest::TearDown();
    }
    std::string PhotoAt(const std::string& name) {
        // Writes a 64x48 EXIF-first JPEG at quality 90 and returns its path. Later tests pass
        // names such as "album/IMG_0001.JPG" and expect the subfolder to exist afterwards.
        return m_folder.WriteFile(name, EncodeExifFirstJpeg(PhotoLikePicture(64, 48), 90)).string();
    }
    static std::string Turned(int code, const std::string& bytes) {
        std::string turned;
        // A false return is the success this test expects, so any other result is recorded as a
        // failure here.
        EXPECT_FALSE(TransformJpegData(code, bytes, turned));
        return turned;
    }
    QString Selected() const { return m_frame->LeftView()->GetSelectedPath(); }
    // The folder selected in the tree and shown in the picture pane, with the named item selected
    // in its grid (none for an empty name).
    void ShowFolderWithSelection(const fs::path& folder, const QString& item) {
        m_frame->LeftView()->SelectPath(QString::fromStdString(folder.string()), false);
        CSnapkeepView* view = m_frame->View();
        view->resize(800, 600);
        view->show();
        // The spy is attached before Navigate so a DocumentComplete emitted during navigation is
        // not missed. The wait below gives up after 5 seconds.
        QSignalSpy done(view->Browser(), &platform::BrowserControl::DocumentComplete);
        view->Navigate(QString::fromStdString(folder.string()));
        ASSERT_TRUE(done.wait(5000));
        QListView* grid = view->FindShellListView();
        ASSERT_NE(grid, nullptr);
        if (item.isEmpty())
            return;
        // Rows are matched on the display text of column 0; if several rows match, the last one
        // stays current.
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (grid->model()->index(row, 0).data().toString() == item)
                grid->setCurrentIndex(grid->model()->index(row, 0));
        // Confirms that the view reports the grid selection as a full path, which is the path the
        // rotate command reads.
        ASSERT_EQ(view->GetShellSelectionPath(), QString::fromStdString((folder / item.toStdString()).string()));
    }

    std::unique_ptr<CMainFrame> m_frame;
    int m_refreshes = 0;
};

TEST_F(QuickRotationTest, RightMakesATurnedCopyAndLeftTurnsThatCopyBackInPlace) {
    const std::string photo = PhotoAt("IMG_0001.JPG");
    const std::string original = ReadWholeFile(photo);
    m_frame->LeftView()->SelectPath(QString::fromStdString(photo), false);
    EXPECT_TRUE(m_frame->IsCommandEnabled(commands::RotateRight));

    // Right is a 90° turn. The copy carries it, and the original's bytes stay unchanged.
    m_frame->OnCommand(commands::RotateRight);
    const fs::path copy = m_folder.Path() / "IMG_0001r.jpg";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(ReadCoefficients(ReadWholeFile(copy)), ReadCoefficients(Turned(TransformRotate90, original)));
    EXPECT_EQ(ReadWholeFile(photo), original);
    EXPECT_EQ(m_refreshes, 1);
    EXPECT_EQ(Selected(), QString::fromStdString(copy.string()));

    // The copy's name now ends in "r.jpg", so the left (270°) turn is applied in place. 90° plus
    // 270° brings the coefficients back to the original's. It neither leaves a "tmp" file nor
    // makes an "rr" copy.
    m_frame->OnCommand(commands::RotateLeft);
    EXPECT_EQ(ReadCoefficients(ReadWholeFile(copy)), ReadCoefficients(original));
    EXPECT_EQ(m_refreshes, 2);
    EXPECT_EQ(Selected(), QString::fromStdString(copy.string()));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "IMG_0001rtmp.jpg"));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "IMG_0001rr.jpg"));
}

TEST_F(QuickRotationTest, ANameHoldingRJpgIsTurnedInPlace) {
    const std::string photo = PhotoAt("color.jpg");
    const std::string original = ReadWholeFile(photo);
    m_frame->LeftView()->SelectPath(QString::fromStdString(photo), false);
    m_frame->OnCommand(commands::RotateLeft);
    EXPECT_EQ(ReadCoefficients(ReadWholeFile(photo)), ReadCoefficients(Turned(TransformRotate270, original)));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "colorr.jpg"));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "colortmp.jpg"));
    EXPECT_EQ(Selected(), QString::fromStdString(photo));
}

// With a folder selected in the tree, the command turns the photo selected in the picture pane's
// grid instead.
TEST_F(QuickRotationTest, WithAFolderSelectedThePhotoSelectedInTheFolderViewIsTurned) {
    const std::string photo = PhotoAt("album/IMG_0001.JPG");
    const std::string original = ReadWholeFile(photo);
    ShowFolderWithSelection(m_folder.Path() / "album", QStringLiteral("IMG_0001.JPG"));
    m_frame->OnCommand(commands::RotateRight);
    const fs::path copy = m_folder.Path() / "album/IMG_0001r.jpg";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(ReadCoefficients(ReadWholeFile(copy)), ReadCoefficients(Turned(TransformRotate90, original)));
    // The tree keeps its folder: nothing is refreshed or selected there.
    EXPECT_EQ(m_refreshes, 0);
    EXPECT_EQ(Selected(), QString::fromStdString((m_folder.Path() / "album").string()));
}

TEST_F(QuickRotationTest, AFolderWithNothingSelectedInTheFolderViewDoesNothing) {
    PhotoAt("album/IMG_0001.JPG");
    ShowFolderWithSelection(m_folder.Path() / "album", QString());
    m_frame->OnCommand(commands::RotateLeft);
    EXPECT_EQ(NamesIn(m_folder.Path() / "album"), (std::vector<std::string>{"IMG_0001.JPG"}));
}

// Runs the command once with nothing selected and once with a folder selected. The folder's dotted
// name "2004.07" must not be taken for a photo, so both runs leave the folder unchanged.
TEST_F(QuickRotationTest, AFolderOrNothingSelectedDoesNothing) {
    PhotoAt("IMG_0001.JPG");
    m_frame->OnCommand(commands::RotateRight);
    fs::create_directories(m_folder.Path() / "2004.07");
    m_frame->LeftView()->SelectPath(QString::fromStdString((m_folder.Path() / "2004.07").string()), false);
    m_frame->OnCommand(commands::RotateRight);
    EXPECT_EQ(m_refreshes, 0);
    EXPECT_EQ(NamesIn(m_folder.Path()), (std::vector<std::string>{"2004.07", "IMG_0001.JPG"}));
}

}  // namespace
}  // namespace snapkeep::testing

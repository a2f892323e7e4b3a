/*
 * Exercises the desktop-facing services: the per-kind icon cache, the properties dialog with its
 * folder counter, volume-root detection, and opening a file with the default program. The icon
 * tests plug a counting source into FileIconCache so they can check how many look-ups each kind of
 * path costs, while one test uses the cache's default icons. The opener tests either catch the
 * file URL with a Qt URL handler or strip PATH and XDG_CURRENT_DESKTOP to imitate a machine with
 * nothing to open files, putting the environment back before asserting.
 */
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>

#include "platform/desktop_launcher.h"
#include "platform/file_icons.h"
#include "platform/properties_dialog.h"
#include "platform/volume_root.h"
#include "support/qt_path.h"
#include "support/qt_warnings.h"
#include "support/temporary_folder.h"

namespace snapkeep::platform {
namespace {

namespace fs = std::filesystem;
using snapkeep::testing::TemporaryFolder;

using snapkeep::testing::Q;

// Counts the look-ups per kind and hands out distinct icons.
class CountingIconSource : public IconSource {
public:
    // Holds a reference, so the map must outlive the source; each test declares the map before the
    // cache that takes ownership of the source.
    explicit CountingIconSource(std::map<QString, int>& lookups) : m_lookups(lookups) {}
    PathIcons Look(const QFileInfo& info, bool isDrive) override {
        // Counting under the cache's own kind key means files that share a kind land in one
        // counter, so any count above 1 shows the source was asked twice.
        const QString kind = FileIconCache::KindOf(info, isDrive);
        ++m_lookups[kind];
        QPixmap pixmap(16, 16);
        // The hue moves 40 degrees for each kind seen so far, e.g. the first kind gets 40 and the
        // second 80.
        pixmap.fill(QColor::fromHsv(static_cast<int>(m_lookups.size()) * 40 % 360, 255, 255));
        // Normal and open icons come from the same pixmap; the tests compare only the normal
        // icon's cache key.
        return {QIcon(pixmap), QIcon(pixmap)};
    }

private:
    std::map<QString, int>& m_lookups;
};

// Every third photo gets an upper-case .JPG so the test shows case does not split a kind; a .txt,
// a file with no extension and 20 subfolders add three more kinds.
TEST(FileIconCache, LooksUpEachKindOnce) {
    TemporaryFolder folder;
    for (int i = 0; i < 300; ++i)
        folder.WriteFile("photos/DSC" + std::to_string(i) + (i % 3 == 0 ? ".JPG" : ".jpg"), "x");
    folder.WriteFile("photos/notes.txt", "x");
    folder.WriteFile("photos/README", "x");
    for (int i = 0; i < 20; ++i)
        fs::create_directories(folder.Path() / "photos" / ("sub" + std::to_string(i)));

    std::map<QString, int> lookups;
    FileIconCache cache(std::make_unique<CountingIconSource>(lookups));
    int found = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path() / "photos"))
        found += cache.IconsFor(Q(entry.path())).has_value() ? 1 : 0;
    // 300 photos + notes.txt + README + 20 subfolders = 322 entries, each of which must get icons.
    EXPECT_EQ(found, 322);
    // Both .JPG and .jpg fold into one "file:jpg" look-up, and README with no extension gets the
    // empty-suffix kind "file:".
    EXPECT_EQ(lookups, (std::map<QString, int>{{QStringLiteral("file:jpg"), 1},
                                               {QStringLiteral("file:txt"), 1},
                                               {QStringLiteral("file:"), 1},
                                               {QStringLiteral("folder"), 1}}));
    // The root is a drive; a missing path has no icons and costs no look-up.
    EXPECT_TRUE(cache.IconsFor(QStringLiteral("/")).has_value());
    EXPECT_EQ(lookups[QStringLiteral("drive")], 1);
    EXPECT_FALSE(cache.IconsFor(Q(folder.Path() / "missing.jpg")).has_value());
    // The four kinds from the folder plus the drive make 5; the missing file added no key.
    EXPECT_EQ(lookups.size(), 5u);
}

TEST(FileIconCache, AListedFileGoesByItsExtensionAndSharesTheCacheWithPaths) {
    TemporaryFolder folder;
    const fs::path photo = folder.WriteFile("a/DSC1.JPG", "x");
    std::map<QString, int> lookups;
    FileIconCache cache(std::make_unique<CountingIconSource>(lookups));
    // The listed file's kind comes from its name alone, so DSC2.jpg, which was never written,
    // still gets the icons cached for DSC1.JPG.
    const PathIcons listed = cache.IconsForListedFile(Q(photo));
    EXPECT_EQ(cache.IconsForListedFile(Q(folder.Path() / "a/DSC2.jpg")).normal.cacheKey(), listed.normal.cacheKey());
    ASSERT_TRUE(cache.IconsFor(Q(photo)).has_value());
    // A path look-up of the same photo reuses that entry instead of asking the source again.
    EXPECT_EQ(cache.IconsFor(Q(photo))->normal.cacheKey(), listed.normal.cacheKey());
    EXPECT_NE(cache.IconsForListedFile(Q(folder.Path() / "a/clip.MOV")).normal.cacheKey(), listed.normal.cacheKey());
    // Two look-ups in all: jpg once across both entry points, and mov once.
    EXPECT_EQ(lookups, (std::map<QString, int>{{QStringLiteral("file:jpg"), 1}, {QStringLiteral("file:mov"), 1}}));
}

TEST(FileIconCache, DesktopIconsExistForFilesAndFoldersWithAnOpenFolderIcon) {
    TemporaryFolder folder;
    const fs::path photo = folder.WriteFile("a.jpg", "x");
    // No source is given, so the icons come from the cache's default source; the test only checks
    // they are not null.
    FileIconCache cache;
    const auto file = cache.IconsFor(Q(photo));
    const auto directory = cache.IconsFor(Q(folder.Path()));
    ASSERT_TRUE(file.has_value());
    ASSERT_TRUE(directory.has_value());
    EXPECT_FALSE(file->normal.isNull());
    EXPECT_FALSE(directory->normal.isNull());
    EXPECT_FALSE(directory->open.isNull());
    // "/" counts as a volume root, while a temporary folder and a file inside it do not.
    EXPECT_TRUE(IsVolumeRoot(QStringLiteral("/")));
    EXPECT_FALSE(IsVolumeRoot(Q(folder.Path())));
    EXPECT_FALSE(IsVolumeRoot(Q(photo)));
}

TEST(PropertiesDialog, ShowsNameKindFolderSizeDatesAndPixelSize) {
    TemporaryFolder folder;
    // A non-ASCII name checks that the path survives into the window title and the fields.
    const fs::path photo = folder.Path() / "写真.png";
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(Q(photo)));
    // The expected size is read back from disk because the PNG encoder decides the byte count.
    const auto bytes = static_cast<qint64>(fs::file_size(photo));

    PropertiesDialog dialog(Q(photo));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("写真.pngのプロパティ"));
    EXPECT_EQ(dialog.FieldText(PropertyField::Name), QStringLiteral("写真.png"));
    EXPECT_EQ(dialog.FieldText(PropertyField::Folder), Q(folder.Path()));
    EXPECT_TRUE(dialog.FieldText(PropertyField::Kind).contains(QStringLiteral("PNG")));
    EXPECT_EQ(dialog.FieldText(PropertyField::Size), SizeText(bytes));
    // The pixel size comes from the image itself: 64 wide by 48 high.
    EXPECT_EQ(dialog.FieldText(PropertyField::PixelSize), QStringLiteral("64 × 48 ピクセル"));
    EXPECT_TRUE(dialog.FieldText(PropertyField::Modified).contains(QStringLiteral("年")));
    EXPECT_TRUE(dialog.FieldText(PropertyField::Contents).isEmpty());

    const fs::path text = folder.WriteFile("notes.txt", "hello");
    PropertiesDialog textDialog(Q(text));
    EXPECT_TRUE(textDialog.FieldText(PropertyField::PixelSize).isEmpty());
    // "hello" is five bytes.
    EXPECT_EQ(textDialog.FieldText(PropertyField::Size), QStringLiteral("5 バイト"));
}

TEST(PropertiesDialog, AddsUpAFolderOnAWorker) {
    TemporaryFolder folder;
    // The files total 1000 + 2000 + 48 = 3048 bytes; the hidden file two folders down must be
    // counted too.
    folder.WriteFile("album/a.jpg", std::string(1000, 'a'));
    folder.WriteFile("album/inner/b.jpg", std::string(2000, 'b'));
    folder.WriteFile("album/inner/deeper/.hidden", std::string(48, 'c'));
    PropertiesDialog dialog(Q(folder.Path() / "album"));
    EXPECT_EQ(dialog.FieldText(PropertyField::Kind), QStringLiteral("ファイル フォルダ"));
    // The count may already be finished when the constructor returns; otherwise the test waits up
    // to five seconds for FolderCounted, and in the finished case one round of event processing
    // lets any queued update land.
    if (dialog.Counting()) {
        QSignalSpy counted(&dialog, &PropertiesDialog::FolderCounted);
        ASSERT_TRUE(counted.wait(5000));
    } else {
        QCoreApplication::processEvents();
    }
    // 3048 / 1024 ≈ 2.98, shown as 3.0 KB with the exact byte count after it.
    EXPECT_EQ(dialog.FieldText(PropertyField::Size), QStringLiteral("3.0 KB (3,048 バイト)"));
    // inner and deeper make two folders; album itself is not counted.
    EXPECT_EQ(dialog.FieldText(PropertyField::Contents), QStringLiteral("ファイル数 3、フォルダ数 2"));
    // A path that does not exist opens no dialog.
    EXPECT_FALSE(ShowPropertiesDialog(nullptr, Q(folder.Path() / "missing")));
}

TEST(PropertiesDialog, ADriveShowsItsSpaceInsteadOfWalkingEverything) {
    PropertiesDialog dialog(QStringLiteral("/"));
    // For "/" no folder walk is started, so the size field stays empty while capacity, free and
    // used space are filled.
    EXPECT_FALSE(dialog.Counting());
    EXPECT_EQ(dialog.FieldText(PropertyField::Kind), QStringLiteral("ドライブ"));
    EXPECT_TRUE(dialog.FieldText(PropertyField::Capacity).contains(QStringLiteral("バイト")));
    EXPECT_FALSE(dialog.FieldText(PropertyField::FreeSpace).isEmpty());
    EXPECT_FALSE(dialog.FieldText(PropertyField::UsedSpace).isEmpty());
    EXPECT_TRUE(dialog.FieldText(PropertyField::Size).isEmpty());
}

TEST(CountFolder, StopsWhenAsked) {
    TemporaryFolder folder;
    for (int i = 0; i < 20; ++i)
        folder.WriteFile("f" + std::to_string(i), "x");
    // The stop flag is already set, so counting stops before any of the 20 files; with no flag all
    // 20 are found.
    const std::atomic<bool> stop = true;
    EXPECT_EQ(CountFolder(Q(folder.Path()), &stop).files, 0);
    EXPECT_EQ(CountFolder(Q(folder.Path())).files, 20);
}

// setUrlHandler calls its receiver by slot name, so this needs Q_OBJECT and a real slot, which is
// why the moc output is included at the end of the file.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { opened.push_back(url); }

public:
    std::vector<QUrl> opened;
};

TEST(OpenWithDefaultProgram, HandsTheFileToTheDesktopAsAFileUrl) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    EXPECT_TRUE(OpenWithDefaultProgram(QStringLiteral("/home/me/写真 1.jpg")));
    // An empty path is refused without reaching the handler, which the single recorded URL
    // confirms.
    EXPECT_FALSE(OpenWithDefaultProgram(QString()));
    // Unset before the assertions so a failing ASSERT cannot leave the handler installed for later
    // tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.opened.size(), 1u);
    // The space and non-ASCII characters survive the round trip through a file URL.
    EXPECT_EQ(catcher.opened[0].toLocalFile(), QStringLiteral("/home/me/写真 1.jpg"));
}

TEST(OpenWithDefaultProgram, WithoutAnyProgramToOpenWithSaysNoQuietly) {
    // A machine without a desktop: no opener on the PATH and no desktop named.
    TemporaryFolder emptyBin;
    // The old values are saved so they can be put back whatever the call returns.
    const QByteArray path = qgetenv("PATH");
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("PATH", QFile::encodeName(Q(emptyBin.Path())));
    qunsetenv("XDG_CURRENT_DESKTOP");
    bool opened = true;
    {
        // Scoped to the call, so only the opener's own output is held to the no-warning rule.
        const snapkeep::testing::FailOnQtWarnings quiet;
        opened = OpenWithDefaultProgram(Q(emptyBin.Path()));
    }
    // Restored before the expectation so later tests see the original environment.
    qputenv("PATH", path);
    if (!desktop.isEmpty())
        qputenv("XDG_CURRENT_DESKTOP", desktop);
    EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace snapkeep::platform

#include "shell_services_test.moc"

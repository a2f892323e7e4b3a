#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "browser/thumbnail_disk_cache.h"
#include "browser/thumbnail_folder_model.h"
#include "browser/thumbnail_memory_cache.h"
#include "browser/thumbnail_scheduler.h"
#include "support/jpeg_fixture.h"
#include "support/qt_path.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

using snapkeep::testing::ProcessResult;
using snapkeep::testing::Q;
using snapkeep::testing::ReadWholeFile;
using snapkeep::testing::RunProcess;

QImage Flat(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

qint64 ModifiedSeconds(const QString& path) {
    return QFileInfo(path).lastModified().toSecsSinceEpoch();
}

FileStamp StampOf(const QString& path) {
    return FileStamp::Of(QFileInfo(path));
}

void SetModifiedSeconds(const QString& path, qint64 seconds) {
    const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Points XDG_CACHE_HOME at a folder of the test's own for its lifetime.
class CacheHome {
public:
    explicit CacheHome(const QString& value) : m_old(qgetenv("XDG_CACHE_HOME")), m_had(qEnvironmentVariableIsSet("XDG_CACHE_HOME")) {
        qputenv("XDG_CACHE_HOME", value.toUtf8());
    }
    ~CacheHome() {
        if (m_had)
            qputenv("XDG_CACHE_HOME", m_old);
        else
            qunsetenv("XDG_CACHE_HOME");
    }

private:
    QByteArray m_old;
    bool m_had;
};

TEST(ThumbnailDiskCache, LivesWhereTheEnvironmentSaysInAFolderPerSize) {
    TemporaryFolder folder;
    {
        const CacheHome home(Q(folder.Path() / "cache"));
        EXPECT_EQ(ThumbnailDiskCache().Root(), Q(folder.Path() / "cache/thumbnails"));
    }
    {
        // A relative path is not a valid base directory: the home's .cache is used instead.
        const CacheHome home(QStringLiteral("relative/cache"));
        EXPECT_EQ(ThumbnailDiskCache().Root(), QDir::homePath() + QStringLiteral("/.cache/thumbnails"));
    }
    const struct {
        int size;
        int cacheSize;
        const char* folder;
    } cases[] = {{96, 128, "normal"}, {128, 128, "normal"}, {129, 256, "large"}, {256, 256, "large"},
                 {300, 512, "x-large"}, {1024, 1024, "xx-large"}, {4000, 1024, "xx-large"}};
    const ThumbnailDiskCache cache(QStringLiteral("/cache/thumbnails"));
    for (const auto& c : cases) {
        EXPECT_EQ(ThumbnailDiskCache::CacheSizeFor(c.size), c.cacheSize) << c.size;
        EXPECT_TRUE(cache.PathFor(QStringLiteral("/a.jpg"), c.size)
                        .startsWith(QStringLiteral("/cache/thumbnails/") + QLatin1String(c.folder) + u'/'))
            << c.size;
    }
}

// Other programs find our thumbnails and take them as valid: the URI is spelled as GLib spells
// it (the name is its hash), for a photo deep in the dated tree with Japanese folder names and
// characters that other escapings leave alone; and its keys are uncompressed text chunks, which
// GLib reads, even where the URI is long.
TEST(ThumbnailDiskCache, OtherProgramsFindTheThumbnailAndTakeItAsValid) {
    TemporaryFolder folder;
    const CacheHome home(Q(folder.Path() / "cache"));
    const std::string relative = "写真/2026年/12月/17日/旅行;京都[1]/DSC 0001 #a+b.jpg";
    const QString photo = Q(folder.WriteFile(relative, "x"));
    struct stat status {};
    ASSERT_EQ(::stat((folder.Path() / relative).c_str(), &status), 0);
    const ThumbnailDiskCache cache;
    ASSERT_FALSE(cache.Write(photo, FileStamp::Of(status), QSize(4000, 3000), Flat({128, 96}, Qt::red), 128));

    const std::string bytes = ReadWholeFile(QFile::encodeName(cache.PathFor(photo, 128)).toStdString());
    EXPECT_NE(bytes.find(std::string("tEXtThumb::URI\0", 15) + ThumbnailDiskCache::UriOf(photo).toStdString()),
              std::string::npos);
    EXPECT_EQ(bytes.find("zTXt"), std::string::npos);

    // gio (GLib's own tool) says which URI it gives the file, and whether its thumbnail holds.
    if (!std::filesystem::exists("/usr/bin/gio"))
        GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    const ProcessResult info =
        RunProcess({"/usr/bin/gio", "info", "-a", "thumbnail::*", photo.toStdString()},
                   {"XDG_CACHE_HOME=" + (folder.Path() / "cache").string()});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("uri: " + ThumbnailDiskCache::UriOf(photo).toStdString() + "\n"), std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("thumbnail::path: " + QFile::encodeName(cache.PathFor(photo, 128)).toStdString()),
              std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("thumbnail::is-valid: TRUE"), std::string::npos) << info.out;
}

TEST(ThumbnailDiskCache, WritesAPngNamedByTheHashOfTheUriThatReadsBackWhileThePhotoIsUnchanged) {
    TemporaryFolder folder;
    const CacheHome home(Q(folder.Path() / "cache"));
    const QString photo = Q(folder.WriteFile("my photos/写真 1.jpg", "x"));
    const FileStamp stamp{1'700'000'000'250, 5'000'000};
    const ThumbnailDiskCache cache;

    // The URI escapes the space and the kanji's UTF-8 bytes, as the desktop's other programs do.
    const QByteArray uri = "file://" + QFile::encodeName(Q(folder.Path())) +
                           "/my%20photos/%E5%86%99%E7%9C%9F%201.jpg";
    EXPECT_EQ(ThumbnailDiskCache::UriOf(photo), uri);
    const QString expectedFile = Q(folder.Path() / "cache/thumbnails/normal") + u'/' +
                                 QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
                                 QStringLiteral(".png");
    EXPECT_EQ(cache.PathFor(photo, 128), expectedFile);

    ASSERT_FALSE(cache.Write(photo, stamp, QSize(4000, 3000), Flat({128, 96}, Qt::red), 128));
    ASSERT_TRUE(QFileInfo::exists(expectedFile));
    QImageReader reader(expectedFile);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage stored = reader.read();
    EXPECT_EQ(stored.size(), QSize(128, 96));
    EXPECT_EQ(stored.text(QStringLiteral("Thumb::URI")).toUtf8(), uri);
    EXPECT_EQ(stored.text(QStringLiteral("Thumb::MTime")), QStringLiteral("1700000000"));
    EXPECT_EQ(stored.text(QStringLiteral("Thumb::Size")), QStringLiteral("5000000"));
    EXPECT_EQ(stored.text(QStringLiteral("Thumb::Image::Width")), QStringLiteral("4000"));
    // Private to the user, as the convention asks; no temporary left beside it.
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(expectedFile).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(expectedFile).path()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(QDir(QFileInfo(expectedFile).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    const QImage read = cache.Read(photo, stamp, 128);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.pixelColor(10, 10), QColor(Qt::red));
    // Stale once the photo has changed: another second, another size, or a rewrite within the
    // same second. Another photo has none; another size of thumbnail has none.
    for (const FileStamp changed : {FileStamp{stamp.modifiedMs + 1000, stamp.size}, FileStamp{stamp.modifiedMs, stamp.size + 1},
                                    FileStamp{stamp.modifiedMs + 300, stamp.size}})
        EXPECT_TRUE(cache.Read(photo, changed, 128).isNull()) << changed.modifiedMs << " " << changed.size;
    EXPECT_TRUE(cache.Read(Q(folder.Path() / "other.jpg"), stamp, 128).isNull());
    EXPECT_TRUE(cache.Read(photo, stamp, 256).isNull());

    // Writing again replaces it in one step.
    const FileStamp later{stamp.modifiedMs + 5000, stamp.size};
    ASSERT_FALSE(cache.Write(photo, later, QSize(4000, 3000), Flat({128, 96}, Qt::blue), 128));
    EXPECT_EQ(cache.Read(photo, later, 128).pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(QDir(QFileInfo(expectedFile).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(ThumbnailDiskCache, ReadsThumbnailsOtherProgramsWroteAndChecksTheirUri) {
    TemporaryFolder folder;
    const QString photo = Q(folder.WriteFile("a.jpg", "x"));
    const qint64 modified = ModifiedSeconds(photo);
    const FileStamp stamp = StampOf(photo);
    const ThumbnailDiskCache cache(Q(folder.Path() / "thumbnails"));
    const auto writeForeign = [&](const QByteArray& uri, const QString& time) {
        fs::create_directories(folder.Path() / "thumbnails/large");
        QImage image = Flat({256, 192}, Qt::green);
        image.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(uri));
        image.setText(QStringLiteral("Thumb::MTime"), time);
        ASSERT_TRUE(image.save(cache.PathFor(photo, 256), "PNG"));
    };
    writeForeign(ThumbnailDiskCache::UriOf(photo), QString::number(modified));
    EXPECT_EQ(cache.Read(photo, stamp, 256).pixelColor(5, 5), QColor(Qt::green));
    // A time with a fraction of a second, as some programs write it.
    writeForeign(ThumbnailDiskCache::UriOf(photo), QString::number(modified) + QStringLiteral(".25"));
    EXPECT_FALSE(cache.Read(photo, stamp, 256).isNull());
    // A file under the photo's name whose URI names another photo is not its thumbnail.
    writeForeign("file:///elsewhere/a.jpg", QString::number(modified));
    EXPECT_TRUE(cache.Read(photo, stamp, 256).isNull());
    writeForeign(ThumbnailDiskCache::UriOf(photo), QStringLiteral("yesterday"));
    EXPECT_TRUE(cache.Read(photo, stamp, 256).isNull());
    // Without a size of the photo (others may leave it out) the time alone decides.
    writeForeign(ThumbnailDiskCache::UriOf(photo), QString::number(modified));
    EXPECT_FALSE(cache.Read(photo, FileStamp{stamp.modifiedMs, stamp.size + 7}, 256).isNull());
}

TEST(ThumbnailMemoryCache, KeepsWithinItsBytesLettingTheLeastRecentlyUsedGo) {
    const QImage one = Flat({64, 64}, Qt::red);  // 64 × 64 × 3 bytes
    ThumbnailMemoryCache cache(one.sizeInBytes() * 5 / 2);
    const FileStamp kFirst{1000, 10};
    cache.Insert(QStringLiteral("/a.jpg"), kFirst, one);
    cache.Insert(QStringLiteral("/b.jpg"), kFirst, one);
    EXPECT_FALSE(cache.Find(QStringLiteral("/a.jpg"), kFirst).isNull());  // a is now the most recent
    cache.Insert(QStringLiteral("/c.jpg"), kFirst, one);
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_LE(cache.Bytes(), one.sizeInBytes() * 5 / 2);
    EXPECT_TRUE(cache.Find(QStringLiteral("/b.jpg"), kFirst).isNull());
    EXPECT_FALSE(cache.Find(QStringLiteral("/a.jpg"), kFirst).isNull());
    EXPECT_FALSE(cache.Find(QStringLiteral("/c.jpg"), kFirst).isNull());
    // Only for the version it was made for (time and size); a new one replaces the old.
    EXPECT_TRUE(cache.Find(QStringLiteral("/a.jpg"), FileStamp{kFirst.modifiedMs + 1, kFirst.size}).isNull());
    EXPECT_TRUE(cache.Find(QStringLiteral("/a.jpg"), FileStamp{kFirst.modifiedMs, kFirst.size + 1}).isNull());
    const FileStamp second{kFirst.modifiedMs + 1, kFirst.size};
    cache.Insert(QStringLiteral("/a.jpg"), second, one);
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_FALSE(cache.Find(QStringLiteral("/a.jpg"), second).isNull());
    EXPECT_TRUE(cache.Find(QStringLiteral("/a.jpg"), kFirst).isNull());
    // Larger than the whole cache: not kept, and nothing else is lost for it.
    cache.Insert(QStringLiteral("/huge.jpg"), kFirst, Flat({256, 256}, Qt::red));
    EXPECT_TRUE(cache.Find(QStringLiteral("/huge.jpg"), kFirst).isNull());
    EXPECT_EQ(cache.Count(), 2);
}

// A folder of camera photos: red pictures with green EXIF thumbnails.
class ThumbnailWorkTest : public ::testing::Test {
protected:
    // A small camera photo whose EXIF thumbnail has the given colour.
    static std::string CameraPhoto(int red, int green, int blue) {
        return testing::EncodeCameraJpeg(testing::FlatPicture(640, 480, 200, 30, 30),
                                         testing::FlatPicture(160, 120, red, green, blue));
    }

    QStringList WritePhotos(const std::string& subfolder, int count, int width = 640, int height = 480) {
        const std::string photo =
            testing::EncodeCameraJpeg(testing::FlatPicture(width, height, 200, 30, 30), testing::FlatPicture(160, 120, 30, 200, 30));
        QStringList paths;
        for (int index = 0; index < count; ++index)
            paths << Q(folder.WriteFile(subfolder + "/IMG_" + std::to_string(1000 + index) + ".JPG", photo));
        return paths;
    }

    TemporaryFolder folder;
    ThumbnailDiskCache cache{Q(folder.Path() / "thumbnails")};
};

TEST_F(ThumbnailWorkTest, SchedulerMakesEveryThumbnailOnceStoresItAndServesTheNextVisitFromTheDiskCache) {
    const QStringList photos = WritePhotos("album", 6);
    QHash<QString, QImage> results;
    {
        ThumbnailScheduler scheduler(128, cache);
        QSignalSpy loaded(&scheduler, &ThumbnailScheduler::Loaded);
        scheduler.SetQueue(photos);
        while (loaded.count() < photos.size())
            ASSERT_TRUE(loaded.wait(5000));
        QTest::qWait(20);
        EXPECT_EQ(loaded.count(), photos.size()) << "each picture is answered once";
        for (const QList<QVariant>& arguments : loaded) {
            results.insert(arguments[0].toString(), arguments[2].value<QImage>());
            EXPECT_EQ(arguments[1].value<FileStamp>(), StampOf(arguments[0].toString()));
        }
    }
    ASSERT_EQ(results.size(), photos.size());
    for (const QString& photo : photos) {
        EXPECT_EQ(results[photo].size(), QSize(128, 96));
        EXPECT_GT(results[photo].pixelColor(64, 48).green(), 150) << "made from the camera's thumbnail";
        EXPECT_FALSE(cache.Read(photo, StampOf(photo), 128).isNull());
    }

    // The next visit reads the disk cache: a thumbnail put there in between is what comes back,
    // except for the photo that changed since, which is made again.
    for (const QString& photo : photos)
        ASSERT_FALSE(cache.Write(photo, StampOf(photo), QSize(640, 480), Flat({128, 96}, Qt::blue), 128));
    SetModifiedSeconds(photos[0], ModifiedSeconds(photos[0]) + 100);
    ThumbnailScheduler again(128, cache);
    QSignalSpy loaded(&again, &ThumbnailScheduler::Loaded);
    again.SetQueue(photos);
    while (loaded.count() < photos.size())
        ASSERT_TRUE(loaded.wait(5000));
    for (const QList<QVariant>& arguments : loaded) {
        const QColor centre = arguments[2].value<QImage>().pixelColor(64, 48);
        if (arguments[0].toString() == photos[0])
            EXPECT_GT(centre.green(), 150) << "changed photo made again";
        else
            EXPECT_EQ(centre, QColor(Qt::blue)) << "served from the disk cache";
    }
}

TEST_F(ThumbnailWorkTest, SchedulerServesPrioritisedPicturesBeforeTheRest) {
    const QStringList photos = WritePhotos("many", 30, 2400, 1800);
    ThumbnailScheduler scheduler(128, cache);
    QSignalSpy loaded(&scheduler, &ThumbnailScheduler::Loaded);
    scheduler.SetQueue(photos);
    const QStringList seen = {photos[27], photos[28], photos[29]};
    scheduler.Prioritise(seen);
    while (loaded.count() < photos.size())
        ASSERT_TRUE(loaded.wait(5000));
    QStringList order;
    for (const QList<QVariant>& arguments : loaded)
        order << arguments[0].toString();
    // In the order given they would come last. The workers may have taken a few from the front
    // before the priority came (more when this thread waited for a processor between the calls),
    // but never half the folder.
    for (const QString& photo : seen)
        EXPECT_LT(order.indexOf(photo), photos.size() / 2) << photo.toStdString();
    EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), photos.size());
}

TEST_F(ThumbnailWorkTest, FolderModelShowsThumbnailsOfPicturesAndIconsOfEverythingElse) {
    WritePhotos("mixed", 2);
    folder.WriteFile("mixed/notes.txt", "text");
    folder.WriteFile("mixed/broken.jpg", "not a photo");
    fs::create_directories(folder.Path() / "mixed/sub");
    ThumbnailFolderModel model(128, cache);
    QSignalSpy done(&model, &ThumbnailFolderModel::AllThumbnailsLoaded);
    model.SetFolder(Q(folder.Path() / "mixed"));
    ASSERT_TRUE(done.wait(5000));
    ASSERT_EQ(model.rowCount(), 5);
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row).data().toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("sub"), QStringLiteral("broken.jpg"), QStringLiteral("IMG_1000.JPG"),
                                  QStringLiteral("IMG_1001.JPG"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(model.ThumbnailsShown(), 2);
    for (int row : {2, 3}) {
        const QVariant decoration = model.index(row).data(Qt::DecorationRole);
        ASSERT_EQ(decoration.typeId(), QMetaType::QImage) << row;
        EXPECT_EQ(decoration.value<QImage>().size(), QSize(128, 96));
    }
    for (int row : {0, 1, 4})
        EXPECT_NE(model.index(row).data(Qt::DecorationRole).typeId(), QMetaType::QImage) << row;

    // A second listing of the same folder takes the thumbnails from memory at once.
    QSignalSpy again(&model, &ThumbnailFolderModel::AllThumbnailsLoaded);
    model.SetFolder(Q(folder.Path() / "mixed"));
    EXPECT_EQ(model.index(2).data(Qt::DecorationRole).typeId(), QMetaType::QImage);
    ASSERT_TRUE(again.wait(5000));
    EXPECT_EQ(model.ThumbnailsShown(), 2);
}

TEST_F(ThumbnailWorkTest, FolderModelFollowsTheDiskRowByRowAndMakesChangedThumbnailsAgain) {
    const QStringList photos = WritePhotos("shown", 3);
    ThumbnailFolderModel model(128, cache);
    QSignalSpy done(&model, &ThumbnailFolderModel::AllThumbnailsLoaded);
    model.SetFolder(Q(folder.Path() / "shown"));
    ASSERT_TRUE(done.wait(5000));
    QListView view;
    view.setModel(&model);
    view.setCurrentIndex(model.index(1));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    const auto names = [&model] {
        QStringList listed;
        for (int row = 0; row < model.rowCount(); ++row)
            listed << model.index(row).data().toString();
        return listed;
    };
    const auto centreOf = [&model](int row) {
        const QVariant decoration = model.index(row).data(Qt::DecorationRole);
        return decoration.typeId() == QMetaType::QImage ? decoration.value<QImage>().pixelColor(64, 48) : QColor();
    };
    const auto selected = [&view] { return view.currentIndex().data().toString(); };

    // Added: a rotated copy beside its photo, with its own thumbnail.
    folder.WriteFile("shown/IMG_1000r.JPG", CameraPhoto(30, 30, 200));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 4; }, 5000));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("IMG_1000.JPG"), QStringLiteral("IMG_1000r.JPG"),
                                    QStringLiteral("IMG_1001.JPG"), QStringLiteral("IMG_1002.JPG")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return centreOf(1).blue() > 150; }, 5000));

    // Rewritten, as a rotation turns a photo where it stands (a new file renamed over it), at
    // once after its thumbnail was made (the same second, most likely): the new thumbnail
    // replaces the old, from neither cache.
    EXPECT_GT(centreOf(0).green(), 150);
    folder.WriteFile("shown/turned.tmp", CameraPhoto(30, 30, 200));
    fs::rename(folder.Path() / "shown/turned.tmp", folder.Path() / "shown/IMG_1000.JPG");
    EXPECT_TRUE(QTest::qWaitFor([&] { return centreOf(0).blue() > 150; }, 5000));

    // Removed.
    fs::remove(folder.Path() / "shown/IMG_1002.JPG");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 3; }, 5000));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("IMG_1000.JPG"), QStringLiteral("IMG_1000r.JPG"),
                                    QStringLiteral("IMG_1001.JPG")}));

    // Row by row: the view kept its selection throughout, and the model was never listed anew.
    EXPECT_EQ(selected(), QStringLiteral("IMG_1001.JPG"));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model.ThumbnailsShown(), 3);
}

}  // namespace
}  // namespace snapkeep

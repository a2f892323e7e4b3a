#include "browser/thumbnail_disk_cache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <string_view>

#include "browser/png_text_chunks.h"
#include "core/files/staged_file.h"

namespace snapkeep {
namespace {

const QString kUriKey = QStringLiteral("Thumb::URI");
const QString kModifiedKey = QStringLiteral("Thumb::MTime");
const QString kFileSizeKey = QStringLiteral("Thumb::Size");
// The convention's time has whole seconds; a photo rewritten within one second is told apart by
// the milliseconds, kept under a key of our own as the convention allows.
const QString kModifiedMsKey = QStringLiteral("X-Snapkeep::MTime-Milliseconds");

struct CacheFolder {
    int size;
    const char* name;
};
constexpr CacheFolder kFolders[] = {{128, "normal"}, {256, "large"}, {512, "x-large"}, {1024, "xx-large"}};

const CacheFolder& FolderOfSize(int size) {
    for (const CacheFolder& folder : kFolders) {
        if (size <= folder.size)
            return folder;
    }
    return kFolders[std::size(kFolders) - 1];
}

// Makes the folder and any missing parents, each readable by the user alone.
std::error_code MakePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    for (qsizetype slash = native.indexOf('/', 1); ; slash = native.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? native : native.left(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return std::error_code(errno, std::generic_category());
        if (slash < 0)
            return {};
    }
}

}  // namespace

ThumbnailDiskCache::ThumbnailDiskCache() : m_root(DefaultRoot()) {}

ThumbnailDiskCache::ThumbnailDiskCache(QString root) : m_root(std::move(root)) {}

QString ThumbnailDiskCache::DefaultRoot() {
    // A relative XDG_CACHE_HOME is invalid and ignored, as the base directory rules say.
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/thumbnails");
}

int ThumbnailDiskCache::CacheSizeFor(int size) {
    return FolderOfSize(size).size;
}

QByteArray ThumbnailDiskCache::UriOf(const QString& path) {
    // Escaped exactly as GLib's g_filename_to_uri escapes a path, byte by byte: the thumbnail's
    // name is the hash of this text, so every other program must spell it the same way.
    static constexpr std::string_view kKept = "!$&'()*+,-./:=@_~";
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray uri = "file://";
    for (const char character : QFile::encodeName(QDir::cleanPath(QDir(path).absolutePath()))) {
        const auto byte = static_cast<unsigned char>(character);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            kKept.find(character) != std::string_view::npos) {
            uri += character;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        }
    }
    return uri;
}

QString ThumbnailDiskCache::FolderFor(int size) const {
    return m_root + QLatin1Char('/') + QLatin1String(FolderOfSize(size).name);
}

QString ThumbnailDiskCache::PathFor(const QString& photoPath, int size) const {
    const QByteArray hash = QCryptographicHash::hash(UriOf(photoPath), QCryptographicHash::Md5).toHex();
    return FolderFor(size) + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".png");
}

QImage ThumbnailDiskCache::Read(const QString& photoPath, FileStamp stamp, int size) const {
    QImageReader reader(PathFor(photoPath, size), "png");
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        return QImage();
    if (image.text(kUriKey).toUtf8() != UriOf(photoPath))
        return QImage();
    // Some programs write the time with a fraction of a second; the whole seconds count.
    bool isNumber = false;
    const double cachedTime = image.text(kModifiedKey).toDouble(&isNumber);
    if (!isNumber || static_cast<qint64>(cachedTime) != stamp.ModifiedSeconds())
        return QImage();
    // Other programs may leave out the size; our own thumbnails carry both.
    for (const auto& [key, expected] : {std::pair{kFileSizeKey, stamp.size}, std::pair{kModifiedMsKey, stamp.modifiedMs}}) {
        const QString recorded = image.text(key);
        if (!recorded.isEmpty() && recorded.toLongLong() != expected)
            return QImage();
    }
    return image;
}

std::error_code ThumbnailDiskCache::Write(const QString& photoPath, FileStamp stamp, QSize photoSize,
                                          const QImage& thumbnail, int size) const {
    // The pixels alone: the texts are put in by us, as uncompressed chunks that every reader
    // takes, not by Qt, and none that the picture brought along goes with them.
    const QImage stored = QImage(thumbnail.constBits(), thumbnail.width(), thumbnail.height(), thumbnail.bytesPerLine(),
                                 thumbnail.format())
                              .copy();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Small files written quickly: a thumbnail is written once and read many times, but the
    // strongest compression costs more than it saves here.
    writer.setCompression(1);
    if (!writer.write(stored))
        return std::make_error_code(std::errc::io_error);
    const QByteArray png = WithTextChunks(
        encoded, {{kUriKey.toLatin1(), UriOf(photoPath)},
                  {kModifiedKey.toLatin1(), QByteArray::number(static_cast<qint64>(stamp.ModifiedSeconds()))},
                  {kFileSizeKey.toLatin1(), QByteArray::number(static_cast<qint64>(stamp.size))},
                  {kModifiedMsKey.toLatin1(), QByteArray::number(static_cast<qint64>(stamp.modifiedMs))},
                  {"Thumb::Image::Width", QByteArray::number(photoSize.width())},
                  {"Thumb::Image::Height", QByteArray::number(photoSize.height())},
                  {"Software", "Snapkeep"}});

    if (const std::error_code error = MakePrivateFolder(FolderFor(size)))
        return error;
    // Staged beside its name, so other programs, which look only for names ending in ".png",
    // never see a partial file; not flushed, as a lost thumbnail is simply made again. The
    // cache is private to the user (0600).
    const std::string target = QFile::encodeName(PathFor(photoPath, size)).toStdString();
    files::StagedFile staged;
    std::error_code error = staged.Create(target);
    if (!error && ::fchmod(staged.Descriptor(), 0600) != 0)
        error = std::error_code(errno, std::generic_category());
    if (error)
        return error;
    staged.SkipFlush();
    if ((error = staged.Write(std::string_view(png.constData(), static_cast<std::size_t>(png.size())))))
        return error;
    return staged.Place(target, files::Placement::Replace);
}

}  // namespace snapkeep

#include "browser/thumbnail_disk_cache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/files/read_write.h"

namespace snapkeep {
namespace {

const QString kUriKey = QStringLiteral("Thumb::URI");
const QString kModifiedKey = QStringLiteral("Thumb::MTime");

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
    return QUrl::fromLocalFile(QDir::cleanPath(QDir(path).absolutePath())).toEncoded();
}

QString ThumbnailDiskCache::FolderFor(int size) const {
    return m_root + QLatin1Char('/') + QLatin1String(FolderOfSize(size).name);
}

QString ThumbnailDiskCache::PathFor(const QString& photoPath, int size) const {
    const QByteArray hash = QCryptographicHash::hash(UriOf(photoPath), QCryptographicHash::Md5).toHex();
    return FolderFor(size) + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".png");
}

QImage ThumbnailDiskCache::Read(const QString& photoPath, qint64 modified, int size) const {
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
    if (!isNumber || static_cast<qint64>(cachedTime) != modified)
        return QImage();
    return image;
}

std::error_code ThumbnailDiskCache::Write(const QString& photoPath, qint64 modified, qint64 fileSize,
                                          QSize photoSize, const QImage& thumbnail, int size) const {
    QImage stored = thumbnail;
    stored.setText(kUriKey, QString::fromUtf8(UriOf(photoPath)));
    stored.setText(kModifiedKey, QString::number(modified));
    stored.setText(QStringLiteral("Thumb::Size"), QString::number(fileSize));
    stored.setText(QStringLiteral("Thumb::Image::Width"), QString::number(photoSize.width()));
    stored.setText(QStringLiteral("Thumb::Image::Height"), QString::number(photoSize.height()));
    stored.setText(QStringLiteral("Software"), QStringLiteral("Snapkeep"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Small files written quickly: a thumbnail is written once and read many times, but the
    // strongest compression costs more than it saves here.
    writer.setCompression(1);
    if (!writer.write(stored))
        return std::make_error_code(std::errc::io_error);

    if (const std::error_code error = MakePrivateFolder(FolderFor(size)))
        return error;
    const QString target = PathFor(photoPath, size);
    // The temporary's name is the target's with a unique ending, in the same folder, so the
    // rename is one step and other programs, which look only for names ending in ".png", skip it.
    const QByteArray temporary = QFile::encodeName(target + QStringLiteral(".snapkeep-XXXXXX"));
    QByteArray name = temporary;
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0)
        return std::error_code(errno, std::generic_category());
    if (const std::error_code error =
            files::WriteAll(descriptor, std::string_view(png.constData(), static_cast<std::size_t>(png.size())))) {
        ::close(descriptor);
        ::unlink(name.constData());
        return error;
    }
    if (::close(descriptor) != 0 || std::rename(name.constData(), QFile::encodeName(target).constData()) != 0) {
        const std::error_code error(errno, std::generic_category());
        ::unlink(name.constData());
        return error;
    }
    return {};
}

}  // namespace snapkeep

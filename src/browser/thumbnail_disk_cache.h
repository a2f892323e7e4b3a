#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <system_error>

#include "browser/file_stamp.h"

namespace snapkeep {

// The thumbnail cache the desktop's programs share (the freedesktop.org thumbnail convention):
// PNG files under $XDG_CACHE_HOME/thumbnails (~/.cache/thumbnails when unset), in a folder per
// size ("normal" up to 128 pixels, "large" 256, "x-large" 512, "xx-large" 1024), each named after
// the MD5 of the photo's URI and carrying that URI and the photo's modification time, by which a
// reader tells whether it still shows the photo. Thumbnails that other programs made are read
// like our own. Every call stands alone, so workers on several threads may use one cache.
class ThumbnailDiskCache {
public:
    // The cache where the environment puts it now.
    ThumbnailDiskCache();
    // The cache in the given "thumbnails" folder.
    explicit ThumbnailDiskCache(QString root);

    static QString DefaultRoot();
    // The sizes the convention knows: the smallest one of at least `size` (1024 at most).
    static int CacheSizeFor(int size);
    // The photo's URI as the convention hashes it: "file://" and the absolute path, escaped.
    static QByteArray UriOf(const QString& path);

    QString Root() const { return m_root; }
    // Where the thumbnail of the photo for the given size lies.
    QString PathFor(const QString& photoPath, int size) const;

    // The thumbnail of the photo when the cache has one that still shows it: its URI names the
    // photo, its modification time is the photo's (seconds since 1970) and so is the size and
    // the milliseconds of the time, where the thumbnail records them. A null image otherwise.
    QImage Read(const QString& photoPath, FileStamp stamp, int size) const;

    // Stores the thumbnail: written under a temporary name beside its place and renamed into it,
    // so no reader ever sees half a file. The folders are made private to the user, as the
    // convention asks. photoSize is the photo's own size (upright).
    std::error_code Write(const QString& photoPath, FileStamp stamp, QSize photoSize, const QImage& thumbnail,
                          int size) const;

private:
    QString FolderFor(int size) const;

    QString m_root;
};

}  // namespace snapkeep

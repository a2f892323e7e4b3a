#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <list>

#include "browser/file_stamp.h"

namespace snapkeep {

// The thumbnails shown lately, held in memory up to a number of bytes: when a new one would pass
// the limit, those used longest ago go first. A thumbnail is found only for the version of the
// photo (modification time and size) it was made for. For the user-interface thread.
class ThumbnailMemoryCache {
public:
    explicit ThumbnailMemoryCache(qsizetype byteLimit);

    // Keeps the thumbnail of the photo (replacing an older one); one larger than the whole limit
    // is not kept.
    void Insert(const QString& path, FileStamp stamp, const QImage& thumbnail);
    // The thumbnail of the photo in the version `stamp`, or a null image. A find counts as a use.
    QImage Find(const QString& path, FileStamp stamp);
    void Clear();

    qsizetype Bytes() const { return m_bytes; }
    qsizetype Count() const { return m_byPath.size(); }

private:
    struct Entry {
        QString path;
        FileStamp stamp;
        QImage thumbnail;
    };
    using Entries = std::list<Entry>;  // most recently used first

    void Remove(Entries::iterator entry);

    qsizetype m_byteLimit;
    qsizetype m_bytes = 0;
    Entries m_entries;
    QHash<QString, Entries::iterator> m_byPath;
};

}  // namespace snapkeep

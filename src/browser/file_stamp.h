#pragma once

#include <QFileInfo>
#include <QtGlobal>

#include <sys/stat.h>

namespace snapkeep {

// What tells one version of a file from the next, as a thumbnail must: its modification time to
// the millisecond and its size. A photo turned in place within the same second changes its size
// or its milliseconds.
struct FileStamp {
    qint64 modifiedMs = 0;
    qint64 size = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;

    static FileStamp Of(const QFileInfo& info) {
        return FileStamp{info.lastModified().toMSecsSinceEpoch(), info.size()};
    }
    static FileStamp Of(const struct stat& status) {
        return FileStamp{static_cast<qint64>(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000,
                         static_cast<qint64>(status.st_size)};
    }
    // Whole seconds, as the desktop's shared thumbnail cache records the time.
    qint64 ModifiedSeconds() const { return modifiedMs >= 0 ? modifiedMs / 1000 : (modifiedMs - 999) / 1000; }
};

}  // namespace snapkeep

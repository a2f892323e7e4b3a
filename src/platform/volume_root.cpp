#include "platform/volume_root.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace snapkeep::platform {

bool IsVolumeRoot(const QString& path) {
    const QByteArray native = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    struct stat self {}, parent {};
    if (::lstat(native.constData(), &self) != 0 || !S_ISDIR(self.st_mode))
        return false;
    const QByteArray parentPath = native + "/..";
    if (::stat(parentPath.constData(), &parent) != 0)
        return false;
    // The root is its own parent; a mount point sits on another device than its parent.
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

}  // namespace snapkeep::platform

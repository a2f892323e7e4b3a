#pragma once

#include <QString>
#include <QStringList>

// The volumes the folder tree shows as its top-level items: the file system's root, then every
// mounted user volume (the mount points under /media, /run/media and /mnt), in that order.
//
//     for (const QString& root : platform::VolumeRoots()) …   // "/", "/media/me/CARD", …
//
// Tests give their own folders as the volumes with a ScopedVolumeRoots.
namespace snapkeep::platform {

QStringList VolumeRoots();

// The user volumes among the mount points of a /proc/self/mountinfo text, sorted.
QStringList UserVolumeMountPoints(const QString& mountInfo);

// While it exists, VolumeRoots gives these folders instead of the system's volumes.
class ScopedVolumeRoots {
public:
    explicit ScopedVolumeRoots(QStringList roots);
    ~ScopedVolumeRoots();
    ScopedVolumeRoots(const ScopedVolumeRoots&) = delete;
    ScopedVolumeRoots& operator=(const ScopedVolumeRoots&) = delete;

private:
    QStringList m_previous;
    bool m_hadPrevious = false;
};

}  // namespace snapkeep::platform

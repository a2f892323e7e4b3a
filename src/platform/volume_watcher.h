#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSocketNotifier;

// The removable volumes the user mounts (cards, cameras seen as drives) and the events of their
// coming and going. A volume is known by its mount point; the sorted list of mount points stands
// where a drive-letter mask would be, so "the lowest new drive" is the first new mount point.
namespace snapkeep::platform {

// The device-change message a watcher posts to its receiver (wParam: the event, lParam: the kind
// of device), with the numbers the rest of the program knows them by.
inline constexpr int kDeviceChangeMessage = 0x0219;
inline constexpr int kDeviceArrival = 0x8000;
inline constexpr int kDeviceRemoveComplete = 0x8004;
inline constexpr int kDeviceTypeVolume = 2;

// The mount points of user volumes (below /media, /run/media and /mnt) in /proc/self/mountinfo's
// text, sorted, without repeats.
QStringList ParseMountedVolumes(const QByteArray& mountInfo);

// The mount points of the user volumes mounted now, sorted.
QStringList MountedVolumes();

// Replaces where MountedVolumes reads the mount table from (tests give a list of their own);
// an empty function puts the system's table back.
void SetMountedVolumesReader(std::function<QStringList()> reader);

// Watches the mount table and posts kDeviceChangeMessage to its receiver (a CommandTarget): one
// arrival for every volume that appeared, one removal for every volume that went. The system
// wakes it when the table changes; Poll compares at once (tests call it after changing the list).
class VolumeWatcher : public QObject {
    Q_OBJECT
public:
    explicit VolumeWatcher(QObject* receiver);
    ~VolumeWatcher() override;

    void Poll();

private:
    QObject* m_receiver;
    QStringList m_seen;
    int m_mountInfo = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace snapkeep::platform

/*
 * Checks the mount-table parser behind the volume watcher and the watcher's change messages. Each
 * watcher test swaps in its own reader with SetMountedVolumesReader, polls, then runs the event
 * queue, since the messages reach the target through it. An empty function puts the system table
 * back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <utility>
#include <vector>

#include "platform/messaging.h"
#include "platform/volume_watcher.h"

namespace snapkeep::platform {
namespace {

TEST(MountedVolumes, ParsesUserVolumesSortedAndUnescapesTheirNames) {
    const QByteArray table =
        "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
        "40 22 0:36 / /proc rw - proc proc rw\n"
        "91 22 8:17 / /run/media/kei/CANON\\040EOS rw,nosuid - vfat /dev/sdb1 rw\n"
        "92 22 8:33 / /media/kei/SD_CARD rw,nosuid - vfat /dev/sdc1 rw\n"
        "93 22 8:33 / /media/kei/SD_CARD rw,nosuid - vfat /dev/sdc1 rw\n"
        "94 22 8:49 / /mnt/usb rw - vfat /dev/sdd1 rw\n"
        "95 22 8:49 / /mnt rw - tmpfs tmpfs rw\n"
        "96 22 8:49 / /media rw - tmpfs tmpfs rw\n"
        "97 22 8:65 / /home rw - ext4 /dev/sde1 rw\n"
        "short line\n";
    // The duplicate SD_CARD lines give one entry, bare /mnt and /media and /home are left out, and
    // the escaped space in CANON\040EOS is decoded.
    EXPECT_EQ(ParseMountedVolumes(table), (QStringList{QStringLiteral("/media/kei/SD_CARD"), QStringLiteral("/mnt/usb"),
                                                       QStringLiteral("/run/media/kei/CANON EOS")}));
}

// Records the device-change messages posted to it.
class Receiver : public QObject, public CommandTarget {
public:
    // Command IDs are ignored; only device-change messages are kept, as (wParam, lParam) pairs.
    void OnCommand(int) override {}
    void OnWindowMessage(int message, qintptr wParam, qintptr lParam) override {
        if (message == kDeviceChangeMessage)
            events.emplace_back(wParam, lParam);
    }
    std::vector<std::pair<qintptr, qintptr>> events;
};

TEST(VolumeWatcher, PostsOneArrivalPerNewVolumeAndOneRemovalPerVolumeGone) {
    QStringList mounted{QStringLiteral("/media/u/A")};
    // Captures mounted by reference, so each later assignment is what the next Poll sees.
    SetMountedVolumesReader([&] { return mounted; });
    Receiver receiver;
    {
        VolumeWatcher watcher(&receiver);
        watcher.Poll();
        // Messages are posted, so the queue must run before they can be checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(receiver.events.empty()) << "nothing changed since the watcher started";

        // B and C are new, so two arrivals are expected.
        mounted = {QStringLiteral("/media/u/A"), QStringLiteral("/media/u/B"), QStringLiteral("/media/u/C")};
        watcher.Poll();
        QCoreApplication::processEvents();
        const std::pair<qintptr, qintptr> arrival{kDeviceArrival, kDeviceTypeVolume};
        EXPECT_EQ(receiver.events, (std::vector<std::pair<qintptr, qintptr>>{arrival, arrival}));

        receiver.events.clear();
        // A and B are gone, so two removals are expected.
        mounted = {QStringLiteral("/media/u/C")};
        watcher.Poll();
        QCoreApplication::processEvents();
        const std::pair<qintptr, qintptr> removal{kDeviceRemoveComplete, kDeviceTypeVolume};
        EXPECT_EQ(receiver.events, (std::vector<std::pair<qintptr, qintptr>>{removal, removal}));
    }
    // Reset after the watcher is destroyed so later tests read the system table.
    SetMountedVolumesReader({});
}

TEST(MountedVolumes, AnInjectedReaderStandsInForTheSystemTableUntilRemoved) {
    SetMountedVolumesReader([] { return QStringList{QStringLiteral("/media/x/CARD")}; });
    EXPECT_EQ(MountedVolumes(), QStringList{QStringLiteral("/media/x/CARD")});
    // An empty function removes the injected reader.
    SetMountedVolumesReader({});
    // The system's table lists only user volumes, whatever this machine has mounted.
    for (const QString& volume : MountedVolumes())
        EXPECT_TRUE(volume.startsWith(QStringLiteral("/media/")) || volume.startsWith(QStringLiteral("/run/media/")) ||
                    volume.startsWith(QStringLiteral("/mnt/")))
            << volume.toStdString();
}

}  // namespace
}  // namespace snapkeep::platform

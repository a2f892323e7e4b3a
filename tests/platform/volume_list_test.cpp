/*
 * Checks that volume discovery reads mount-table text in the /proc mountinfo layout and keeps only
 * mount points below /media, /run/media and /mnt, and that ScopedVolumeRoots replace the volume
 * list while alive, the innermost one winning and each restoring the list it found.
 */
#include <gtest/gtest.h>

#include "platform/volume_list.h"

namespace snapkeep::platform {
namespace {

TEST(VolumeList, UserVolumesAreTheMountsUnderMediaAndMnt) {
    const QString mountInfo = QStringLiteral(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "23 22 0:5 / /proc rw - proc proc rw\n"
        "40 22 8:17 / /media/me/CARD rw,nosuid - vfat /dev/sdb1 rw\n"
        "41 22 8:33 / /run/media/me/NIKON\\040D50 rw - vfat /dev/sdc1 rw\n"
        "42 22 8:49 / /mnt/backup rw - ext4 /dev/sdd1 rw\n"
        "43 22 0:40 / /media rw - tmpfs tmpfs rw\n"
        "44 22 8:17 /DCIM /media/me/CARD rw - vfat /dev/sdb1 rw\n"
        "45 22 0:41 / /mnt rw - tmpfs tmpfs rw\n"
        "short line\n");
    // / and /proc are dropped, as are the bare /media and /mnt mounts; the twice-listed card
    // appears once, \040 becomes a space, the short line is skipped, and the result is sorted.
    EXPECT_EQ(UserVolumeMountPoints(mountInfo),
              (QStringList{"/media/me/CARD", "/mnt/backup", "/run/media/me/NIKON D50"}));
}

TEST(VolumeList, TheRootComesFirstAndGivenRootsStandInWhileTheyLive) {
    const QStringList system = VolumeRoots();
    ASSERT_FALSE(system.isEmpty());
    EXPECT_EQ(system.first(), QStringLiteral("/"));
    {
        const ScopedVolumeRoots outer({QStringLiteral("/tmp/a")});
        {
            const ScopedVolumeRoots inner({QStringLiteral("/tmp/b"), QStringLiteral("/tmp/c")});
            EXPECT_EQ(VolumeRoots(), (QStringList{"/tmp/b", "/tmp/c"}));
        }
        EXPECT_EQ(VolumeRoots(), QStringList{"/tmp/a"});
    }
    EXPECT_EQ(VolumeRoots(), system);
}

}  // namespace
}  // namespace snapkeep::platform

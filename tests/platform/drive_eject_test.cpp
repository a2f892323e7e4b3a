#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/drive_eject.h"

namespace snapkeep::platform {
namespace {

// A machine with a system disk, a card reader holding a two-partition card (one mounted), a
// camera that can only eject its media, and a fixed second disk mounted below /mnt.
struct Machine {
    std::vector<DriveFileSystem> fileSystems{
        {QStringLiteral("/block/nvme0n1p2"), QStringLiteral("/drives/system"), {QStringLiteral("/")}},
        {QStringLiteral("/block/sdb1"), QStringLiteral("/drives/reader"), {QStringLiteral("/media/u/CARD")}},
        {QStringLiteral("/block/sdb2"), QStringLiteral("/drives/reader"), {QStringLiteral("/media/u/CARD2")}},
        {QStringLiteral("/block/sdb3"), QStringLiteral("/drives/reader"), {}},
        {QStringLiteral("/block/sdc1"), QStringLiteral("/drives/camera"), {QStringLiteral("/media/u/CAM")}},
        {QStringLiteral("/block/sdd1"), QStringLiteral("/drives/data"), {QStringLiteral("/mnt/data")}},
        {QStringLiteral("/block/loop0"), QStringLiteral("/"), {QStringLiteral("/media/u/IMAGE")}},
        {QStringLiteral("/block/sde1"), QStringLiteral("/drives/stuck"), {QStringLiteral("/media/u/STUCK")}},
    };
    std::vector<DriveInfo> drives{
        {QStringLiteral("/drives/system"), false, false, false},
        {QStringLiteral("/drives/reader"), true, true, true},
        {QStringLiteral("/drives/camera"), true, false, true},
        {QStringLiteral("/drives/data"), false, true, false},
        {QStringLiteral("/drives/stuck"), true, false, false},
    };
};

TEST(SelectEjectTarget, TakesTheRemovableDriveHoldingTheFolderWithAllItsMountedFileSystems) {
    const Machine machine;
    const std::optional<EjectTarget> target =
        SelectEjectTarget(machine.fileSystems, machine.drives, QStringLiteral("/media/u/CARD/DCIM/100ABCDE"));
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->drive, QStringLiteral("/drives/reader"));
    EXPECT_EQ(target->fileSystemsToUnmount, (QStringList{QStringLiteral("/block/sdb1"), QStringLiteral("/block/sdb2")}));
    EXPECT_TRUE(target->powerOff);
}

TEST(SelectEjectTarget, EjectsTheMediaOfADriveThatCannotBePoweredOff) {
    const Machine machine;
    const std::optional<EjectTarget> target =
        SelectEjectTarget(machine.fileSystems, machine.drives, QStringLiteral("/media/u/CAM/DCIM"));
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->drive, QStringLiteral("/drives/camera"));
    EXPECT_FALSE(target->powerOff);
}

TEST(SelectEjectTarget, FindsNothingWhereNoRemovableDriveHoldsTheFolder) {
    const Machine machine;
    for (const char* folder : {"/home/u/Pictures",        // on the system disk
                               "/mnt/data/DCIM",          // a fixed disk
                               "/media/u/IMAGE/DCIM",     // a loop device belongs to no drive
                               "/media/u/STUCK/DCIM",     // neither powered off nor ejected
                               "/media/u/CARDS/DCIM",     // only starts like a mount point
                               ""}) {
        EXPECT_FALSE(SelectEjectTarget(machine.fileSystems, machine.drives, QString::fromUtf8(folder)).has_value())
            << folder;
    }
}

TEST(SelectEjectTarget, TheDeepestMountPointDecides) {
    Machine machine;
    // A removable card mounted inside the fixed disk's tree.
    machine.fileSystems.push_back({QStringLiteral("/block/sdf1"), QStringLiteral("/drives/inner"),
                                   {QStringLiteral("/mnt/data/card")}});
    machine.drives.push_back({QStringLiteral("/drives/inner"), true, true, false});
    const std::optional<EjectTarget> target =
        SelectEjectTarget(machine.fileSystems, machine.drives, QStringLiteral("/mnt/data/card/DCIM"));
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->drive, QStringLiteral("/drives/inner"));
    EXPECT_EQ(target->fileSystemsToUnmount, QStringList{QStringLiteral("/block/sdf1")});
}

}  // namespace
}  // namespace snapkeep::platform

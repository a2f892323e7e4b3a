#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Taking a removable drive off the machine the way the desktop's own "safely remove" does:
// through udisks2 on the system bus, unmounting every file system of the drive and then powering
// the drive off.
namespace snapkeep::platform {

// A block device of udisks2 that carries a file system.
struct DriveFileSystem {
    QString object;            // the block device's object path
    QString drive;             // the object path of the drive it lies on ("/" for none)
    QStringList mountPoints;   // where it is mounted, empty when it is not
};

// A drive of udisks2.
struct DriveInfo {
    QString object;
    bool removable = false;     // the drive or its media is removable (a card reader, a camera, a stick)
    bool canPowerOff = false;
    bool ejectable = false;
};

// What to do to take away the drive that holds a folder.
struct EjectTarget {
    QString drive;
    QStringList fileSystemsToUnmount;  // every mounted file system of that drive
    bool powerOff = false;             // power the drive off; otherwise eject its media
};

// The removable drive whose mounted file system holds folder (the deepest mount point that is the
// folder or one of its parents), or nothing when the folder lies on no removable drive or the
// drive can be neither powered off nor ejected.
std::optional<EjectTarget> SelectEjectTarget(const std::vector<DriveFileSystem>& fileSystems,
                                             const std::vector<DriveInfo>& drives, const QString& folder);

// Unmounts and powers off the removable drive that holds folder, in the background. Nothing
// happens, and nothing is said, when there is no system bus, no udisks2, or no such drive; when the
// system refuses (a file still open, no permission) it is the system that tells the user. Returns
// 0 when the drives could be examined, 1 otherwise.
int EjectDriveHolding(const QString& folder);

}  // namespace snapkeep::platform

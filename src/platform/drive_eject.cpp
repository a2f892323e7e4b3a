/*
 * Finds the removable drive under a folder and takes it off through udisks2 on the system bus.
 * ReadDevices reads every udisks2 object once and splits them into file-system block devices and
 * drives. SelectEjectTarget works on those two lists alone and picks the drive and its mounted
 * file systems. EjectChain then sends one asynchronous call at a time: every Unmount first, then
 * one PowerOff or Eject, each only after the previous one succeeded. The chain owns itself and
 * goes away when it ends or a call fails.
 */
#include "platform/drive_eject.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QVariantMap>

#include <memory>

using DBusInterfaces = QMap<QString, QVariantMap>;
using DBusManagedObjects = QMap<QDBusObjectPath, DBusInterfaces>;
Q_DECLARE_METATYPE(DBusInterfaces)
Q_DECLARE_METATYPE(DBusManagedObjects)

namespace snapkeep::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFileSystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");

// Whether folder is mountPoint or lies below it, comparing whole folder names.
bool Holds(const QString& mountPoint, const QString& folder) {
    if (folder == mountPoint)
        return true;
    // Appending the separator stops "/media/card" from holding "/media/cardx"; a mount point that
    // already ends in "/", such as "/", holds every absolute folder.
    const QString prefix = mountPoint.endsWith(QLatin1Char('/')) ? mountPoint : mountPoint + QLatin1Char('/');
    return folder.startsWith(prefix);
}

QString CleanFolder(const QString& folder) {
    const QFileInfo info(folder);
    // canonicalFilePath resolves symbolic links, so the folder compares with the real mount
    // points; it is empty for a path that does not exist, which then falls back to the cleaned
    // absolute path.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QStringList MountPointsOf(const QVariant& value) {
    QList<QByteArray> points;
    // MountPoints arrives as an array of byte arrays; a value of any other form leaves the list
    // empty, the same as an unmounted file system.
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> points;
    QStringList mountPoints;
    for (QByteArray point : points) {
        // udisks2 gives each mount point with its terminating zero.
        while (point.endsWith('\0'))
            point.chop(1);
        mountPoints.append(QFile::decodeName(point));
    }
    return mountPoints;
}

bool ReadDevices(std::vector<DriveFileSystem>& fileSystems, std::vector<DriveInfo>& drives) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    qDBusRegisterMetaType<DBusInterfaces>();
    qDBusRegisterMetaType<DBusManagedObjects>();
    QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/UDisks2"),
                                                      QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                      QStringLiteral("GetManagedObjects"));
    // Waits up to five seconds; any failure, including udisks2 not answering, makes the whole read
    // fail.
    const QDBusReply<DBusManagedObjects> reply = bus.call(call, QDBus::Block, 5000);
    if (!reply.isValid())
        return false;
    const DBusManagedObjects objects = reply.value();
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        const DBusInterfaces& interfaces = object.value();
        // Only block devices that carry a file system are kept; their Drive property links them to
        // a drive object.
        if (interfaces.contains(kFileSystem) && interfaces.contains(kBlock)) {
            DriveFileSystem fileSystem;
            fileSystem.object = object.key().path();
            fileSystem.drive = interfaces[kBlock].value(QStringLiteral("Drive")).value<QDBusObjectPath>().path();
            fileSystem.mountPoints = MountPointsOf(interfaces[kFileSystem].value(QStringLiteral("MountPoints")));
            fileSystems.push_back(fileSystem);
        }
        if (interfaces.contains(kDrive)) {
            const QVariantMap& properties = interfaces[kDrive];
            DriveInfo drive;
            drive.object = object.key().path();
            drive.removable = properties.value(QStringLiteral("Removable")).toBool() ||
                              properties.value(QStringLiteral("MediaRemovable")).toBool();
            drive.canPowerOff = properties.value(QStringLiteral("CanPowerOff")).toBool();
            drive.ejectable = properties.value(QStringLiteral("Ejectable")).toBool();
            drives.push_back(drive);
        }
    }
    return true;
}

// Unmounts the file systems one after the other, then powers the drive off (or ejects it). A
// refused step ends the chain: udisks2 and the desktop report the refusal themselves.
class EjectChain : public QObject {
public:
    // Parented to the application so it outlives EjectDriveHolding's return; it deletes itself.
    explicit EjectChain(EjectTarget target) : QObject(QCoreApplication::instance()), m_target(std::move(target)) {}

    // Each call takes the next unmount off the front of the list; once the list is empty the final
    // call is sent, only once thanks to m_finalSent, and the call after that deletes the chain.
    void Next() {
        QDBusMessage call;
        if (!m_target.fileSystemsToUnmount.isEmpty()) {
            call = QDBusMessage::createMethodCall(kService, m_target.fileSystemsToUnmount.takeFirst(), kFileSystem,
                                                  QStringLiteral("Unmount"));
        } else if (!m_finalSent) {
            m_finalSent = true;
            call = QDBusMessage::createMethodCall(kService, m_target.drive, kDrive,
                                                  m_target.powerOff ? QStringLiteral("PowerOff") : QStringLiteral("Eject"));
        } else {
            deleteLater();
            return;
        }
        // Each method is sent a single argument, an empty options map.
        call << QVariantMap();
        // Unmounting flushes the card, which takes time: the interface goes on meanwhile.
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call, 60000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            // The watcher is removed whether or not the call succeeded; an error drops every
            // remaining step.
            if (finished->isError()) {
                deleteLater();
                return;
            }
            Next();
        });
    }

private:
    EjectTarget m_target;
    bool m_finalSent = false;
};

}  // namespace

std::optional<EjectTarget> SelectEjectTarget(const std::vector<DriveFileSystem>& fileSystems,
                                             const std::vector<DriveInfo>& drives, const QString& folder) {
    if (folder.isEmpty())
        return std::nullopt;
    const DriveFileSystem* holder = nullptr;
    // The longest matching mount point is the deepest: with "/" and "/media/u/CARD" both mounted,
    // "/media/u/CARD/DCIM" matches both with lengths 1 and 13, and the card's file system wins.
    qsizetype deepest = -1;
    for (const DriveFileSystem& fileSystem : fileSystems)
        for (const QString& mountPoint : fileSystem.mountPoints)
            if (Holds(mountPoint, folder) && mountPoint.size() > deepest) {
                holder = &fileSystem;
                deepest = mountPoint.size();
            }
    // A drive path of "/" means the block device belongs to no drive.
    if (holder == nullptr || holder->drive.isEmpty() || holder->drive == QLatin1String("/"))
        return std::nullopt;
    const DriveInfo* drive = nullptr;
    // The loop has no break, so the last drive record with that path is used.
    for (const DriveInfo& candidate : drives)
        if (candidate.object == holder->drive)
            drive = &candidate;
    if (drive == nullptr || !drive->removable || !(drive->canPowerOff || drive->ejectable))
        return std::nullopt;
    EjectTarget target;
    target.drive = drive->object;
    // Powering off is chosen whenever the drive allows it; otherwise the drive is ejectable, as
    // checked above.
    target.powerOff = drive->canPowerOff;
    // Every mounted file system on the same drive is collected, not just the one holding the
    // folder, so each is unmounted before the drive goes.
    for (const DriveFileSystem& fileSystem : fileSystems)
        if (fileSystem.drive == drive->object && !fileSystem.mountPoints.isEmpty())
            target.fileSystemsToUnmount.append(fileSystem.object);
    return target;
}

int EjectDriveHolding(const QString& folder) {
    std::vector<DriveFileSystem> fileSystems;
    std::vector<DriveInfo> drives;
    if (!ReadDevices(fileSystems, drives))
        return 1;
    // A folder on no removable drive still returns 0: only a failed read of the devices gives 1.
    if (const std::optional<EjectTarget> target = SelectEjectTarget(fileSystems, drives, CleanFolder(folder)))
        (new EjectChain(*target))->Next();
    return 0;
}

}  // namespace snapkeep::platform

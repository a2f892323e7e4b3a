/*
 * Lists the user-volume mount points and turns their changes into device-change messages.
 * MountedVolumes reads either the reader that tests set or /proc/self/mountinfo through
 * ParseMountedVolumes. A VolumeWatcher records that list when built and keeps the table open under
 * a socket notifier that calls Poll when the kernel marks it. Poll compares the new list with the
 * recorded one, posts removals first and then arrivals, and stores the new list.
 */
#include "platform/volume_watcher.h"

#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "platform/messaging.h"

namespace snapkeep::platform {
namespace {

// An empty function selects the system table.
std::function<QStringList()>& Reader() {
    static std::function<QStringList()> reader;
    return reader;
}

// Undoes the octal escapes (\040 for a space …) the kernel writes into mount points.
QByteArray Unescape(const QByteArray& field) {
    QByteArray text;
    text.reserve(field.size());
    for (qsizetype index = 0; index < field.size(); ++index) {
        if (field[index] == '\\' && index + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(index + 1, 3).toInt(&ok, 8);
            if (ok) {
                text.append(static_cast<char>(code));
                index += 3;
                continue;
            }
        }
        text.append(field[index]);
    }
    return text;
}

bool IsUserVolume(const QString& mountPoint) {
    for (const char* top : {"/media/", "/run/media/", "/mnt/"})
        if (mountPoint.startsWith(QLatin1String(top)) && mountPoint.size() > qsizetype(qstrlen(top)))
            return true;
    return false;
}

// An unreadable table yields an empty list, which Poll reports as every known volume going away.
QStringList ReadSystemTable() {
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseMountedVolumes(file.readAll());
}

}  // namespace

QStringList ParseMountedVolumes(const QByteArray& mountInfo) {
    QStringList volumes;
    // The empty piece after the last newline has fewer than five fields and is skipped.
    for (const QByteArray& line : mountInfo.split('\n')) {
        // Fields: id, parent id, major:minor, root, mount point, …
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        // The unescaped bytes are decoded as a file name.
        const QString mountPoint = QFile::decodeName(Unescape(fields[4]));
        if (IsUserVolume(mountPoint) && !volumes.contains(mountPoint))
            volumes.append(mountPoint);
    }
    volumes.sort();
    return volumes;
}

QStringList MountedVolumes() {
    if (Reader())
        return Reader()();
    return ReadSystemTable();
}

void SetMountedVolumesReader(std::function<QStringList()> reader) {
    Reader() = std::move(reader);
}

// m_seen is filled before watching starts, so volumes already mounted produce no arrival message.
VolumeWatcher::VolumeWatcher(QObject* receiver) : m_receiver(receiver), m_seen(MountedVolumes()) {
    // The kernel marks the mount table exceptional (POLLPRI) whenever a mount comes or goes.
    m_mountInfo = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    // If the table cannot be opened there is no notifier, and changes are seen only when Poll is
    // called.
    if (m_mountInfo >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_mountInfo, QSocketNotifier::Exception);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
            // Reading the table to its end is what clears the mark.
            char buffer[4096];
            ::lseek(m_mountInfo, 0, SEEK_SET);
            while (::read(m_mountInfo, buffer, sizeof buffer) > 0) {
            }
            // Poll rereads the table through MountedVolumes, so a reader set by tests takes
            // precedence here too.
            Poll();
        });
    }
}

VolumeWatcher::~VolumeWatcher() {
    // The notifier goes before the descriptor is closed, so it never watches a closed descriptor.
    m_notifier.reset();
    if (m_mountInfo >= 0)
        ::close(m_mountInfo);
}

void VolumeWatcher::Poll() {
    const QStringList now = MountedVolumes();
    // The messages name no mount point; the receiver has to read the list again to learn which
    // volume it was.
    for (const QString& volume : m_seen)
        if (!now.contains(volume))
            PostWindowMessage(m_receiver, kDeviceChangeMessage, kDeviceRemoveComplete, kDeviceTypeVolume);
    for (const QString& volume : now)
        if (!m_seen.contains(volume))
            PostWindowMessage(m_receiver, kDeviceChangeMessage, kDeviceArrival, kDeviceTypeVolume);
    m_seen = now;
}

}  // namespace snapkeep::platform

/*
 * Builds the folder tree's volume list: "/" first, then the mount points read from
 * /proc/self/mountinfo that lie below /media/, /run/media/ or /mnt/, sorted and without repeats. A
 * function-local static optional holds an override list. VolumeRoots returns that list unchanged
 * whenever it is set. ScopedVolumeRoots sets it and its destructor puts back whatever was there
 * before, so nested scopes unwind in order.
 */
#include "platform/volume_list.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace snapkeep::platform {
namespace {

// An empty optional means the real mount table; a set one, even holding an empty list, replaces
// the whole result.
std::optional<QStringList>& GivenRoots() {
    static std::optional<QStringList> roots;
    return roots;
}

// mountinfo writes a space, tab, newline or backslash in a path as a backslash and three octal digits.
QString UnescapeMountPath(const QString& field) {
    const QByteArray bytes = field.toUtf8();
    QByteArray result;
    result.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A backslash is decoded only when three bytes follow it and they parse as octal: "\040"
        // gives code 32, a space; "\04x" fails and the backslash is copied as it stands.
        if (bytes[i] == '\\' && i + 3 < bytes.size()) {
            bool ok = false;
            const int code = bytes.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                result.append(static_cast<char>(code));
                i += 3;
                continue;
            }
        }
        result.append(bytes[i]);
    }
    return QString::fromUtf8(result);
}

bool IsUserVolumeMountPoint(const QString& mountPoint) {
    for (const char* top : {"/media/", "/run/media/", "/mnt/"}) {
        // The longer-than-prefix test rejects the bare top folder itself: "/media/" is refused,
        // "/media/CARD" is taken.
        if (mountPoint.startsWith(QLatin1String(top)) && mountPoint.size() > qsizetype(qstrlen(top)))
            return true;
    }
    return false;
}

}  // namespace

QStringList UserVolumeMountPoints(const QString& mountInfo) {
    QStringList mountPoints;
    for (const QString& line : mountInfo.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // id, parent id, major:minor, root within the file system, mount point, …
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() < 5)
            continue;
        const QString mountPoint = UnescapeMountPath(fields[4]);
        // A path mounted more than once is listed once.
        if (IsUserVolumeMountPoint(mountPoint) && !mountPoints.contains(mountPoint))
            mountPoints.append(mountPoint);
    }
    std::sort(mountPoints.begin(), mountPoints.end());
    return mountPoints;
}

QStringList VolumeRoots() {
    // An override also drops "/", so tests control every top-level item.
    if (const auto& given = GivenRoots())
        return *given;
    QStringList roots{QStringLiteral("/")};
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    // When the table cannot be opened, the list is only "/".
    if (mountInfo.open(QIODevice::ReadOnly))
        roots += UserVolumeMountPoints(QString::fromUtf8(mountInfo.readAll()));
    return roots;
}

ScopedVolumeRoots::ScopedVolumeRoots(QStringList roots) {
    auto& given = GivenRoots();
    // Kept apart from m_previous because an empty override and no override behave differently.
    m_hadPrevious = given.has_value();
    if (m_hadPrevious)
        m_previous = *given;
    given = std::move(roots);
}

ScopedVolumeRoots::~ScopedVolumeRoots() {
    auto& given = GivenRoots();
    if (m_hadPrevious)
        given = m_previous;
    else
        given.reset();
}

}  // namespace snapkeep::platform

/*
 * Supplies folder-tree icons through a cache keyed by entry kind, so the icon source is asked only
 * once per kind. IconsFor checks the path on disk, treats folders that are volume roots as drives
 * and derives the kind. IconsForListedFile takes the caller's word that the path is a file and
 * uses only its name. The desktop source falls back to the style's standard icons whenever the
 * theme gives none.
 */
#include "platform/file_icons.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QStyle>

#include "platform/volume_root.h"

namespace snapkeep::platform {
namespace {

class DesktopIconSource : public IconSource {
public:
    DesktopIconSource() {
        // Custom folder icons would need a look-up per folder.
        m_provider.setOptions(QFileIconProvider::DontUseCustomDirectoryIcons);
    }

    PathIcons Look(const QFileInfo& info, bool isDrive) override {
        QStyle* style = QApplication::style();
        if (isDrive) {
            QIcon icon = m_provider.icon(QFileIconProvider::Drive);
            if (icon.isNull())
                icon = style->standardIcon(QStyle::SP_DriveHDIcon);
            return {icon, icon};
        }
        if (info.isDir()) {
            QIcon icon = m_provider.icon(QFileIconProvider::Folder);
            if (icon.isNull())
                icon = style->standardIcon(QStyle::SP_DirIcon);
            // The open icon is taken from the theme by the "folder-open" name, not from the
            // provider.
            QIcon open = QIcon::fromTheme(QStringLiteral("folder-open"));
            if (open.isNull())
                open = style->standardIcon(QStyle::SP_DirOpenIcon);
            return {icon, open};
        }
        QIcon icon = m_provider.icon(info);
        if (icon.isNull())
            icon = style->standardIcon(QStyle::SP_FileIcon);
        return {icon, icon};
    }

private:
    QFileIconProvider m_provider;
};

}  // namespace

std::unique_ptr<IconSource> CreateDesktopIconSource() {
    return std::make_unique<DesktopIconSource>();
}

// A null source selects the desktop source, so m_source is never null.
FileIconCache::FileIconCache(std::unique_ptr<IconSource> source)
    : m_source(source ? std::move(source) : CreateDesktopIconSource()) {}

QString FileIconCache::KindOf(const QFileInfo& info, bool isDrive) {
    if (isDrive)
        return QStringLiteral("drive");
    if (info.isDir())
        return QStringLiteral("folder");
    // Only the last suffix counts: "photo.JPG" gives "file:jpg" and "archive.tar.gz" gives
    // "file:gz".
    return QStringLiteral("file:") + info.suffix().toLower();
}

std::optional<PathIcons> FileIconCache::IconsFor(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // Only an existing folder can be a drive; the volume-root test runs for every folder, even
    // when its kind is already cached.
    const bool isDrive = info.isDir() && IsVolumeRoot(path);
    const QString kind = KindOf(info, isDrive);
    auto found = m_byKind.constFind(kind);
    if (found == m_byKind.constEnd())
        found = m_byKind.insert(kind, m_source->Look(info, isDrive));
    return *found;
}

PathIcons FileIconCache::IconsForListedFile(const QString& path) {
    const QFileInfo info(path);  // the suffix is taken from the name, without reading the disk
    // The kind is built here rather than through KindOf, so no folder or drive test is made.
    const QString kind = QStringLiteral("file:") + info.suffix().toLower();
    auto found = m_byKind.constFind(kind);
    if (found == m_byKind.constEnd())
        found = m_byKind.insert(kind, m_source->Look(info, false));
    return *found;
}

}  // namespace snapkeep::platform

#pragma once

#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QString>

#include <memory>
#include <optional>

// Small icons for paths (the folder tree's items). Icons are looked up once per kind of entry
// (folder, drive, file extension), so a folder of ten thousand photos costs one look-up.
// Icons are made on the UI thread; use the cache there.
//
//     platform::FileIconCache icons;
//     if (const auto found = icons.IconsFor(path)) item->setIcon(found->normal); …
namespace snapkeep::platform {

struct PathIcons {
    QIcon normal;
    QIcon open;  // shown while the item is selected; differs for folders only
};

// Where the icons of a kind come from: the desktop's icon theme, or a counting source in tests.
class IconSource {
public:
    virtual ~IconSource() = default;
    // The icons for an entry of the kind of info.
    virtual PathIcons Look(const QFileInfo& info, bool isDrive) = 0;
};

std::unique_ptr<IconSource> CreateDesktopIconSource();

class FileIconCache {
public:
    // Without a source the desktop's icons are used.
    explicit FileIconCache(std::unique_ptr<IconSource> source = nullptr);

    // The icons for an existing path; nothing when the path does not exist.
    std::optional<PathIcons> IconsFor(const QString& path);
    // The icons for a path that a folder listing has just given as a file (not a folder): found
    // by its extension alone, so the disk is read only for the first file of each kind.
    PathIcons IconsForListedFile(const QString& path);

    // The kind an entry's icon depends on: "drive", "folder", or "file:" and the extension in
    // lower case ("file:jpg"; "file:" alone when there is none).
    static QString KindOf(const QFileInfo& info, bool isDrive);

private:
    std::unique_ptr<IconSource> m_source;
    QHash<QString, PathIcons> m_byKind;
};

}  // namespace snapkeep::platform

#include "devices/camera_source.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "core/import/import_error.h"

namespace snapkeep::devices {

import::SourceItem SourceItemOf(const CameraItem& file, const CameraFileProperties& properties) {
    import::SourceItem item;
    item.name = file.name;
    item.size = properties.size;
    item.modifiedTime = properties.time;
    item.locator = file.Path();
    return item;
}

namespace {

// The camera file of an item's locator. Only items with plain names are read or deleted, so the
// name is what follows the last '/'.
CameraItem FileOf(const import::SourceItem& item) {
    const std::size_t slash = item.locator.rfind('/');
    if (slash == std::string::npos)
        return {"/", item.locator, false};
    return {slash == 0 ? "/" : item.locator.substr(0, slash), item.locator.substr(slash + 1), false};
}

}  // namespace

CameraPhotoSource::CameraPhotoSource(Camera& camera, std::string directoryFolder)
    : m_camera(camera), m_directoryFolder(std::move(directoryFolder)) {}

std::string CameraPhotoSource::DiskPathOf(const std::string& cameraPath) const {
    return m_directoryFolder + cameraPath;
}

std::error_code CameraPhotoSource::List(std::vector<import::SourceItem>& items) {
    items.clear();
    return ListFolder(CameraRoot(), items);
}

std::error_code CameraPhotoSource::ListFolder(const CameraItem& folder, std::vector<import::SourceItem>& items) {
    std::vector<CameraItem> children;
    if (std::error_code error = m_camera.Children(folder, children))
        return error;
    for (const CameraItem& child : children) {
        if (child.isFolder) {
            if (std::error_code error = ListFolder(child, items))
                return error;
            continue;
        }
        std::optional<files::FileIdentity> identity;
        if (!m_directoryFolder.empty()) {
            // The directory driver opens a file it is asked about, and a pipe would hold it for
            // ever: what is not a regular file of its own is listed unasked, and fails when read.
            files::FileIdentity found;
            if (files::RegularFileIdentity(DiskPathOf(child.Path()), found)) {
                std::string name, extension;
                SplitCameraFileName(child.name, name, extension);
                if (!extension.empty())
                    items.push_back(SourceItemOf(child, {}));
                continue;
            }
            identity = found;
        }
        CameraFileProperties properties;
        if (m_camera.Properties(child, properties) || properties.extension.empty())
            continue;
        items.push_back(SourceItemOf(child, properties));
        items.back().identity = identity;
    }
    return {};
}

std::error_code CameraPhotoSource::CheckDirectoryFile(const import::SourceItem& item) const {
    files::FileIdentity now;
    if (const std::error_code error = files::RegularFileIdentity(DiskPathOf(item.locator), now))
        return error;
    if (!item.identity || *item.identity != now)
        return import::ImportError::SourceChanged;
    return {};
}

bool CameraPhotoSource::IsItemFile(const import::SourceItem& item, const std::string& path) {
    struct stat status {};
    return item.identity && ::stat(path.c_str(), &status) == 0 && item.identity->SameInode(files::IdentityOf(status));
}

std::error_code CameraPhotoSource::Read(const import::SourceItem& item, const import::ByteSink& sink) {
    if (!m_directoryFolder.empty()) {
        if (const std::error_code error = CheckDirectoryFile(item))
            return error;
    }
    return m_camera.Fetch(FileOf(item), sink);
}

std::error_code CameraPhotoSource::Delete(const import::SourceItem& item) {
    const CameraItem file = FileOf(item);
    if (!m_directoryFolder.empty()) {
        if (CheckDirectoryFile(item))
            return import::ImportError::SourceChanged;
    } else {
        // A camera tells no more of a file than its size and time: a file of the same name that
        // differs in either is not the one that was copied.
        CameraFileProperties properties;
        if (const std::error_code error = m_camera.Properties(file, properties))
            return error;
        if (properties.size != item.size || properties.time != item.modifiedTime)
            return import::ImportError::SourceChanged;
    }
    return m_camera.Delete(file);
}

}  // namespace snapkeep::devices

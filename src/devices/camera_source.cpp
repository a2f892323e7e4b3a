#include "devices/camera_source.h"

#include <vector>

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
        CameraFileProperties properties;
        if (m_camera.Properties(child, properties) || properties.extension.empty())
            continue;
        items.push_back(SourceItemOf(child, properties));
    }
    return {};
}

std::error_code CameraPhotoSource::Read(const import::SourceItem& item, const import::ByteSink& sink) {
    return m_camera.Fetch(FileOf(item), sink);
}

std::error_code CameraPhotoSource::Delete(const import::SourceItem& item) {
    return m_camera.Delete(FileOf(item));
}

}  // namespace snapkeep::devices

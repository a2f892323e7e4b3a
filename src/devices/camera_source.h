#pragma once

#include <system_error>
#include <vector>

#include "core/import/photo_source.h"
#include "devices/camera_device.h"

namespace snapkeep::devices {

// An open camera as a photo source, so that it is filed by the same pipeline as a card. An
// item's locator is its path on the camera.
class CameraPhotoSource : public import::PhotoSource {
public:
    explicit CameraPhotoSource(Camera& camera) : m_camera(camera) {}

    // Every file with an extension, folder by folder from the root: each folder's sub-folders are
    // walked where they stand among its files. A file whose properties cannot be read is passed
    // over; a folder that cannot be listed ends the listing with its error, keeping the items
    // listed before it. A name that is not a plain file name is listed and fails when filed.
    std::error_code List(std::vector<import::SourceItem>& items) override;
    std::error_code Read(const import::SourceItem& item, const import::ByteSink& sink) override;
    std::error_code Delete(const import::SourceItem& item) override;

private:
    std::error_code ListFolder(const CameraItem& folder, std::vector<import::SourceItem>& items);

    Camera& m_camera;
};

// The photo-source item of a camera file.
import::SourceItem SourceItemOf(const CameraItem& file, const CameraFileProperties& properties);

}  // namespace snapkeep::devices

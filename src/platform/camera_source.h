#pragma once

#include <system_error>
#include <vector>

#include "core/import/photo_source.h"
#include "platform/camera_device.h"

namespace snapkeep::platform {

// An open camera as a photo source, so that it is imported by the same engine as a card. An
// item's locator is its path on the camera.
class CameraPhotoSource : public import::PhotoSource {
public:
    explicit CameraPhotoSource(Camera& camera) : m_camera(camera) {}

    // Every file with an extension and a plain name, folder by folder from the root.
    std::error_code List(std::vector<import::SourceItem>& items) override;
    std::error_code Read(const import::SourceItem& item, const import::ByteSink& sink) override;
    std::error_code Delete(const import::SourceItem& item) override;

private:
    std::error_code ListFolder(const CameraItem& folder, std::vector<import::SourceItem>& items);

    Camera& m_camera;
};

// The photo-source item of a camera file; fails with CameraError::NotPlainName when the camera's
// name for it could not name a file.
std::error_code SourceItemOf(const CameraItem& file, const CameraFileProperties& properties,
                             import::SourceItem& item);

}  // namespace snapkeep::platform

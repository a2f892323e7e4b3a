#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "core/import/photo_source.h"
#include "devices/camera_device.h"

namespace snapkeep::devices {

// An open camera as a photo source, so that it is filed by the same pipeline as a card. An
// item's locator is its path on the camera. A file is deleted only while the camera still gives
// the size and time it listed.
//
// A directory camera (a folder of this machine shown as a camera) is given its folder: each of
// its files is looked at on the disk before the library opens it, so that only regular files are
// read (a link, a pipe or a device is listed and fails with its reason, never fetched), and each
// is read and deleted only while it is still the file that was listed.
class CameraPhotoSource : public import::PhotoSource {
public:
    explicit CameraPhotoSource(Camera& camera, std::string directoryFolder = {});

    // Every file with an extension, folder by folder from the root: each folder's sub-folders are
    // walked where they stand among its files. A file whose properties cannot be read is passed
    // over; a folder that cannot be listed ends the listing with its error, keeping the items
    // listed before it. A name that is not a plain file name is listed and fails when filed.
    std::error_code List(std::vector<import::SourceItem>& items) override;
    std::error_code Read(const import::SourceItem& item, const import::ByteSink& sink) override;
    std::error_code Delete(const import::SourceItem& item) override;
    // For a directory camera: the file at `path` is the listed file itself.
    bool IsItemFile(const import::SourceItem& item, const std::string& path) override;
    std::string DiskFolder() const override { return m_directoryFolder; }

private:
    std::error_code ListFolder(const CameraItem& folder, std::vector<import::SourceItem>& items);
    // The path on the disk of a directory camera's file.
    std::string DiskPathOf(const std::string& cameraPath) const;
    // A directory camera's item is still the regular file that was listed.
    std::error_code CheckDirectoryFile(const import::SourceItem& item) const;

    Camera& m_camera;
    std::string m_directoryFolder;
};

// The photo-source item of a camera file.
import::SourceItem SourceItemOf(const CameraItem& file, const CameraFileProperties& properties);

}  // namespace snapkeep::devices

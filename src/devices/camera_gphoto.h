#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/camera_device.h"

namespace snapkeep::devices {

// The model and port under which libgphoto2's "Directory Browse" driver offers a folder as a
// camera; such a camera goes through the real library, which makes it the camera of the tests.
inline constexpr const char* kDirectoryCameraModel = "Directory Browse";
CameraInfo DirectoryCamera(const std::string& folder);
// The folder a directory camera shows; empty for any other camera.
std::string FolderOfDirectoryCamera(const CameraInfo& camera);

// The cameras libgphoto2 finds on USB (and the other ports it knows), and the given folders as
// directory cameras after them. Mounted volumes, which the library also offers as cameras, are
// left out: they have a drive, and the volume watcher offers them.
class GphotoCameraSystem : public CameraSystem {
public:
    explicit GphotoCameraSystem(std::vector<std::string> directoryCameras = {});
    ~GphotoCameraSystem() override;

    std::error_code Find(std::vector<CameraInfo>& cameras) override;
    std::error_code Open(const CameraInfo& camera, std::unique_ptr<Camera>& opened) override;

private:
    // The drivers' list of the models they know, loaded on first use and kept: loading it opens
    // every driver module, which takes as long as the rest of finding a camera.
    struct Models;

    std::vector<std::string> m_directoryCameras;
    std::unique_ptr<Models> m_models;
};

// The environment variable naming a folder that is added to the cameras found as a directory
// camera, for the program and the command-line tool alike.
inline constexpr const char* kCameraDirectoryVariable = "SNAPKEEP_CAMERA_DIR";

// The cameras of the program and the command-line tool: libgphoto2's, and the folder named by
// SNAPKEEP_CAMERA_DIR when it is set and not empty.
std::unique_ptr<CameraSystem> MakeCameraSystem();

}  // namespace snapkeep::devices

#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/files/byte_sink.h"

// Cameras reached without a drive: counted, opened, their item tree walked, their files fetched
// and deleted. The windows, the camera watcher and the command-line tool speak only to these two
// interfaces, so a test or another back-end can stand in for libgphoto2.
namespace snapkeep::devices {

// A camera as it is found: enough to open it again.
struct CameraInfo {
    std::string model;  // "Directory Browse", "Canon EOS 80D" …
    std::string port;   // "usb:001,004", "disk:/home/me/photos" …

    bool operator==(const CameraInfo&) const = default;
};

// A folder or a file on a camera: the folder it is in and its name there, as the camera gives
// it (nothing keeps a camera from putting a '/' into a name). The root is the folder "/" with
// no name.
struct CameraItem {
    std::string folder;
    std::string name;
    bool isFolder = false;

    // "/DCIM/100ABCDE/IMG_0001.JPG"
    std::string Path() const;
};

inline CameraItem CameraRoot() { return {"/", "", true}; }

// What the camera tells of one file.
struct CameraFileProperties {
    std::string name;       // the file name before its last '.', or the whole name when it has none
    std::string extension;  // after the last '.', empty when there is none
    std::time_t time = 0;   // the file's time; 0 when the camera gives none
    std::uint64_t size = 0;
};

// One open camera. Not safe to share between threads: each thread opens its own.
class Camera {
public:
    virtual ~Camera() = default;

    // The folders of `folder` (name order), then its files (name order).
    virtual std::error_code Children(const CameraItem& folder, std::vector<CameraItem>& children) = 0;
    virtual std::error_code Properties(const CameraItem& file, CameraFileProperties& properties) = 0;
    // Fetches the file and hands its bytes to sink, in order, in one or more pieces; an error the
    // sink returns ends the fetch with that error.
    virtual std::error_code Fetch(const CameraItem& file, const files::ByteSink& sink) = 0;
    virtual std::error_code Delete(const CameraItem& file) = 0;
};

// The cameras of the machine.
class CameraSystem {
public:
    virtual ~CameraSystem() = default;

    virtual std::error_code Find(std::vector<CameraInfo>& cameras) = 0;
    virtual std::error_code Open(const CameraInfo& camera, std::unique_ptr<Camera>& opened) = 0;
};

// The file name part and the extension of a camera's file name, split at its last '.'.
void SplitCameraFileName(const std::string& fileName, std::string& name, std::string& extension);

}  // namespace snapkeep::devices

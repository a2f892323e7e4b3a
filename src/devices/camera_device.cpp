#include "devices/camera_device.h"

namespace snapkeep::devices {

std::string CameraItem::Path() const {
    if (name.empty())
        return folder;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

void SplitCameraFileName(const std::string& fileName, std::string& name, std::string& extension) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) {
        name = fileName;
        extension.clear();
        return;
    }
    name = fileName.substr(0, dot);
    extension = fileName.substr(dot + 1);
}

}  // namespace snapkeep::devices

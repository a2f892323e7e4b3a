#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "devices/camera_gphoto.h"
#include "support/file_times.h"
#include "support/temporary_folder.h"

namespace snapkeep::testing {

// A folder that libgphoto2's "Directory Browse" driver shows as a camera, so that tests go
// through the real library.
class CameraFolder {
public:
    // Writes a photo at `relative` (below the folder) with the given time, and returns its path.
    std::filesystem::path AddPhoto(const std::string& relative, std::string_view bytes, std::time_t time) const;

    const std::filesystem::path& Path() const { return m_folder.Path(); }
    devices::CameraInfo Info() const { return devices::DirectoryCamera(Path().string()); }

private:
    TemporaryFolder m_folder;
};

// Small distinct JPEG bytes for the nth photo of a test.
std::string PhotoBytes(int n);

}  // namespace snapkeep::testing

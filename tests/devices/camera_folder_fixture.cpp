#include "devices/camera_folder_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>

#include "support/jpeg_fixture.h"

namespace snapkeep::testing {

std::filesystem::path CameraFolder::AddPhoto(const std::string& relative, std::string_view bytes,
                                             std::time_t time) const {
    const std::filesystem::path path = m_folder.WriteFile(relative, bytes);
    const timespec times[2] = {{time, 0}, {time, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    return path;
}

std::string PhotoBytes(int n) { return EncodeJpeg(PhotoLikePicture(16 + n, 16, static_cast<unsigned>(n) + 1)); }

}  // namespace snapkeep::testing

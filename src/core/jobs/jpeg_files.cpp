#include "core/jobs/jpeg_files.h"

#include <unistd.h>

#include <system_error>

#include "core/files/file_descriptor.h"

namespace snapkeep {

bool IsJpegFile(const std::string& path) {
    std::error_code error;
    const files::FileDescriptor file = files::OpenRegularFile(path, error);
    if (error)
        return false;
    unsigned char start[3] = {};
    return ::pread(file.Get(), start, sizeof start, 0) == static_cast<ssize_t>(sizeof start) && start[0] == 0xFF &&
           start[1] == 0xD8 && start[2] == 0xFF;
}

std::vector<std::string> JpegFilesOf(const std::vector<std::string>& paths) {
    std::vector<std::string> photos;
    for (const std::string& path : paths)
        if (IsJpegFile(path))
            photos.push_back(path);
    return photos;
}

}  // namespace snapkeep

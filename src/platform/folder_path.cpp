/*
 * Creates the folder part of a path, everything before its last '/', with
 * std::filesystem::create_directories.
 */
#include "platform/folder_path.h"

#include <filesystem>
#include <system_error>

namespace snapkeep::platform {

bool MakeSureDirectoryPathExists(const std::string& path) {
    const std::size_t last = path.rfind('/');
    if (last == std::string::npos)
        return true;
    const std::string folder = path.substr(0, last);
    // "/photo.jpg" gives an empty folder part, the root, which always exists.
    if (folder.empty())
        return true;  // the root
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The result comes from is_directory, not from create_directories, so a folder that already
    // existed also gives true.
    return std::filesystem::is_directory(folder, error);
}

}  // namespace snapkeep::platform

#pragma once

#include <string>
#include <vector>

namespace snapkeep {

// A regular file (or a link to one) whose data starts as a JPEG's does. Folders, pipes, devices
// and other files are never handed to a decoder: reading three bytes is all that is done to them.
bool IsJpegFile(const std::string& path);

// The paths that are JPEG files, in their order.
std::vector<std::string> JpegFilesOf(const std::vector<std::string>& paths);

}  // namespace snapkeep

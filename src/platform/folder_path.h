#pragma once

#include <string>

namespace snapkeep::platform {

// Creates every missing folder of path up to its last '/'; the part after it
// is a file name and is not created. True when those folders exist afterwards (also when there is
// no separator, and so nothing to create).
bool MakeSureDirectoryPathExists(const std::string& path);

}  // namespace snapkeep::platform

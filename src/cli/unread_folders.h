#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/photos/folder_scanner.h"

namespace snapkeep::cli {

// Names on `err`, one line each, the folders a scan could not read, with the reason: the commands
// that search a tree for photos tell them alike, and fail.
void TellUnreadFolders(std::ostream& err, const std::string& commandPrefix, const std::vector<UnreadFolder>& folders);

}  // namespace snapkeep::cli

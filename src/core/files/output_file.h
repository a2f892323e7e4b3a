#pragma once

#include <string>
#include <system_error>

#include "core/files/staged_file.h"

namespace snapkeep::files {

// Gives a finished staged file the name `path` of an output (a shrunk, turned or retouched copy).
// The output replaces the name itself: a symbolic link there is never followed. Nothing at the
// name is lost: a file or link holding anything but these same bytes is first moved to the trash
// (MoveToTrash), and `trashedPath` says where it went (empty when nothing was moved). A folder,
// pipe or device at the name is left alone and the output is refused (std::errc::is_a_directory,
// FileError::NotRegularFile), as it is when the trash cannot take what has the name; the staged
// file is then removed.
std::error_code PlaceOutput(StagedFile& staged, const std::string& path, std::string& trashedPath);

}  // namespace snapkeep::files

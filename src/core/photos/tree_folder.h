#pragma once

#include <string>
#include <system_error>

namespace snapkeep {

// The year, month and day folders below the save folder belong to the dated tree: a symbolic
// link planted at one of them would send photos somewhere else, and deleted sources with them.
// So each level below the save folder is taken only when it is a folder itself (the save folder,
// chosen by the user, may be reached through a link).

// Makes `folder`, a folder below `basePath`, level by level; a level that is a symbolic link fails
// with FileError::SymbolicLink, one that is some other kind of file with not_a_directory. A
// folder not below basePath fails with invalid_argument.
std::error_code MakeTreeFolder(const std::string& basePath, const std::string& folder);

// The same test without making anything: every level of `folder` below basePath is a folder.
std::error_code CheckTreeFolder(const std::string& basePath, const std::string& folder);

}  // namespace snapkeep

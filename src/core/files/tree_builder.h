#pragma once

#include <atomic>
#include <string>

#include "core/files/tree_transfer.h"

namespace snapkeep::files {

// Builds a copy of the file, link or folder tree at `source` under the new name `built` (a free
// name, normally a hidden one beside the copy's real name), ready to be renamed into place:
//
// - each file's bytes go to a staged temporary in its folder, hashed as they pass, with the
//   source's permission bits and times; a group of files is flushed with one sync of the file
//   system, each file is read back from the disk past the page cache and must hash the same as
//   the bytes read, and only then is it given its name;
// - a symbolic link is copied as a link, never followed;
// - a folder gets its permission bits and times (where its file system keeps them) once its
//   entries are in, and is flushed then;
// - anything else (a pipe, device or socket) fails with FileError::NotRegularFile.
//
// On failure or cancellation (std::errc::operation_canceled, checked before each entry) whatever
// was built is removed. A failure's path is the source's when the source could not be read, else
// the path the entry would have had under `reportedAs`, the copy's real name.
TransferResult BuildTreeCopy(const std::string& source, const std::string& built, const std::string& reportedAs,
                             const std::atomic<bool>* cancel);

// Removes a file, link or folder tree, also a folder whose permission bits forbid removing its
// entries (as a built copy of a read-only folder has). Errors are ignored: for cleaning up.
void RemoveTreeQuietly(const std::string& path);

}  // namespace snapkeep::files

#pragma once

#include <cstddef>

namespace snapkeep::files {

// Raises the process's soft limit of open files to its hard limit, so that the copy groups can be
// as large as they are meant to be. Nothing changes when the limits cannot be read or set.
void RaiseOpenFileLimit();

// The process's soft limit of open files; 0 when it cannot be read, SIZE_MAX when there is none.
std::size_t OpenFileLimit();

}  // namespace snapkeep::files

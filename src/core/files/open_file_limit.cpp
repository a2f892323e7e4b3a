/*
 * Reads and raises RLIMIT_NOFILE, the process's cap on open descriptors.
 */
#include "core/files/open_file_limit.h"

#include <sys/resource.h>

#include <cstdint>

namespace snapkeep::files {

void RaiseOpenFileLimit() {
    struct rlimit open {};
    // At the hard limit already there is nothing to raise; a failed setrlimit below leaves the
    // limit as it was.
    if (::getrlimit(RLIMIT_NOFILE, &open) != 0 || open.rlim_cur == open.rlim_max)
        return;
    open.rlim_cur = open.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &open);
}

std::size_t OpenFileLimit() {
    struct rlimit open {};
    if (::getrlimit(RLIMIT_NOFILE, &open) != 0)
        return 0;
    if (open.rlim_cur == RLIM_INFINITY || open.rlim_cur > SIZE_MAX)
        return SIZE_MAX;
    return static_cast<std::size_t>(open.rlim_cur);
}

}  // namespace snapkeep::files

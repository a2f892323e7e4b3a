#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace snapkeep {

// The JPEG library's error manager with its exit replaced: instead of ending the process (or
// throwing through the library's C frames, which have no unwind tables) it jumps back to the
// setjmp of the operation that called the library, which then cleans up and fails.
struct JpegErrorManager {
    jpeg_error_mgr library;
    std::jmp_buf returnPoint;
    // Set by a warning that the entropy-coded data is cut short or corrupt: the library goes on
    // and fills what it could not read with grey, so the picture is complete but damaged.
    bool damaged = false;
};

// Sets up the manager and returns the pointer to put into the codec object's `err`. Warnings are
// never shown; those that mean damaged data are recorded in `damaged`.
jpeg_error_mgr* InstallJpegErrorManager(JpegErrorManager& manager);

}  // namespace snapkeep

#pragma once

#include <cstdint>
#include <string>
#include <system_error>

#include "core/files/content_hash.h"

namespace snapkeep::files {

// Reads a file as the disk holds it rather than as the page cache remembers it, and hashes what
// it read: the file's cached pages are dropped first (posix_fadvise DONTNEED; pages still waiting
// to be written are not dropped, so flush the file before), then the bytes are read with direct
// I/O where the file system allows it, else through the emptied cache. A file that is not a
// regular file fails (see OpenRegularFile). `size` receives the number of bytes read.
std::error_code HashAsOnDisk(const std::string& path, ContentHash& hash, std::uint64_t& size);

// The same through a descriptor open for reading (from the file's start, whatever its position),
// which is left as it was found apart from its position-independent reads.
std::error_code HashAsOnDisk(int descriptor, ContentHash& hash, std::uint64_t& size);

}  // namespace snapkeep::files

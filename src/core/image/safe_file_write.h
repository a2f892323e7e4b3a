#pragma once

#include <string>
#include <string_view>

namespace snapkeep {

// Writes `bytes` under `destination` without ever leaving a partial file there: the bytes go to a
// new temporary file in the destination's folder, which is renamed over the destination once it
// is complete. The temporary file is `preferredTemporary` when that name is free, else a free
// name beside the destination; a file that already exists under either name is never touched.
// A destination that existed keeps its permission bits; a symbolic link stays a link and the file
// it names is the one replaced (in that file's folder). On failure the destination is as it was
// and no temporary file remains.
bool WriteFileSafely(const std::string& destination, std::string_view bytes,
                     const std::string& preferredTemporary = {});

}  // namespace snapkeep

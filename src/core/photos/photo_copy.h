#pragma once

#include <string>
#include <system_error>

namespace snapkeep {

// What became of a photo handed to CopyPhotoInto.
enum class CopyResult {
    Copied,         // written under its own name
    AlreadyThere,   // the folder already holds this photo (the same file, or one with identical bytes)
    WrittenBeside,  // a different file had its name; the photo was written beside it as NAME_n.EXT
    Failed,         // nothing was written; the photo is not filed
};

// Files one photo into a folder of the dated tree under its own file name (the part of the source
// path after its last "/"). The folder must exist already. The copy is written to a hidden
// temporary file in the folder and renamed into place only when complete, so an interrupted copy
// never leaves a truncated photo under a real name. An existing file is never replaced: when its
// bytes differ, the photo goes under the first free name of NAME_1.EXT, NAME_2.EXT, ..., and a
// name on that road that already holds the same bytes counts as filed. The copy keeps the source's
// last-write time. When filedAs is given it receives the path the photo lies under afterwards
// (unchanged on failure). When failure is given it receives why a copy Failed (and is cleared
// otherwise): the file system's reason, std::errc::is_a_directory or invalid_argument for a
// source that is a folder or not a regular file, io_error for a source whose size changed while
// it was copied.
CopyResult CopyPhotoInto(const std::string& source, const std::string& folder, std::string* filedAs = nullptr,
                         std::error_code* failure = nullptr);

}  // namespace snapkeep

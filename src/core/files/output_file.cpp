#include "core/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "core/files/file_comparison.h"
#include "core/files/file_descriptor.h"
#include "core/files/file_error.h"
#include "core/files/trash.h"

namespace snapkeep::files {
namespace {

// Another writer may put something under the name between our look and our rename; after this
// many rounds the output gives up rather than race on.
constexpr int kPlacingRounds = 4;

// Whether the regular file at `path` holds exactly the bytes of the file at `other`.
bool SameBytes(const std::string& path, const std::string& other) {
    std::error_code error;
    const FileDescriptor file = OpenRegularFile(path, error);
    if (error)
        return false;
    const FileDescriptor otherFile = OpenRegularFile(other, error);
    bool same = false;
    return !error && !HoldSameBytes(file.Get(), otherFile.Get(), same) && same;
}

}  // namespace

std::error_code PlaceOutput(StagedFile& staged, const std::string& path, std::string& trashedPath) {
    trashedPath.clear();
    RemoveStaleTemporaries(path);
    const std::string temporary = staged.TemporaryPath();
    for (int round = 0; round < kPlacingRounds; ++round) {
        std::error_code error = staged.Place(path, Placement::NeverReplace);
        if (error != std::errc::file_exists)
            return error;
        struct stat existing {};
        if (::lstat(path.c_str(), &existing) != 0) {
            if (errno == ENOENT)
                continue;
            error = LastError();
        } else if (S_ISDIR(existing.st_mode)) {
            error = std::make_error_code(std::errc::is_a_directory);
        } else if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
            error = FileError::NotRegularFile;
        } else if (S_ISREG(existing.st_mode) && SameBytes(path, temporary)) {
            // The same output made again (a second run over the same photos): nothing to keep.
            return staged.Place(path, Placement::Replace);
        } else {
            error = MoveToTrash(path, trashedPath);
            if (!error)
                continue;
            trashedPath.clear();
        }
        // The staged file is given up: a failed NeverReplace placement leaves it staged.
        staged = StagedFile();
        return error;
    }
    staged = StagedFile();
    return std::make_error_code(std::errc::file_exists);
}

}  // namespace snapkeep::files

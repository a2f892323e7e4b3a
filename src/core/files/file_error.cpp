/*
 * Gives FileError values their own std::error_category named "files", so that make_error_code
 * turns each one into a std::error_code whose message() reads as a sentence.
 */
#include "core/files/file_error.h"

#include <string>

namespace snapkeep::files {
namespace {

class FileErrorCategoryImpl final : public std::error_category {
public:
    const char* name() const noexcept override { return "files"; }
    std::string message(int value) const override {
        switch (static_cast<FileError>(value)) {
        case FileError::NotRegularFile: return "not a regular file (a pipe, device or socket)";
        case FileError::HasOtherNames: return "the file has other names (hard links) that would keep the old picture";
        case FileError::OwnerNotKept: return "the file's owner or group could not be kept";
        case FileError::NotPlainName: return "the name is not a plain file name (it holds a separator or is \".\" or \"..\")";
        case FileError::SymbolicLink: return "a symbolic link, which is not followed";
        }
        // A value outside the enum falls through the switch and shows its number instead: 9 gives
        // "file error 9".
        return "file error " + std::to_string(value);
    }
};

}  // namespace

const std::error_category& FileErrorCategory() {
    // A single function-local instance, so every code made from a FileError has the same category.
    static const FileErrorCategoryImpl category;
    return category;
}

}  // namespace snapkeep::files

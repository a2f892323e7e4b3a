#pragma once

#include <system_error>
#include <type_traits>

namespace snapkeep::files {

// Why a file operation refused, where the system has no error number that says it.
enum class FileError {
    NotRegularFile = 1,  // a pipe, device or socket where a file was expected
    HasOtherNames,       // a file with other hard links, which a rewrite would part from them
    OwnerNotKept,        // the owner or group of the file being replaced could not be kept
    NotPlainName,        // a name from a source that holds a separator or is "." or "..": it names no file
    SymbolicLink,        // a symbolic link where a file or folder of its own was expected: never followed
};

const std::error_category& FileErrorCategory();

inline std::error_code make_error_code(FileError error) {
    return {static_cast<int>(error), FileErrorCategory()};
}

}  // namespace snapkeep::files

template <>
struct std::is_error_code_enum<snapkeep::files::FileError> : std::true_type {};

#pragma once

#include <system_error>
#include <type_traits>

namespace snapkeep::import {

// Why the filing pipeline refused to file or to delete a photo.
enum class ImportError {
    SourceChanged = 1,  // the source is no longer the file that was listed and copied
    CopyChanged,        // the copy in the dated tree is gone, or no longer holds the bytes checked
    OwnCopy,            // the copy in the dated tree is the source itself (the same file reached twice)
    SourceInSaveTree,   // the source lies in the save folder, where the photos are filed
};

const std::error_category& ImportErrorCategory();

inline std::error_code make_error_code(ImportError error) {
    return {static_cast<int>(error), ImportErrorCategory()};
}

}  // namespace snapkeep::import

template <>
struct std::is_error_code_enum<snapkeep::import::ImportError> : std::true_type {};

#pragma once

#include <system_error>

namespace snapkeep::devices {

// libgphoto2's result codes (negative numbers) as error codes; the message is the library's own.
const std::error_category& GphotoCategory();
std::error_code GphotoError(int result);

// Failures of the camera layer that are not the library's.
enum class CameraError {
    NoSuchCamera = 1,    // the model or the port is not known (any more)
    NotAFile,            // the item is a folder where a file was expected
};
const std::error_category& CameraCategory();
std::error_code make_error_code(CameraError error);

}  // namespace snapkeep::devices

template <>
struct std::is_error_code_enum<snapkeep::devices::CameraError> : std::true_type {};

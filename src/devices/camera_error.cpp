#include "devices/camera_error.h"

#include <gphoto2/gphoto2-result.h>

#include <string>

namespace snapkeep::devices {
namespace {

class GphotoErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "gphoto2"; }
    std::string message(int result) const override { return gp_result_as_string(result); }
};

class CameraErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "camera"; }
    std::string message(int value) const override {
        switch (static_cast<CameraError>(value)) {
            case CameraError::NoSuchCamera:
                return "no such camera";
            case CameraError::NotAFile:
                return "not a file";
        }
        return "camera error";
    }
};

}  // namespace

const std::error_category& GphotoCategory() {
    static const GphotoErrorCategory category;
    return category;
}

std::error_code GphotoError(int result) {
    return result >= GP_OK ? std::error_code() : std::error_code(result, GphotoCategory());
}

const std::error_category& CameraCategory() {
    static const CameraErrorCategory category;
    return category;
}

std::error_code make_error_code(CameraError error) { return {static_cast<int>(error), CameraCategory()}; }

}  // namespace snapkeep::devices

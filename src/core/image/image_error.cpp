/*
 * Supplies the std::error_category that turns ImageError values into text for std::error_code.
 */
#include "core/image/image_error.h"

#include <string>

namespace snapkeep {
namespace {

class ImageErrorCategoryImpl final : public std::error_category {
public:
    const char* name() const noexcept override { return "image"; }
    std::string message(int value) const override {
        switch (static_cast<ImageError>(value)) {
        case ImageError::NotJpeg: return "not a JPEG file, or damaged";
        case ImageError::NoPicture: return "no picture to save";
        case ImageError::NoMemory: return "not enough memory for the picture";
        case ImageError::CannotEncode: return "the picture cannot be encoded as a JPEG";
        case ImageError::ValueOutOfRange: return "value out of range";
        case ImageError::NoEffectValues: return "the effect takes no values";
        case ImageError::UnknownTransform: return "unknown transform";
        case ImageError::TooLarge: return "the picture is too large (more than 500 megapixels)";
        case ImageError::Damaged: return "damaged (its data is cut short or corrupt)";
        }
        // A value outside the enum, which no case matches, still gets a message that carries its
        // number.
        return "image error " + std::to_string(value);
    }
};

}  // namespace

const std::error_category& ImageErrorCategory() {
    // A function-local static is built once, and the same object is handed out every time; error
    // codes compare categories by that object's address.
    static const ImageErrorCategoryImpl category;
    return category;
}

}  // namespace snapkeep

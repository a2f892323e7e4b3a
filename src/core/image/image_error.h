#pragma once

#include <system_error>
#include <type_traits>

namespace snapkeep {

// Why an operation of the image engine failed, where the reason is not the file system's (those
// come as std::errc values). Both kinds travel as std::error_code: an empty code is success.
enum class ImageError {
    NotJpeg = 1,        // the data is not a JPEG the library can read, or it is cut short or damaged
    NoPicture,          // the bitmap to save holds no pixels
    NoMemory,           // memory for the picture or the codec's buffers could not be had
    CannotEncode,       // the JPEG library refused the picture (larger than JPEG allows, say)
    ValueOutOfRange,    // an effect's value lies outside the range the effect takes
    NoEffectValues,     // the current effect takes no values through SetEffectParams
    UnknownTransform,   // a lossless transform code outside 1 to 7
    TooLarge,           // the frame is larger than any camera's (see kLargestFramePixels)
    Damaged,            // the data is cut short or corrupt: what was decoded is partly grey
};

const std::error_category& ImageErrorCategory();

inline std::error_code make_error_code(ImageError error) {
    return {static_cast<int>(error), ImageErrorCategory()};
}

}  // namespace snapkeep

template <>
struct std::is_error_code_enum<snapkeep::ImageError> : std::true_type {};

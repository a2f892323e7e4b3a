#pragma once

#include <array>

// The numbers of the pads' controls. Tests and other windows find a control by its number (its
// object name, platform::ControlName), so these never change; the shrink pad and the retouch window
// number their scale and quality boxes the other way round.
namespace snapkeep::pad_controls {

namespace shrink_pad {
inline constexpr int kScaleBox = 1013;
inline constexpr int kQualityBox = 1014;
inline constexpr int kDropText = 1015;
inline constexpr int kSameFolderCheck = 1021;
inline constexpr int kColourCheck = 1022;
inline constexpr int kColourButton = 1024;
}  // namespace shrink_pad

namespace rotate_pad {
inline constexpr int kTransformBox = 1013;
inline constexpr int kKeepBox = 1014;
}  // namespace rotate_pad

namespace exif_info {
inline constexpr int kEntryList = 1005;
inline constexpr int kCopyButton = 1011;
}  // namespace exif_info

namespace colour_adjust {
inline constexpr int kHueEdit = 1022;
inline constexpr int kHueSlider = 1023;
inline constexpr int kSaturationSlider = 1024;
inline constexpr int kValueSlider = 1025;
inline constexpr int kSaturationEdit = 1026;
inline constexpr int kValueEdit = 1027;
}  // namespace colour_adjust

namespace brushwork {
inline constexpr int kKindList = 1005;
inline constexpr int kQualityBox = 1013;
inline constexpr int kScaleBox = 1014;
inline constexpr int kSharpenButton = 1019;
inline constexpr int kPencilButton = 1020;
inline constexpr int kSoftButton = 1033;
inline constexpr int kHsvButton = 1034;
inline constexpr int kPreview = 1038;
inline constexpr int kAutoLevelButton = 1039;
inline constexpr int kFrameButton = 1040;
inline constexpr int kGlassButton = 1041;
// The three rows of label, slider and edit, from the top.
inline constexpr std::array<int, 3> kRowLabels = {1035, 1036, 1037};
inline constexpr std::array<int, 3> kRowSliders = {1023, 1024, 1025};
inline constexpr std::array<int, 3> kRowEdits = {1022, 1026, 1027};
}  // namespace brushwork

}  // namespace snapkeep::pad_controls

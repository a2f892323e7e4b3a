#pragma once

// The numbers of the settings dialog's controls. Tests find a control by its number (its object
// name, platform::ControlName), so these never change.
namespace snapkeep::settings_controls {

inline constexpr int kBasePathEdit = 1000;
inline constexpr int kRateEdit = 1001;
inline constexpr int kCameraPathEdit = 1002;
inline constexpr int kBasePathBrowse = 1003;
inline constexpr int kCameraPathBrowse = 1004;
inline constexpr int kCompressPathEdit = 1005;
inline constexpr int kCompressPathBrowse = 1006;
inline constexpr int kIntervalEdit = 1007;

}  // namespace snapkeep::settings_controls

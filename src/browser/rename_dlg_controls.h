#pragma once

// The numbers of the rename dialog's controls besides OK and Cancel (platform::kIdOk, kIdCancel).
// Tests find a control by its number (its object name, platform::ControlName).
namespace snapkeep::rename_controls {

inline constexpr int kNewBaseEdit = 1022;
inline constexpr int kOldBaseText = 1027;

}  // namespace snapkeep::rename_controls

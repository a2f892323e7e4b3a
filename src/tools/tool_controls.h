#pragma once

// The numbers of the tools' controls. Tests and other windows find a control by its number (its
// object name, platform::ControlName), so these never change. The progress bar of a copy page is
// platform's kCopyProgressBar.
namespace snapkeep::tool_controls {

// The organize wizard (CCopyWiz1, CCopyWiz2); its button that chooses the source folder is also a
// command, CCopyWiz1::kChooseSource.
namespace organize {
inline constexpr int kFileList = 1005;
inline constexpr int kSavePathEdit = 1009;
inline constexpr int kCountText = 1016;
inline constexpr int kSourceEdit = 1028;
inline constexpr int kProgressText = 1030;
}  // namespace organize

// The duplicate check wizard: the folder and the comparison on page 1, the duplicates on page 2.
namespace duplicate_check {
inline constexpr int kChooseFolder = 1003;
inline constexpr int kFolderEdit = 1009;
inline constexpr int kByName = 1019;
inline constexpr int kByNameAndExif = 1020;
inline constexpr int kFileList = 1005;
inline constexpr int kCountText = 1016;
inline constexpr int kDeleteAll = 1020;
}  // namespace duplicate_check

}  // namespace snapkeep::tool_controls

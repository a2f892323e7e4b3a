#pragma once

// Numbers of the program's private window messages and of the commands that windows send each
// other. Receivers dispatch on these numbers in OnWindowMessage / OnCommand (see messaging.h).
namespace snapkeep::platform {

inline constexpr int WM_USER = 1024;
inline constexpr int WM_APP = 32768;

// Picture view to itself: select in the tree the item double-clicked in the folder list.
// Retouch window to itself: render the current effect again.
inline constexpr int kMessageFolderItemOpened = WM_USER + 2000;  // 3024
inline constexpr int kMessageRetouchRender = WM_USER + 2000;     // 3024
// Main frame to the folder tree: wParam 1 starts the slideshow (lParam seconds), 2 stops it.
inline constexpr int kMessageSlideshow = WM_USER + 2002;  // 3026
inline constexpr int kSlideshowStart = 1;
inline constexpr int kSlideshowStop = 2;
// Main frame to the fit-mode button: set the caption from the fit-mode setting.
inline constexpr int kMessageFitModeCaption = WM_USER + 2003;  // 3027
// Camera clean-up to the deletion worker: delete every file of the camera photo list.
inline constexpr int kMessageDeleteCameraPhotos = WM_USER + 2004;  // 3028
// Picture view to itself: wait until the page has loaded, then adjust the folder view.
inline constexpr int kMessageAdjustFolderView = WM_USER + 2005;  // 3029
// Camera watcher to the main frame: lParam is the number of cameras present.
inline constexpr int kMessageCameraCount = WM_USER + 2006;  // 3030
// Picture view to the EXIF information window: show the newly selected photo.
inline constexpr int kMessageShowExif = WM_USER + 1234;  // 2258
// Folder tree to itself: finish set-up once attached to its window.
inline constexpr int kMessageTreeAttached = WM_APP + 1;  // 32769

// Commands used as messages between windows.
inline constexpr int kCommandDeletionFinished = 112;
inline constexpr int kCommandCopyStep = 1011;
inline constexpr int kCommandCopyFinishStep = 1012;
inline constexpr int kCommandRefreshTree = 32774;
inline constexpr int kCommandBack = 32793;
inline constexpr int kCommandForward = 32794;

}  // namespace snapkeep::platform

#pragma once

// Numbers of the program's private window messages. They are posted and sent with
// platform::PostWindowMessage / SendWindowMessage, and each receiver dispatches on the number in
// OnWindowMessage. The commands that windows send each other are in command_ids.h.
namespace snapkeep::messages {

inline constexpr int WM_USER = 1024;
inline constexpr int WM_APP = 32768;

// A window to itself, to finish from the event loop what an event started; each receiver gives
// it its own meaning. The picture view selects in the folder tree the item double-clicked in the
// folder view; the retouch window renders the current effect again and repaints the preview.
inline constexpr int ToSelf = WM_USER + 2000;  // 3024
// Main frame to the folder tree: wParam SlideshowStart (lParam: seconds per photo) or SlideshowStop.
inline constexpr int Slideshow = WM_USER + 2002;  // 3026
inline constexpr int SlideshowStart = 1;
inline constexpr int SlideshowStop = 2;
// Main frame to the fit-mode button: set the caption from the fit-mode setting.
inline constexpr int FitModeCaption = WM_USER + 2003;  // 3027
// Camera clean-up to the deletion worker: delete every file of the camera photo list.
inline constexpr int DeleteCameraPhotos = WM_USER + 2004;  // 3028
// Picture view to itself: wait until the page has loaded, then adjust the folder view.
inline constexpr int AdjustFolderView = WM_USER + 2005;  // 3029
// Camera watcher to the main frame: lParam is the number of cameras present.
inline constexpr int CameraCount = WM_USER + 2006;  // 3030
// Picture view to the EXIF information window: show the newly selected photo.
inline constexpr int ShowExif = WM_USER + 1234;  // 2258
// Folder tree to itself: finish set-up once attached to its window.
inline constexpr int TreeAttached = WM_APP + 1;  // 32769

}  // namespace snapkeep::messages

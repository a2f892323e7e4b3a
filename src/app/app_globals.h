#pragma once

namespace snapkeep {

class CMainFrame;
class CLeftView;
class CSnapkeepView;
class CHomePageWindow;
class CSettingsDlg;
class CDelPic;

// Application-wide pointers through which windows reach each other. They are set and cleared
// on the user-interface thread only.
inline CMainFrame* MainFrameWindow = nullptr;
inline CLeftView* FolderTree = nullptr;
inline CSnapkeepView* PictureView = nullptr;
inline CHomePageWindow* HomePageWindow = nullptr;
// The settings dialog while it is open.
inline CSettingsDlg* ActiveSettingsDialog = nullptr;
inline CDelPic* DeletionWorker = nullptr;

// The program's name as its windows and messages show it.
inline constexpr const char* kApplicationTitle = "すなっぷきーぷ";

}  // namespace snapkeep

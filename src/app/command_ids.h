#pragma once

// Numbers of the program's commands. Menus, the toolbar, the accelerators, the work bar and other
// windows all speak in these numbers, so they never change. Private window messages are in
// window_messages.h.
namespace snapkeep::commands {

inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileSave = 57603;
inline constexpr int AppExit = 57665;
inline constexpr int AppAbout = 57664;

inline constexpr int EditUndo = 57643;
inline constexpr int EditCut = 57635;
inline constexpr int EditCopy = 57634;
inline constexpr int EditPaste = 57637;
inline constexpr int NextPane = 57680;
inline constexpr int PreviousPane = 57681;

inline constexpr int ViewToolBar = 59392;
inline constexpr int ViewStatusBar = 59393;

inline constexpr int ItemProperties = 32771;
inline constexpr int ItemRename = 32772;
inline constexpr int ItemDelete = 32773;
inline constexpr int TreeRefresh = 32774;

inline constexpr int ImportPhotos = 32775;
inline constexpr int DuplicateCheck = 32776;
inline constexpr int EnvironmentSettings = 32777;
inline constexpr int ClearCamera = 32781;
inline constexpr int ZoomOut = 32782;
inline constexpr int ZoomIn = 32783;
inline constexpr int ShrinkPad = 32786;
inline constexpr int ExifInfo = 32788;
inline constexpr int Back = 32793;
inline constexpr int Forward = 32794;
inline constexpr int Help = 32795;
inline constexpr int HomePage = 32796;
inline constexpr int SlideshowStart = 32799;
inline constexpr int SlideshowStop = 32801;
inline constexpr int RotatePad = 32807;
inline constexpr int RotateLeft = 32810;
inline constexpr int RotateRight = 32811;
inline constexpr int ActualSize = 32813;
inline constexpr int OrganizeWizard = 32816;
inline constexpr int EjectCamera = 32817;
inline constexpr int RetouchPad = 32819;
inline constexpr int WiaImport = 32822;

// Commands that windows send each other rather than the user.
// Posted back by the deletion worker when it has emptied the camera.
inline constexpr int DeletionFinished = 112;
// Sent by the import's copy worker to the copy page: copy the next photo, then show the step.
inline constexpr int CopyStep = 1011;
inline constexpr int CopyFinishStep = 1012;

// Toolbar buttons that only reserve room for the fit-mode button and the zoom label.
inline constexpr int BlankButton1 = 32803;
inline constexpr int BlankButton2 = 32804;
inline constexpr int BlankButton3 = 32806;
inline constexpr int BlankButton7 = 32812;
inline constexpr int BlankButton8 = 32814;
inline constexpr int BlankButton9 = 32815;

}  // namespace snapkeep::commands

namespace snapkeep::controls {

inline constexpr int FitModeButton = 2048;
inline constexpr int ZoomLabel = 2049;
inline constexpr int WorkBarHost = 144;

}  // namespace snapkeep::controls

#pragma once

#include <memory>

class QWidget;

namespace snapkeep {

class CBrushworkDlg;
class CExifInfoDlg;
class CommandHandlers;
class CRotatePadDlg;
class CShrinkPadDlg;

// The main frame's pads: the shrink pad, the rotate pad, the retouch window and the EXIF
// information window, each made on its first command and then only hidden and shown again, and
// the quick rotation commands. Destroying this destroys the windows, which take their values into
// the settings first: the frame does it before it saves the settings.
class CPadWindows {
public:
    explicit CPadWindows(QWidget* frame);
    ~CPadWindows();
    CPadWindows(const CPadWindows&) = delete;
    CPadWindows& operator=(const CPadWindows&) = delete;

    // Gives the frame's commands for the pads and for quick rotation their handlers.
    void RegisterCommands(CommandHandlers& handlers);

    void OpenShrinkPad();
    void OpenRotatePad();
    void OpenRetouchWindow();
    void OpenExifInfo();

private:
    QWidget* m_frame;
    std::unique_ptr<CShrinkPadDlg> m_shrinkPad;
    std::unique_ptr<CRotatePadDlg> m_rotatePad;
    std::unique_ptr<CBrushworkDlg> m_retouchWindow;
    std::unique_ptr<CExifInfoDlg> m_exifInfo;
};

}  // namespace snapkeep

/*
 * Opens the main frame's four pad windows on command. Each Open method makes its window on the
 * first call, parented to the frame, and keeps it in a unique_ptr. Later calls only call Open
 * again on the same window.
 */
#include "pads/pad_windows.h"

#include "app/command_handlers.h"
#include "app/command_ids.h"
#include "pads/brushwork_dlg.h"
#include "pads/exif_info_dlg.h"
#include "pads/rotate_pad_dlg.h"
#include "pads/shrink_pad_dlg.h"

namespace snapkeep {

CPadWindows::CPadWindows(QWidget* frame) : m_frame(frame) {}

// Defined here, where the dialog classes are complete, so the unique_ptr members can destroy them.
CPadWindows::~CPadWindows() = default;

void CPadWindows::RegisterCommands(CommandHandlers& handlers) {
    using namespace commands;
    handlers.Set(ShrinkPad, [this] { OpenShrinkPad(); });
    handlers.Set(RotatePad, [this] { OpenRotatePad(); });
    handlers.Set(RetouchPad, [this] { OpenRetouchWindow(); });
    handlers.Set(ExifInfo, [this] { OpenExifInfo(); });
}

void CPadWindows::OpenShrinkPad() {
    if (!m_shrinkPad)
        m_shrinkPad = std::make_unique<CShrinkPadDlg>(m_frame);
    m_shrinkPad->Open();
}

void CPadWindows::OpenRotatePad() {
    if (!m_rotatePad)
        m_rotatePad = std::make_unique<CRotatePadDlg>(m_frame);
    m_rotatePad->Open();
}

void CPadWindows::OpenRetouchWindow() {
    if (!m_retouchWindow)
        m_retouchWindow = std::make_unique<CBrushworkDlg>(m_frame);
    m_retouchWindow->Open();
}

void CPadWindows::OpenExifInfo() {
    if (!m_exifInfo)
        m_exifInfo = std::make_unique<CExifInfoDlg>(m_frame);
    m_exifInfo->Open();
}

}  // namespace snapkeep

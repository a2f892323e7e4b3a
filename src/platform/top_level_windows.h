#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

// Finding, raising and closing top-level windows of any program by a text in their title (for
// example the file manager's window on the shrink pad's output folder). On X11 this uses the
// window manager's lists (EWMH) or, without a window manager, the root window's children; on
// other window systems nothing is found.
//
//     platform::TopLevelWindows& windows = platform::DesktopWindows();
//     if (const platform::WindowId found = windows.FindWindowByTitle(folderName)) windows.CloseWindow(found);
namespace snapkeep::platform {

using WindowId = quint32;  // 0: no window

class TopLevelWindows {
public:
    virtual ~TopLevelWindows() = default;
    // The first top-level window whose title contains text (case-sensitive), or 0; an empty text
    // finds no window.
    virtual WindowId FindWindowByTitle(const QString& text) = 0;
    // Brings the window to the top and gives it the focus.
    virtual bool RaiseWindow(WindowId window) = 0;
    // Asks the window to close, as its close box would; the window decides.
    virtual bool CloseWindow(WindowId window) = 0;
    virtual QStringList WindowTitles() = 0;
};

// The windows of the display this program shows its own windows on ($DISPLAY under X11), or the
// ones a test has put in their place.
TopLevelWindows& DesktopWindows();
// Makes windows the answer of DesktopWindows() and returns the previous one; nullptr puts the
// display's windows back.
TopLevelWindows* SetDesktopWindows(TopLevelWindows* windows);
// A fresh connection, for tests and for programs that watch another display.
std::unique_ptr<TopLevelWindows> CreateTopLevelWindows();

}  // namespace snapkeep::platform

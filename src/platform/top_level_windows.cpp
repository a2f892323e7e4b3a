/*
 * Chooses how to reach other programs' top-level windows: X11 when the Qt platform is not Wayland
 * and an X server answers, otherwise a stub that finds nothing. DesktopWindows builds that choice
 * once, on first use, unless a test has set a replacement. SetDesktopWindows swaps the replacement
 * without taking ownership.
 */
#include "platform/top_level_windows.h"

#include <QGuiApplication>

#include "platform/top_level_windows_x11.h"

namespace snapkeep::platform {
namespace {

// Window systems without a way to reach other programs' windows.
class NoWindows : public TopLevelWindows {
public:
    WindowId FindWindowByTitle(const QString&) override { return 0; }
    bool RaiseWindow(WindowId) override { return false; }
    bool CloseWindow(WindowId) override { return false; }
    QStringList WindowTitles() override { return {}; }
};

}  // namespace

std::unique_ptr<TopLevelWindows> CreateTopLevelWindows() {
    const QString platform = QGuiApplication::platformName();
    // Under Wayland no X connection is tried.
    if (platform != QStringLiteral("wayland")) {
        if (std::unique_ptr<TopLevelWindows> x11 = ConnectX11Windows())
            return x11;
    }
    return std::make_unique<NoWindows>();
}

namespace {

// Not owned; the test that sets it keeps it alive until it is reset.
TopLevelWindows* replacement = nullptr;

}  // namespace

TopLevelWindows& DesktopWindows() {
    if (replacement != nullptr)
        return *replacement;
    // The function-local static builds the connection only on first use, and only once even across
    // threads.
    static const std::unique_ptr<TopLevelWindows> windows = CreateTopLevelWindows();
    return *windows;
}

TopLevelWindows* SetDesktopWindows(TopLevelWindows* windows) {
    TopLevelWindows* previous = replacement;
    replacement = windows;
    return previous;
}

}  // namespace snapkeep::platform

#pragma once

#include <memory>

namespace snapkeep {

class CMainFrame;

// The application: builds the main frame with a new empty document, shows it and gives it its
// title; at the end destroys it, which saves the settings and stops the worker.
class CSnapkeepApp {
public:
    CSnapkeepApp();
    ~CSnapkeepApp();

    // false when the main window could not be made; the program then ends.
    bool InitInstance();
    // Destroys the main frame (saving the settings, stopping the worker).
    void ExitInstance();

    CMainFrame* MainFrame() const { return m_mainFrame.get(); }

private:
    std::unique_ptr<CMainFrame> m_mainFrame;
};

// The main window's title once the program has started.
inline constexpr const char* kMainWindowTitle = "すなっぷきーぷ　2.0";

}  // namespace snapkeep

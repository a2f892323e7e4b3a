#pragma once

#include <QDialog>
#include <QString>

namespace snapkeep {

namespace platform {
class BrowserControl;
}

// The small window showing the program's home page. The object lives with the main frame; its
// browser is made on first use and afterwards the window is only shown and hidden.
class CHomePageWindow : public QDialog {
    Q_OBJECT
public:
    explicit CHomePageWindow(QWidget* owner);

    // Shows the window again, or on first use builds it at 450 × 350, centred, on the home page.
    void ShowPage();

    bool IsCreated() const { return m_browser != nullptr; }
    platform::BrowserControl* Browser() const { return m_browser; }
    // The home page: a page of ours in the resources.
    static QString HomePageAddress();

private:
    platform::BrowserControl* m_browser = nullptr;
};

}  // namespace snapkeep

#pragma once

#include <QString>
#include <QWidget>

#include "app/command_handlers.h"
#include "platform/messaging.h"

namespace snapkeep {

namespace platform {
class BrowserControl;
}

// The picture view in the right pane: a browser control showing what it is given (a folder, a
// file, or a photo fitted or zoomed), with back and forward. Its initial update runs the save
// folder check.
class CSnapkeepView : public QWidget, public platform::CommandTarget {
    Q_OBJECT
public:
    explicit CSnapkeepView(QWidget* parent = nullptr);
    ~CSnapkeepView() override;

    CommandHandlers& Handlers() { return m_commands; }
    void OnCommand(int id) override;

    // Runs each time a new document is made.
    void OnInitialUpdate();

    // Shows a folder or a file as the browser shows it.
    void Navigate(const QString& location);
    // Shows the photo on a page of its own, on black, fitted to the pane. A path with a
    // lower-case "r" anywhere (the rotated copies are named "…r.jpg") is fitted by the pane's
    // height, any other by its width.
    void ShowPhotoFitted(const QString& path);
    // Shows the photo at the zoom factor, given as the `Rate` setting holds it ("1.05").
    void ShowPhotoZoomed(const QString& path, const QString& zoom);
    // The location last navigated to.
    QString Location() const;
    platform::BrowserControl* Browser() const { return m_browser; }

private:
    CommandHandlers m_commands;
    platform::BrowserControl* m_browser = nullptr;
};

}  // namespace snapkeep

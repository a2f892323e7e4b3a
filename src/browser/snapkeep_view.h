#pragma once

#include <QString>
#include <QWidget>

#include "app/command_handlers.h"
#include "platform/messaging.h"

class QListView;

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

    // The folder view (snapkeep_view_shell.cpp): a folder is shown as a grid of its items with
    // thumbnails of its pictures. A double-click in the pane never opens anything; the item
    // selected in the grid is selected in the folder tree instead.
    // The grid while a folder is shown, else null.
    QListView* FindShellListView() const;
    // The folder shown and the name of the item selected in the grid, joined; empty when nothing
    // is selected or when that path holds no period.
    QString GetShellSelectionPath() const;
    // Refreshes the folder tree and selects the item of GetShellSelectionPath there, with the
    // keyboard focus; nothing when that path is empty. Runs on message ToSelf.
    virtual void OpenShellSelection();
    void OnWindowMessage(int message, qintptr wParam, qintptr lParam) override;

private:
    void ConnectShellFolderView();

    CommandHandlers m_commands;
    platform::BrowserControl* m_browser = nullptr;
};

}  // namespace snapkeep

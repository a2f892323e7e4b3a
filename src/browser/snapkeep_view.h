#pragma once

#include <QBasicTimer>
#include <QString>
#include <QWidget>

#include <ctime>
#include <functional>

#include "app/command_handlers.h"
#include "platform/messaging.h"

class QListView;

namespace snapkeep {

namespace platform {
class BrowserControl;
}

// The picture view in the right pane: a browser control showing what the folder tree selects (a
// photo page, a folder, another file), with back and forward. Its initial update checks the save
// folder and, 200 ms later, selects this month's folder in the tree. A click anywhere in it gives
// the tree the keyboard focus, so the browser's keys stay the tree's. Every completed navigation
// to anything but a folder tells the EXIF information window to show the selected file.
class CSnapkeepView : public QWidget, public platform::CommandTarget {
    Q_OBJECT
public:
    // The start-up selection's timer and interval.
    static constexpr int kStartTimer = 1;
    static constexpr int kStartDelayMs = 200;

    explicit CSnapkeepView(QWidget* parent = nullptr);
    ~CSnapkeepView() override;

    CommandHandlers& Handlers() { return m_commands; }
    void OnCommand(int id) override;

    // Runs each time a new document is made: the save folder check, then the start folder.
    void OnInitialUpdate();
    // The same on the month of now (tests pick the date).
    void OnInitialUpdate(std::time_t now);

    // Shows a location as the browser shows it: an "about:" photo page, a folder, a file.
    void Navigate(const QString& location);
    // The location last navigated to.
    QString Location() const;
    platform::BrowserControl* Browser() const { return m_browser; }

    // The folder the tree selects at start-up: this month's folder of the save folder, or its
    // year folder when the month folder does not exist.
    const QString& StartFolder() const { return m_strStartFolder; }
    bool StartTimerRunning() const { return m_startTimer.isActive(); }
    // The start-up selection, as timer 1 runs it: waits while the view is disabled (a question
    // of start-up is open), selects nothing when the tree was given a start path.
    void OnStartTimer();

    // Tells the EXIF information window which file to show and asks it to show it (sets its
    // photo path and posts it messages::ShowExif). The window lives in the pads, which build on
    // the browser; whoever makes both joins them here. Without it the notice goes nowhere.
    using ExifNotice = std::function<void(const QString& path)>;
    void SetExifNotice(ExifNotice notice) { m_exifNotice = std::move(notice); }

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

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void OnNavigateComplete(const QString& location);
    void GiveTreeTheFocus();
    void ConnectShellFolderView();

    CommandHandlers m_commands;
    platform::BrowserControl* m_browser = nullptr;
    QString m_strStartFolder;
    QBasicTimer m_startTimer;
    ExifNotice m_exifNotice;
};

}  // namespace snapkeep

#pragma once

#include <QString>
#include <QTreeView>

#include "app/command_handlers.h"
#include "platform/messaging.h"

namespace snapkeep {

// The folder tree in the left pane. Until the photo browser fills it, it shows no folders and
// handles no commands; it keeps the path it was asked to select and tells the application.
class CLeftView : public QTreeView, public platform::CommandTarget {
    Q_OBJECT
public:
    explicit CLeftView(QWidget* parent = nullptr);
    ~CLeftView() override;

    CommandHandlers& Handlers() { return m_commands; }
    void OnCommand(int id) override;

    // Runs each time a new document is made: puts the main window at the screen's top-left corner.
    void OnInitialUpdate();

    // Selects the item of the path; returns false when there is nothing to select.
    bool SelectPath(const QString& path, bool expand);
    QString GetSelectedPath() const { return m_selectedPath; }
    // Shows the selected photo again after a zoom or fit-mode change. Without the photo browser
    // there is never a photo selected, so there is nothing to show again yet.
    void ChangeZoom(double step);

private:
    CommandHandlers m_commands;
    QString m_selectedPath;
};

}  // namespace snapkeep

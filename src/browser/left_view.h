#pragma once

#include <QString>
#include <QTreeView>

#include "app/command_handlers.h"
#include "platform/messaging.h"

namespace snapkeep {

// The folder tree in the left pane. It lists no folders and carries out no commands of its own;
// it keeps the path it was asked to select and tells the application.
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
    // Shows the selected photo again after a zoom or fit-mode change. The tree puts nothing into
    // the picture view, so there is nothing to show again.
    void ChangeZoom(double step);

private:
    CommandHandlers m_commands;
    QString m_selectedPath;
};

}  // namespace snapkeep

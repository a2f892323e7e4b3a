#pragma once

#include <QString>
#include <QWidget>

#include "app/command_handlers.h"
#include "platform/messaging.h"

namespace snapkeep {

namespace platform {
class BrowserControl;
}

// The picture view in the right pane: a browser control showing what it is given, with back and
// forward. Its initial update runs the save folder check. The photo browser adds the photo pages
// and the rest of its behaviour.
class CSnapkeepView : public QWidget, public platform::CommandTarget {
    Q_OBJECT
public:
    explicit CSnapkeepView(QWidget* parent = nullptr);
    ~CSnapkeepView() override;

    CommandHandlers& Handlers() { return m_commands; }
    void OnCommand(int id) override;

    // Runs each time a new document is made.
    void OnInitialUpdate();

    void Navigate(const QString& location);
    // The location last navigated to.
    QString Location() const;
    platform::BrowserControl* Browser() const { return m_browser; }

private:
    CommandHandlers m_commands;
    platform::BrowserControl* m_browser = nullptr;
};

}  // namespace snapkeep

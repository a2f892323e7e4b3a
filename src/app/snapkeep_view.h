#pragma once

#include <QString>
#include <QWidget>

#include "app/command_handlers.h"
#include "platform/messaging.h"

namespace snapkeep {

// The picture view in the right pane. Until the photo browser fills it, it shows an empty black
// page and keeps the location it was asked to show; its initial update runs the save folder check.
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
    QString Location() const { return m_location; }

private:
    CommandHandlers m_commands;
    QString m_location;
};

}  // namespace snapkeep

#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace snapkeep::testing {

// Fails the running test for every warning (or worse) Qt or the program prints while it lives:
// what the user would see on the terminal in normal use.
class FailOnQtWarnings {
public:
    FailOnQtWarnings() : m_previous(qInstallMessageHandler(&Record)) { Messages().clear(); }
    ~FailOnQtWarnings() {
        qInstallMessageHandler(m_previous);
        for (const QString& message : Messages())
            ADD_FAILURE() << "printed: " << message.toStdString();
        Messages().clear();
    }
    FailOnQtWarnings(const FailOnQtWarnings&) = delete;
    FailOnQtWarnings& operator=(const FailOnQtWarnings&) = delete;

private:
    static QStringList& Messages() {
        static QStringList messages;
        return messages;
    }
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            Messages().append(message);
    }

    QtMessageHandler m_previous;
};

}  // namespace snapkeep::testing

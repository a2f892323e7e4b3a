#include "platform/desktop_launcher.h"

#include <QDesktopServices>
#include <QThread>
#include <QUrl>

namespace snapkeep::platform {
namespace {

// Keeps Qt's warnings of the calling thread off the terminal while it lives. On a machine with
// no program to open files with (no file manager, no xdg-open), Qt warns on every request; the
// callers go on without it and the result says so, so the warning tells the user nothing.
// Messages of other threads, and every worse message, go where they went before.
class QuietWarnings {
public:
    QuietWarnings() : m_previous(qInstallMessageHandler(&Filter)) {
        Previous() = m_previous;
        Quietened() = QThread::currentThread();
    }
    ~QuietWarnings() {
        qInstallMessageHandler(m_previous);
        Quietened() = nullptr;
    }
    QuietWarnings(const QuietWarnings&) = delete;
    QuietWarnings& operator=(const QuietWarnings&) = delete;

private:
    static QtMessageHandler& Previous() {
        static QtMessageHandler previous = nullptr;
        return previous;
    }
    static QThread*& Quietened() {
        static QThread* thread = nullptr;
        return thread;
    }
    static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg && QThread::currentThread() == Quietened())
            return;
        if (Previous() != nullptr)
            Previous()(type, context, message);
    }

    QtMessageHandler m_previous;
};

}  // namespace

bool OpenWithDefaultProgram(const QString& path) {
    if (path.isEmpty())
        return false;
    const QuietWarnings quiet;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace snapkeep::platform

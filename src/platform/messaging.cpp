#include "platform/messaging.h"

#include <QMetaObject>
#include <QThread>

namespace snapkeep::platform {

void CommandTarget::OnWindowMessage(int, qintptr, qintptr) {}

namespace {

// Runs the call in the target's thread: queued, or (for a send) directly when the caller is
// already there and blocking-queued otherwise.
template <typename Call>
bool Deliver(QObject* target, bool wait, Call call) {
    if (target == nullptr)
        return false;
    CommandTarget* receiver = dynamic_cast<CommandTarget*>(target);
    if (receiver == nullptr)
        return false;
    if (wait && target->thread() == QThread::currentThread()) {
        call(*receiver);
        return true;
    }
    const Qt::ConnectionType connection = wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection;
    // The target is the context object: Qt drops the call if the target dies first.
    return QMetaObject::invokeMethod(target, [receiver, call] { call(*receiver); }, connection);
}

}  // namespace

bool PostCommand(QObject* target, int id) {
    return Deliver(target, false, [id](CommandTarget& receiver) { receiver.OnCommand(id); });
}

bool SendCommand(QObject* target, int id) {
    return Deliver(target, true, [id](CommandTarget& receiver) { receiver.OnCommand(id); });
}

bool PostWindowMessage(QObject* target, int message, qintptr wParam, qintptr lParam) {
    return Deliver(target, false, [message, wParam, lParam](CommandTarget& receiver) {
        receiver.OnWindowMessage(message, wParam, lParam);
    });
}

bool SendWindowMessage(QObject* target, int message, qintptr wParam, qintptr lParam) {
    return Deliver(target, true, [message, wParam, lParam](CommandTarget& receiver) {
        receiver.OnWindowMessage(message, wParam, lParam);
    });
}

}  // namespace snapkeep::platform

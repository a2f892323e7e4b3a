#include "import/del_pic.h"

#include <QMetaObject>

#include <map>

#include "platform/messaging.h"

namespace snapkeep {

// Lives in the worker's thread; its handlers are only touched there, so they need no lock.
class WorkerInbox : public QObject, public platform::CommandTarget {
public:
    void OnCommand(int) override {}
    void OnWindowMessage(int message, qintptr wParam, qintptr lParam) override {
        const auto found = m_handlers.find(message);
        if (found != m_handlers.end())
            found->second(wParam, lParam);
    }

    std::map<int, std::function<void(qintptr, qintptr)>> m_handlers;
};

CDelPic::CDelPic(QObject* mainFrame) : m_mainFrame(mainFrame), m_inbox(std::make_unique<WorkerInbox>()) {
    setObjectName(QStringLiteral("CDelPic"));
    m_inbox->moveToThread(this);
}

CDelPic::~CDelPic() {
    Stop();
}

QObject* CDelPic::Inbox() const {
    return m_inbox.get();
}

void CDelPic::SetMessageHandler(int message, std::function<void(qintptr, qintptr)> handler) {
    WorkerInbox* inbox = m_inbox.get();
    auto install = [inbox, message, handler = std::move(handler)] { inbox->m_handlers[message] = handler; };
    if (isRunning() && QThread::currentThread() != this)
        QMetaObject::invokeMethod(inbox, install, Qt::BlockingQueuedConnection);
    else
        install();
}

void CDelPic::Stop() {
    quit();
    wait();
}

}  // namespace snapkeep

#pragma once

#include <QThread>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace snapkeep {

class WorkerInbox;

// The deletion worker: a thread with its own event loop that empties the camera in the
// background. It runs from the main frame's construction to its destruction. Thread messages
// are posted to its inbox (platform::PostWindowMessage(worker->Inbox(), message, …)) and run on
// the worker's thread by the handler set for their number.
class CDelPic : public QThread {
    Q_OBJECT
public:
    // mainFrame receives the worker's commands.
    explicit CDelPic(QObject* mainFrame);
    ~CDelPic() override;

    QObject* MainFrame() const { return m_mainFrame; }
    QObject* Inbox() const;
    // May be called from any thread; the handler runs on the worker's thread.
    void SetMessageHandler(int message, std::function<void(qintptr wParam, qintptr lParam)> handler);
    // Ends the event loop and waits, without a time limit, until the thread has ended.
    void Stop();

    // Whether the worker has been asked to delete and has not reported back yet. Read and
    // written on the interface thread only.
    bool Deleting() const { return m_deleting; }
    void SetDeleting(bool deleting) { m_deleting = deleting; }

private:
    QObject* m_mainFrame;
    std::unique_ptr<WorkerInbox> m_inbox;
    bool m_deleting = false;
};

}  // namespace snapkeep

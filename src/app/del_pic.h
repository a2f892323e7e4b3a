#pragma once

#include <QThread>

namespace snapkeep {

// The deletion worker: a thread with its own event loop that empties the camera in the
// background. It runs from the main frame's construction to its destruction.
class CDelPic : public QThread {
    Q_OBJECT
public:
    // mainFrame receives the worker's commands.
    explicit CDelPic(QObject* mainFrame);
    ~CDelPic() override;

    QObject* MainFrame() const { return m_mainFrame; }
    // Ends the event loop and waits, without a time limit, until the thread has ended.
    void Stop();

private:
    QObject* m_mainFrame;
};

}  // namespace snapkeep

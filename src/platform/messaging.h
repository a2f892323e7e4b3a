#pragma once

#include <QObject>
#include <QtGlobal>

// Commands and private window messages between windows and threads.
//
// A window (or any QObject, also one living in a worker thread with an event loop) becomes a
// receiver by also deriving from CommandTarget:
//
//     class CMainFrame : public QMainWindow, public platform::CommandTarget {
//         void OnCommand(int id) override;
//         void OnWindowMessage(int message, qintptr wParam, qintptr lParam) override;
//     };
//
// PostCommand / PostWindowMessage queue the call to the receiver's thread and return at once;
// the receiver runs it from its event loop. SendCommand / SendWindowMessage call the receiver
// directly when it lives in the calling thread, and otherwise queue the call and wait until it
// has run (never send to a thread that is itself waiting for the sender).
// A queued call to an object that is destroyed before it runs is dropped.
// Every function returns false when the target is null or is not a CommandTarget.
// The numbers are the program's own: this layer only carries them.
namespace snapkeep::platform {

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual void OnCommand(int id) = 0;
    virtual void OnWindowMessage(int message, qintptr wParam, qintptr lParam);
};

bool PostCommand(QObject* target, int id);
bool SendCommand(QObject* target, int id);
bool PostWindowMessage(QObject* target, int message, qintptr wParam = 0, qintptr lParam = 0);
bool SendWindowMessage(QObject* target, int message, qintptr wParam = 0, qintptr lParam = 0);

}  // namespace snapkeep::platform

#pragma once

#include <QString>

#include <atomic>
#include <functional>

class QWidget;

namespace snapkeep::platform {

// Runs work on a worker thread while the caller waits, as it would for a modal dialog: the windows
// keep painting, user input reaches none of them, and when the work takes longer than a moment
// a progress window with text appears. With Cancellable::Yes it has a cancel button, which sets
// the flag that work is given; work should then stop soon. Returns what work returned. Off the UI
// thread, or without an application object, work simply runs in the caller.
enum class Cancellable { No, Yes };
bool RunLongWork(QWidget* owner, const QString& text, Cancellable cancellable,
                 const std::function<bool(const std::atomic<bool>& cancel)>& work);

}  // namespace snapkeep::platform

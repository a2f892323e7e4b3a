#pragma once

#include <functional>

class QObject;

namespace snapkeep {

// Turns SIGTERM and SIGINT into a call of onSignal on the user-interface thread, so ending the
// program from outside takes the same way out as closing its window. The handler lives as long
// as owner. False when the signals could not be caught.
bool InstallTerminationHandler(QObject* owner, std::function<void()> onSignal);

}  // namespace snapkeep

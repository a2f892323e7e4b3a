#pragma once

#include <functional>

class QWidget;

namespace snapkeep {

// Runs `then` once, from the event loop, as soon as the window has been painted for the first
// time: for start-up work that may follow the window on screen instead of holding it back.
void AfterFirstPaint(QWidget* window, std::function<void()> then);

}  // namespace snapkeep

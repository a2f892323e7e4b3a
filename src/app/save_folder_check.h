#pragma once

#include <ctime>

class QWidget;

namespace snapkeep {

// Notices a missing save folder (`BasePath`) and offers to create it, with this month's year and
// month folders below it, or to choose another folder. Messages are owned by owner.
void CheckSaveFolder(QWidget* owner);
// The same on the month of now (tests pick the date).
void CheckSaveFolder(QWidget* owner, std::time_t now);

}  // namespace snapkeep

#pragma once

#include <ctime>

class QWidget;

namespace snapkeep {

// The environment settings command: reloads every setting from the profile, lets the user edit
// the folders, the zoom factor and the interval, and on OK saves them all and shows this month's
// folder of the save folder when it exists.
void RunSettingsCommand(QWidget* owner);
// The same on the month of now (tests pick the date).
void RunSettingsCommand(QWidget* owner, std::time_t now);

}  // namespace snapkeep

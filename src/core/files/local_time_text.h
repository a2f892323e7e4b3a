#pragma once

#include <ctime>
#include <string>

namespace snapkeep {

// The time as local time in strftime's format, or "" when it cannot be converted or the text
// does not fit the 128 bytes every date text of the program is limited to.
std::string FormatLocalTime(std::time_t time, const char* format);

}  // namespace snapkeep

#pragma once

#include <ctime>
#include <string>

namespace snapkeep {

// The dated tree under the save folder: <base>/YYYY年/MM月/DD日/<photo>. The kanji are part of
// the folder names on disk. Dates are local time.

// <base>/YYYY年/MM月/DD日 for the day of now.
std::string GetTodayFolder(const std::string& basePath, std::time_t now);

// <base>/YYYY年/MM月 for the month of now.
std::string GetThisMonthFolder(const std::string& basePath, std::time_t now);

// "YYYY年MM月DD日" for labels.
std::string GetTodayText(std::time_t now);

// <base>/YYYY年/MM月/DD日/ (ending in "/") for a date text in the form YYYY:MM:DD that
// GetShootingDate produces. The parts are taken by position without checking them; a text too
// short for a part leaves that part empty.
std::string DateFolderOf(const std::string& basePath, const std::string& date);

}  // namespace snapkeep

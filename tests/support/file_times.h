#pragma once

#include <ctime>
#include <filesystem>

namespace snapkeep::testing {

// A local date and time as a calendar time, so that expectations hold in every time zone.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second);

// Noon of a local date: a last-write time that falls on that day in the machine's own time zone.
std::time_t LocalNoon(int year, int month, int day);

// Sets the file's access and last-write times to noon of a local date; false when that failed.
bool SetLastWriteDay(const std::filesystem::path& path, int year, int month, int day);

}  // namespace snapkeep::testing

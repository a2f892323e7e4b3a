#include "support/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace snapkeep::testing {

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::time_t LocalNoon(int year, int month, int day) { return LocalTime(year, month, day, 12, 0, 0); }

bool SetLastWriteDay(const std::filesystem::path& path, int year, int month, int day) {
    const std::time_t noon = LocalNoon(year, month, day);
    const struct timespec times[2] = {{noon, 0}, {noon, 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace snapkeep::testing

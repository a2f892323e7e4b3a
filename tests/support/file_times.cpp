#include "support/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace snapkeep::testing {

std::time_t LocalNoon(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

bool SetLastWriteDay(const std::filesystem::path& path, int year, int month, int day) {
    const std::time_t noon = LocalNoon(year, month, day);
    const struct timespec times[2] = {{noon, 0}, {noon, 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace snapkeep::testing

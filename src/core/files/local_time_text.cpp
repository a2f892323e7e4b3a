/*
 * Formats a time_t as local time with the thread-safe localtime_r; strftime's 0 on overflow
 * becomes an empty string.
 */
#include "core/files/local_time_text.h"

namespace snapkeep {

std::string FormatLocalTime(std::time_t time, const char* format) {
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return {};
    char text[128];
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

}  // namespace snapkeep

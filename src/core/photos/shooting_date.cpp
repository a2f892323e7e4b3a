#include "core/photos/shooting_date.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_values.h"
#include "core/photos/local_time_text.h"

namespace snapkeep {
namespace {

constexpr std::size_t kDateLength = 10;  // YYYY:MM:DD

// Paths a worker takes at a time: few enough to share the work evenly, enough that the threads
// rarely meet at the shared counter.
constexpr std::size_t kPathsPerClaim = 32;

}  // namespace

std::string_view DateSourceWord(DateSource source) {
    switch (source) {
        case DateSource::Exif:
            return "Exif";
        case DateSource::File:
            return "File";
        case DateSource::Error:
            break;
    }
    return "Error";
}

std::string ExifDateOf(std::string_view dateTimeText) {
    if (dateTimeText.size() < kDateLength)
        return {};
    const std::string_view candidate = dateTimeText.substr(0, kDateLength);
    // Every place of YYYY:MM:DD holds a digit or its colon: anything else there ("2004:0/:1/")
    // would still sort in range and make folder names of it.
    for (std::size_t index = 0; index < kDateLength; ++index) {
        const bool colonPlace = index == 4 || index == 7;
        const char character = candidate[index];
        if (colonPlace ? character != ':' : character < '0' || character > '9')
            return {};
    }
    if (candidate > "1970:00:00" && candidate < "2038:00:00")
        return std::string(candidate);
    return {};
}

ShootingDate GetShootingDate(CExifReader& reader, const std::string& path) {
    if (reader.ReadEntries(path)) {
        if (const std::optional<std::string> dateTime = exif::DateTimeText(reader.GetEntries())) {
            std::string date = ExifDateOf(*dateTime);
            if (!date.empty())
                return {std::move(date), DateSource::Exif};
        }
    }
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return {{}, DateSource::Error};
    return {FormatLocalTime(status.st_mtime, "%Y:%m:%d"), DateSource::File};
}

ShootingDate GetShootingDate(const std::string& path) {
    CExifReader reader;
    return GetShootingDate(reader, path);
}

std::vector<ShootingDate> GetShootingDates(const std::vector<std::string>& paths, unsigned workers) {
    std::vector<ShootingDate> dates(paths.size());
    std::atomic<std::size_t> nextClaim{0};
    // Each worker writes only the entries of the paths it claimed.
    const auto work = [&paths, &dates, &nextClaim] {
        CExifReader reader;
        for (;;) {
            const std::size_t first = nextClaim.fetch_add(kPathsPerClaim, std::memory_order_relaxed);
            if (first >= paths.size())
                return;
            const std::size_t end = std::min(first + kPathsPerClaim, paths.size());
            for (std::size_t index = first; index < end; ++index)
                dates[index] = GetShootingDate(reader, paths[index]);
        }
    };
    if (workers == 0)
        workers = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t claims = (paths.size() + kPathsPerClaim - 1) / kPathsPerClaim;
    // The calling thread is one of the workers.
    const std::size_t helpers = claims == 0 ? 0 : std::min<std::size_t>(workers, claims) - 1;
    std::vector<std::jthread> threads;
    threads.reserve(helpers);
    for (std::size_t helper = 0; helper < helpers; ++helper) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer workers: the calling thread takes whatever is left
        }
    }
    work();
    threads.clear();  // joins: the others may still be writing their last claim
    return dates;
}

}  // namespace snapkeep

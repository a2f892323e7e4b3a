#include "core/photos/shooting_date.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/batch/batch_runner.h"
#include "core/exif/exif_reader.h"
#include "core/exif/exif_types.h"
#include "core/photos/local_time_text.h"

namespace snapkeep {
namespace {

constexpr std::string_view kDateTimeLabel = "画像の撮影日時：";
constexpr std::size_t kDateLength = 10;  // YYYY:MM:DD

// Paths a worker takes at a time: few enough to share the work evenly, enough that the workers
// rarely meet to claim more.
constexpr std::size_t kPathsPerClaim = 32;

}  // namespace

std::string ExifShootingDateOf(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (!line.starts_with(kDateTimeLabel))
            continue;
        const std::size_t firstTab = line.find('\t');
        const std::size_t secondTab = firstTab == std::string::npos ? firstTab : line.find('\t', firstTab + 1);
        if (secondTab == std::string::npos || line.size() - (secondTab + 1) < kDateLength)
            return {};
        std::string candidate = line.substr(secondTab + 1, kDateLength);
        // Ten bytes may end inside a multibyte character, which would give a folder name that is
        // not valid UTF-8; a date is plain ASCII anyway.
        const bool ascii = std::all_of(candidate.begin(), candidate.end(),
                                       [](char character) { return static_cast<unsigned char>(character) < 0x80; });
        if (ascii && candidate > "1970:00:00" && candidate < "2038:00:00")
            return candidate;
        return {};
    }
    return {};
}

ShootingDate GetShootingDate(CExifReader& reader, const std::string& path) {
    // Only DateTime entries give lines with the date's label, so the other entries need no lines.
    if (reader.ProcessFileForTag(path, exif::kTagDateTime)) {
        std::string date = ExifShootingDateOf(reader.GetLines());
        if (!date.empty())
            return {std::move(date), kDateFromExif};
    }
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return {{}, kDateError};
    return {FormatLocalTime(status.st_mtime, "%Y:%m:%d"), kDateFromFile};
}

ShootingDate GetShootingDate(const std::string& path) {
    CExifReader reader;
    return GetShootingDate(reader, path);
}

std::vector<ShootingDate> GetShootingDates(const std::vector<std::string>& paths, unsigned workers) {
    std::vector<ShootingDate> dates(paths.size());
    // Each worker's copy of the job has a reader of its own.
    RunBatch(
        paths, kNoPlan,
        [reader = CExifReader()](const std::string& path) mutable { return GetShootingDate(reader, path); },
        [&dates](std::size_t index, std::optional<ShootingDate> date) { dates[index] = std::move(*date); },
        {.workers = workers, .itemsPerClaim = kPathsPerClaim});
    return dates;
}

}  // namespace snapkeep

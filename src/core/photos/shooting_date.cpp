#include "core/photos/shooting_date.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>

#include "core/batch/batch_runner.h"
#include "core/exif/exif_reader.h"
#include "core/exif/exif_types.h"
#include "core/exif/exif_values.h"
#include "core/files/local_time_text.h"

namespace snapkeep {
namespace {

constexpr std::size_t kDateLength = 10;  // YYYY:MM:DD

// Paths a worker takes at a time: few enough to share the work evenly, enough that the workers
// rarely meet to claim more.
constexpr std::size_t kPathsPerClaim = 32;

// The batch job of GetShootingDates. A reader is not copied: each worker's copy of the job
// starts a reader of its own.
class ShootingDateJob {
public:
    ShootingDateJob() = default;
    ShootingDateJob(const ShootingDateJob&) : ShootingDateJob() {}
    ShootingDateJob& operator=(const ShootingDateJob&) = delete;

    ShootingDate operator()(const std::string& path) { return GetShootingDate(*m_reader, path); }

private:
    std::unique_ptr<CExifReader> m_reader = std::make_unique<CExifReader>();
};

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

std::string ExifShootingDateOf(std::span<const exif::IfdEntry> entries) {
    for (const std::uint16_t tag : {exif::kTagDateTimeOriginal, exif::kTagDateTimeDigitized, exif::kTagDateTime}) {
        if (const std::optional<std::string> text = exif::FirstTextOf(entries, tag)) {
            if (std::string date = ExifDateOf(*text); !date.empty())
                return date;
        }
    }
    return {};
}

std::string ShootingDateOfRead(const CExifReader& reader) {
    if (std::string date = ExifShootingDateOf(reader.GetEntries()); !date.empty())
        return date;
    // A movie's creation time is its own record of when it was shot, so it counts as the file's
    // metadata (Exif) like the EXIF dates; it is kept in UTC and filed by the local day.
    if (const std::optional<std::int64_t> created = reader.GetMediaCreationTime())
        return ExifDateOf(FormatLocalTime(static_cast<std::time_t>(*created), "%Y:%m:%d"));
    return {};
}

ShootingDate GetShootingDate(CExifReader& reader, const std::string& path) {
    reader.ReadEntries(path);
    if (std::string date = ShootingDateOfRead(reader); !date.empty())
        return {std::move(date), DateSource::Exif};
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
    RunBatch(
        paths, kNoPlan, ShootingDateJob(),
        [&dates](std::size_t index, std::optional<ShootingDate> date) { dates[index] = std::move(*date); },
        {.workers = workers, .itemsPerClaim = kPathsPerClaim});
    return dates;
}

}  // namespace snapkeep

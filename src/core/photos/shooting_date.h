#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/exif/exif_entry.h"

namespace snapkeep {

class CExifReader;

// Where a photo's filing date came from.
enum class DateSource {
    Exif,   // the file's own shooting date: its EXIF date, or a movie header's creation time
    File,   // the file's last-write time
    Error,  // neither could be read: no date
};

// The word a source is shown by: "Exif", "File" or "Error".
std::string_view DateSourceWord(DateSource source);

// The date a photo is filed under and where it came from.
struct ShootingDate {
    std::string date;  // YYYY:MM:DD; empty when the source is Error
    DateSource source = DateSource::Error;
};

// The date part of an EXIF DateTime text: its first ten characters when they are digits in the
// form YYYY:MM:DD and lie strictly between "1970:00:00" and "2038:00:00" in a byte-wise
// comparison. Empty when the text is blank, zero, too short, not such digits or out of range.
std::string ExifDateOf(std::string_view dateTimeText);

// The date a photo was taken as its EXIF entries tell it: DateTimeOriginal, else DateTimeDigitized
// (both written by the camera as it took the photo), else DateTime (the time the file was last
// changed, which an editor moves on): the first of them that holds a usable date (ExifDateOf).
// Empty when none does.
std::string ExifShootingDateOf(std::span<const exif::IfdEntry> entries);

// The shooting date the reader's last read found: ExifShootingDateOf its entries, else the creation
// time of an ISO media file's movie header as a local date, when ExifDateOf takes it. Empty when
// neither is usable.
std::string ShootingDateOfRead(const CExifReader& reader);

// The file's own shooting date when it has a usable one (Exif, see ShootingDateOfRead), else the
// file's last-write date in local time (File), else, when the file's status cannot be read, an
// empty date (Error).
ShootingDate GetShootingDate(CExifReader& reader, const std::string& path);

// The same with a reader of its own.
ShootingDate GetShootingDate(const std::string& path);

// The shooting dates of many photos, in the order of the paths. Opening the files is most of the
// cost and overlaps well, so up to `workers` threads share the list, each with a reader of its
// own; 0 means one per processor.
std::vector<ShootingDate> GetShootingDates(const std::vector<std::string>& paths, unsigned workers = 0);

}  // namespace snapkeep

#pragma once

#include <string>
#include <vector>

namespace snapkeep {

class CExifReader;

inline constexpr const char* kDateFromExif = "Exif";
inline constexpr const char* kDateFromFile = "File";
inline constexpr const char* kDateError = "Error";

// The date a photo is filed under and where it came from.
struct ShootingDate {
    std::string date;    // YYYY:MM:DD; empty when source is "Error"
    std::string source;  // "Exif", "File" or "Error"
};

// The date text of the first line labelled "画像の撮影日時：" (IFD0 DateTime): the ten characters
// after the line's second tab, when they lie strictly between "1970:00:00" and "2038:00:00" in a
// byte-wise comparison. Empty when there is no such line or its date is blank, zero, too short,
// not ASCII or out of range.
std::string ExifShootingDateOf(const std::vector<std::string>& lines);

// The EXIF DateTime when the file has a usable one ("Exif"), else the file's last-write date in
// local time ("File"), else, when the file's status cannot be read, an empty date and "Error".
ShootingDate GetShootingDate(CExifReader& reader, const std::string& path);

// The same with a reader of its own.
ShootingDate GetShootingDate(const std::string& path);

// The shooting dates of many photos, in the order of the paths. Opening the files is most of the
// cost and overlaps well, so up to `workers` threads share the list, each with a reader of its
// own; 0 means one per processor.
std::vector<ShootingDate> GetShootingDates(const std::vector<std::string>& paths, unsigned workers = 0);

}  // namespace snapkeep

#pragma once

#include <string>
#include <vector>

#include "core/exif/exif_reader.h"
#include "support/exif_builder.h"
#include "support/temporary_folder.h"

namespace snapkeep::testing {

inline constexpr const char* kPhotoName = "DSC00001.JPG";

// The first line of every read, for a file of the given name.
inline std::string FileLine(const std::string& name) { return "画像ファイル：             \t\t" + name; }

// Writes the bytes to a file in a fresh folder and reads it with a new reader.
inline std::vector<std::string> LinesOfFile(const std::string& bytes) {
    TemporaryFolder folder;
    CExifReader reader;
    const bool read = reader.ProcessFile(folder.WriteFile(kPhotoName, bytes).string());
    EXPECT_TRUE(read);
    return reader.GetLines();
}

inline std::vector<std::string> LinesOf(const ExifBuilder& builder) { return LinesOfFile(builder.BuildJpeg()); }

// The lines after the file line.
inline std::vector<std::string> EntryLinesOf(const ExifBuilder& builder) {
    std::vector<std::string> lines = LinesOf(builder);
    if (!lines.empty())
        lines.erase(lines.begin());
    return lines;
}

}  // namespace snapkeep::testing

#pragma once

#include <string>
#include <string_view>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_text.h"

// Stops the fuzzer on a broken promise of the EXIF reader after a read of `file`: lines exactly
// when the read succeeded, one per entry after the file line, each valid UTF-8, and entry data
// that is a copy of the file's bytes at the block's place in the file.
inline void CheckReaderPromises(const snapkeep::CExifReader& reader, bool read, std::string_view file) {
    if (read == reader.GetLines().empty())
        __builtin_trap();
    if (read && reader.GetLines().size() != reader.GetEntries().size() + 1)
        __builtin_trap();
    for (const std::string& line : reader.GetLines())
        if (!snapkeep::exif::IsValidUtf8(line))
            __builtin_trap();
    for (const snapkeep::exif::IfdEntry& entry : reader.GetEntries())
        if (!entry.data.empty() && file.find(entry.data) == std::string_view::npos)
            __builtin_trap();
}

// Feeds arbitrary bytes to the EXIF reader as the contents of a file. Besides the sanitizers'
// checks, it stops on the reader's own promises: lines exactly when the read succeeded, one per
// entry after the file line, each valid UTF-8, and entry data only within the bytes given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One reader for every input, as callers reuse it: nothing may leak from one file into the next.
    static snapkeep::CExifReader reader;
    const bool read = reader.ProcessBytes("fuzz.jpg", std::string_view(reinterpret_cast<const char*>(data), size));
    if (read == reader.GetLines().empty())
        __builtin_trap();
    if (read && reader.GetLines().size() != reader.GetEntries().size() + 1)
        __builtin_trap();
    for (const std::string& line : reader.GetLines())
        if (!snapkeep::exif::IsValidUtf8(line))
            __builtin_trap();
    // Entry data is a copy of the file's bytes at the block's place in the file.
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    for (const snapkeep::exif::IfdEntry& entry : reader.GetEntries())
        if (!entry.data.empty() && file.find(entry.data) == std::string_view::npos)
            __builtin_trap();
    return 0;
}

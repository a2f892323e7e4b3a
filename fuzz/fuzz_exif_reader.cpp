// Feeds arbitrary bytes to the EXIF reader as the contents of a file. Besides the sanitizers'
// checks, it stops on the reader's own promises: lines exactly when the read succeeded, one per
// entry after the file line, each valid UTF-8, and entry data only within the bytes given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/exif/exif_reader.h"
#include "reader_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One reader for every input, as callers reuse it: nothing may leak from one file into the next.
    static snapkeep::CExifReader reader;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    CheckReaderPromises(reader, reader.ProcessBytes("fuzz.jpg", file), file);
    return 0;
}

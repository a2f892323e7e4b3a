#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "core/files/byte_sink.h"

namespace snapkeep::import {

// One file a source offers for import.
struct SourceItem {
    std::string name;               // a plain file name (no separator, never "." or ".."), filed as it is
    std::uint64_t size = 0;         // in bytes, as the source reports it
    std::int64_t modifiedTime = 0;  // the item's own time, seconds since the epoch
    std::string locator;            // the source's own handle for the item (a path on a card)
};

// Receives an item's bytes in order; an error it returns ends the reading with that error.
using ByteSink = files::ByteSink;

// Where photos come from: a card's camera folder or a camera reached without a drive. The import
// engine asks a source only for these three things, so every source is imported the same way.
// A source is used by one thread at a time, but for IsItemFile.
class PhotoSource {
public:
    virtual ~PhotoSource() = default;

    // The items to import, in the order they are to be copied.
    virtual std::error_code List(std::vector<SourceItem>& items) = 0;

    // Hands all of one item's bytes to sink, in one or more pieces.
    virtual std::error_code Read(const SourceItem& item, const ByteSink& sink) = 0;

    // Deletes the item from the source.
    virtual std::error_code Delete(const SourceItem& item) = 0;

    // True when the file at `path` is the item itself (a source that is a folder on the same
    // disk, reached again through the dated tree): such an item is filed, but deleting it would
    // delete the only copy, so it never counts as verified. Sources off the disk keep the default.
    // Called on the thread that files a group while the source reads the next: it must not
    // touch what the other calls change.
    virtual bool IsItemFile(const SourceItem& /*item*/, const std::string& /*path*/) { return false; }
};

}  // namespace snapkeep::import

#pragma once

#include <string>

#include "core/exif/exif_block.h"
#include "core/exif/exif_entry.h"

namespace snapkeep::exif {

// Appends the display line of one entry the walk took: the tag's label, a tab, then the value as
// a code and meaning in two columns or as text in the last one.
void AppendEntryLine(const ExifBlock& block, const IfdEntry& entry, std::string& line);

}  // namespace snapkeep::exif

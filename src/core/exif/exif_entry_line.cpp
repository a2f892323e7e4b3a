#include "core/exif/exif_entry_line.h"

#include <optional>
#include <string_view>

#include "core/exif/exif_tag_labels.h"
#include "core/exif/exif_text.h"
#include "core/exif/exif_types.h"
#include "core/exif/exif_value_renderer.h"
#include "core/exif/exif_values.h"

namespace snapkeep::exif {
namespace {

// A rendered "code : meaning" text fills the code and value columns; any other text goes to the
// value column.
void AppendRendered(std::string& line, std::string_view text) {
    if (text.empty() || text.find(':') == std::string_view::npos) {
        line += '\t';
        line += text;
        return;
    }
    for (std::size_t colon = text.find(": "); colon != std::string_view::npos; colon = text.find(": ")) {
        line += text.substr(0, colon);
        line += '\t';
        text.remove_prefix(colon + 2);
    }
    line += text;
}

}  // namespace

void AppendEntryLine(const ExifBlock& block, const IfdEntry& entry, std::string& line) {
    LookUpTagLabel(entry.tag, line);
    line += '\t';
    if (!IsKnownType(entry.type))
        return;
    if (IsNumberArray(entry)) {
        line += '\t';
        line += ArrayText(entry);
        return;
    }
    // Short text sits in the field itself; the field is not an offset to it.
    const bool textInField = entry.type == kAscii && entry.count <= 4;
    if (!textInField && entry.count * UnitWeight(entry.type) <= 4) {
        AppendRendered(line, RenderTagValue(block, entry).value_or(std::string()));
        return;
    }
    line += '\t';
    line += EntryText(entry);
}

}  // namespace snapkeep::exif

#pragma once

#include <cstdint>
#include <string>

namespace snapkeep::exif {

// Sets the line to the Japanese label of the tag, or leaves it empty for a tag without one.
void LookUpTagLabel(std::uint16_t tag, std::string& line);

}  // namespace snapkeep::exif

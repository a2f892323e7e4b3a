#pragma once

#include <string>
#include <string_view>

namespace snapkeep::exif {

bool IsValidUtf8(std::string_view bytes);

// Text bytes taken from a file, made fit to show: kept as they are when they are valid UTF-8, else
// decoded as CP932 (the code page Japanese cameras and their software wrote), with U+FFFD for any
// byte that is not CP932 either. The result is always valid UTF-8.
std::string DisplayText(std::string_view bytes);

// DisplayText with every control character (tab, newline and the like) shown as a space, so that
// a text taken from a file stays within its line and column.
std::string TextOnOneLine(std::string_view bytes);

}  // namespace snapkeep::exif

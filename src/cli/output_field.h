#pragma once

#include <string>
#include <string_view>

namespace snapkeep::cli {

// A path, name or other text as one field of a command's tab-separated output line: a backslash,
// tab, newline or carriage return in it is written C-style as \\, \t, \n or \r, so that each line
// keeps its fields and each photo its one line, whatever its file name holds.
std::string OutputField(std::string_view text);

}  // namespace snapkeep::cli

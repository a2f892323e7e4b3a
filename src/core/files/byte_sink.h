#pragma once

#include <functional>
#include <string_view>
#include <system_error>

namespace snapkeep::files {

// Receives a file's bytes in order; an error it returns ends the reading with that error.
using ByteSink = std::function<std::error_code(std::string_view bytes)>;

// Hands all of one file's bytes to a sink, in one or more pieces, and says why it could not.
using ByteReader = std::function<std::error_code(const ByteSink& sink)>;

}  // namespace snapkeep::files

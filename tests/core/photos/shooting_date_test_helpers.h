#pragma once

#include <ostream>

#include "core/photos/shooting_date.h"

namespace snapkeep {

// Failures show the source by its word.
inline void PrintTo(DateSource source, std::ostream* out) { *out << DateSourceWord(source); }

}  // namespace snapkeep

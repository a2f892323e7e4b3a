#pragma once

#include <system_error>

namespace snapkeep::files {

// Whether two open files hold the same bytes: the same size, then every byte compared from the
// start, a piece at a time so that files of any size need little memory. The descriptors'
// positions are not moved. A read that fails gives its reason and leaves `same` false.
std::error_code HoldSameBytes(int first, int second, bool& same);

}  // namespace snapkeep::files

#pragma once

#include <string_view>

namespace snapkeep {

// Compares two UTF-8 names without regard to case: character by character, each letter of the
// Latin, Greek and Cyrillic alphabets and of the full-width forms taken in its lower-case form.
// Bytes that are not valid UTF-8 are compared as themselves, after every character. Returns a
// value below, equal to or above zero as left sorts before, with or after right.
int CompareIgnoringCase(std::string_view left, std::string_view right);

// The one order of names within a folder listing: CompareIgnoringCase, and names equal but for
// case by their exact bytes, so that a listing never depends on the order a directory returns.
bool FolderNameLess(std::string_view left, std::string_view right);

}  // namespace snapkeep

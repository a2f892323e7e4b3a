#pragma once

#include <string>
#include <string_view>

namespace snapkeep {

// A photo's partner files are the files of its stem in its folder: IMG_0001.CR2 and IMG_0001.JPG,
// the sidecars IMG_0001.XMP and IMG_0001.JPG.xmp, a movie's MVI_0005.THM. They are filed
// together, into one day folder and under one NAME_n stem.

// The stem of a file name (no folder): the name up to its last dot, and for a sidecar of a whole
// file name (NAME.EXT.xmp) up to the dot before that when EXT is a photo's or a movie's. Empty for
// a name without an extension (or a hidden name whose only dot is its first character).
std::string_view PartnerStemOf(std::string_view name);

// The stem as a key that tells partners apart without regard to case, as the card's file system
// and the listings do.
std::string PartnerKeyOf(std::string_view stem);

}  // namespace snapkeep

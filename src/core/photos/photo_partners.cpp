#include "core/photos/photo_partners.h"

#include "core/photos/photo_kinds.h"

namespace snapkeep {
namespace {

std::string_view PartnerStemBeforeLastDot(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(0, dot);
}

}  // namespace

std::string_view PartnerStemOf(std::string_view name) {
    const std::string_view stem = PartnerStemBeforeLastDot(name);
    if (stem.empty() || KindOfFile(name, PhotoKinds::Modern, PhotoListing::FolderTree) != PhotoKind::Sidecar)
        return stem;
    // NAME.JPG.xmp belongs to NAME.JPG, whose partners are those of NAME.
    const PhotoKind inner = KindOfFile(stem, PhotoKinds::Modern, PhotoListing::FolderTree);
    if (inner == PhotoKind::None || inner == PhotoKind::Sidecar)
        return stem;
    return PartnerStemBeforeLastDot(stem);
}

std::string PartnerKeyOf(std::string_view stem) {
    std::string key(stem);
    for (char& character : key) {
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
    }
    return key;
}

}  // namespace snapkeep

#include "core/photos/photo_kinds.h"

#include <string>

#include "core/photos/photo_names.h"

namespace snapkeep {
namespace {

struct KnownExtension {
    std::string_view upperCase;  // without the dot
    PhotoKind kind;
};

constexpr KnownExtension kKnownExtensions[] = {
    {"JPG", PhotoKind::Picture},  {"JPEG", PhotoKind::Picture}, {"TIF", PhotoKind::Picture},
    {"TIFF", PhotoKind::Picture}, {"GIF", PhotoKind::Picture},  {"HEIC", PhotoKind::Picture},
    {"HEIF", PhotoKind::Picture}, {"RAW", PhotoKind::Raw},      {"CR2", PhotoKind::Raw},
    {"CR3", PhotoKind::Raw},      {"NEF", PhotoKind::Raw},      {"NRW", PhotoKind::Raw},
    {"ARW", PhotoKind::Raw},      {"SR2", PhotoKind::Raw},      {"DNG", PhotoKind::Raw},
    {"ORF", PhotoKind::Raw},      {"RW2", PhotoKind::Raw},      {"PEF", PhotoKind::Raw},
    {"RAF", PhotoKind::Raw},      {"SRW", PhotoKind::Raw},      {"MPG", PhotoKind::Movie},
    {"MPEG", PhotoKind::Movie},   {"MP4", PhotoKind::Movie},    {"MOV", PhotoKind::Movie},
    {"MTS", PhotoKind::Movie},    {"M2TS", PhotoKind::Movie},   {"AVI", PhotoKind::Movie},
    {"XMP", PhotoKind::Sidecar},  {"THM", PhotoKind::Sidecar},  {"WAV", PhotoKind::Sidecar},
};

bool EqualIgnoringAsciiCase(std::string_view text, std::string_view upperCase) {
    if (text.size() != upperCase.size())
        return false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        char character = text[index];
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
        if (character != upperCase[index])
            return false;
    }
    return true;
}

std::string_view NameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The kind the file name's last extension names; None for any other extension, for a name with
// none, and for a hidden name whose only dot is its first character.
PhotoKind KindOfExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return PhotoKind::None;
    const std::string_view extension = name.substr(dot + 1);
    for (const KnownExtension& known : kKnownExtensions) {
        if (EqualIgnoringAsciiCase(extension, known.upperCase))
            return known.kind;
    }
    return PhotoKind::None;
}

bool PassesClassicTest(std::string_view path, PhotoListing listing) {
    const std::string text(path);
    switch (listing) {
    case PhotoListing::CameraFolder:
        return IsCameraPhotoName(std::string(NameOf(path)));
    case PhotoListing::FolderTree:
        return IsPhotoExtension(text);
    case PhotoListing::PhotoFolderSearch:
        return PassesPhotoFolderTest(text);
    }
    return false;
}

}  // namespace

PhotoKind KindOfFile(std::string_view path, PhotoKinds kinds, PhotoListing listing) {
    const std::string_view name = NameOf(path);
    if (kinds == PhotoKinds::Classic) {
        if (!PassesClassicTest(path, listing))
            return PhotoKind::None;
        const PhotoKind named = KindOfExtension(name);
        return named == PhotoKind::None ? PhotoKind::Picture : named;
    }
    // AppleDouble files hold a Mac's resource forks beside the real file, under the real name.
    if (name.starts_with("._"))
        return PhotoKind::None;
    const PhotoKind kind = KindOfExtension(name);
    if (listing == PhotoListing::PhotoFolderSearch && kind == PhotoKind::Sidecar)
        return PhotoKind::None;
    return kind;
}

PhotoKinds PhotoKindsOf(std::string_view setting) {
    return setting == "classic" ? PhotoKinds::Classic : PhotoKinds::Modern;
}

const char* PhotoKindsText(PhotoKinds kinds) {
    return kinds == PhotoKinds::Classic ? "classic" : "modern";
}

}  // namespace snapkeep

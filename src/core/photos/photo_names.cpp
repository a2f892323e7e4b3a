#include "core/photos/photo_names.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace snapkeep {
namespace {

bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) {
        if (text.find(part) != std::string_view::npos)
            return true;
    }
    return false;
}

// The extensions compared against are ASCII, so upper-casing ASCII letters is all the comparison
// needs; bytes of multibyte UTF-8 characters are never touched and never match.
std::string UpperCaseAscii(std::string_view text) {
    std::string upper(text);
    for (char& character : upper) {
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
    }
    return upper;
}

}  // namespace

bool IsPhotoExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = UpperCaseAscii(std::string_view(path).substr(dot));
    static constexpr std::array<std::string_view, 5> kPhotoExtensions = {".JPG", ".TIF", ".RAW", ".GIF",
                                                                         ".MPG"};
    for (std::string_view photoExtension : kPhotoExtensions) {
        if (extension == photoExtension)
            return true;
    }
    return false;
}

bool IsCameraPhotoName(const std::string& fileName) {
    return ContainsAny(fileName, {"jpg", "JPG", "gif", "GIF", "mpg", "MPG"});
}

bool PassesPhotoFolderTest(const std::string& path) {
    return ContainsAny(path, {"jpg", "JPG", "gif", "GIF"});
}

bool IsCardTrashName(const std::string& name) {
    return name == ".Trash" || name == ".Trashes" || name.starts_with(".Trash-");
}

bool IsInCardTrash(const std::string& path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (IsCardTrashName(path.substr(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}

std::string_view FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace snapkeep

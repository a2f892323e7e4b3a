/*
 * Chooses output names for a batch: OutputNameFor derives a name from an input's, and
 * OutputNames::Take reserves it, numbering it when an input or an earlier output holds it. Names
 * are kept as normalised absolute paths, so "a/../IMG.jpg" and "IMG.jpg" in the working folder
 * count as one.
 */
#include "core/files/output_names.h"

#include <sys/stat.h>

#include <filesystem>

namespace snapkeep::files {
namespace {

std::string Key(const std::string& path) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    // absolute gives an empty path on failure, so the name is then normalised as given.
    return (absolute.empty() ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

bool ExistsOnDisk(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

std::string OutputNameFor(const std::string& path, const std::string& suffix) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return {};
    return path.substr(0, dot) + suffix;
}

OutputNames::OutputNames(const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs)
        m_taken.insert(Key(input));
}

std::string OutputNames::Take(const std::string& wanted) {
    if (m_taken.insert(Key(wanted)).second)
        return wanted;
    for (int number = 1;; ++number) {
        const std::string candidate = NumberedName(wanted, number);
        // Only a numbered name must also be free on disk; the wanted name is checked against the
        // batch alone.
        if (!ExistsOnDisk(candidate) && m_taken.insert(Key(candidate)).second)
            return candidate;
    }
}

std::string NumberedName(const std::string& path, int number) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    // A leading dot is not an extension: ("/p/.hidden", 1) gives "/p/.hidden_1".
    if (dot == std::string::npos || dot <= nameStart)
        dot = path.size();
    return path.substr(0, dot) + "_" + std::to_string(number) + path.substr(dot);
}

}  // namespace snapkeep::files

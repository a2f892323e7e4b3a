#pragma once

#include <QString>

#include <filesystem>

namespace snapkeep::testing {

// A path as the windows and their services take it.
inline QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace snapkeep::testing

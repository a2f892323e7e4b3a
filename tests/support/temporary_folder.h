#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace snapkeep::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at scope end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Writes a file below the folder (creating its parent folders) and returns its path.
    std::filesystem::path WriteFile(const std::filesystem::path& relative, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};

std::string ReadWholeFile(const std::filesystem::path& path);

// The names of the entries of a folder, sorted, hidden ones included.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);

// The folder of real camera JPEGs shared beside the checkout, or an empty path when it is absent.
std::filesystem::path CameraJpegFolder();

}  // namespace snapkeep::testing

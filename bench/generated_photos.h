#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace snapkeep::bench {

// The photos the image benchmarks run on: 4000 × 3000, quality 92, 4:2:0, the EXIF block first,
// as a 12 MP camera writes them; each has a picture of its own.
inline constexpr int kPhotoWidth = 4000;
inline constexpr int kPhotoHeight = 3000;

// Writes `count` such photos into the folder (DSC10000.JPG, DSC10001.JPG, …) and returns their
// paths; none when one cannot be written.
std::vector<std::string> WriteGeneratedPhotos(const std::filesystem::path& folder, int count);

}  // namespace snapkeep::bench

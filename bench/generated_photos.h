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

struct CameraPhotoOptions {
    // A 160 × 120 JPEG thumbnail in the EXIF block, as cameras store one.
    bool exifThumbnail = true;
    // How many different pictures there are; the rest repeat them, which times the same and is
    // made far quicker than hundreds of different 12 MP pictures.
    int distinct = 8;
};

// Writes `count` photos of the same size as camera photos (the EXIF block first, with or without
// a thumbnail) and returns their paths; none when one cannot be written.
std::vector<std::string> WriteCameraPhotos(const std::filesystem::path& folder, int count,
                                           const CameraPhotoOptions& options);

}  // namespace snapkeep::bench

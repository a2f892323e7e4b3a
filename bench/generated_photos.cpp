/*
 * Writes generated JPEG photos into a folder and returns their paths, for the benchmarks to read.
 * WriteGeneratedPhotos encodes a separate picture for every index, while WriteCameraPhotos encodes
 * at most `distinct` pictures, optionally with a 160 × 120 thumbnail, and writes copies of them in
 * turn. Both create the folder first, write each file through WritePhoto, and return an empty list
 * as soon as one write fails.
 */
#include "generated_photos.h"

#include <algorithm>
#include <fstream>

#include "support/jpeg_fixture.h"

namespace snapkeep::bench {
namespace {

// Writes the nth photo of a folder as DSC1000n.JPG and adds its path; false when it could not be written.
bool WritePhoto(const std::filesystem::path& folder, int index, const std::string& jpeg, std::vector<std::string>& paths) {
    const std::filesystem::path path = folder / ("DSC" + std::to_string(10000 + index) + ".JPG");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
    out.close();
    // Checked after close, so a failed open, write or final flush all count; the path is added
    // only on success.
    if (!out)
        return false;
    paths.push_back(path.string());
    return true;
}

}  // namespace

std::vector<std::string> WriteGeneratedPhotos(const std::filesystem::path& folder, int count) {
    std::error_code error;
    // The error is ignored: a folder that could not be made shows up as the first failed write.
    std::filesystem::create_directories(folder, error);
    std::vector<std::string> paths;
    for (int index = 0; index < count; ++index) {
        const testing::RgbPicture picture =
            testing::PhotoLikePicture(kPhotoWidth, kPhotoHeight, static_cast<unsigned>(index + 1));
        if (!WritePhoto(folder, index, testing::EncodeExifFirstJpeg(picture, 92), paths))
            return {};
    }
    return paths;
}

std::vector<std::string> WriteCameraPhotos(const std::filesystem::path& folder, int count,
                                           const CameraPhotoOptions& options) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<std::string> pictures;
    // Encodes min(count, max(1, distinct)) pictures: count 8 and distinct 3 give 3, and distinct 0
    // still gives 1, so the list is empty only when count is 0 or less and the loop below never
    // runs.
    for (int index = 0; index < std::min(count, std::max(1, options.distinct)); ++index) {
        const testing::RgbPicture picture =
            testing::PhotoLikePicture(kPhotoWidth, kPhotoHeight, static_cast<unsigned>(index + 1));
        const testing::RgbPicture thumbnail = options.exifThumbnail
                                                  ? testing::PhotoLikePicture(160, 120, static_cast<unsigned>(index + 1))
                                                  : testing::RgbPicture{};
        pictures.push_back(testing::EncodeCameraJpeg(picture, thumbnail, 1, 92));
    }
    std::vector<std::string> paths;
    for (int index = 0; index < count; ++index) {
        // Reuses pictures in turn: with 3 pictures, photo 5 gets picture 5 % 3 = 2, yet is still
        // written under its own name, DSC10005.JPG.
        if (!WritePhoto(folder, index, pictures[static_cast<std::size_t>(index) % pictures.size()], paths))
            return {};
    }
    return paths;
}

}  // namespace snapkeep::bench

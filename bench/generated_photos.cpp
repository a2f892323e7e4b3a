#include "generated_photos.h"

#include <fstream>

#include "support/jpeg_fixture.h"

namespace snapkeep::bench {

std::vector<std::string> WriteGeneratedPhotos(const std::filesystem::path& folder, int count) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<std::string> paths;
    for (int index = 0; index < count; ++index) {
        const std::filesystem::path path = folder / ("DSC" + std::to_string(10000 + index) + ".JPG");
        const testing::RgbPicture picture =
            testing::PhotoLikePicture(kPhotoWidth, kPhotoHeight, static_cast<unsigned>(index + 1));
        const std::string jpeg = testing::EncodeExifFirstJpeg(picture, 92);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
        out.close();
        if (!out)
            return {};
        paths.push_back(path.string());
    }
    return paths;
}

}  // namespace snapkeep::bench

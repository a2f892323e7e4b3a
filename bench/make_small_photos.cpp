// Writes small camera-like photos for the scripts that time whole commands: a JPEG shell whose
// EXIF block holds make, model, a shooting date and two exposure values, padded to about 4.5 KB,
// 100 to a folder as a card holds them.
//   make-small-photos FOLDER COUNT
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/exif/exif_types.h"
#include "support/exif_builder.h"

namespace {

constexpr int kPhotosPerFolder = 100;

std::string SmallPhoto(int number) {
    char dateTime[32];
    std::snprintf(dateTime, sizeof dateTime, "20%02d:%02d:%02d 12:34:%02d", 10 + number % 20, 1 + number % 12,
                  1 + number % 28, number % 60);
    using snapkeep::testing::Ifd;
    return snapkeep::testing::ExifBuilder()
               .AddAscii(Ifd::Ifd0, snapkeep::exif::kTagMake, "Maker")
               .AddAscii(Ifd::Ifd0, snapkeep::exif::kTagModel, "Camera")
               .AddAscii(Ifd::Ifd0, snapkeep::exif::kTagDateTime, dateTime)
               .AddRational(Ifd::Exif, snapkeep::exif::kTagExposureTime, 1, 125)
               .AddRational(Ifd::Exif, snapkeep::exif::kTagFNumber, 28, 10)
               .BuildJpeg() +
           std::string(4096, static_cast<char>(number));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: make-small-photos FOLDER COUNT\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const int count = std::atoi(argv[2]);
    for (int number = 0; number < count; ++number) {
        char relative[64];
        std::snprintf(relative, sizeof relative, "%03dCANON/IMG_%05d.JPG", 100 + number / kPhotosPerFolder, number);
        const std::filesystem::path path = root / relative;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream file(path, std::ios::binary);
        file << SmallPhoto(number);
        if (!file.flush()) {
            std::fprintf(stderr, "make-small-photos: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

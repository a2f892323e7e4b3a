// Writes the image benchmarks' generated photos into a folder, for the scripts that time whole
// commands: make-bench-photos FOLDER [COUNT] [--camera] (40 when no count is given).
// With --camera the photos are written as cameras write them, with a 160 × 120 EXIF thumbnail,
// and eight different pictures repeat.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "generated_photos.h"

int main(int argc, char** argv) {
    bool camera = false;
    const char* folder = nullptr;
    const char* countText = nullptr;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--camera") == 0)
            camera = true;
        else if (folder == nullptr)
            folder = argv[index];
        else if (countText == nullptr)
            countText = argv[index];
        else {
            folder = nullptr;  // too many arguments
            break;
        }
    }
    if (folder == nullptr) {
        std::fprintf(stderr, "usage: make-bench-photos FOLDER [COUNT] [--camera]\n");
        return 2;
    }
    const int count = countText != nullptr ? std::atoi(countText) : 40;
    if (count <= 0) {
        std::fprintf(stderr, "make-bench-photos: COUNT must be a positive number\n");
        return 2;
    }
    const bool written = camera ? !snapkeep::bench::WriteCameraPhotos(folder, count, {}).empty()
                                : !snapkeep::bench::WriteGeneratedPhotos(folder, count).empty();
    if (!written) {
        std::fprintf(stderr, "make-bench-photos: cannot write the photos into %s\n", folder);
        return 1;
    }
    return 0;
}

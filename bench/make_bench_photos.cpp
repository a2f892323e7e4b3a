// Writes the image benchmarks' generated photos into a folder, for the scripts that time whole
// commands: make-bench-photos FOLDER [COUNT] (40 when no count is given).
#include <cstdio>
#include <cstdlib>

#include "generated_photos.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make-bench-photos FOLDER [COUNT]\n");
        return 2;
    }
    const int count = argc == 3 ? std::atoi(argv[2]) : 40;
    if (count <= 0) {
        std::fprintf(stderr, "make-bench-photos: COUNT must be a positive number\n");
        return 2;
    }
    if (snapkeep::bench::WriteGeneratedPhotos(argv[1], count).empty()) {
        std::fprintf(stderr, "make-bench-photos: cannot write the photos into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

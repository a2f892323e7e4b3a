// The library tools' core jobs: the organize analysis (scan and shooting dates) of 5,000 small
// photos, the duplicate search by name over 100,000 paths, and by name and EXIF over 5,000
// photos of which 5% are repeats.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/exif/exif_types.h"
#include "core/library/duplicates.h"
#include "core/library/organize.h"
#include "support/exif_builder.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using testing::ExifBuilder;
using testing::Ifd;

constexpr int kPhotos = 5000;
constexpr int kPhotosPerFolder = 100;
// Photos 0, 20, 40, … get a second copy: 5,000 / 20 = 250 repeats, so the library holds 5,250
// files.
constexpr int kRepeatEvery = 20;  // 5%

// The EXIF date follows from the number: number 23 gives "2013:06:13 12:34:33". The same number
// always builds the same bytes, so a repeat copy matches its first copy in name and EXIF.
std::string SmallPhoto(int number) {
    const std::string dateTime =
        "20" + std::to_string(10 + number % 20) + ":0" + std::to_string(1 + number % 9) + ":1" +
        std::to_string(number % 10) + " 12:34:" + std::to_string(10 + number % 50);
    return ExifBuilder()
               .AddAscii(Ifd::Ifd0, exif::kTagMake, "Maker")
               .AddAscii(Ifd::Ifd0, exif::kTagModel, "Camera")
               .AddAscii(Ifd::Ifd0, exif::kTagDateTime, dateTime)
               .AddRational(Ifd::Exif, exif::kTagExposureTime, 1, 125)
               .AddRational(Ifd::Exif, exif::kTagFNumber, 28, 10)
               .BuildJpeg() +
           std::string(4096, '\0');
}

// 5,000 photos in 50 folders; every 20th is imported a second time into a folder of its own.
struct Library {
    Library() {
        for (int number = 0; number < kPhotos; ++number) {
            const std::string name = "DSC" + std::to_string(10000 + number) + ".JPG";
            // 100 photos a folder, day0 to day49: photo 4321 is written as day43/DSC14321.JPG.
            const std::string folder = "day" + std::to_string(number / kPhotosPerFolder);
            const std::string photo = SmallPhoto(number);
            paths.push_back(root.WriteFile(folder + "/" + name, photo).string());
            if (number % kRepeatEvery == 0)
                paths.push_back(root.WriteFile("again/" + name, photo).string());
        }
    }
    testing::TemporaryFolder root;
    std::vector<std::string> paths;
};

// Built on the first call, which each benchmark makes before its timed loop, so writing the files
// is never timed and the two benchmarks share one library.
Library& TheLibrary() {
    static Library library;
    return library;
}

void BM_OrganizeAnalysis5000(benchmark::State& state) {
    Library& library = TheLibrary();
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyzeForOrganize(library.root.Path().string(), PhotoKinds::Modern));
}
BENCHMARK(BM_OrganizeAnalysis5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindDuplicatesByName100000(benchmark::State& state) {
    // The paths are built outside the timed loop. number % 95000 makes numbers 95000 to 99999
    // reuse the names of 0 to 4999: 95007 and 7 are both DSC7.JPG, in different folders, so 5,000
    // names appear twice.
    std::vector<std::string> paths;
    for (int number = 0; number < 100000; ++number)
        paths.push_back("/nowhere/Snapkeep/2004年/" + std::to_string(number % 12 + 1) + "月/" +
                        std::to_string(number / 1000) + "日/DSC" + std::to_string(number % 95000) + ".JPG");
    for (auto _ : state)
        benchmark::DoNotOptimize(FindDuplicates(paths, DuplicateRule::NameOnly));
}
BENCHMARK(BM_FindDuplicatesByName100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindDuplicatesByExif5000(benchmark::State& state) {
    Library& library = TheLibrary();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindDuplicates(library.paths, DuplicateRule::NameAndExif));
}
BENCHMARK(BM_FindDuplicatesByExif5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace snapkeep

BENCHMARK_MAIN();

// The core's thumbnail loader on generated 12 MP camera photos (4000 × 3000, quality 92, the EXIF
// block first), for a cell of 128 pixels: from the camera's 160 × 120 EXIF thumbnail, and from
// the photo itself decoded at 1/8 (a photo without one). The processor time per thumbnail is the
// figure to read on a busy machine; the folder view's workers run one such job per processor.
// SNAPKEEP_BENCH_PHOTOS photos of each kind (8 when unset).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/image/thumbnail_loader.h"
#include "generated_photos.h"
#include "shared_figures.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

int PhotoCount() { return bench::BenchPhotoCount(8); }

void LoadEach(benchmark::State& state, bool exifThumbnail, ThumbnailSource expected) {
    testing::TemporaryFolder folder;
    bench::CameraPhotoOptions options;
    options.exifThumbnail = exifThumbnail;
    options.distinct = PhotoCount();
    const std::vector<std::string> photos = bench::WriteCameraPhotos(folder.Path(), PhotoCount(), options);
    if (photos.empty()) {
        state.SkipWithError("cannot write the photos");
        return;
    }
    for (auto _ : state) {
        for (const std::string& photo : photos) {
            const Thumbnail thumbnail = LoadThumbnail(photo, 128);
            if (thumbnail.error || thumbnail.source != expected) {
                state.SkipWithError("no thumbnail, or not from the expected source");
                return;
            }
            benchmark::DoNotOptimize(thumbnail.image.rgb.data());
        }
    }
    state.counters["per_photo"] = benchmark::Counter(static_cast<double>(photos.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void FromExifThumbnail(benchmark::State& state) {
    LoadEach(state, true, ThumbnailSource::ExifThumbnail);
}
BENCHMARK(FromExifThumbnail)->Unit(benchmark::kMillisecond);

void FromScaledDecode(benchmark::State& state) {
    LoadEach(state, false, ThumbnailSource::ScaledDecode);
}
BENCHMARK(FromScaledDecode)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace snapkeep

BENCHMARK_MAIN();

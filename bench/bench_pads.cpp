// The pads' work on generated 4000 × 3000 photos (quality 92, 4:2:0, EXIF block first):
//   drop     the shrink pad's drop of the whole set at 1/2, quality 60, on the batch runner (both
//            processors), without and with the default colour adjustment; beside it the same
//            files shrunk by `vips resize IN OUT[Q=60] 0.5` one after the other (libvips threads
//            each of them itself) and two at a time, when libvips-tools is installed
//   retouch  the retouch window's re-render after a slider is let go: the effect over a photo
//            decoded at 1/2 and the preview scaled for the window's frame
// The number of photos is SNAPKEEP_BENCH_PHOTOS (50 when unset).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/image/photo_image.h"
#include "core/jobs/shrink_photos.h"
#include "generated_photos.h"
#include "pads/brushwork_preview.h"
#include "shared_figures.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

namespace fs = std::filesystem;
using bench::CpuSeconds;

// The retouch window's preview frame at the dialog font's usual size.
constexpr int kPreviewWidth = 694;
constexpr int kPreviewHeight = 520;

struct PhotoSet {
    testing::TemporaryFolder folder;
    std::vector<std::string> photos;
    fs::path output;
};

PhotoSet* g_set = nullptr;

int PhotoCount() { return bench::BenchPhotoCount(50); }

// Processor time per photo as well as wall time: on a busy machine wall time says little.
void ReportPerPhoto(benchmark::State& state, double cpuSeconds) {
    const double photos = static_cast<double>(g_set->photos.size());
    state.counters["photos"] = photos;
    state.counters["cpu_per_photo_s"] = cpuSeconds / (static_cast<double>(state.iterations()) * photos);
    state.counters["per_photo"] =
        benchmark::Counter(photos, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RemoveOutputs() {
    for (const fs::directory_entry& entry : fs::directory_iterator(g_set->output))
        fs::remove(entry.path());
}

void BM_ShrinkPadDrop(benchmark::State& state) {
    ShrinkRequest request;
    request.denominator = 2;
    request.quality = 60;
    if (state.range(0) != 0)
        request.colour = ColorAdjustment{0, 40, 10};
    request.outputFolder = g_set->output.string();
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        state.PauseTiming();
        RemoveOutputs();
        state.ResumeTiming();
        ShrinkPhotos(g_set->photos, request, [&state](PhotoJobResult&& result) {
            if (result.error)
                state.SkipWithError("a photo was not shrunk");
        });
    }
    ReportPerPhoto(state, CpuSeconds(RUSAGE_SELF) - cpuBefore);
}
BENCHMARK(BM_ShrinkPadDrop)->ArgName("color")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// `vips resize` on every photo, `parallel` at a time.
void BM_VipsResize(benchmark::State& state) {
    const int parallel = static_cast<int>(state.range(0));
    std::string list;
    for (const std::string& photo : g_set->photos)
        list += photo + "\n";
    const fs::path listFile = g_set->folder.WriteFile("photos.txt", list);
    const std::string command = "xargs -P " + std::to_string(parallel) + " -I{} sh -c 'vips resize \"$1\" \"" +
                                g_set->output.string() + "/$(basename \"$1\" .JPG)v.jpg[Q=60]\" 0.5' sh {} < '" +
                                listFile.string() + "'";
    const double cpuBefore = CpuSeconds(RUSAGE_CHILDREN);
    for (auto _ : state) {
        state.PauseTiming();
        RemoveOutputs();
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("vips failed");
    }
    ReportPerPhoto(state, CpuSeconds(RUSAGE_CHILDREN) - cpuBefore);
}

// A slider let go on the retouch window: the effect once over the source, then the preview.
void BM_RetouchRerender(benchmark::State& state) {
    CPhotoImage picture;
    if (picture.LoadJpeg(g_set->photos.front(), 2)) {
        state.SkipWithError("decode failed");
        return;
    }
    picture.SetEffectKind(static_cast<int>(state.range(0)));
    (void)picture.SetEffectParams(50, 50, 0);
    picture.SetFrameKind(3);
    picture.SetGlassKind(1);
    picture.SetGlassDepth(50);
    const QRect target(0, 0, kPreviewWidth, kPreviewHeight);
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        picture.ApplyEffect();
        const QImage shown = pads::ScaledPreview(
            picture.Work(), pads::PreviewPlacement(QSize(picture.Width(), picture.Height()), target).size());
        benchmark::DoNotOptimize(shown.constBits());
    }
    state.counters["MP"] = static_cast<double>(picture.Width()) * picture.Height() / 1e6;
    // Every thread's processor time (the smooth scaling has helpers of its own), per re-render.
    state.counters["process_cpu_ms"] = (CpuSeconds(RUSAGE_SELF) - cpuBefore) * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RetouchRerender)
    ->ArgName("kind")
    ->DenseRange(EffectSharpen, EffectGlass)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The preview's part of the re-render alone.
void BM_PreviewScale(benchmark::State& state) {
    CPhotoImage picture;
    if (picture.LoadJpeg(g_set->photos.front(), 2)) {
        state.SkipWithError("decode failed");
        return;
    }
    const QRect target(0, 0, kPreviewWidth, kPreviewHeight);
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        const QImage shown = pads::ScaledPreview(
            picture.Source(), pads::PreviewPlacement(QSize(picture.Width(), picture.Height()), target).size());
        benchmark::DoNotOptimize(shown.constBits());
    }
    state.counters["process_cpu_ms"] = (CpuSeconds(RUSAGE_SELF) - cpuBefore) * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PreviewScale)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace snapkeep

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    snapkeep::g_set = new snapkeep::PhotoSet;
    snapkeep::g_set->output = snapkeep::g_set->folder.Path() / "out";
    std::filesystem::create_directories(snapkeep::g_set->output);
    snapkeep::g_set->photos = snapkeep::bench::WriteGeneratedPhotos(snapkeep::g_set->folder.Path(),
                                                                    snapkeep::PhotoCount());
    if (snapkeep::g_set->photos.empty()) {
        std::fprintf(stderr, "bench_pads: cannot write the generated photos\n");
        return 1;
    }
    // The comparison runs only where libvips-tools is installed.
    if (std::system("command -v vips >/dev/null 2>&1") == 0) {
        benchmark::RegisterBenchmark("BM_VipsResize", snapkeep::BM_VipsResize)
            ->ArgName("parallel")
            ->Arg(1)
            ->Arg(2)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    } else {
        std::fprintf(stderr, "bench_pads: vips is not installed (libvips-tools): no comparison\n");
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete snapkeep::g_set;
    return 0;
}

// The image engine on generated 4000 × 3000 photos (quality 92, 4:2:0, EXIF block first), beside
// the Debian tools doing the same jobs on the same files in the same run:
//   shrink   `djpeg -scale 1/2 -dct fast -nosmooth | cjpeg -quality 60`
//   rotate   `jpegtran -copy all -rotate 90`
// Every batch benchmark handles the whole set of photos once per iteration. The number of photos
// is SNAPKEEP_BENCH_PHOTOS (40 when unset). Effects are timed per megapixel on one photo decoded
// at 1/2, as the retouch window shows it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/image/jpeg_transformer.h"
#include "core/image/photo_image.h"
#include "generated_photos.h"
#include "shared_figures.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

namespace fs = std::filesystem;
using bench::CpuSeconds;

// The photos and the output folder share one temporary folder. Every batch benchmark writes its
// results under output.
struct PhotoSet {
    testing::TemporaryFolder folder;
    std::vector<std::string> photos;
    fs::path output;
};

// Created by GeneratePhotos and deleted at the end of main.
PhotoSet* g_set = nullptr;

// 40 photos unless SNAPKEEP_BENCH_PHOTOS says otherwise.
int PhotoCount() { return bench::BenchPhotoCount(40); }

void GeneratePhotos() {
    g_set = new PhotoSet;
    g_set->output = g_set->folder.Path() / "out";
    fs::create_directories(g_set->output);
    // An empty list means the photos could not be written. main checks for this before running
    // anything.
    g_set->photos = bench::WriteGeneratedPhotos(g_set->folder.Path(), PhotoCount());
}

// The megapixels of the whole set. For 40 photos of 4000 × 3000 this is 480.
double SetMegapixels() { return static_cast<double>(bench::kPhotoWidth) * bench::kPhotoHeight * g_set->photos.size() / 1e6; }

// Processor time per photo (user and system) of this process or of the tools it ran: on a busy
// machine wall time says little, so both are given.
void ReportCpuPerPhoto(benchmark::State& state, const char* name, double seconds) {
    // For example, 20 s of processor time over one iteration of 40 photos gives 0.5 s per photo.
    state.counters[name] = seconds / (static_cast<double>(state.iterations()) * g_set->photos.size());
}

void ReportPerPhoto(benchmark::State& state) {
    state.counters["photos"] = static_cast<double>(g_set->photos.size());
    // The inverted rate turns photos per second into seconds per photo. For example, 40 photos in
    // 2 s per iteration reads 0.05 s.
    state.counters["per_photo"] = benchmark::Counter(static_cast<double>(g_set->photos.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

std::string OutputFor(const std::string& photo, const char* suffix) {
    // The source's stem plus a suffix each benchmark picks for itself. With different suffixes,
    // the benchmarks do not overwrite each other's results.
    return (g_set->output / (fs::path(photo).stem().string() + suffix)).string();
}

bool ToolAvailable(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Each iteration runs the whole script in one shell. Processor time is taken from waited-for
// children, which includes the tools the shell ran and waited for.
void RunToolScript(benchmark::State& state, const fs::path& script) {
    const double cpuBefore = CpuSeconds(RUSAGE_CHILDREN);
    for (auto _ : state) {
        if (std::system(("sh '" + script.string() + "'").c_str()) != 0)
            state.SkipWithError("a tool failed");
    }
    ReportCpuPerPhoto(state, "cpu_per_photo_s", CpuSeconds(RUSAGE_CHILDREN) - cpuBefore);
    ReportPerPhoto(state);
}

void BM_Decode(benchmark::State& state) {
    const int denominator = static_cast<int>(state.range(0));
    CPhotoImage image;
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        for (const std::string& photo : g_set->photos) {
            // LoadJpeg returns true on failure. The denominator scales the decode, as in 1/1, 1/2
            // or 1/8.
            if (image.LoadJpeg(photo, denominator))
                state.SkipWithError("decode failed");
        }
    }
    ReportCpuPerPhoto(state, "cpu_per_photo_s", CpuSeconds(RUSAGE_SELF) - cpuBefore);
    // The counter uses the source megapixels whatever the scale, so the three decodes compare on
    // the same basis.
    state.counters["source_MP_per_s"] =
        benchmark::Counter(SetMegapixels(), benchmark::Counter::kIsIterationInvariantRate);
    ReportPerPhoto(state);
}
// Iterations(1) means one pass over the set per benchmark.
BENCHMARK(BM_Decode)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The shrink pad's job: decode at 1/2, encode at quality 60, optionally colour-adjusted with the
// default settings (saturation +40 %, lightness +10 %).
void BM_Shrink(benchmark::State& state) {
    const bool colour = state.range(0) != 0;
    const ColorAdjustment adjustment{0, 40, 10};
    CPhotoImage image;
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        for (const std::string& photo : g_set->photos) {
            // If the decode fails, the save is skipped by short-circuit. Either failure marks the
            // run.
            if (image.LoadJpeg(photo, 2) ||
                image.SaveJpeg(OutputFor(photo, "s.jpg"), 60, image.Source(), colour ? &adjustment : nullptr))
                state.SkipWithError("shrink failed");
        }
    }
    ReportCpuPerPhoto(state, "cpu_per_photo_s", CpuSeconds(RUSAGE_SELF) - cpuBefore);
    ReportPerPhoto(state);
}
BENCHMARK(BM_Shrink)->ArgName("color")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ShrinkDjpegCjpeg(benchmark::State& state) {
    if (!ToolAvailable("djpeg") || !ToolAvailable("cjpeg")) {
        state.SkipWithError("djpeg/cjpeg not installed (libjpeg-turbo-progs)");
        return;
    }
    std::string script;
    // The script is built before timing starts, so only the tools' work is measured.
    for (const std::string& photo : g_set->photos)
        script += "djpeg -scale 1/2 -dct fast -nosmooth '" + photo + "' | cjpeg -quality 60 > '" +
                  OutputFor(photo, "t.jpg") + "'\n";
    RunToolScript(state, g_set->folder.WriteFile("shrink.sh", script));
}
BENCHMARK(BM_ShrinkDjpegCjpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Rotate90(benchmark::State& state) {
    CJpegTransformer transformer;
    // Each rotation is checked through the error field of its result.
    transformer.SetKeepOriginal(true);
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        for (const std::string& photo : g_set->photos) {
            if (transformer.Rotate90(photo, OutputFor(photo, "r.jpg")).error)
                state.SkipWithError("rotation failed");
        }
    }
    ReportCpuPerPhoto(state, "cpu_per_photo_s", CpuSeconds(RUSAGE_SELF) - cpuBefore);
    ReportPerPhoto(state);
}
BENCHMARK(BM_Rotate90)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Jpegtran(benchmark::State& state) {
    if (!ToolAvailable("jpegtran")) {
        state.SkipWithError("jpegtran not installed (libjpeg-turbo-progs)");
        return;
    }
    std::string script;
    for (const std::string& photo : g_set->photos)
        script += "jpegtran -copy all -rotate 90 -outfile '" + OutputFor(photo, "j.jpg") + "' '" + photo + "'\n";
    RunToolScript(state, g_set->folder.WriteFile("rotate.sh", script));
}
BENCHMARK(BM_Jpegtran)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One effect over a 2000 × 1500 picture; the counter gives the time per megapixel.
void BM_Effect(benchmark::State& state) {
    CPhotoImage image;
    // Decoded at 1/2, a 4000 × 3000 photo gives 2000 × 1500.
    if (image.LoadJpeg(g_set->photos.front(), 2)) {
        state.SkipWithError("decode failed");
        return;
    }
    // The kind and the frame come from the arguments. The HSV and glass settings are given every
    // time, whichever kind runs.
    image.SetEffectKind(static_cast<int>(state.range(0)));
    image.SetEffectParams(50, 50, 0);
    image.SetHsvAdjustment({30, 40, 10});
    image.SetFrameKind(static_cast<int>(state.range(1)));
    image.SetGlassKind(1);
    image.SetGlassDepth(50);
    for (auto _ : state)
        image.ApplyEffect();
    // For example, 2000 × 1500 is 3 MP, so 30 ms per ApplyEffect reads 10 ms per megapixel.
    const double megapixels = static_cast<double>(image.Width()) * image.Height() / 1e6;
    state.counters["per_MP"] = benchmark::Counter(megapixels, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_Effect)
    ->ArgNames({"kind", "frame"})
    ->Args({EffectSharpen, 0})
    ->Args({EffectPencil, 0})
    ->Args({EffectSoft, 0})
    ->Args({EffectHsv, 0})
    ->Args({EffectAutoLevel, 0})
    ->Args({EffectFrame, 1})
    ->Args({EffectFrame, 3})
    ->Args({EffectFrame, 5})
    ->Args({EffectFrame, 7})
    ->Args({EffectGlass, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace snapkeep

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // An unknown flag ends the program before any photo is written.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    snapkeep::GeneratePhotos();
    // Without photos, every benchmark would divide by zero photos or read past an empty list, so
    // the program stops here.
    if (snapkeep::g_set->photos.empty()) {
        std::fprintf(stderr, "bench_image: cannot write the generated photos\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete snapkeep::g_set;
    return 0;
}

// A 24-megapixel photo (6000 × 4000, quality 92, 4:2:0, the EXIF block first, as a camera writes
// it) shown fitted in the picture pane: from the page being loaded until the photo is drawn. The
// pane reads the photo at the decoder's scale it needs. Beside it, the same photo read whole by
// Qt's image reader and shrunk to the same size, as a pane without scaled decoding would.
// Panes: 1280 × 800 and 1920 × 1080. Runs on the offscreen platform.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <QImageReader>
#include <QTimer>

#include <cstdio>
#include <fstream>

#include "platform/photo_page.h"
#include "platform/photo_page_view.h"
#include "support/jpeg_fixture.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

struct Photo {
    testing::TemporaryFolder folder;
    QString path;
};

Photo* g_photo = nullptr;

bool WritePhoto() {
    g_photo = new Photo;
    const std::string jpeg = testing::EncodeExifFirstJpeg(testing::PhotoLikePicture(6000, 4000, 7), 92);
    const std::filesystem::path path = g_photo->folder.Path() / "DSC24000.JPG";
    std::ofstream out(path, std::ios::binary);
    out.write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
    out.close();
    g_photo->path = QString::fromStdString(path.string());
    return static_cast<bool>(out);
}

// Processor time of the whole process (every thread, user and system): on a busy machine wall
// time says little.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void ReportProcessCpu(benchmark::State& state, double startSeconds) {
    if (state.iterations() > 0)
        state.counters["process_cpu_ms"] = (ProcessCpuSeconds() - startSeconds) * 1000 / static_cast<double>(state.iterations());
}

platform::PhotoPage FittedPage() {
    return *platform::ParsePhotoPage(platform::PhotoPageLocation(platform::PhotoPageTemplate::FitWidth, g_photo->path));
}

void PaneShowsPhotoFitted(benchmark::State& state) {
    platform::PhotoPageView view;
    view.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    view.show();
    QCoreApplication::processEvents();
    const platform::PhotoPage page = FittedPage();
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&view, &platform::PhotoPageView::PhotoLoaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        view.LoadPage(page);
        loop.exec();
        view.viewport()->repaint();
        if (view.ShownImage().isNull()) {
            state.SkipWithError("the photo was not read");
            break;
        }
    }
    ReportProcessCpu(state, cpuStart);
    state.counters["read_width"] = view.ShownImage().width();
    state.counters["drawn_width"] = view.Layout().imageRect.width();
}
BENCHMARK(PaneShowsPhotoFitted)->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

void WholeReadAndShrink(benchmark::State& state) {
    const QSize drawn(static_cast<int>(state.range(0)) - 16, static_cast<int>((state.range(0) - 16) * 4000 / 6000));
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        QImageReader reader(g_photo->path);
        reader.setAutoTransform(true);
        const QImage whole = reader.read();
        const QImage shown = whole.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (shown.isNull()) {
            state.SkipWithError("the photo was not read");
            break;
        }
        benchmark::DoNotOptimize(shown.constBits());
    }
    ReportProcessCpu(state, cpuStart);
}
BENCHMARK(WholeReadAndShrink)->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace snapkeep

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's reader refuses more than 128 MB by default; the whole 24 MP photo takes 96 MB.
    QImageReader::setAllocationLimit(1024);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!snapkeep::WritePhoto()) {
        std::fprintf(stderr, "bench_photo_pane: cannot write the generated photo\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete snapkeep::g_photo;
    return 0;
}

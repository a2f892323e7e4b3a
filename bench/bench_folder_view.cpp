// The folder view's thumbnails on a folder of generated 12 MP photos (4000 × 3000, quality 92,
// without EXIF thumbnails, so every thumbnail is decoded), in a pane of 1000 × 700 as the main
// window shows it, with the shared disk cache in a folder of its own:
//   first_screen_s     from the navigation until every picture of the first screen shows its thumbnail
//   all_s              until every picture has its thumbnail (each one then is in the disk cache)
//   longest_block_ms   the longest the user-interface thread went without serving its event loop
//                      meanwhile (a 5 ms timer notes the gaps between its ticks); on a busy machine
//                      this includes waiting for a processor
//   longest_busy_ms    the most processor time the user-interface thread spent between two ticks:
//                      the part of a block that is the program's own work
//   cpu_per_photo_ms   the processor time of the whole process per photo, all threads: what the
//                      first visit costs on an idle machine is about photos × this / processors
//   again_*            the same folder in a fresh view, as after a new start of the program: every
//                      thumbnail from the disk cache
//   vips_s, vips_ratio a loop of `vipsthumbnail -s 160` over the same files, and vips_s / all_s
//                      (when vipsthumbnail, Debian package libvips-tools, is installed)
// The number of photos is SNAPKEEP_BENCH_PHOTOS (500 when unset). Each figure is one run: on a
// busy machine, run it again rather than trusting one number.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QListView>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "browser/thumbnail_folder_model.h"
#include "generated_photos.h"
#include "platform/browser_control.h"
#include "shared_figures.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

namespace fs = std::filesystem;

int PhotoCount() { return bench::BenchPhotoCount(500); }

struct Visit {
    double firstScreen = -1;
    double all = -1;
    double longestBlockMs = 0;
    double longestBusyMs = 0;
};

double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Whether every picture the grid shows now has its thumbnail.
bool FirstScreenShown(const platform::BrowserControl& browser) {
    const QListView* grid = browser.FolderView();
    const QRect area = grid->viewport()->rect();
    const QAbstractItemModel* model = grid->model();
    bool anyVisible = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (!grid->visualRect(index).intersects(area)) {
            if (anyVisible)
                break;
            continue;
        }
        anyVisible = true;
        if (model->data(index, Qt::DecorationRole).typeId() != QMetaType::QImage)
            return false;
    }
    return anyVisible;
}

Visit VisitFolder(const QString& folder, const QString& cacheRoot) {
    platform::BrowserControl browser;
    auto* model = new ThumbnailFolderModel(128, ThumbnailDiskCache(cacheRoot));
    browser.SetFolderModel(model);
    browser.resize(1000, 700);
    browser.show();
    QApplication::processEvents();

    Visit visit;
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(5);
    qint64 lastTick = 0;
    double lastCpu = ThreadCpuMs();
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double cpu = ThreadCpuMs();
        visit.longestBlockMs = std::max(visit.longestBlockMs, (now - lastTick) / 1e6 - 5.0);
        visit.longestBusyMs = std::max(visit.longestBusyMs, cpu - lastCpu);
        lastTick = now;
        lastCpu = cpu;
    });
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&] {
        if (visit.firstScreen < 0 && FirstScreenShown(browser))
            visit.firstScreen = clock.nsecsElapsed() / 1e9;
    });
    QObject::connect(model, &ThumbnailFolderModel::AllThumbnailsLoaded, [&] {
        visit.all = clock.nsecsElapsed() / 1e9;
        // Everything may have come at once from memory, before the grid was laid out.
        if (visit.firstScreen < 0)
            visit.firstScreen = visit.all;
        loop.quit();
    });
    QTimer::singleShot(300'000, &loop, &QEventLoop::quit);
    clock.start();
    ticks.start();
    browser.Navigate(folder);
    loop.exec();
    return visit;
}

bool VipsAvailable() {
    return std::system("command -v vipsthumbnail >/dev/null 2>&1") == 0;
}

void FolderView(benchmark::State& state) {
    testing::TemporaryFolder work;
    const fs::path photos = work.Path() / "photos";
    bench::CameraPhotoOptions options;
    options.exifThumbnail = false;
    if (bench::WriteCameraPhotos(photos, PhotoCount(), options).empty()) {
        state.SkipWithError("cannot write the photos");
        return;
    }
    const QString folder = QString::fromStdString(photos.string());
    int run = 0;
    for (auto _ : state) {
        const QString cache = QString::fromStdString((work.Path() / ("cache" + std::to_string(run++))).string());
        const double cpuBefore = ProcessCpuMs();
        const Visit first = VisitFolder(folder, cache);
        const double cpuOfFirst = ProcessCpuMs() - cpuBefore;
        const Visit again = VisitFolder(folder, cache);
        if (first.all < 0 || again.all < 0) {
            state.SkipWithError("the thumbnails did not all come within five minutes");
            return;
        }
        state.SetIterationTime(first.all);
        state.counters["photos"] = PhotoCount();
        state.counters["first_screen_s"] = first.firstScreen;
        state.counters["all_s"] = first.all;
        state.counters["longest_block_ms"] = first.longestBlockMs;
        state.counters["longest_busy_ms"] = first.longestBusyMs;
        state.counters["cpu_per_photo_ms"] = cpuOfFirst / PhotoCount();
        state.counters["again_first_screen_s"] = again.firstScreen;
        state.counters["again_all_s"] = again.all;
        state.counters["again_longest_block_ms"] = again.longestBlockMs;
        state.counters["again_longest_busy_ms"] = again.longestBusyMs;
    }
    if (!VipsAvailable()) {
        state.SetLabel("vipsthumbnail not installed: no comparison");
        return;
    }
    const fs::path out = work.Path() / "vips";
    fs::create_directories(out);
    const std::string loop = "for f in '" + photos.string() + "'/*.JPG; do vipsthumbnail -s 160 \"$f\" -o '" +
                             out.string() + "/%s.png' || exit 1; done";
    QElapsedTimer clock;
    clock.start();
    if (std::system(loop.c_str()) != 0) {
        state.SkipWithError("vipsthumbnail failed");
        return;
    }
    const double vips = clock.nsecsElapsed() / 1e9;
    state.counters["vips_s"] = vips;
    state.counters["vips_ratio"] = vips / state.counters["all_s"].value;
}
BENCHMARK(FolderView)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace snapkeep

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // In the program the main window has drawn its text before any folder is shown; the fonts
    // are set up by then, which a first drawing of text here does too.
    QLabel warmUp(QStringLiteral("写真 DSC10000.JPG"));
    warmUp.grab();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The folder tree expanding a folder of 10,000 files (camera names, five kinds of extension,
// every tenth file hidden and so left out): from the click on the expand button until the
// expanded folder has been laid out and painted. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/snapkeep_app.h"
#include "browser/left_view.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

struct BigFolder {
    testing::TemporaryFolder root;
    QString folder;
    int files = 0;
};

BigFolder* g_folder = nullptr;

// SNAPKEEP_BENCH_PHOTOS asks for a short run on a small folder.
int FileCount() {
    return std::getenv("SNAPKEEP_BENCH_PHOTOS") != nullptr ? 200 : 10000;
}

void MakeFolder() {
    g_folder = new BigFolder;
    const std::filesystem::path folder = g_folder->root.Path() / "DCIM" / "100MSDCF";
    std::filesystem::create_directories(folder);
    const char* extensions[] = {".JPG", ".jpg", ".MOV", ".THM", ".NEF"};
    g_folder->files = FileCount();
    for (int number = 0; number < g_folder->files; ++number) {
        const std::string digits = std::to_string(100000 + number).substr(1);
        std::string name = "DSC" + digits + extensions[number % 5];
        if (number % 10 == 9)
            name = "." + name;
        std::ofstream(folder / name) << 'x';
    }
    g_folder->folder = QString::fromStdString(folder.string());
}

void BM_ExpandFolderOfManyFiles(benchmark::State& state) {
    CLeftView tree;
    const QString root = QString::fromStdString(g_folder->root.Path().string());
    tree.SetVolumeRoots([root] { return QStringList{root}; });
    tree.resize(300, 800);
    tree.show();
    // A shown tree lists its volumes once it has been painted: the folder is looked for after.
    QCoreApplication::processEvents();
    tree.viewport()->repaint();
    QCoreApplication::processEvents();
    CLeftView::Item* folder = tree.SelectPath(g_folder->folder, false);
    if (folder == nullptr) {
        state.SkipWithError("the folder is not in the tree");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        tree.collapseItem(folder);
        qDeleteAll(folder->takeChildren());
        QCoreApplication::processEvents();
        state.ResumeTiming();

        tree.expandItem(folder);  // reads the folder, as the expand button does
        tree.viewport()->repaint();
        QCoreApplication::processEvents();
    }
    if (folder->childCount() != g_folder->files - g_folder->files / 10)
        state.SkipWithError(("the folder was not listed whole: " + std::to_string(folder->childCount()) + " items").c_str());
    state.counters["items"] = folder->childCount();
}
BENCHMARK(BM_ExpandFolderOfManyFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace snapkeep

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    snapkeep::CSnapkeepApp app;
    snapkeep::MakeFolder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete snapkeep::g_folder;
    return 0;
}

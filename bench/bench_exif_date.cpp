// Shooting dates over a generated tree of 5,000 small camera-like JPEGs, beside two references
// run on the same files: the floor of merely opening each file and reading its first 64 KiB, and
// libexif reading IFD0's DateTime. The whole `snapkeep-cli date DIR` is timed too. The same dates
// are taken from 5,000 TIFF-built RAW files (NEF-like, their EXIF IFD beyond the first page).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/exif/exif_reader.h"
#include "core/photos/folder_scanner.h"
#include "core/photos/photo_names.h"
#include "core/photos/shooting_date.h"
#include "shared_figures.h"
#include "support/exif_builder.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using testing::ExifBuilder;
using testing::Ifd;
namespace fs = std::filesystem;

// Both trees are laid out as 50 folders of 100 files, and each file gets the number folder × 100 +
// photo, from 0 to 4999. That number sets its name, its date and its pixel data, so no two files
// are alike.
constexpr int kFolders = 50;
constexpr int kPhotosPerFolder = 100;

// The temporary folder holds the generated files. photos lists their full paths in the order they
// were written, and most benchmarks walk this list instead of scanning the disk.
struct PhotoTree {
    testing::TemporaryFolder folder;
    std::vector<std::string> photos;
};

// These point at trees that live on main's stack. They are set before the trees are filled and
// before any benchmark runs, and stay null until then.
PhotoTree* g_tree = nullptr;
PhotoTree* g_rawTree = nullptr;

// The EXIF block a camera writes, less its maker note and thumbnail: a few dozen entries.
ExifBuilder CameraBlock(int number) {
    // The date is derived from the number. For example, 1234 gives the year 20 + (10 + 1234 % 20 =
    // 24), the month 0 + (1 + 1234 % 9 = 2) and the day 1 + (1234 % 10 = 4): the string 2024:02:14
    // 12:34:56. The month is always 01 to 09 and the day always 10 to 19.
    const std::string dateTime = "20" + std::to_string(10 + number % 20) + ":0" + std::to_string(1 + number % 9) +
                                 ":1" + std::to_string(number % 10) + " 12:34:56";
    // The same date string goes into one IFD0 entry and two EXIF IFD entries. That way
    // GetShootingDate has an EXIF date to find, and so does the libexif benchmark, which reads
    // only IFD0's DateTime.
    ExifBuilder builder;
    builder.AddAscii(Ifd::Ifd0, 0x010F, "Canon")
        .AddAscii(Ifd::Ifd0, 0x0110, "Canon PowerShot S40")
        .AddShort(Ifd::Ifd0, 0x0112, 1)
        .AddRational(Ifd::Ifd0, 0x011A, 180, 1)
        .AddRational(Ifd::Ifd0, 0x011B, 180, 1)
        .AddShort(Ifd::Ifd0, 0x0128, 2)
        .AddAscii(Ifd::Ifd0, 0x0131, "Firmware Version 1.10")
        .AddAscii(Ifd::Ifd0, 0x0132, dateTime)
        .AddShort(Ifd::Ifd0, 0x0213, 1)
        .AddRational(Ifd::Exif, 0x829A, 1, 125)
        .AddRational(Ifd::Exif, 0x829D, 28, 10)
        .AddShort(Ifd::Exif, 0x8827, 100)
        .AddRaw(Ifd::Exif, 0x9000, testing::kTypeUndefined, 4, "0220")
        .AddAscii(Ifd::Exif, 0x9003, dateTime)
        .AddAscii(Ifd::Exif, 0x9004, dateTime)
        .AddRational(Ifd::Exif, 0x9202, 116, 32)
        .AddShort(Ifd::Exif, 0x9207, 5)
        .AddShort(Ifd::Exif, 0x9209, 16)
        .AddRational(Ifd::Exif, 0x920A, 214, 32)
        .AddShort(Ifd::Exif, 0xA001, 1)
        .AddShort(Ifd::Exif, 0xA002, 64)
        .AddShort(Ifd::Exif, 0xA003, 48)
        .AddShort(Ifd::Ifd1, 0x0103, 6)
        .AddRational(Ifd::Ifd1, 0x011A, 180, 1)
        .AddRational(Ifd::Ifd1, 0x011B, 180, 1)
        .AddShort(Ifd::Ifd1, 0x0128, 2);
    // The builder is returned rather than a finished block, so CameraRawFile can add entries to it
    // before building a TIFF.
    return builder;
}

std::string CameraApp1Body(int number) {
    return CameraBlock(number).BuildApp1().substr(4);  // the marker and length are written by libjpeg
}

// A RAW file as a TIFF: the camera's block with a 6 KB XMP packet in IFD0, which puts the EXIF IFD
// past the first page read, then 64 KiB standing for the sensor data its strip offset points at.
std::string CameraRawFile(int number) {
    // The RAW file reuses the JPEG's entries, so both trees carry the same dates.
    ExifBuilder builder = CameraBlock(number);
    // The 6000 filler bytes are what push the EXIF IFD out of the first page a reader takes.
    builder.AddRaw(Ifd::Ifd0, 0x02BC, testing::kTypeByte, 6000, std::string(6000, 'x'));
    // The first build only measures the metadata, so the strip offset can be made to point past
    // it.
    const std::size_t metadata = builder.BuildTiff().size();
    // Adding this LONG entry grows the TIFF by one 12-byte IFD entry, and its 4-byte value fits in
    // the entry itself. So metadata + 12 is exactly the size of the second build, where the
    // appended sensor bytes begin.
    builder.AddLong(Ifd::Ifd0, 0x0111, static_cast<std::uint32_t>(metadata + 12));
    std::string raw = builder.BuildTiff();
    // The fill byte is the number cut to a char, so the sensor bytes differ from file to file.
    raw.resize(raw.size() + 65536, static_cast<char>(number));
    return raw;
}

// A real 64x48 JPEG whose first segment is the EXIF APP1, as cameras write it.
std::string EncodeCameraJpeg(int number) {
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    // With libjpeg's standard error manager, a fatal error ends the process instead of returning
    // to this function.
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the output buffer itself. It sets buffer and size when
    // compression finishes.
    jpeg_mem_dest(&compress, &buffer, &size);
    compress.image_width = 64;
    compress.image_height = 48;
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before this call.
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, 80, TRUE);
    // Without the JFIF APP0 segment, the APP1 written below follows SOI directly.
    compress.write_JFIF_header = FALSE;
    // libjpeg accepts markers only between jpeg_start_compress and the first scanline, which is
    // why the APP1 is written here.
    jpeg_start_compress(&compress, TRUE);
    const std::string app1 = CameraApp1Body(number);
    jpeg_write_marker(&compress, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(app1.data()),
                      static_cast<unsigned int>(app1.size()));
    // One row holds 64 pixels of 3 samples each, 192 bytes in all.
    std::vector<JSAMPLE> row(64 * 3);
    while (compress.next_scanline < compress.image_height) {
        for (std::size_t x = 0; x < row.size(); ++x)
            row[x] = static_cast<JSAMPLE>((x * 5 + compress.next_scanline * 3 + number) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&compress, rows, 1);
    }
    jpeg_finish_compress(&compress);
    // Destroying the compressor frees libjpeg's own state but not the memory destination's buffer,
    // so that buffer is freed by hand below.
    jpeg_destroy_compress(&compress);
    // libjpeg allocated the buffer with malloc.
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(buffer, &std::free);
    // The bytes are copied into the string. The unique_ptr then frees the buffer on return.
    return std::string(reinterpret_cast<const char*>(owned.get()), size);
}

// For example, folder 3, photo 7 is number 307 and is written as 103CANON/IMG_0307.JPG. Four
// digits are enough, since the highest number is 4999.
void MakeTree(PhotoTree& tree) {
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int photo = 0; photo < kPhotosPerFolder; ++photo) {
            const int number = folder * kPhotosPerFolder + photo;
            char name[64];
            std::snprintf(name, sizeof name, "%03dCANON/IMG_%04d.JPG", 100 + folder, number);
            tree.photos.push_back(tree.folder.WriteFile(name, EncodeCameraJpeg(number)).string());
        }
    }
}

// The layout matches MakeTree, with camera-like RAW names. Folder 3, photo 7 becomes
// 103NIKON/DSC_0307.NEF.
void MakeRawTree(PhotoTree& tree) {
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int photo = 0; photo < kPhotosPerFolder; ++photo) {
            const int number = folder * kPhotosPerFolder + photo;
            char name[64];
            std::snprintf(name, sizeof name, "%03dNIKON/DSC_%04d.NEF", 100 + folder, number);
            tree.photos.push_back(tree.folder.WriteFile(name, CameraRawFile(number)).string());
        }
    }
}

// Both trees hold 5,000 files, so the JPEG tree's count also serves the RAW benchmark. Items per
// second then reads as files per second.
void CountFiles(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g_tree->photos.size()));
}

// Each file is opened and read once, with no parsing. This sets the floor any reader that opens
// every file must pay.
void BM_Floor_OpenAndRead64KiB(benchmark::State& state) {
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        for (const std::string& path : g_tree->photos) {
            const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            benchmark::DoNotOptimize(read(descriptor, buffer.data(), buffer.size()));
            close(descriptor);
        }
    }
    CountFiles(state);
}

// One reader is reused for every file. Its result and the number of lines it gathered are both
// kept from being optimised away.
void BM_ExifReader_ProcessFile(benchmark::State& state) {
    CExifReader reader;
    for (auto _ : state) {
        for (const std::string& path : g_tree->photos) {
            benchmark::DoNotOptimize(reader.ProcessFile(path));
            benchmark::DoNotOptimize(reader.GetLines().size());
        }
    }
    CountFiles(state);
}

// Any source other than EXIF fails the run. A date found some other way cannot pass as EXIF
// parsing.
void BM_GetShootingDate(benchmark::State& state) {
    CExifReader reader;
    for (auto _ : state) {
        for (const std::string& path : g_tree->photos) {
            const ShootingDate date = GetShootingDate(reader, path);
            if (date.source != DateSource::Exif)
                state.SkipWithError(("no EXIF date in " + path).c_str());
            benchmark::DoNotOptimize(date.date.data());
        }
    }
    CountFiles(state);
}

// In these files the EXIF IFD lies beyond the first page read, so each date costs at least one
// further read.
void BM_GetShootingDate_TiffRaw(benchmark::State& state) {
    CExifReader reader;
    for (auto _ : state) {
        for (const std::string& path : g_rawTree->photos) {
            const ShootingDate date = GetShootingDate(reader, path);
            if (date.source != DateSource::Exif)
                state.SkipWithError(("no EXIF date in " + path).c_str());
            benchmark::DoNotOptimize(date.date.data());
        }
    }
    CountFiles(state);
}

// The folder scan and the extension filter are timed along with the dates. Set against BM_Scan,
// this shows what the scan itself adds.
void BM_ScanThenGetShootingDate(benchmark::State& state) {
    CExifReader reader;
    for (auto _ : state) {
        CFolderScanner scanner;
        scanner.Scan(g_tree->folder.Path().string());
        for (const std::string& path : scanner.GetFiles()) {
            if (IsPhotoExtension(path))
                benchmark::DoNotOptimize(GetShootingDate(reader, path).date.data());
        }
    }
    CountFiles(state);
}

// Only the walk over the tree is timed. The count is kept so the scan is not dropped.
void BM_Scan(benchmark::State& state) {
    for (auto _ : state) {
        CFolderScanner scanner;
        scanner.Scan(g_tree->folder.Path().string());
        benchmark::DoNotOptimize(scanner.GetCount());
    }
    CountFiles(state);
}

// libexif parses each whole file into an ExifData. The date is formatted into a 64-byte buffer,
// and the data is released before the next file.
void BM_Libexif_DateTime(benchmark::State& state) {
    char value[64];
    for (auto _ : state) {
        for (const std::string& path : g_tree->photos) {
            ExifData* data = exif_data_new_from_file(path.c_str());
            ExifEntry* entry =
                data == nullptr ? nullptr : exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_DATE_TIME);
            if (entry == nullptr)
                state.SkipWithError(("libexif found no DateTime in " + path).c_str());
            else
                benchmark::DoNotOptimize(exif_entry_get_value(entry, value, sizeof value));
            if (data != nullptr)
                exif_data_unref(data);
        }
    }
    CountFiles(state);
}

// getrusage's children figure covers only child processes that have ended and been waited for, so
// it grows once each command run has finished.
double ChildCpuSeconds() { return bench::CpuSeconds(RUSAGE_CHILDREN); }

// The command-line tool sits in bin/ beside this program's bench/ folder.
std::string CliPath() {
    // If /proc/self/exe cannot be read, the error is swallowed and self is empty. The result then
    // becomes the relative path bin/snapkeep-cli.
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // Two parents up from the program, then into bin. For example, /x/build/bench/bench_exif_date
    // leads to /x/build/bin/snapkeep-cli.
    return (self.parent_path().parent_path() / "bin" / "snapkeep-cli").string();
}

void BM_CliDate_WholeTree(benchmark::State& state) {
    const std::string cli = CliPath();
    // When the tool has not been built, the benchmark is skipped rather than timing a failed
    // start.
    if (!fs::exists(cli)) {
        state.SkipWithError(("build snapkeep-cli first: " + cli + " is missing").c_str());
        return;
    }
    // The baseline is taken before the loop, so only the children of this benchmark are counted.
    const double childSecondsBefore = ChildCpuSeconds();
    for (auto _ : state) {
        const testing::ProcessResult result = testing::RunProcess({cli, "date", g_tree->folder.Path().string()});
        // The command must print one line per photo of the tree, and must exit with status 0.
        const auto lines = std::count(result.out.begin(), result.out.end(), '\n');
        if (result.status != 0 || lines != static_cast<long>(g_tree->photos.size()))
            state.SkipWithError(("snapkeep-cli date failed: " + result.err).c_str());
    }
    // The processor time of the command itself, which the machine's other load sways less than elapsed time.
    const double passes = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    // Clamping to at least one pass keeps the division safe even if the loop never ran.
    state.counters["cli_cpu_ms"] = (ChildCpuSeconds() - childSecondsBefore) * 1000.0 / passes;
    CountFiles(state);
}

// Every benchmark uses wall time, since the work is mostly file reading or a child process.
// Neither shows fully in this thread's processor time.
BENCHMARK(BM_Floor_OpenAndRead64KiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExifReader_ProcessFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GetShootingDate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GetShootingDate_TiffRaw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanThenGetShootingDate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Libexif_DateTime)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliDate_WholeTree)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the usual table and remembers each run's times per pass over the tree for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Runs are recorded before the table is printed. Errored or empty runs are left out of the
    // summary.
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median stands for the benchmark.
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            const std::string name = run.run_name.function_name;
            const bool median = run.aggregate_name == "median";
            // A plain run is stored until a median for that name arrives. The median then replaces
            // it, and later plain runs and other aggregates such as the mean are ignored.
            if (!median && (!run.aggregate_name.empty() || m_fromMedian.count(name) != 0))
                continue;
            if (median)
                m_fromMedian.insert(name);
            // For the command-line benchmark, processor time comes from its child counter. The
            // benchmark process itself mostly waits.
            const auto cliProcessor = run.counters.find("cli_cpu_ms");
            m_times[name] = {run.GetAdjustedRealTime(), cliProcessor != run.counters.end()
                                                            ? static_cast<double>(cliProcessor->second)
                                                            : run.GetAdjustedCPUTime()};
        }
        // The usual console table is still printed for every run.
        ConsoleReporter::ReportRuns(runs);
    }

    // Meant to be called after all benchmarks have run. A name with no recorded times comes back
    // as zeros and prints as skipped.
    void PrintSummary() const {
        const auto find = [this](const char* name) {
            const auto found = m_times.find(name);
            return found == m_times.end() ? Times{} : found->second;
        };
        const double files = static_cast<double>(g_tree->photos.size());
        std::printf("\nOne pass over %.0f JPEGs (warm cache); processor time is less swayed by the machine's "
                    "other load:\n", files);
        std::printf("  %-40s %9s %13s %12s\n", "", "elapsed", "", "processor");
        const std::pair<const char*, const char*> rows[] = {
            {"BM_Floor_OpenAndRead64KiB", "floor: open + read first 64 KiB"},
            {"BM_ExifReader_ProcessFile", "CExifReader::ProcessFile"},
            {"BM_GetShootingDate", "GetShootingDate"},
            {"BM_GetShootingDate_TiffRaw", "GetShootingDate, TIFF-RAW files"},
            {"BM_Scan", "CFolderScanner::Scan"},
            {"BM_ScanThenGetShootingDate", "Scan + GetShootingDate"},
            {"BM_Libexif_DateTime", "libexif: file -> IFD0 DateTime"},
            {"BM_CliDate_WholeTree", "snapkeep-cli date DIR (whole process)"},
        };
        for (const auto& [name, label] : rows) {
            const Times times = find(name);
            // Files per second is derived from the elapsed time. For example, 5,000 files at 50 ms
            // per pass gives 100,000 files/s.
            if (times.elapsed > 0)
                std::printf("  %-40s %6.1f ms %7.0f files/s %6.1f ms\n", label, times.elapsed,
                            files * 1000.0 / times.elapsed, times.processor);
            else
                std::printf("  %-40s %9s\n", label, "skipped");
        }
        const Times jpegDates = find("BM_GetShootingDate");
        const Times rawDates = find("BM_GetShootingDate_TiffRaw");
        // The RAW against JPEG ratio is printed only when both benchmarks produced times.
        if (jpegDates.elapsed > 0 && rawDates.elapsed > 0)
            std::printf("  GetShootingDate, TIFF-RAW files against JPEGs: %.2fx elapsed, %.2fx processor\n",
                        rawDates.elapsed / jpegDates.elapsed, rawDates.processor / jpegDates.processor);
        const Times floor = find("BM_Floor_OpenAndRead64KiB");
        const Times cli = find("BM_CliDate_WholeTree");
        const Times libexif = find("BM_Libexif_DateTime");
        // Both ratios need the floor, the command-line tool and libexif to have run. A value above
        // 1 in the second means the command was faster than libexif.
        if (floor.elapsed > 0 && cli.elapsed > 0 && libexif.elapsed > 0)
            std::printf("  snapkeep-cli date, elapsed: %.2fx the floor's time, %.2fx faster than libexif\n",
                        cli.elapsed / floor.elapsed, libexif.elapsed / cli.elapsed);
    }

private:
    // The times of one pass over the whole tree.
    struct Times {
        double elapsed = 0;    // milliseconds
        double processor = 0;  // milliseconds
    };
    // Keyed by benchmark function name, which matches the first column of rows.
    std::map<std::string, Times> m_times;
    // Names whose stored times already come from a median.
    std::set<std::string> m_fromMedian;
};

}  // namespace
}  // namespace snapkeep

// Flags are parsed first. Both trees, 10,000 files, are written before any benchmark runs.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    snapkeep::PhotoTree tree;
    // The global is set before the tree is filled, and the tree outlives every benchmark run.
    snapkeep::g_tree = &tree;
    snapkeep::MakeTree(tree);
    snapkeep::PhotoTree rawTree;
    snapkeep::g_rawTree = &rawTree;
    snapkeep::MakeRawTree(rawTree);
    snapkeep::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The summary is printed once, after all runs have been reported.
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}

// The import ledger: a lookup in a ledger of a million photos (a photo known and one not), the
// key of a 5 MB photo read from its two ends, and one record; with the ledger's size on the disk.
// SNAPKEEP_BENCH_PHOTOS asks for a short run on a ledger of 10,000 photos.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sqlite3.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/files/file_descriptor.h"
#include "core/import/photo_key.h"
#include "core/import/sqlite_import_ledger.h"
#include "support/temporary_folder.h"

namespace snapkeep::import {
namespace {

std::size_t LedgerPhotos() { return std::getenv("SNAPKEEP_BENCH_PHOTOS") != nullptr ? 10'000 : 1'000'000; }

// The key of the n-th photo of the filled ledger: a camera's, with its shooting time.
PhotoKey KeyNumber(std::uint64_t number) {
    std::mt19937_64 random(number);
    PhotoKey key;
    key.size = 3'000'000 + random() % 4'000'000;
    key.ends = {random(), random()};
    key.shotAt = "2026:12:17 10:" + std::to_string(10 + number % 50) + ":" + std::to_string(10 + number % 49) + "." +
                 std::to_string(number % 100);
    key.camera = "Canon\tCanon EOS R6";
    return key;
}

// A ledger of LedgerPhotos() photos, filled once for all the benchmarks in one transaction.
struct FilledLedger {
    FilledLedger() {
        path = (folder.Path() / "imported.sqlite").string();
        std::error_code error;
        SqliteImportLedger::Open(path, error);
        sqlite3* database = nullptr;
        sqlite3_open(path.c_str(), &database);
        sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(database, "INSERT INTO imported VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &insert, nullptr);
        for (std::uint64_t number = 0; number < LedgerPhotos(); ++number) {
            const PhotoKey key = KeyNumber(number);
            const std::string filedAs = "/home/someone/Pictures/2026年/12月/17日/DSC" + std::to_string(number) + ".JPG";
            sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(key.size));
            sqlite3_bind_int64(insert, 2, std::bit_cast<sqlite3_int64>(key.ends.high));
            sqlite3_bind_int64(insert, 3, std::bit_cast<sqlite3_int64>(key.ends.low));
            sqlite3_bind_text(insert, 4, key.shotAt.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 5, key.camera.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 6, filedAs.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 7, 1'800'000'000);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(database, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
        sqlite3_close(database);
        ledger = SqliteImportLedger::Open(path, error);
    }

    testing::TemporaryFolder folder;
    std::string path;
    std::unique_ptr<SqliteImportLedger> ledger;
};

FilledLedger& Ledger() {
    static FilledLedger filled;
    return filled;
}

void SizeCounters(benchmark::State& state) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(Ledger().path, error);
    state.counters["ledger_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["photos"] = static_cast<double>(LedgerPhotos());
}

// Fills the ledger once, before the lookups are timed: a million records in one transaction.
void BM_FillLedger(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Ledger().ledger.get());
    SizeCounters(state);
}
BENCHMARK(BM_FillLedger)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FindKnownPhoto(benchmark::State& state) {
    std::uint64_t number = 0;
    std::error_code error;
    for (auto _ : state) {
        auto found = Ledger().ledger->Find(KeyNumber(number * 7919 % LedgerPhotos()), error);
        if (!found)
            state.SkipWithError("a recorded photo was not found");
        benchmark::DoNotOptimize(found);
        ++number;
    }
}
BENCHMARK(BM_FindKnownPhoto)->Unit(benchmark::kMicrosecond);

void BM_FindNewPhoto(benchmark::State& state) {
    std::uint64_t number = LedgerPhotos();
    std::error_code error;
    for (auto _ : state) {
        auto found = Ledger().ledger->Find(KeyNumber(number++), error);
        if (found)
            state.SkipWithError("a new photo was found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindNewPhoto)->Unit(benchmark::kMicrosecond);

void BM_RecordPhoto(benchmark::State& state) {
    std::uint64_t number = 2 * LedgerPhotos();
    for (auto _ : state) {
        if (Ledger().ledger->Record(KeyNumber(number++), {"/home/someone/Pictures/2026年/12月/18日/DSC1.JPG", 1}))
            state.SkipWithError("the record failed");
    }
}
BENCHMARK(BM_RecordPhoto)->Unit(benchmark::kMicrosecond);

// The key of a 5 MB photo on the disk (in the page cache): its first and last 64 KiB.
void BM_KeyOfFile(benchmark::State& state) {
    testing::TemporaryFolder folder;
    const std::string path = folder.WriteFile("DSC00001.JPG", std::string(5'000'000, 'p')).string();
    std::error_code error;
    const files::FileDescriptor file = files::OpenFile(path, O_RDONLY, error);
    for (auto _ : state) {
        PhotoKey key;
        if (KeyOfFile(file.Get(), key))
            state.SkipWithError("the key could not be read");
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_KeyOfFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace snapkeep::import

BENCHMARK_MAIN();

// The batch runner's own cost: jobs that only keep a processor busy with a set amount of work, run by a plain
// loop and by RunBatch with one worker and with one per processor. The per-item time of short
// jobs shows what the runner adds to each item; long jobs show how well the work spreads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/batch/batch_runner.h"

namespace snapkeep {
namespace {

// A fixed amount of work, some microseconds per thousand steps, that the optimiser cannot drop.
std::uint64_t Work(std::int64_t thousandSteps, int item) {
    std::uint64_t value = static_cast<std::uint64_t>(item);
    for (std::int64_t step = 0; step < thousandSteps * 1000; ++step)
        value = value * 6364136223846793005u + 1442695040888963407u;
    return value;
}

std::vector<int> Items(std::int64_t count) { return std::vector<int>(static_cast<std::size_t>(count), 0); }

void ReportPerItem(benchmark::State& state, std::size_t items) {
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(items),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// Arguments: items, thousands of steps per job.
void BM_PlainLoop(benchmark::State& state) {
    const std::vector<int> items = Items(state.range(0));
    const std::int64_t work = state.range(1);
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (int item : items)
            sum += Work(work, item);
        benchmark::DoNotOptimize(sum);
    }
    ReportPerItem(state, items.size());
}

// Arguments: items, thousands of steps per job, workers (0: one per processor), items per claim.
void BM_RunBatch(benchmark::State& state) {
    const std::vector<int> items = Items(state.range(0));
    const std::int64_t work = state.range(1);
    const BatchOptions options{.workers = static_cast<unsigned>(state.range(2)),
                               .itemsPerClaim = static_cast<std::size_t>(state.range(3)),
                               .cancel = nullptr,
                               .progress = nullptr};
    for (auto _ : state) {
        std::uint64_t sum = 0;
        RunBatch(
            items, kNoPlan, [work](int item) { return Work(work, item); },
            [&sum](std::size_t, std::optional<std::uint64_t> turns) { sum += *turns; }, options);
        benchmark::DoNotOptimize(sum);
    }
    ReportPerItem(state, items.size());
}

BENCHMARK(BM_PlainLoop)->ArgNames({"items", "job_kilosteps"})->Args({10000, 0})->Args({2000, 20})->Args({40, 5000})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunBatch)
    ->ArgNames({"items", "job_kilosteps", "workers", "per_claim"})
    ->Args({10000, 0, 1, 1})
    ->Args({10000, 0, 0, 1})
    ->Args({10000, 0, 0, 32})
    ->Args({2000, 20, 1, 1})
    ->Args({2000, 20, 0, 1})
    ->Args({2000, 20, 0, 32})
    ->Args({40, 5000, 1, 1})
    ->Args({40, 5000, 0, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace snapkeep

BENCHMARK_MAIN();

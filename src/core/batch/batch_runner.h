#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

namespace snapkeep {

struct BatchOptions {
    // Workers that run jobs at once; 0 means one per processor. With one, everything runs on the
    // calling thread.
    unsigned workers = 0;
    // Items a worker takes at a time. 1 suits jobs of some milliseconds; many short jobs go faster
    // when the workers meet less often. Cancellation is checked between claims.
    std::size_t itemsPerClaim = 1;
    // When set (from any thread, or a signal handler), no further item is started.
    const std::atomic<bool>* cancel = nullptr;
    // Called on the calling thread with the number of jobs finished so far (in whatever order
    // they finished) whenever it has grown, after the reports it made possible.
    std::function<void(std::size_t done, std::size_t total)> progress = nullptr;
};

struct BatchSummary {
    std::size_t finished = 0;   // items whose job ran
    std::size_t cancelled = 0;  // items never started because the batch was cancelled
};

class BatchRun;

// A worker's view of the batch: the next items to run, claimed in list order.
class BatchClaims {
public:
    struct Range {
        std::size_t first;
        std::size_t end;
    };

    explicit BatchClaims(BatchRun& run) : m_run(run) {}
    // Finishes the range returned last (its results are stored) and claims and plans the next
    // one; none when the list is done or the batch is cancelled.
    std::optional<Range> Next();

private:
    BatchRun& m_run;
    std::optional<Range> m_claimed;
};

// The item-free core of RunBatch, by index.
struct BatchSteps {
    std::function<void(std::size_t index)> plan;    // one call at a time, in list order
    std::function<void(BatchClaims& claims)> work;  // once per worker, on the worker's thread
    std::function<void(std::size_t index)> report;  // calling thread, list order, each index once
};
BatchSummary RunBatchSteps(std::size_t count, const BatchSteps& steps, const BatchOptions& options) noexcept;

// Passed as the plan step when a job needs nothing decided in list order.
struct NoPlanStep {};
inline constexpr NoPlanStep kNoPlan;

namespace batch_detail {
template <typename PlanStep, typename Item>
struct PlanOf {
    using type = std::invoke_result_t<PlanStep&, Item>;
};
template <typename Item>
struct PlanOf<NoPlanStep, Item> {
    using type = NoPlanStep;
};
template <typename Job, typename Item, typename Plan>
struct ResultOf {
    using type = std::invoke_result_t<Job&, Item, Plan&&>;
};
template <typename Job, typename Item>
struct ResultOf<Job, Item, NoPlanStep> {
    using type = std::invoke_result_t<Job&, Item>;
};
}  // namespace batch_detail

// Runs a job for every item on up to one worker per processor, and hands each item's result to
// `report` in the list's order, as soon as every earlier item has been reported.
//
//   plan(item) -> Plan            in list order, one call at a time (on any worker's thread): the
//                                 place for choices that must not depend on timing, such as an
//                                 output name that an earlier item may already have taken;
//                                 keep it short, as no worker can claim an item meanwhile
//   job(item, Plan) -> Result     in parallel; each worker calls its own copy of `job`, so a
//                                 mutable job may keep scratch state (a reader, buffers) of its own
//   report(index, optional<Result>)  on the calling thread, in list order; no result means the
//                                 item was never started because the batch was cancelled
//
// With kNoPlan as the plan step, job(item) -> Result. Failures are results: nothing here
// catches exceptions, and a step that throws ends the program. Returns when every item has been
// reported.
template <std::ranges::random_access_range Items, typename PlanStep, typename Job, typename Report>
    requires std::ranges::sized_range<Items> && std::copy_constructible<Job>
BatchSummary RunBatch(const Items& items, PlanStep plan, const Job& job, Report report,
                      const BatchOptions& options = {}) noexcept {
    using Item = std::ranges::range_reference_t<const Items>;
    constexpr bool planned = !std::is_same_v<PlanStep, NoPlanStep>;
    using Plan = typename batch_detail::PlanOf<PlanStep, Item>::type;
    using Result = typename batch_detail::ResultOf<Job, Item, Plan>::type;

    const std::size_t count = std::ranges::size(items);
    std::vector<std::optional<Plan>> plans(planned ? count : 0);
    // Each slot is written by the worker that ran the item, then read once by the reporting
    // thread; the runner orders the two.
    std::vector<std::optional<Result>> results(count);
    BatchSteps steps;
    if constexpr (planned)
        steps.plan = [&](std::size_t index) { plans[index].emplace(std::invoke(plan, items[index])); };
    else
        steps.plan = [](std::size_t) {};
    steps.work = [&](BatchClaims& claims) {
        Job ownJob = job;
        while (const std::optional<BatchClaims::Range> range = claims.Next()) {
            for (std::size_t index = range->first; index < range->end; ++index) {
                if constexpr (planned) {
                    results[index].emplace(std::invoke(ownJob, items[index], std::move(*plans[index])));
                    plans[index].reset();
                } else {
                    results[index].emplace(std::invoke(ownJob, items[index]));
                }
            }
        }
    };
    steps.report = [&](std::size_t index) {
        std::invoke(report, index, std::move(results[index]));
        results[index].reset();  // a large result is freed as soon as it has been reported
    };
    return RunBatchSteps(count, steps, options);
}

}  // namespace snapkeep

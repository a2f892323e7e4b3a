#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/batch/batch_runner.h"

namespace snapkeep {
namespace {

using namespace std::chrono_literals;

// What a job gives back: either a value or the reason it failed, as the image commands will.
struct Outcome {
    std::string value;
    std::string message;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) { *out << "{" << outcome.value << ", " << outcome.message << "}"; }

struct Reported {
    std::size_t index;
    std::optional<Outcome> outcome;
};

// Waits up to a generous bound for a flag another thread sets; false when it never came.
bool WaitFor(const std::atomic<bool>& flag) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!flag.load()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100us);
    }
    return true;
}

// Later items finish first (each job sleeps less than the one before it), and every third item
// fails with a message: results and messages still come back in the list's order, on the calling
// thread.
TEST(BatchRunner, ReportsResultsAndMessagesInListOrderWhenJobsFinishOutOfOrder) {
    std::vector<int> items;
    for (int item = 0; item < 24; ++item)
        items.push_back(item * 10);
    for (unsigned workers : {1u, 2u, 4u}) {
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<Reported> reports;
        std::set<std::thread::id> reportThreads;
        const BatchSummary summary = RunBatch(
            items, kNoPlan,
            [&](int item) {
                std::this_thread::sleep_for(std::chrono::microseconds(3000 - item * 12));
                if (item % 30 == 0)
                    return Outcome{{}, "cannot read " + std::to_string(item)};
                return Outcome{std::to_string(item * 2), {}};
            },
            [&](std::size_t index, std::optional<Outcome> outcome) {
                reportThreads.insert(std::this_thread::get_id());
                reports.push_back({index, std::move(outcome)});
            },
            {.workers = workers});
        EXPECT_EQ(summary.finished, items.size()) << workers << " workers";
        EXPECT_EQ(summary.cancelled, 0u) << workers << " workers";
        ASSERT_EQ(reports.size(), items.size()) << workers << " workers";
        for (std::size_t index = 0; index < items.size(); ++index) {
            EXPECT_EQ(reports[index].index, index) << workers << " workers";
            ASSERT_TRUE(reports[index].outcome.has_value()) << index << ", " << workers << " workers";
            const int item = items[index];
            const Outcome expected = item % 30 == 0 ? Outcome{{}, "cannot read " + std::to_string(item)}
                                                    : Outcome{std::to_string(item * 2), {}};
            EXPECT_EQ(*reports[index].outcome, expected) << index << ", " << workers << " workers";
        }
        EXPECT_EQ(reportThreads, std::set<std::thread::id>{caller}) << workers << " workers";
    }
}

// An item is reported as soon as every earlier item is: the second job waits for the first
// item's report and would time out if reports were kept until the whole batch was done.
TEST(BatchRunner, ReportsEachItemAsSoonAsEveryEarlierOneIsDone) {
    const std::vector<int> items = {0, 1, 2, 3};
    for (unsigned workers : {1u, 2u}) {
        std::atomic<bool> firstReported{false};
        std::vector<bool> sawFirstReport;
        RunBatch(
            items, kNoPlan,
            [&](int item) { return item == 1 ? WaitFor(firstReported) : true; },
            [&](std::size_t index, std::optional<bool> result) {
                if (index == 0)
                    firstReported = true;
                sawFirstReport.push_back(result.value_or(false));
            },
            {.workers = workers});
        EXPECT_EQ(sawFirstReport, std::vector<bool>(4, true)) << workers << " workers";
    }
}

// The plan step names outputs as a caller would (the first free NAME, NAME_1, NAME_2, …): it sees
// the items strictly in list order, one at a time, so any worker count names them alike and the
// job gets its own item's plan.
TEST(BatchRunner, PlansInListOrderSoEveryWorkerCountChoosesTheSameNames) {
    const std::vector<std::string> items = {"a", "b", "a", "a", "c", "b", "d", "a", "c", "e", "a", "b"};
    const std::vector<std::string> expectedNames = {"a", "b", "a_1", "a_2", "c", "b_1",
                                                    "d", "a_3", "c_1", "e", "a_4", "b_2"};
    for (unsigned workers : {1u, 2u, 3u, 8u}) {
        for (std::size_t perClaim : {std::size_t{1}, std::size_t{5}}) {
            std::vector<std::string> planned;
            std::set<std::string> taken;
            std::vector<std::string> results;
            RunBatch(
                items,
                [&](const std::string& item) {
                    planned.push_back(item);  // unguarded: plans never overlap
                    std::string name = item;
                    for (int suffix = 1; taken.count(name) != 0; ++suffix)
                        name = item + "_" + std::to_string(suffix);
                    taken.insert(name);
                    return name;
                },
                [](const std::string& item, std::string name) {
                    // Uneven job lengths let the workers overtake one another.
                    std::this_thread::sleep_for(std::chrono::microseconds(200 * (name.size() % 3)));
                    return item + "->" + name;
                },
                [&](std::size_t, std::optional<std::string> result) { results.push_back(result.value_or("?")); },
                {.workers = workers, .itemsPerClaim = perClaim});
            const std::string context = std::to_string(workers) + " workers, " + std::to_string(perClaim) + " per claim";
            EXPECT_EQ(planned, items) << context;
            ASSERT_EQ(results.size(), items.size()) << context;
            for (std::size_t index = 0; index < items.size(); ++index)
                EXPECT_EQ(results[index], items[index] + "->" + expectedNames[index]) << context;
        }
    }
}

// Job 5 cancels the batch. Everything before it has been claimed, so it runs; jobs claimed after
// it wait for the flag, so no worker can claim more than the one it holds; the rest are reported
// as cancelled, never planned, and after every finished item.
TEST(BatchRunner, CancellingMidwayReportsTheItemsNotStartedAsCancelled) {
    constexpr std::size_t kCount = 20;
    constexpr int kCancellingItem = 5;
    std::vector<int> items;
    for (int item = 0; item < static_cast<int>(kCount); ++item)
        items.push_back(item);
    for (unsigned workers : {1u, 2u, 4u}) {
        std::atomic<bool> cancel{false};
        std::atomic<int> plans{0};
        std::vector<Reported> reports;
        std::size_t lastProgress = 0;
        const BatchSummary summary = RunBatch(
            items,
            [&](int item) {
                ++plans;
                return item;
            },
            [&](int item, int) {
                if (item == kCancellingItem)
                    cancel = true;
                else if (item > kCancellingItem && !WaitFor(cancel))
                    return Outcome{{}, "the flag never came"};
                return Outcome{std::to_string(item), {}};
            },
            [&](std::size_t index, std::optional<Outcome> outcome) { reports.push_back({index, std::move(outcome)}); },
            {.workers = workers, .cancel = &cancel, .progress = [&](std::size_t done, std::size_t) { lastProgress = done; }});
        const std::string context = std::to_string(workers) + " workers";
        ASSERT_EQ(reports.size(), kCount) << context;
        EXPECT_GE(summary.finished, kCancellingItem + 1u) << context;
        EXPECT_LE(summary.finished, kCancellingItem + workers) << context;
        EXPECT_EQ(summary.finished + summary.cancelled, kCount) << context;
        EXPECT_EQ(static_cast<std::size_t>(plans.load()), summary.finished) << context;
        EXPECT_EQ(lastProgress, summary.finished) << context;
        for (std::size_t index = 0; index < kCount; ++index) {
            EXPECT_EQ(reports[index].index, index) << context;
            if (index < summary.finished) {
                EXPECT_EQ(reports[index].outcome, (Outcome{std::to_string(index), {}})) << index << ", " << context;
            } else {
                EXPECT_FALSE(reports[index].outcome.has_value()) << index << ", " << context;
            }
        }
    }
}

TEST(BatchRunner, CancellingFromAReportOrBeforeTheStart) {
    const std::vector<int> items = {0, 1, 2, 3, 4, 5, 6, 7};
    // With one worker the reports come between the jobs, so a report that cancels stops the very
    // next item.
    std::atomic<bool> cancel{false};
    std::vector<bool> ran;
    BatchSummary summary = RunBatch(
        items, kNoPlan, [](int item) { return item; },
        [&](std::size_t index, std::optional<int> result) {
            ran.push_back(result.has_value());
            if (index == 2)
                cancel = true;
        },
        {.workers = 1, .cancel = &cancel});
    EXPECT_EQ(ran, (std::vector<bool>{true, true, true, false, false, false, false, false}));
    EXPECT_EQ(summary.finished, 3u);
    EXPECT_EQ(summary.cancelled, 5u);

    // Cancelled before the start: nothing is planned, run or counted, but every item is reported.
    for (unsigned workers : {1u, 3u}) {
        int calls = 0;
        std::size_t cancelledReports = 0;
        summary = RunBatch(
            items, [&](int) { return ++calls; }, [&](int, int) { return ++calls; },
            [&](std::size_t, std::optional<int> result) { cancelledReports += result.has_value() ? 0 : 1; },
            {.workers = workers, .cancel = &cancel, .progress = [&](std::size_t, std::size_t) { ++calls; }});
        EXPECT_EQ(calls, 0) << workers << " workers";
        EXPECT_EQ(cancelledReports, items.size()) << workers << " workers";
        EXPECT_EQ(summary.finished, 0u) << workers << " workers";
        EXPECT_EQ(summary.cancelled, items.size()) << workers << " workers";
    }
}

// Progress counts finished jobs on the calling thread: it only grows, never passes the total,
// ends at the total, and each call comes after the reports it made possible.
TEST(BatchRunner, CountsProgressOnTheCallingThread) {
    std::vector<int> items;
    for (int item = 0; item < 30; ++item)
        items.push_back(item);
    for (unsigned workers : {1u, 3u}) {
        for (std::size_t perClaim : {std::size_t{1}, std::size_t{4}}) {
            const std::string context = std::to_string(workers) + " workers, " + std::to_string(perClaim) + " per claim";
            std::size_t reported = 0;
            std::vector<std::size_t> progress;
            std::set<std::thread::id> progressThreads;
            RunBatch(
                items, kNoPlan,
                [](int item) {
                    std::this_thread::sleep_for(std::chrono::microseconds(100 * (item % 4)));
                    return item;
                },
                [&](std::size_t, std::optional<int>) { ++reported; },
                {.workers = workers,
                 .itemsPerClaim = perClaim,
                 .progress =
                     [&](std::size_t done, std::size_t total) {
                         EXPECT_EQ(total, items.size()) << context;
                         EXPECT_LE(reported, done) << context;
                         // A single worker finishes the items in order, so all it has finished
                         // has been reported.
                         if (workers == 1) {
                             EXPECT_EQ(reported, done) << context;
                         }
                         progress.push_back(done);
                         progressThreads.insert(std::this_thread::get_id());
                     }});
            ASSERT_FALSE(progress.empty()) << context;
            for (std::size_t call = 1; call < progress.size(); ++call)
                EXPECT_LT(progress[call - 1], progress[call]) << context;
            EXPECT_EQ(progress.back(), items.size()) << context;
            EXPECT_EQ(progressThreads, std::set<std::thread::id>{std::this_thread::get_id()}) << context;
            if (workers == 1 && perClaim == 1) {
                EXPECT_EQ(progress.size(), items.size()) << context;
            }
        }
    }
}

// A mutable job keeps state of its own: each worker works on its own copy, so no copy is ever
// used by two threads and the copies between them handle every item once.
TEST(BatchRunner, EachWorkerCallsItsOwnCopyOfTheJob) {
    struct CountingJob {
        std::shared_ptr<std::atomic<int>> copies = std::make_shared<std::atomic<int>>(0);
        int copy = -1;
        int handled = 0;
        CountingJob() = default;
        CountingJob(const CountingJob& other) : copies(other.copies), copy((*copies)++) {}
        std::pair<int, int> operator()(int) {
            std::this_thread::sleep_for(50us);
            return {copy, ++handled};
        }
    };
    const std::vector<int> items(60, 0);
    for (unsigned workers : {1u, 2u, 4u}) {
        std::map<int, std::vector<int>> handledByCopy;
        RunBatch(
            items, kNoPlan, CountingJob{},
            [&](std::size_t, std::optional<std::pair<int, int>> result) {
                handledByCopy[result->first].push_back(result->second);
            },
            {.workers = workers});
        EXPECT_LE(handledByCopy.size(), workers);
        std::size_t total = 0;
        for (const auto& [copy, handled] : handledByCopy) {
            EXPECT_GE(copy, 0) << "the caller's own job was called";
            // A copy's own count rises by one per item it handled: no other thread touched it.
            for (std::size_t call = 0; call < handled.size(); ++call)
                EXPECT_EQ(handled[call], static_cast<int>(call + 1)) << "copy " << copy << ", " << workers << " workers";
            total += handled.size();
        }
        EXPECT_EQ(total, items.size()) << workers << " workers";
    }
}

TEST(BatchRunner, AnEmptyListCallsNothing) {
    const std::vector<std::string> items;
    int calls = 0;
    const BatchSummary summary = RunBatch(
        items, [&](const std::string&) { return ++calls; }, [&](const std::string&, int) { return ++calls; },
        [&](std::size_t, std::optional<int>) { ++calls; },
        {.progress = [&](std::size_t, std::size_t) { ++calls; }});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(summary.finished, 0u);
    EXPECT_EQ(summary.cancelled, 0u);
}

// Jobs report failure in their results; an exception is a programming error and ends the
// program, whether the job runs on the calling thread or a worker, rather than losing an item
// or leaving the batch waiting for ever.
TEST(BatchRunnerDeathTest, AJobThatThrowsEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<int> items = {0, 1, 2, 3};
    for (unsigned workers : {1u, 2u}) {
        EXPECT_DEATH(RunBatch(
                         items, kNoPlan,
                         [](int item) {
                             if (item == 2)
                                 throw std::runtime_error("job failed");
                             return item;
                         },
                         [](std::size_t, std::optional<int>) {}, {.workers = workers}),
                     "")
            << workers << " workers";
    }
}

}  // namespace
}  // namespace snapkeep

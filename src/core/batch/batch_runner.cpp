#include "core/batch/batch_runner.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace snapkeep {

// One batch: hands out claims in list order and delivers reports and progress on the calling
// thread. With one worker the calling thread is that worker and delivers between its claims;
// with more, the calling thread only delivers, so a report is never held up behind a long job.
class BatchRun {
public:
    BatchRun(std::size_t count, const BatchSteps& steps, const BatchOptions& options)
        : m_count(count), m_steps(steps), m_options(options), m_finished(count, 0) {}

    BatchSummary Run(unsigned workers);
    std::optional<BatchClaims::Range> Next(const std::optional<BatchClaims::Range>& finished);

private:
    void RunOnCallingThread();
    void RunOnThreads(unsigned workers);
    void WorkOnThread();
    // Under the lock: the first item not finished from the next one to report on.
    std::size_t ReadyEnd() const;
    // Calling thread, without the lock.
    void Deliver(std::size_t readyEnd, std::size_t done);
    bool Cancelled() const {
        return m_options.cancel != nullptr && m_options.cancel->load(std::memory_order_acquire);
    }

    const std::size_t m_count;
    const BatchSteps& m_steps;
    const BatchOptions& m_options;
    bool m_deliverInline = false;  // decided before any worker starts

    std::mutex m_mutex;
    std::condition_variable m_changed;  // an item finished, or a worker ended
    // Guarded by m_mutex:
    std::size_t m_nextClaim = 0;
    std::vector<char> m_finished;  // per item
    std::size_t m_finishedCount = 0;
    unsigned m_runningWorkers = 0;

    // The delivering thread's own:
    std::size_t m_nextReport = 0;
    std::size_t m_progressShown = 0;
};

std::optional<BatchClaims::Range> BatchClaims::Next() {
    m_claimed = m_run.Next(m_claimed);
    return m_claimed;
}

std::optional<BatchClaims::Range> BatchRun::Next(const std::optional<BatchClaims::Range>& finished) {
    std::unique_lock lock(m_mutex);
    if (finished) {
        std::fill(m_finished.begin() + static_cast<std::ptrdiff_t>(finished->first),
                  m_finished.begin() + static_cast<std::ptrdiff_t>(finished->end), 1);
        m_finishedCount += finished->end - finished->first;
        if (m_deliverInline) {
            // Reported before the next claim, so a report that cancels stops the very next item.
            const std::size_t readyEnd = ReadyEnd();
            const std::size_t done = m_finishedCount;
            lock.unlock();
            Deliver(readyEnd, done);
            lock.lock();
        }
    }
    std::optional<BatchClaims::Range> claimed;
    if (!Cancelled() && m_nextClaim < m_count) {
        const std::size_t perClaim = std::max<std::size_t>(1, m_options.itemsPerClaim);
        claimed = BatchClaims::Range{m_nextClaim, std::min(m_count, m_nextClaim + perClaim)};
        m_nextClaim = claimed->end;
        // Planned under the lock, so plans follow the list's order whichever worker claims.
        for (std::size_t index = claimed->first; index < claimed->end; ++index)
            m_steps.plan(index);
    }
    lock.unlock();
    if (finished && !m_deliverInline)
        m_changed.notify_one();
    return claimed;
}

std::size_t BatchRun::ReadyEnd() const {
    std::size_t end = m_nextReport;
    while (end < m_count && m_finished[end] != 0)
        ++end;
    return end;
}

void BatchRun::Deliver(std::size_t readyEnd, std::size_t done) {
    for (; m_nextReport < readyEnd; ++m_nextReport)
        m_steps.report(m_nextReport);
    if (done != m_progressShown) {
        m_progressShown = done;
        if (m_options.progress)
            m_options.progress(done, m_count);
    }
}

BatchSummary BatchRun::Run(unsigned workers) {
    if (workers <= 1)
        RunOnCallingThread();
    else
        RunOnThreads(workers);
    // Every claimed item has finished and been reported; the rest were never started.
    for (; m_nextReport < m_count; ++m_nextReport)
        m_steps.report(m_nextReport);
    return {m_finishedCount, m_count - m_finishedCount};
}

void BatchRun::RunOnCallingThread() {
    m_deliverInline = true;
    BatchClaims claims(*this);
    m_steps.work(claims);
}

void BatchRun::WorkOnThread() {
    BatchClaims claims(*this);
    m_steps.work(claims);
    {
        const std::lock_guard lock(m_mutex);
        --m_runningWorkers;
    }
    m_changed.notify_one();
}

void BatchRun::RunOnThreads(unsigned workers) {
    std::vector<std::jthread> threads;
    threads.reserve(workers);
    for (unsigned worker = 0; worker < workers; ++worker) {
        {
            const std::lock_guard lock(m_mutex);
            ++m_runningWorkers;
        }
        try {
            threads.emplace_back([this] { WorkOnThread(); });
        } catch (const std::system_error&) {
            // Fewer workers then; those already running share the whole list.
            const std::lock_guard lock(m_mutex);
            --m_runningWorkers;
            break;
        }
    }
    if (threads.empty()) {
        RunOnCallingThread();
        return;
    }
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_finishedCount != m_progressShown || m_runningWorkers == 0; });
        const bool workersEnded = m_runningWorkers == 0;
        const std::size_t readyEnd = ReadyEnd();
        const std::size_t done = m_finishedCount;
        lock.unlock();
        Deliver(readyEnd, done);
        if (workersEnded)
            break;
        lock.lock();
    }
    threads.clear();  // joins threads that are past their last claim
}

BatchSummary RunBatchSteps(std::size_t count, const BatchSteps& steps, const BatchOptions& options) noexcept {
    if (count == 0)
        return {};
    const std::size_t perClaim = std::max<std::size_t>(1, options.itemsPerClaim);
    const std::size_t claims = (count + perClaim - 1) / perClaim;
    const unsigned requested = options.workers != 0 ? options.workers : std::max(1u, std::thread::hardware_concurrency());
    BatchRun run(count, steps, options);
    return run.Run(static_cast<unsigned>(std::min<std::size_t>(requested, claims)));
}

}  // namespace snapkeep

/*
 * Finishes each copy batch on its own async thread, which first waits for the batch started before
 * it, so batches finish in start order; Collect returns their results oldest first.
 */
#include "core/photos/photo_copy_queue.h"

#include <utility>

namespace snapkeep {

PhotoCopyQueue::~PhotoCopyQueue() {
    for (const auto& batch : m_batches)
        batch.wait();
}

void PhotoCopyQueue::Start(PhotoCopyBatch batch) {
    std::shared_future<std::vector<FilingResult>> before;
    if (!m_batches.empty())
        before = m_batches.back();
    // Capturing a shared copy of the previous future lets this thread wait on it while the deque
    // keeps its own copy for Collect.
    m_batches.push_back(std::async(std::launch::async, [batch = std::move(batch), before]() mutable {
                            if (before.valid())
                                before.wait();
                            return batch.Finish();
                        }).share());
}

std::vector<FilingResult> PhotoCopyQueue::Collect() {
    std::shared_future<std::vector<FilingResult>> oldest = std::move(m_batches.front());
    m_batches.pop_front();
    return oldest.get();
}

}  // namespace snapkeep

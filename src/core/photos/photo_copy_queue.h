#pragma once

#include <cstddef>
#include <deque>
#include <future>
#include <vector>

#include "core/photos/photo_copy.h"

namespace snapkeep {

// Finishes copy batches (flush, check, naming) on threads of their own while the caller fills
// the next batch, so that the disk writes one group while the source hands over the next. The
// batches are finished one after the other, in the order they were started: names are given in
// that order, as if each batch had been finished on the caller's thread. Whatever a batch's
// photos refer to (their isSource callbacks) must outlive its collection.
class PhotoCopyQueue {
public:
    PhotoCopyQueue() = default;
    // Waits for the batches still being finished.
    ~PhotoCopyQueue();
    PhotoCopyQueue(const PhotoCopyQueue&) = delete;
    PhotoCopyQueue& operator=(const PhotoCopyQueue&) = delete;

    // Starts finishing the batch once the batches started before it are finished.
    void Start(PhotoCopyBatch batch);
    // Waits for the oldest batch started and not yet collected, and returns its results.
    std::vector<FilingResult> Collect();
    // Batches started and not yet collected.
    std::size_t Pending() const { return m_batches.size(); }

private:
    std::deque<std::shared_future<std::vector<FilingResult>>> m_batches;
};

}  // namespace snapkeep

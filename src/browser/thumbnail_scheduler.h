#pragma once

#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

#include "browser/thumbnail_disk_cache.h"

namespace snapkeep {

// Makes the thumbnails of a folder's pictures on a pool of worker threads, one per processor:
// those the user sees first, then the rest in order. Each is taken from the shared disk cache
// when it still shows the picture, else made (LoadThumbnail for JPEG photos, Qt's readers for
// other pictures) and stored there for the next visit and for the desktop's other programs.
// Results arrive on the scheduler's thread by the Loaded signal; those of work replaced by a new
// queue are dropped.
class ThumbnailScheduler : public QObject {
    Q_OBJECT
public:
    // Thumbnails fit into a square of `size` pixels.
    ThumbnailScheduler(int size, ThumbnailDiskCache cache, QObject* parent = nullptr);
    ~ThumbnailScheduler() override;

    int Size() const { return m_size; }
    const ThumbnailDiskCache& DiskCache() const { return m_cache; }

    // Replaces whatever is waiting by these pictures, to be made in this order.
    void SetQueue(const QStringList& paths);
    // Makes these pictures after those waiting (again, when they were made before: they changed).
    void Add(const QStringList& paths);
    // Makes these pictures before any other that waits, in this order, adding those not waiting.
    void Prioritise(const QStringList& paths);
    // Drops everything waiting; results of work already begun are dropped too.
    void CancelAll();
    // Waits until the workers have finished what they took (for tests and shutdown).
    void WaitForIdle();

signals:
    // The thumbnail of the picture in the version `stamp`; a null image when none could be made.
    void Loaded(const QString& path, FileStamp stamp, const QImage& thumbnail);

private:
    struct Job {
        QString path;
        quint64 generation;
    };

    void StartWorkers();
    void Work();
    std::optional<Job> TakeNext();
    void Make(const Job& job) const;

    const int m_size;
    const ThumbnailDiskCache m_cache;
    QThreadPool m_pool;

    std::mutex m_mutex;  // guards the queues and the worker count
    std::deque<QString> m_urgent;
    std::deque<QString> m_waiting;
    QSet<QString> m_queued;  // what the queues hold; an entry found in neither is skipped
    int m_workers = 0;
    std::atomic<quint64> m_generation{0};
};

}  // namespace snapkeep

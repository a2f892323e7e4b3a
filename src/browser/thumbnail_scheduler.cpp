/*
 * Workers on a QThreadPool pull paths from two queues under m_mutex, urgent before waiting.
 * m_queued is the set of paths still to be made. A path taken from either queue leaves the set, so
 * its copy in the other queue is skipped. Each job carries the generation current when it was
 * taken, and SetQueue and CancelAll bump it. Make reads the disk cache or else builds a thumbnail
 * and writes it back, then posts the result to the scheduler's thread, where it is emitted only if
 * the generation has not moved.
 */
#include "browser/thumbnail_scheduler.h"

#include <QFile>
#include <QImageReader>

#include <sys/stat.h>

#include <cstring>

#include "core/image/image_error.h"
#include "core/image/thumbnail_loader.h"

namespace snapkeep {
namespace {

// Copied line by line because QImage pads each scan line to 32 bits: a width of 125 gives 375
// bytes of pixels on a 376-byte line. A null image, from a failed allocation, is returned as it
// is.
QImage ToQImage(const RgbImage& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB888);
    if (image.isNull())
        return image;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.Pixel(0, y), rowBytes);
    return image;
}

struct Made {
    QImage thumbnail;
    QSize photoSize;
    bool complete = false;  // the whole picture went into it: worth keeping in the disk cache
};

// Pictures other than JPEG photos, through Qt's readers, turned upright and fitted.
Made MakeWithQt(const QString& path, int size) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // reader.size() is in the stored orientation. Transposing it for a quarter-turn gives the
    // upright size that the disk cache records.
    QSize photoSize = reader.size();
    if (photoSize.isValid()) {
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            photoSize.transpose();
        // The scaled size is fitted from the stored dimensions, not from the upright photoSize.
        const FittedSize fitted = FitInto(reader.size().width(), reader.size().height(), size);
        reader.setScaledSize(QSize(fitted.width, fitted.height));
    }
    Made made;
    made.thumbnail = reader.read();
    if (made.thumbnail.isNull())
        return made;
    // When the size was unknown beforehand, no scaled size was set and the whole picture was read,
    // so its size is the photo's.
    if (!photoSize.isValid())
        photoSize = made.thumbnail.size();
    // Scaled again when the reader returned more than `size` on either side, as when no scaled
    // size was set.
    if (std::max(made.thumbnail.width(), made.thumbnail.height()) > size)
        made.thumbnail = made.thumbnail.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    made.photoSize = photoSize;
    made.complete = true;
    return made;
}

}  // namespace

ThumbnailScheduler::ThumbnailScheduler(int size, ThumbnailDiskCache cache, QObject* parent)
    : QObject(parent), m_size(size), m_cache(std::move(cache)) {
    // At least one thread, whatever idealThreadCount reports.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ThumbnailScheduler::~ThumbnailScheduler() {
    // Emptied queues end each worker's loop at its next TakeNext. The wait keeps any worker from
    // touching members after destruction.
    CancelAll();
    WaitForIdle();
}

void ThumbnailScheduler::SetQueue(const QStringList& paths) {
    {
        const std::lock_guard lock(m_mutex);
        // Results of jobs taken before this point carry the old generation and are dropped on
        // arrival. A path listed twice is made once: the second copy is no longer in m_queued when
        // it is reached.
        ++m_generation;
        m_urgent.clear();
        m_waiting.assign(paths.begin(), paths.end());
        m_queued = QSet<QString>(paths.begin(), paths.end());
    }
    StartWorkers();
}

void ThumbnailScheduler::Add(const QStringList& paths) {
    {
        const std::lock_guard lock(m_mutex);
        for (const QString& path : paths) {
            // Only paths still waiting are skipped. One already taken by a worker is out of
            // m_queued and goes in again.
            if (!m_queued.contains(path)) {
                m_waiting.push_back(path);
                m_queued.insert(path);
            }
        }
    }
    StartWorkers();
}

void ThumbnailScheduler::Prioritise(const QStringList& paths) {
    {
        const std::lock_guard lock(m_mutex);
        // Replaces the previous urgent list rather than adding to it.
        m_urgent.assign(paths.begin(), paths.end());
        for (const QString& path : paths)
            m_queued.insert(path);
    }
    StartWorkers();
}

void ThumbnailScheduler::CancelAll() {
    const std::lock_guard lock(m_mutex);
    ++m_generation;
    m_urgent.clear();
    m_waiting.clear();
    m_queued.clear();
}

void ThumbnailScheduler::WaitForIdle() {
    m_pool.waitForDone();
}

void ThumbnailScheduler::StartWorkers() {
    const std::lock_guard lock(m_mutex);
    // m_workers counts running loops and changes only under m_mutex, so it never passes the thread
    // count or the number of queued paths. Example: 8 threads, 3 paths and no workers start 3.
    while (m_workers < m_pool.maxThreadCount() && m_workers < m_queued.size()) {
        ++m_workers;
        m_pool.start([this] { Work(); });
    }
}

void ThumbnailScheduler::Work() {
    while (const std::optional<Job> job = TakeNext())
        Make(*job);
}

std::optional<ThumbnailScheduler::Job> ThumbnailScheduler::TakeNext() {
    const std::lock_guard lock(m_mutex);
    for (std::deque<QString>* queue : {&m_urgent, &m_waiting}) {
        while (!queue->empty()) {
            QString path = std::move(queue->front());
            queue->pop_front();
            // A path prioritised also stands in the waiting queue: it is made the first time only.
            if (m_queued.remove(path))
                return Job{std::move(path), m_generation.load()};
        }
    }
    // Decremented under the same lock that found the queues empty. A later StartWorkers therefore
    // sees this worker gone and starts another.
    --m_workers;
    return std::nullopt;
}

void ThumbnailScheduler::Make(const Job& job) const {
    struct stat status {};
    const QByteArray native = QFile::encodeName(job.path);
    Made made;
    FileStamp stamp;
    // A file that cannot be stat'ed is answered with a null image and a default stamp.
    if (::stat(native.constData(), &status) == 0) {
        stamp = FileStamp::Of(status);
        made.thumbnail = m_cache.Read(job.path, stamp, m_size);
        if (made.thumbnail.isNull()) {
            const Thumbnail loaded = LoadThumbnail(native.toStdString(), m_size);
            // Only NotJpeg falls back to Qt's readers. With other errors, whatever image
            // LoadThumbnail produced is kept, or none.
            if (loaded.error == ImageError::NotJpeg) {
                made = MakeWithQt(job.path, m_size);
            } else if (!loaded.image.Empty()) {
                made.thumbnail = ToQImage(loaded.image);
                made.photoSize = QSize(loaded.photoWidth, loaded.photoHeight);
                // A damaged photo is shown as far as it goes but not stored: it may yet be complete.
                made.complete = !loaded.error;
            }
            // A disk cache hit leaves complete false, so what was read is not written back.
            if (made.complete)
                m_cache.Write(job.path, stamp, made.photoSize, made.thumbnail, m_size);
        }
    }
    auto* self = const_cast<ThumbnailScheduler*>(this);
    const quint64 generation = job.generation;
    QMetaObject::invokeMethod(
        self,
        [self, generation, path = job.path, stamp, thumbnail = made.thumbnail] {
            // Checked on the scheduler's thread at delivery, so a job that finished before a
            // SetQueue or CancelAll still has its result dropped.
            if (generation == self->m_generation.load())
                emit self->Loaded(path, stamp, thumbnail);
        },
        Qt::QueuedConnection);
}

}  // namespace snapkeep

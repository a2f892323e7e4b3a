/*
 * Gives each picture row of a folder listing a thumbnail, made by a ThumbnailScheduler on worker
 * threads and kept in a ThumbnailMemoryCache keyed by path and FileStamp. Listed and Followed
 * rebuild the path-to-row map and queue every picture the memory cache cannot answer.
 * SetVisibleRows pushes the rows on screen ahead of the rest. TakeThumbnail, reached by the
 * scheduler's Loaded signal, stores each result and repaints its row. m_unanswered, m_failed and
 * m_shown track progress per listing, and AllThumbnailsLoaded fires when the last outstanding
 * picture is answered.
 */
#include "browser/thumbnail_folder_model.h"

#include <QApplication>
#include <QDateTime>
#include <QImageReader>
#include <QStyle>

#include "core/photos/photo_kinds.h"

namespace snapkeep {
namespace {

// Built once, on the first call. Qt's format names are lowercased so a lookup by lowercased suffix
// matches them, and "jpe" is added by hand.
const QSet<QString>& PictureExtensions() {
    static const QSet<QString> extensions = [] {
        QSet<QString> found{QStringLiteral("jpe")};
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            found.insert(QString::fromLatin1(format).toLower());
        // Qt lists formats it reads poorly as thumbnails (vector drawings, icons); photos and
        // ordinary pictures only.
        for (const char* other : {"svg", "svgz", "ico", "cur", "icns", "pdf"})
            found.remove(QLatin1String(other));
        return found;
    }();
    return extensions;
}

// The taken kinds the core shows: RAW by its preview, HEIC/HEIF, a movie by its THM sidecar.
bool IsModernPhoto(const QFileInfo& entry) {
    const PhotoKind kind =
        KindOfFile(QFile::encodeName(entry.fileName()).toStdString(), PhotoKinds::Modern, PhotoListing::FolderTree);
    return kind == PhotoKind::Picture || kind == PhotoKind::Raw || kind == PhotoKind::Movie;
}

bool IsMovie(const QFileInfo& entry) {
    return KindOfFile(QFile::encodeName(entry.fileName()).toStdString(), PhotoKinds::Modern,
                      PhotoListing::FolderTree) == PhotoKind::Movie;
}

}  // namespace

// Loaded reaches TakeThumbnail through a queued call posted to the scheduler. The scheduler is a
// member, so it lives on this model's thread, and the caches and sets are only touched there.
ThumbnailFolderModel::ThumbnailFolderModel(int thumbnailSize, ThumbnailDiskCache cache, QObject* parent)
    : FolderModel(parent), m_scheduler(thumbnailSize, std::move(cache)), m_memory(kMemoryCacheBytes) {
    connect(&m_scheduler, &ThumbnailScheduler::Loaded, this, &ThumbnailFolderModel::TakeThumbnail);
}

bool ThumbnailFolderModel::IsPicture(const QFileInfo& entry) {
    return entry.isFile() && (PictureExtensions().contains(entry.suffix().toLower()) || IsModernPhoto(entry));
}

FileStamp ThumbnailFolderModel::StampOf(int row) const {
    return FileStamp::Of(Entry(row));
}

void ThumbnailFolderModel::FindPictureRows() {
    m_pictureRows.clear();
    for (int row = 0; row < rowCount(); ++row) {
        if (IsPicture(Entry(row)))
            m_pictureRows.insert(Entry(row).absoluteFilePath(), row);
    }
}

// Every listing starts afresh: SetQueue replaces the scheduler's queue and bumps its generation,
// so answers meant for the previous listing never reach TakeThumbnail. Example: five pictures, two
// still in memory, give m_shown 2 and three unanswered.
void ThumbnailFolderModel::Listed() {
    FindPictureRows();
    m_failed.clear();
    m_shown = 0;
    QStringList waiting;
    for (int row = 0; row < rowCount(); ++row) {
        const QFileInfo& entry = Entry(row);
        if (!IsPicture(entry))
            continue;
        const QString path = entry.absoluteFilePath();
        if (m_memory.Find(path, StampOf(row)).isNull())
            waiting << path;
        else
            ++m_shown;
    }
    m_unanswered = QSet<QString>(waiting.begin(), waiting.end());
    m_scheduler.SetQueue(waiting);
    // Queued rather than emitted here, so the signal arrives after this call returns, even when
    // nothing is waiting.
    if (m_unanswered.isEmpty())
        QMetaObject::invokeMethod(this, &ThumbnailFolderModel::AllThumbnailsLoaded, Qt::QueuedConnection);
}

void ThumbnailFolderModel::Followed(const QStringList& changed) {
    FindPictureRows();
    // The signal below is emitted only on a change from waiting to done. A change that finds
    // nothing waiting and adds nothing stays silent.
    const bool waited = !m_unanswered.isEmpty();
    QStringList waiting;
    for (const QString& path : changed) {
        const auto found = m_pictureRows.constFind(path);
        if (found == m_pictureRows.constEnd())
            continue;
        // A rewritten picture gets another attempt even if its previous version could not be read.
        m_failed.remove(path);
        if (m_memory.Find(path, StampOf(found.value())).isNull()) {
            m_unanswered.insert(path);
            waiting << path;
        }
    }
    // Pictures that have gone wait for nothing.
    for (auto path = m_unanswered.begin(); path != m_unanswered.end();)
        path = m_pictureRows.contains(*path) ? std::next(path) : m_unanswered.erase(path);
    // Recounted from scratch because rows may have gone: a picture counts as shown when it is
    // neither waiting nor failed.
    m_shown = 0;
    for (auto row = m_pictureRows.cbegin(); row != m_pictureRows.cend(); ++row) {
        if (!m_unanswered.contains(row.key()) && !m_failed.contains(row.key()))
            ++m_shown;
    }
    // Add skips paths still waiting in the scheduler but takes ones already handed to a worker, so
    // a file rewritten while it was being made is made again.
    m_scheduler.Add(waiting);
    if (waited && m_unanswered.isEmpty())
        emit AllThumbnailsLoaded();
}

// A negative first means no row is visible. last may pass the end of the listing; rowCount bounds
// the loop.
void ThumbnailFolderModel::SetVisibleRows(int first, int last) {
    if (first < 0)
        return;
    QStringList visible;
    for (int row = first; row <= last && row < rowCount(); ++row) {
        const QFileInfo& entry = Entry(row);
        if (!IsPicture(entry))
            continue;
        const QString path = entry.absoluteFilePath();
        // Those the memory cache has let go of are made again (from the disk cache) when seen.
        if (!m_failed.contains(path) && m_memory.Find(path, StampOf(row)).isNull())
            visible << path;
    }
    if (!visible.isEmpty())
        m_scheduler.Prioritise(visible);
}

QVariant ThumbnailFolderModel::Decoration(int row) const {
    const QFileInfo& entry = Entry(row);
    if (IsPicture(entry)) {
        // Find counts as a use in the cache's recency order, hence the mutable cache in this const
        // method.
        const QImage thumbnail = m_memory.Find(entry.absoluteFilePath(), StampOf(row));
        if (!thumbnail.isNull())
            return thumbnail;
        // A movie without a THM sidecar has no picture of its own.
        if (IsMovie(entry) && m_failed.contains(entry.absoluteFilePath()))
            return QApplication::style()->standardIcon(QStyle::SP_MediaPlay);
    }
    return KindIcon(row);
}

void ThumbnailFolderModel::TakeThumbnail(const QString& path, FileStamp stamp, const QImage& thumbnail) {
    const auto found = m_pictureRows.constFind(path);
    if (found == m_pictureRows.constEnd())
        return;
    const int row = found.value();
    // Made of a version the row no longer shows (or does not show yet): the rows follow the disk
    // soon and ask again.
    if (!thumbnail.isNull() && !(stamp == StampOf(row)))
        return;
    // firstAnswer is false for a repeat answer, such as one prioritised after eviction from
    // memory. This way m_shown and the final signal count each picture once.
    const bool firstAnswer = m_unanswered.remove(path);
    if (thumbnail.isNull()) {
        m_failed.insert(path);
    } else {
        m_memory.Insert(path, stamp, thumbnail);
        if (firstAnswer)
            ++m_shown;
        const QModelIndex changed = index(row, 0);
        emit dataChanged(changed, changed, {Qt::DecorationRole});
    }
    if (firstAnswer && m_unanswered.isEmpty())
        emit AllThumbnailsLoaded();
}

}  // namespace snapkeep

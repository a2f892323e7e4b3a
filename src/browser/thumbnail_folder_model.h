#pragma once

#include <QHash>
#include <QSet>

#include "browser/thumbnail_memory_cache.h"
#include "browser/thumbnail_scheduler.h"
#include "platform/folder_model.h"

namespace snapkeep {

// The folder view's items with a thumbnail for every picture: the icon of its kind until the
// thumbnail is made, then the thumbnail. On each listing all the pictures are queued in order;
// the rows the view shows go first, so the screen fills before the rest of the folder. A picture
// rewritten or added while the folder is shown gets its thumbnail made again.
class ThumbnailFolderModel : public platform::FolderModel {
    Q_OBJECT
public:
    // The memory cache holds this much: some thousand thumbnails of 128 pixels.
    static constexpr qsizetype kMemoryCacheBytes = 64 << 20;

    ThumbnailFolderModel(int thumbnailSize, ThumbnailDiskCache cache, QObject* parent = nullptr);

    void SetVisibleRows(int first, int last) override;

    // Whether the file is a picture the model makes a thumbnail of (by its extension): what Qt
    // reads, and the RAW, HEIC/HEIF and movie kinds the core shows.
    static bool IsPicture(const QFileInfo& entry);
    // The pictures of the current listing whose thumbnails are shown (for tests and benchmarks).
    int ThumbnailsShown() const { return m_shown; }
    ThumbnailScheduler& Scheduler() { return m_scheduler; }

signals:
    // Every picture of the listing has its thumbnail or is known to have none.
    void AllThumbnailsLoaded();

protected:
    QVariant Decoration(int row) const override;
    void Listed() override;
    void Followed(const QStringList& changed) override;

private:
    void TakeThumbnail(const QString& path, FileStamp stamp, const QImage& thumbnail);
    FileStamp StampOf(int row) const;
    // The row of every picture of the listing, again.
    void FindPictureRows();

    ThumbnailScheduler m_scheduler;
    mutable ThumbnailMemoryCache m_memory;
    QHash<QString, int> m_pictureRows;  // the row of every picture of the listing
    QSet<QString> m_failed;             // pictures no thumbnail could be made of
    QSet<QString> m_unanswered;         // pictures of the listing the workers have not answered yet
    int m_shown = 0;
};

}  // namespace snapkeep

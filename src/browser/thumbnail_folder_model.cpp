#include "browser/thumbnail_folder_model.h"

#include <QDateTime>
#include <QImageReader>

namespace snapkeep {
namespace {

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

}  // namespace

ThumbnailFolderModel::ThumbnailFolderModel(int thumbnailSize, ThumbnailDiskCache cache, QObject* parent)
    : FolderModel(parent), m_scheduler(thumbnailSize, std::move(cache)), m_memory(kMemoryCacheBytes) {
    connect(&m_scheduler, &ThumbnailScheduler::Loaded, this, &ThumbnailFolderModel::TakeThumbnail);
}

bool ThumbnailFolderModel::IsPicture(const QFileInfo& entry) {
    return entry.isFile() && PictureExtensions().contains(entry.suffix().toLower());
}

qint64 ThumbnailFolderModel::ModifiedOf(int row) const {
    return Entry(row).lastModified().toSecsSinceEpoch();
}

void ThumbnailFolderModel::Listed() {
    m_pictureRows.clear();
    m_failed.clear();
    m_shown = 0;
    QStringList waiting;
    for (int row = 0; row < rowCount(); ++row) {
        const QFileInfo& entry = Entry(row);
        if (!IsPicture(entry))
            continue;
        const QString path = entry.absoluteFilePath();
        m_pictureRows.insert(path, row);
        if (m_memory.Find(path, ModifiedOf(row)).isNull())
            waiting << path;
        else
            ++m_shown;
    }
    m_unanswered = QSet<QString>(waiting.begin(), waiting.end());
    m_scheduler.SetQueue(waiting);
    if (m_unanswered.isEmpty())
        QMetaObject::invokeMethod(this, &ThumbnailFolderModel::AllThumbnailsLoaded, Qt::QueuedConnection);
}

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
        if (!m_failed.contains(path) && m_memory.Find(path, ModifiedOf(row)).isNull())
            visible << path;
    }
    if (!visible.isEmpty())
        m_scheduler.Prioritise(visible);
}

QVariant ThumbnailFolderModel::Decoration(int row) const {
    const QFileInfo& entry = Entry(row);
    if (IsPicture(entry)) {
        const QImage thumbnail = m_memory.Find(entry.absoluteFilePath(), ModifiedOf(row));
        if (!thumbnail.isNull())
            return thumbnail;
    }
    return KindIcon(row);
}

void ThumbnailFolderModel::TakeThumbnail(const QString& path, qint64 modified, const QImage& thumbnail) {
    const auto found = m_pictureRows.constFind(path);
    if (found == m_pictureRows.constEnd())
        return;
    const int row = found.value();
    const bool firstAnswer = m_unanswered.remove(path);
    if (thumbnail.isNull()) {
        m_failed.insert(path);
    } else {
        m_memory.Insert(path, modified, thumbnail);
        if (firstAnswer)
            ++m_shown;
        const QModelIndex changed = index(row, 0);
        emit dataChanged(changed, changed, {Qt::DecorationRole});
    }
    if (firstAnswer && m_unanswered.isEmpty())
        emit AllThumbnailsLoaded();
}

}  // namespace snapkeep

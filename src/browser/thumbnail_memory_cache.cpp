/*
 * Keeps thumbnails in a std::list ordered by last use, with a hash from path to list node for
 * direct lookup. The hash relies on list iterators staying valid across splice and across erasing
 * other nodes. m_bytes is the sum of sizeInBytes over the list.
 */
#include "browser/thumbnail_memory_cache.h"

namespace snapkeep {

ThumbnailMemoryCache::ThumbnailMemoryCache(qsizetype byteLimit) : m_byteLimit(byteLimit) {}

void ThumbnailMemoryCache::Insert(const QString& path, FileStamp stamp, const QImage& thumbnail) {
    // The old entry goes first, even when the new one then proves too large to keep.
    if (const auto found = m_byPath.find(path); found != m_byPath.end())
        Remove(found.value());
    const qsizetype bytes = thumbnail.sizeInBytes();
    if (bytes > m_byteLimit)
        return;
    while (m_bytes + bytes > m_byteLimit && !m_entries.empty())
        Remove(std::prev(m_entries.end()));
    m_entries.push_front(Entry{path, stamp, thumbnail});
    m_byPath.insert(path, m_entries.begin());
    m_bytes += bytes;
}

QImage ThumbnailMemoryCache::Find(const QString& path, FileStamp stamp) {
    const auto found = m_byPath.find(path);
    // An entry for another stamp stays in place until the next Insert for its path or eviction.
    if (found == m_byPath.end() || !(found.value()->stamp == stamp))
        return QImage();
    m_entries.splice(m_entries.begin(), m_entries, found.value());
    return m_entries.front().thumbnail;
}

void ThumbnailMemoryCache::Clear() {
    m_entries.clear();
    m_byPath.clear();
    m_bytes = 0;
}

void ThumbnailMemoryCache::Remove(Entries::iterator entry) {
    m_bytes -= entry->thumbnail.sizeInBytes();
    m_byPath.remove(entry->path);
    m_entries.erase(entry);
}

}  // namespace snapkeep

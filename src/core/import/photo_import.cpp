#include "core/import/photo_import.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_values.h"
#include "core/photos/dated_tree.h"
#include "core/photos/photo_copy.h"
#include "core/photos/shooting_date.h"

namespace snapkeep::import {
namespace {

ImportOutcome OutcomeOf(CopyResult result) {
    switch (result) {
        case CopyResult::Copied:
            return ImportOutcome::Copied;
        case CopyResult::AlreadyThere:
            return ImportOutcome::AlreadyFiled;
        case CopyResult::WrittenBeside:
            return ImportOutcome::KeptBeside;
        case CopyResult::Failed:
            break;
    }
    return ImportOutcome::Failed;
}

// The date folder of an EXIF date text YYYY:MM:DD, without DateFolderOf's final separator.
std::string FolderOfDate(const std::string& basePath, const std::string& date) {
    std::string folder = DateFolderOf(basePath, date);
    folder.pop_back();
    return folder;
}

}  // namespace

PhotoImport::PhotoImport(PhotoSource& source, std::string basePath, DayFolderRule rule, CopyCheck check)
    : m_source(source),
      m_basePath(std::move(basePath)),
      m_rule(rule),
      m_check(check),
      m_clock([] { return std::time(nullptr); }) {}

std::string PhotoImport::DayFolderOf(const SourceItem& item, std::string_view bytes) const {
    switch (m_rule) {
        case DayFolderRule::Today:
            return GetTodayFolder(m_basePath, m_clock());
        case DayFolderRule::ShootingDate: {
            CExifReader reader;
            if (reader.ProcessBytes(item.name, bytes)) {
                if (const std::optional<std::string> dateTime = exif::DateTimeText(reader.GetEntries())) {
                    if (const std::string date = ExifDateOf(*dateTime); !date.empty())
                        return FolderOfDate(m_basePath, date);
                }
            }
            break;
        }
        case DayFolderRule::ItemTime:
            break;
    }
    return GetTodayFolder(m_basePath, static_cast<std::time_t>(item.modifiedTime));
}

ImportItemResult PhotoImport::ImportItem(const SourceItem& item) { return ImportItems({&item, 1}).front(); }

std::vector<ImportItemResult> PhotoImport::ImportItems(std::span<const SourceItem> items,
                                                       const std::atomic<bool>* cancel) {
    BeginItems(items, cancel);
    return CollectItems();
}

void PhotoImport::BeginItems(std::span<const SourceItem> items, const std::atomic<bool>* cancel) {
    PhotoCopyBatch batch(m_check);
    for (const SourceItem& item : items) {
        if (cancel != nullptr && cancel->load())
            break;
        PhotoToFile photo;
        photo.name = item.name;
        photo.modifyTime = {static_cast<std::time_t>(item.modifiedTime), 0};
        photo.accessTime = photo.modifyTime;
        photo.isSource = [this, &item](const std::string& path) { return m_source.IsItemFile(item, path); };
        if (m_rule == DayFolderRule::ShootingDate) {
            // The date lies in the bytes, and the folder must be known before they are written:
            // the item is read into memory first (one item at a time).
            auto bytes = std::make_shared<std::string>();
            const std::error_code error = m_source.Read(item, [&bytes](std::string_view piece) {
                bytes->append(piece);
                return std::error_code();
            });
            if (error) {
                batch.AddFailure(error);
                continue;
            }
            photo.folder = DayFolderOf(item, *bytes);
            photo.read = [bytes](const files::ByteSink& sink) { return sink(*bytes); };
        } else {
            photo.folder = DayFolderOf(item);
            photo.read = [this, &item](const files::ByteSink& sink) { return m_source.Read(item, sink); };
        }
        std::error_code error;
        std::filesystem::create_directories(photo.folder, error);
        if (error) {
            batch.AddFailure(error);
            continue;
        }
        batch.Add(std::move(photo));
    }
    m_groups.Start(std::move(batch));
}

std::vector<ImportItemResult> PhotoImport::CollectItems() {
    std::vector<PhotoCopyResult> copies = m_groups.Collect();
    std::vector<ImportItemResult> results;
    results.reserve(copies.size());
    for (PhotoCopyResult& copy : copies)
        results.push_back({OutcomeOf(copy.result), std::move(copy.filedAs), copy.error, copy.verified});
    return results;
}

std::size_t ImportGroupEnd(std::span<const SourceItem> items, std::size_t first) {
    const CopyGroupLimits limits;
    std::size_t end = first;
    std::uint64_t bytes = 0;
    while (end < items.size() && end - first < limits.photos &&
           (end == first || bytes + items[end].size <= limits.bytes)) {
        bytes += items[end].size;
        ++end;
    }
    return end;
}

std::size_t ImportReport::CountOf(ImportOutcome outcome) const {
    return static_cast<std::size_t>(std::count_if(results.begin(), results.end(), [outcome](const ImportItemResult& result) {
        return result.outcome == outcome;
    }));
}

ImportReport ImportPhotos(PhotoSource& source, const std::string& basePath, DayFolderRule rule,
                          const ImportProgress& progress, const std::atomic<bool>* cancel, CopyCheck check) {
    ImportReport report;
    report.listError = source.List(report.items);
    if (report.listError)
        return report;
    PhotoImport import(source, basePath, rule, check);
    const std::span<const SourceItem> items(report.items);
    const auto collect = [&] {
        for (ImportItemResult& result : import.CollectItems())
            report.results.push_back(std::move(result));
        if (progress)
            progress(report.results.size(), items.size());
    };
    for (std::size_t first = 0; first < items.size() && !(cancel != nullptr && cancel->load());) {
        const std::size_t end = ImportGroupEnd(items, first);
        import.BeginItems(items.subspan(first, end - first), cancel);
        first = end;
        // The group before is collected once this one is read: one group is written while the
        // next is read, and no more wait.
        if (import.GroupsToCollect() > 1)
            collect();
    }
    while (import.GroupsToCollect() > 0)
        collect();
    return report;
}

std::vector<std::pair<SourceItem, std::error_code>> DeleteVerifiedItems(PhotoSource& source,
                                                                        const ImportReport& report) {
    std::vector<std::pair<SourceItem, std::error_code>> notDeleted;
    for (std::size_t index = 0; index < report.results.size() && index < report.items.size(); ++index) {
        if (!report.results[index].verified)
            continue;
        if (const std::error_code error = source.Delete(report.items[index]))
            notDeleted.emplace_back(report.items[index], error);
    }
    return notDeleted;
}

}  // namespace snapkeep::import

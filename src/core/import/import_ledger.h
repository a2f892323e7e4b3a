#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "core/import/photo_key.h"

namespace snapkeep::import {

// Where an imported photo was filed, and when.
struct LedgerRecord {
    std::string filedAs;
    std::int64_t importedAt = 0;  // seconds since the epoch
};

// The record of every photo imported from a card or a camera, kept by the photo's content
// (PhotoKey), so that a card put in again gives only the photos taken since. It records imports,
// not the tree: a photo moved, renamed or deleted after its import is still known.
class ImportLedger {
public:
    virtual ~ImportLedger() = default;

    // The record of a photo imported before; nothing for a photo never imported. A ledger that
    // cannot be read answers with the error and nothing, and the photo is taken as new.
    virtual std::optional<LedgerRecord> Find(const PhotoKey& key, std::error_code& error) = 0;

    // Records a photo whose copy was verified; a photo recorded before keeps its first record.
    virtual std::error_code Record(const PhotoKey& key, const LedgerRecord& record) = 0;
};

}  // namespace snapkeep::import

#pragma once

#include <memory>
#include <string>
#include <system_error>

#include "core/import/import_ledger.h"

struct sqlite3;
struct sqlite3_stmt;

namespace snapkeep::import {

// The import ledger in an SQLite database file of its own, written through a write-ahead log:
// a record is on the disk in the step that verifies its photo's copy, and a reader never waits
// for a writer. A file that is not such a database, or one damaged past reading, is moved aside
// (NAME.damaged) and a new ledger begun: nothing is lost by taking every photo as new.
class SqliteImportLedger : public ImportLedger {
public:
    // Opens the ledger at `path`, making it (and its folder) when missing. `rebuilt` says that a
    // damaged file was moved aside for a new one. Nothing on an error that leaves no ledger at all.
    static std::unique_ptr<SqliteImportLedger> Open(const std::string& path, std::error_code& error,
                                                    bool* rebuilt = nullptr);
    ~SqliteImportLedger() override;
    SqliteImportLedger(const SqliteImportLedger&) = delete;
    SqliteImportLedger& operator=(const SqliteImportLedger&) = delete;

    std::optional<LedgerRecord> Find(const PhotoKey& key, std::error_code& error) override;
    std::error_code Record(const PhotoKey& key, const LedgerRecord& record) override;

private:
    explicit SqliteImportLedger(sqlite3* database) : m_database(database) {}
    std::error_code Prepare();

    sqlite3* m_database = nullptr;
    sqlite3_stmt* m_find = nullptr;
    sqlite3_stmt* m_record = nullptr;
};

// The ledger's place for the user: $XDG_DATA_HOME/snapkeep/imported.sqlite (~/.local/share when
// XDG_DATA_HOME is not set).
std::string UserImportLedgerPath();

// Why the ledger failed, in SQLite's words.
const std::error_category& SqliteErrorCategory();

}  // namespace snapkeep::import

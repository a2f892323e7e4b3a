#include "core/import/sqlite_import_ledger.h"

#include <sqlite3.h>

#include <bit>
#include <cstdlib>
#include <filesystem>

#include "core/files/output_names.h"
#include "core/files/staged_file.h"

namespace snapkeep::import {
namespace {

class SqliteCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "sqlite"; }
    std::string message(int code) const override { return sqlite3_errstr(code); }
};

// Damaged ledgers kept aside at the most; past that, a new damage is a failure to open.
constexpr int kMostDamagedKept = 100;

std::error_code SqliteError(int code) { return {code, SqliteErrorCategory()}; }

// A file that is no database, or one damaged past reading: moved aside for a new ledger.
bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Every record keyed by the photo's whole key; without rowids a record is stored once, in the
// key's own order, which keeps a ledger of a million photos small and its lookups one descent.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    // A record lost to a power cut only makes its photo be taken again, which costs a copy, never
    // a photo: the write-ahead log is not synced at every record.
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS imported ("
    "  size INTEGER NOT NULL, ends_high INTEGER NOT NULL, ends_low INTEGER NOT NULL,"
    "  shot_at TEXT NOT NULL, camera TEXT NOT NULL,"
    "  filed_as TEXT NOT NULL, imported_at INTEGER NOT NULL,"
    "  PRIMARY KEY (size, ends_high, ends_low, shot_at, camera)) WITHOUT ROWID;";

int OpenDatabase(const std::string& path, sqlite3*& database) {
    database = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &database,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK)
        return result;
    sqlite3_busy_timeout(database, 5000);
    return sqlite3_exec(database, kSchema, nullptr, nullptr, nullptr);
}

void BindKey(sqlite3_stmt* statement, const PhotoKey& key) {
    sqlite3_bind_int64(statement, 1, std::bit_cast<sqlite3_int64>(key.size));
    sqlite3_bind_int64(statement, 2, std::bit_cast<sqlite3_int64>(key.ends.high));
    sqlite3_bind_int64(statement, 3, std::bit_cast<sqlite3_int64>(key.ends.low));
    sqlite3_bind_text(statement, 4, key.shotAt.data(), static_cast<int>(key.shotAt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 5, key.camera.data(), static_cast<int>(key.camera.size()), SQLITE_TRANSIENT);
}

}  // namespace

const std::error_category& SqliteErrorCategory() {
    static const SqliteCategory category;
    return category;
}

std::string UserImportLedgerPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path folder;
    if (dataHome != nullptr && dataHome[0] == '/') {
        folder = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::filesystem::path(home != nullptr ? home : "") / ".local/share";
    }
    return (folder / "snapkeep" / "imported.sqlite").string();
}

std::unique_ptr<SqliteImportLedger> SqliteImportLedger::Open(const std::string& path, std::error_code& error,
                                                             bool* rebuilt) {
    error.clear();
    if (rebuilt != nullptr)
        *rebuilt = false;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        return nullptr;
    sqlite3* database = nullptr;
    int result = OpenDatabase(path, database);
    std::unique_ptr<SqliteImportLedger> ledger;
    if (result == SQLITE_OK) {
        ledger.reset(new SqliteImportLedger(database));
        error = ledger->Prepare();
        if (!error)
            return ledger;
        result = error.value();
        ledger.reset();
    } else {
        sqlite3_close_v2(database);
    }
    if (!IsDamage(result)) {
        error = SqliteError(result);
        return nullptr;
    }
    // The damaged file goes aside, kept for whoever wants to look at it; a damaged file moved
    // aside earlier keeps its name. Its log goes with the database it belonged to.
    std::error_code moved = std::make_error_code(std::errc::file_exists);
    for (int number = 0; number < kMostDamagedKept && moved == std::errc::file_exists; ++number)
        moved = files::RenameWithoutReplacing(
            path, number == 0 ? path + ".damaged" : files::NumberedName(path + ".damaged", number));
    if (moved) {
        error = moved;
        return nullptr;
    }
    std::error_code ignored;
    std::filesystem::remove(path + "-wal", ignored);
    std::filesystem::remove(path + "-shm", ignored);
    if (rebuilt != nullptr)
        *rebuilt = true;
    result = OpenDatabase(path, database);
    if (result != SQLITE_OK) {
        sqlite3_close_v2(database);
        error = SqliteError(result);
        return nullptr;
    }
    ledger.reset(new SqliteImportLedger(database));
    error = ledger->Prepare();
    return error ? nullptr : std::move(ledger);
}

SqliteImportLedger::~SqliteImportLedger() {
    sqlite3_finalize(m_find);
    sqlite3_finalize(m_record);
    sqlite3_close_v2(m_database);
}

std::error_code SqliteImportLedger::Prepare() {
    int result = sqlite3_prepare_v2(m_database,
                                    "SELECT filed_as, imported_at FROM imported WHERE size = ?1 AND ends_high = ?2 "
                                    "AND ends_low = ?3 AND shot_at = ?4 AND camera = ?5",
                                    -1, &m_find, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_prepare_v2(m_database, "INSERT OR IGNORE INTO imported VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1,
                                    &m_record, nullptr);
    return result == SQLITE_OK ? std::error_code() : SqliteError(result);
}

std::optional<LedgerRecord> SqliteImportLedger::Find(const PhotoKey& key, std::error_code& error) {
    error.clear();
    sqlite3_reset(m_find);
    BindKey(m_find, key);
    const int result = sqlite3_step(m_find);
    if (result == SQLITE_DONE)
        return std::nullopt;
    if (result != SQLITE_ROW) {
        error = SqliteError(result);
        return std::nullopt;
    }
    LedgerRecord record;
    const auto* filedAs = reinterpret_cast<const char*>(sqlite3_column_text(m_find, 0));
    record.filedAs.assign(filedAs != nullptr ? filedAs : "", static_cast<std::size_t>(sqlite3_column_bytes(m_find, 0)));
    record.importedAt = sqlite3_column_int64(m_find, 1);
    sqlite3_reset(m_find);
    return record;
}

std::error_code SqliteImportLedger::Record(const PhotoKey& key, const LedgerRecord& record) {
    sqlite3_reset(m_record);
    BindKey(m_record, key);
    sqlite3_bind_text(m_record, 6, record.filedAs.data(), static_cast<int>(record.filedAs.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(m_record, 7, record.importedAt);
    const int result = sqlite3_step(m_record);
    sqlite3_reset(m_record);
    return result == SQLITE_DONE ? std::error_code() : SqliteError(result);
}

}  // namespace snapkeep::import

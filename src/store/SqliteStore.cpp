#include "SqliteStore.h"

#include <sqlite3.h>

#include "platform/Log.h"

#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

namespace {

void LogLine(const std::string& line) { cl::Log("progress store: " + line); }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

int Primary(sqlite3* db) { return sqlite3_errcode(db) & 0xff; }

// Damage that a fresh file cures. A busy, locked, read-only or missing file is left alone: another
// running copy of the game may own it.
bool IsDamage(int primary) {
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string NowStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK(type IN ('int', 'text')), "
    "value NOT NULL)";

} // namespace

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
    Opened opened = OpenAt(path_);
    if (opened == Opened::Ok) {
        persistent_ = true;
        return;
    }
    Close();
    if (opened == Opened::Damaged) {
        const std::string why = openError_;
        MoveAside();
        if (!movedAside_.empty()) {
            LogLine("'" + path_ + "' is damaged (" + why + "); moved to '" + movedAside_ +
                    "', starting a fresh store");
            opened = OpenAt(path_);
            if (opened == Opened::Ok) {
                persistent_ = true;
                return;
            }
            Close();
        }
    }
    LogLine("cannot open '" + path_ + "' (" + openError_ + "); progress of this run will not be kept");
    if (OpenAt(":memory:") != Opened::Ok) Close();
}

SqliteStore::~SqliteStore() { Close(); }

SqliteStore::Opened SqliteStore::OpenAt(const std::string& file) {
    const auto fail = [this](bool schemaStage) {
        const int primary = db_ ? Primary(db_) : SQLITE_NOMEM;
        openError_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // At the schema stage a plain error means a kv table of another shape.
        const bool damaged = IsDamage(primary) || (schemaStage && primary == SQLITE_ERROR);
        return damaged ? Opened::Damaged : Opened::Unavailable;
    };
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail(false);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // Reading the whole (small) file finds damage now rather than at some later read.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return fail(false);
    const int step = sqlite3_step(check);
    std::string verdict;
    if (step == SQLITE_ROW && sqlite3_column_text(check, 0))
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    if (step != SQLITE_ROW) return fail(false);
    if (verdict != "ok") {
        openError_ = "integrity check: " + verdict;
        return Opened::Damaged;
    }

    if (!Exec(db_, kSchema)) return fail(true);
    if (sqlite3_prepare_v2(db_, "SELECT type, value FROM kv WHERE key = ?1", -1, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", -1, &upsert_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &delete_, nullptr) != SQLITE_OK)
        return fail(true);
    // Only now, with the file known to be ours, switch it to WAL (this rewrites its header).
    if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=FULL")) return fail(false);
    return Opened::Ok;
}

void SqliteStore::Close() {
    if (db_ && inTransaction_) Exec(db_, "ROLLBACK");
    inTransaction_ = false;
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    select_ = upsert_ = delete_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteStore::MoveAside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string base = path_ + ".corrupt-" + NowStamp();
    std::string target = base;
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) return;
    movedAside_ = target;
    // The journal files belong to the damaged file; a fresh database must not pick them up.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, target + suffix, ignored);
    }
}

bool SqliteStore::BeginIfNeeded() {
    if (inTransaction_) return true;
    if (!db_ || !Exec(db_, "BEGIN IMMEDIATE")) return false;
    inTransaction_ = true;
    // Writes of a transaction that SQLite rolled back (disk full, I/O error) are still owed.
    for (const auto& [key, value] : pending_) {
        if (!Apply(key, value)) return false;
    }
    return true;
}

bool SqliteStore::Apply(const std::string& key, const Pending& value) {
    sqlite3_stmt* stmt = value ? upsert_ : delete_;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    BindKey(stmt, key);
    if (value) {
        if (const int* number = std::get_if<int>(&*value)) {
            sqlite3_bind_text(stmt, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(stmt, 3, *number);
        } else {
            const std::string& text = std::get<std::string>(*value);
            sqlite3_bind_text(stmt, 2, "text", 4, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    if (!ok && sqlite3_get_autocommit(db_)) inTransaction_ = false;
    return ok;
}

void SqliteStore::Write(const std::string& key, Pending value) {
    const bool open = BeginIfNeeded();
    Pending& slot = pending_[key];
    slot = std::move(value);
    if (open) Apply(key, slot);
}

SqliteStore::Cell SqliteStore::Lookup(const std::string& key) const {
    Cell cell;
    if (const auto it = pending_.find(key); it != pending_.end()) {
        if (!it->second) return cell;
        if (const int* number = std::get_if<int>(&*it->second)) {
            cell.kind = Cell::Int;
            cell.number = *number;
        } else {
            cell.kind = Cell::Text;
            cell.text = std::get<std::string>(*it->second);
        }
        return cell;
    }
    if (!select_) return cell;
    sqlite3_reset(select_);
    BindKey(select_, key);
    if (sqlite3_step(select_) == SQLITE_ROW) {
        const unsigned char* typeText = sqlite3_column_text(select_, 0);
        const std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
        const int columnType = sqlite3_column_type(select_, 1);
        cell.kind = Cell::Unreadable;
        if (type == "int" && columnType == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(select_, 1);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                cell.kind = Cell::Int;
                cell.number = static_cast<int>(v);
            }
        } else if (type == "text" && columnType == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
            cell.kind = Cell::Text;
            cell.text.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select_, 1)));
        }
    }
    sqlite3_reset(select_);
    return cell;
}

int SqliteStore::GetInt(const std::string& key, int defaultValue) const {
    const Cell cell = Lookup(key);
    return cell.kind == Cell::Int ? cell.number : defaultValue;
}

std::string SqliteStore::GetString(const std::string& key, const std::string& defaultValue) const {
    Cell cell = Lookup(key);
    return cell.kind == Cell::Text ? std::move(cell.text) : defaultValue;
}

bool SqliteStore::HasKey(const std::string& key) const { return Lookup(key).kind != Cell::Absent; }

void SqliteStore::SetInt(const std::string& key, int value) { Write(key, Value(value)); }

void SqliteStore::SetString(const std::string& key, const std::string& value) { Write(key, Value(value)); }

void SqliteStore::DeleteKey(const std::string& key) { Write(key, std::nullopt); }

bool SqliteStore::Flush() {
    if (!db_) return false;
    if (pending_.empty() && !inTransaction_) return true;
    if (!BeginIfNeeded()) return false;
    if (!Exec(db_, "COMMIT")) {
        if (sqlite3_get_autocommit(db_)) inTransaction_ = false;
        LogLine(std::string("flush failed: ") + sqlite3_errmsg(db_));
        return false;
    }
    inTransaction_ = false;
    pending_.clear();
    return true;
}

/*
 * Keeps a key-value table in an SQLite file together with a full copy in memory. The constructor
 * settles whether the file can be written, only read, or not used at all, and recovers rows from a
 * damaged one. Getters and setters touch only values_, and changed keys gather in dirty_ until
 * Flush moves them to owed_ and wakes the writer thread, which commits them in one transaction.
 * mutex_ guards owed_, the notices and the writer's flags, but not values_ or dirty_, so reads,
 * writes and Flush belong on one thread. Close gives the writer a last attempt and joins it before
 * closing the connection.
 */
#include "SqliteStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/Log.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void LogLine(const std::string& line) { cl::Log("progress store: " + line); }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Extended result codes carry the primary code in their low byte: 517 & 0xff is 5, SQLITE_BUSY.
int Primary(int code) { return code & 0xff; }

std::string NowStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may change or go away before the
// statement runs.
void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The text must be fetched before its byte count, because fetching may convert the value and
// change its length. A NULL column gives an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Goes by how the value itself is stored, not by the row's type column, so callers can notice when
// the two disagree. Blobs and NULLs leave v as it was constructed.
cl::StoredValue ColumnValue(sqlite3_stmt* stmt, int column) {
    cl::StoredValue v;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        v.kind = cl::StoredValue::Kind::Int;
        v.integer = sqlite3_column_int64(stmt, column);
        break;
    case SQLITE_FLOAT:
        v.kind = cl::StoredValue::Kind::Real;
        v.real = sqlite3_column_double(stmt, column);
        break;
    case SQLITE_TEXT:
        v.kind = cl::StoredValue::Kind::Text;
        v.text = ColumnText(stmt, column);
        break;
    default: break;
    }
    return v;
}

// "file:" URI of a path, for the read-only ways of opening.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        // These three have a meaning in a URI: '?' would start the query, '#' a fragment and '%'
        // an escape. "a#b" becomes "a%23b".
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Counts the blocks an ordinary user may still use. If the query itself fails the answer is no, so
// that a full disk is not blamed without evidence.
bool LowOnSpace(const std::string& dir) {
    struct statvfs st {};
    if (statvfs(dir.c_str(), &st) != 0) return false;
    return static_cast<unsigned long long>(st.f_bavail) * st.f_frsize < 64 * 1024;
}

// value has no declared type, so SQLite stores integers and texts as they are given, without
// converting them. The table must keep its implicit rowid, since Recover walks it in that order.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK(type IN ('int', 'text')), "
    "value NOT NULL)";

// The type is updated along with the value, because a key may change from a number to a text.
constexpr const char* kUpsert =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// A damaged file is read from a copy in memory, so nothing of it is ever written.
constexpr std::uintmax_t kMaxRecoverBytes = 256u << 20;
// Single-row probes past a damaged stretch of the table, in all.
constexpr int kRecoverProbes = 4096;

} // namespace

SqliteStore::SqliteStore(std::string path) : SqliteStore(std::move(path), Options{}) {}

// Tries to open for writing first. A damaged file is moved aside and its readable rows go into a
// new one; other failures fall back to reading only, then to memory alone. The writer thread
// starts only when the file is writable, which is why Flush returns false in the other modes.
SqliteStore::SqliteStore(std::string path, Options options) : path_(std::move(path)), options_(std::move(options)) {
    Opened opened = OpenWritable();
    if (opened == Opened::Ok) {
        mode_ = Mode::Writable;
        Start();
        return;
    }
    // The message and code have to be taken now: CloseDb drops the connection they come from, and
    // a second OpenWritable may overwrite lastError_.
    const std::string why = lastError_;
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
    CloseDb();

    if (opened == Opened::Damaged) {
        MoveAside();
        // If the file could not be moved, it is read where it stands.
        Recover(movedAside_.empty() ? path_ : movedAside_);
        // The rows are taken out of values_ because OpenWritable below replaces that map with the
        // contents of the fresh file.
        const std::map<std::string, Cell> rows = std::move(values_);
        values_.clear();
        std::string recovered = "what could be read (" + std::to_string(recovered_) + " values) was recovered";
        // Without a successful move, path_ still names the damaged file, so no attempt is made to
        // open it for writing again.
        if (!movedAside_.empty() && OpenWritable() == Opened::Ok) {
            // Carry the readable rows into the fresh file, as they were stored.
            bool ok = Exec(db_, "BEGIN IMMEDIATE");
            sqlite3_stmt* insert = nullptr;
            ok = ok && sqlite3_prepare_v2(db_, kUpsert, -1, &insert, nullptr) == SQLITE_OK;
            for (const auto& [key, cell] : rows) {
                // After the first failed insert the remaining rows are skipped, and the
                // transaction is rolled back below. Values that are neither number nor text are
                // not copied.
                if (!ok || cell.value.kind == cl::StoredValue::Kind::Other) continue;
                sqlite3_reset(insert);
                BindText(insert, 1, key);
                // Anything not declared "int" is written as "text", which keeps the row within the
                // table's CHECK.
                sqlite3_bind_text(insert, 2, cell.declaredInt ? "int" : "text", -1, SQLITE_STATIC);
                if (cell.value.kind == cl::StoredValue::Kind::Int) sqlite3_bind_int64(insert, 3, cell.value.integer);
                else if (cell.value.kind == cl::StoredValue::Kind::Real) sqlite3_bind_double(insert, 3, cell.value.real);
                else BindText(insert, 3, cell.value.text);
                ok = sqlite3_step(insert) == SQLITE_DONE;
            }
            sqlite3_finalize(insert);
            ok = ok && Exec(db_, "COMMIT");
            // Some errors make SQLite roll back by itself. Autocommit being off shows that a
            // transaction is still open.
            if (!ok && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
            if (ok) {
                values_ = rows;
                mode_ = Mode::Writable;
                LogLine("'" + path_ + "' is damaged (" + why + "); moved to '" + movedAside_ + "', " + recovered);
                Notice("The progress file was damaged; " + recovered + ".");
                Start();
                return;
            }
            CloseDb();
        }
        // The recovered rows still serve this run, although no change to them will reach the disk.
        values_ = rows;
        mode_ = Mode::Memory;
        const std::string reason = movedAside_.empty() ? "it cannot be moved aside" : "a new one cannot be written";
        LogLine("'" + path_ + "' is damaged (" + why + ") and " + reason + "; " + recovered +
                ", progress of this run will not be kept");
        Notice("The progress file was damaged; " + recovered + ", but progress cannot be saved because " + reason + ".");
        return;
    }

    // Locked, read-only, or not openable for writing: read what can be read.
    std::string reason;
    // A bare file name has no parent path and lies in the current directory.
    const std::string dir = fs::path(path_).has_parent_path() ? fs::path(path_).parent_path().string() : ".";
    std::error_code ec;
    const bool exists = fs::exists(path_, ec);
    // The first match wins: a lock is named before a full disk, and that before missing
    // permissions. SQLite's own message is used only when none of the tests fits.
    if (opened == Opened::Locked) reason = "another program is using the progress file";
    else if (Primary(code) == SQLITE_FULL || code == SQLITE_IOERR_SHMSIZE || LowOnSpace(dir)) reason = "the disk is full";
    else if (exists && ::access(path_.c_str(), W_OK) != 0) reason = "the progress file is read-only";
    else if (fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK) != 0) reason = "the progress folder is read-only";
    else if (!fs::is_directory(dir, ec)) reason = "the progress folder '" + dir + "' does not exist";
    else reason = "the progress file cannot be opened (" + why + ")";

    if (exists && OpenReadOnly(path_)) {
        mode_ = Mode::ReadOnly;
        LogLine("'" + path_ + "' is read only this run: " + reason);
        Notice("Progress cannot be saved because " + reason + ".");
        return;
    }
    mode_ = Mode::Memory;
    LogLine("cannot open '" + path_ + "' (" + why + "): " + reason + "; progress of this run will not be kept");
    Notice(std::string(exists ? "Progress cannot be loaded or saved" : "Progress cannot be saved") + " because " + reason + ".");
}

SqliteStore::~SqliteStore() { Close(); }

// Must run while db_ is still open, since the message comes from the connection; a null db_ means
// SQLite could not even allocate one. A file that is no database at all counts as damaged and so
// gets moved aside.
SqliteStore::Opened SqliteStore::Failure(int code) {
    lastError_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
    switch (Primary(code)) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Opened::Locked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return Opened::Damaged;
    default: return Opened::Unavailable;
    }
}

SqliteStore::Opened SqliteStore::OpenWritable() {
    // A failed open can still leave a handle. It stays in db_ so that the constructor can read the
    // error code before CloseDb releases it.
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (db_) sqlite3_extended_result_codes(db_, 1);
    if (rc != SQLITE_OK) return Failure(rc);
    // Set before the handler is installed, because BusyHandler compares the time with it.
    waitUntil_ = Clock::now() + options_.openWait;
    sqlite3_busy_handler(db_, &SqliteStore::BusyHandler, this);
    // SQLite quietly opens a write-protected file read-only even when writing was requested, so
    // success alone does not prove that saving will work.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        lastError_ = "read-only file";
        return Opened::Unavailable;
    }

    // Reading the whole (small) file finds damage now rather than at some later read.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return Failure(sqlite3_extended_errcode(db_));
    const int step = sqlite3_step(check);
    // The check returns a single row saying "ok", or else rows describing problems, of which the
    // first is kept for the log.
    const std::string verdict = step == SQLITE_ROW ? ColumnText(check, 0) : "";
    sqlite3_finalize(check);
    if (step != SQLITE_ROW) return Failure(sqlite3_extended_errcode(db_));
    if (verdict != "ok") {
        lastError_ = "integrity check: " + verdict;
        return Opened::Damaged;
    }

    // CREATE TABLE IF NOT EXISTS accepts any table named kv. If that one lacks the type column,
    // preparing the upsert fails with SQLITE_ERROR, and the file is treated as damaged and not as
    // unavailable.
    const auto schemaFailure = [this] {
        // A plain error here means a kv table of another shape.
        const int code = sqlite3_extended_errcode(db_);
        const Opened o = Failure(code);
        return Primary(code) == SQLITE_ERROR ? Opened::Damaged : o;
    };
    if (!Exec(db_, kSchema)) return schemaFailure();
    if (sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &delete_, nullptr) != SQLITE_OK)
        return schemaFailure();
    // Only now, with the file known to be ours, switch it to WAL (this rewrites its header).
    if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=FULL"))
        return Failure(sqlite3_extended_errcode(db_));
    // Loaded into a local map so that a read that breaks off leaves values_ untouched.
    std::map<std::string, Cell> rows;
    if (!LoadAll(db_, rows)) return Failure(sqlite3_extended_errcode(db_));
    values_ = std::move(rows);
    return Opened::Ok;
}

// Fills values_ and closes each connection again, so nothing holds the file afterwards. An empty
// but readable table counts as success; the last resort succeeds only if it finds at least one
// row.
bool SqliteStore::OpenReadOnly(const std::string& file) {
    // "mode=ro" sees the journal of a live file; "immutable" needs no -shm (a read-only folder,
    // a full disk, a lock that blocks readers).
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::map<std::string, Cell> rows;
        const bool ok = rc == SQLITE_OK && LoadAll(db, rows);
        sqlite3_close_v2(db);
        if (ok) {
            values_ = std::move(rows);
            return true;
        }
    }
    // Whatever rows the file still gives up, read from a copy.
    Recover(file);
    return recovered_ > 0;
}

// Returns true only if the table was read to its end. Rows read before an error remain in the map,
// so callers pass a temporary one and discard it on failure.
bool SqliteStore::LoadAll(sqlite3* db, std::map<std::string, Cell>& into) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &rows, nullptr) != SQLITE_OK) return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        // A key that is not stored as text could not be matched by name, so its row is skipped.
        if (sqlite3_column_type(rows, 0) != SQLITE_TEXT) continue;
        into[ColumnText(rows, 0)] = Cell{ColumnText(rows, 1) == "int", ColumnValue(rows, 2)};
    }
    sqlite3_finalize(rows);
    return rc == SQLITE_DONE;
}

// Can be called after a partial open or more than once, because finalizing a null statement does
// nothing and the pointers are cleared. The statements go before the connection they belong to.
void SqliteStore::CloseDb() {
    if (db_ && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    upsert_ = delete_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteStore::MoveAside() {
    std::error_code ec;
    const std::string base = path_ + ".corrupt-" + NowStamp();
    std::string target = base;
    // A rename would silently replace an existing file, so a free name is sought first: the second
    // file with the same stamp gets "-2".
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    // movedAside_ stays empty on failure, which is how the constructor learns that the path is
    // still occupied.
    if (ec) return;
    movedAside_ = target;
    // The journal files belong to the damaged file; a fresh database must not pick them up.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, target + suffix, ignored);
    }
}

// Reads every row still readable from a damaged file into values_: the file's bytes are copied
// into memory, its header mended where it can be (name, page size, journal mode), and the table
// is walked in rowid order, stepping over stretches that no longer read.
void SqliteStore::Recover(const std::string& file) {
    recovered_ = 0;
    values_.clear();
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    // 512 bytes is the smallest page SQLite allows, so a shorter file cannot hold even one.
    if (ec || size < 512 || size > kMaxRecoverBytes) return;
    // Allocated with SQLite's own allocator because SQLITE_DESERIALIZE_FREEONCLOSE makes the
    // connection free the buffer with sqlite3_free.
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(size));
    if (!bytes) return;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size))) {
            sqlite3_free(bytes);
            return;
        }
    }
    // 16 bytes take in the literal's closing zero, which is part of the file signature.
    std::memcpy(bytes, "SQLite format 3", 16);
    // The header stores the page size with the high byte first. Valid sizes are powers of two from
    // 512, and 1 stands for 65536, which does not fit in two bytes.
    const unsigned pageSize = (static_cast<unsigned>(bytes[16]) << 8) | bytes[17];
    const bool validPage = pageSize == 1 || (pageSize >= 512 && (pageSize & (pageSize - 1)) == 0);
    if (!validPage) {
        bytes[16] = 0x10;   // 4096, the default
        bytes[17] = 0x00;
    }
    bytes[18] = bytes[19] = 1;   // read as a rollback-journal file: a copy in memory has no WAL
    // The page count the header claims must match the pages there are (a cut file has fewer).
    const std::uint32_t page = validPage ? (pageSize == 1 ? 65536u : pageSize) : 4096u;
    // A file of 43000 bytes with 4096-byte pages has 10 whole pages; the remainder is left out.
    // The count goes into bytes 28 to 31, high byte first.
    const std::uint32_t pages = static_cast<std::uint32_t>(size / page);
    for (int k = 0; k < 4; ++k) bytes[28 + k] = static_cast<unsigned char>(pages >> (8 * (3 - k)));

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_deserialize(db, "main", bytes, static_cast<sqlite3_int64>(size), static_cast<sqlite3_int64>(size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return;
    }
    // Makes SQLite check the cells of each page as it is loaded, so more damage is reported as an
    // error instead of being read as data.
    Exec(db, "PRAGMA cell_size_check=ON");
    sqlite3_stmt* scan = nullptr;
    sqlite3_stmt* probe = nullptr;
    // scan reads onwards from a given rowid and probe reads exactly one. Both go through the table
    // itself and so do not need the index on key to be intact.
    if (sqlite3_prepare_v2(db, "SELECT rowid, key, type, value FROM kv WHERE rowid > ?1 ORDER BY rowid", -1, &scan,
                           nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT rowid, key, type, value FROM kv WHERE rowid = ?1", -1, &probe, nullptr) ==
            SQLITE_OK) {
        const auto take = [this](sqlite3_stmt* row) {
            if (sqlite3_column_type(row, 1) != SQLITE_TEXT) return;
            values_[ColumnText(row, 1)] = Cell{ColumnText(row, 2) == "int", ColumnValue(row, 3)};
        };
        sqlite3_int64 last = 0;
        int probes = 0;
        // Suppose rows 1 to 40 read and then an error comes. Probing starts at 41; if 57 is the
        // first that answers, it is taken and the scan resumes above 57. The loop ends because
        // last only grows and the probes are limited.
        while (true) {
            sqlite3_reset(scan);
            sqlite3_bind_int64(scan, 1, last);
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
                take(scan);
                last = sqlite3_column_int64(scan, 0);
            }
            if (rc == SQLITE_DONE) break;
            // Past a damaged page: look for the next row that still reads, one rowid at a time.
            bool found = false;
            // probes is not reset between gaps, so several damaged stretches share one allowance
            // and a badly broken file cannot hold up the start for long.
            for (sqlite3_int64 id = last + 1; probes < kRecoverProbes && !found; ++id, ++probes) {
                sqlite3_reset(probe);
                sqlite3_bind_int64(probe, 1, id);
                if (sqlite3_step(probe) == SQLITE_ROW) {
                    take(probe);
                    last = id;
                    found = true;
                }
            }
            if (!found) break;
        }
    }
    sqlite3_finalize(scan);
    sqlite3_finalize(probe);
    sqlite3_close_v2(db);
    recovered_ = static_cast<int>(values_.size());
}

// SQLite calls this while another connection holds a lock it needs. Returning 0 gives up and the
// operation fails as busy; returning 1 tries again after 5 ms. The deadline is set by OpenWritable
// for opening and by Commit for each batch.
int SqliteStore::BusyHandler(void* self, int) {
    auto* store = static_cast<SqliteStore*>(self);
    if (store->Interrupted() || Clock::now() >= store->waitUntil_) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 1;
}

// From here until Close has joined the thread, db_, its statements and waitUntil_ belong to the
// writer.
void SqliteStore::Start() { writer_ = std::thread(&SqliteStore::WriterLoop, this); }

// Writes the batch completely or not at all and returns the extended result code. Runs without
// mutex_, so it must touch only the batch and the writer's own members.
int SqliteStore::Commit(const Batch& batch, Clock::time_point deadline) {
    waitUntil_ = deadline;
    // IMMEDIATE takes the write lock at once, so waiting for another program happens here, before
    // any row has been changed.
    if (!Exec(db_, "BEGIN IMMEDIATE")) return sqlite3_extended_errcode(db_);
    for (const auto& [key, value] : batch) {
        // An empty value stands for a deletion, whose statement takes only the key.
        sqlite3_stmt* stmt = value ? upsert_ : delete_;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        BindText(stmt, 1, key);
        if (value) {
            if (const int* number = std::get_if<int>(&*value)) {
                sqlite3_bind_text(stmt, 2, "int", 3, SQLITE_STATIC);
                sqlite3_bind_int(stmt, 3, *number);
            } else {
                sqlite3_bind_text(stmt, 2, "text", 4, SQLITE_STATIC);
                BindText(stmt, 3, std::get<std::string>(*value));
            }
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            // The code is read first because the reset and the ROLLBACK may replace the
            // connection's last error.
            const int code = sqlite3_extended_errcode(db_);
            sqlite3_reset(stmt);
            if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
            return code;
        }
        sqlite3_reset(stmt);
    }
    // A commit refused as busy leaves the transaction open. Without the rollback, the next BEGIN
    // would fail.
    if (!Exec(db_, "COMMIT")) {
        const int code = sqlite3_extended_errcode(db_);
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return code;
    }
    return SQLITE_OK;
}

// Holds mutex_ except while committing. Each round takes everything owed as one batch.
void SqliteStore::WriterLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        // attemptDue_ keeps a failed batch from being retried in a tight loop: it waits for the
        // next Flush, or for Close.
        wake_.wait(lock, [this] { return stopping_ || (attemptDue_ && !owed_.empty()); });
        if (owed_.empty()) {
            if (stopping_) break;
            attemptDue_ = false;
            continue;
        }
        // Read under the lock. If Close comes during a commit that then fails, the next round sees
        // stopping_ and makes the last attempt.
        const bool last = stopping_;
        attemptDue_ = false;
        Batch batch = std::move(owed_);
        // A moved-from map has no guaranteed contents, so it is emptied explicitly before new
        // changes arrive.
        owed_.clear();
        busy_ = true;
        const Clock::time_point deadline = last ? closeDeadline_ : Clock::now() + options_.saveWait;
        // Released so that Flush and TakeNotice do not have to wait for the disk.
        lock.unlock();
        const int code = Commit(batch, deadline);
        lock.lock();
        busy_ = false;
        if (code == SQLITE_OK) {
            ++commits_;
            lastFailed_ = false;
        } else {
            // Still owed; a value flushed meanwhile is newer and wins.
            for (auto& [key, value] : batch) owed_.try_emplace(key, std::move(value));
            lastFailed_ = true;
            const int primary = Primary(code);
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
                Report(Trouble::Busy, "another program is using the progress file", last);
            else if (primary == SQLITE_FULL)
                Report(Trouble::Full, "the disk is full", last);
            else if (primary == SQLITE_READONLY)
                Report(Trouble::ReadOnly, "the progress file has become read-only", last);
            else
                Report(Trouble::Io, std::string("the disk reported an error (") + sqlite3_errstr(code) + ")", last);
            if (last) {
                // The last attempt failed, so the writer gives up with owed_ still filled, which
                // makes Close return false.
                settled_.notify_all();
                break;
            }
        }
        settled_.notify_all();
    }
}

// Called with mutex_ held, so it adds to notices_ directly; going through Notice would lock the
// same mutex twice. Each kind of trouble is reported once in the store's life, and during closing
// it goes only to the log.
void SqliteStore::Report(Trouble trouble, const std::string& why, bool last) {
    bool& done = reported_[static_cast<int>(trouble)];
    if (done) return;
    done = true;
    if (last) {
        LogLine("cannot save to '" + path_ + "': " + why + "; " + std::to_string(owed_.size()) +
                " changed values of this run were not saved");
        return;
    }
    LogLine("cannot save to '" + path_ + "': " + why + "; the changes are kept and saved at the next chance");
    notices_.push_back("Progress cannot be saved at the moment because " + why + ".");
}

void SqliteStore::Notice(const std::string& text) {
    std::lock_guard lock(mutex_);
    notices_.push_back(text);
}

// Hands out the oldest message first and removes it.
std::string SqliteStore::TakeNotice() {
    std::lock_guard lock(mutex_);
    if (notices_.empty()) return {};
    std::string text = std::move(notices_.front());
    notices_.pop_front();
    return text;
}

bool SqliteStore::WaitForWrites(std::chrono::milliseconds limit) {
    const Clock::time_point until = Clock::now() + limit;
    std::unique_lock lock(mutex_);
    while (true) {
        // Idle means that no commit is running and none is due. After a failed commit the wait
        // therefore ends early, and the result is false because changes are still owed.
        const bool idle = !busy_ && !(attemptDue_ && !owed_.empty());
        if (idle || Interrupted() || Clock::now() >= until) break;
        // Waits at most 20 ms at a time so that Interrupted() is looked at even when the writer
        // signals nothing.
        settled_.wait_until(lock, std::min(until, Clock::now() + std::chrono::milliseconds(20)));
    }
    return owed_.empty() && !busy_;
}

// Saves only what has reached owed_, so Flush must be called first for changes still in dirty_. A
// second call finds no thread to join and just reports again whether anything was left.
bool SqliteStore::Close() {
    if (writer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            // Set under the same lock as stopping_, so the writer cannot see the stop without its
            // deadline.
            closeDeadline_ = Clock::now() + options_.closeWait;
        }
        wake_.notify_all();
        writer_.join();
    }
    std::size_t left = 0;
    {
        std::lock_guard lock(mutex_);
        left = owed_.size();
        // Any reported trouble has already been logged, so this line appears only when nothing
        // else has explained the loss.
        if (left > 0 && !std::any_of(std::begin(reported_), std::end(reported_), [](bool r) { return r; }))
            LogLine(std::to_string(left) + " changed values could not be saved to '" + path_ + "'");
    }
    CloseDb();
    // The values stay readable after closing, but changes no longer reach the file.
    if (mode_ == Mode::Writable) mode_ = Mode::Memory;
    return left == 0;
}

// A batch being committed has been moved out of owed_ and is not counted until it fails and
// returns.
std::size_t SqliteStore::Owed() const {
    std::lock_guard lock(mutex_);
    return owed_.size();
}

// Needs both the declared type and the stored value to be an integer. A real 42.0 or a number
// beyond the range of int gives the default rather than being converted or cut; GetRaw still shows
// such values.
int SqliteStore::GetInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !it->second.declaredInt || it->second.value.kind != cl::StoredValue::Kind::Int)
        return defaultValue;
    const std::int64_t v = it->second.value.integer;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(v);
}

std::string SqliteStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end() || it->second.declaredInt || it->second.value.kind != cl::StoredValue::Kind::Text)
        return defaultValue;
    return it->second.value.text;
}

bool SqliteStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

// Ignores the declared type and returns the value as stored, which lets LocalData apply its own
// rules to odd spellings.
std::optional<cl::StoredValue> SqliteStore::GetRaw(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second.value;
}

void SqliteStore::Write(const std::string& key, Pending value) {
    const auto it = values_.find(key);
    if (!value) {
        // Deleting a key that does not exist changes nothing, so no write is scheduled.
        if (it == values_.end()) return;
        values_.erase(it);
        // A dirty key with no entry in values_ is what tells Flush to pass on a deletion.
        dirty_.insert(key);
        return;
    }
    Cell cell;
    if (const int* number = std::get_if<int>(&*value)) {
        cell.declaredInt = true;
        cell.value.kind = cl::StoredValue::Kind::Int;
        cell.value.integer = *number;
    } else {
        cell.value.kind = cl::StoredValue::Kind::Text;
        cell.value.text = std::get<std::string>(*value);
    }
    if (it != values_.end()) {
        const Cell& old = it->second;
        // Saving the whole record after only the coins changed thus leaves one dirty key. The kind
        // is compared too, so a stored 42.0 is rewritten when it is set to the integer 42.
        if (old.declaredInt == cell.declaredInt && old.value.kind == cell.value.kind &&
            old.value.integer == cell.value.integer && old.value.text == cell.value.text)
            return;   // unchanged: nothing to write
        it->second = std::move(cell);
    } else {
        values_.emplace(key, std::move(cell));
    }
    dirty_.insert(key);
}

void SqliteStore::SetInt(const std::string& key, int value) { Write(key, Value(value)); }

void SqliteStore::SetString(const std::string& key, const std::string& value) { Write(key, Value(value)); }

void SqliteStore::DeleteKey(const std::string& key) { Write(key, std::nullopt); }

// Returns at once without waiting for the disk. The result tells how the last finished commit
// went, so true does not mean that these changes are saved; WaitForWrites answers that. Without a
// writer it returns false.
bool SqliteStore::Flush() {
    if (!writer_.joinable()) return false;
    bool failed = false;
    {
        std::lock_guard lock(mutex_);
        // Takes each key's present value, so several changes between two flushes become one write,
        // and a newer value replaces one still owed.
        for (const std::string& key : dirty_) {
            const auto it = values_.find(key);
            if (it == values_.end()) owed_[key] = std::nullopt;
            else if (it->second.declaredInt) owed_[key] = Value(static_cast<int>(it->second.value.integer));
            else owed_[key] = Value(it->second.value.text);
        }
        // Tests owed_ and not dirty_, so changes left from a failed commit are tried again even
        // when nothing new was written.
        if (!owed_.empty()) attemptDue_ = true;
        failed = lastFailed_;
    }
    dirty_.clear();
    wake_.notify_one();
    return !failed;
}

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

using Rows = SqliteStore::Rows;

std::uint32_t Get4(const std::string& b, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

void Put4(std::string& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<char>(v >> (8 * (3 - k)));
}

bool ValidPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// The page size the file's header gives, or 0.
std::uint32_t HeaderPageSize(const std::string& image) {
    if (image.size() < 100) return 0;
    const std::uint32_t raw = (static_cast<std::uint32_t>(static_cast<unsigned char>(image[16])) << 8) |
                              static_cast<unsigned char>(image[17]);
    const std::uint32_t size = raw == 1 ? 65536u : raw;
    return ValidPageSize(size) ? size : 0;
}

// The page size the first page's table layout suggests (its cells lie at the end of the page:
// the smallest size past every cell offset it lists), or 0.
std::uint32_t FirstPageSize(const std::string& image) {
    constexpr std::size_t At = 100;   // the first page's table header follows the file header
    if (image.size() < At + 12) return 0;
    const auto get2 = [&image](std::size_t at) {
        return static_cast<std::uint32_t>((static_cast<unsigned char>(image[at]) << 8) | static_cast<unsigned char>(image[at + 1]));
    };
    const unsigned char type = static_cast<unsigned char>(image[At]);
    if (type != 0x0D && type != 0x05) return 0;
    const std::size_t pointers = At + (type == 0x0D ? 8 : 12);
    std::uint32_t past = get2(At + 5) + 1;
    for (std::size_t i = 0, n = get2(At + 3); i < n && pointers + 2 * i + 2 <= image.size(); ++i)
        past = std::max(past, get2(pointers + 2 * i) + 1);
    for (std::uint32_t size = 512; size <= 65536; size *= 2)
        if (past <= size) return size;
    return 0;
}

// The bytes of a regular file, at most kMaxRecoverBytes; "" when it cannot be read.
std::string ReadBytes(const std::string& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxRecoverBytes) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// A WAL: its page size and its frames up to the last whole commit (checksums and salts checked,
// as SQLite reads a WAL that has no index).
struct WalCommits {
    std::uint32_t pageSize = 0;
    std::vector<std::pair<std::uint32_t, std::size_t>> frames;   // page number, offset of its data
    std::uint32_t pages = 0;                                      // the file's length after the last commit
};

WalCommits ReadWal(const std::string& wal) {
    WalCommits out;
    constexpr std::size_t HeaderBytes = 32, FrameHeaderBytes = 24;
    if (wal.size() < HeaderBytes) return out;
    const std::uint32_t magic = Get4(wal, 0);
    const std::uint32_t pageSize = Get4(wal, 8);
    if ((magic & 0xFFFFFFFEu) != 0x377f0682u || Get4(wal, 4) != 3007000u || !ValidPageSize(pageSize)) return out;
    const bool bigEndian = (magic & 1u) != 0;
    const auto word = [&wal, bigEndian](std::size_t at) {
        const std::uint32_t be = Get4(wal, at);
        return bigEndian ? be : __builtin_bswap32(be);
    };
    std::uint32_t s1 = 0, s2 = 0;
    const auto sum = [&](std::size_t from, std::size_t bytes) {
        for (std::size_t i = from; i < from + bytes; i += 8) {
            s1 += word(i) + s2;
            s2 += word(i + 4) + s1;
        }
    };
    sum(0, 24);
    if (s1 != Get4(wal, 24) || s2 != Get4(wal, 28)) return out;
    out.pageSize = pageSize;
    const std::uint32_t salt1 = Get4(wal, 16), salt2 = Get4(wal, 20);
    std::size_t committed = 0;
    for (std::size_t at = HeaderBytes; at + FrameHeaderBytes + pageSize <= wal.size(); at += FrameHeaderBytes + pageSize) {
        const std::uint32_t page = Get4(wal, at), commitPages = Get4(wal, at + 4);
        if (page == 0 || Get4(wal, at + 8) != salt1 || Get4(wal, at + 12) != salt2) break;
        sum(at, 8);
        sum(at + FrameHeaderBytes, pageSize);
        if (s1 != Get4(wal, at + 16) || s2 != Get4(wal, at + 20)) break;
        if (static_cast<std::uintmax_t>(std::max(page, commitPages)) * pageSize > kMaxRecoverBytes) break;
        out.frames.emplace_back(page, at + FrameHeaderBytes);
        if (commitPages != 0) {
            committed = out.frames.size();
            out.pages = commitPages;
        }
    }
    out.frames.resize(committed);
    return out;
}

// Lays the WAL's committed pages over the file's image (a page size of its own is no use); true
// when it did. The file then has the length of the last commit.
bool ApplyWal(std::string& image, const std::string& wal, const WalCommits& commits, std::uint32_t pageSize) {
    if (commits.frames.empty() || commits.pageSize != pageSize) return false;
    for (const auto& [page, data] : commits.frames) {
        const std::size_t at = static_cast<std::size_t>(page - 1) * pageSize;
        if (image.size() < at + pageSize) image.resize(at + pageSize, '\0');
        image.replace(at, pageSize, wal, data, pageSize);
    }
    image.resize(static_cast<std::size_t>(commits.pages) * pageSize, '\0');
    return true;
}

// The pages SQLite reads of an intact file: those its header counts, when the count is vouched for
// by the change counter, else those there are (a cut last page counts); 0 when the header counts
// more pages than there are.
std::size_t PagesOf(const std::string& image, std::uint32_t pageSize) {
    const std::size_t there = (image.size() + pageSize - 1) / pageSize;
    if (image.size() < 100 || Get4(image, 28) == 0 || Get4(image, 24) != Get4(image, 92)) return there;
    const std::size_t counted = Get4(image, 28);
    return counted <= there ? counted : 0;
}

// The header as a copy in memory needs it: a rollback-journal file (a copy has no WAL) whose page
// count is the pages there are. With `mend`, every field that is the same in every file of ours
// is written too (the name, the page size, the payload fractions, no reserved bytes, no vacuum
// pages, UTF-8), so a header that was zeroed or overwritten reads again.
void PrepareHeader(std::string& image, std::uint32_t pageSize, bool mend) {
    // A cut last page is read as far as it goes.
    image.resize(std::max<std::size_t>(1, (image.size() + pageSize - 1) / pageSize) * pageSize, '\0');
    if (mend) {
        std::memcpy(image.data(), "SQLite format 3", 16);
        image[16] = static_cast<char>(pageSize == 65536 ? 0 : pageSize >> 8);
        image[17] = static_cast<char>(pageSize == 65536 ? 1 : 0);
        image[20] = 0;                            // reserved bytes per page
        image[21] = 64;                           // payload fractions: fixed by the format
        image[22] = 32;
        image[23] = 32;
        if (const std::uint32_t format = Get4(image, 44); format < 1 || format > 4) Put4(image, 44, 4);
        Put4(image, 52, 0);                       // no auto-vacuum
        Put4(image, 56, 1);                       // UTF-8
        Put4(image, 64, 0);
        std::memset(image.data() + 72, 0, 20);    // reserved for expansion
    }
    image[18] = image[19] = 1;
    Put4(image, 28, static_cast<std::uint32_t>(image.size() / pageSize));
}

// A read-only database over a copy of `image`; null when SQLite takes none of it.
sqlite3* OpenImage(const std::string& image) {
    sqlite3* db = nullptr;
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (!bytes) return nullptr;
    std::memcpy(bytes, image.data(), image.size());
    const auto size = static_cast<sqlite3_int64>(image.size());
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_free(bytes);
        sqlite3_close_v2(db);
        return nullptr;
    }
    if (sqlite3_deserialize(db, "main", bytes, size, size, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// True when SQLite's quick check of the file's structure finds nothing wrong.
bool QuickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW && ColumnText(check, 0) == "ok";
    sqlite3_finalize(check);
    return ok;
}

// Every row of the table; false unless it reads to the end.
bool LoadAll(sqlite3* db, Rows& into) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &rows, nullptr) != SQLITE_OK) return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        if (sqlite3_column_type(rows, 0) != SQLITE_TEXT) continue;
        into[ColumnText(rows, 0)] = SqliteStore::Row{ColumnText(rows, 1) == "int", ColumnValue(rows, 2)};
    }
    sqlite3_finalize(rows);
    return rc == SQLITE_DONE;
}

// The rows that still read, in rowid order, stepping over stretches that do not; `clean` when
// nothing was stepped over.
Rows ScanRows(sqlite3* db, bool& clean) {
    Rows rows;
    clean = false;
    Exec(db, "PRAGMA cell_size_check=ON");
    sqlite3_stmt* scan = nullptr;
    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid, key, type, value FROM kv WHERE rowid > ?1 ORDER BY rowid", -1, &scan,
                           nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT rowid, key, type, value FROM kv WHERE rowid = ?1", -1, &probe, nullptr) ==
            SQLITE_OK) {
        const auto take = [&rows](sqlite3_stmt* row) {
            if (sqlite3_column_type(row, 1) != SQLITE_TEXT) return;
            rows[ColumnText(row, 1)] = SqliteStore::Row{ColumnText(row, 2) == "int", ColumnValue(row, 3)};
        };
        sqlite3_int64 last = std::numeric_limits<sqlite3_int64>::min();
        int probes = 0;
        clean = true;
        while (true) {
            sqlite3_reset(scan);
            sqlite3_bind_int64(scan, 1, last);
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
                take(scan);
                last = sqlite3_column_int64(scan, 0);
            }
            if (rc == SQLITE_DONE) break;
            clean = false;
            // Past a damaged page: look for the next row that still reads, one rowid at a time.
            bool found = false;
            for (sqlite3_int64 id = std::max<sqlite3_int64>(last, 0) + 1; probes < kRecoverProbes && !found; ++id, ++probes) {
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
    return rows;
}

} // namespace

Rows SqliteStore::ReadDamaged(const std::string& file, const std::string& wal) {
    const WalCommits commits = ReadWal(wal);
    // The page size: that of a header whose name is whole; else the WAL's or the one the first
    // page's layout suggests, when it reads clean; else the one of all that gives the most rows.
    std::vector<std::uint32_t> sizes;
    const auto add = [&sizes](std::uint32_t size) {
        if (size != 0 && std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    };
    const bool named = file.size() >= 100 && std::memcmp(file.data(), "SQLite format 3", 16) == 0;
    add(named ? HeaderPageSize(file) : 0);
    const bool headerWhole = !sizes.empty();
    add(commits.pageSize);
    add(FirstPageSize(file));
    const std::size_t trusted = sizes.size();
    if (!headerWhole)
        for (std::uint32_t size = 512; size <= 65536; size *= 2) add(size);
    Rows best;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::uint32_t size = sizes[i];
        std::string image = file;
        ApplyWal(image, wal, commits, size);
        if (image.empty()) continue;
        PrepareHeader(image, size, true);
        sqlite3* db = OpenImage(image);
        if (!db) continue;
        bool clean = false;
        Rows rows = ScanRows(db, clean);
        sqlite3_close_v2(db);
        if (rows.size() > best.size()) best = std::move(rows);
        if (clean && i < trusted && !best.empty()) break;
    }
    return best;
}

bool SqliteStore::ReadSnapshot(const std::string& file, const std::string& wal, Rows& out) {
    const std::uint32_t size = HeaderPageSize(file);
    if (size == 0) return false;
    std::string image = file;
    if (!ApplyWal(image, wal, ReadWal(wal), size)) {
        const std::size_t pages = PagesOf(image, size);
        if (pages == 0) return false;
        image.resize(pages * size, '\0');
    }
    PrepareHeader(image, size, false);
    sqlite3* db = OpenImage(image);
    if (!db) return false;
    Rows rows;
    const bool whole = QuickCheck(db) && LoadAll(db, rows);
    sqlite3_close_v2(db);
    if (whole) out = std::move(rows);
    return whole;
}

SqliteStore::SqliteStore(std::string path) : SqliteStore(std::move(path), Options{}) {}

SqliteStore::SqliteStore(std::string path, Options options) : path_(std::move(path)), options_(std::move(options)) {
    Opened opened = OpenWritable(Clock::now() + options_.openWait, &values_);
    if (opened == Opened::Ok) {
        mode_ = Mode::Writable;
        Start();
        return;
    }
    const std::string why = lastError_;
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
    CloseDb();
    values_.clear();

    if (opened == Opened::Damaged) {
        MoveAside();
        Recover(movedAside_.empty() ? path_ : movedAside_);
        const Rows rows = std::move(values_);
        values_.clear();
        std::string recovered = "what could be read (" + std::to_string(recovered_) + " values) was recovered";
        if (!movedAside_.empty() && OpenWritable(Clock::now() + options_.openWait, nullptr) == Opened::Ok) {
            // Carry the readable rows into the fresh file, as they were stored.
            bool ok = Exec(db_, "BEGIN IMMEDIATE");
            sqlite3_stmt* insert = nullptr;
            ok = ok && sqlite3_prepare_v2(db_, kUpsert, -1, &insert, nullptr) == SQLITE_OK;
            for (const auto& [key, cell] : rows) {
                if (!ok || cell.value.kind == cl::StoredValue::Kind::Other) continue;
                sqlite3_reset(insert);
                BindText(insert, 1, key);
                sqlite3_bind_text(insert, 2, cell.declaredInt ? "int" : "text", -1, SQLITE_STATIC);
                if (cell.value.kind == cl::StoredValue::Kind::Int) sqlite3_bind_int64(insert, 3, cell.value.integer);
                else if (cell.value.kind == cl::StoredValue::Kind::Real) sqlite3_bind_double(insert, 3, cell.value.real);
                else BindText(insert, 3, cell.value.text);
                ok = sqlite3_step(insert) == SQLITE_DONE;
            }
            sqlite3_finalize(insert);
            ok = ok && Exec(db_, "COMMIT");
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
        values_ = rows;
        mode_ = Mode::Memory;
        const std::string reason = movedAside_.empty() ? "it cannot be moved aside" : "a new one cannot be written";
        lastWhy_ = "the progress file is damaged and " + reason;
        LogLine("'" + path_ + "' is damaged (" + why + ") and " + reason + "; " + recovered +
                ", progress of this run will not be kept");
        Notice("The progress file was damaged; " + recovered + ", but progress cannot be saved because " + reason + ".");
        return;
    }

    // Locked, read-only, or not openable for writing: read what can be read.
    std::string reason;
    Trouble trouble = Trouble::Io;
    const std::string dir = fs::path(path_).has_parent_path() ? fs::path(path_).parent_path().string() : ".";
    std::error_code ec;
    const bool exists = fs::exists(path_, ec);
    if (opened == Opened::Locked) {
        reason = "another program is using the progress file";
        trouble = Trouble::Busy;
    } else if (Primary(code) == SQLITE_FULL || code == SQLITE_IOERR_SHMSIZE || LowOnSpace(dir)) {
        reason = "the disk is full";
        trouble = Trouble::Full;
    } else if (exists && ::access(path_.c_str(), W_OK) != 0) {
        reason = "the progress file is read-only";
        trouble = Trouble::ReadOnly;
    } else if (fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK) != 0) {
        reason = "the progress folder is read-only";
        trouble = Trouble::ReadOnly;
    } else if (!fs::is_directory(dir, ec)) {
        reason = "the progress folder '" + dir + "' does not exist";
    } else {
        reason = "the progress file cannot be opened (" + why + ")";
    }

    if (exists && OpenReadOnly(path_)) {
        // Read whole: the changes of the run are saved once the file can be written again.
        mode_ = Mode::ReadOnly;
        reopen_ = true;
        lastFailed_ = true;
        lastWhy_ = reason;
        reported_[static_cast<int>(trouble)] = true;
        LogLine("'" + path_ + "' is read only for now: " + reason + "; each save tries again to write it");
        Notice(std::string(trouble == Trouble::Busy ? "Progress cannot be saved at the moment" : "Progress cannot be saved") +
               " because " + reason + ".");
        Start();
        return;
    }
    if (exists && recovered_ > 0) {
        // Only some rows read: shown, never written over the file.
        mode_ = Mode::ReadOnly;
        lastWhy_ = reason;
        LogLine("'" + path_ + "' is read only this run (" + std::to_string(recovered_) + " values read): " + reason);
        Notice("Progress cannot be saved because " + reason + ".");
        return;
    }
    mode_ = Mode::Memory;
    lastWhy_ = reason;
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

SqliteStore::Opened SqliteStore::OpenWritable(Clock::time_point until, Rows* rows) {
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (db_) sqlite3_extended_result_codes(db_, 1);
    if (rc != SQLITE_OK) return Failure(rc);
    waitUntil_ = until;
    sqlite3_busy_handler(db_, &SqliteStore::BusyHandler, this);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        lastError_ = "read-only file";
        return Opened::Unavailable;
    }

    // Reading the whole (small) file finds damage now rather than at some later read.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return Failure(sqlite3_extended_errcode(db_));
    const int step = sqlite3_step(check);
    const std::string verdict = step == SQLITE_ROW ? ColumnText(check, 0) : "";
    sqlite3_finalize(check);
    if (step != SQLITE_ROW) return Failure(sqlite3_extended_errcode(db_));
    if (verdict != "ok") {
        lastError_ = "integrity check: " + verdict;
        return Opened::Damaged;
    }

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
    if (rows && !LoadAll(db_, *rows)) return Failure(sqlite3_extended_errcode(db_));
    return Opened::Ok;
}

bool SqliteStore::OpenReadOnly(const std::string& file) {
    // "mode=ro" sees the journal of a live file. Where it cannot open (a read-only folder or a
    // full disk with no -shm, a lock that keeps readers out), the file and its WAL are read from
    // copies in memory.
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(FileUri(file, "mode=ro").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Rows rows;
    const bool ok = rc == SQLITE_OK && LoadAll(db, rows);
    sqlite3_close_v2(db);
    if (ok || ReadSnapshot(ReadBytes(file), ReadBytes(file + "-wal"), rows)) {
        values_ = std::move(rows);
        return true;
    }
    // Whatever rows the file still gives up, read from a copy.
    Recover(file);
    return false;
}

bool SqliteStore::Reopen(Clock::time_point until) {
    if (db_) return true;
    const Opened opened = OpenWritable(until, nullptr);
    if (opened == Opened::Ok) {
        mode_ = Mode::Writable;
        LogLine("'" + path_ + "' can be written again; the changes of this run are saved");
        return true;
    }
    CloseDb();
    if (opened == Opened::Damaged) {
        // Never written while it does not check whole.
        reopen_ = false;
        LogLine("'" + path_ + "' is damaged (" + lastError_ + "); the changes of this run are not saved to it");
    }
    return false;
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

// Reads every row still readable from a damaged file (and its WAL) into values_.
void SqliteStore::Recover(const std::string& file) {
    values_ = ReadDamaged(ReadBytes(file), ReadBytes(file + "-wal"));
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

void SqliteStore::WriterLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || (attemptDue_ && !owed_.empty()); });
        if (owed_.empty()) {
            if (stopping_) break;
            attemptDue_ = false;
            continue;
        }
        const bool last = stopping_;
        attemptDue_ = false;
        Batch batch = std::move(owed_);
        owed_.clear();
        busy_ = true;
        const Clock::time_point deadline = last ? closeDeadline_ : Clock::now() + options_.saveWait;
        const bool mayReopen = reopen_;
        lock.unlock();
        // A store loaded read-only tries first to open its file for writing.
        const bool open = mayReopen ? Reopen(deadline) : db_ != nullptr;
        const int code = open ? Commit(batch, deadline) : SQLITE_CANTOPEN;
        lock.lock();
        busy_ = false;
        if (code == SQLITE_OK) {
            ++commits_;
            lastFailed_ = false;
        } else {
            // Still owed; a value flushed meanwhile is newer and wins.
            for (auto& [key, value] : batch) owed_.try_emplace(key, std::move(value));
            lastFailed_ = true;
            // A file still not open for writing was told of when the store opened.
            if (open) Report(code, last);
            if (last) {
                settled_.notify_all();
                break;
            }
        }
        settled_.notify_all();
    }
}

void SqliteStore::Report(int code, bool last) {
    const int primary = Primary(code);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        Report(Trouble::Busy, "another program is using the progress file", last);
    else if (primary == SQLITE_FULL)
        Report(Trouble::Full, "the disk is full", last);
    else if (primary == SQLITE_READONLY)
        Report(Trouble::ReadOnly, "the progress file has become read-only", last);
    else
        Report(Trouble::Io, std::string("the disk reported an error (") + sqlite3_errstr(code) + ")", last);
}

void SqliteStore::Report(Trouble trouble, const std::string& why, bool last) {
    lastWhy_ = why;
    // The last attempt is told of at Close, with what it leaves unsaved.
    bool& done = reported_[static_cast<int>(trouble)];
    if (done || last) return;
    done = true;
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

bool SqliteStore::Close() {
    if (writer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            closeDeadline_ = Clock::now() + options_.closeWait;
        }
        wake_.notify_all();
        writer_.join();
    }
    std::size_t left = 0;
    {
        std::lock_guard lock(mutex_);
        // Flushed and not on disk: each key once.
        left = owed_.size();
        for (const std::string& key : unsaved_) left += owed_.count(key) == 0;
        if (left > 0 && !closed_) {
            LogLine(std::to_string(left) + " changed values of this run could not be saved to '" + path_ + "'" +
                    (lastWhy_.empty() ? "" : " (" + lastWhy_ + ")"));
        }
        closed_ = true;
    }
    CloseDb();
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
        if (it == values_.end()) return;
        values_.erase(it);
        dirty_.insert(key);
        return;
    }
    Row cell;
    if (const int* number = std::get_if<int>(&*value)) {
        cell.declaredInt = true;
        cell.value.kind = cl::StoredValue::Kind::Int;
        cell.value.integer = *number;
    } else {
        cell.value.kind = cl::StoredValue::Kind::Text;
        cell.value.text = std::get<std::string>(*value);
    }
    if (it != values_.end()) {
        const Row& old = it->second;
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

bool SqliteStore::Flush() {
    if (!writer_.joinable()) {
        unsaved_.insert(dirty_.begin(), dirty_.end());
        dirty_.clear();
        return false;
    }
    bool failed = false;
    {
        std::lock_guard lock(mutex_);
        for (const std::string& key : dirty_) {
            const auto it = values_.find(key);
            if (it == values_.end()) owed_[key] = std::nullopt;
            else if (it->second.declaredInt) owed_[key] = Value(static_cast<int>(it->second.value.integer));
            else owed_[key] = Value(it->second.value.text);
        }
        if (!owed_.empty()) attemptDue_ = true;
        failed = lastFailed_;
    }
    dirty_.clear();
    wake_.notify_one();
    return !failed;
}

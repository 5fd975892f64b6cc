// Fuzz target: reading a progress file back from its bytes, as the store does for a damaged file
// (SqliteStore::ReadDamaged) and for one it may not touch (SqliteStore::ReadSnapshot), with its WAL.
// Input: [damage][a][b][file length, 4 bytes big-endian][file bytes][WAL bytes]. The damage bits
// spoil the pair before it is read:
//   bits 0-1  the 100-byte header: kept, zeroed, filled with 0xff, or each byte xor a
//   bit 2     the WAL dropped            bit 3  the file cut after page a (of 4096 bytes)
//   bit 4     page b filled with a       bit 5  the WAL cut at byte a * 256 + b
// Besides surviving every input, the readings must agree with SQLite; bits 6-7 pick the check:
//   3: a file with its WAL that SQLite checks and reads whole from disk reads the same from memory;
//   2: a pair that checks and reads whole, with the header fields every file of ours has, gives
//      the same rows when read as damaged, and again with its header zeroed;
//   0, 1: such a pair spoilt in its header alone gives the same rows.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <sqlite3.h>

#include "platform/Log.h"
#include "store/SqliteStore.h"

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_store_recovery: %s\n", what);
    std::abort();
}

bool Same(const SqliteStore::Rows& a, const SqliteStore::Rows& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        const cl::StoredValue &x = i->second.value, &y = j->second.value;
        if (i->first != j->first || i->second.declaredInt != j->second.declaredInt || x.kind != y.kind ||
            x.integer != y.integer || x.text != y.text)
            return false;
        if (x.kind == cl::StoredValue::Kind::Real && std::memcmp(&x.real, &y.real, sizeof x.real) != 0) return false;
    }
    return true;
}

std::uint32_t Get4(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(b[at + k]);
    return v;
}

// The header fields that are the same in every file the store writes (reserved bytes, payload
// fractions, no vacuum, UTF-8): only such a file is held to come back whole from a lost header.
bool OurHeader(const std::string& file) {
    if (file.size() < 100) return false;
    const std::uint32_t format = Get4(file, 44);
    bool zeros = true;
    for (std::size_t i = 72; i < 92; ++i) zeros = zeros && file[i] == 0;
    return file[20] == 0 && file[21] == 64 && file[22] == 32 && file[23] == 32 && format >= 1 && format <= 4 &&
           Get4(file, 52) == 0 && Get4(file, 56) == 1 && Get4(file, 64) == 0 && zeros;
}

// What SQLite itself reads from the pair written to disk (it rebuilds the WAL's index); false
// unless the file passes its quick check and the table reads whole.
bool ReadBySqlite(const std::string& file, const std::string& wal, SqliteStore::Rows& out) {
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string d = std::string(tmp && *tmp ? tmp : "/tmp") + "/chainlight-fuzz-recovery-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    const std::string path = dir + "/progress.db";
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
    std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!wal.empty()) std::ofstream(path + "-wal", std::ios::binary).write(wal.data(), static_cast<std::streamsize>(wal.size()));
    sqlite3* db = nullptr;
    bool whole = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        const bool checked = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                             sqlite3_step(check) == SQLITE_ROW &&
                             std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
        sqlite3_finalize(check);
        sqlite3_stmt* rows = nullptr;
        if (checked && sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &rows, nullptr) == SQLITE_OK) {
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
                if (sqlite3_column_type(rows, 0) != SQLITE_TEXT) continue;
                SqliteStore::Row row;
                const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
                row.declaredInt = type && std::string(type, static_cast<std::size_t>(sqlite3_column_bytes(rows, 1))) == "int";
                cl::StoredValue& v = row.value;
                switch (sqlite3_column_type(rows, 2)) {
                case SQLITE_INTEGER: v.kind = cl::StoredValue::Kind::Int; v.integer = sqlite3_column_int64(rows, 2); break;
                case SQLITE_FLOAT: v.kind = cl::StoredValue::Kind::Real; v.real = sqlite3_column_double(rows, 2); break;
                case SQLITE_TEXT:
                    v.kind = cl::StoredValue::Kind::Text;
                    v.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)),
                                  static_cast<std::size_t>(sqlite3_column_bytes(rows, 2)));
                    break;
                default: break;
                }
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
                out[std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)))] = row;
            }
            whole = rc == SQLITE_DONE;
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close_v2(db);
    return whole;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One thread: SQLite needs no locks.
    static const bool quiet = (cl::SetLogMuted(true), sqlite3_config(SQLITE_CONFIG_SINGLETHREAD),
                               sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0), true);
    (void)quiet;
    if (size < 7) return 0;
    const std::uint8_t damage = data[0], a = data[1], b = data[2];
    const std::string rest(reinterpret_cast<const char*>(data + 7), size - 7);
    const std::size_t split = std::min<std::size_t>(Get4(std::string(reinterpret_cast<const char*>(data + 3), 4), 0), rest.size());
    const std::string file = rest.substr(0, split), wal = rest.substr(split);

    const int check = damage >> 6;
    const bool headerOnly = (damage & 0x3C) == 0;
    // The reading of the pair as it is, where a check needs it.
    SqliteStore::Rows intact;
    const bool whole = (check >= 2 || headerOnly) && SqliteStore::ReadSnapshot(file, wal, intact);
    if (check == 3) {
        SqliteStore::Rows bySqlite;
        if (ReadBySqlite(file, wal, bySqlite)) {
            Require(whole, "a pair SQLite reads whole does not read from memory");
            Require(Same(intact, bySqlite), "the WAL's commits read from memory differ from SQLite's");
        }
        return 0;
    }
    const bool ours = whole && OurHeader(file);
    if (check == 2) {
        if (!ours) return 0;
        Require(Same(SqliteStore::ReadDamaged(file, wal), intact), "an intact pair read as damaged loses or changes rows");
        std::string zeroed = file;
        std::fill(zeroed.begin(), zeroed.begin() + 100, '\0');
        Require(Same(SqliteStore::ReadDamaged(zeroed, wal), intact), "a zeroed header loses or changes rows");
        return 0;
    }

    std::string spoilt = file, spoiltWal = wal;
    if (spoilt.size() >= 100) {
        switch (damage & 3) {
        case 1: std::fill(spoilt.begin(), spoilt.begin() + 100, '\0'); break;
        case 2: std::fill(spoilt.begin(), spoilt.begin() + 100, '\xff'); break;
        case 3:
            for (std::size_t i = 0; i < 100; ++i) spoilt[i] = static_cast<char>(spoilt[i] ^ a);
            break;
        default: break;
        }
    }
    if (damage & 4) spoiltWal.clear();
    if (damage & 8) spoilt.resize(std::min<std::size_t>(spoilt.size(), (a + 1u) * 4096u));
    if ((damage & 16) && spoilt.size() > b * 4096u)
        std::fill(spoilt.begin() + b * 4096, spoilt.begin() + std::min<std::size_t>(spoilt.size(), (b + 1u) * 4096u),
                  static_cast<char>(a));
    if (damage & 32) spoiltWal.resize(std::min<std::size_t>(spoiltWal.size(), a * 256u + b));
    const SqliteStore::Rows rows = SqliteStore::ReadDamaged(spoilt, spoiltWal);
    // Whatever the header holds, the rows of an intact file of ours all come back.
    if (ours && headerOnly)
        Require(Same(rows, intact), "a spoilt header loses or changes rows");
    return 0;
}

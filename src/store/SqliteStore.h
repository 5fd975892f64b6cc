#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

// The progress store on disk: one SQLite database with a single readable table
//   kv(key TEXT PRIMARY KEY, type TEXT 'int' | 'text', value)
// in WAL mode with synchronous=FULL. Writes go into an open transaction; Flush() commits it and
// the next write opens a new one, so a crash loses at most the writes since the last flush.
//
// A file that is not a database, is corrupt, or holds a kv table of another shape is moved aside
// as "<path>.corrupt-<stamp>" and a fresh store is started. If even that fails (an unwritable
// folder), the store lives in memory for this run. The store never throws.
class SqliteStore final : public cl::KeyValueStore {
public:
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(const std::string& key, int defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    bool HasKey(const std::string& key) const override;

    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;

    bool Flush() override;

    const std::string& Path() const { return path_; }
    // False when the database could not be opened on disk and the store lives in memory.
    bool IsPersistent() const { return persistent_; }
    // Where a damaged file was moved, or empty.
    const std::string& MovedAsidePath() const { return movedAside_; }

private:
    // A pending write: a value, or nullopt for a delete.
    using Value = std::variant<int, std::string>;
    using Pending = std::optional<Value>;
    // What a key holds: nothing, an int, a text, or a row of another shape (edited by hand).
    struct Cell {
        enum Kind { Absent, Int, Text, Unreadable } kind = Absent;
        int number = 0;
        std::string text;
    };
    enum class Opened { Ok, Damaged, Unavailable };

    Opened OpenAt(const std::string& file);
    void Close();
    void MoveAside();
    bool BeginIfNeeded();
    bool Apply(const std::string& key, const Pending& value);
    void Write(const std::string& key, Pending value);
    // Looks the key up: pending writes first, then the database.
    Cell Lookup(const std::string& key) const;

    std::string path_;
    std::string movedAside_;
    std::string openError_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    bool inTransaction_ = false;
    // Every write since the last successful commit. Reads answer from it, and it is replayed into
    // a new transaction if SQLite rolled the open one back (disk full, I/O error).
    std::map<std::string, Pending> pending_;
};

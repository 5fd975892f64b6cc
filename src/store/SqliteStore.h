#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

// The progress store on disk: one SQLite database with a single readable table
//   kv(key TEXT PRIMARY KEY, type TEXT 'int' | 'text', value)
// in WAL mode with synchronous=FULL.
//
// The whole table is read into memory when the store opens; reads and writes of the game touch
// only that copy and never wait for the disk. Flush() hands the keys changed since the last flush
// to a writer thread, which commits them in one transaction. A busy or locked file makes the
// writer give up after a short wait and try again at the next flush; Close() (and the destructor)
// waits a bounded time for what is still owed. A crash loses at most the flushes not yet committed
// and never leaves a store that does not open.
//
// Opening: a lock held by another program is waited for at most Options::openWait. A file that
// can be read but not written (a lock, read-only file or folder, full disk) is loaded read-only
// and played with; when it was read whole, each later Flush tries again to open it for writing
// (on the writer thread), and the changes of the run land once that succeeds. A damaged file is
// moved aside as "<path>.corrupt-<stamp>", never overwritten, and every row still readable from it
// (and from the commits of its WAL) is carried into the fresh store. Each of these is logged once
// and handed out once as a notice for the player (TakeNotice). Close always logs how many changed
// values could not be saved. The store never throws.
class SqliteStore final : public cl::KeyValueStore {
public:
    struct Options {
        std::chrono::milliseconds openWait{1000};   // for a lock at start-up
        std::chrono::milliseconds saveWait{250};    // for a lock, per attempt on the writer thread
        std::chrono::milliseconds closeWait{5000};  // in all, for what is still owed at Close
        // Polled during every wait; true ends the wait at once (a quit signal).
        std::function<bool()> interrupted;
    };
    enum class Mode {
        Writable,   // on disk
        ReadOnly,   // read from disk, changes kept in memory until the file can be written
        Memory,     // nothing could be read; changes kept in memory only
    };
    // A row as read: the declared type and the value in its SQLite storage class.
    struct Row {
        bool declaredInt = false;
        cl::StoredValue value;
    };
    using Rows = std::map<std::string, Row>;

    // Every row still readable from the bytes of a damaged progress file and of its WAL (either
    // may be empty), read from a copy in memory: the WAL's committed frames are laid over the
    // file, the header's fixed fields are mended (the page size found from the WAL or by trial),
    // and the table is walked in rowid order, stepping over stretches that no longer read.
    static Rows ReadDamaged(const std::string& file, const std::string& wal);
    // The rows of a file with the commits of its WAL, read from a copy in memory (no -shm, no
    // lock, nothing written); false unless it passes SQLite's quick check and the table reads whole.
    static bool ReadSnapshot(const std::string& file, const std::string& wal, Rows& out);

    explicit SqliteStore(std::string path);
    SqliteStore(std::string path, Options options);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(const std::string& key, int defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    bool HasKey(const std::string& key) const override;
    std::optional<cl::StoredValue> GetRaw(const std::string& key) const override;

    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;

    // Hands the changed keys to the writer and returns at once. False when they cannot reach the
    // disk (a store that is not writable, or whose last attempt failed).
    bool Flush() override;
    std::string TakeNotice() override;

    // Waits until every flushed change is committed, at most `limit` (or until interrupted).
    // True when nothing is owed.
    bool WaitForWrites(std::chrono::milliseconds limit);
    // Commits what is owed within Options::closeWait, stops the writer and closes the file.
    // True when everything flushed reached the disk. Later writes stay in memory.
    bool Close();

    const std::string& Path() const { return path_; }
    Mode GetMode() const { return mode_.load(); }
    bool IsPersistent() const { return mode_.load() == Mode::Writable; }
    // Where a damaged file was moved, or empty; the rows carried over from it.
    const std::string& MovedAsidePath() const { return movedAside_; }
    int RecoveredRows() const { return recovered_; }
    // Transactions committed by the writer so far.
    std::uint64_t Commits() const { return commits_.load(); }
    // Flushed changes not yet on disk.
    std::size_t Owed() const;

private:
    using Value = std::variant<int, std::string>;
    using Pending = std::optional<Value>;   // nullopt: delete the key
    using Batch = std::map<std::string, Pending>;
    enum class Opened { Ok, Damaged, Locked, Unavailable };
    enum class Trouble { Busy, Full, ReadOnly, Io, Count };

    // Opens the file for writing and checks it, waiting for a lock until `until`; loads the
    // table into `rows` when given. On failure db_ may be left open (CloseDb).
    Opened OpenWritable(std::chrono::steady_clock::time_point until, Rows* rows);
    // Loads a file that cannot be written; true when it read whole.
    bool OpenReadOnly(const std::string& file);
    void CloseDb();
    void MoveAside();
    void Recover(const std::string& file);
    // On the writer thread, with a store loaded read-only: opens the file for writing; true once open.
    bool Reopen(std::chrono::steady_clock::time_point until);
    Opened Failure(int code);
    void Write(const std::string& key, Pending value);
    void Start();
    void WriterLoop();
    // Commits a batch; SQLITE_OK or the primary error code.
    int Commit(const Batch& batch, std::chrono::steady_clock::time_point deadline);
    // Logs (and, during play, tells the player) once per kind of trouble. Called under mutex_.
    void Report(Trouble trouble, const std::string& why, bool last);
    void Report(int code, bool last);
    void Notice(const std::string& text);
    bool Interrupted() const { return options_.interrupted && options_.interrupted(); }
    static int BusyHandler(void* self, int count);

    std::string path_;
    Options options_;
    std::atomic<Mode> mode_{Mode::Memory};
    std::string movedAside_;
    int recovered_ = 0;
    std::string lastError_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    // Deadline of the wait under way, for the busy handler (set by the thread that uses db_).
    std::chrono::steady_clock::time_point waitUntil_{};

    // Frame thread only.
    Rows values_;
    std::set<std::string> dirty_;
    std::set<std::string> unsaved_;   // flushed with no file to write them to

    // Shared with the writer thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    Batch owed_;              // flushed, not yet committed
    bool attemptDue_ = false; // a flush since the last attempt
    bool busy_ = false;       // an attempt is under way
    bool stopping_ = false;
    bool lastFailed_ = false;
    bool reopen_ = false;     // loaded read-only and whole: the writer tries to open the file
    std::string lastWhy_;     // why the last attempt failed
    bool closed_ = false;
    std::chrono::steady_clock::time_point closeDeadline_{};
    std::deque<std::string> notices_;
    bool reported_[static_cast<int>(Trouble::Count)] = {};
    std::atomic<std::uint64_t> commits_{0};
    std::thread writer_;
};

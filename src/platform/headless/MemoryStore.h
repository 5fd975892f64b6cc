#pragma once
#include <map>
#include <set>
#include <string>
#include <variant>

#include "../KeyValueStore.h"

namespace cl {

// In-memory key-value store for tests and tools. Keeps typed values (a read of the other type gives
// the default), separates what was written from what was last flushed, counts flushes, records
// which keys were read, and can be told to refuse flushes.
class MemoryStore final : public KeyValueStore {
public:
    using Value = std::variant<int, std::string>;

    int GetInt(const std::string& key, int defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    bool HasKey(const std::string& key) const override;

    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;

    bool Flush() override;

    // --- test controls ---
    // While set, Flush() returns false and the writes stay pending.
    void SetRefuseFlush(bool refuse) { refuseFlush_ = refuse; }
    int FlushCount() const { return flushCount_; }
    // Writes (sets or deletes) since the last successful flush.
    bool HasPendingWrites() const { return values_ != durable_; }
    // Drops every unflushed write, as a crash before the next flush would.
    void DiscardPending() { values_ = durable_; }

    // Keys passed to GetInt/GetString/HasKey since the last ClearReads(), present or not.
    const std::multiset<std::string>& Reads() const { return reads_; }
    bool WasRead(const std::string& key) const { return reads_.count(key) != 0; }
    void ClearReads() { reads_.clear(); }

    // Current contents, pending writes included, in key order.
    const std::map<std::string, Value>& Values() const { return values_; }
    std::size_t Size() const { return values_.size(); }

private:
    std::map<std::string, Value> values_;
    std::map<std::string, Value> durable_;
    mutable std::multiset<std::string> reads_;
    int flushCount_ = 0;
    bool refuseFlush_ = false;
};

} // namespace cl

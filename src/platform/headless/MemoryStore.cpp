/*
 * Reads and writes work on values_, while Flush copies that map to durable_, the state
 * DiscardPending returns to. Lookups also note their key in reads_, which is why it is mutable.
 */
#include "MemoryStore.h"

namespace cl {

int MemoryStore::GetInt(const std::string& key, int defaultValue) const {
    reads_.insert(key);
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null when the key holds a string, so a type mismatch ends in the default too.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

std::string MemoryStore::GetString(const std::string& key, const std::string& defaultValue) const {
    reads_.insert(key);
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

bool MemoryStore::HasKey(const std::string& key) const {
    reads_.insert(key);
    return values_.count(key) != 0;
}

void MemoryStore::SetInt(const std::string& key, int value) { values_[key] = value; }

void MemoryStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

void MemoryStore::DeleteKey(const std::string& key) { values_.erase(key); }

bool MemoryStore::Flush() {
    if (refuseFlush_) return false;
    // Copying the whole map carries deletions over as well as sets.
    durable_ = values_;
    ++flushCount_;
    return true;
}

} // namespace cl

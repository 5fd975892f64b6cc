#pragma once
#include <string>

namespace cl {

// String-keyed persistent map of integers and texts. Reads of an absent key, or of a key that holds
// the other type, give the caller's default. Writes become durable only at Flush().
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;

    // Makes every write so far durable. Returns false if the medium refused (the writes stay pending).
    virtual bool Flush() = 0;
};

} // namespace cl

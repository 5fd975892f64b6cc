#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace cl {

// A value as the medium holds it, for readers that accept another spelling of a number
// (42.0, "500") and judge the value themselves.
struct StoredValue {
    enum class Kind { Int, Real, Text, Other };
    Kind kind = Kind::Other;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
};

// String-keyed persistent map of integers and texts. Reads of an absent key, or of a key that holds
// the other type, give the caller's default. Writes become durable only at Flush().
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    // The value under the key in whatever form it is stored; nullopt when the key is absent.
    // A store that keeps only typed values answers from GetInt and GetString.
    virtual std::optional<StoredValue> GetRaw(const std::string& key) const {
        if (!HasKey(key)) return std::nullopt;
        StoredValue v;
        if (const int a = GetInt(key, 0); a == GetInt(key, 1)) {
            v.kind = StoredValue::Kind::Int;
            v.integer = a;
        } else if (std::string t = GetString(key, "\x01"); t == GetString(key, "\x02")) {
            v.kind = StoredValue::Kind::Text;
            v.text = std::move(t);
        }
        return v;
    }

    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;

    // Makes every write so far durable, or hands it to the medium to be made durable. Returns
    // false if the medium refused or cannot keep it (the writes stay owed).
    virtual bool Flush() = 0;

    // A message for the player about the medium (progress that cannot be saved, a damaged file
    // recovered), each handed out once; "" when there is none.
    virtual std::string TakeNotice() { return {}; }
};

} // namespace cl

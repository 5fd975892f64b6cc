#pragma once
#include "platform/KeyValueStore.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace cl {

// The progress store in the browser's localStorage: every key of the game is one entry
// "chainlight/<key>", its value "i:<integer>" or "t:<text>", so the keys, types and values are
// those of the desktop's store. The entries are read into memory when the store opens; the game
// reads and writes that copy, and Flush() writes the keys changed since the last flush, each
// write a synchronous one the browser keeps across reloads and closed tabs. An entry of another
// form is left alone and read as absent. A storage that refuses (none for the page, quota full)
// keeps the changes owed, answers false and hands out one notice for the player until a flush
// goes through again.
class WebStore final : public KeyValueStore {
public:
    using Value = std::variant<int, std::string>;
    static constexpr const char* Prefix = "chainlight/";

    WebStore();

    int GetInt(const std::string& key, int defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    bool HasKey(const std::string& key) const override;
    std::optional<StoredValue> GetRaw(const std::string& key) const override;

    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;

    bool Flush() override;
    std::string TakeNotice() override;

    // The stored form of a value, and back; false for a form that is none.
    static std::string Encode(const Value& value);
    static bool Decode(const std::string& stored, Value& value);

private:
    void Notice(const std::string& text);

    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;
    bool available_ = false;
    bool failing_ = false;
    std::deque<std::string> notices_;
};

} // namespace cl

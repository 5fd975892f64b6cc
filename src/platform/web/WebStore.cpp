/*
 * Keeps the game's saved values in memory and copies changes to the browser's localStorage. The
 * constructor reads the stored entries into values_, and from then on the getters look only there.
 * Setting or deleting changes values_ and notes the key in dirty_; nothing reaches the browser
 * until Flush is called. Where storage is unavailable the values still work for the session, but
 * Flush returns false. Messages for the player wait in a queue that TakeNotice empties.
 */
#include "WebStore.h"

#include "platform/Log.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdlib>
#include <limits>

// clang-format off
EM_JS(int, cl_store_available, (), {
    try {
        var probe = 'chainlight/.probe';
        // Browsers can refuse storage by throwing on the first access or on the write, so only a
        // real write shows that it works. The probe is removed again so that it is not read as an
        // entry.
        localStorage.setItem(probe, '1');
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// Every entry of the game as "key\0value\0" pairs, malloc'd; the caller frees it.
EM_JS(char*, cl_store_read_all, (int* length), {
    var parts = [];
    try {
        for (var i = 0; i < localStorage.length; ++i) {
            var k = localStorage.key(i);
            // Storage is shared by all pages of the same origin, so keys without the prefix are
            // passed over. The prefix is 11 characters long and is cut off here; writing and
            // removing put it back.
            if (k && k.indexOf('chainlight/') === 0) parts.push(k.substring(11), localStorage.getItem(k) || "");
        }
    } catch (e) {}
    var zero = String.fromCharCode(0);
    var text = parts.join(zero) + (parts.length ? zero : "");
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    HEAP32[length >> 2] = size - 1;
    return out;
});

EM_JS(int, cl_store_write, (const char* key, const char* value), {
    try {
        // setItem throws when the quota is full or storage is blocked, which becomes the 0 that
        // Flush treats as a refusal.
        localStorage.setItem('chainlight/' + UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, cl_store_remove, (const char* key), {
    try {
        // Removing a key that is not stored is no error, so deleting a value that was set but not
        // yet flushed succeeds too.
        localStorage.removeItem('chainlight/' + UTF8ToString(key));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace cl {

WebStore::WebStore() {
    available_ = cl_store_available() != 0;
    if (!available_) {
        Notice("Progress cannot be saved in this browser.");
        return;
    }
    int length = 0;
    char* all = cl_store_read_all(&length);
    if (!all) return;
    // Pairs of zero-terminated strings.
    const std::string text(all, static_cast<std::size_t>(length));
    // The text was copied with its explicit length, needed because it contains zeros, so the
    // script's buffer can go.
    std::free(all);
    std::size_t at = 0;
    // For "level\0i:3\0" the key ends at 5 and the value at 9, which gives "level" and "i:3", and
    // the next pair would start at 10. A pair without its closing zero ends the reading.
    while (at < text.size()) {
        const std::size_t keyEnd = text.find('\0', at);
        if (keyEnd == std::string::npos) break;
        const std::size_t valueEnd = text.find('\0', keyEnd + 1);
        if (valueEnd == std::string::npos) break;
        Value value;
        const std::string key = text.substr(at, keyEnd - at);
        // An entry that does not decode stays in the browser untouched, as its key is not marked
        // dirty; a later set or delete of that key replaces or removes it.
        if (Decode(text.substr(keyEnd + 1, valueEnd - keyEnd - 1), value)) values_[key] = value;
        else LogOnce("store:" + key, "store: the entry '" + key + "' is of no known form and is read as absent");
        at = valueEnd + 1;
    }
}

// The prefix keeps the kind of a value through storage: the number 5 becomes "i:5" and the text
// "5" becomes "t:5".
std::string WebStore::Encode(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
    return "t:" + std::get<std::string>(value);
}

// The reverse of Encode; value is left alone on false. "t:" is a valid empty text, while "i:"
// without digits is refused.
bool WebStore::Decode(const std::string& stored, Value& value) {
    if (stored.size() < 2 || stored[1] != ':') return false;
    const std::string body = stored.substr(2);
    if (stored[0] == 't') {
        value = body;
        return true;
    }
    if (stored[0] != 'i' || body.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(body.c_str(), &end, 10);
    // "i:12x" fails because parsing stops before the x, and "i:3000000000" because it fits a long
    // long but not an int.
    if (errno != 0 || end != body.c_str() + body.size() || n < std::numeric_limits<int>::min() ||
        n > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(n);
    return true;
}

int WebStore::GetInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    // A value of the other kind is not converted: a stored text "5" gives the default here, though
    // HasKey reports the key as present.
    return v ? *v : defaultValue;
}

std::string WebStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

bool WebStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

std::optional<StoredValue> WebStore::GetRaw(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    StoredValue v;
    if (const int* i = std::get_if<int>(&it->second)) {
        v.kind = StoredValue::Kind::Int;
        v.integer = *i;
    } else {
        v.kind = StoredValue::Kind::Text;
        v.text = std::get<std::string>(it->second);
    }
    return v;
}

void WebStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    dirty_.insert(key);
}

void WebStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_.insert(key);
}

// A key that is dirty but absent from values_ is how Flush recognises a deletion, so the key must
// be marked even though its value is gone.
void WebStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    dirty_.insert(key);
}

// Stops at the first refusal. Keys already stored have left dirty_, while the refused one and
// those after it stay for the next call.
bool WebStore::Flush() {
    if (!available_) return false;
    for (auto it = dirty_.begin(); it != dirty_.end();) {
        const auto found = values_.find(*it);
        const bool ok = found == values_.end() ? cl_store_remove(it->c_str()) != 0
                                               : cl_store_write(it->c_str(), Encode(found->second).c_str()) != 0;
        if (!ok) {
            // One log line and one notice cover a whole run of refusals; a flush that goes through
            // resets the flag, so a later refusal is told again.
            if (!failing_) {
                failing_ = true;
                Log("store: the browser refused to store progress");
                Notice("The browser refused to save progress just now.");
            }
            return false;
        }
        // The key is dropped only after the browser accepted it, and erase supplies the next
        // position because the old iterator is no longer valid.
        it = dirty_.erase(it);
    }
    failing_ = false;
    return true;
}

void WebStore::Notice(const std::string& text) { notices_.push_back(text); }

// Gives the oldest notice first, one a call, and an empty text when none is waiting.
std::string WebStore::TakeNotice() {
    if (notices_.empty()) return {};
    std::string text = std::move(notices_.front());
    notices_.pop_front();
    return text;
}

} // namespace cl

#include "LocalData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string_view>

#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "kit/Tools.h"

namespace {

// Both pointers are borrowed and null while unbound; nothing here deletes what they point to.
struct Binding {
    cl::KeyValueStore* store = nullptr;
    const cl::Clock* clock = nullptr;
};

// A function-local static is built on first use, so binding does not depend on the order in which
// global objects are initialised.
Binding& CurrentBinding() {
    static Binding binding;
    return binding;
}

LocalData& Instance() {
    static LocalData instance;
    return instance;
}

} // namespace

LocalData& LocalData::GetInstance() { return Instance(); }

void LocalData::Bind(cl::KeyValueStore& store, const cl::Clock& clock) { CurrentBinding() = {&store, &clock}; }

void LocalData::Unbind() { CurrentBinding() = {}; }

// Reading or saving progress with no store would silently lose it: a programming error that
// stops the program with its name, in every build.
[[noreturn]] void LocalData::Unbound(const char* what) {
    std::fprintf(stderr, "chainlight: the progress record was %s before a store was bound (LocalData::Bind)\n", what);
    std::abort();
}

cl::KeyValueStore& LocalData::BoundStore() {
    if (!CurrentBinding().store) Unbound("used");
    return *CurrentBinding().store;
}

const cl::Clock& LocalData::BoundClock() {
    if (!CurrentBinding().clock) Unbound("used");
    return *CurrentBinding().clock;
}

// Assigns a default record over the existing one instead of replacing the object, so references
// obtained from GetInstance stay valid and see the defaults.
void LocalData::ResetForTests() {
    Instance() = LocalData();
    Unbind();
}

namespace {

using Rule = LocalData::KeyRule;
using Form = LocalData::Form;
using Invalid = LocalData::Invalid;
constexpr int kCeiling = LocalData::kCountCeiling;
constexpr int kLevels = LocalData::MAXLEVELNUM;

// Counts are clamped: a stored count is never lost to a spelling or a sign. Flags, marks and ids
// that are not one of their values are taken as never set.
constexpr Rule kSchema[] = {
    {"coin", 0, Form::Int, 0, kCeiling, Invalid::Clamp, ""},
    {"strTodayDate", 0, Form::Date, 0, 0, Invalid::Default, "0000:00:00"},
    // Level 0 would lock every level for ever; above 150 would run past the level tables.
    {"max level", 0, Form::Int, 1, kLevels, Invalid::Clamp, ""},
    {"levelWmState", kLevels, Form::Int, 0, 1, Invalid::Default, ""},
    {"starNum", 0, Form::Int, 0, kCeiling, Invalid::Clamp, ""},
    {"timePlayGame", 0, Form::Int, 0, kCeiling, Invalid::Clamp, ""},
    {"newState", 0, Form::Int, -1, 4, Invalid::Default, ""},
    {"bookSignState", 20, Form::Int, 0, 2, Invalid::Default, ""},
    {"ATP", 0, Form::Int, 0, kCeiling, Invalid::Clamp, ""},
    {"saveHour", 0, Form::Int, 0, 23, Invalid::Default, ""},
    {"saveMinu", 0, Form::Int, 0, 59, Invalid::Default, ""},
    // 151: every hard level won.
    {"curLevelHard", 0, Form::Int, 1, kLevels + 1, Invalid::Clamp, ""},
    {"itemNum", 7, Form::Int, 0, kCeiling, Invalid::Clamp, ""},
    {"itemDownData", 10, Form::Int, -1, 6, Invalid::Default, ""},
    {"starEatNum", 0, Form::Int, 0, kCeiling, Invalid::Clamp, ""},
    {"levelWmStateHard", kLevels, Form::Int, 0, 1, Invalid::Default, ""},
    {"zhihuiNumNormal", kLevels, Form::Int, 0, 100, Invalid::Clamp, ""},
    {"zhihuiNumHard", kLevels, Form::Int, 0, 100, Invalid::Clamp, ""},
    {"GuidHome0", 0, Form::Int, 0, 1, Invalid::Default, ""},
    {"GuidHome1", 0, Form::Int, 0, 1, Invalid::Default, ""},
    {"GuidSelect0", 0, Form::Int, 0, 1, Invalid::Default, ""},
    {"GuidSelect1", 0, Form::Int, 0, 1, Invalid::Default, ""},
    {"GuidSelect2", 0, Form::Int, 0, 1, Invalid::Default, ""},
    {"GuidHard0", 0, Form::Int, 0, 1, Invalid::Default, ""},
    {"GuidHard1", 0, Form::Int, 0, 1, Invalid::Default, ""},
    // The wand marks its first repair with 2.
    {"GuidHard2", 0, Form::Int, 0, 2, Invalid::Default, ""},
    {"GuidHard3", 0, Form::Int, 0, 1, Invalid::Default, ""},
    {"GuidHard4", 0, Form::Int, 0, 1, Invalid::Default, ""},
    {"GuidZhiYin", 0, Form::Int, 0, 1, Invalid::Default, ""},
    // Hard level 1's item guide: 1 struck, 2 wand taken, 3 rod placed (lightning ends there).
    {"GuidItemStep0", 0, Form::Int, 0, 3, Invalid::Default, ""},
    {"GuidItemStep1", 0, Form::Int, 0, 1, Invalid::Default, ""},
    {"GuidItemStep2", 0, Form::Int, 0, 1, Invalid::Default, ""},
    {"GuidItemStep3", 0, Form::Int, 0, 1, Invalid::Default, ""},
    {"strDuihuanData", 0, Form::Digits8, 0, 0, Invalid::Default, "00000000"},
    {"stateStarReward", 10, Form::Int, 0, 1, Invalid::Default, ""},
    // The daily board. A damaged key costs the streak only (LoadDaily).
    {"dailyDate", 0, Form::Date, 0, 0, Invalid::Default, "0000:00:00"},
    {"dailyPage", 0, Form::Int, 0, 14, Invalid::Default, ""},
    {"dailyWon", 0, Form::Int, 0, 1, Invalid::Default, ""},
    {"dailyPerfect", 0, Form::Int, 0, 1, Invalid::Default, ""},
    {"dailyTaps", 0, Form::Int, 0, kCeiling, Invalid::Clamp, ""},
    {"dailySeconds", 0, Form::Int, 0, kCeiling, Invalid::Clamp, ""},
    {"dailyStreak", 0, Form::Int, 0, kCeiling, Invalid::Default, ""},
    {"dailyWonDate", 0, Form::Date, 0, 0, Invalid::Default, "0000:00:00"},
    {"dailyPaidDate", 0, Form::Date, 0, 0, Invalid::Default, "0000:00:00"},
};

// Searches the table by exact name and aborts when nothing matches, so a key that is loaded
// without a rule shows up on the first load. Array elements must be looked up by the array's name:
// "itemNum" is found, "itemNum3" is not.
const Rule& RuleOf(std::string_view name) {
    for (const Rule& rule : kSchema)
        if (name == rule.key) return rule;
    std::fprintf(stderr, "chainlight: no store rule for '%.*s'\n", static_cast<int>(name.size()), name.data());
    std::abort();
}

// Compares directly, so unlike std::isdigit it depends on no locale and is defined for negative
// char values.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The stored value as a log line shows it.
std::string Shown(const cl::StoredValue& v) {
    switch (v.kind) {
    case cl::StoredValue::Kind::Int: return std::to_string(v.integer);
    case cl::StoredValue::Kind::Real: {
        char buf[40];
        // Whole reals print with one decimal, so the log tells 42.0 from the integer 42. Others
        // get 17 significant digits, enough to identify the exact double.
        const bool whole = std::isfinite(v.real) && std::trunc(v.real) == v.real && std::fabs(v.real) < 1e15;
        std::snprintf(buf, sizeof buf, whole ? "%.1f" : "%.17g", v.real);
        return buf;
    }
    case cl::StoredValue::Kind::Text: {
        std::string shown = "'";
        // At most 40 bytes are shown and unprintable ones become '?', so a long or binary value
        // cannot break up the log line.
        for (std::size_t i = 0; i < v.text.size() && i < 40; ++i) {
            const unsigned char c = static_cast<unsigned char>(v.text[i]);
            shown += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
        }
        return shown + (v.text.size() > 40 ? "...'" : "'");
    }
    case cl::StoredValue::Kind::Other: break;
    }
    return "a value that is neither a number nor a text";
}

// The integer a stored value spells: 42, 42.0, "42", " +42 ", "42.000". Far too large values
// saturate, so they clamp like any other value out of range.
std::optional<std::int64_t> AsInteger(const cl::StoredValue& v) {
    // Small enough that neither the digit loop nor the final negation can overflow: a digit is
    // appended only while n is below kHuge / 10, which keeps the result below kHuge, and from
    // there on n stays at kHuge.
    constexpr std::int64_t kHuge = 4'000'000'000'000'000'000;
    switch (v.kind) {
    case cl::StoredValue::Kind::Int: return v.integer;
    case cl::StoredValue::Kind::Real:
        // Infinities, NaN and fractions such as 42.5 spell no integer.
        if (!std::isfinite(v.real) || std::trunc(v.real) != v.real) return std::nullopt;
        // The clamp has to come before the cast, because converting a double outside the target's
        // range is undefined.
        return static_cast<std::int64_t>(std::clamp(v.real, -4e18, 4e18));
    case cl::StoredValue::Kind::Text: {
        std::string_view t = v.text;
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
        bool negative = false;
        if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
            negative = t.front() == '-';
            t.remove_prefix(1);
        }
        std::size_t i = 0;
        std::int64_t n = 0;
        for (; i < t.size() && IsDigit(t[i]); ++i) n = n >= kHuge / 10 ? kHuge : n * 10 + (t[i] - '0');
        // No digit after the optional sign: this rejects "", "+", "--5" and ".5".
        if (i == 0) return std::nullopt;
        // Only zeros may follow the point. "42." and "42.000" give 42, while "42.5" stops at the 5
        // and fails the length test below.
        if (i < t.size() && t[i] == '.') {
            for (++i; i < t.size() && t[i] == '0'; ++i) {}
        }
        if (i != t.size()) return std::nullopt;
        return negative ? -n : n;
    }
    case cl::StoredValue::Kind::Other: break;
    }
    return std::nullopt;
}

// Checks the shape only, not the calendar: "0000:00:00" passes, and so would a month of 99. The
// length is tested first so that the fixed positions are within the text.
bool HasForm(const std::string& text, Form form) {
    if (form == Form::Digits8) return text.size() == 8 && std::all_of(text.begin(), text.end(), IsDigit);
    if (text.size() != 10 || text[4] != ':' || text[7] != ':') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (!IsDigit(text[i])) return false;
    return true;
}

void LogCorrection(const std::string& key, const std::string& what) { cl::Log("progress store: key '" + key + "' " + what); }

} // namespace

// Reads keys by their rules.
class LocalData::SchemaReader {
public:
    explicit SchemaReader(const cl::KeyValueStore& store) : store_(store) {}

    // current is the field's value before the load. It comes back when the key is missing, is not
    // a number, or breaks a rule marked Default, so on a record already in use it is that value
    // rather than the initial one.
    int Int(const std::string& key, int current) const { return Element(key, current, RuleOf(key)); }

    template <std::size_t N>
    void Array(const char* name, std::array<int, N>& values) const {
        // The rule is looked up once under the bare name and applied to each element key. The
        // element count comes from the field's own type, not from the rule's length.
        const Rule& rule = RuleOf(name);
        for (std::size_t i = 0; i < N; ++i) values[i] = Element(name + std::to_string(i), values[i], rule);
    }

    // Some key whose name starts with `prefix` was corrected.
    bool AnyCorrected(std::string_view prefix) const {
        for (const std::string& key : logged_)
            if (std::string_view(key).substr(0, prefix.size()) == prefix) return true;
        return false;
    }

    // A missing key keeps the current text, but a malformed one takes the rule's default text.
    std::string Text(const std::string& key, const std::string& current) const {
        const Rule& rule = RuleOf(key);
        const std::optional<cl::StoredValue> raw = store_.GetRaw(key);
        if (!raw) return current;
        if (raw->kind == cl::StoredValue::Kind::Text && HasForm(raw->text, rule.form)) return raw->text;
        // An integer is accepted when its digits have the required form: 20406080 passes as eight
        // digits, 1234567 has only seven and is refused. It can never pass as a date, which needs
        // colons.
        if (raw->kind == cl::StoredValue::Kind::Int && HasForm(std::to_string(raw->integer), rule.form)) {
            Correct(key, Shown(*raw) + " read as the text '" + std::to_string(raw->integer) + "'");
            return std::to_string(raw->integer);
        }
        Correct(key, Shown(*raw) + " is not of the form " + (rule.form == Form::Date ? "yyyy:MM:dd" : "of eight digits") +
                         "; read as '" + rule.text + "'");
        return rule.text;
    }

private:
    // The tests run from missing, to not a number, to out of range, to merely spelled another way.
    // All but the missing key log a correction; a plain integer within range passes silently.
    int Element(const std::string& key, int current, const Rule& rule) const {
        const std::optional<cl::StoredValue> raw = store_.GetRaw(key);
        if (!raw) return current;
        const std::optional<std::int64_t> number = AsInteger(*raw);
        if (!number) {
            Correct(key, Shown(*raw) + " is not a number; read as " + std::to_string(current));
            return current;
        }
        if (*number < rule.min || *number > rule.max) {
            // The range is checked in 64 bits before narrowing, so a huge stored number cannot
            // wrap into a valid one. A "max level" of 400 is clamped to 150, while a
            // "bookSignState0" of 7 falls back to the current value.
            const int mended = rule.invalid == Invalid::Clamp
                                   ? static_cast<int>(std::clamp<std::int64_t>(*number, rule.min, rule.max))
                                   : current;
            Correct(key, Shown(*raw) + " is outside " + std::to_string(rule.min) + ".." + std::to_string(rule.max) +
                             "; read as " + std::to_string(mended));
            return mended;
        }
        if (raw->kind != cl::StoredValue::Kind::Int)
            Correct(key, Shown(*raw) + " read as " + std::to_string(*number));
        return static_cast<int>(*number);
    }

    // One line per key, however often the load reads it.
    void Correct(const std::string& key, const std::string& what) const {
        // insert reports true only for a key not seen before. LoadLocalData reads "strTodayDate"
        // twice, so without the set a bad date would be logged twice.
        if (logged_.insert(key).second) LogCorrection(key, what);
    }

    const cl::KeyValueStore& store_;
    mutable std::set<std::string> logged_;
};

std::span<const LocalData::KeyRule> LocalData::Schema() { return kSchema; }

std::string LocalData::TakeNotice() { return BoundStore().TakeNotice(); }

// Self is deduced, so loading gets writable flags and saving can take them as const from the same
// list. A flag added here is both loaded and saved, but it also needs a rule in kSchema, or the
// load aborts.
template <typename Self, typename Fn>
void LocalData::ForEachGuideFlag(Self& self, Fn&& fn) {
    fn("GuidHome0", self.GuidHome0);
    fn("GuidHome1", self.GuidHome1);
    fn("GuidSelect0", self.GuidSelect0);
    fn("GuidSelect1", self.GuidSelect1);
    fn("GuidSelect2", self.GuidSelect2);
    fn("GuidHard0", self.GuidHard0);
    fn("GuidHard1", self.GuidHard1);
    fn("GuidHard2", self.GuidHard2);
    fn("GuidHard3", self.GuidHard3);
    fn("GuidHard4", self.GuidHard4);
    fn("GuidZhiYin", self.GuidZhiYin);
    fn("GuidItemStep0", self.GuidItemStep0);
    fn("GuidItemStep1", self.GuidItemStep1);
    fn("GuidItemStep2", self.GuidItemStep2);
    fn("GuidItemStep3", self.GuidItemStep3);
}

void LocalData::LoadLocalData() {
    const SchemaReader read(BoundStore());
    const cl::LocalDateTime now = BoundClock().Now();
    const std::string today = now.DateText();

    // Coins, progress and play time.
    coin = read.Int("coin", coin);
    maxOpenLevel = read.Int("max level", maxOpenLevel);
    starNum = read.Int("starNum", starNum);
    timePlayGame = read.Int("timePlayGame", timePlayGame);
    // Perfect marks of normal mode.
    read.Array("levelWmState", levelWmState);
    // Today's date.
    strTodayDate = read.Text("strTodayDate", strTodayDate);
    if (strTodayDate != today) strTodayDate = today;
    // Map displays of this launch; the tutorial step.
    playGameTime = 0;
    guidCurrentStep = read.Int("newState", guidCurrentStep);
    // The collection book's entries.
    read.Array("bookSignState", bookSignState);
    // Energy.
    ATP = read.Int("ATP", ATP);
    // A new day refills energy to 100; within the same day energy grows 2 a minute while away.
    const std::string storedDay = read.Text("strTodayDate", strTodayDate);
    strTodayDate = storedDay;
    bool newDay = false;
    if (storedDay != today) {
        newDay = true;
        strTodayDate = today;
        if (ATP < 100) ATP = 100;
    } else if (ATP < 100) {
        saveHour = read.Int("saveHour", saveHour);
        saveMinu = read.Int("saveMinu", saveMinu);
        // A clock set back (negative result) gives full energy, as the rule says.
        const int elapsed = (now.hour - saveHour) * 60 + now.minute - saveMinu;
        const std::int64_t energy = ATP + 2 * static_cast<std::int64_t>(elapsed);
        ATP = (energy > 100 || energy < 0) ? 100 : static_cast<int>(energy);
    }
    // Hard-mode progress.
    curLevelHard = read.Int("curLevelHard", curLevelHard);
    // Item counts.
    read.Array("itemNum", itemNum);
    // A new day gives 5 win helps to a player who has none.
    if (newDay && itemNum[1] <= 0) itemNum[1] = 5;
    // The home's dropped items and the stars fed to the king.
    read.Array("itemDownData", itemDownData);
    starEatNum = read.Int("starEatNum", starEatNum);
    // Perfect marks of hard mode and the best wisdom scores.
    read.Array("levelWmStateHard", levelWmStateHard);
    read.Array("zhihuiNumNormal", zhihuiNumNormal);
    read.Array("zhihuiNumHard", zhihuiNumHard);
    // Guide flags.
    ForEachGuideFlag(*this, [&read](const char* key, int& flag) { flag = read.Int(key, flag); });
    // The gallery's exchange date and the paid wisdom milestones.
    strDuihuanData = read.Text("strDuihuanData", strDuihuanData);
    read.Array("stateStarReward", stateStarReward);
    LoadDaily(read);
    // The home starts every launch with no dropped items.
    itemDownData.fill(-1);
}

void LocalData::SaveLocalData() {
    cl::KeyValueStore& store = BoundStore();
    if (writesHeld_) return;
    store.SetInt("coin", coin);
    store.SetInt("max level", maxOpenLevel);
    store.SetInt("starNum", starNum);
    store.SetInt("timePlayGame", timePlayGame);
    Tools::SaveStoreArray(store, levelWmState, "levelWmState");
    store.SetString("strTodayDate", strTodayDate);
    store.SetInt("newState", guidCurrentStep);
    Tools::SaveStoreArray(store, bookSignState, "bookSignState");
    store.SetInt("ATP", ATP);
    // The energy stored is the energy now: the time away counts from this save, however the
    // session ends after it (a closed window, a signal, a reloaded page).
    WriteOfflineTime(store);
    store.SetInt("curLevelHard", curLevelHard);
    Tools::SaveStoreArray(store, itemNum, "itemNum");
    Tools::SaveStoreArray(store, itemDownData, "itemDownData");
    store.SetInt("starEatNum", starEatNum);
    Tools::SaveStoreArray(store, levelWmStateHard, "levelWmStateHard");
    Tools::SaveStoreArray(store, zhihuiNumNormal, "zhihuiNumNormal");
    Tools::SaveStoreArray(store, zhihuiNumHard, "zhihuiNumHard");
    ForEachGuideFlag(*this, [&store](const char* key, const int& flag) { store.SetInt(key, flag); });
    store.SetString("strDuihuanData", strDuihuanData);
    Tools::SaveStoreArray(store, stateStarReward, "stateStarReward");
    SaveDaily(store);
    store.Flush();
}

void LocalData::LoadDaily(const SchemaReader& read) {
    dailyDate = read.Text("dailyDate", dailyDate);
    dailyPage = read.Int("dailyPage", dailyPage);
    dailyWon = read.Int("dailyWon", dailyWon);
    dailyPerfect = read.Int("dailyPerfect", dailyPerfect);
    dailyTaps = read.Int("dailyTaps", dailyTaps);
    dailySeconds = read.Int("dailySeconds", dailySeconds);
    dailyStreak = read.Int("dailyStreak", dailyStreak);
    dailyWonDate = read.Text("dailyWonDate", dailyWonDate);
    dailyPaidDate = read.Text("dailyPaidDate", dailyPaidDate);
    // A damaged daily key may have been any part of the streak: it starts again. Nothing else is
    // lost (each key took its own rule's value).
    if (read.AnyCorrected("daily") && dailyStreak != 0) {
        dailyStreak = 0;
        LogCorrection("dailyStreak", "reset to 0: the daily record was damaged");
    }
}

void LocalData::SaveDaily(cl::KeyValueStore& store) const {
    store.SetString("dailyDate", dailyDate);
    store.SetInt("dailyPage", dailyPage);
    store.SetInt("dailyWon", dailyWon);
    store.SetInt("dailyPerfect", dailyPerfect);
    store.SetInt("dailyTaps", dailyTaps);
    store.SetInt("dailySeconds", dailySeconds);
    store.SetInt("dailyStreak", dailyStreak);
    store.SetString("dailyWonDate", dailyWonDate);
    store.SetString("dailyPaidDate", dailyPaidDate);
}

void LocalData::WriteOfflineTime(cl::KeyValueStore& store) {
    const cl::LocalDateTime now = BoundClock().Now();
    saveHour = now.hour;
    saveMinu = now.minute;
    store.SetInt("saveHour", saveHour);
    store.SetInt("saveMinu", saveMinu);
}

void LocalData::SaveOfflineTime() {
    cl::KeyValueStore& store = BoundStore();
    if (writesHeld_) return;
    WriteOfflineTime(store);
    store.Flush();
}

// Adds the scores of both modes. With scores as loaded, each from 0 to 100, the total is at most
// 150 * 2 * 100 = 30000.
int LocalData::GetZhihuiNum() const {
    // Stored scores are outside input: sum wide and saturate rather than overflow.
    std::int64_t total = 0;
    for (int i = 0; i < MAXLEVELNUM; ++i) total += static_cast<std::int64_t>(zhihuiNumNormal[i]) + zhihuiNumHard[i];
    return static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Sets the level rather than raising it, so a smaller value moves progress back. Anything above
// 150 becomes 150.
void LocalData::SetMaxOpenLevel(int _value) { maxOpenLevel = std::clamp(_value, 0, MAXLEVELNUM); }

// The argument is a change, not a new balance: with 50 coins, SetCoin(20) gives 70 and
// SetCoin(-80) gives 0. The sum is formed in 64 bits so that a large gain stops at the int maximum
// instead of overflowing.
void LocalData::SetCoin(int _value) {
    const std::int64_t sum = static_cast<std::int64_t>(coin) + _value;
    coin = static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

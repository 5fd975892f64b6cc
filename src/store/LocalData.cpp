#include "LocalData.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "store/Tools.h"

namespace {

struct Binding {
    cl::KeyValueStore* store = nullptr;
    const cl::Clock* clock = nullptr;
};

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

void LocalData::ResetForTests() {
    Instance() = LocalData();
    Unbind();
}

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
    cl::KeyValueStore& store = BoundStore();
    const cl::LocalDateTime now = BoundClock().Now();
    const std::string today = now.DateText();
    const auto capped = [](int count) { return std::min(count, kCountCeiling); };

    // 1.
    coin = capped(std::max(0, store.GetInt("coin", coin)));
    // 2. Level 0 or less would lock every level for ever; above 150 would run past the level tables.
    maxOpenLevel = std::clamp(store.GetInt("max level", maxOpenLevel), 1, MAXLEVELNUM);
    starNum = capped(store.GetInt("starNum", starNum));
    timePlayGame = store.GetInt("timePlayGame", timePlayGame);
    // 3.
    Tools::LoadStoreArray(store, levelWmState, "levelWmState");
    // 4.
    strTodayDate = store.GetString("strTodayDate", strTodayDate);
    if (strTodayDate != today) strTodayDate = today;
    // 5.
    playGameTime = 0;
    guidCurrentStep = store.GetInt("newState", guidCurrentStep);
    // 6.
    Tools::LoadStoreArray(store, bookSignState, "bookSignState");
    // 7.
    ATP = capped(store.GetInt("ATP", ATP));
    // 8. Day check, then offline regeneration within the same day.
    const std::string storedDay = store.GetString("strTodayDate", strTodayDate);
    strTodayDate = storedDay;
    bool newDay = false;
    if (storedDay != today) {
        newDay = true;
        strTodayDate = today;
        if (ATP < 100) ATP = 100;
    } else if (ATP < 100) {
        saveHour = store.GetInt("saveHour", saveHour);
        saveMinu = store.GetInt("saveMinu", saveMinu);
        // Stored hour and minute are outside input: 64-bit so no value overflows. A clock set back
        // (negative result) gives full energy, as the rule says.
        const std::int64_t elapsed =
            (static_cast<std::int64_t>(now.hour) - saveHour) * 60 + now.minute - static_cast<std::int64_t>(saveMinu);
        const std::int64_t energy = ATP + 2 * elapsed;
        ATP = (energy > 100 || energy < 0) ? 100 : static_cast<int>(energy);
    }
    // 9. Hard progress 151 means every hard level is won; outside 1 … 151 it would run past the tables.
    curLevelHard = std::clamp(store.GetInt("curLevelHard", curLevelHard), 1, MAXLEVELNUM + 1);
    // 10. Negative counts stay: every reader treats 0 or less as none held.
    Tools::LoadStoreArray(store, itemNum, "itemNum");
    for (int& count : itemNum) count = capped(count);
    // 11.
    if (newDay && itemNum[1] <= 0) itemNum[1] = 5;
    // 12.
    Tools::LoadStoreArray(store, itemDownData, "itemDownData");
    starEatNum = capped(std::max(0, store.GetInt("starEatNum", starEatNum)));
    // 13.
    Tools::LoadStoreArray(store, levelWmStateHard, "levelWmStateHard");
    Tools::LoadStoreArray(store, zhihuiNumNormal, "zhihuiNumNormal");
    Tools::LoadStoreArray(store, zhihuiNumHard, "zhihuiNumHard");
    // 14.
    ForEachGuideFlag(*this, [&store](const char* key, int& flag) { flag = store.GetInt(key, flag); });
    // 15.
    strDuihuanData = store.GetString("strDuihuanData", strDuihuanData);
    Tools::LoadStoreArray(store, stateStarReward, "stateStarReward");
    // 16. The home starts every launch with no dropped items.
    itemDownData.fill(-1);
}

void LocalData::SaveLocalData() {
    cl::KeyValueStore& store = BoundStore();
    store.SetInt("coin", coin);
    store.SetInt("max level", maxOpenLevel);
    store.SetInt("starNum", starNum);
    store.SetInt("timePlayGame", timePlayGame);
    Tools::SaveStoreArray(store, levelWmState, "levelWmState");
    store.SetString("strTodayDate", strTodayDate);
    store.SetInt("newState", guidCurrentStep);
    Tools::SaveStoreArray(store, bookSignState, "bookSignState");
    store.SetInt("ATP", ATP);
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
    store.Flush();
}

void LocalData::SaveOfflineTime() {
    cl::KeyValueStore& store = BoundStore();
    const cl::LocalDateTime now = BoundClock().Now();
    saveHour = now.hour;
    saveMinu = now.minute;
    store.SetInt("saveHour", saveHour);
    store.SetInt("saveMinu", saveMinu);
    store.Flush();
}

int LocalData::GetZhihuiNum() const {
    // Stored scores are outside input: sum wide and saturate rather than overflow.
    std::int64_t total = 0;
    for (int i = 0; i < MAXLEVELNUM; ++i) total += static_cast<std::int64_t>(zhihuiNumNormal[i]) + zhihuiNumHard[i];
    return static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

void LocalData::SetMaxOpenLevel(int _value) { maxOpenLevel = std::clamp(_value, 0, MAXLEVELNUM); }

void LocalData::SetCoin(int _value) {
    const std::int64_t sum = static_cast<std::int64_t>(coin) + _value;
    coin = static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

#pragma once
#include <array>
#include <span>
#include <string>

#include "kit/Item.h"

namespace cl {
class KeyValueStore;
class Clock;
} // namespace cl

// Everything the game remembers between launches, reached through one lazily created instance.
// Screens read and write the fields directly and call SaveLocalData at their save points.
// Each stored field is kept under the key named beside it; arrays use the key name followed by the
// element index ("itemNum0" … "itemNum6").
class LocalData {
public:
    static constexpr int MAXLEVELNUM = 150;

    int coin = 0;                                   // "coin"
    std::string strTodayDate = "0000:00:00";        // "strTodayDate"
    int maxOpenLevel = 1;                           // "max level"
    std::array<int, MAXLEVELNUM> levelWmState{};    // "levelWmState" + i
    std::array<int, MAXLEVELNUM> levelWmStateHard{};  // "levelWmStateHard" + i
    int starNum = 0;                                // "starNum"
    int timePlayGame = 0;                           // "timePlayGame"
    int playGameTime = 0;                           // not stored
    int guidCurrentStep = -1;                       // "newState"
    std::array<int, 20> bookSignState{};            // "bookSignState" + i
    int ATP = 100;                                  // "ATP"
    int saveHour = 0;                               // "saveHour"
    int saveMinu = 0;                               // "saveMinu"
    int curLevelHard = 1;                           // "curLevelHard"
    std::array<int, kItemCount> itemNum{5, 20, 5, 5, 5, 5, 5};  // "itemNum" + i, by item id
    // "itemDownData" + i; emptied at every load.
    std::array<int, 10> itemDownData{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int starEatNum = 0;                             // "starEatNum"
    std::array<int, MAXLEVELNUM> zhihuiNumNormal{};  // "zhihuiNumNormal" + i
    std::array<int, MAXLEVELNUM> zhihuiNumHard{};   // "zhihuiNumHard" + i
    int GuidHome0 = 0;
    int GuidHome1 = 0;
    int GuidSelect0 = 0;
    int GuidSelect1 = 0;
    int GuidSelect2 = 0;
    int GuidHard0 = 0;
    int GuidHard1 = 0;
    int GuidHard2 = 0;
    int GuidHard3 = 0;
    int GuidHard4 = 0;
    int GuidZhiYin = 0;
    int GuidItemStep0 = 0;
    int GuidItemStep1 = 0;
    int GuidItemStep2 = 0;
    int GuidItemStep3 = 0;
    // "strDuihuanData": eight digits, or "00000000".
    std::string strDuihuanData = "00000000";
    std::array<int, 10> stateStarReward{};          // "stateStarReward" + i
    // The daily board, apart from the catalogue's progress: the day of the last counted play (one
    // a day), its map page and result, the days won in a row up to the last day won, and the last
    // day whose stars were paid.
    std::string dailyDate = "0000:00:00";           // "dailyDate"
    int dailyPage = 0;                              // "dailyPage"
    int dailyWon = 0;                               // "dailyWon"
    int dailyPerfect = 0;                           // "dailyPerfect"
    int dailyTaps = 0;                              // "dailyTaps"
    int dailySeconds = 0;                           // "dailySeconds"
    int dailyStreak = 0;                            // "dailyStreak"
    std::string dailyWonDate = "0000:00:00";        // "dailyWonDate"
    std::string dailyPaidDate = "0000:00:00";       // "dailyPaidDate"

    static LocalData& GetInstance();

    // The stored count of an item.
    int& ItemCount(Item item) { return itemNum[ItemIndex(item)]; }
    int ItemCount(Item item) const { return itemNum[ItemIndex(item)]; }

    // The store and clock the record uses. Set by the application (or a test) before the first
    // load; both must outlive the binding. Loading or saving while unbound stops the program.
    static void Bind(cl::KeyValueStore& store, const cl::Clock& clock);
    static void Unbind();
    static cl::KeyValueStore& BoundStore();
    static const cl::Clock& BoundClock();
    // Back to a fresh record with the defaults, unbound. For tests that run many games in one process.
    static void ResetForTests();

    void LoadLocalData();
    // Writes every stored field, the offline-time record with them, and flushes.
    void SaveLocalData();
    // Writes the offline-time record alone and flushes.
    void SaveOfflineTime();
    // A level played straight away leaves the store as it found it: while writes are held, the
    // saves above write nothing, and what the run changes stays in memory.
    void HoldWrites(bool hold) { writesHeld_ = hold; }
    bool WritesHeld() const { return writesHeld_; }

    int GetZhihuiNum() const;
    int GetMaxOpenLevel() const { return maxOpenLevel; }
    void SetMaxOpenLevel(int _value);
    int GetCoin() const { return coin; }
    void SetCoin(int _value);

    // The message the store has for the player (progress that cannot be saved, a damaged file
    // recovered), each handed out once; "" when there is none.
    std::string TakeNotice();

    // Stored counts are raised or added to by the game (+20 energy, +1 item …); a stored value above
    // this ceiling, which play cannot reach, is lowered to it on load so no addition overflows.
    static constexpr int kCountCeiling = 1000000000;

    // The store's schema: one rule for every stored key (an array's rule covers each of its
    // element keys). Loading reads each key by its rule: a number spelled another way (42.0,
    // "500") is read as that number, a value outside the range is clamped or replaced by the
    // field's default, and every such correction logs one line naming the key.
    enum class Form { Int, Date, Digits8 };   // Date: "yyyy:MM:dd"; Digits8: eight digits
    enum class Invalid { Clamp, Default };
    struct KeyRule {
        const char* key;   // the key, or an array's name
        int length;        // 0 for a single value, else the array's length
        Form form;
        int min, max;      // the valid range of an int
        Invalid invalid;   // what a value outside the range becomes
        const char* text;  // the default of a text key ("" for ints, whose default is the field's)
    };
    static std::span<const KeyRule> Schema();

private:
    class SchemaReader;
    [[noreturn]] static void Unbound(const char* what);
    // The offline-time record: the clock's hour and minute, written, not flushed.
    void WriteOfflineTime(cl::KeyValueStore& store);
    // Guide flags in their load and save order, with their keys.
    template <typename Self, typename Fn>
    static void ForEachGuideFlag(Self& self, Fn&& fn);
    void LoadDaily(const SchemaReader& read);
    void SaveDaily(cl::KeyValueStore& store) const;

    bool writesHeld_ = false;
};

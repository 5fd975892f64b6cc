/*
 * Gives both test files one list of the keys a save produces: 36 single keys and 647 array
 * entries, 683 in all. A field added to the save needs its key here, and in IsTextKey too if it
 * holds text.
 */
#pragma once
#include <set>
#include <string>
#include <utility>

// The keys a store written by the game holds after a save, spelled out independently of the code.
inline std::set<std::string> SavedKeys() {
    std::set<std::string> keys = {"coin",       "max level",   "starNum",       "timePlayGame", "strTodayDate",
                                  "newState",   "ATP",         "saveHour",      "saveMinu",     "curLevelHard",
                                  "starEatNum", "strDuihuanData",
                                  "GuidHome0",  "GuidHome1",   "GuidSelect0",   "GuidSelect1",  "GuidSelect2",
                                  "GuidHard0",  "GuidHard1",   "GuidHard2",     "GuidHard3",    "GuidHard4",
                                  "GuidZhiYin", "GuidItemStep0", "GuidItemStep1", "GuidItemStep2", "GuidItemStep3",
                                  "dailyDate",  "dailyPage",   "dailyWon",      "dailyPerfect", "dailyTaps",
                                  "dailySeconds", "dailyStreak", "dailyWonDate", "dailyPaidDate"};
    const std::pair<const char*, int> arrays[] = {
        {"levelWmState", 150}, {"levelWmStateHard", 150}, {"zhihuiNumNormal", 150}, {"zhihuiNumHard", 150},
        {"bookSignState", 20}, {"itemNum", 7},            {"itemDownData", 10},     {"stateStarReward", 10}};
    // Array keys are the name followed by a plain decimal index from 0, so the seven items run
    // from itemNum0 to itemNum6.
    for (const auto& [name, length] : arrays)
        for (int i = 0; i < length; ++i) keys.insert(name + std::to_string(i));
    return keys;
}

// The keys saved as text; every other saved key holds an integer.
inline bool IsTextKey(const std::string& key) {
    return key == "strTodayDate" || key == "strDuihuanData" || key == "dailyDate" || key == "dailyWonDate" ||
           key == "dailyPaidDate";
}

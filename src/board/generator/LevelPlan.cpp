/*
 * Turns a level index into a plan: which kinds and extras a board may use, its size and its hint.
 * Most values follow from the page, which is the index divided by ten, and the position on it;
 * tables and random draws supply the rest. PlanFor works in a fixed order, because later steps
 * raise or replace counts set earlier, and Relaxed shrinks a finished plan for further rounds.
 */
#include "board/generator/LevelPlan.h"

#include <algorithm>
#include <array>

#include "board/rules/LevelCatalog.h"

namespace {

// Kinds add up as the index grows: level 65 may use 1 … 8.
std::vector<int> KindsAt(int L)
{
    std::vector<int> k{1, 2};
    if (L >= 10) k.insert(k.end(), {3, 4});
    if (L >= 20) k.push_back(5);
    if (L >= 30) k.push_back(6);
    if (L >= 60) k.insert(k.end(), {7, 8});
    if (L >= 70) k.insert(k.end(), {9, 10});
    if (L >= 80) k.insert(k.end(), {11, 12});
    if (L >= 90) k.insert(k.end(), {13, 14});
    if (L >= 100) k.push_back(15);
    return k;
}

std::vector<int> NewKindsAt(int L)
{
    const int p = L / 10;
    switch (p) {
    case 1: return {3, 4};
    case 2: return {5};
    case 3: return {6};
    case 6: return {7, 8};
    case 7: return {9, 10};
    case 8: return {11, 12};
    case 9: return {13, 14};
    case 10: return {15};
    default: return {};
    }
}

std::vector<int> TeleColoursAt(int L)
{
    // Indexed by the position on the page, so level 58 uses colours 1, 2 and 3.
    static const std::array<std::vector<int>, 10> page5{{{1}, {1}, {2}, {1, 2}, {3}, {1, 3}, {4}, {2, 4}, {1, 2, 3}, {1, 2, 3, 4}}};
    if (L >= 50 && L <= 59) return page5[static_cast<std::size_t>(L - 50)];
    return {};
}

}  // namespace

// The reference points to static data and stays valid; an index out of range gets the shared empty
// list.
const std::vector<int>& FixedHint(int L)
{
    static const std::vector<int> none;
    static const std::array<std::vector<int>, kLevelCount> table = [] {
        std::array<std::vector<int>, kLevelCount> t{};
        t[0] = {1};
        t[1] = {4, 3, 2, 0};
        t[2] = {7, 5, 1};
        t[11] = {4, 2, 0};
        t[12] = {7, 2, 0};
        t[20] = {1};
        t[50] = {7};
        t[105] = {7};
        t[51] = {4, 3};
        t[52] = {7, 8, 0};
        t[54] = {9, 10, 0};
        t[70] = {4};
        t[90] = {4};
        t[100] = {9, 4};
        for (int L : {10, 30, 40, 60, 80}) t[static_cast<std::size_t>(L)] = {2};
        return t;
    }();
    return L >= 0 && L < kLevelCount ? table[static_cast<std::size_t>(L)] : none;
}

bool IsTeaching(int L) { return (L % 10 == 0 && L <= 100) || L == 105; }

LevelPlan PlanFor(int L, bool hard, LevelRng& rng)
{
    LevelPlan p;
    p.level = L;
    p.hard = hard;
    const int page = L / 10, pos = L % 10;
    p.kinds = KindsAt(L);
    p.newKinds = NewKindsAt(L);
    p.badges = L >= 20;
    p.teaching = IsTeaching(L);
    p.fixedHint = FixedHint(L);
    // Level 45 gets 1 + 5 / 4 = 2 locks.
    if (L >= 40 && L < 50) p.locked = 1 + pos / 4;
    else if (L >= 50) p.locked = rng.Range(0, 3);
    p.teleColours = TeleColoursAt(L);
    if (L >= 110 && rng.Chance(25)) p.teleColours.push_back(rng.Range(1, 5));
    p.launcher = (L >= 105 && L <= 109) || (L >= 110 && rng.Chance(30));
    static const std::array<int, 10> page0Counted{2, 5, 3, 4, 4, 5, 5, 6, 6, 7};
    static const std::array<int, 10> page0First{3, 4, 4, 4, 4, 4, 4, 5, 6, 4};
    if (page == 0) {
        p.counted = page0Counted[static_cast<std::size_t>(pos)];
        p.hintUnits = 1 + pos / 4;
        p.firstLine = page0First[static_cast<std::size_t>(pos)];
    } else {
        // Each division rounds down. Level 75 gets 4 + 10 + 3 = 17 units and 2 + 2 + 5 = 9 hint
        // units; level 149 would reach 34 and is held at 27.
        p.counted = std::min(27, 4 + page * 3 / 2 + pos * 7 / 10 + (page >= 12 ? 3 : 0));
        p.hintUnits = std::min(14, 2 + page / 3 + pos);
        if (p.teaching) {
            p.counted = std::max(3, 3 + page / 3);
            p.hintUnits = std::max<int>(1, static_cast<int>(p.fixedHint.size()));
        }
    }
    // A fixed win array needs the units it points at.
    for (int ch : p.fixedHint) p.counted = std::max(p.counted, ch + 2);
    if (hard) {
        // Builds on the normal size, so it must come last: level 75 goes from 17 to 17 + 2 + 2 =
        // 21.
        p.counted = std::min(29, p.counted + 2 + page / 3);
        p.firstLine = -1;
    } else if (L == kLevelCount - 1) {
        // The last level reads the fallback win-index grid, so its answer is built from it.
        p.forced = true;
        p.forcedStates = LevelCatalog::WinIndexFallbackGrid();
    }
    return p;
}

// A smaller plan for when the full one finds no level: fewer units, fewer extras.
LevelPlan Relaxed(const LevelPlan& full, int round)
{
    if (round == 0) return full;
    LevelPlan p = full;
    // Round 2 takes six units off, so 17 become 11.
    p.counted = std::max(3, full.counted - 3 * round);
    p.hintUnits = std::max(1, full.hintUnits - round);
    p.locked = std::max(0, full.locked - round);
    // From level 110 on these extras come from chance and can be dropped; levels 50 … 59 and 105 …
    // 109 keep theirs.
    if (full.level >= 110) {
        p.launcher = false;
        p.teleColours.clear();
    }
    return p;
}

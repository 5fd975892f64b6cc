/*
 * Turns level codes into units and units into firing patterns. DecodeCell splits a code into id,
 * lock, badge, link and teleport colour, then gets kind and state from KindOfSmallId; kind and
 * state together pick an entry of the pattern table. MiddleCell and FireOrigin supply the geometry
 * for applying a pattern on the board. All functions are stateless, and out-of-range kinds or
 * states give an empty pattern or −1 instead of an error.
 */
#include "board/rules/Rules.h"

namespace {

// Offsets are line, then column. Lines grow downwards, so up is −1.
constexpr FireTarget U{-1, 0, false}, R{0, 1, false}, D{1, 0, false}, L{0, -1, false};
constexpr FireTarget UR{-1, 1, false}, DR{1, 1, false}, DL{1, -1, false}, UL{-1, -1, false};
// The true flag marks a two-cell step, the only sort for which MiddleCell reports a cell in
// between.
constexpr FireTarget U2{-2, 0, true}, R2{0, 2, true}, D2{2, 0, true}, L2{0, -2, true};
constexpr FireTarget UR2{-2, 2, true}, DR2{2, 2, true}, DL2{2, -2, true}, UL2{-2, -2, true};

// The number after the targets says how many of the four slots are in use; the rest are padding.
constexpr FirePattern P(FireTarget a) { return FirePattern{{a, {}, {}, {}}, 1}; }
constexpr FirePattern P(FireTarget a, FireTarget b) { return FirePattern{{a, b, {}, {}}, 2}; }
constexpr FirePattern P(FireTarget a, FireTarget b, FireTarget c) { return FirePattern{{a, b, c, {}}, 3}; }
constexpr FirePattern P(FireTarget a, FireTarget b, FireTarget c, FireTarget d)
{
    return FirePattern{{a, b, c, d}, 4};
}

// [kind][state − 1], kinds 1 … 15; kind 15 uses the first two states.
constexpr std::array<std::array<FirePattern, 4>, 16> kPatterns{{
    {},
    {{P(U), P(R), P(D), P(L)}},
    {{P(UR), P(DR), P(DL), P(UL)}},
    {{P(U2), P(R2), P(D2), P(L2)}},
    {{P(UR2), P(DR2), P(DL2), P(UL2)}},
    {{P(U, D), P(UR, DL), P(L, R), P(UL, DR)}},
    {{P(U2, D2), P(UR2, DL2), P(L2, R2), P(UL2, DR2)}},
    {{P(U, R), P(R, D), P(L, D), P(L, U)}},
    {{P(UL, UR), P(UR, DR), P(DL, DR), P(UL, DL)}},
    {{P(U2, R2), P(R2, D2), P(L2, D2), P(L2, U2)}},
    {{P(UL2, UR2), P(UR2, DR2), P(DL2, DR2), P(UL2, DL2)}},
    {{P(U, R, L), P(R, D, U), P(L, D, R), P(L, U, D)}},
    {{P(UL, UR, DR), P(UR, DR, DL), P(DL, DR, UL), P(UL, DL, UR)}},
    {{P(U2, R2, L2), P(R2, D2, U2), P(L2, D2, R2), P(L2, U2, D2)}},
    {{P(UL2, UR2, DR2), P(UR2, DR2, DL2), P(DL2, DR2, UL2), P(UL2, DL2, UR2)}},
    {{P(L, R, U, D), P(UL, DL, UR, DR), FirePattern{}, FirePattern{}}},
}};

// A named constant, because FirePatternOf returns a reference that must stay valid.
constexpr FirePattern kNoTargets{};

}  // namespace

KindState KindOfSmallId(int s)
{
    if (s == 0) return {0, 1};
    // Four ids per kind: 23 gives 22 / 4 + 1 = kind 6 and 22 % 4 + 1 = state 3.
    if (s >= 1 && s <= 56) return {(s - 1) / 4 + 1, (s - 1) % 4 + 1};
    if (s == 57 || s == 58) return {15, s - 56};
    if (s == 59) return {kKindLauncher, 1};
    if (s == 60) return {kKindSecondary, 1};
    if (s == 61) return {kKindCore, 1};
    return {-1, 1};
}

int StateCount(int kind)
{
    if (kind >= 1 && kind <= 14) return 4;
    if (kind == 15) return 2;
    return 1;
}

// Inverse of KindOfSmallId: kind 6 with state 3 gives 5 · 4 + 3 = 23. Pairs without an id give −1,
// including any state but 1 for kinds that do not turn.
int SmallIdOf(int kind, int state)
{
    if (kind >= 1 && kind <= 14 && state >= 1 && state <= 4) return (kind - 1) * 4 + state;
    if (kind == 15 && (state == 1 || state == 2)) return 56 + state;
    if (state != 1) return -1;
    switch (kind) {
    case 0: return 0;
    case kKindLauncher: return 59;
    case kKindSecondary: return 60;
    case kKindCore: return 61;
    default: return -1;
    }
}

// The ranges are tested from the top because the lock offset of 10000 also occurs inside the codes
// above a million. 10042 is id 42, locked, which makes kind 11 in state 2.
DecodedCell DecodeCell(int c)
{
    DecodedCell d;
    if (c < 0) return d;  // −1 is the empty cell; other negative codes are treated alike
    d.hasUnit = true;
    if (c > 1000000) {
        // 1210060 gives 12 − 10 = 2 and matches the second form: id 60, locked, badge 1. 1400060
        // matches the first: id 60, unlocked, badge 3.
        const int x = c / 100000 - 10;  // digit in the hundred-thousands place
        if (x >= 1 && x <= 9 && c == 1000000 + x * 100000 + 60) {
            d.createID = 60;
            d.badge = x - 1;
        } else if (x >= 1 && x <= 9 && c == 1000000 + x * 100000 + 10060) {
            d.createID = 60;
            d.locked = true;
            d.badge = x - 1;
        } else {
            // Other large codes keep their full value as id. Being above 999, it gets no kind
            // below.
            d.createID = c;
        }
    } else if (c >= 10000 && c < 1000000) {
        d.createID = c - 10000;
        d.locked = true;
    } else {
        d.createID = c;
    }
    const int id = d.createID;
    if (id == 1000 || id == 2000 || id == 3000 || id == 4000) d.teleportColour = id / 1000;
    d.counted = d.teleportColour == 0 && id != 0;
    if (id < 1000) {
        d.smallId = id % 100;
        // 223 is small id 23 linked to colour 2. Ids from 500 to 999 also use their last two
        // digits but carry no link.
        if (id >= 100 && id < 500) d.linkedColour = id / 100;
        const KindState ks = KindOfSmallId(d.smallId);
        d.kind = ks.kind;
        d.initialState = ks.state;
        // An unknown small id has kind −1, which must not index the table.
        d.stepAngle = d.kind >= 0 ? rotateBaseData[static_cast<std::size_t>(d.kind)] : 0;
        d.initialAngle = -(d.initialState - 1) * d.stepAngle;
    }
    return d;
}

const FirePattern& FirePatternOf(int kind, int state)
{
    if (kind < 1 || kind > 15) return kNoTargets;
    // Kinds 5 and 6 wrap upwards, so state 5 reads as 1. State 0 stays 0, as % keeps the sign, and
    // gets no targets.
    if (kind == 5 || kind == 6) state = (state - 1) % 4 + 1;
    const int maxState = kind == 15 ? 2 : 4;
    if (state < 1 || state > maxState) return kNoTargets;
    return kPatterns[static_cast<std::size_t>(kind)][static_cast<std::size_t>(state - 1)];
}

bool MiddleCell(int originLine, int originColumn, int targetLine, int targetColumn, bool two, int& midLine,
                int& midColumn)
{
    // A two-cell shot from (0, 0) also reports no middle and leaves the outputs untouched, so
    // callers let it pass.
    if (!two || (originLine == 0 && originColumn == 0)) return false;
    // For a two-cell step the differences are 0 or ±2, so the halving is exact.
    midLine = targetLine + (originLine - targetLine) / 2;
    midColumn = targetColumn + (originColumn - targetColumn) / 2;
    return true;
}

// Only the signs count, so (−2, 0) and (−1, 0) both give 4. Opposite directions differ by 4, and
// no movement gives −1.
int DirectionCode(int dLine, int dColumn)
{
    const int sl = dLine > 0 ? 1 : (dLine < 0 ? -1 : 0);
    const int sr = dColumn > 0 ? 1 : (dColumn < 0 ? -1 : 0);
    if (sl == 1 && sr == 0) return 0;
    if (sl == 1 && sr == 1) return 1;
    if (sl == 0 && sr == 1) return 2;
    if (sl == 1 && sr == -1) return 3;
    if (sl == -1 && sr == 0) return 4;
    if (sl == -1 && sr == -1) return 5;
    if (sl == 0 && sr == -1) return 6;
    if (sl == -1 && sr == 1) return 7;
    return -1;
}

// A unit linked to colours 1 to 4 fires from the teleport of that colour, so `teleports` must be
// filled before this is called.
void FireOrigin(const DecodedCell& cell, int line, int column, const TeleportCells& teleports, int& outLine,
                int& outColumn)
{
    if (cell.linkedColour >= 1 && cell.linkedColour <= 4) {
        outLine = teleports.line[static_cast<std::size_t>(cell.linkedColour)];
        outColumn = teleports.column[static_cast<std::size_t>(cell.linkedColour)];
    } else {
        outLine = line;
        outColumn = column;
    }
}

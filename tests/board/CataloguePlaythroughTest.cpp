// Every catalogue level in both modes, played through the real game: each unit is tapped to its
// win-index state (hard mode from the scrambled start), the chain is launched and the run must be
// a perfect win, as the fast evaluation of the same board predicts. Hard levels are played with
// their hazards, as a player meets them: the banner is read, struck units are repaired with the
// wand, stones that would spoil the chain are smashed with the hammer, step potions keep the
// turns coming, and the launch waits until no hazard is about to strike.
#include <cstdio>
#include <string>
#include <vector>

#include "BoardPlay.h"
#include "board/rules/BoardEval.h"
#include "board/rules/LevelCatalog.h"
#include "hazards/GameBuffIcon.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "store/LocalData.h"

namespace {

struct Outcome {
    bool decided = false;
    bool won = false;
    bool perfect = false;
};

}  // namespace

class CataloguePlaythrough : public BoardPlay {
protected:
    void SetUp() override
    {
        BoardPlay::SetUp();
        // A player with items to spare.
        for (int id = 2; id <= 6; ++id) LocalData::GetInstance().itemNum[static_cast<std::size_t>(id)] = 1000;
    }

    static int TurnsTo(const UnitCicle& u, int want)
    {
        const int states = StateCount(u.imageID);
        return states > 1 ? ((want - u.rotateState) % states + states) % states : 0;
    }

    // Taps every unit to its win-index state, rounds of one tap per unit so no unit is tapped
    // while it still bounces. Returns false (with a failure) when a unit cannot be turned there.
    bool TapToSolution(int level, bool hard)
    {
        for (int round = 0; round < 3; ++round) {
            const int tapped = TapRound(level, hard);
            if (tapped < 0) return false;
            if (tapped == 0) return true;
            app.RunFor(0.25f);
        }
        for (int child = 0; child < G().UnitCount(); ++child) {
            const UnitCicle& u = *G().UnitAtChild(child);
            if (IsTurnableKind(u.imageID) && u.rotateState != G().mapDataArrayWinIndex[u.line][u.row]) {
                ADD_FAILURE() << "level " << level << (hard ? " hard" : "") << ": unit at " << u.line << "," << u.row
                              << " did not reach its win state";
                return false;
            }
        }
        return true;
    }

    // One tap on every unit not yet in its win state (struck units wait for the wand). Answers
    // the number of taps, or −1 (with a failure) for a unit that cannot be turned.
    int TapRound(int level, bool hard)
    {
        int tapped = 0;
        for (int child = 0; child < G().UnitCount(); ++child) {
            UnitCicle& u = *G().UnitAtChild(child);
            const int want = G().mapDataArrayWinIndex[u.line][u.row];
            // Units that never turn (core, secondary targets, launchers, stones) have no win state
            // to reach: the fallback win-index grid of the last level holds other numbers there.
            if (u.rotateState == want || !IsTurnableKind(u.imageID) || u.isLeiJi) continue;
            if (u.isLock) {
                ADD_FAILURE() << "level " << level << (hard ? " hard" : "") << ": unit at " << u.line << "," << u.row
                              << " cannot be turned to its win state " << want;
                return -1;
            }
            app.TapCanvas(TestApp::TapPoint(u.GetNode()));
            ++tapped;
        }
        return tapped;
    }

    int TurnsLeft()
    {
        int turns = 0;
        for (int child = 0; child < G().UnitCount(); ++child) {
            const UnitCicle& u = *G().UnitAtChild(child);
            if (IsTurnableKind(u.imageID)) turns += TurnsTo(u, G().mapDataArrayWinIndex[u.line][u.row]);
        }
        return turns;
    }

    // The hazards on the board as the evaluation models them.
    ::Hazards HazardsOnBoard()
    {
        ::Hazards h;
        for (int i : ShownStones()) h.stonesShown |= std::uint64_t{1} << i;
        for (int i : StruckUnits()) h.struck |= std::uint64_t{1} << i;
        return h;
    }

    // The fast evaluation of the board as it stands.
    RunResult Predict(bool hard, const ::Hazards& hazards = {})
    {
        const Board board = MakeBoard(G().mapDataArray, hard, G().firstJH_Line);
        BoardStates states = board.InitialStates();
        for (int child = 0; child < G().UnitCount(); ++child) {
            const UnitCicle& u = *G().UnitAtChild(child);
            states[static_cast<std::size_t>(CellIndex(u.line, u.row))] = static_cast<std::int8_t>(u.rotateState);
        }
        return ::Run(board, states, ::Plan(board, states, hazards), hazards);
    }

    // A hazard is on its way: a countdown about to run out, or a strike or stone on its way in.
    bool HazardDue()
    {
        for (const GameBuffIcon* icon : HardPieces().buffIcon)
            if (icon->GetNode().ActiveSelf() && icon->ID != 2 && icon->state == 0 && icon->time < 1.5f) return true;
        for (const char* step : {"UnitLeiji", "StoneChu", "ShowBuffCicleStone", "ResetJhState", "UseBileizhen"})
            if (G().IsInvoking(step)) return true;
        return false;
    }

    // Plays a hard level up to the launch, dealing with its hazards. False (with a failure) when
    // the board could not be made ready.
    bool PrepareHard(int level)
    {
        app.RunFor(2.6f);   // the banner, and what it brings
        for (int round = 0; round < 40; ++round) {
            if (HazardDue()) {
                app.RunFor(0.25f);
                continue;
            }
            for (int index : StruckUnits()) {
                if (!WandOn(index)) return false;
                ++repairs;
            }
            const RunResult withStones = Predict(true, HazardsOnBoard());
            if (!(withStones.won && withStones.perfect && !withStones.uncertain)) {
                for (int index : ShownStones()) {
                    if (!HammerOn(index)) return false;
                    ++smashes;
                }
            }
            for (int press = 0; press < 20 && G().buffBuShu->ActiveSelf() && G().numBushuClick < TurnsLeft(); ++press) {
                PressItem(4);
                ++potions;
            }
            if (TurnsLeft() == 0) {
                if (!HazardDue() && StruckUnits().empty()) return true;
                continue;
            }
            if (TapRound(level, true) < 0) return false;
            app.RunFor(0.25f);
        }
        ADD_FAILURE() << "level " << level << " hard: the board was never ready to launch";
        return false;
    }

    int repairs = 0;   // struck units the wand repaired
    int smashes = 0;   // stones the hammer smashed
    int potions = 0;   // step potions drunk
};

TEST_F(CataloguePlaythrough, EveryLevelIsWonPerfectlyAsTheEvaluationPredicts)
{
    cl::ResetLogOnce();
    std::vector<std::string> unknownClips;
    cl::SetLogSink([&](const std::string& line) {
        if (line.find("unknown clip") != std::string::npos) unknownClips.push_back(line);
    });
    int played = 0;
    for (bool hard : {false, true}) {
        for (int level = 0; level < LevelCatalog::Count(); ++level) {
            SCOPED_TRACE(std::string(hard ? "hard " : "normal ") + std::to_string(level));
            Open(level, hard);
            if (hard ? !PrepareHard(level) : !TapToSolution(level, hard)) continue;
            const RunResult predicted = Predict(hard, HazardsOnBoard());
            EXPECT_TRUE(predicted.won && predicted.perfect && !predicted.uncertain)
                << "the evaluation does not predict a certain perfect win";
            Launch();
            if (!RunToDecision(60.0f)) {
                ADD_FAILURE() << "run not decided";
                continue;
            }
            EXPECT_EQ(runner->won, predicted.won);
            EXPECT_EQ(runner->perfect, predicted.perfect);
            EXPECT_TRUE(runner->won && runner->perfect);
            ++played;
        }
    }
    cl::SetLogSink({});
    EXPECT_EQ(played, 2 * LevelCatalog::Count());
    // The hazards were met, and countered, on the way.
    EXPECT_GT(repairs, 0);
    EXPECT_GT(smashes, 0);
    EXPECT_GT(potions, 0);
    std::printf("hard levels: %d struck units repaired, %d stones smashed, %d step potions\n", repairs, smashes, potions);
    EXPECT_TRUE(unknownClips.empty()) << unknownClips.front();
}

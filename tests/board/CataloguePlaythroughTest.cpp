// Every catalogue level in both modes, played through the real game: each unit is tapped to its
// win-index state (hard mode from the scrambled start), the chain is launched and the run must be
// a perfect win, as the fast evaluation of the same board predicts.
#include <string>
#include <vector>

#include "BoardPlay.h"
#include "board/rules/BoardEval.h"
#include "board/rules/LevelCatalog.h"
#include "platform/Log.h"

namespace {

struct Outcome {
    bool decided = false;
    bool won = false;
    bool perfect = false;
};

}  // namespace

class CataloguePlaythrough : public BoardPlay {
protected:
    // Taps every unit to its win-index state, rounds of one tap per unit so no unit is tapped
    // while it still bounces. Returns false (with a failure) when a unit cannot be turned there.
    bool TapToSolution(int level, bool hard)
    {
        for (int round = 0; round < 3; ++round) {
            bool tapped = false;
            for (int child = 0; child < G().UnitCount(); ++child) {
                UnitCicle& u = *G().UnitAtChild(child);
                const int want = G().mapDataArrayWinIndex[u.line][u.row];
                // Units that never turn (core, secondary targets, launchers, stones) have no win state
                // to reach: the fallback win-index grid of the last level holds other numbers there.
                if (u.rotateState == want || !IsTurnableKind(u.imageID)) continue;
                if (u.isLock) {
                    ADD_FAILURE() << "level " << level << (hard ? " hard" : "") << ": unit at " << u.line << ","
                                  << u.row << " cannot be turned to its win state " << want;
                    return false;
                }
                app.TapCanvas(TestApp::TapPoint(u.GetNode()));
                tapped = true;
            }
            if (!tapped) return true;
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

    // The fast evaluation of the board as it stands.
    RunResult Predict(bool hard)
    {
        const Board board = MakeBoard(G().mapDataArray, hard, G().firstJH_Line);
        BoardStates states = board.InitialStates();
        for (int child = 0; child < G().UnitCount(); ++child) {
            const UnitCicle& u = *G().UnitAtChild(child);
            states[static_cast<std::size_t>(CellIndex(u.line, u.row))] = static_cast<std::int8_t>(u.rotateState);
        }
        return ::Run(board, states, ::Plan(board, states));
    }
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
            if (!TapToSolution(level, hard)) continue;
            const RunResult predicted = Predict(hard);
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
    EXPECT_TRUE(unknownClips.empty()) << unknownClips.front();
}

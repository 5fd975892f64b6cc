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

class CataloguePlaythrough : public BoardPlay {
protected:
    void SetUp() override
    {
        BoardPlay::SetUp();
        // A player with items to spare.
        for (int id = 2; id <= 6; ++id) LocalData::GetInstance().itemNum[static_cast<std::size_t>(id)] = 1000;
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
            const std::string what = "level " + std::to_string(level) + (hard ? " hard" : "");
            if (hard ? !hands.PrepareHard(what) : !hands.TapToSolution(what)) continue;
            const RunResult predicted = hands.Predict(hard, hands.HazardsOnBoard());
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
    EXPECT_GT(hands.repairs, 0);
    EXPECT_GT(hands.smashes, 0);
    EXPECT_GT(hands.potions, 0);
    std::printf("hard levels: %d struck units repaired, %d stones smashed, %d step potions\n", hands.repairs,
                hands.smashes, hands.potions);
    EXPECT_TRUE(unknownClips.empty()) << unknownClips.front();
}

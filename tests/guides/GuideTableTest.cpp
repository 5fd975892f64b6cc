// The guide table itself: every guide has its row, the tutorial's taps lead from each level's first
// step to its launch, and what a guide points at or acts on is there on its level's board.
#include <gtest/gtest.h>

#include <set>

#include "board/Guides.h"
#include "board/rules/LevelCatalog.h"
#include "board/rules/Rules.h"

namespace {

// The code of the unit at a board position of a level: normal boards count their units in reading
// order, hard boards have one in every cell.
int CodeAt(int level, bool hard, int position)
{
    const LevelGrid grid = hard ? LevelCatalog::HardGrid(level) : LevelCatalog::NormalGrid(level);
    int child = 0;
    for (int line = 0; line < kBoardLines; ++line)
        for (int column = 0; column < kBoardColumns; ++column) {
            const int code = grid[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)];
            if (code == -1) continue;
            if (child++ == position) return code;
        }
    return -1;
}

} // namespace

TEST(GuideTable, EveryGuideHasOneRow)
{
    std::set<Guide> seen;
    for (const GuideRow& row : Guides::Table())
        EXPECT_TRUE(seen.insert(row.guide).second) << static_cast<int>(row.guide);
    for (int g = 0; g <= static_cast<int>(Guide::MapHardMode); ++g) EXPECT_TRUE(seen.count(static_cast<Guide>(g))) << g;
}

// From each tutorial level's first step, the taps on the units pointed at lead to a launch step of
// the same level, and every unit pointed at is a unit of that level's board that the player turns.
TEST(GuideTable, EachTutorialLevelLeadsFromItsFirstStepToTheLaunch)
{
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(Guides::FirstPlayTutorial(0, level, level + 1));
        EXPECT_FALSE(Guides::FirstPlayTutorial(0, level, level + 2)) << "a level won before has no tutorial";
        EXPECT_FALSE(Guides::FirstPlayTutorial(1, level, level + 1)) << "hard mode has none";
        int step = Guides::FirstTutorialStep(level);
        std::set<int> visited;
        while (!Guides::IsLaunchStep(step)) {
            ASSERT_TRUE(visited.insert(step).second) << "step " << step << " comes round again";
            const GuideRow* row = Guides::TutorialStep(level, step);
            ASSERT_NE(row, nullptr) << "step " << step;
            const DecodedCell cell = DecodeCell(CodeAt(level, false, row->target));
            EXPECT_TRUE(IsTurnableKind(cell.kind)) << "step " << step << " points at position " << row->target;
            step = row->nextStep;
        }
        EXPECT_NE(Guides::TutorialStep(level, step), nullptr) << "the launch step " << step << " is the level's own";
    }
    EXPECT_FALSE(Guides::FirstPlayTutorial(0, 2, 3));
}

// Hard level 1 strikes its elf at the lesson's target, hard level 11 places its first stone at its.
TEST(GuideTable, TheHardLessonsActOnWhatTheirBoardsHold)
{
    const int lesson = Guides::Level(Guide::LightningLesson);
    const DecodedCell struck = DecodeCell(CodeAt(lesson, true, Guides::Target(Guide::LightningLesson)));
    EXPECT_TRUE(HasGreyCover(struck.kind)) << "a unit lightning can strike";
    EXPECT_EQ(Guides::Target(Guide::Wand), Guides::Target(Guide::LightningLesson)) << "the wand repairs the struck elf";
    EXPECT_EQ(CodeAt(Guides::Level(Guide::Hammer), true, Guides::Target(Guide::Hammer)), 0) << "a free cell for the stone";
}

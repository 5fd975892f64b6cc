// Stones: their arrival, what they block, the launch-lane check, the hammer and the core's burst.
#include <algorithm>

#include "HazardPlay.h"
#include "hazards/PrefabStoneBj.h"

namespace {

constexpr int Index(int line, int row) { return line * 5 + row; }

// What a run showed: whether a unit fired, the most stone hits facing up at once.
struct Watched {
    bool fired = false;
    int upwardHits = 0;
};

int StoneHits(Game& g, float rotation)
{
    int n = 0;
    for (std::size_t i = 0; i < g.parentStone->ChildCount(); ++i) {
        const cl::Node& c = g.parentStone->GetChild(i);
        if (c.GetBehaviour<PrefabStoneBj>() && std::abs(c.RotationZ() - rotation) < 0.01f) ++n;
    }
    return n;
}

} // namespace

class StonePlay : public HazardPlay {
protected:
    Watched LaunchWatching(const UnitCicle& unit)
    {
        Watched w;
        Launch();
        EXPECT_TRUE(app.RunUntil([&] {
            if (runner->decided) return true;
            w.fired = w.fired || unit.CurrentUnitState() != unitCicleState::wait;
            w.upwardHits = std::max(w.upwardHits, StoneHits(G(), PrefabStoneBj::Rotation(4)));
            return false;
        }, 10.0f));
        return w;
    }
};

// A page-1 run: as the banner shrinks at 3 s a stone rises in a free cell and the stone
// countdown starts again from 10.
TEST_F(HazardPlay, APageOneStoneRisesAsTheBannerShrinks)
{
    Open(13, true);
    ASSERT_TRUE(ShownStones().empty());
    ASSERT_TRUE(app.RunUntil([&] { return Icon(Hazard::Stones).time > 9.0f; }, 2.5f));
    EXPECT_NEAR(G().GameTime(), 3.0f, 0.05f);
    EXPECT_EQ(Icon(Hazard::Stones).state, IconState::Counting);
    app.RunFor(0.5f);
    ASSERT_EQ(ShownStones().size(), 1u);
    EXPECT_EQ(G().ShownStone(G().CurIndexStone()), G().UnitAtChild(G().CurIndexStone()));
}

// Hard level 11, first time: the stone comes at 3 s on board index 17, between the jump and the
// core, and only once; the hammer guide's flag rises a second later.
TEST_F(HazardPlay, LevelElevenPutsItsOneStoneInTheJump)
{
    Data().GuidItemStep1 = 0;
    Open(10, true);
    app.RunFor(2.6f);
    ASSERT_EQ(ShownStones(), std::vector<int>{17});
    app.RunFor(0.4f);
    EXPECT_EQ(Data().GuidItemStep1, 1) << "the hammer guide, 1 s after the stone";
    app.RunFor(1.0f);   // the guide takes no taps in its first second
    TurnTo(4, 2, G().MapDataArrayWinIndex()[4][2]);
    EXPECT_FALSE(At(2, 2).IsJH()) << "the jump over the stone is blocked";
    ASSERT_TRUE(HammerOn(17));
    EXPECT_TRUE(ShownStones().empty());
    EXPECT_TRUE(At(2, 2).IsJH());
    EXPECT_EQ(Sounds("BuffChuizi"), 1);
    TapUnit(4, 2);   // away again: no perfect display to hold the hazards off
    app.RunFor(12.0f);
    EXPECT_TRUE(ShownStones().empty()) << "no second stone on this level";
    EXPECT_EQ(Icon(Hazard::Stones).state, IconState::Expired) << "the countdown stays expired";
}

// A two-cell shot up from line 5 to line 3 over a stone on line 4 is stopped: the hit faces the
// shot (code 4, turned 360°) and the unit on line 3 neither lights nor fires. A jump from the
// top-left cell is never tested.
TEST_F(StonePlay, AStoneStopsTheJumpOverIt)
{
    Open(120, true, MakeGrid({{5, 2, 9}, {3, 2, 1}, {2, 2, 61}}, 0));
    TurnTo(5, 2, 1);
    TurnTo(3, 2, 1);
    ASSERT_TRUE(At(2, 2).IsJH());
    PlaceStone(4, 2);
    EXPECT_FALSE(At(3, 2).IsJH());
    EXPECT_FALSE(At(2, 2).IsJH());
    const Watched run = LaunchWatching(At(3, 2));
    EXPECT_FALSE(run.fired) << "the unit behind the stone never fires";
    EXPECT_EQ(run.upwardHits, 1) << "the hit faces the shot";
    EXPECT_FLOAT_EQ(PrefabStoneBj::Rotation(4), 360.0f);
    EXPECT_FALSE(runner->won);

    // The top-left unit jumps right over a stone into the core.
    Open(120, true, MakeGrid({{2, 2, 16}, {0, 0, 10}, {0, 2, 61}}, 0));
    TurnTo(2, 2, 4);
    TurnTo(0, 0, 2);
    PlaceStone(0, 1);
    EXPECT_TRUE(At(0, 2).IsJH());
    Launch();
    ASSERT_TRUE(RunToDecision());
    EXPECT_TRUE(runner->won);
}

// A stone in the launch column below the first unit: nothing counts as lit; the launch meets the
// stone (blocked upwards) and the run is lost. Smashed, it gives the chain back.
TEST_F(StonePlay, AStoneInTheLaunchLaneCutsOffTheFirstUnit)
{
    const LevelGrid grid = MakeGrid({{4, 2, 1}, {3, 2, 61}}, 0);
    Open(120, true, grid);
    TurnTo(4, 2, 1);
    ASSERT_TRUE(At(3, 2).IsJH());
    PlaceStone(6, 2);
    EXPECT_FALSE(At(4, 2).IsJH());
    EXPECT_FALSE(At(3, 2).IsJH());
    EXPECT_EQ(GC().gameCurrentJHNum, 0);
    ASSERT_TRUE(HammerOn(Index(6, 2)));
    EXPECT_TRUE(At(3, 2).IsJH()) << "smashed, the lane is open again";

    Open(120, true, grid);
    TurnTo(4, 2, 1);
    PlaceStone(5, 2);
    const Watched run = LaunchWatching(At(4, 2));
    EXPECT_EQ(run.upwardHits, 1) << "the launch shot meets the stone, blocked upwards";
    EXPECT_FALSE(run.fired);
    EXPECT_FALSE(runner->won);
}

// The hammer dropped 0.6 units beside the stone comes back; within 0.5 it smashes it.
TEST_F(HazardPlay, AHammerDroppedBesideTheStoneComesBack)
{
    struct Case {
        float offset;   // canvas units: 100 a world unit
        bool smashes;
    };
    for (const Case c : {Case{60.0f, false}, Case{30.0f, true}}) {
        SCOPED_TRACE(c.offset);
        Open(120, true, MakeGrid({{4, 2, 1}, {3, 2, 61}}, 0));
        PlaceStone(1, 1);
        const int held = Held(Item::Hammer);
        PressItem(Item::Hammer);
        ASSERT_TRUE(ToolIn(G().parentChuizi));
        EXPECT_EQ(Held(Item::Hammer), held - 1);
        EXPECT_EQ(G().UnitAtChild(Index(1, 1))->StateCicle(), RingState::Shown) << "the stone is ringed";
        EXPECT_TRUE(Button(Item::Hammer).imageHui->ActiveSelf());
        ASSERT_TRUE(HammerOn(Index(1, 1), {c.offset, 0.0f}));
        EXPECT_EQ(ShownStones().empty(), c.smashes);
        EXPECT_EQ(Held(Item::Hammer), c.smashes ? held - 1 : held);
        EXPECT_EQ(G().UnitAtChild(Index(1, 1))->StateCicle(), RingState::Hidden);
        EXPECT_FALSE(Button(Item::Hammer).imageHui->ActiveSelf());
    }
}

// The core's burst clears every stone: all three burst and are gone 3 s later.
TEST_F(HazardPlay, TheCoresBurstClearsTheStones)
{
    Open(120, true, MakeGrid({{4, 2, 1}, {3, 2, 61}}, 0));
    TurnTo(4, 2, 1);
    for (const int cell : {Index(0, 0), Index(1, 4), Index(5, 0)}) {
        G().PlaceStone(cell);
    }
    app.RunFor(0.6f);
    ASSERT_EQ(ShownStones().size(), 3u);
    Launch();
    ASSERT_TRUE(app.RunUntil([&] { return At(3, 2).CurrentUnitState() != unitCicleState::wait; }, 3.0f));
    EXPECT_EQ(Sounds("SoundStoneBoom"), 1);
    EXPECT_EQ(ShownStones().size(), 3u) << "bursting";
    app.RunFor(3.1f);
    EXPECT_TRUE(ShownStones().empty());
}

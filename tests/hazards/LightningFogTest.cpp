// Lightning with the magic wand and the lightning rod; the fog and the fan.
#include "HazardPlay.h"
#include "hazards/PrefabBileizhen.h"
#include "platform/Particles.h"

namespace {

// Hard level 1's own first unit (board index 17) fires up a line to the core; a unit in a corner
// is never lit, so the perfect display stays off.
LevelGrid StruckLine() { return MakeGrid({{3, 2, 1}, {2, 2, 1}, {1, 2, 61}, {0, 0, 1}}, 0); }

constexpr int kFirst = 17;

} // namespace

// Hard level 1, first time: the strike comes at 3 s on the first unit and darkens the whole
// board; the wand repairs it and the chain lights again. Later strikes wait signs + 3 s.
TEST_F(HazardPlay, LightningOnTheFirstUnitDarkensTheBoardUntilTheWandRepairsIt)
{
    Data().GuidItemStep0 = 0;
    Open(0, true, StruckLine());
    TurnTo(3, 2, 1);
    TurnTo(2, 2, 1);
    ASSERT_TRUE(At(1, 2).IsJH()) << "the core is lit";
    ASSERT_TRUE(app.RunUntil([&] { return Sounds("BuffLeiji") > 0; }, 3.0f));
    EXPECT_NEAR(G().GameTime(), 3.0f, 0.05f);
    app.RunFor(0.65f);
    ASSERT_TRUE(At(3, 2).IsLeiJi());
    EXPECT_EQ(Data().GuidItemStep0, 1);
    app.RunFor(0.35f);   // the recheck
    for (int i = 0; i < G().UnitCount(); ++i) EXPECT_FALSE(G().UnitAtChild(i)->IsJH()) << i;
    EXPECT_EQ(GC().gameCurrentJHNum, 0);
    const int state = At(3, 2).RotateState();
    TapUnit(3, 2);
    EXPECT_EQ(At(3, 2).RotateState(), state) << "a struck unit does not turn";

    const int wands = Held(Item::MagicWand);
    ASSERT_TRUE(WandOn(kFirst));
    EXPECT_FALSE(At(3, 2).IsLeiJi());
    EXPECT_EQ(Held(Item::MagicWand), wands - 1);
    EXPECT_EQ(Data().GuidItemStep0, 2);
    EXPECT_EQ(Data().GuidHard2, 2);
    EXPECT_EQ(Sounds("BuffMofabang"), 1);
    EXPECT_TRUE(At(2, 2).IsJH());
    EXPECT_TRUE(At(1, 2).IsJH()) << "the chain is rebuilt from the repaired first unit";
    EXPECT_FALSE(Button(Item::MagicWand).imageHui->ActiveSelf()) << "the wand's button is free again";

    // The strike effect went 2 s after it came: the countdown runs again, from signs + 3.
    EXPECT_EQ(Icon(Hazard::Lightning).state, IconState::Counting);
    const float signs = static_cast<float>(GC().gameTotalSignNum);
    EXPECT_LE(Icon(Hazard::Lightning).time, signs + 3.0f);
    EXPECT_GT(Icon(Hazard::Lightning).time, signs + 3.0f - 1.5f);
}

// A rod with 3 held takes three strikes, the third breaks it; one placed through an advert (none
// held) breaks at the first. No unit is struck while it stands.
TEST_F(HazardPlay, TheRodTakesOneStrikePerRodHeld)
{
    struct Case {
        int held;
        int strikes;
    };
    for (const Case c : {Case{3, 3}, Case{0, 1}}) {
        SCOPED_TRACE(c.held);
        Open(3, true);
        Held(Item::LightningRod) = c.held;
        PressItem(Item::LightningRod);
        if (c.held == 0) {
            ASSERT_FALSE(Rod());
            ASSERT_EQ(app.Host().CountActivity("ShowRewardAd"), 1);
            EXPECT_EQ(app.Host().ActivityCalls().back().argument, "5");
            EXPECT_EQ(G().CurrentUseItemID(), Item::LightningRod);
            G().UseItemAD();   // the advert paid out
        }
        ASSERT_TRUE(Rod());
        EXPECT_EQ(Held(Item::LightningRod), c.held) << "placing a rod spends nothing";
        const int zaps = Sounds("BuffBileizhen");
        for (int strike = 1; strike <= c.strikes; ++strike) {
            ASSERT_TRUE(app.RunUntil([&] { return Sounds("BuffBileizhen") == zaps + strike; }, 40.0f)) << strike;
            EXPECT_EQ(Held(Item::LightningRod), std::max(0, c.held - strike));
            app.RunFor(1.3f);
            EXPECT_EQ(Rod() != nullptr, strike < c.strikes) << "broken by the last";
        }
        EXPECT_TRUE(StruckUnits().empty());
        EXPECT_EQ(Held(Item::LightningRod), 0);
    }
}

// Tapping the rod takes it down when the lightning countdown has more than 2 s left, and does
// nothing nearer the strike.
TEST_F(HazardPlay, TheRodComesDownOnlyWellBeforeAStrike)
{
    Open(3, true);
    Held(Item::LightningRod) = 4;
    for (const float left : {2.5f, 1.5f}) {
        SCOPED_TRACE(left);
        if (!Rod()) PressItem(Item::LightningRod);
        ASSERT_TRUE(Rod());
        ASSERT_TRUE(RunUntilCountdown(Hazard::Lightning, left));
        app.TapCanvas(TestApp::TapPoint(*Rod()));
        app.RunFor(1.1f);
        EXPECT_EQ(Rod() == nullptr, left > 2.0f);
        EXPECT_EQ(Held(Item::LightningRod), 4);
    }
}

// Fog drifts to a new place every second and is heard every 4 s; the fan blows it away to the
// right and silences it, and the next fog counts down from 2 s after the fan. A second press
// within the fan's 3 s is ignored.
TEST_F(HazardPlay, TheFanBlowsTheFogAway)
{
    Open(33, true);   // fog first: it comes as the banner shrinks
    app.RunFor(2.1f);
    ASSERT_TRUE(Fog().GetNode().ActiveSelf());
    EXPECT_EQ(Fog().state, FogState::Drifting);
    EXPECT_EQ(Sounds("BuffWu"), 1);
    const cl::Vec3 start = Fog().GetNode().LocalPosition();
    EXPECT_LT(std::abs(start.x), 200.5f);
    app.RunFor(2.0f);
    EXPECT_NE(Fog().GetNode().LocalPosition().x, start.x) << "drifting";
    app.RunFor(2.1f);
    EXPECT_EQ(Sounds("BuffWu"), 2) << "again after 4 s";

    const float blown = G().GameTime();
    PressItem(Item::Fan);
    EXPECT_EQ(Fog().state, FogState::BlownAway);
    EXPECT_EQ(Sounds("BuffFeng"), 1);
    EXPECT_TRUE(G().buffFeng->ActiveSelf());
    EXPECT_GT(Fog().GetNode().LocalPosition().x, 1000.0f) << "blown off to the right";
    EXPECT_TRUE(Button(Item::Fan).imageHui->ActiveSelf());
    PressItem(Item::Fan);
    EXPECT_EQ(Sounds("BuffFeng"), 1) << "the second press within 3 s is ignored";
    ASSERT_TRUE(app.RunUntil([&] { return !G().buffFeng->ActiveSelf(); }, 2.0f));
    EXPECT_NEAR(G().GameTime() - blown, 2.0f, 0.05f);
    EXPECT_EQ(Icon(Hazard::Fog).state, IconState::Counting);
    EXPECT_NEAR(Icon(Hazard::Fog).time, static_cast<float>(GC().gameTotalSignNum) * 1.5f + 3.0f, 0.1f);
    app.RunFor(6.0f);
    EXPECT_EQ(Sounds("BuffWu"), 2) << "blown away, the fog is silent";
}

// A fan without fog only puts the next fog off: its countdown starts again 2 s later.
TEST_F(HazardPlay, AFanWithoutFogPutsTheFogOff)
{
    ASSERT_TRUE(OpenDrawing(73, {0, 0, 1, 1}));
    const float start = static_cast<float>(GC().gameTotalSignNum) * 1.5f + 3.0f;
    PressItem(Item::Fan);
    ASSERT_FALSE(Fog().GetNode().ActiveSelf());
    app.RunFor(1.85f);
    EXPECT_NEAR(Icon(Hazard::Fog).time, start, 0.05f);
}

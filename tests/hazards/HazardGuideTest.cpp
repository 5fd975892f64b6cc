// The hazard guides: what each says and points at, when the first meetings open them, and the drag
// demonstrations of the wand and the hammer.
#include "HazardPlay.h"
#include "../guides/GuidePlay.h"

#include "board/ButtonStart.h"
#include "board/Guides.h"
#include "hazards/GameBuffLeiji.h"
#include "screens/UIManager.h"

using namespace guides;

namespace {

bool Blocked() { return UIManager::GetInstance()->objClickNotRect->ActiveSelf(); }

} // namespace

// Each guide points at its item's button with its own text; the tap guides show the tap marker,
// the drag guides a hand that drags from the button. A second guide does not open over the first.
TEST_F(HazardPlay, EachHazardGuidePointsAtItsItem)
{
    struct Case {
        Guide guide;
        Item item;
        const char* text;
        bool marker, demo;
        int LocalData::*flag;
    };
    const Case cases[] = {
        {Guide::Wand, Item::MagicWand, "The ball was destroyed by lightning, click and drag the item magic wand to repair it", false, true,
         nullptr},
        {Guide::Rod, Item::LightningRod, "Click, withstand lightning attack, click the lightning rod can be cancelled", true, false, nullptr},
        {Guide::Hammer, Item::Hammer, "Click on the item and drag the hammer to the stone to eliminate the stone", false, true,
         &LocalData::GuidItemStep1},
        {Guide::StepPotion, Item::StepPotion, "Click to increase operation times", true, false, &LocalData::GuidHard3},
        {Guide::Fan, Item::Fan, "Click item fan: Blow away the fog in the map", true, false, &LocalData::GuidHard4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Data().GuidItemStep1 = Data().GuidHard3 = Data().GuidHard4 = 0;
        Open(140, true);   // every hazard, every item
        G().SetGuidHard(c.guide);
        EXPECT_EQ(GuideText(G()), c.text);
        EXPECT_TRUE(PointsAt(G(), ItemButton(c.item)));
        EXPECT_EQ(G().handGuid1->ActiveInHierarchy(), c.marker);
        EXPECT_TRUE(Blocked());
        if (c.flag) {
            EXPECT_EQ(Data().*c.flag, 1);
        }
        EXPECT_EQ(G().handGuid2->ActiveInHierarchy(), c.demo);

        const Guide other = c.guide == Guide::Fan ? Guide::StepPotion : Guide::Fan;
        Data().GuidHard3 = Data().GuidHard4 = 0;
        G().SetGuidHard(other);
        EXPECT_EQ(GuideText(G()), c.text) << "the guide up stays";
        EXPECT_EQ(Data().GuidHard3 + Data().GuidHard4, 0);

        G().HideGuidHard();
        EXPECT_FALSE(G().hand->ActiveInHierarchy());
        EXPECT_FALSE(MaskUp(G()));
        EXPECT_EQ(GuideText(G()), "");
        EXPECT_FALSE(G().handGuid2->ActiveInHierarchy());
    }
}

// The drag demonstration goes from the tool's button to its target in 1.48 s and starts again every
// 3 s while its guide is up, and no more once the guide has gone.
TEST_F(HazardPlay, TheDragDemonstrationRepeatsWhileItsGuideIsUp)
{
    Data().GuidItemStep1 = 0;
    Open(10, true);
    ASSERT_TRUE(app.RunUntil([&] { return G().hand->ActiveSelf(); }, 4.0f));
    EXPECT_NEAR(G().GameTime(), 4.0f, 0.05f) << "1 s after the stone";
    ASSERT_EQ(ShownStones(), std::vector<int>{17});
    EXPECT_TRUE(PointsAt(G(), ItemButton(Item::Hammer)));
    cl::Node& demo = *G().handGuid2;
    const cl::Vec2 button = ItemButton(Item::Hammer).CanvasPosition();
    const cl::Vec2 stone = G().UnitAtChild(17)->GetNode().CanvasPosition();
    EXPECT_LT((demo.CanvasPosition() - button).Length(), 45.0f) << "from the hammer's button";
    app.RunFor(1.5f);
    EXPECT_LT((demo.CanvasPosition() - stone).Length(), 45.0f) << "to the stone";
    app.RunFor(1.52f);
    EXPECT_LT((demo.CanvasPosition() - button).Length(), 45.0f) << "and again 3 s later";

    PressItem(Item::Hammer);   // taking the hammer out ends the guide
    EXPECT_FALSE(G().hand->ActiveSelf());
    EXPECT_FALSE(demo.ActiveSelf());
    app.RunFor(3.5f);
    EXPECT_FALSE(demo.ActiveSelf());
}

// Hard level 1 teaches the wand at the first strike and the rod once the wand has repaired the
// elf: no strike comes between (it would undo the repair the lesson asked for), however slowly
// the wand is dragged. The rod placed ends the guide and the lightning, so the lesson spends no
// rod. A run left with the rod still to learn brings it 1 s after its next strike. Played again
// with the guide finished, the level brings no lightning at all.
TEST_F(HazardPlay, HardLevelOneTeachesTheWandThenTheRod)
{
    Data().GuidItemStep0 = 0;
    Data().maxOpenLevel = 1;   // the normal levels' first-play tutorial stays out of hard mode
    Open(0, true);
    EXPECT_EQ(GuideText(G()), "");
    EXPECT_FALSE(G().buttonStart->GetIsNewGuid());
    ASSERT_TRUE(app.RunUntil([&] { return !StruckUnits().empty(); }, 3.0f));
    ASSERT_TRUE(app.RunUntil([&] { return G().hand->ActiveSelf(); }, 3.5f));
    EXPECT_NEAR(G().GameTime(), 6.0f, 0.05f) << "3 s after the strike";
    EXPECT_TRUE(PointsAt(G(), ItemButton(Item::MagicWand)));
    app.RunFor(1.0f);

    // Each strike sounds twice: the strike and its effect.
    const int firstStrike = Sounds("BuffLeiji");
    const int wands = Held(Item::MagicWand);
    const float lightning = Icon(Hazard::Lightning).time;
    ASSERT_TRUE(hands.DragFromButton(Item::MagicWand, 17, {}, 240, lightning + 2.0f)) << "a slow drag";
    EXPECT_EQ(Data().GuidItemStep0, 2);
    EXPECT_EQ(Held(Item::MagicWand), wands - 1);
    EXPECT_TRUE(StruckUnits().empty()) << "repaired";
    ASSERT_TRUE(app.RunUntil([&] { return G().hand->ActiveSelf(); }, 1.5f)) << "the rod guide after the repair";
    EXPECT_EQ(Sounds("BuffLeiji"), firstStrike) << "no strike before the rod guide";
    EXPECT_TRUE(StruckUnits().empty());
    EXPECT_EQ(GuideText(G()), "Click, withstand lightning attack, click the lightning rod can be cancelled");
    EXPECT_TRUE(PointsAt(G(), ItemButton(Item::LightningRod)));
    app.RunFor(1.0f);
    const int rods = Held(Item::LightningRod);
    PressItem(Item::LightningRod);
    ASSERT_TRUE(Rod());
    EXPECT_EQ(Data().GuidItemStep0, 3);
    EXPECT_FALSE(G().hand->ActiveSelf());
    // Lightning ends with the lesson: the rod stands on, takes no strike and spends no rod.
    const int thunder = Sounds("BuffLeiji");
    const auto struckBefore = StruckUnits();
    app.RunFor(40.0f);
    EXPECT_TRUE(Rod());
    EXPECT_EQ(Held(Item::LightningRod), rods);
    EXPECT_EQ(Sounds("BuffBileizhen"), 0);
    EXPECT_EQ(Sounds("BuffLeiji"), thunder);
    EXPECT_EQ(StruckUnits(), struckBefore);

    // Left with the rod to learn, a run brings it 1 s after the next strike.
    Data().GuidItemStep0 = 2;
    Open(0, true);
    const int before = Sounds("BuffLeiji");
    ASSERT_TRUE(app.RunUntil([&] { return Sounds("BuffLeiji") > before; }, 40.0f)) << "a strike";
    const float struck = G().GameTime();
    ASSERT_TRUE(app.RunUntil([&] { return G().hand->ActiveSelf(); }, 1.5f));
    EXPECT_NEAR(G().GameTime() - struck, 1.0f, 0.05f);
    EXPECT_TRUE(PointsAt(G(), ItemButton(Item::LightningRod)));
    app.RunFor(1.0f);   // the guide's first second takes no taps
    PressItem(Item::LightningRod);
    EXPECT_EQ(Data().GuidItemStep0, 3);

    // The countdown still runs out, but nothing is struck.
    Open(0, true);
    const cl::Node& strike = HardPieces().buffLeiji->GetNode();
    EXPECT_FALSE(app.RunUntil([&] { return strike.ActiveSelf() || !StruckUnits().empty(); }, 30.0f))
        << "no strike any more";
    EXPECT_EQ(Icon(Hazard::Lightning).state, IconState::Expired) << "the countdown stays expired";
    EXPECT_FALSE(G().hand->ActiveSelf());
}

// Hard level 31: the fan guide 2 s after the fog, the first time only.
TEST_F(HazardPlay, TheFanGuideComesWithTheFirstFogOnly)
{
    Data().GuidHard4 = 0;
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        Open(30, true);
        ASSERT_TRUE(app.RunUntil([&] { return Fog().GetNode().ActiveSelf(); }, 3.0f));
        const float fog = G().GameTime();
        app.RunUntil([&] { return G().hand->ActiveSelf(); }, 3.0f);
        EXPECT_EQ(G().hand->ActiveSelf(), first);
        if (!first) continue;
        EXPECT_NEAR(G().GameTime() - fog, 2.0f, 0.05f);
        EXPECT_EQ(GuideText(G()), "Click item fan: Blow away the fog in the map");
        EXPECT_TRUE(PointsAt(G(), ItemButton(Item::Fan)));
        EXPECT_EQ(Data().GuidHard4, 1);
    }
}

// A guide that would teach what the player has already done does not open: the wand taken out
// before its guide's 3 s, the hammer before its guide's 1 s.
TEST_F(HazardPlay, AGuideOvertakenByThePlayerStaysShut)
{
    struct Case {
        int level;
        bool stones;   // the hazard is the stones (else lightning)
        Item item;
        int LocalData::*flag;
        int raisedTo;
        float guideDelay;
    };
    const Case cases[] = {
        {0, false, Item::MagicWand, &LocalData::GuidItemStep0, 2, 3.0f},
        {10, true, Item::Hammer, &LocalData::GuidItemStep1, 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Data().*c.flag = 0;
        Open(c.level, true);
        ASSERT_TRUE(app.RunUntil([&] { return !(c.stones ? ShownStones() : StruckUnits()).empty(); }, 3.0f));
        PressItem(c.item);
        EXPECT_EQ(Data().*c.flag, c.raisedTo);
        app.RunFor(c.guideDelay + 0.5f);
        EXPECT_FALSE(G().hand->ActiveSelf());
    }
}

// While a hazard guide explains its item the player reads it: the countdowns wait, so no strike
// and no stone comes under the guide. They go on once the item is taken out, except on hard level 1,
// where the lightning waits on for the rod's guide. The first meetings keep their quick timings
// (the strike at 3 s on hard level 1, the stone at 3 s on level 11).
TEST_F(HazardPlay, TheCountdownsWaitWhileAHazardGuideIsUp)
{
    struct Case {
        int level;
        Hazard hazard;
        Item item;
        float guideAt;   // game time the guide opens
        bool countsOn;   // the countdown goes on once the item is out
    };
    const Case cases[] = {{0, Hazard::Lightning, Item::MagicWand, 6.0f, false},
                          {10, Hazard::Stones, Item::Hammer, 4.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Data().GuidItemStep0 = Data().GuidItemStep1 = 0;
        Data().maxOpenLevel = 1;
        Open(c.level, true);
        ASSERT_TRUE(app.RunUntil([&] { return G().hand->ActiveSelf(); }, 7.0f));
        EXPECT_NEAR(G().GameTime(), c.guideAt, 0.05f);
        ASSERT_EQ(Icon(c.hazard).state, IconState::Counting);
        const float left = Icon(c.hazard).time;
        const int thunder = Sounds("BuffLeiji");
        const auto stones = ShownStones();
        app.RunFor(15.0f);
        ASSERT_TRUE(G().hand->ActiveSelf()) << "the guide waits for its item";
        EXPECT_EQ(Icon(c.hazard).time, left);
        EXPECT_EQ(Sounds("BuffLeiji"), thunder) << "no strike under the guide";
        EXPECT_EQ(ShownStones(), stones) << "no stone under the guide";

        PressItem(c.item);
        EXPECT_FALSE(G().hand->ActiveSelf());
        app.RunFor(1.0f);
        EXPECT_EQ(Icon(c.hazard).time < left, c.countsOn) << "counting again";
    }
}

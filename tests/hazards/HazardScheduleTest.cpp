// Which hazards a hard run gets, how their countdowns run and what the banner lists; the step limit
// with its marks, heartbeat and potion.
#include <cmath>
#include <set>
#include <vector>

#include "HazardPlay.h"
#include "PageHazards.h"
#include "bridges/AudioManager.h"
#include "screens/TipsPanel.h"
#include "screens/UIManager.h"

namespace {

using List = HazardList;

} // namespace

// Each page's hazards, drawn anew every run where the page offers a choice; icons, the step
// display, the thunder night and its rain follow the draw, and normal mode shows none of it.
TEST_F(HazardPlay, EachMapPageBringsItsHazards)
{
    const std::string rain = AudioManager::Music2Resources()[0];
    for (int page = 0; page < 15; ++page) {
        SCOPED_TRACE(page);
        const std::vector<List> allowed = PageDraws(page);
        std::set<List> drawn;
        for (int run = 0; run < 8; ++run) {
            Open(page * 10 + 3, true);
            const List list = G().BuffList();
            drawn.insert(list);
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), list), allowed.end());
            for (Hazard h : kHazards) EXPECT_EQ(Icon(h).GetNode().ActiveInHierarchy(), InRun(list, h)) << HazardIndex(h);
            EXPECT_EQ(G().buffBuShu->ActiveInHierarchy(), list[2] == 1);
            EXPECT_EQ(G().buffLeiMingZhiYe->ActiveSelf(), list[0] == 1);
            if (list[0]) {
                EXPECT_EQ(app.Audio().AudibleMusic(cl::AudioChannel::Music2), rain);
            }
            EXPECT_TRUE(G().objRectItem->ActiveSelf());
        }
        EXPECT_EQ(drawn.size(), allowed.size()) << "every choice of the page comes up";
    }
    Open(133, false);
    for (cl::Node* n : {G().objHazardPanels, G().objRectItem, G().buttonJian, G().buffLeiMingZhiYe})
        EXPECT_FALSE(n->ActiveSelf()) << n->Name();
}

// Countdowns start from their hazard's value and run only while the board waits for the player.
TEST_F(HazardPlay, CountdownsRunOnlyWhileTheBoardWaits)
{
    Open(133, true);   // all four hazards
    const float signs = static_cast<float>(GC().gameTotalSignNum);
    const float opened = 1.05f;
    EXPECT_NEAR(Icon(Hazard::Lightning).time, signs + 3.0f - opened, 0.04f);
    EXPECT_NEAR(Icon(Hazard::Stones).time, 10.0f - opened, 0.04f);
    EXPECT_NEAR(Icon(Hazard::Fog).time, signs * 1.5f + 3.0f - opened, 0.04f);
    EXPECT_EQ(Icon(Hazard::StepLimit).textTime->GetText()->String(), std::to_string(G().NumBushuClick()));
    EXPECT_EQ(Icon(Hazard::Stones).textTime->GetText()->String(), "8") << "whole seconds while counting";

    Launch();
    const float lightning = Icon(Hazard::Lightning).time, stones = Icon(Hazard::Stones).time, fog = Icon(Hazard::Fog).time;
    app.RunFor(1.0f);
    ASSERT_EQ(G().CurrentGameState(), GameState::GameShoot);
    EXPECT_FLOAT_EQ(Icon(Hazard::Lightning).time, lightning) << "frozen while shots fly";
    EXPECT_FLOAT_EQ(Icon(Hazard::Stones).time, stones);
    EXPECT_FLOAT_EQ(Icon(Hazard::Fog).time, fog);
}

// The first meeting with lightning (level 1), stones (level 11) and the step limit (level 21)
// comes after 3 s, until its guide has been seen.
TEST_F(HazardPlay, FirstMeetingsComeAfterThreeSeconds)
{
    struct Case {
        int level;
        Hazard hazard;
        int LocalData::*flag;
    };
    for (const Case c : {Case{0, Hazard::Lightning, &LocalData::GuidItemStep0}, Case{10, Hazard::Stones, &LocalData::GuidItemStep1}}) {
        SCOPED_TRACE(c.level);
        Data().*c.flag = 0;
        Open(c.level, true);
        EXPECT_NEAR(Icon(c.hazard).time, 3.0f - 1.05f, 0.02f);
        Data().*c.flag = 3;
        Open(c.level, true);
        EXPECT_GT(Icon(c.hazard).time, 2.5f);
    }
}

// The banner lists the run's hazards top down, 150 apart from 360; a run whose first hazard is
// the step limit brings nothing when the banner shrinks at 3 s.
TEST_F(HazardPlay, BannerListsTheRunsHazardsTopDown)
{
    ASSERT_TRUE(OpenDrawing(73, {0, 0, 1, 1}));
    const GameBuffText& banner = *HardPieces().buffText;
    EXPECT_TRUE(banner.GetNode().ActiveSelf());
    EXPECT_EQ(banner._indexBuff1, Hazard::StepLimit);
    EXPECT_TRUE(banner.imgBuff[2]->ActiveSelf());
    EXPECT_FLOAT_EQ(banner.imgBuff[2]->LocalPosition().y, 360.0f);
    EXPECT_FLOAT_EQ(banner.textBuff[3]->LocalPosition().y, 210.0f);
    EXPECT_FALSE(banner.imgBuff[0]->ActiveSelf());
    EXPECT_FALSE(banner.textBuff[1]->ActiveSelf());
    app.RunFor(2.5f);   // past 3 s
    EXPECT_LT(banner.GetNode().LocalScale().x, 1.0f) << "shrinking";
    EXPECT_FALSE(Fog().GetNode().ActiveSelf()) << "no fog at 3 s";
    EXPECT_EQ(Icon(Hazard::Fog).state, IconState::Counting);
    app.RunFor(5.0f);
    EXPECT_FALSE(banner.GetNode().ActiveSelf()) << "gone at 8 s";
}

// Pressing a countdown icon tells what it counts, for 2 s.
TEST_F(HazardPlay, AnIconTellsWhatItCounts)
{
    Open(3, true);
    app.TapCanvas(TestApp::TapPoint(Icon(Hazard::Lightning).GetNode()));
    EXPECT_TRUE(G().ObjItemInfoIcon->ActiveSelf());
    EXPECT_EQ(G().textItemIconInfo->GetText()->String(), "Lightning countdown");
    app.RunFor(2.1f);
    EXPECT_FALSE(G().ObjItemInfoIcon->ActiveSelf());
}

namespace {

// Level 21's board of twelve signs: a core and eleven units that never light it, so turning one
// never brings the perfect display.
LevelGrid TwelveSigns()
{
    LevelGrid g = MakeGrid({{6, 2, 4}, {0, 2, 61}}, 0);
    const int others[][2] = {{0, 0}, {0, 4}, {1, 0}, {1, 4}, {2, 0}, {2, 4}, {3, 0}, {3, 4}, {4, 0}, {4, 4}};
    for (const auto& cell : others) g[static_cast<std::size_t>(cell[0])][static_cast<std::size_t>(cell[1])] = 1;
    return g;
}

} // namespace

// Level 21 with 12 signs: 24 turns; the 20th (4 left) starts the heartbeat, which beats again 3 s
// later and every 5 s after; the 25th is refused with the tip, and the press on the step potion
// it asks for both closes the tip and gives the steps.
TEST_F(HazardPlay, TwelveSignsGiveTwentyFourTurns)
{
    Data().GuidHard3 = 0;
    Open(20, true, TwelveSigns());
    ASSERT_EQ(GC().gameTotalSignNum, 12);
    ASSERT_EQ(G().NumBushuClick(), 24);
    UnitCicle& unit = At(6, 2);
    auto turn = [&] {
        const int state = unit.RotateState();
        TapUnit(6, 2);
        return unit.RotateState() != state;
    };
    ASSERT_TRUE(turn());
    EXPECT_EQ(Data().GuidHard3, 1) << "the step guide's flag rises at the first spent turn";
    app.RunFor(1.0f);   // the guide takes no taps in its first second
    for (int t = 2; t <= 19; ++t) ASSERT_TRUE(turn()) << t;
    EXPECT_EQ(Sounds("BuffSnakeEnd"), 0);
    EXPECT_EQ(Sounds("BuffSnake"), 19);
    int marks = 0;
    for (cl::Node* m : G().imageBushu) marks += m->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(marks, 10);
    ASSERT_TRUE(turn());   // the 20th
    EXPECT_EQ(G().NumBushuClick(), 4);
    EXPECT_EQ(Icon(Hazard::StepLimit).textTime->GetText()->String(), "4");
    EXPECT_EQ(Sounds("BuffSnakeEnd"), 1);
    app.RunFor(2.9f);
    EXPECT_EQ(Sounds("BuffSnakeEnd"), 2) << "3 s later";
    app.RunFor(5.0f);
    EXPECT_EQ(Sounds("BuffSnakeEnd"), 3) << "then every 5 s";
    for (int t = 21; t <= 24; ++t) ASSERT_TRUE(turn()) << t;
    EXPECT_EQ(G().NumBushuClick(), 0);
    EXPECT_FALSE(turn()) << "the 25th is refused";
    EXPECT_EQ(UIManager::GetInstance()->tips->Text(), Game::kTipNoSteps);
    // The press on the potion the tip asks for closes the tip and gives the steps at once.
    ASSERT_TRUE(UIManager::GetInstance()->tipsPanel->ActiveSelf());
    PressItem(Item::StepPotion);
    EXPECT_FALSE(UIManager::GetInstance()->tipsPanel->ActiveSelf());
    EXPECT_EQ(G().NumBushuClick(), 5);
    EXPECT_TRUE(turn());
}

// The ten step marks lie inside the step icon's rim, clear of its count and of the icon beside it,
// and light in order along their arc.
TEST_F(HazardPlay, StepMarksLieInsideTheirIcon)
{
    ASSERT_TRUE(OpenDrawing(70, {0, 0, 1, 1}));
    const cl::Node& icon = Icon(Hazard::StepLimit).GetNode();
    const cl::Node& next = Icon(Hazard::Fog).GetNode();
    const cl::Vec2 toNext = cl::Vec2{next.LocalPosition().x, next.LocalPosition().y} -
                            cl::Vec2{icon.LocalPosition().x, icon.LocalPosition().y};
    const cl::Node& back = *icon.Find("back");
    const float rim = back.GetShape()->size.x / 2.0f - back.GetShape()->outlineWidth;
    const cl::Node& badge = *icon.Find("badge");
    const cl::Vec2 badgeHalf = badge.GetShape()->size * 0.5f;
    for (std::size_t i = 0; i < G().imageBushu.size(); ++i) {
        const cl::Node& mark = *G().imageBushu[i];
        ASSERT_TRUE(mark.Parent()->Parent() == &icon);
        const cl::Vec2 at{mark.LocalPosition().x, mark.LocalPosition().y};
        const float half = mark.GetSprite()->size.x / 2.0f;
        EXPECT_LE(at.Length() + half, rim) << "mark " << i << " inside the rim";
        EXPECT_GE((at - toNext).Length(), back.GetShape()->size.x / 2.0f + half) << "mark " << i;
        const cl::Vec2 b{badge.LocalPosition().x, badge.LocalPosition().y};
        const bool underBadge = std::abs(at.x - b.x) < badgeHalf.x + half && std::abs(at.y - b.y) < badgeHalf.y + half;
        EXPECT_FALSE(underBadge) << "mark " << i << " clear of the count";
    }
    // Spent turns light the marks one after another along the arc.
    G().CreateBuff(Hazard::StepLimit);
    G().CreateBuff(Hazard::StepLimit);
    EXPECT_TRUE(G().imageBushu[0]->ActiveSelf());
    EXPECT_TRUE(G().imageBushu[1]->ActiveSelf());
    EXPECT_FALSE(G().imageBushu[2]->ActiveSelf());
}

// The step potion: from 2 turns left and 8 marks to 7 left and 3 marks, and the heartbeat stops.
// It adds turns in a run without the step limit too.
TEST_F(HazardPlay, StepPotionGivesFiveTurnsBack)
{
    Data().GuidHard3 = 1;   // the step guide was seen
    Open(20, true, MakeGrid({{6, 2, 4}, {0, 2, 61}, {0, 0, 1}}, 0));
    ASSERT_EQ(G().NumBushuClick(), 10);
    for (int t = 0; t < 8; ++t) TapUnit(6, 2);
    ASSERT_EQ(G().NumBushuClick(), 2);
    ASSERT_EQ(G().HartState(), Heartbeat::Beating);
    const int held = Held(Item::StepPotion);
    PressItem(Item::StepPotion);
    EXPECT_EQ(G().NumBushuClick(), 7);
    EXPECT_EQ(G().NumBushu(), 3);
    int marks = 0;
    for (cl::Node* m : G().imageBushu) marks += m->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(marks, 3);
    EXPECT_EQ(Icon(Hazard::StepLimit).textTime->GetText()->String(), "7");
    EXPECT_EQ(Held(Item::StepPotion), held - 1);
    EXPECT_TRUE(G().buffBushuAdd->ActiveSelf());
    const int beats = Sounds("BuffSnakeEnd");
    app.RunFor(8.0f);
    EXPECT_EQ(Sounds("BuffSnakeEnd"), beats) << "the heartbeat stopped";

    ASSERT_TRUE(OpenDrawing(43, {1, 0, 0, 0}));
    const int budget = G().NumBushuClick();
    G().UseItem(Item::StepPotion);
    EXPECT_EQ(G().NumBushuClick(), budget + 5);
}

// While the perfect display shows, an expiring countdown only starts again, and a turn spends no
// step.
TEST_F(HazardPlay, ThePerfectDisplayHoldsTheHazardsOff)
{
    Data().GuidItemStep0 = 0;
    Open(0, true);   // the core over its first unit
    TurnTo(3, 2, 1);
    app.RunFor(0.3f);
    ASSERT_TRUE(G().objWanMeiMov->ActiveSelf());
    ASSERT_TRUE(RunUntilCountdown(Hazard::Lightning, 0.05f, 5.0f));
    app.RunFor(0.2f);
    EXPECT_EQ(Sounds("BuffLeiji"), 0) << "no strike";
    EXPECT_TRUE(StruckUnits().empty());
    EXPECT_EQ(Icon(Hazard::Lightning).state, IconState::Counting);
    EXPECT_GT(Icon(Hazard::Lightning).time, 2.5f) << "counting again from the start";

    Data().GuidHard3 = 1;   // the step guide was seen
    Open(20, true, MakeGrid({{3, 2, 1}, {2, 2, 61}}, 0));
    TurnTo(3, 2, 1);
    app.RunFor(0.3f);
    ASSERT_TRUE(G().objWanMeiMov->ActiveSelf());
    const int left = G().NumBushuClick();
    TapUnit(3, 2);
    EXPECT_EQ(G().NumBushuClick(), left) << "turned while the display showed: no step spent";
    TapUnit(3, 2);
    EXPECT_EQ(G().NumBushuClick(), left - 1);
}

// The item bar: which items a run can use, paying with a stored item or an advert, cooldowns, the
// wand's refund and the slide button.
#include "HazardPlay.h"

// A run with stones only: the hammer alone is usable; the others stay grey with their counts hidden.
TEST_F(HazardPlay, OnlyTheItemsOfTheRunsHazardsAreUsable)
{
    struct Case {
        int level;
        int usable[2];   // item ids, 0 none
    };
    for (const Case c : {Case{3, {3, 5}}, Case{13, {6, 0}}, Case{23, {4, 0}}, Case{33, {2, 0}}}) {
        SCOPED_TRACE(c.level);
        Open(c.level, true);
        for (int id = 2; id <= 6; ++id) {
            const bool usable = id == c.usable[0] || id == c.usable[1];
            EXPECT_EQ(Item(id).isNotUse, !usable) << id;
            EXPECT_EQ(Item(id).imageHui->ActiveSelf(), !usable) << id;
            EXPECT_EQ(Item(id).textNum->ActiveSelf(), usable) << id;
        }
    }
    const int held = Held(2);
    PressItem(6);   // on the fog run: the hammer is grey
    EXPECT_FALSE(ToolIn(G().parentChuizi));
    EXPECT_EQ(Held(2), held);
}

// With none stored a press asks for an advert (tag "5"); its reward uses the item without
// lowering the count, and without a reward nothing happens.
TEST_F(HazardPlay, AnItemWithNoneStoredAsksForAnAdvert)
{
    Open(13, true);
    Held(6) = 0;
    Item(6).RefureshTextNum();
    EXPECT_TRUE(Item(6).imageAd->ActiveSelf());
    PressItem(6);
    EXPECT_FALSE(ToolIn(G().parentChuizi)) << "nothing before the reward";
    ASSERT_EQ(app.Host().CountActivity("ShowRewardAd"), 1);
    EXPECT_EQ(app.Host().ActivityCalls().back().argument, "5");
    EXPECT_EQ(G().currentUseItemID, 6);
    G().UseItemAD();
    EXPECT_TRUE(ToolIn(G().parentChuizi));
    EXPECT_EQ(Held(6), 0);
    EXPECT_TRUE(Item(6).imageHui->ActiveSelf());
    G().UseItemAD();
    EXPECT_EQ(G().parentChuizi->ChildCount(), 1u) << "one hammer at a time";
}

// The wand dropped on no unit comes back, and its button's cover lifts when it is put away.
TEST_F(HazardPlay, AWandDroppedOnNothingComesBack)
{
    Open(3, true);
    const int held = Held(5);
    PressItem(5);
    cl::Node* wand = ToolIn(G().parentMofabang);
    ASSERT_TRUE(wand);
    EXPECT_EQ(Held(5), held - 1);
    const cl::Vec2 from = TestApp::TapPoint(*wand);
    app.Drag(from, {from.x, from.y + 30.0f}, 8);   // still over the bar, below every unit
    app.Step(2);
    EXPECT_FALSE(ToolIn(G().parentMofabang));
    EXPECT_EQ(Held(5), held);
    EXPECT_FALSE(Item(5).imageHui->ActiveSelf());
}

// The fan's cover fills radially with the 3 s left of its cooldown, the potion's with its 1 s.
TEST_F(HazardPlay, CooldownsEmptyTheCoverRadially)
{
    ASSERT_TRUE(OpenDrawing(73, {0, 0, 1, 1}));
    PressItem(2);
    PressItem(4);
    const float fan = Item(2).imageHui->GetSprite()->fillAmount;
    const float potion = Item(4).imageHui->GetSprite()->fillAmount;
    EXPECT_NEAR(fan, (3.0f - 0.4f) / 3.0f, 0.02f);
    EXPECT_NEAR(potion, (1.0f - 0.2f) / 1.0f, 0.02f);
    app.RunFor(0.9f);
    EXPECT_FALSE(Item(4).imageHui->ActiveSelf());
    EXPECT_TRUE(Item(2).imageHui->ActiveSelf());
    app.RunFor(2.0f);
    EXPECT_FALSE(Item(2).imageHui->ActiveSelf());
}

// The slide button takes the bar out of view and back, only while the board waits.
TEST_F(HazardPlay, TheSlideButtonMovesTheBar)
{
    Open(3, true);
    const float home = G().objRectItem->LocalPosition().x;
    app.TapCanvas(TestApp::TapPoint(*G().buttonJian));
    app.RunFor(0.4f);
    EXPECT_FLOAT_EQ(G().objRectItem->LocalPosition().x, 1000.0f);
    app.RunFor(0.2f);
    app.TapCanvas(TestApp::TapPoint(*G().buttonJian));
    app.RunFor(0.4f);
    EXPECT_FLOAT_EQ(G().objRectItem->LocalPosition().x, home);
    Open(3, true);
    EXPECT_FLOAT_EQ(G().objRectItem->LocalPosition().x, home) << "home at every run start";
}

// The end of a run takes the rod and the tools with it, and nothing of it acts in the next run.
TEST_F(HazardPlay, TheEndOfARunTakesItsItemsAlong)
{
    ASSERT_TRUE(OpenDrawing(103, {1, 1, 1, 0}));
    PressItem(3);
    PressItem(5);
    PressItem(6);
    ASSERT_TRUE(Rod());
    Launch();
    ASSERT_TRUE(RunToDecision());
    app.Step(1);
    for (cl::Node* holder : {G().objParentBileizhen, G().parentMofabang, G().parentChuizi, G().parentStone})
        EXPECT_EQ(holder->ChildCount(), 0u) << holder->Name();
    EXPECT_FALSE(G().objHazardPanels->ActiveSelf());
    Open(120, false);
    app.RunFor(12.0f);
    EXPECT_FALSE(G().objHazardPanels->ActiveSelf());
    EXPECT_TRUE(ShownStones().empty());
    EXPECT_TRUE(StruckUnits().empty());
}

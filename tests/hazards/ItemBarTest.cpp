// The item bar: which items a run can use, paying with a stored item or an advert, cooldowns, the
// wand's refund and the slide button.
#include "HazardPlay.h"

#include <algorithm>
#include <vector>

// A run with stones only: the hammer alone is usable; the others stay grey with their counts hidden.
TEST_F(HazardPlay, OnlyTheItemsOfTheRunsHazardsAreUsable)
{
    struct Case {
        int level;
        std::vector<Item> usable;
    };
    const Item bar[] = {Item::Fan, Item::LightningRod, Item::StepPotion, Item::MagicWand, Item::Hammer};
    const Case cases[] = {{3, {Item::LightningRod, Item::MagicWand}}, {13, {Item::Hammer}}, {23, {Item::StepPotion}},
                          {33, {Item::Fan}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Open(c.level, true);
        for (Item item : bar) {
            const bool usable = std::find(c.usable.begin(), c.usable.end(), item) != c.usable.end();
            const int id = static_cast<int>(item);
            EXPECT_EQ(Button(item).isNotUse, !usable) << id;
            EXPECT_EQ(Button(item).imageHui->ActiveSelf(), !usable) << id;
            EXPECT_EQ(Button(item).textNum->ActiveSelf(), usable) << id;
        }
    }
    const int held = Held(Item::Fan);
    PressItem(Item::Hammer);   // on the fog run: the hammer is grey
    EXPECT_FALSE(ToolIn(G().parentChuizi));
    EXPECT_EQ(Held(Item::Fan), held);
}

// With none stored a press asks for an advert (tag "5"); its reward uses the item without
// lowering the count, and without a reward nothing happens.
TEST_F(HazardPlay, AnItemWithNoneStoredAsksForAnAdvert)
{
    Open(13, true);
    Held(Item::Hammer) = 0;
    Button(Item::Hammer).RefureshTextNum();
    EXPECT_TRUE(Button(Item::Hammer).imageAd->ActiveSelf());
    PressItem(Item::Hammer);
    EXPECT_FALSE(ToolIn(G().parentChuizi)) << "nothing before the reward";
    ASSERT_EQ(app.Host().CountActivity("ShowRewardAd"), 1);
    EXPECT_EQ(app.Host().ActivityCalls().back().argument, "5");
    EXPECT_EQ(G().CurrentUseItemID(), Item::Hammer);
    G().UseItemAD();
    EXPECT_TRUE(ToolIn(G().parentChuizi));
    EXPECT_EQ(Held(Item::Hammer), 0);
    EXPECT_TRUE(Button(Item::Hammer).imageHui->ActiveSelf());
    G().UseItemAD();
    EXPECT_EQ(G().parentChuizi->ChildCount(), 1u) << "one hammer at a time";
}

// The wand dropped on no unit comes back, and its button's cover lifts when it is put away.
TEST_F(HazardPlay, AWandDroppedOnNothingComesBack)
{
    Open(3, true);
    const int held = Held(Item::MagicWand);
    PressItem(Item::MagicWand);
    cl::Node* wand = ToolIn(G().parentMofabang);
    ASSERT_TRUE(wand);
    EXPECT_EQ(Held(Item::MagicWand), held - 1);
    const cl::Vec2 from = TestApp::TapPoint(*wand);
    app.Drag(from, {from.x, from.y + 30.0f}, 8);   // still over the bar, below every unit
    app.Step(2);
    EXPECT_FALSE(ToolIn(G().parentMofabang));
    EXPECT_EQ(Held(Item::MagicWand), held);
    EXPECT_FALSE(Button(Item::MagicWand).imageHui->ActiveSelf());
}

// The fan's cover fills radially with the 3 s left of its cooldown, the potion's with its 1 s.
TEST_F(HazardPlay, CooldownsEmptyTheCoverRadially)
{
    ASSERT_TRUE(OpenDrawing(73, {0, 0, 1, 1}));
    PressItem(Item::Fan);
    PressItem(Item::StepPotion);
    const float fan = Button(Item::Fan).imageHui->GetSprite()->fillAmount;
    const float potion = Button(Item::StepPotion).imageHui->GetSprite()->fillAmount;
    EXPECT_NEAR(fan, (3.0f - 0.4f) / 3.0f, 0.02f);
    EXPECT_NEAR(potion, (1.0f - 0.2f) / 1.0f, 0.02f);
    app.RunFor(0.9f);
    EXPECT_FALSE(Button(Item::StepPotion).imageHui->ActiveSelf());
    EXPECT_TRUE(Button(Item::Fan).imageHui->ActiveSelf());
    app.RunFor(2.0f);
    EXPECT_FALSE(Button(Item::Fan).imageHui->ActiveSelf());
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
    PressItem(Item::LightningRod);
    PressItem(Item::MagicWand);
    PressItem(Item::Hammer);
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

// The wand and the hammer go straight from their buttons: one press on the button dragged onto
// the target takes the tool out, pays for it and uses it, however the drag goes (quick, slow, held
// a while first); dropped where nothing can take it, the tool comes back. A tool already out is
// the one dragged: a press at its button never brings out a second.
TEST_F(HazardPlay, AToolDraggedFromItsButtonIsTakenOutAndUsedInOneGesture)
{
    // A line up to the core and a unit in a corner; the cells between hold hidden stones.
    const LevelGrid grid = MakeGrid({{3, 2, 1}, {2, 2, 1}, {1, 2, 61}, {0, 0, 1}}, 0);
    constexpr int kCorner = 0, kStoneCell = 6, kEmptyCell = 29;
    struct Case {
        Item tool;
        int level;     // page 0 has lightning, page 1 stones
        int target;    // board index dropped on
        int frames;    // of the drag
        float hold;    // seconds pressed before the drag
        bool used;
    };
    const Case cases[] = {
        {Item::MagicWand, 3, kCorner, 4, 0.0f, true},     {Item::MagicWand, 3, kCorner, 40, 0.0f, true},
        {Item::MagicWand, 3, kCorner, 12, 0.4f, true},    {Item::MagicWand, 3, kEmptyCell, 12, 0.0f, false},
        {Item::Hammer, 13, kStoneCell, 4, 0.0f, true},    {Item::Hammer, 13, kStoneCell, 40, 0.0f, true},
        {Item::Hammer, 13, kStoneCell, 12, 0.4f, true},   {Item::Hammer, 13, kEmptyCell, 12, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << static_cast<int>(c.tool) << " onto " << c.target << " in "
                                        << c.frames << " frames after " << c.hold << " s");
        Open(c.level, true, grid);
        const bool wand = c.tool == Item::MagicWand;
        cl::Node* holder = wand ? G().parentMofabang : G().parentChuizi;
        const int hurt = wand ? kCorner : kStoneCell;
        // Repaired or smashed (stones of the page's own may come meanwhile).
        const auto fixed = [&] { return wand ? !G().UnitAtChild(hurt)->IsLeiJi() : !G().ShownStone(hurt); };
        if (wand) G().StrikeAt(hurt);
        else G().PlaceStone(hurt);
        app.RunFor(0.7f);
        ASSERT_FALSE(fixed());
        const int held = Held(c.tool);
        ASSERT_TRUE(hands.DragFromButton(c.tool, c.target, {}, c.frames, c.hold)) << "the drag carries the tool";
        EXPECT_EQ(fixed(), c.used);
        EXPECT_EQ(Held(c.tool), c.used ? held - 1 : held) << "paid once, given back beside every target";
        EXPECT_FALSE(ToolIn(holder));
        EXPECT_FALSE(Button(c.tool).imageHui->ActiveSelf());

        // A tool tapped out stands on its button: a drag from there carries that one.
        PressItem(c.tool);
        ASSERT_TRUE(ToolIn(holder));
        const int afterTap = Held(c.tool);
        ASSERT_TRUE(hands.DragFromButton(c.tool, kEmptyCell));
        EXPECT_EQ(Held(c.tool), afterTap + 1) << "the one tool out came back";
        EXPECT_EQ(app.Host().CountActivity("ShowRewardAd"), 0);
    }
}

// With none stored a drag from the button asks for the advert and carries nothing; the reward
// brings the tool out at its button, as a tap's would.
TEST_F(HazardPlay, AToolDraggedFromItsButtonWithNoneStoredWaitsForTheAdvert)
{
    for (const Item tool : {Item::MagicWand, Item::Hammer}) {
        SCOPED_TRACE(static_cast<int>(tool));
        Open(tool == Item::MagicWand ? 3 : 13, true);
        cl::Node* holder = tool == Item::MagicWand ? G().parentMofabang : G().parentChuizi;
        Held(tool) = 0;
        Button(tool).RefureshTextNum();
        const int asked = app.Host().CountActivity("ShowRewardAd");
        EXPECT_FALSE(hands.DragFromButton(tool, 17));
        EXPECT_FALSE(ToolIn(holder));
        ASSERT_EQ(app.Host().CountActivity("ShowRewardAd"), asked + 1);
        EXPECT_EQ(app.Host().ActivityCalls().back().argument, "5");
        G().UseItemAD();
        cl::Node* out = ToolIn(holder);
        ASSERT_TRUE(out);
        EXPECT_NEAR(TestApp::TapPoint(*out).x, TestApp::TapPoint(ItemButton(tool)).x, 1.0f);
        EXPECT_EQ(Held(tool), 0);
    }
}

// The home as a player meets it: the king's level and resting clip, feeding by drag and by ten,
// the drops into the slots and their collection, the item buttons, the guides, the adverts and
// the way back to the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TestApp.h"
#include "home/HomeItem.h"
#include "home/HomeItemDown.h"
#include "home/HomePan.h"
#include "home/ViewHome.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "scene/HomeScreen.h"
#include "screens/TipsPanel.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

class Home : public ::testing::Test {
protected:
    void SetUp() override {
        LD().maxOpenLevel = 30;
        LD().GuidHome0 = 1;
        LD().GuidHome1 = 1;
        app.RunFor(UIManager::HideLogoDelay + 0.1f);
        ASSERT_EQ(UI().CurrentStep(), UIStep::SelectLevel);
    }

    UIManager& UI() { return *app.Screens(); }
    LocalData& LD() { return LocalData::GetInstance(); }
    ViewHome& H() { return *UI().viewHome->GetBehaviour<ViewHome>(); }

    // What the map does: it gives its place to the home and opens it.
    void OpenHome() {
        UI().selectLevel->SetActive(false);
        UI().viewHome->SetActive(true);
        H().InitData();
        app.Step(1);
    }

    // Items already marked for destruction can still hang in the tree, so they are filtered out
    // and a collected item counts as gone. The search also finds items while the home is hidden.
    // The pointers last only until their items are collected, so fetch the list again after that.
    std::vector<HomeItemDown*> Dropped() {
        std::vector<HomeItemDown*> out;
        H().itemDownArea->GetBehavioursInChildren(out);
        std::erase_if(out, [](HomeItemDown* d) { return d->GetNode().IsDestroyPending(); });
        return out;
    }

    std::string Text(const cl::Node* node) { return node && node->GetText() ? node->GetText()->String() : ""; }
    std::string Tip() { return UI().tipsPanel->ActiveSelf() ? UI().tips->Text() : ""; }
    void CloseTip() {
        if (UI().tipsPanel->ActiveSelf()) UI().tips->ClosePanel();
    }
    cl::Vec2 PanPoint() { return TestApp::TapPoint(H().pan->GetNode()); }
    int Sounds(const std::string& name) { return app.Audio().CountOneShots("sfx/" + name); }
    // Feeds one star by dragging it to a canvas point; true when it was eaten.
    void DragStarTo(cl::Vec2 to) { app.Drag(PanPoint(), to, 12); }
    // The guide hand's fingertip on the canvas: the hint hand points from (31, 17) of its 140-unit art.
    cl::Vec2 Fingertip() {
        const cl::Node& hand = *H().objHand;
        const cl::Vec2 size = hand.GetSprite()->size;
        return hand.CanvasTransform().Apply({size.x * (31.0f / 140.0f - 0.5f), size.y * (0.5f - 17.0f / 140.0f)});
    }

    TestApp app;
};

TEST_F(Home, FedTotalSetsTheKingsLevelAndBar) {
    struct Case {
        int fed;
        const char* level;
        const char* next;
        float barX;
    };
    // A bar position of -600 is empty and 0 is full. Level 1 takes 15 stars, so 14 fill 14/15 of
    // 600, which is 560, and leave the bar at -40. Level 3 runs from 45 to 95: 94 is 49 of 50
    // stars, 588 of 600, hence -12. Level 4 has no successor and shows MAX.
    const Case cases[] = {{14, "1", "2", -40.0f}, {15, "2", "3", -600.0f}, {94, "3", "4", -12.0f},
                          {95, "4", "MAX", -600.0f}, {150, "4", "MAX", 0.0f}};
    for (const Case& c : cases) {
        LD().starEatNum = c.fed;
        OpenHome();
        EXPECT_EQ(Text(H().textLevel), c.level) << c.fed;
        EXPECT_EQ(Text(H().textLevelNext), c.next) << c.fed;
        EXPECT_EQ(Text(H().textLevelName), std::string("Level ") + c.level) << c.fed;
        EXPECT_NEAR(H().bar->LocalPosition().x, c.barX, 1e-3f) << c.fed;
        // The fill reaches from the bar's start to its position.
        EXPECT_NEAR(H().bar->GetSprite()->size.x, c.barX + ViewHome::BarLength, 1e-3f) << c.fed;
    }
}

TEST_F(Home, StarHeapFollowsTheBalance) {
    // Picture 0 stands for more than 30 stars and picture 1 reaches down to 6. At 5, 1 and 0 the
    // picture is 7 minus the stars: 2, 6 and 7.
    const std::pair<int, int> cases[] = {{30, 1}, {31, 0}, {6, 1}, {5, 2}, {1, 6}, {0, 7}};
    for (const auto& [stars, picture] : cases) {
        LD().starNum = stars;
        OpenHome();
        // The home is opened again for each balance, so the picture of the case before must also
        // have been switched off.
        for (int i = 0; i < ViewHome::HeapCount; ++i)
            EXPECT_EQ(H().imgStarArr[static_cast<std::size_t>(i)]->ActiveSelf(), i == picture) << stars << " stars";
    }
    // A negative balance has no picture, and -1 matches no index of the heap.
    EXPECT_EQ(ViewHome::HeapPictureOf(-1), -1);
}

TEST_F(Home, TheKingSleepsUntilSevenInTheMorning) {
    struct Case {
        int hour, minute;
        const char* clip;
        const char* shown;
    };
    // The night begins at midnight, not in the evening: 23:59 still finds him awake and 0:00
    // asleep. The cases alternate, so each opening has to replace the look the last one left.
    const Case cases[] = {{6, 59, "KAISHI-shuijiao-2", "Sleep"}, {7, 0, "KaiShi-XianZhi-1", "Awake"},
                          {0, 0, "KAISHI-shuijiao-2", "Sleep"}, {23, 59, "KaiShi-XianZhi-1", "Awake"}};
    for (const Case& c : cases) {
        app.Clock().Set({2026, 6, 15, c.hour, c.minute, 0});
        OpenHome();
        EXPECT_EQ(H().aniKing->Current(), c.clip) << c.hour << ":" << c.minute;
        for (const char* look : {"Sleep", "Awake", "Eat"})
            EXPECT_EQ(H().king->Find(look)->ActiveSelf(), std::string(look) == c.shown) << look << " at " << c.hour;
    }
}

TEST_F(Home, StarReleasedOnTheKingIsEatenElsewhereItGoesBack) {
    LD().starNum = 5;
    LD().starEatNum = 0;
    OpenHome();
    // Beside his shoulder, below his robe and above his crown is not the king.
    for (cl::Vec2 off : {cl::Vec2{160.0f, 455.0f}, cl::Vec2{-160.0f, 400.0f}, cl::Vec2{0.0f, 280.0f}, cl::Vec2{0.0f, 630.0f}}) {
        DragStarTo(off);
        EXPECT_EQ(LD().starNum, 5) << off.x << "," << off.y;
        EXPECT_EQ(LD().starEatNum, 0);
        EXPECT_TRUE(H().isCanEat);
        EXPECT_FALSE(H().pan->objStar->ActiveSelf());
        EXPECT_EQ(Text(H().textStar), "5");
    }
    // The lower belly, where the first star of a player dragging straight up lands.
    DragStarTo({0.0f, 333.0f});
    EXPECT_EQ(LD().starNum, 4);
    EXPECT_EQ(LD().starEatNum, 1);
    EXPECT_FALSE(H().isCanEat);
    EXPECT_FALSE(H().pan->isDown);
    EXPECT_EQ(Sounds("HomeKingEat"), 1);
    EXPECT_EQ(H().aniKing->Current(), "KAISHI-JinShi-2");
    EXPECT_TRUE(H().objEat->ActiveSelf());
    EXPECT_EQ(Text(H().textStar), "4");
    // A second star while he eats: the press is answered, no star leaves the pan.
    DragStarTo({50.0f, 500.0f});
    EXPECT_EQ(Tip(), "Please wait for a moment");
    EXPECT_EQ(LD().starNum, 4);
    CloseTip();
    // Anywhere else on his body he eats too: the belly, the chest, the face, a hand.
    int fed = 1;
    for (cl::Vec2 on : {cl::Vec2{0.0f, 373.0f}, cl::Vec2{0.0f, 413.0f}, cl::Vec2{50.0f, 500.0f}, cl::Vec2{-125.0f, 390.0f}}) {
        app.RunFor(ViewHome::EatRest + 0.1f);
        ASSERT_TRUE(H().isCanEat);
        DragStarTo(on);
        EXPECT_EQ(LD().starEatNum, ++fed) << on.x << "," << on.y;
    }
    EXPECT_EQ(LD().starNum, 0);
}

TEST_F(Home, ASingleFeedDropsOneItemThatLandsAndIsCollected) {
    LD().starNum = 3;
    OpenHome();
    // A copy, because collecting raises the counts in place.
    const std::array<int, 7> before = LD().itemNum;
    DragStarTo({0.0f, 480.0f});
    // The item is created 3 s after the eating: nothing may be there at 2.9 s, and one item must
    // be there at 3.1 s.
    app.RunFor(2.9f);
    EXPECT_TRUE(Dropped().empty());
    app.RunFor(0.2f);
    ASSERT_EQ(Dropped().size(), 1u);
    HomeItemDown& item = *Dropped()[0];
    EXPECT_EQ(item.state, HomeItemDown::Falling);
    // itemDownData maps a slot to the id lying in it, with -1 for an empty slot. It is filled
    // while the item still falls, so the slot is taken from the moment of creation.
    EXPECT_EQ(LD().itemDownData[static_cast<std::size_t>(item.index)], item.ID);
    EXPECT_GE(item.ID, 0);
    EXPECT_LT(item.ID, 4) << "a level-1 king drops ids 0 … 3";
    EXPECT_EQ(app.Store().GetInt("itemDownData" + std::to_string(item.index), -1), item.ID) << "saved at its creation";
    EXPECT_EQ(Sounds("SoundItemTu"), 1);
    // The fall takes 1.3 s, so the item created at 3.0 s lands at 4.3 s; this wait ends at 4.45 s.
    app.RunFor(1.35f);
    EXPECT_EQ(item.state, HomeItemDown::Landed);
    EXPECT_EQ(Sounds("HomeItemDown"), 1);
    // It lies on its slot's picture.
    const cl::Node* slot = app.Find("Canvas/ViewHome/Slot" + std::to_string(item.index));
    ASSERT_NE(slot, nullptr);
    // Item and slot hang under different parents, so they are compared in canvas coordinates and
    // not by their local positions.
    const cl::Vec2 lies = item.pic->CanvasPosition();
    EXPECT_NEAR(lies.x, slot->CanvasPosition().x, 2.0f);
    EXPECT_NEAR(lies.y, slot->CanvasPosition().y, 2.0f);

    // The tap leads to the destruction of the item, after which the reference must not be read.
    // Its id and slot are kept here for the checks that follow.
    const int id = item.ID, index = item.index;
    ASSERT_TRUE(app.Tap(*item.body));
    app.RunFor(0.6f);
    EXPECT_TRUE(Dropped().empty());
    EXPECT_EQ(LD().itemNum[static_cast<std::size_t>(id)], before[static_cast<std::size_t>(id)] + 1);
    EXPECT_EQ(LD().itemDownData[static_cast<std::size_t>(index)], -1);
    EXPECT_EQ(Text(H().items[static_cast<std::size_t>(id)]->textNum), std::to_string(LD().itemNum[static_cast<std::size_t>(id)]));
    EXPECT_EQ(app.Store().GetInt("itemNum" + std::to_string(id), -1), LD().itemNum[static_cast<std::size_t>(id)]);
    // The same sound serves the landing and the collection, so the count is 2 now.
    EXPECT_EQ(Sounds("HomeItemDown"), 2);
    // The feeding is over 5.1 s after the eating.
    app.RunFor(1.0f);
    EXPECT_TRUE(H().isCanEat);
    EXPECT_EQ(H().aniKing->Current(), "KaiShi-XianZhi-1");
}

TEST_F(Home, FirstVisitGuidesTheDragAndTheFirstStarLandsInSlotZero) {
    LD().GuidHome0 = 0;
    LD().GuidHome1 = 0;
    LD().starNum = 2;
    OpenHome();
    EXPECT_TRUE(H().textGuid->ActiveSelf());
    EXPECT_EQ(Text(H().textGuid), "drag star ");
    EXPECT_TRUE(H().objHand->ActiveSelf());
    EXPECT_TRUE(UI().objClickNotRect->ActiveSelf()) << "taps are held back while the guide appears";
    // The hand shows the drag to make: its fingertip starts on the pan and ends on the king.
    const cl::Vec2 pan = H().pan->GetNode().CanvasPosition();
    const cl::Vec2 start = Fingertip();
    EXPECT_LT(std::abs(start.x - pan.x), 70.0f) << start.x << "," << start.y;
    EXPECT_LT(std::abs(start.y - pan.y), 40.0f) << start.x << "," << start.y;
    app.RunFor(1.05f);
    EXPECT_FALSE(UI().objClickNotRect->ActiveSelf());
    app.RunFor(ViewHome::HandFlight - 1.0f);
    const cl::Vec2 end = Fingertip();
    EXPECT_TRUE(H().pan->OnKing(cl::Vec3{end.x / 100.0f, end.y / 100.0f, 0.0f})) << end.x << "," << end.y;

    // The first star, dropped on his lower belly while the guide is up, is eaten.
    DragStarTo({0.0f, 333.0f});
    EXPECT_EQ(LD().starEatNum, 1);
    EXPECT_EQ(LD().GuidHome0, 1);
    EXPECT_EQ(app.Store().GetInt("GuidHome0", 0), 1);
    EXPECT_FALSE(H().textGuid->ActiveSelf());
    app.RunFor(3.1f);
    ASSERT_EQ(Dropped().size(), 1u);
    EXPECT_EQ(Dropped()[0]->index, 0);
    // 1.5 s after the drop the collect guide points at it.
    app.RunFor(1.5f);
    EXPECT_EQ(Text(H().textGuid), "Click get items");
    EXPECT_TRUE(H().objHand->ActiveSelf());
    // Its words lie clear of the king and of the item they point at.
    const float textY = H().textGuid->CanvasPosition().y;
    EXPECT_LT(textY + 32.0f, H().king->CanvasPosition().y - H().pan->kingBody.y / 2.0f);
    EXPECT_GT(std::abs(textY - Dropped()[0]->pic->CanvasPosition().y), 32.0f + 56.0f);
    app.RunFor(1.05f);
    ASSERT_TRUE(app.Tap(*Dropped()[0]->body));
    EXPECT_EQ(LD().GuidHome1, 1);
    EXPECT_FALSE(H().objHand->ActiveSelf());
}

TEST_F(Home, TenFeedNeedsTenStarsAndFillsEverySlotInOrder) {
    LD().starNum = 9;
    LD().starEatNum = 20;   // level 2: ids 0 … 4
    OpenHome();
    H().ClickTen();
    app.Step(1);
    EXPECT_EQ(Tip(), "star not enough");
    EXPECT_TRUE(H().isCanEat);
    EXPECT_EQ(LD().starNum, 9);
    CloseTip();

    LD().starNum = 10;
    H().ClickTen();
    EXPECT_FALSE(H().isCanEat);
    EXPECT_TRUE(H().imgTen->ActiveSelf());
    // A second press while the ten stars fly is answered and changes nothing of the first.
    H().ClickTen();
    app.Step(1);
    EXPECT_EQ(Tip(), "Please wait for a moment");
    EXPECT_EQ(H().typeTu, 1);
    CloseTip();
    app.RunFor(1.42f);
    EXPECT_EQ(LD().starNum, 0);
    EXPECT_EQ(LD().starEatNum, 31) << "ten stars and the one he eats";
    EXPECT_FALSE(H().imgTen->ActiveSelf());
    // The first item 2.5 s after the eating (3.9 s after the press), one every 0.2 s.
    app.RunFor(3.85f - 1.42f);
    EXPECT_TRUE(Dropped().empty());
    app.RunFor(0.1f);
    EXPECT_EQ(Dropped().size(), 1u);
    app.RunFor(1.8f);
    const std::vector<HomeItemDown*> items = Dropped();
    ASSERT_EQ(items.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        const HomeItemDown& item = *items[static_cast<std::size_t>(k)];
        EXPECT_EQ(item.index, k);
        EXPECT_GE(item.ID, 0);
        EXPECT_LT(item.ID, 5) << "the king's level before the feed: 2";
        EXPECT_EQ(LD().itemDownData[static_cast<std::size_t>(k)], item.ID);
    }
    // The last lands 1.3 s after its creation; every one lies on its slot.
    app.RunFor(1.35f);
    for (const HomeItemDown* item : items) {
        EXPECT_EQ(item->state, HomeItemDown::Landed);
        const cl::Node* slot = app.Find("Canvas/ViewHome/Slot" + std::to_string(item->index));
        EXPECT_NEAR(item->pic->CanvasPosition().x, slot->CanvasPosition().x, 2.0f) << item->index;
        EXPECT_NEAR(item->pic->CanvasPosition().y, slot->CanvasPosition().y, 2.0f) << item->index;
    }
    EXPECT_EQ(Text(H().textLevel), "2");

    // Every slot taken: the pan asks for the items to be picked up, no star is taken.
    app.RunFor(1.0f);
    LD().starNum = 4;
    DragStarTo({0.0f, 480.0f});
    EXPECT_EQ(Tip(), "Please pick up the items first");
    EXPECT_EQ(LD().starNum, 4);
    CloseTip();
    // Should a star reach him all the same, nothing drops.
    H().EatStar();
    app.RunFor(3.5f);
    EXPECT_EQ(Dropped().size(), 10u);
}

TEST_F(Home, ATapFliesTheLandedItemsAndLeavesAFallingOne) {
    LD().starNum = 12;
    OpenHome();
    H().ClickTen();
    // The sum is 6.9 s after the press. The ninth item was created at 5.5 s and lands at 6.8 s;
    // the tenth, from 5.7 s, lands at 7.0 s. The window between them is only 0.2 s wide, so these
    // waits leave little room.
    app.RunFor(1.4f + 2.5f + 1.8f + 1.2f);   // every item created; the first nine landed
    std::vector<HomeItemDown*> items = Dropped();
    ASSERT_EQ(items.size(), 10u);
    HomeItemDown* falling = items.back();
    ASSERT_EQ(falling->state, HomeItemDown::Falling);
    const std::array<int, 7> before = LD().itemNum;
    // The ids are drawn at random, so the expected counts are built from the items actually lying
    // there.
    std::array<int, 7> expected = before;
    for (HomeItemDown* d : items)
        if (d != falling) ++expected[static_cast<std::size_t>(d->ID)];
    ASSERT_TRUE(app.Tap(*items.front()->body));
    app.RunFor(0.6f);
    // The last item lands during this wait, yet it stays: what counts is its state at the moment
    // of the tap. The other nine pointers in the list are dead from here on.
    ASSERT_EQ(Dropped().size(), 1u);
    EXPECT_EQ(Dropped()[0], falling);
    EXPECT_EQ(LD().itemNum, expected);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(LD().itemDownData[static_cast<std::size_t>(k)], -1);
    EXPECT_EQ(LD().itemDownData[9], falling->ID);
    // It can be collected once it has landed.
    app.RunFor(0.2f);
    ASSERT_TRUE(app.Tap(*falling->body));
    app.RunFor(0.6f);
    EXPECT_TRUE(Dropped().empty());
    EXPECT_EQ(LD().itemDownData[9], -1);
}

TEST_F(Home, OnceEveryLevelIsOpenTheWinHelpRarelyDrops) {
    // A level-4 king drops ids 0 … 6; ten ten-feeds with and without every level open.
    auto winHelps = [&](int maxOpen) {
        LD().maxOpenLevel = maxOpen;
        LD().starEatNum = 200;
        LD().starNum = 100;
        OpenHome();
        int ones = 0, drops = 0;
        for (int feed = 0; feed < 10; ++feed) {
            H().ClickTen();
            // 7.1 s is just past the last landing at 7.0 s. An item still falling would not be
            // collected by the next feed and would keep its slot.
            app.RunFor(1.4f + 2.5f + 1.8f + 1.4f);
            for (const HomeItemDown* d : Dropped()) {
                ++drops;
                ones += d->ID == 1 ? 1 : 0;
                EXPECT_TRUE(d->ID >= 0 && d->ID < 7);
            }
            app.RunFor(0.5f);   // the feeding ends; the next ten-feed collects these first
        }
        // A hundred drops show that no feed was refused and that no item was counted in two
        // rounds.
        EXPECT_EQ(drops, 100);
        return ones;
    };
    // One in seven of 100 drops is about 14, so 6 is a loose lower bound. Keeping 2 of 99 of those
    // leaves about 0.3, well below the 3 allowed in the second run.
    EXPECT_GE(winHelps(149), 6) << "about one in seven";
    EXPECT_LE(winHelps(150), 3) << "kept only 2 times in 99";
}

TEST_F(Home, ItemButtonsDescribeAndThePotionGivesEnergy) {
    LD().itemNum[0] = 0;
    LD().ATP = 195;
    OpenHome();
    HomeItem& potion = *H().items[0];
    ASSERT_TRUE(app.Tap(potion.GetNode()));
    EXPECT_TRUE(H().objItemInfo->ActiveSelf());
    EXPECT_EQ(Text(H().textItemInfo), "Power:Add 20 power");
    EXPECT_EQ(LD().ATP, 195);
    // The box stands 150 above the button that was tapped, so it moves along with the choice.
    EXPECT_NEAR(H().objItemInfo->LocalPosition().y, potion.GetNode().LocalPosition().y + 150.0f, 1e-3f);

    // With none in stock the tap only described the potion; now it also spends one. 195 plus 20
    // gives 215, past the 200 at which the energy advert is refused.
    LD().itemNum[0] = 3;
    ASSERT_TRUE(app.Tap(potion.GetNode()));
    EXPECT_EQ(LD().ATP, 215) << "no cap on potions";
    EXPECT_EQ(LD().itemNum[0], 2);
    EXPECT_EQ(Text(potion.textNum), "2");
    EXPECT_EQ(Text(H().textATP), "215");
    EXPECT_EQ(Text(UI().textATP[1]), "215");

    ASSERT_TRUE(app.Tap(H().items[6]->GetNode()));
    EXPECT_EQ(Text(H().textItemInfo), "Hammer:Remove stones");
    EXPECT_EQ(LD().itemNum[6], 5) << "only the potion is spent here";
    // The box stays for 3 s after the last tap, then box and text change to their second clips
    // together.
    app.RunFor(2.9f);
    EXPECT_EQ(H().aniItemInfo->Current(), "HomeItemInfo_chu");
    app.RunFor(0.2f);
    EXPECT_EQ(H().aniItemInfo->Current(), "HomeItemInfo_zou");
    EXPECT_EQ(H().aniItemInfoText->Current(), "HomeItemInfo_txtzou");
}

TEST_F(Home, LevelBoxesShowForThreeSeconds) {
    LD().starEatNum = 50;   // level 3
    OpenHome();
    H().ClickLevel();
    H().ClickLevelNext();
    // The boxes are indexed by level minus one, so level 3 shows index 2. There are only three
    // next-level boxes, and level 4 therefore stays at index 2 as well.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(H().objTips[static_cast<std::size_t>(i)]->ActiveSelf(), i == 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(H().objTipsNext[static_cast<std::size_t>(i)]->ActiveSelf(), i == 2);
    // Each button is locked while its box is up and is freed when the box goes.
    EXPECT_FALSE(H().isClick0);
    app.RunFor(3.05f);
    EXPECT_FALSE(H().objTips[2]->ActiveSelf());
    EXPECT_FALSE(H().objTipsNext[2]->ActiveSelf());
    EXPECT_TRUE(H().isClick0);
    EXPECT_TRUE(H().isClick1);
    // At the top level the next-level box is the last one.
    LD().starEatNum = 100;
    OpenHome();
    H().ClickLevelNext();
    EXPECT_TRUE(H().objTipsNext[2]->ActiveSelf());
}

TEST_F(Home, AdvertButtonsAndTheStarReward) {
    LD().ATP = 120;
    LD().starNum = 40;
    OpenHome();
    H().ClickAD();
    H().ClickStarAD();
    const std::vector<cl::RecordingHost::Call> calls = app.Host().ActivityCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "ShowRewardAd");
    EXPECT_EQ(calls[0].argument, "0");
    EXPECT_EQ(calls[1].argument, "6");

    LD().ATP = 200;
    H().ClickAD();
    app.Step(1);
    EXPECT_EQ(Tip(), "Physical strength has reached its limit");
    CloseTip();
    LD().maxOpenLevel = 1;
    LD().ATP = 10;
    H().ClickAD();
    app.Step(1);
    EXPECT_EQ(app.Host().CountActivity("ShowRewardAd"), 2);
    EXPECT_FALSE(UI().tipsPanel->ActiveSelf());

    H().SuccessClickStarAD();
    app.Step(1);
    EXPECT_EQ(LD().starNum, 43);
    EXPECT_EQ(Text(H().textStar), "43");
    EXPECT_TRUE(H().imgStarArr[0]->ActiveSelf());
    EXPECT_EQ(Tip(), "get star X3");
}

TEST_F(Home, BackWaitsForTheFeedingThenGivesTheMapBack) {
    LD().starNum = 3;
    OpenHome();
    DragStarTo({0.0f, 480.0f});
    ASSERT_TRUE(app.Tap(*H().btnBack));
    app.RunFor(0.5f);
    EXPECT_TRUE(UI().viewHome->ActiveSelf()) << "ignored while the king eats";
    app.RunFor(5.0f);
    ASSERT_TRUE(app.Tap(*H().btnBack));
    EXPECT_TRUE(UI().viewHome->ActiveSelf());
    app.RunFor(0.25f);
    EXPECT_FALSE(UI().viewHome->ActiveSelf());
    EXPECT_TRUE(UI().selectLevel->ActiveSelf());
    EXPECT_EQ(UI().CurrentStep(), UIStep::SelectLevel);
    EXPECT_FLOAT_EQ(H().btnBack->LocalScale().x, 1.5f);
    // The items stay in the hidden home and blink back when it opens again.
    ASSERT_EQ(Dropped().size(), 1u);
    OpenHome();
    ASSERT_EQ(Dropped().size(), 1u);
    EXPECT_FALSE(Dropped()[0]->body->ActiveSelf());
    app.RunFor(0.1f);
    EXPECT_TRUE(Dropped()[0]->body->ActiveSelf());
}

TEST_F(Home, AnEmptyDropAreaIsRefilledFromTheSlotsWithoutAGuide) {
    LD().GuidHome1 = 0;
    LD().itemDownData[3] = 2;
    OpenHome();
    ASSERT_EQ(Dropped().size(), 1u);
    EXPECT_EQ(Dropped()[0]->index, 3);
    EXPECT_EQ(Dropped()[0]->ID, 2);
    // Longer than the 1.5 s after which a fresh drop would call the guide, which is still due here
    // because its flag is 0.
    app.RunFor(2.0f);
    EXPECT_FALSE(H().objHand->ActiveSelf()) << "a restored item calls no collect guide";
}

// A press taken before a ten-feed must not let the star balance go below zero, nor feed the
// king while he eats.
TEST_F(Home, AStarIsOnlyTakenWhileOneIsThereAndTheKingIsFree) {
    LD().starNum = 10;
    OpenHome();
    // A press and release without a move leaves isDown set, which is the state a ten-feed can
    // overtake.
    app.GetScene().PointerDown(PanPoint());
    app.Step(1);
    app.GetScene().PointerUp(PanPoint());
    app.Step(1);
    ASSERT_TRUE(H().pan->isDown);
    H().ClickTen();
    app.RunFor(1.5f);
    ASSERT_EQ(LD().starNum, 0);
    // The drag begins without a new press check.
    app.GetScene().PointerDown(PanPoint());
    app.Step(1);
    CloseTip();
    // Ten moves of 30 reach 300 above the pan, far enough to count as a drag. With the balance at
    // 0 no star may appear.
    for (int i = 1; i <= 10; ++i) {
        app.GetScene().PointerMove(PanPoint() + cl::Vec2{0.0f, 30.0f * static_cast<float>(i)});
        app.Step(1);
    }
    EXPECT_EQ(LD().starNum, 0);
    EXPECT_FALSE(H().pan->objStar->ActiveSelf());
    app.GetScene().PointerUp({0.0f, 480.0f});
    app.Step(1);
    EXPECT_EQ(LD().starNum, 0);
    // Ten stars and the one he eats, all from the ten-feed; the drag released on the king added
    // nothing.
    EXPECT_EQ(LD().starEatNum, 11);
}

// A press accepted before a ten-feed filled every slot: the next drag onto the king is refused
// whole, the star stays in the pan and no state of the old press is left behind.
TEST_F(Home, ARefusedPressCostsNothingWhenEverySlotIsTaken) {
    LD().starNum = 12;
    LD().starEatNum = 0;
    OpenHome();
    app.TapCanvas(PanPoint());
    ASSERT_TRUE(H().pan->isDown);
    H().ClickTen();
    app.RunFor(7.0f);
    ASSERT_TRUE(H().isCanEat);
    ASSERT_EQ(Dropped().size(), 10u);
    ASSERT_TRUE(std::ranges::none_of(LD().itemDownData, [](int id) { return id == -1; }));
    ASSERT_EQ(LD().starNum, 2);
    ASSERT_EQ(LD().starEatNum, 11);

    DragStarTo({50.0f, 500.0f});
    EXPECT_EQ(Tip(), "Please pick up the items first");
    EXPECT_FALSE(H().pan->isDown);
    EXPECT_FALSE(H().pan->dragging);
    EXPECT_FALSE(H().pan->objStar->ActiveSelf());
    EXPECT_EQ(LD().starNum, 2);
    EXPECT_EQ(LD().starEatNum, 11);
    EXPECT_TRUE(H().isCanEat);
    EXPECT_EQ(Text(H().textStar), "2");
    CloseTip();
    app.RunFor(4.0f);
    EXPECT_EQ(Dropped().size(), 10u);
}

TEST_F(Home, EveryDropSlotHasItsClip) {
    for (int k = 0; k < ViewHome::SlotCount; ++k)
        EXPECT_TRUE(app.GetScene().Clips().Has(HomeItemDown::DropClipOf(k))) << HomeItemDown::DropClipOf(k);
    // The clip number is the slot plus one, written with two digits.
    EXPECT_EQ(HomeItemDown::DropClipOf(0), "daoju-donghua-01");
    EXPECT_EQ(HomeItemDown::DropClipOf(9), "daoju-donghua-10");
}

} // namespace

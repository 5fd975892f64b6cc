// The win help as the player uses it: paying with an item or an advert, the hand, the one unit it
// lets turn, its end by the solution, by the timeout or by the launch, and the attention blink.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ExtrasFixture.h"
#include "platform/KeyValueStore.h"
#include "store/LocalData.h"

namespace {

std::string TextOf(const cl::Node* n) {
    const cl::Text* t = n ? n->GetText() : nullptr;
    return t ? t->String() : std::string();
}

const cl::Vec3 kHandAtUnit{130.0f, -90.0f, 0.0f};

// Contrast ratio of two opaque colours as the web's accessibility guidelines measure it.
double Contrast(const cl::Color& a, const cl::Color& b) {
    auto lum = [](const cl::Color& c) {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    };
    const double la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class WinHelpTest : public ExtrasTest {
protected:
    void UseWinHelp() { TapNode(*G().buttonWinHelp); Frames(1); }
    bool HandShown() { return G().winHelpHand->ActiveSelf(); }
    void ExpectHandAt(int child) {
        const cl::Vec3 hand = G().winHelpHand->LocalPosition();
        const cl::Vec3 unit = Unit(child).GetNode().LocalPosition();
        EXPECT_EQ(hand.x, unit.x + kHandAtUnit.x);
        EXPECT_EQ(hand.y, unit.y + kHandAtUnit.y);
    }
};

// Level 51 with two items: one is spent and stored at once, the hand points at the linked unit,
// other units refuse taps, and the hint ends 3 s later because the unit was not turned.
TEST_F(WinHelpTest, HintSpendsOneStoredItemAndTimesOut) {
    LocalData::GetInstance().itemNum[1] = 2;
    OpenLevel(50);
    ASSERT_EQ(G().WinArrary(), std::vector<int>{7});
    UseWinHelp();
    const float started = app.GetScene().Time();

    EXPECT_EQ(LocalData::GetInstance().itemNum[1], 1);
    EXPECT_EQ(app.Store().GetInt("itemNum1", -1), 1) << "saved at once";
    EXPECT_EQ(TextOf(G().textHelpNum), "1");
    EXPECT_FALSE(G().imageHelpAD->ActiveSelf());
    ASSERT_TRUE(GC().winHelp);
    EXPECT_EQ(GC().winHelpCurStep, 0);
    EXPECT_TRUE(HandShown());
    ExpectHandAt(7);

    UnitCicle& teleport = Unit(1);
    TapUnit(1);
    EXPECT_EQ(teleport.RotateState(), 1) << "only the hinted unit turns";

    Seconds(2.85f - (app.GetScene().Time() - started));
    EXPECT_TRUE(GC().winHelp) << "still on before 3 s";
    Seconds(0.25f);
    EXPECT_FALSE(GC().winHelp);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Unit(7).RotateState(), 1);
}

// The hint ends the moment its unit reaches the solution state, not at a wrong turn before.
TEST_F(WinHelpTest, HintEndsWhenItsUnitIsRight) {
    LocalData::GetInstance().itemNum[1] = 1;
    OpenLevel(50);
    UseWinHelp();
    EXPECT_EQ(TextOf(G().textHelpNum), "") << "an empty count shows no number";
    EXPECT_TRUE(G().imageHelpAD->ActiveSelf()) << "the advert badge follows the count";
    TapUnit(7);
    EXPECT_EQ(Unit(7).RotateState(), 2);
    EXPECT_TRUE(GC().winHelp);
    TapUnit(7);
    EXPECT_EQ(Unit(7).RotateState(), 3);
    EXPECT_FALSE(GC().winHelp);
    EXPECT_FALSE(HandShown());
}

// The stored count reads on its own opaque badge, whatever the page's sky and moon behind the
// button: its digits lie inside the badge at a contrast of at least 4.5:1. With none left the
// badge goes with the number.
TEST_F(WinHelpTest, TheCountReadsOnItsOwnBadge) {
    LocalData::GetInstance().itemNum[1] = 20;
    OpenLevel(50);
    const cl::Node& text = *G().textHelpNum;
    ASSERT_EQ(TextOf(&text), "20");
    const cl::Node& badge = *text.Parent();
    ASSERT_NE(badge.GetShape(), nullptr) << "the digits lie on a badge";
    EXPECT_TRUE(badge.ActiveInHierarchy());
    EXPECT_EQ(badge.color.a, 1.0f);
    EXPECT_EQ(badge.groupAlpha, 1.0f);
    EXPECT_LE(text.GetText()->box.x, badge.GetShape()->size.x);
    EXPECT_LE(text.GetText()->box.y, badge.GetShape()->size.y);
    EXPECT_EQ(text.LocalScale().x, 1.0f);
    EXPECT_GE(Contrast(text.color, badge.color), 4.5);

    UseWinHelp();
    EXPECT_EQ(TextOf(&text), "19");
    LocalData::GetInstance().itemNum[1] = 1;
    OpenLevel(50);
    UseWinHelp();
    EXPECT_EQ(TextOf(&text), "");
    EXPECT_FALSE(badge.ActiveSelf()) << "no badge without a count";
}

// Without items the button asks the host for a rewarded advert with the tag "4"; nothing is
// spent and no hint starts until the advert pays.
TEST_F(WinHelpTest, NoItemAsksForAnAdvert) {
    LocalData::GetInstance().itemNum[1] = 0;
    OpenLevel(50);
    UseWinHelp();
    const auto& calls = app.Host().ActivityCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, "ShowRewardAd");
    EXPECT_EQ(calls.back().argument, "4");
    EXPECT_FALSE(GC().winHelp);
    EXPECT_EQ(LocalData::GetInstance().itemNum[1], 0);
    EXPECT_TRUE(G().imageHelpAD->ActiveSelf());
}

struct SkipCase {
    const char* name;
    std::vector<int> order;   // the level's hint order; empty keeps the catalogue's
    bool solveFirst;          // turn the unit at child 7 right before asking
    int expectedStep;         // position in the order the hand ends on (its length = the button)
};

class WinHelpSkipTest : public WinHelpTest, public ::testing::WithParamInterface<SkipCase> {};

// Level 3 (no timeout there): units already right are skipped; when all are, the hand goes to
// the launch button and no unit may turn.
TEST_P(WinHelpSkipTest, SkipsUnitsAlreadyRight) {
    const SkipCase c = GetParam();
    LocalData::GetInstance().itemNum[1] = 5;
    OpenLevel(2);
    ASSERT_FALSE(G().GetWinCurRight(7));
    ASSERT_TRUE(G().GetWinCurRight(5));
    ASSERT_TRUE(G().GetWinCurRight(1));
    if (!c.order.empty()) G().SetWinArraryForTests(c.order);
    if (c.solveFirst) {
        TapUnit(7);
        ASSERT_TRUE(G().GetWinCurRight(7));
    }
    UseWinHelp();
    ASSERT_TRUE(GC().winHelp);
    EXPECT_EQ(GC().winHelpCurStep, c.expectedStep);
    const int length = static_cast<int>(G().WinArrary().size());
    if (c.expectedStep < length) {
        ExpectHandAt(G().WinArrary()[static_cast<std::size_t>(c.expectedStep)]);
    } else {
        const cl::Vec3 hand = G().winHelpHand->LocalPosition();
        const cl::Vec3 button = G().buttonShoot->LocalPosition();
        EXPECT_LT(std::hypot(hand.x - button.x, hand.y - button.y), 150.0f) << "at the launch button";
        const int before = Unit(7).RotateState();
        TapUnit(7);
        EXPECT_EQ(Unit(7).RotateState(), before) << "no unit turns while the hand is at the button";
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, WinHelpSkipTest,
                         ::testing::Values(SkipCase{"FirstTwoRight", {5, 1, 7}, false, 2},
                                           SkipCase{"AllRight", {}, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Launching while the hand points at the launch button ends the hint.
TEST_F(WinHelpTest, LaunchEndsAFinishedHint) {
    LocalData::GetInstance().itemNum[1] = 5;
    OpenLevel(2);
    TapUnit(7);
    UseWinHelp();
    ASSERT_EQ(GC().winHelpCurStep, static_cast<int>(G().WinArrary().size()));
    Launch();
    EXPECT_EQ(G().CurrentGameState(), GameState::GameShoot);
    EXPECT_FALSE(GC().winHelp);
    EXPECT_FALSE(HandShown());
}

// The attention blink comes between 5 and 8 s of idle planning and repeats every 8 s; a tap
// restarts the count; once a hint is used it stays away.
TEST_F(WinHelpTest, AttentionBlinkEveryEightIdleSeconds) {
    LocalData::GetInstance().itemNum[1] = 5;
    OpenLevel(50);
    const cl::Node& blink = *G().objHintAni;
    const cl::Node& ring = *G().objHintRing;
    struct Sample {
        float at;   // seconds of planning since the board was built
        bool blink;
        bool ring;
    };
    const Sample idle[] = {{4.8f, false, false}, {5.1f, true, false}, {5.5f, true, true},
                           {7.9f, true, true},   {8.2f, false, false}, {13.2f, true, false}};
    for (const Sample& s : idle) {
        Seconds(s.at - G().GameTime());
        EXPECT_EQ(blink.ActiveInHierarchy(), s.blink) << "at " << s.at;
        EXPECT_EQ(ring.ActiveInHierarchy(), s.ring) << "at " << s.at;
    }

    Seconds(14.0f - G().GameTime());
    ASSERT_TRUE(blink.ActiveSelf());
    TapNode(Unit(7).GetNode());
    Frames(1);
    EXPECT_FALSE(blink.ActiveSelf()) << "a turn hides it";
    Seconds(4.7f);
    EXPECT_FALSE(blink.ActiveSelf()) << "the count started again at the tap";
    Seconds(0.5f);
    EXPECT_TRUE(blink.ActiveSelf());

    UseWinHelp();
    EXPECT_FALSE(blink.ActiveSelf());
    Seconds(9.0f);
    EXPECT_FALSE(blink.ActiveSelf()) << "no blink once a hint was used";
}

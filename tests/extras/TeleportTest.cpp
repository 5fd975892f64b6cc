// Teleports as the player meets them: the aid on the teaching level, the teleport turning with its
// linked unit, and a linked unit's shots leaving from its teleport.
#include <cmath>
#include <string>

#include "ExtrasFixture.h"
#include "board/UnitChuan.h"
#include "bridges/AudioManager.h"
#include "platform/Particles.h"

namespace {

bool AnyAidShown(const UnitCicle& u) {
    const cl::Node* aids[] = {u.parfBall1, u.parfBall2, u.parfBall3, u.parfBall4, u.parfBall5, u.parfBall6,
                              u.parfBall7, u.parfBall8, u.parfBall9, u.parfBall10, u.parfBall11, u.parfBall12,
                              u.parfBall13, u.parfBall14, u.parfBall15, u.parfBall5X, u.parfBall6X, u.parfBall15X};
    for (const cl::Node* n : aids)
        if (n && n->ActiveSelf()) return true;
    return false;
}

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

int SoundCount(TestApp& app, int id) {
    return app.Audio().CountOneShots(AudioManager::EffectResources()[static_cast<std::size_t>(id)]);
}

} // namespace

// The first teleport of the board and an unlocked unit linked to it.
struct TeleportPair {
    int teleport = -1;
    int linked = -1;
};

class TeleportTest : public ExtrasTest {
protected:
    TeleportPair FindPair() {
        const GameController& gc = GC();
        const int index[5] = {-1, gc.index1, gc.index2, gc.index3, gc.index4};
        for (int c = 1; c <= 4; ++c) {
            if (index[c] == -1) continue;
            for (int i = 0; i < G().UnitCount(); ++i) {
                const UnitCicle* u = G().UnitAtChild(i);
                if (u && u->CreateID() / 100 == c && u->CreateID() < 500 && !u->IsLock() && u->RotateAngel() != 0)
                    return {index[c], i};
            }
        }
        return {};
    }
};

struct AidCase {
    int level;
    bool teaching;
};

class TeleportAidTest : public TeleportTest, public ::testing::WithParamInterface<AidCase> {};

// Level 51 teaches teleports: its teleport shows the linked unit's pattern and turns with it.
// Level 52 does neither.
TEST_P(TeleportAidTest, AidAndTurnOnlyOnTeachingLevel) {
    const AidCase c = GetParam();
    OpenLevel(c.level);
    const TeleportPair pair = FindPair();
    ASSERT_NE(pair.teleport, -1) << "level index " << c.level << " has no teleport with a linked unit";
    UnitCicle& teleport = Unit(pair.teleport);
    UnitCicle& linked = Unit(pair.linked);
    EXPECT_EQ(AnyAidShown(teleport), c.teaching);
    EXPECT_FALSE(AnyAidShown(linked)) << "a linked unit shows no aid of its own";
    if (c.teaching && linked.ImageID() >= 1 && linked.ImageID() <= 4) {
        const cl::Node* own[] = {nullptr, teleport.parfBall1, teleport.parfBall2, teleport.parfBall3,
                                 teleport.parfBall4};
        ASSERT_NE(own[linked.ImageID()], nullptr);
        EXPECT_TRUE(own[linked.ImageID()]->ActiveSelf()) << "the aid is the linked unit's kind";
    }

    const float before = teleport.GetNode().RotationZ();
    for (int tap = 1; tap <= 2; ++tap) {
        TapUnit(pair.linked);
        if (c.teaching)
            EXPECT_NEAR(Wrap360(teleport.GetNode().RotationZ()), Wrap360(static_cast<float>(linked.RotateNowAngel())), 0.01f)
                << "after tap " << tap;
        else
            EXPECT_EQ(teleport.GetNode().RotationZ(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TeleportAidTest, ::testing::Values(AidCase{50, true}, AidCase{51, false}),
                         [](const auto& info) { return "LevelIndex" + std::to_string(info.param.level); });

// Level 51 solved: the linked unit jumps into the blue portal and fires down from there into the
// core; the portal closes, its sparks play, and the burst at the linked unit lives 2 s.
TEST_F(TeleportTest, LinkedUnitFiresFromItsTeleport) {
    OpenLevel(50);
    UnitCicle& teleport = Unit(1);
    UnitCicle& linked = Unit(7);
    UnitCicle& core = Unit(4);
    ASSERT_EQ(linked.CreateID(), 101);
    TapUnit(7);
    TapUnit(7);
    ASSERT_EQ(linked.RotateState(), 3);
    EXPECT_TRUE(teleport.gameObjectChuan11->ActiveSelf());
    const int boomsBefore = SoundCount(app, AudioManager::SoundChuanBoom);

    Launch();
    ASSERT_TRUE(Until([&] { return linked.CurrentUnitState() == unitCicleState::shoot; }, 3.0f));
    const float fired = app.GetScene().Time();
    EXPECT_NEAR(linked.GetNode().LocalPosition().x, teleport.GetNode().LocalPosition().x, 1e-3f);
    EXPECT_NEAR(linked.GetNode().LocalPosition().y, teleport.GetNode().LocalPosition().y, 1e-3f);
    EXPECT_EQ(SoundCount(app, AudioManager::SoundChuanBoom), boomsBefore + 1);
    EXPECT_FALSE(teleport.gameObjectChuan11->ActiveSelf()) << "the portal closes";
    const auto* sparks = teleport.parJin11->GetBehaviour<cl::Particles>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_TRUE(teleport.parJin11->ActiveInHierarchy() && sparks->IsPlaying());
    EXPECT_EQ(G().CreateID(), 101);

    ASSERT_EQ(G().chuanParent->ChildCount(), 1u);
    cl::NodeRef burst = &G().chuanParent->GetChild(0);
    const UnitChuan* look = burst->GetBehaviour<UnitChuan>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->obj1->ActiveSelf());
    EXPECT_FALSE(look->obj2->ActiveSelf() || look->obj3->ActiveSelf() || look->obj4->ActiveSelf());

    // The shot leaves from the teleport cell, two lines above the linked unit's own cell: it
    // reaches the core right below the teleport one step later.
    ASSERT_TRUE(Until([&] { return core.CurrentUnitState() != unitCicleState::wait; }, 1.0f));
    EXPECT_NEAR(app.GetScene().Time() - fired, 0.36f, 0.04f);

    Seconds(1.9f - (app.GetScene().Time() - fired));
    EXPECT_TRUE(burst) << "still there before 2 s";
    Seconds(0.2f);
    EXPECT_FALSE(burst) << "gone after 2 s";

    EXPECT_TRUE(Until([&] { return G().CurrentGameState() == GameState::GameWin; }, 6.0f));
}

// The teleport turns with its unit on every level index 0, 10, … 140, beyond the levels that show
// the aid; on others it stays.
TEST_F(TeleportTest, TeleportTurnsOnEveryTenthLevel) {
    const struct {
        int level;
        bool turns;
    } cases[] = {{110, true}, {140, true}, {111, false}, {150, false}};
    for (const auto& c : cases) {
        OpenBoard(MakeGrid({{2, 2, 1000}, {3, 2, 61}, {4, 2, 101}}), c.level);
        UnitCicle& teleport = UnitAtCell(2, 2);
        TapUnit(2);
        EXPECT_EQ(Wrap360(teleport.GetNode().RotationZ()), c.turns ? 270.0f : 0.0f) << "level index " << c.level;
    }
}

// Two linked colours on one teaching level: only the lower colour's teleport shows the aid, it is
// the kind of that colour's linked unit, and the teleport starts turned like that unit.
TEST_F(TeleportTest, OnlyTheLowestColourShowsTheAid) {
    // Red teleport with a kind-2 unit in state 2 (code 206), green teleport with a kind-1 unit.
    OpenBoard(MakeGrid({{1, 0, 3000}, {1, 4, 2000}, {3, 2, 61}, {5, 2, 301}, {5, 3, 206}}), 60);
    ASSERT_NE(G().UnitAt(1, 4), nullptr);
    ASSERT_NE(G().UnitAt(1, 0), nullptr);
    UnitCicle& red = UnitAtCell(1, 4);
    UnitCicle& green = UnitAtCell(1, 0);
    ASSERT_NE(red.parfBall2, nullptr) << "a teleport carries the aid of any kind";
    EXPECT_TRUE(red.parfBall2->ActiveSelf());
    EXPECT_FALSE(AnyAidShown(green));
    EXPECT_EQ(Wrap360(red.GetNode().RotationZ()), 270.0f);
    EXPECT_EQ(green.GetNode().RotationZ(), 0.0f);
}

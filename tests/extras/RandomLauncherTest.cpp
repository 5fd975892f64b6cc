// The random launcher: the aim hopping over unlit units while planning, settling on the last one,
// and the stars of the run.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "ExtrasFixture.h"
#include "board/RandomStar.h"
#include "platform/Scene.h"

namespace {

constexpr int kLauncher = 59;
constexpr int kCore = 61;

bool SamePlace(cl::Vec3 a, cl::Vec3 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

} // namespace

class RandomLauncherTest : public ExtrasTest {
protected:
    cl::Node& Sight() { return *G().imageMiaoZhun; }
    // Stars seen in flight so far (by node), with the target each flies to.
    void WatchStars(std::vector<cl::NodeRef>& seen, std::vector<cl::Vec3>& targets) {
        cl::Node* panel = G().panelShootRandom;
        for (std::size_t i = 0; i < panel->ChildCount(); ++i) {
            cl::Node& n = panel->GetChild(i);
            const RandomStar* star = n.GetBehaviour<RandomStar>();
            if (!star) continue;
            if (std::find(seen.begin(), seen.end(), cl::NodeRef(&n)) != seen.end()) continue;
            seen.emplace_back(&n);
            targets.push_back(star->mubiao);
        }
    }
};

// The launcher starts the chain; the core and one plain unit are unlit. The sight hops every
// 0.7 s (0.2 s of flight, 0.5 s of rest), over both of them, lights neither, and the aimed one
// shows without its grey cover.
TEST_F(RandomLauncherTest, AimWithTwoCandidatesKeepsHopping) {
    OpenBoard(MakeGrid({{2, 2, kCore}, {4, 0, 1}, {6, 2, kLauncher}}));
    const int core = 0, plain = 1;
    ASSERT_TRUE(G().IsRondom());
    ASSERT_TRUE(Sight().ActiveSelf());

    std::set<int> aimed;
    std::vector<float> hopStarts;
    cl::Vec3 last = Sight().WorldPosition();
    bool moving = false;
    int coverChecks = 0;
    while (G().GameTime() < 8.0f) {
        Frames(1);
        const cl::Vec3 now = Sight().WorldPosition();
        const bool movedNow = !SamePlace(now, last);
        if (movedNow && !moving) hopStarts.push_back(G().GameTime());
        moving = movedNow;
        last = now;
        if (!moving && G().GameTime() > 0.45f) {
            const int r = G().RandomIndex();
            aimed.insert(r);
            ASSERT_TRUE(r == core || r == plain) << r;
            ASSERT_TRUE(SamePlace(now, Unit(r).GetNode().WorldPosition()));
            EXPECT_EQ(Unit(plain).imageHui->ActiveSelf(), r != plain) << "grey cover off only while aimed";
            ++coverChecks;
        }
    }
    EXPECT_EQ(aimed.size(), 2u) << "both candidates get aimed at";
    EXPECT_GT(coverChecks, 0);
    ASSERT_GE(hopStarts.size(), 3u);
    for (float t : hopStarts) {
        const float phase = std::fmod(t - 0.2f + 0.05f, 0.7f);
        EXPECT_LT(phase, 0.1f) << "a hop started at " << t << " s";
    }
    EXPECT_TRUE(G().IsRondom());
    EXPECT_FALSE(Unit(core).IsJH());
    EXPECT_FALSE(Unit(plain).IsJH());
}

// With one candidate the aim settles on it after its first hop, lights it (the board is then
// perfect) and hops no more; the star then flies to it.
TEST_F(RandomLauncherTest, AimWithOneCandidateSettlesAndLightsIt) {
    OpenBoard(MakeGrid({{2, 2, kCore}, {6, 2, kLauncher}}));
    const int core = 0;
    Seconds(0.5f);
    EXPECT_TRUE(Unit(core).IsJH());
    EXPECT_FALSE(G().IsRondom());
    EXPECT_FALSE(Sight().ActiveSelf());
    EXPECT_TRUE(G().objWanMeiMov->ActiveSelf()) << "every counted unit lit";
    Seconds(2.0f);
    EXPECT_FALSE(Sight().ActiveSelf()) << "no further hop";

    Launch();
    std::vector<cl::NodeRef> stars;
    std::vector<cl::Vec3> targets;
    ASSERT_TRUE(Until([&] {
        WatchStars(stars, targets);
        return Unit(core).CurrentUnitState() != unitCicleState::wait;
    }, 3.0f));
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_TRUE(SamePlace(targets[0], Unit(core).GetNode().LocalPosition()));
    EXPECT_TRUE(Until([&] { return G().CurrentGameState() == GameState::GameWin; }, 6.0f));
}

// Two launchers share one aim: both stars fly to the same unit, and the second, arriving after
// that unit has ended, starts it again.
TEST_F(RandomLauncherTest, TwoLaunchersShareOneAim) {
    // Child order: 0 the target, 1 launcher B, 2 (4,3), 3 the core, 4 launcher A, 5 (5,3),
    // 6 (5,4), 7 the first unit (up and right), 8 (6,3) (up, right, left), 9 (6,4).
    OpenBoard(MakeGrid({{0, 0, 1},
                        {3, 3, kLauncher},
                        {4, 3, 1}, {4, 4, kCore},
                        {5, 2, kLauncher}, {5, 3, 1}, {5, 4, 1},
                        {6, 2, 25}, {6, 3, 41}, {6, 4, 1}}));
    const int target = 0;
    Seconds(0.5f);
    ASSERT_EQ(G().RandomIndex(), target);
    ASSERT_TRUE(Unit(target).IsJH());

    const cl::Handle<UnitCicle> aimed(&Unit(target));
    const cl::Vec3 aimedAt{-360.0f, 658.0f, 0.0f};   // its cell (0, 0); the sway moves the unit now
    Launch();
    std::vector<cl::NodeRef> stars;
    std::vector<cl::Vec3> targets;
    std::vector<unitCicleState> states{aimed->CurrentUnitState()};
    ASSERT_TRUE(Until([&] {
        if (G().CurrentGameState() == GameState::GameWin || !aimed) return true;
        WatchStars(stars, targets);
        const unitCicleState s = aimed->CurrentUnitState();
        if (s != states.back()) states.push_back(s);
        return false;
    }, 10.0f));
    EXPECT_EQ(G().CurrentGameState(), GameState::GameWin);
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_TRUE(SamePlace(targets[0], aimedAt));
    EXPECT_TRUE(SamePlace(targets[1], aimedAt));
    // The core has ended before the second firing could end, so it stays in shoot.
    const std::vector<unitCicleState> expected{unitCicleState::wait, unitCicleState::shoot, unitCicleState::end,
                                               unitCicleState::shoot};
    EXPECT_EQ(states, expected) << "hit by the first star, ended, started again by the second";
}

// A launch before the aim's first hop of the run: the index left by an earlier, larger board
// names no unit here, so the star flies to the launcher's first candidate.
TEST_F(RandomLauncherTest, LaunchBeforeTheFirstHopAimsAtTheFirstCandidate) {
    // The first unit points left; one turn makes it point up at the launcher.
    OpenBoard(MakeGrid({{2, 2, kCore}, {5, 2, kLauncher}, {6, 2, 4}}));
    const int core = 0, first = 2;
    const cl::Vec3 coreAt = Unit(core).GetNode().LocalPosition();
    G().SetRandomIndexForTests(30);
    ASSERT_FALSE(G().IsRondom());
    TapNode(Unit(first).GetNode());
    Frames(1);
    ASSERT_TRUE(G().IsRondom()) << "the turn lit the launcher";
    Launch();
    ASSERT_EQ(G().CurrentGameState(), GameState::GameShoot);

    std::vector<cl::NodeRef> stars;
    std::vector<cl::Vec3> targets;
    ASSERT_TRUE(Until([&] {
        WatchStars(stars, targets);
        return G().CurrentGameState() == GameState::GameWin || G().CurrentGameState() == GameState::GameLose;
    }, 8.0f));
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(G().RandomIndex(), core);
    EXPECT_TRUE(SamePlace(targets[0], coreAt));
    EXPECT_EQ(G().CurrentGameState(), GameState::GameWin);
}

// A careless player: random taps, drags and keys anywhere on the canvas, on boards of every
// mechanism in both modes. Nothing may crash (the sanitizer build watches memory and undefined
// behaviour), every clip played must exist, and once launched a run must be decided.
#include "BoardPlay.h"

#include <string>

#include "platform/Random.h"
#include "platform/Scene.h"

namespace {

struct Case {
    int level;
    bool hard;
};

// Plain kinds, two-cell kinds with locks and badges, teleports, random launchers, mixed boards.
constexpr Case kCases[] = {{0, false}, {12, false}, {25, true},  {45, false},  {50, false},
                           {57, true}, {75, true},  {106, false}, {107, true}, {149, false}};

class RandomInput : public BoardPlay, public ::testing::WithParamInterface<Case> {};

// Anywhere below the header: its pause and help buttons lead to panels of their own, which a
// careless player would have to close again.
cl::Vec2 AnyPoint(cl::Random& r) { return {r.Range(-380.0f, 380.0f), r.Range(-660.0f, 520.0f)}; }

TEST_P(RandomInput, CarelessPlayNeverBreaksTheBoard)
{
    const Case c = GetParam();
    cl::Random r(static_cast<std::uint64_t>(c.level * 2 + (c.hard ? 1 : 0)) + 77u);
    for (int run = 0; run < 2; ++run) {
        Open(c.level, c.hard);
        const int units = G().UnitCount();
        ASSERT_GT(units, 0);
        for (int action = 0; action < 60 && !runner->decided; ++action) {
            const int kind = r.Range(0, 8);
            switch (kind) {
            case 0: case 1: case 2: {   // a unit, the way players mostly tap
                UnitCicle* u = G().UnitAtChild(r.Range(0, units));
                ASSERT_NE(u, nullptr);
                app.TapCanvas(TestApp::TapPoint(u->GetNode()));
                break;
            }
            case 3: app.TapCanvas(AnyPoint(r)); break;
            case 4: app.Drag(AnyPoint(r), AnyPoint(r), r.Range(1, 12)); break;
            case 5: app.Press(static_cast<cl::Key>(r.Range(0, static_cast<int>(cl::Key::Count)))); break;
            case 6: app.Drag(ButtonPoint(), AnyPoint(r), r.Range(1, 30)); break;   // press, slide off
            default: app.Step(r.Range(1, 20)); break;
            }
            // A launch among the gestures may end the run (and clear the board) within a later one.
            const GameState state = G().currentGameState;
            if (state == GameState::GameWin || state == GameState::GameLose) break;
            ASSERT_EQ(G().UnitCount(), units) << "level " << c.level << " run " << run << " action " << action
                                              << " (" << kind << ")";
        }
        const GameState state = G().currentGameState;
        if (state == GameState::GameWait) Launch();
        EXPECT_TRUE(RunToDecision()) << "level " << c.level << (c.hard ? " hard" : "") << " run " << run;
    }
    EXPECT_TRUE(app.GetScene().Clips().Missing().empty())
        << "unknown clip " << app.GetScene().Clips().Missing().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, RandomInput, ::testing::ValuesIn(kCases), [](const auto& info) {
    return "Level" + std::to_string(info.param.level) + (info.param.hard ? "Hard" : "Normal");
});

}  // namespace

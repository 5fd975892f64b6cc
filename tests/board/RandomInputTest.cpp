// A careless player: random taps, drags and keys anywhere on the canvas, the header's buttons
// (pause, settings, win help) and the panels they open, on boards of every mechanism in both
// modes, then the results panels' buttons back to the map or into the level again. Nothing may
// crash (the sanitizer build watches memory and undefined behaviour), every clip played must
// exist, and no run is left frozen: a paused run is resumed or quit, a launched run is decided,
// and the results panels lead back to the map.
#include "BoardPlay.h"

#include <functional>
#include <string>

#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "screens/UIManager.h"

namespace {

struct Case {
    int level;
    bool hard;
};

// Plain kinds, two-cell kinds with locks and badges, teleports, random launchers, mixed boards.
constexpr Case kCases[] = {{0, false}, {12, false}, {25, true},  {45, false},  {50, false},
                           {57, true}, {75, true},  {106, false}, {107, true}, {149, false}};

class RandomInput : public BoardPlay, public ::testing::WithParamInterface<Case> {};

// Anywhere below the header (its buttons have an action of their own).
cl::Vec2 AnyPoint(cl::Random& r) { return {r.Range(-380.0f, 380.0f), r.Range(-660.0f, 520.0f)}; }

UIStep Step() { return UIManager::GetInstance()->CurrentStep(); }

// Taps a button of a panel once it shows; false when it never does.
bool TapWhenShown(TestApp& app, const std::string& path)
{
    auto shown = [&] {
        const cl::Node* n = app.Find(path);
        return n && n->ActiveInHierarchy();
    };
    if (!shown() && !app.RunUntil(shown, 5.0f)) return false;
    app.TapCanvas(TestApp::TapPoint(*app.Find(path)));
    return true;
}

// Launches whenever the board waits (a running win help holds the launch until its hint is
// followed or times out) until the run is decided; false after `limit` seconds.
bool LaunchUntilDecided(TestApp& app, Game& g, cl::Vec2 button, const std::function<bool()>& decided,
                        float limit = 60.0f)
{
    for (float t = 0.0f; t < limit; t += 1.0f) {
        if (decided()) return true;
        if (g.CurrentGameState() == GameState::GameWait && Step() == UIStep::Game) app.TapCanvas(button);
        if (app.RunUntil(decided, 1.0f)) return true;
    }
    return decided();
}

TEST_P(RandomInput, CarelessPlayNeverBreaksTheBoard)
{
    const Case c = GetParam();
    cl::Random r(static_cast<std::uint64_t>(c.level * 2 + (c.hard ? 1 : 0)) + 77u);
    // The results panels open as in the game, so their buttons are played too.
    UIManager::GetInstance()->playsForProgress = true;
    for (int run = 0; run < 2; ++run) {
        Open(c.level, c.hard);
        const int units = G().UnitCount();
        ASSERT_GT(units, 0);
        for (int action = 0; action < 60 && !runner->decided; ++action) {
            // Quit through the pause panel by its key (Escape there): the run is over, its board
            // cleared, as after the quit tapped below.
            if (G().UnitCount() == 0) break;
            const int kind = r.Range(0, 9);
            const bool onBoard = Step() == UIStep::Game;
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
            case 7: {   // the header: pause, settings, win help
                cl::Node* header[3] = {G().buttonHelp, G().buttonSet, G().buttonWinHelp};
                app.TapCanvas(TestApp::TapPoint(*header[r.Range(0, 3)]));
                break;
            }
            default: app.Step(r.Range(1, 20)); break;
            }
            // On the pause panel: resume most times, sometimes quit to the map.
            if (onBoard && Step() == UIStep::Pause && r.Range(0, 4) != 0) {
                const bool quit = r.Range(0, 3) == 0;
                ASSERT_TRUE(TapWhenShown(app, quit ? "Canvas/PausePanel/btnYse" : "Canvas/PausePanel/btnNo"));
                if (quit) break;   // the run is over, its board cleared
            }
            // A key (back twice) may have left the board through the pause panel: the runner
            // hears of it in the next frame.
            if (!G().GetNode().ActiveSelf()) app.Step(1);
            // A launch among the gestures may end the run (and clear the board) within a later one.
            const GameState state = G().CurrentGameState();
            if (state == GameState::GameWin || state == GameState::GameLose || runner->decided) break;
            if (Step() != UIStep::Game) continue;
            ASSERT_EQ(G().UnitCount(), units) << "level " << c.level << " run " << run << " action " << action
                                              << " (" << kind << ")";
        }
        // Left on the pause panel: a careless player still gets out of it.
        if (Step() == UIStep::Pause) {
            ASSERT_TRUE(TapWhenShown(app, r.Range(0, 2) == 0 ? "Canvas/PausePanel/btnYse" : "Canvas/PausePanel/btnNo"));
        }
        EXPECT_TRUE(LaunchUntilDecided(app, G(), ButtonPoint(), [this] { return runner->decided; }))
            << "level " << c.level << (c.hard ? " hard" : "") << " run " << run;

        // The results: a restart plays the level again, then the panel leads back to the map.
        for (int round = 0; round < 3 && Step() != UIStep::SelectLevel; ++round) {
            const std::string step = std::to_string(static_cast<int>(Step()));
            app.TapCanvas(AnyPoint(r));   // a careless tap on the panel first
            if (Step() == UIStep::Win) {
                ASSERT_TRUE(TapWhenShown(app, "Canvas/WinPanel/btnOK")) << step;
            } else if (Step() == UIStep::Lose) {
                const bool restart = round == 0 && r.Range(0, 2) == 0;
                ASSERT_TRUE(TapWhenShown(app, restart ? "Canvas/LosePanel/btnRestart" : "Canvas/LosePanel/btnGoon"));
                if (restart) {
                    ASSERT_TRUE(app.RunUntil([] { return Step() == UIStep::Game; }, 3.0f));
                    app.RunFor(2.5f);   // the cloud leaves
                    EXPECT_TRUE(LaunchUntilDecided(app, G(), ButtonPoint(), [] {
                        return Step() == UIStep::Win || Step() == UIStep::Lose;
                    })) << "the restarted run is decided";
                    continue;
                }
            }
            EXPECT_TRUE(app.RunUntil([] { return Step() == UIStep::SelectLevel; }, 3.0f)) << "from step " << step;
        }
        EXPECT_EQ(Step(), UIStep::SelectLevel);
        app.RunFor(4.0f);
        EXPECT_FALSE(UIManager::GetInstance()->panelCloud->ActiveSelf()) << "the cloud has left";
    }
    EXPECT_TRUE(app.GetScene().Clips().Missing().empty())
        << "unknown clip " << app.GetScene().Clips().Missing().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, RandomInput, ::testing::ValuesIn(kCases), [](const auto& info) {
    return "Level" + std::to_string(info.param.level) + (info.param.hard ? "Hard" : "Normal");
});

}  // namespace

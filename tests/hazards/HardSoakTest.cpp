// Ten minutes of game time of a careless player on hard levels of every map page, hazards on:
// random taps on units, items, icons, the rod and anywhere, tools dragged anywhere, launches,
// slides and keys, adverts that pay out now and then. Nothing may crash or read out of bounds
// (the sanitizer build watches), every clip played must exist, stored counts never go below 0
// and every launched run is decided.
#include <chrono>
#include <cstdio>
#include <string>

#include "HazardPlay.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "screens/UIManager.h"

namespace {

constexpr float kSoakSeconds = 600.0f;
constexpr int kLevels[] = {0, 10, 20, 30, 44, 57, 75, 96, 108, 123, 137, 149};
constexpr Item kBar[] = {Item::Fan, Item::LightningRod, Item::StepPotion, Item::MagicWand, Item::Hammer};

cl::Vec2 AnyPoint(cl::Random& r) { return {r.Range(-380.0f, 380.0f), r.Range(-660.0f, 520.0f)}; }

} // namespace

TEST_F(HazardPlay, TenMinutesOfCarelessHardPlay)
{
    const auto wallStart = std::chrono::steady_clock::now();
    cl::Random r(20260615u);
    double played = 0.0;
    int runs = 0, launched = 0, adverts = 0;
    for (int round = 0; played < kSoakSeconds; ++round) {
        const int level = kLevels[static_cast<std::size_t>(round) % std::size(kLevels)];
        SCOPED_TRACE("level " + std::to_string(level) + " round " + std::to_string(round));
        const double runStart = app.GetScene().PreciseTime();
        Open(level, true);
        ++runs;
        const int units = G().UnitCount();
        for (int action = 0; action < 120 && !runner->decided; ++action) {
            switch (r.Range(0, 12)) {
            case 0: case 1: case 2:
                app.TapCanvas(TestApp::TapPoint(G().UnitAtChild(r.Range(0, units))->GetNode()));
                break;
            case 3: PressItem(kBar[r.Range(0, 5)]); break;
            case 4: {   // a tool out, dragged to a unit or anywhere
                cl::Node* tool = ToolIn(r.Range(0, 2) == 0 ? G().parentChuizi : G().parentMofabang);
                if (!tool) break;
                const cl::Vec2 to = r.Range(0, 2) == 0
                                        ? TestApp::TapPoint(G().UnitAtChild(r.Range(0, units))->GetNode())
                                        : AnyPoint(r);
                app.Drag(TestApp::TapPoint(*tool), to, r.Range(1, 15));
                break;
            }
            case 5:
                if (cl::Node* rod = Rod()) app.TapCanvas(TestApp::TapPoint(*rod));
                else app.TapCanvas(TestApp::TapPoint(Icon(kHazards[r.Range(0, kHazardCount)]).GetNode()));
                break;
            case 6:
                if (G().CurrentUseItemID() >= Item::Fan && r.Range(0, 3) == 0) {
                    G().UseItemAD();   // an advert that paid out
                    ++adverts;
                }
                break;
            case 7: app.TapCanvas(AnyPoint(r)); break;
            case 8: app.Drag(AnyPoint(r), AnyPoint(r), r.Range(1, 12)); break;
            case 9: app.TapCanvas(TestApp::TapPoint(*G().buttonJian)); break;
            case 10:
                if (r.Range(0, 6) == 0) {
                    Launch();
                    ++launched;
                }
                break;
            default: app.Step(r.Range(1, 90)); break;
            }
            const GameState state = G().CurrentGameState();
            if (state == GameState::GameWin || state == GameState::GameLose) break;
            ASSERT_EQ(G().UnitCount(), units);
            ASSERT_GE(G().NumBushuClick(), 0);
            for (Item item : kBar) ASSERT_GE(Held(item), 0) << "item " << static_cast<int>(item);
        }
        if (G().CurrentGameState() == GameState::GameWait) {
            app.RunFor(0.4f);   // a sliding item bar passes over the launch button
            Launch();
        }
        EXPECT_TRUE(RunToDecision()) << "state " << static_cast<int>(G().CurrentGameState()) << " step "
                                     << static_cast<int>(app.Screens()->CurrentStep()) << " wait " << G().ShootWaitTime();
        played += app.GetScene().PreciseTime() - runStart;
        // A player who runs short of items finds more at home.
        for (Item item : kBar)
            if (Held(item) == 0 && r.Range(0, 2) == 0) Held(item) = 3;
    }
    EXPECT_TRUE(app.GetScene().Clips().Missing().empty()) << "unknown clip " << app.GetScene().Clips().Missing().front();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("soak: %.0f s of game time, %d runs (%d launched by the player), %d adverts, %.1f s wall\n", played,
                runs, launched, adverts, wall);
}

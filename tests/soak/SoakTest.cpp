// Soak: a seeded random player from normal starts (a new player's and seasoned players'). It taps,
// drags and presses keys anywhere on the canvas and now and then presses a button on screen, so it
// reaches whatever screens the game has, and in between plays level runs on the board (random
// levels, both modes). Every frame the invariants are checked:
//   energy, coins, stars and item counts are not negative; every index is in range;
//   exactly one screen step is current and its screen is shown (or the view or cloud that stands
//   in for the map);
//   each save leaves the store equal to the progress record for every key it wrote;
//   the scene holds the same number of nodes after every decided level run (no node leak).
// CHAINLIGHT_SOAK_FRAMES sets the length (36000 frames, ten minutes of game time, by default),
// CHAINLIGHT_SOAK_SEED the seed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TestApp.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/headless/MemoryStore.h"
#include "scene/LevelRunner.h"
#include "scene/SceneBuilder.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

long long EnvNumber(const char* name, long long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoll(v) : fallback;
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// The progress store of the soak: a memory store that checks, at every flush, that each key
// written since the last flush holds what the progress record holds now.
class CheckedStore final : public cl::KeyValueStore {
public:
    explicit CheckedStore(const cl::Clock& clock) : clock_(clock) {}
    int GetInt(const std::string& key, int d) const override { return inner_.GetInt(key, d); }
    std::string GetString(const std::string& key, const std::string& d) const override { return inner_.GetString(key, d); }
    bool HasKey(const std::string& key) const override { return inner_.HasKey(key); }
    void SetInt(const std::string& key, int value) override { written_.insert(key); inner_.SetInt(key, value); }
    void SetString(const std::string& key, const std::string& value) override {
        written_.insert(key);
        inner_.SetString(key, value);
    }
    void DeleteKey(const std::string& key) override { written_.insert(key); inner_.DeleteKey(key); }
    bool Flush() override {
        ++saves;
        // The record as it stands, written into a scratch store.
        cl::MemoryStore now;
        LocalData::Bind(now, clock_);
        LocalData& d = LocalData::GetInstance();
        const int hour = d.saveHour, minute = d.saveMinu;
        d.SaveLocalData();
        now.SetInt("saveHour", hour);
        now.SetInt("saveMinu", minute);
        LocalData::Bind(*this, clock_);
        for (const std::string& key : written_) {
            const auto mine = inner_.Values().find(key);
            const auto record = now.Values().find(key);
            if (record == now.Values().end() || mine == inner_.Values().end() || !(mine->second == record->second))
                ++mismatches;
        }
        written_.clear();
        return inner_.Flush();
    }

    int saves = 0;
    int mismatches = 0;

private:
    const cl::Clock& clock_;
    cl::MemoryStore inner_;
    std::set<std::string> written_;
};

struct Figures {
    long long frames = 0;
    int segments = 0;
    int levelRuns = 0;
    int decidedRuns = 0;
    int wins = 0;
    int saves = 0;
    std::set<int> steps;
    std::set<std::string> overlays;   // the map's overlays seen open
};

class Player {
public:
    // An aiming player now and then presses one of the buttons on screen, as a player aims at
    // them; the others press wherever they happen to.
    Player(TestApp& app, cl::Random& random, Figures& figures, bool aims = false)
        : app_(app), r_(random), f_(figures), aims_(aims) {}

    // One random gesture; the frames it takes.
    int Act() {
        const cl::Vec2 at = RandomPoint();
        switch (r_.Range(0, 20)) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
            app_.TapCanvas(at);
            return 2;
        case 8: case 9: case 10: {
            const int frames = r_.Range(2, 20);
            app_.Drag(at, RandomPoint(), frames);
            return frames + 2;
        }
        case 11: case 12:
            app_.Press(static_cast<cl::Key>(r_.Range(0, static_cast<int>(cl::Key::Count))));
            return 1;
        case 13: case 14: {
            if (!aims_) break;
            std::vector<const cl::Node*> buttons;
            for (std::size_t i = 0; i < app_.GetScene().RootCount(); ++i) Buttons(app_.GetScene().GetRoot(i), buttons);
            if (buttons.empty()) break;
            app_.TapCanvas(TestApp::TapPoint(*buttons[static_cast<std::size_t>(r_.Range(0, static_cast<int>(buttons.size())))]));
            return 2;
        }
        default: break;
        }
        const int frames = r_.Range(1, 90);
        app_.Step(frames);
        return frames;
    }

private:
    static void Buttons(const cl::Node& node, std::vector<const cl::Node*>& out) {
        if (!node.ActiveInHierarchy()) return;
        if (const cl::PointerTarget* t = node.GetPointerTarget(); t && t->raycastTarget && (t->onClick || t->onPointerDown))
            out.push_back(&node);
        for (std::size_t i = 0; i < node.ChildCount(); ++i) Buttons(node.GetChild(i), out);
    }
    cl::Vec2 RandomPoint() {
        return {static_cast<float>(r_.Range(-360, 361)), static_cast<float>(r_.Range(-640, 641))};
    }
    TestApp& app_;
    cl::Random& r_;
    Figures& f_;
    bool aims_;
};

std::size_t CountNodes(const cl::Node& node) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) n += CountNodes(node.GetChild(i));
    return n;
}

std::size_t CountNodes(cl::Scene& scene) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) n += CountNodes(scene.GetRoot(i));
    return n;
}

// Node counts of the scene's subtrees down to `depth`, by path: where two counts differ, these
// name the part that grew or shrank.
void CountSubtrees(const cl::Node& node, const std::string& prefix, int depth, std::map<std::string, std::size_t>& out) {
    const std::string path = prefix + "/" + node.Name();
    out[path] += CountNodes(node);
    if (depth == 0) return;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CountSubtrees(node.GetChild(i), path, depth - 1, out);
}

std::map<std::string, std::size_t> Subtrees(cl::Scene& scene) {
    std::map<std::string, std::size_t> out;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) CountSubtrees(scene.GetRoot(i), "", 4, out);
    return out;
}

std::string SubtreeChanges(const std::map<std::string, std::size_t>& before, const std::map<std::string, std::size_t>& after) {
    std::string out;
    for (const auto& [path, n] : after) {
        const auto it = before.find(path);
        const std::size_t was = it == before.end() ? 0 : it->second;
        if (n != was) out += " " + path + " " + std::to_string(was) + "→" + std::to_string(n) + ";";
    }
    return out;
}

// The names of the screens shown on the canvas, for a failure message.
std::string ShownScreens(const UIManager& ui) {
    std::string out;
    if (const cl::Node* canvas = ui.selectLevel->Parent())
        for (std::size_t i = 0; i < canvas->ChildCount(); ++i)
            if (canvas->GetChild(i).ActiveSelf()) out += " " + canvas->GetChild(i).Name();
    return out;
}

// The invariants of one frame; the first broken one, or "".
std::string Broken() {
    const LocalData& d = LocalData::GetInstance();
    if (d.ATP < 0) return "negative energy";
    if (d.coin < 0 || d.starNum < 0 || d.starEatNum < 0) return "a negative count";
    for (int n : d.itemNum)
        if (n < 0) return "a negative item count";
    for (int slot : d.itemDownData)
        if (slot < -1 || slot > 6) return "a drop slot holds no item id";
    if (d.maxOpenLevel < 1 || d.maxOpenLevel > LocalData::MAXLEVELNUM) return "open level out of range";
    if (d.curLevelHard < 1 || d.curLevelHard > LocalData::MAXLEVELNUM + 1) return "hard level out of range";
    const GameController& gc = GameController::GetInstance();
    if (gc.currentLevel < 0 || gc.currentLevel >= LocalData::MAXLEVELNUM) return "level index out of range";
    if (gc.curModel != 0 && gc.curModel != 1) return "mode out of range";
    if (gc.playPage < 0 || gc.playPage > 14) return "map page out of range";
    const UIManager* ui = UIManager::GetInstance();
    if (!ui) return "no screen manager";
    const int step = static_cast<int>(ui->CurrentStep());
    if (step < 0 || step > static_cast<int>(UIStep::Shop)) return "screen step out of range";
    const cl::Node* screens[] = {ui->startMenu, ui->exitPanel, ui->selectLevel, ui->tipsPanel, ui->game,
                                 ui->pausePanel, ui->winPanel, ui->losePanel, ui->shopPanel};
    // The level tool shows a decided run as the step Win or Lose without its panel.
    const bool toolResult = !ui->playsForProgress && (ui->CurrentStep() == UIStep::Win || ui->CurrentStep() == UIStep::Lose);
    // The map's step stays current while the home or the book shows in the map's place, and while
    // the cloud covers the map being swapped for a board.
    const auto shown = [](const cl::Node* n) { return n && n->ActiveInHierarchy(); };
    const bool mapOverlay = ui->CurrentStep() == UIStep::SelectLevel && (shown(ui->viewHome) || shown(ui->viewBook));
    const bool mapGivenWay = mapOverlay || (ui->CurrentStep() == UIStep::SelectLevel && shown(ui->panelCloud));
    if (const cl::Node* current = screens[step]; current && !current->ActiveInHierarchy() && !toolResult && !mapGivenWay)
        return "the screen of the current step " + std::to_string(step) + " is hidden (shown:" + ShownScreens(*ui) + ")";
    if (mapOverlay && ui->selectLevel->ActiveSelf()) return "an overlay and the map it replaces are both shown";
    return "";
}

class Soak {
public:
    Soak(long long frames, std::uint64_t seed) : limit_(frames), random_(seed) {}

    void Run() {
        while (f.frames < limit_ && failure.empty()) {
            // Alternate: a normal start played at random, then a session of level runs.
            if (f.segments % 2 == 0) NormalStart(std::min<long long>(3600, limit_ - f.frames));
            else LevelRuns(std::min<long long>(14400, limit_ - f.frames));
            ++f.segments;
        }
    }

    Figures f;
    std::string failure;

private:
    TestApp::Options Options() {
        TestApp::Options o;
        o.seed = random_.NextU32();
        return o;
    }

    // Plays `frames` frames (at least); checks the invariants after every one.
    bool Play(Player& player, long long frames, const std::function<void()>& perFrame = {}) {
        for (long long played = 0; played < frames && failure.empty();) {
            const int took = player.Act();
            played += took;
            f.frames += took;
            if (perFrame) perFrame();
            if (const std::string why = Broken(); !why.empty()) failure = why + " at frame " + std::to_string(f.frames);
            if (UIManager* ui = UIManager::GetInstance()) {
                f.steps.insert(static_cast<int>(ui->CurrentStep()));
                const std::pair<const cl::Node*, const char*> overlays[] = {
                    {ui->viewHome, "home"}, {ui->viewBook, "book"}, {ui->viewPin, "gallery"}};
                for (const auto& [root, name] : overlays)
                    if (root && root->ActiveSelf()) f.overlays.insert(name);
                if (standIn_ && standIn_->ActiveSelf()) f.overlays.insert("advert");
            }
        }
        return failure.empty();
    }

    void Check(const CheckedStore& store) {
        f.saves += store.saves;
        if (store.mismatches > 0 && failure.empty())
            failure = std::to_string(store.mismatches) + " saved keys differ from the progress record";
    }

    // The game scene with its progress in `store`: a normal start, or opened on a level.
    std::unique_ptr<TestApp> Start(CheckedStore& store, const cl::Clock& clock, const GameSceneOptions& opening = {},
                                   GameScene* built = nullptr) {
        return std::make_unique<TestApp>(
            [&store, &clock, opening, built](cl::Scene& scene) {
                LocalData::Bind(store, clock);
                SceneBuilder::Build("Game", scene, opening, built);
            },
            Options());
    }

    // Short normal starts one after another, by an aiming player: a new player's, then seasoned
    // players' (whose progress opens the home and the book).
    void NormalStart(long long frames) {
        for (long long played = 0; played < frames && failure.empty(); ++starts_) {
            cl::FixedClock clock(cl::LocalDateTime{2026, 12, 22, 10, 30, 0});
            CheckedStore store(clock);
            if (starts_ % 3 != 0) {
                store.SetInt("max level", random_.Range(2, 151));
                store.SetInt("starNum", random_.Range(0, 60));
                store.SetInt("starEatNum", random_.Range(0, 120));
                for (int i = 0; i < 150; i += 3) store.SetInt("zhihuiNumNormal" + std::to_string(i), random_.Range(30, 101));
            }
            const std::unique_ptr<TestApp> app = Start(store, clock);
            // Adverts play as on the desktop: loading, the advert card with its skip button, the answer.
            app->Host().UseStandIn(true);
            standIn_ = app->Find("Canvas/ViewStandInAd");
            Player player(*app, random_, f, true);
            const long long before = f.frames;
            Play(player, std::min<long long>(1200, frames - played));
            played += f.frames - before;
            standIn_ = nullptr;
            Check(store);
        }
    }

    void LevelRuns(long long frames) {
        cl::FixedClock clock(cl::LocalDateTime{2026, 12, 22, 10, 30, 0});
        CheckedStore store(clock);
        GameSceneOptions opening;
        opening.level = random_.Range(0, 150);
        opening.hard = random_.Range(0, 2) == 1;
        GameScene built;
        const std::unique_ptr<TestApp> started = Start(store, clock, opening, &built);
        TestApp& app = *started;
        LevelRunner& runner = *built.runner;
        app.Step(1);
        ++f.levelRuns;
        Player player(app, random_, f);
        long long runStarted = f.frames, decidedAt = -1;
        std::size_t baseline = 0;
        std::map<std::string, std::size_t> baselineParts;
        Play(player, frames, [&] {
            if (runner.decided && decidedAt < 0) decidedAt = f.frames;
            const bool settled = decidedAt >= 0 && f.frames - decidedAt >= 90;
            const bool stale = f.frames - runStarted >= 90 * 60;   // a run nobody finishes
            if (!settled && !stale) return;
            if (settled) {
                ++f.decidedRuns;
                f.wins += runner.won ? 1 : 0;
                // The player may have started another level since (a run quit to the map, then a
                // level button): its board is no leak, and this run is not measured.
                const GameState state = Game::GetInstance()->currentGameState;
                const bool anotherRun = state == GameState::GameWait || state == GameState::GameShoot;
                const std::size_t nodes = CountNodes(app.GetScene());
                if (!anotherRun && baseline == 0) {
                    baseline = nodes;
                    baselineParts = Subtrees(app.GetScene());
                } else if (!anotherRun && nodes != baseline && failure.empty()) {
                    failure = "the scene holds " + std::to_string(nodes) + " nodes after a level run, " +
                              std::to_string(baseline) + " after the first:" + SubtreeChanges(baselineParts, Subtrees(app.GetScene()));
                }
            }
            runner.level = random_.Range(0, 150);
            runner.hard = random_.Range(0, 2) == 1;
            runner.Open();
            ++f.levelRuns;
            runStarted = f.frames;
            decidedAt = -1;
        });
        Check(store);
    }

    long long limit_;
    cl::Random random_;
    int starts_ = 0;
    const cl::Node* standIn_ = nullptr;   // the stand-in advert card of the normal start under way
};

TEST(Soak, RandomPlayKeepsEveryInvariant) {
    const long long frames = EnvNumber("CHAINLIGHT_SOAK_FRAMES", 36000);
    const auto seed = static_cast<std::uint64_t>(EnvNumber("CHAINLIGHT_SOAK_SEED", 20261222));
    cl::SetLogMuted(true);
    const long startKb = ResidentKb();
    const auto start = std::chrono::steady_clock::now();
    Soak soak(frames, seed);
    soak.Run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cl::SetLogMuted(false);
    std::string steps;
    for (int s : soak.f.steps) steps.append(steps.empty() ? "" : ",").append(std::to_string(s));
    std::string overlays;
    for (const std::string& o : soak.f.overlays) overlays.append(overlays.empty() ? "" : ",").append(o);
    std::printf("soak: seed %llu, %lld frames (%.1f min of game time) in %.1f s; %d segments, %d level runs "
                "(%d decided, %d won), %d saves checked, screen steps reached {%s}, overlays opened {%s}; "
                "resident %ld kB at start, %ld kB at end\n",
                static_cast<unsigned long long>(seed), soak.f.frames, static_cast<double>(soak.f.frames) / 3600.0,
                seconds, soak.f.segments, soak.f.levelRuns, soak.f.decidedRuns, soak.f.wins, soak.f.saves,
                steps.c_str(), overlays.c_str(), startKb, ResidentKb());
    EXPECT_EQ(soak.failure, "");
    EXPECT_GE(soak.f.frames, frames);
    EXPECT_GT(soak.f.decidedRuns, 0) << "no level run was decided";
}

} // namespace

// Soak: a seeded random player from normal starts, on stores from a new player's to one with every
// level passed in both modes. It plays by pointer, by keys with the key navigation on, or by a game
// controller's buttons (SDL's events, as the desktop translates them), and now and then presses a
// button on screen, so it reaches whatever screens the game has; in between it plays level runs on
// the board (random levels, both modes). Every frame the invariants are checked:
//   energy, coins, stars and item counts are not negative; every index is in range;
//   exactly one screen step is current and its screen is shown (or the view or cloud that stands
//   in for the map);
//   the key focus is a position of the table, and the button the pointer marks is alive and shown
//   (from the frame after a screen closes under it);
//   each save leaves the store equal to the progress record for every key it wrote;
//   the scene holds the same number of nodes after every decided level run (no node leak).
// Each run (a normal start, a series of level runs) prints the screens it reached.
// CHAINLIGHT_SOAK_FRAMES sets the length (36000 frames, ten minutes of game time, by default),
// CHAINLIGHT_SOAK_SEED the seed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "TestApp.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/headless/MemoryStore.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StartGamePanel.h"
#include "scene/LevelRunner.h"
#include "scene/SceneBuilder.h"
#include "screens/SettingPanel.h"
#include "screens/UIManager.h"
#include "screens/UISelect.h"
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
    int keys = 0;          // keys pressed, controller buttons included
    int buttons = 0;       // controller and joystick buttons sent through SDL's events
    std::set<std::string> screens;   // every screen reached, over all runs
    std::vector<std::string> runs;   // per run: how it played and the screens it reached
};

// How a player gives input.
enum class Input { Pointer, Keys, Controller };
const char* InputName(Input input) {
    switch (input) {
    case Input::Pointer: return "pointer";
    case Input::Keys: return "keys";
    case Input::Controller: return "controller";
    }
    return "?";
}

// A game controller's buttons as SDL delivers them, turned into keys by the desktop's own
// translation (a controller's A, B, Back, Start and pad; a plain joystick's first button).
class Controller {
public:
    // The key the next random button gives, or Key::Count for a button the game ignores.
    cl::Key Button(cl::Random& r) {
        SDL_Event e{};
        if (r.Range(0, 8) == 0) {
            e.type = SDL_JOYBUTTONDOWN;
            e.jbutton.button = static_cast<Uint8>(r.Range(0, 4));
        } else {
            e.type = SDL_CONTROLLERBUTTONDOWN;
            e.cbutton.button = static_cast<Uint8>(r.Range(0, SDL_CONTROLLER_BUTTON_MAX));
        }
        const cl::SdlInput::Input in = input_.Translate(e);
        return in.kind == cl::SdlInput::Input::Kind::KeyDown ? in.key : cl::Key::Count;
    }

private:
    cl::SdlWindow window_;   // never opened: buttons need none
    cl::SdlInput input_{window_};
};

class Player {
public:
    // An aiming player now and then presses one of the buttons on screen, as a player aims at
    // them; the others press wherever they happen to. A player by keys or controller mostly
    // walks the focus and confirms, and now and then taps a button (a panel only a tap closes).
    Player(TestApp& app, cl::Random& random, Figures& figures, bool aims = false, Input input = Input::Pointer,
           Controller* controller = nullptr)
        : app_(app), r_(random), f_(figures), aims_(aims), input_(input), controller_(controller) {}

    // One random gesture; the frames it takes.
    int Act() {
        // By keys or controller: two gestures in three are keys, the third a tap aimed at a button.
        if (input_ != Input::Pointer && r_.Range(0, 3) != 0) return PressAKey();
        const cl::Vec2 at = RandomPoint();
        switch (input_ != Input::Pointer ? 13 : r_.Range(0, 20)) {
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
            ++f_.keys;
            return 1;
        case 13: case 14: {
            if (!aims_) break;
            std::vector<const cl::Node*> buttons;
            for (std::size_t i = 0; i < app_.GetScene().RootCount(); ++i) Buttons(app_.GetScene().GetRoot(i), buttons);
            // Only what a tap would reach: a button under a panel or off the screen (a strip's
            // cards scrolled aside) is not aimed at.
            std::erase_if(buttons, [this](const cl::Node* b) {
                const cl::Vec2 at = TestApp::TapPoint(*b);
                if (std::abs(at.x) > 360.0f || std::abs(at.y) > 640.0f) return true;
                const cl::Node* hit = app_.GetScene().Raycast(at);
                return !hit || !(hit == b || hit->IsDescendantOf(*b));
            });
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
    // A key (or a controller's button), then a few frames for what it set off.
    int PressAKey() {
        cl::Key key = cl::Key::Count;
        if (input_ == Input::Controller) {
            key = controller_->Button(r_);
            ++f_.buttons;
        } else {
            // Mostly the arrows, then confirm and back, and the board's own keys (turn, launch,
            // the item bar).
            static constexpr cl::Key keys[] = {cl::Key::Left,  cl::Key::Right, cl::Key::Up,     cl::Key::Down,
                                               cl::Key::Left,  cl::Key::Right, cl::Key::Up,     cl::Key::Down,
                                               cl::Key::Enter, cl::Key::P,     cl::Key::JoyButton0, cl::Key::Escape,
                                               cl::Key::Space, cl::Key::L,     cl::Key::Digit1, cl::Key::Digit5};
            key = keys[r_.Range(0, static_cast<int>(std::size(keys)))];
        }
        if (key != cl::Key::Count) {
            app_.Press(key);
            ++f_.keys;
        }
        const int frames = r_.Range(1, 30);
        app_.Step(frames);
        // The launch's key is held a while and let go (a controller's shoulder button too).
        if (key == cl::Key::L) {
            app_.Release(key);
            return frames + 2;
        }
        return frames + 1;
    }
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
    Input input_;
    Controller* controller_;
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
    if (const UISelect* keys = ui->hand; keys && keys->On() &&
                                         (keys->currentButtonIndex < 0 || keys->currentButtonIndex >= static_cast<int>(keys->allButton.size())))
        return "key focus out of the table";
    return "";
}

// The key pointer shows on a button that is gone or hidden. A screen that closes after the key
// navigation's update in its frame (at the end of a transition) takes the pointer along in the
// next frame, so this holds only when it lasts two frames.
bool PointerOnNothing() {
    const UIManager* ui = UIManager::GetInstance();
    const UISelect* keys = ui ? ui->hand : nullptr;
    if (!keys || !keys->On() || !keys->hand->ActiveInHierarchy()) return false;
    const cl::Node* focused = keys->Focused();
    return !focused || !focused->ActiveInHierarchy();
}

const char* StepName(UIStep step) {
    static constexpr const char* names[] = {"start menu", "exit panel", "map", "tip", "board",
                                            "pause", "win panel", "lose panel", "shop"};
    const int i = static_cast<int>(step);
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "?";
}

// The screens shown now: the current step's, and the map's panels and the views that replace it.
void ScreensShown(TestApp& app, const cl::Node* standIn, std::set<std::string>& out) {
    UIManager* ui = UIManager::GetInstance();
    if (!ui) return;
    out.insert(StepName(ui->CurrentStep()));
    const auto shown = [](const cl::Node* n) { return n && n->ActiveInHierarchy(); };
    const std::pair<const cl::Node*, const char*> views[] = {
        {ui->viewHome, "home"}, {ui->viewBook, "book"}, {ui->viewPin, "gallery"}, {standIn, "advert"}};
    for (const auto& [node, name] : views)
        if (node && node->ActiveSelf()) out.insert(name);
    if (const cl::Node* node = app.Find("Canvas/SelectLevel"))
        if (const SelectLevel* map = node->GetBehaviour<SelectLevel>()) {
            if (map->panelSet && shown(&map->panelSet->GetNode())) out.insert("settings");
            if (map->panelStartGame && shown(&map->panelStartGame->GetNode())) out.insert("start panel");
            if (shown(map->panelZhihui)) out.insert("wisdom meter");
            if (shown(map->imgR0)) out.insert("chapter strip");
        }
    if (const cl::Node* daily = app.Find("Canvas/panelDaily"); daily && daily->ActiveInHierarchy()) out.insert("daily panel");
    if (const Game* board = app.Board(); board && board->OwnRun() && ui->CurrentStep() == UIStep::Game)
        out.insert("daily board");
    if (ui->hand && ui->hand->On() && shown(ui->hand->hand)) {
        if (ui->CurrentStep() == UIStep::SelectLevel) out.insert("map by keys");
        else out.insert(std::string(StepName(ui->CurrentStep())) + " by keys");
    }
}

std::string Joined(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out.append(out.empty() ? "" : ", ").append(n);
    return out;
}

class Soak {
public:
    Soak(long long frames, std::uint64_t seed) : limit_(frames), random_(seed) {}

    void Run() {
        while (f.frames < limit_ && failure.empty()) {
            // Alternate: six normal starts played at random, then a series of level runs.
            if (f.segments % 2 == 0) NormalStart(std::min<long long>(7200, limit_ - f.frames));
            else LevelRuns(std::min<long long>(10800, limit_ - f.frames));
            ++f.segments;
        }
    }

    Figures f;
    std::string failure;

private:
    TestApp::Options Options(int handleType) {
        TestApp::Options o;
        o.seed = random_.NextU32();
        o.handleType = handleType;
        return o;
    }

    // Plays `frames` frames (at least); checks the invariants after every one and notes the
    // screens shown in `seen`.
    bool Play(TestApp& app, Player& player, long long frames, std::set<std::string>& seen,
              const std::function<void()>& perFrame = {}) {
        for (long long played = 0; played < frames && failure.empty();) {
            const int took = player.Act();
            played += took;
            f.frames += took;
            if (perFrame) perFrame();
            if (const std::string why = Broken(); !why.empty()) failure = why + " at frame " + std::to_string(f.frames);
            if (PointerOnNothing()) {
                app.Step(1);
                ++f.frames;
                if (PointerOnNothing() && failure.empty())
                    failure = "the key pointer marks a button that is gone or hidden at frame " + std::to_string(f.frames);
            }
            ScreensShown(app, standIn_, seen);
        }
        f.screens.insert(seen.begin(), seen.end());
        return failure.empty();
    }

    void Check(const CheckedStore& store) {
        f.saves += store.saves;
        if (store.mismatches > 0 && failure.empty())
            failure = std::to_string(store.mismatches) + " saved keys differ from the progress record";
    }

    // The game scene with its progress in `store`: a normal start, or opened on a level.
    std::unique_ptr<TestApp> Start(CheckedStore& store, const cl::Clock& clock, GameSceneOptions opening,
                                   GameScene* built = nullptr) {
        const int handleType = opening.handleType;
        return std::make_unique<TestApp>(
            [&store, &clock, opening, built](cl::Scene& scene) {
                LocalData::Bind(store, clock);
                SceneBuilder::Build("Game", scene, opening, built);
            },
            Options(handleType));
    }

    // The progress a normal start begins from: a new player's, a player part of the way, or one
    // who has passed every level in both modes (every page open, the mode switch everywhere).
    static constexpr const char* StoreNames[] = {"new player", "part of the way", "every level passed"};
    void Progress(int kind, CheckedStore& store) {
        if (kind == 1) {
            store.SetInt("max level", random_.Range(2, 151));
            store.SetInt("starNum", random_.Range(0, 60));
            store.SetInt("starEatNum", random_.Range(0, 120));
            for (int i = 0; i < 150; i += 3) store.SetInt("zhihuiNumNormal" + std::to_string(i), random_.Range(30, 101));
        } else if (kind == 2) {
            store.SetInt("max level", 150);
            store.SetInt("curLevelHard", 151);
            store.SetInt("starNum", 500);
            store.SetInt("starEatNum", random_.Range(0, 120));
            for (int i = 0; i < 150; ++i)
                for (const char* array : {"levelWmState", "levelWmStateHard", "zhihuiNumNormal", "zhihuiNumHard"})
                    store.SetInt(array + std::to_string(i), std::string(array).rfind("zhihui", 0) == 0 ? 100 : 1);
        }
    }

    // Short normal starts one after another, by an aiming player: each input (pointer, keys,
    // controller) on each kind of progress in turn.
    void NormalStart(long long frames) {
        for (long long played = 0; played < frames && failure.empty(); ++starts_) {
            const Input input = static_cast<Input>(starts_ % 3);
            const int kind = (starts_ / 3) % 3;
            cl::FixedClock clock(cl::LocalDateTime{2026, 12, 22, 10, 30, 0});
            CheckedStore store(clock);
            Progress(kind, store);
            GameSceneOptions opening;
            opening.handleType = input == Input::Pointer ? 0 : 1;
            const std::unique_ptr<TestApp> app = Start(store, clock, opening);
            // Adverts play as on the desktop: loading, the advert card with its skip button, the answer.
            app->Host().UseStandIn(true);
            standIn_ = app->Find("Canvas/ViewStandInAd");
            Player player(*app, random_, f, true, input, &controller_);
            const long long before = f.frames;
            std::set<std::string> seen;
            Play(*app, player, std::min<long long>(1200, frames - played), seen);
            played += f.frames - before;
            standIn_ = nullptr;
            Check(store);
            f.runs.push_back("normal start " + std::to_string(starts_ + 1) + " (" + InputName(input) + ", " +
                             StoreNames[kind] + "): " + Joined(seen));
        }
    }

    // Level runs one after another by a pointer player who also presses keys, every other series
    // with the key navigation on (the pause, win and lose panels by its focus; the board has keys
    // of its own).
    void LevelRuns(long long frames) {
        cl::FixedClock clock(cl::LocalDateTime{2026, 12, 22, 10, 30, 0});
        CheckedStore store(clock);
        GameSceneOptions opening;
        opening.level = random_.Range(0, 150);
        opening.hard = random_.Range(0, 2) == 1;
        const bool keys = series_++ % 2 == 1;
        opening.handleType = keys ? 1 : 0;
        GameScene built;
        const std::unique_ptr<TestApp> started = Start(store, clock, opening, &built);
        TestApp& app = *started;
        LevelRunner& runner = *built.runner;
        app.Step(1);
        ++f.levelRuns;
        const int runsBefore = f.levelRuns - 1;
        Player player(app, random_, f);
        std::set<std::string> seen;
        long long runStarted = f.frames, decidedAt = -1;
        std::size_t baseline = 0;
        std::map<std::string, std::size_t> baselineParts;
        Play(app, player, frames, seen, [&] {
            if (runner.decided && decidedAt < 0) decidedAt = f.frames;
            const bool settled = decidedAt >= 0 && f.frames - decidedAt >= 90;
            const bool stale = f.frames - runStarted >= 90 * 60;   // a run nobody finishes
            if (!settled && !stale) return;
            if (settled) {
                ++f.decidedRuns;
                f.wins += runner.won ? 1 : 0;
                // The player may have started another level since (a run quit to the map, then a
                // level button): its board is no leak, and this run is not measured.
                const GameState state = Game::GetInstance()->CurrentGameState();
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
        f.runs.push_back("level runs " + std::to_string(series_) + " (" + (keys ? "keys on, " : "") +
                         std::to_string(f.levelRuns - runsBefore) + " runs): " + Joined(seen));
    }

    long long limit_;
    cl::Random random_;
    int starts_ = 0;
    int series_ = 0;
    Controller controller_;
    const cl::Node* standIn_ = nullptr;   // the stand-in advert card of the normal start under way
};

TEST(Soak, RandomPlayKeepsEveryInvariant) {
    const long long frames = EnvNumber("CHAINLIGHT_SOAK_FRAMES", 36000);
    const auto seed = static_cast<std::uint64_t>(EnvNumber("CHAINLIGHT_SOAK_SEED", 20261224));
    cl::SetLogMuted(true);
    const long startKb = ResidentKb();
    const auto start = std::chrono::steady_clock::now();
    Soak soak(frames, seed);
    soak.Run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cl::SetLogMuted(false);
    std::printf("soak: seed %llu, %lld frames (%.1f min of game time) in %.1f s; %d segments, %d level runs "
                "(%d decided, %d won), %d saves checked, %d keys pressed (%d of them controller buttons); "
                "resident %ld kB at start, %ld kB at end\n",
                static_cast<unsigned long long>(seed), soak.f.frames, static_cast<double>(soak.f.frames) / 3600.0,
                seconds, soak.f.segments, soak.f.levelRuns, soak.f.decidedRuns, soak.f.wins, soak.f.saves, soak.f.keys,
                soak.f.buttons, startKb, ResidentKb());
    for (const std::string& run : soak.f.runs) std::printf("  %s\n", run.c_str());
    std::printf("screens reached: %s\n", Joined(soak.f.screens).c_str());
    EXPECT_EQ(soak.failure, "");
    EXPECT_GE(soak.f.frames, frames);
    EXPECT_GT(soak.f.decidedRuns, 0) << "no level run was decided";
    for (const char* screen : {"map by keys", "settings", "board", "pause"})
        EXPECT_EQ(soak.f.screens.count(screen), 1u) << "the soak never reached the " << screen;
}

} // namespace

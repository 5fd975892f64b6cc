// Plays the sessions the contact sheets are made of on the headless game, started as the program
// starts (the logo scene, then the game scene), by taps only, and writes each as a recording the
// program replays frame for frame (scripts/contact-sheets.sh):
//   look_sessions OUTDIR
// A recording's comment lines say what the replay needs besides its input: the progress it starts
// from (# store TYPE VALUE KEY, as the progress record saves it), the local time it starts at
// (# clock), and the moments to capture (# capture SECONDS NAME). Exit status 0 only when every
// session reached every screen it captures.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "TestApp.h"
#include "app/InputRecording.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "book/ButtonBookSign.h"
#include "book/ViewBook.h"
#include "book/ViewBookShow.h"
#include "gallery/ViewPin.h"
#include "home/ViewHome.h"
#include "levelmap/ButtonLevel.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StartGamePanel.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "results/LosePanel.h"
#include "results/WinLastPanel.h"
#include "results/WinPanel.h"
#include "screens/SettingPanel.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

struct Capture {
    double seconds;
    std::string name;
};

// One session: the headless game, what it was fed, what to capture.
class Session {
public:
    Session(std::uint64_t seed, int hour, std::string args, const std::function<void(LocalData&)>& progress)
        : seed_(seed), hour_(hour), args_(std::move(args)) {
        TestApp::Options o;
        o.scene = "Logo";
        o.seed = seed;
        o.now = {2026, 6, 15, hour, 0, 0};
        o.mute = true;
        app_ = std::make_unique<TestApp>(o);
        // The progress the session starts from, saved as the game saves it: the game scene reads
        // it when it is built, after the logo.
        LocalData& ld = LocalData::GetInstance();
        progress(ld);
        ld.SaveLocalData();
        store_ = app_->Store().Values();
        rec_.seed = seed;
    }

    TestApp& App() { return *app_; }
    UIManager& UI() { return *app_->Screens(); }
    SelectLevel& Map() { return *app_->Find("Canvas/SelectLevel")->GetBehaviour<SelectLevel>(); }
    Game& Board() { return *app_->Board(); }

    // A fault: the session did not reach what it meant to.
    bool Fail(const std::string& what) {
        std::fprintf(stderr, "%s\n", what.c_str());
        ok_ = false;
        return false;
    }
    bool Ok() const { return ok_; }

    void Wait(float seconds) { app_->RunFor(seconds); }
    bool Until(const std::function<bool()>& done, float limit, const std::string& what) {
        return app_->RunUntil(done, limit) || Fail("never: " + what);
    }
    void TapAt(cl::Vec2 p) {
        const std::int64_t f = static_cast<std::int64_t>(app_->FramesRun());
        rec_.events.push_back({f, InputEvent::Type::PointerDown, p.x, p.y, ""});
        rec_.events.push_back({f + 1, InputEvent::Type::PointerUp, p.x, p.y, ""});
        app_->TapCanvas(p);
    }
    bool Tap(const cl::Node* node, const std::string& what) {
        if (!node || !node->ActiveInHierarchy()) return Fail("not on show: " + what);
        TapAt(TestApp::TapPoint(*node));
        return true;
    }
    // The screen as it is now, captured by the replay at the same frame.
    void Shot(const std::string& name) {
        captures_.push_back({(static_cast<double>(app_->FramesRun()) - 0.5) / 60.0, name});
    }

    // The map in normal (0) or hard (1) mode, by its switch.
    bool Mode(int mode) {
        if (GameController::GetInstance().curModel == mode) return true;
        if (!Tap(Map().buttonModel, "the mode switch")) return false;
        Wait(1.2f);
        return GameController::GetInstance().curModel == mode || Fail("the mode did not switch");
    }
    // Past the logo scene and the start-up picture, onto the map.
    bool ToMap() {
        if (!Until([&] { return app_->Screens() != nullptr; }, 5.0f, "the game scene after the logo scene")) return false;
        Wait(0.5f);   // its start-up picture is up
        if (!Until([&] { return UI().CurrentStep() == UIStep::SelectLevel && !UI().Logo->ActiveSelf(); }, 10.0f,
                   "the map after the start-up picture"))
            return false;
        Wait(0.8f);
        return true;
    }
    // From the map: the level's button on the page shown, its start panel, the board.
    bool StartLevel(int indexOnPage, const std::string& startPanel = "") {
        ButtonLevel* button = Map().PageButton(indexOnPage);
        if (!button || !Tap(&button->GetNode(), "level button")) return false;
        Wait(0.6f);
        if (!startPanel.empty()) Shot(startPanel);
        if (!Tap(Map().panelStartGame->btn1, "start")) return false;
        if (!Until([&] { return UI().CurrentStep() == UIStep::Game && !UI().panelCloud->ActiveSelf(); }, 8.0f, "the board"))
            return false;
        Wait(1.2f);
        return true;
    }
    bool Win() {
        app_->TurnBoardToWin([&](cl::Vec2 p) {
            const std::int64_t f = static_cast<std::int64_t>(app_->FramesRun());
            rec_.events.push_back({f, InputEvent::Type::PointerDown, p.x, p.y, ""});
            rec_.events.push_back({f + 1, InputEvent::Type::PointerUp, p.x, p.y, ""});
        });
        Wait(0.5f);
        if (!Tap(Board().buttonShoot, "launch")) return false;
        return Until([&] { return UI().CurrentStep() == UIStep::Win; }, 25.0f, "the win panel") &&
               Until([&] { return UI().win->btnOK->ActiveInHierarchy(); }, 10.0f, "the win panel's button");
    }
    void End(float after) {
        Wait(after);
        rec_.frames = static_cast<std::int64_t>(app_->FramesRun());
    }

    std::string Text() const {
        std::string out = "chainlight-input 1\n";
        out += "# clock 2026-06-15 " + std::string(hour_ < 10 ? "0" : "") + std::to_string(hour_) + ":00:00\n";
        if (!args_.empty()) out += "# args " + args_ + "\n";
        for (const auto& [key, value] : store_) {
            if (const int* i = std::get_if<int>(&value)) out += "# store int " + std::to_string(*i) + " " + key + "\n";
            else out += "# store text " + std::get<std::string>(value) + " " + key + "\n";
        }
        for (const Capture& c : captures_) {
            char line[96];
            std::snprintf(line, sizeof line, "# capture %.3f %s\n", c.seconds, c.name.c_str());
            out += line;
        }
        // The recording proper, without its own header line.
        const std::string body = rec_.ToText();
        out += body.substr(body.find('\n') + 1);
        return out;
    }

private:
    std::uint64_t seed_;
    int hour_;
    std::string args_;   // of the program, besides the replay's own
    std::unique_ptr<TestApp> app_;
    std::map<std::string, cl::MemoryStore::Value> store_;
    InputRecording rec_;
    std::vector<Capture> captures_;
    bool ok_ = true;
};

// Every guide seen, the counters at their longest: 999 stars, 99 of every item.
void Seasoned(LocalData& ld) {
    ld.starNum = 999;
    for (int& n : ld.itemNum) n = 99;
    ld.guidCurrentStep = -1;
    ld.GuidHome0 = ld.GuidHome1 = 1;
    ld.GuidSelect0 = ld.GuidSelect1 = ld.GuidSelect2 = 1;
    ld.GuidHard0 = ld.GuidHard1 = ld.GuidHard3 = ld.GuidHard4 = 1;
    ld.GuidHard2 = 2;
    ld.GuidZhiYin = 1;
    ld.GuidItemStep0 = 3;
    ld.GuidItemStep1 = ld.GuidItemStep2 = ld.GuidItemStep3 = 1;
    ld.bookSignState.fill(ViewBook::SeenMark);
    ld.strTodayDate = "2026:06:15";
}

// Levels passed with a score each, every third without its perfect mark, and the milestones their
// wisdom passed paid.
void Passed(LocalData& ld, int normal, int hard, int score) {
    ld.maxOpenLevel = normal + 1;
    ld.curLevelHard = hard + 1;
    for (int i = 0; i < normal; ++i) {
        ld.zhihuiNumNormal[static_cast<std::size_t>(i)] = score;
        ld.levelWmState[static_cast<std::size_t>(i)] = i % 3 == 2 ? 0 : 1;
    }
    for (int i = 0; i < hard; ++i) {
        ld.zhihuiNumHard[static_cast<std::size_t>(i)] = score;
        ld.levelWmStateHard[static_cast<std::size_t>(i)] = i % 3 == 2 ? 0 : 1;
    }
    const int total = ld.GetZhihuiNum();
    for (std::size_t m = 1; m < SelectLevel::zhSmallZhui.size(); ++m)
        ld.stateStarReward[m] = total >= SelectLevel::zhSmallZhui[m] ? 1 : 0;
}

// A player on the third chapter: the map, settings, a start panel, a board paused and won, a lost
// board, the map in hard mode, the home awake, the book and a demonstration, the gallery below
// 30000. Played without adverts (the headless host shows none: the pause's would delay the
// program's replay).
bool Playing(Session& s) {
    if (!s.ToMap() || !s.Mode(0)) return false;
    s.Shot("map");
    if (!s.Tap(s.Map().btnSet, "settings")) return false;
    s.Wait(0.7f);
    s.Shot("settings");
    if (!s.Tap(s.Map().panelSet->btn3, "settings' back")) return false;
    s.Wait(0.6f);
    if (!s.StartLevel(4, "start-panel")) return false;
    s.Shot("board");
    if (!s.Tap(s.Board().buttonHelp, "pause")) return false;
    s.Wait(0.7f);
    s.Shot("pause");
    if (!s.Tap(s.App().Find("Canvas/PausePanel/btnNo"), "resume")) return false;
    s.Wait(0.6f);
    if (!s.Win()) return false;
    s.Wait(1.0f);
    s.Shot("win");
    if (!s.Tap(s.UI().win->btnOK, "continue")) return false;
    if (!s.Until([&] { return s.UI().CurrentStep() == UIStep::SelectLevel && !s.UI().panelCloud->ActiveSelf(); }, 8.0f, "the map"))
        return false;
    s.Wait(1.5f);
    if (s.Map().panelStartGame->GetNode().ActiveInHierarchy() && !s.Tap(s.Map().panelStartGame->btnClose, "close"))
        return false;
    s.Wait(1.5f);
    // A board lost: launched at once.
    if (!s.StartLevel(1)) return false;
    if (!s.Tap(s.Board().buttonShoot, "launch")) return false;
    if (!s.Until([&] { return s.UI().CurrentStep() == UIStep::Lose; }, 25.0f, "the lose panel")) return false;
    s.Wait(1.2f);
    s.Shot("lose");
    if (!s.Tap(s.UI().lose->btnGoon, "to the map")) return false;
    if (!s.Until([&] { return s.UI().CurrentStep() == UIStep::SelectLevel && !s.UI().panelCloud->ActiveSelf(); }, 8.0f, "the map"))
        return false;
    s.Wait(1.0f);
    // Hard mode's map on the second chapter (the switch is offered on chapters normal play has
    // passed), chosen on the chapter strip; then back.
    if (!s.Tap(s.Map().buttonPage, "the chapter strip's tab")) return false;
    s.Wait(1.0f);
    if (!s.Tap(s.Map().btnBig[1], "chapter 2")) return false;
    s.Wait(1.0f);
    if (!s.Tap(s.Map().buttonPage, "the chapter strip's tab")) return false;
    s.Wait(1.0f);
    if (!s.Mode(1)) return false;
    s.Shot("map-hard");
    if (!s.Mode(0)) return false;
    // The home by day.
    if (!s.Tap(s.Map().btnHome, "home")) return false;
    s.Wait(1.5f);
    s.Shot("home-awake");
    ViewHome& home = *s.UI().viewHome->GetBehaviour<ViewHome>();
    if (!s.Tap(home.btnBack, "home's back")) return false;
    s.Wait(1.0f);
    // The book and the Jump Arrow's demonstration.
    if (!s.Tap(s.Map().btnBook, "book")) return false;
    s.Wait(1.2f);
    s.Shot("book");
    ViewBook& book = *s.UI().viewBook->GetBehaviour<ViewBook>();
    if (!s.Tap(book.gridParent->Find("Sign4"), "the Jump Arrow's entry")) return false;
    s.Wait(2.0f);
    s.Shot("book-page");
    if (!s.Tap(book.show->btnBack, "the page's back")) return false;
    s.Wait(0.8f);
    if (!s.Tap(book.btnBack, "book's back")) return false;
    s.Wait(1.0f);
    // The gallery with its quota.
    if (!s.Tap(s.Map().btnPin, "gallery")) return false;
    s.Wait(1.5f);
    s.Shot("gallery");
    if (!s.Tap(s.UI().viewPin->GetBehaviour<ViewPin>()->btnClose, "gallery's close")) return false;
    s.Wait(1.0f);
    s.End(0.5f);
    return true;
}

// More energy by an advert: the program's stand-in shows after its loading second (the headless
// host shows none, so the session ends there).
bool Advert(Session& s) {
    if (!s.ToMap() || !s.Mode(0)) return false;
    if (!s.Tap(s.Map().buttonAD, "energy advert")) return false;
    s.Wait(2.5f);
    s.Shot("advert");
    s.End(0.5f);
    return true;
}

// A player at the last level: it won, the closing panel, the gallery from 30000 on, a hard board
// of the last page with every hazard, and the same board a while later with the hazards at work.
bool Finishing(Session& s) {
    if (!s.ToMap() || !s.Mode(0)) return false;
    if (!s.StartLevel(9)) return false;
    if (!s.Win()) return false;
    s.Wait(1.0f);
    if (!s.Tap(s.UI().win->btnOK, "continue")) return false;
    WinLastPanel& last = *s.Map().winLast;
    if (!s.Until([&] { return last.btnGrad->ActiveInHierarchy(); }, 20.0f, "the closing panel")) return false;
    s.Wait(1.0f);
    s.Shot("closing-panel");
    if (!s.Tap(last.btnGrad, "wonderful")) return false;
    if (LocalData::GetInstance().GetZhihuiNum() < 30000) return s.Fail("wisdom below 30000 after the last level");
    // The last picture, uncovered at 30000, is revealed: the gallery opens by itself.
    if (!s.Until([&] { return s.UI().viewPin->ActiveInHierarchy(); }, 8.0f, "the gallery's reveal")) return false;
    ViewPin& pin = *s.UI().viewPin->GetBehaviour<ViewPin>();
    if (!s.Until([&] { return pin.btnClose2->ActiveInHierarchy(); }, 8.0f, "the gallery's close button")) return false;
    s.Wait(2.0f);
    s.Shot("gallery-30000");
    if (!s.Tap(pin.btnClose2, "gallery's close")) return false;
    if (!s.Until([&] { return s.UI().CurrentStep() == UIStep::SelectLevel && !s.UI().viewPin->ActiveInHierarchy(); }, 8.0f, "the map"))
        return false;
    s.Wait(1.5f);
    if (!s.Mode(1)) return false;
    if (!s.StartLevel(0)) return false;
    s.Wait(3.5f);   // the banner of the run's hazards has gone
    s.Shot("board-hard");
    // The hazards at work: stones fallen, an elf struck by lightning, the fog come down.
    s.Wait(41.0f);
    s.Shot("board-hard-hazards");
    s.End(0.5f);
    return true;
}

// By night at full energy: the home asleep, and its energy advert's tip.
bool Night(Session& s) {
    if (!s.ToMap()) return false;
    if (!s.Tap(s.Map().btnHome, "home")) return false;
    s.Wait(1.5f);
    s.Shot("home-asleep");
    ViewHome& home = *s.UI().viewHome->GetBehaviour<ViewHome>();
    if (!s.Tap(home.btnAD, "home's energy advert")) return false;
    s.Wait(0.6f);
    if (s.UI().CurrentStep() != UIStep::TipsPanel) return s.Fail("no tip at full energy");
    s.Shot("tip");
    s.End(0.5f);
    return true;
}

bool Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: look_sessions OUTDIR\n");
        return 2;
    }
    cl::SetLogMuted(true);
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    struct Plan {
        const char* file;
        std::uint64_t seed;
        int hour;
        const char* args;
        std::function<void(LocalData&)> progress;
        std::function<bool(Session&)> play;
    };
    const Plan plans[] = {
        {"playing.txt", 7, 12, "--ads off",
         [](LocalData& ld) {
             Seasoned(ld);
             Passed(ld, 29, 20, 95);
             ld.ATP = 199;
         },
         Playing},
        {"finishing.txt", 11, 12, "--ads off",
         [](LocalData& ld) {
             Seasoned(ld);
             Passed(ld, 149, 150, 100);
             ld.ATP = 199;
         },
         Finishing},
        {"night.txt", 3, 3, "--ads off",
         [](LocalData& ld) {
             Seasoned(ld);
             Passed(ld, 29, 20, 95);
             ld.ATP = 200;
         },
         Night},
        {"advert.txt", 5, 12, "",
         [](LocalData& ld) {
             Seasoned(ld);
             Passed(ld, 29, 20, 95);
             ld.ATP = 199;
         },
         Advert},
    };
    bool ok = true;
    for (const Plan& p : plans) {
        Session s(p.seed, p.hour, p.args, p.progress);
        const bool played = p.play(s) && s.Ok();
        if (!played) std::fprintf(stderr, "%s: the session did not play through\n", p.file);
        ok = ok && played && Write(dir / p.file, s.Text());
    }
    return ok ? 0 : 1;
}

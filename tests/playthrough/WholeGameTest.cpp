// The whole game played as one new player plays it, by taps and drags through the real screens
// only: the logo, the map, all 150 normal levels in order through their start panels (each won
// perfectly from its own solution), every win panel, unlock walk, flying star, chapter end,
// gallery reveal and the home guide, the closing panel; then hard mode on every page, its
// hazards met with the items. Energy runs short as it does for a player, who then drinks a potion,
// watches the stand-in advert or closes the game and comes back later. Nothing of the progress is
// set by hand after the new store. A ScreenWatch checks every frame that no panel opens over
// another that takes input and that every panel is drawn whole.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "BoardHands.h"
#include "PageHazards.h"
#include "ScreenWatch.h"
#include "TestApp.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "board/UnitCicle.h"
#include "book/ViewBook.h"
#include "book/ViewBookShow.h"
#include "gallery/ViewPin.h"
#include "hazards/GameBuffText.h"
#include "hazards/GameHazards.h"
#include "home/HomeItemDown.h"
#include "home/HomePan.h"
#include "home/ViewHome.h"
#include "levelmap/ButtonLevel.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StartGamePanel.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "results/LosePanel.h"
#include "results/WinLastPanel.h"
#include "results/WinPanel.h"
#include "screens/PausePanel.h"
#include "screens/SettingPanel.h"
#include "screens/UIManager.h"
#include "screens/UISelect.h"
#include "store/LocalData.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Named(const HazardList& list)
{
    static const char* names[] = {"lightning", "stones", "step limit", "fog"};
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]) out += (out.empty() ? "" : " + ") + std::string(names[i]);
    return out.empty() ? "none" : out;
}

} // namespace

class WholeGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.Host().UseStandIn(true);
        app.afterFrame = [this] { watch.Frame(); };
    }

    // --- the scene ---
    UIManager& UI() { return *app.Screens(); }
    SelectLevel& Map() { return *UI().selectLevel->GetBehaviour<SelectLevel>(); }
    StartGamePanel& Panel() { return *Map().panelStartGame; }
    Game& Board() { return *app.Board(); }
    ViewHome& Home() { return *UI().viewHome->GetBehaviour<ViewHome>(); }
    ViewPin& Gallery() { return *UI().viewPin->GetBehaviour<ViewPin>(); }
    LocalData& LD() { return LocalData::GetInstance(); }
    GameController& GC() { return GameController::GetInstance(); }
    UIStep Step() { return UI().CurrentStep(); }
    bool Cloud() { return UI().panelCloud->ActiveSelf(); }
    bool Shown(const cl::Node& n) { return n.ActiveInHierarchy(); }
    bool Hard() { return GC().curModel == 1; }
    std::string Text(const cl::Node& n) { return n.GetText() ? n.GetText()->String() : ""; }

    void Doing(const std::string& what) { watch.step = what; }

    // Frames until `done`; a failure naming what was awaited and the player's step otherwise.
    bool Await(const std::function<bool()>& done, float seconds, const std::string& what)
    {
        if (app.RunUntil(done, seconds)) return true;
        ADD_FAILURE() << watch.step << ": " << what << " did not happen within " << seconds << " s";
        return false;
    }

    // A tap as a player makes it: on something shown, once the click blocker (the first second
    // of a guide) has gone. A player by keys or by controller goes there by the arrows (the d-pad)
    // and confirms, or presses back where the button is the screen's way back; on the board the
    // hands' keys turn a unit, launch, and the board's pause key pauses.
    bool Press(const cl::Node& n)
    {
        if (!Await([this] { return !UI().objClickNotRect->ActiveSelf(); }, 3.0f, "the click blocker to go")) return false;
        if (!Shown(n)) {
            ADD_FAILURE() << watch.step << ": " << n.Name() << " is not shown";
            return false;
        }
        if (by == Hands::Taps) {
            app.Tap(n);
            return true;
        }
        if (&n == Board().buttonHelp) {
            Key(cl::Key::P, cl::Key::PadStart);
            return true;
        }
        if (&n == Board().buttonShoot) {
            hands.Launch();
            return true;
        }
        for (int k = 0; k < Board().UnitCount(); ++k)
            if (&Board().UnitAtChild(k)->GetNode() == &n) {
                hands.TapUnit(k);
                return true;
            }
        return KeysTo(n);
    }

    enum class Hands { Taps, Keys, Controller };
    Hands by = Hands::Taps;
    int keysPressed = 0;
    void Key(cl::Key key, cl::Key pad)
    {
        app.Press(by == Hands::Controller ? pad : key);
        ++keysPressed;
    }

    // The focus walked to the button by the arrows, then confirm (or back, for the screen's way
    // back). The arrows are tried nearest the button's direction first; a way that leads back to a
    // button seen is not taken twice.
    bool KeysTo(const cl::Node& n)
    {
        using K = cl::Key;
        UISelect& nav = *UI().hand;
        const UISelect::FocusGroup* group = nav.CurrentGroup();
        if (!group) {
            ADD_FAILURE() << watch.step << ": no screen takes keys for " << n.Name();
            return false;
        }
        // A button of the screen under this one (the map under its lowered chapter strip): back first.
        const auto inGroup = [&] {
            for (int p = 0; p < group->size; ++p)
                if (nav.ButtonOf(group->name, p) == &n) return true;
            return false;
        };
        for (int i = 0; i < 2 && !inGroup() && group->back >= 0; ++i) {
            Key(K::Escape, K::PadB);
            ++backsPressed;
            app.RunFor(0.5f);
            group = nav.CurrentGroup();
            if (!group) return false;
        }
        if (group->back >= 0 && nav.ButtonOf(group->name, group->back) == &n) {
            Key(K::Escape, K::PadB);
            ++backsPressed;
            return true;
        }
        if (!nav.Active()) Key(K::Up, K::PadUp);   // shows the pointer
        static constexpr K keys[4][2] = {{K::Up, K::PadUp}, {K::Down, K::PadDown}, {K::Left, K::PadLeft}, {K::Right, K::PadRight}};
        static constexpr cl::Vec2 ways[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        // A screen laid out by hand: the fewest arrows along its table of moves.
        if (!group->moves.empty())
            for (K key : TableWay(*group, n))
                for (const auto& [arrow, pad] : keys)
                    if (arrow == key) Key(arrow, pad);
        std::set<std::pair<const cl::Node*, int>> tried;
        for (int step = 0; step < 60; ++step) {
            const cl::Node* at = nav.Focused();
            if (at == &n) {
                if (!nav.hand->ActiveInHierarchy()) app.Step(1);
                Key(K::Enter, K::PadA);
                return true;
            }
            if (!at) break;
            const cl::Vec2 d = TestApp::TapPoint(n) - TestApp::TapPoint(*at);
            int best = -1;
            float bestDot = -1e9f;
            for (int w = 0; w < 4; ++w) {
                const float dot = ways[w].x * d.x + ways[w].y * d.y;
                if (!tried.count({at, w}) && dot > bestDot) {
                    bestDot = dot;
                    best = w;
                }
            }
            if (best < 0) break;
            tried.insert({at, best});
            Key(keys[best][0], keys[best][1]);
        }
        ADD_FAILURE() << watch.step << ": the keys did not reach " << n.Name() << " in group " << group->name;
        return false;
    }

    // The arrows (Up, Down, Left, Right) that take the focus to `n` along a group's table of moves
    // as the focus takes them (a position without a shown button is passed over in the same
    // direction); empty when `n` is focused or not reached.
    std::vector<cl::Key> TableWay(const UISelect::FocusGroup& group, const cl::Node& n)
    {
        UISelect& nav = *UI().hand;
        const auto present = [&](int p) {
            const cl::Node* b = nav.ButtonOf(group.name, p);
            return b && Shown(*b);
        };
        int from = -1, to = -1;
        for (int p = 0; p < group.size; ++p) {
            if (nav.ButtonOf(group.name, p) == nav.Focused()) from = p;
            if (nav.ButtonOf(group.name, p) == &n) to = p;
        }
        if (from < 0 || to < 0) return {};
        static constexpr cl::Key arrows[4] = {cl::Key::Up, cl::Key::Down, cl::Key::Left, cl::Key::Right};
        std::map<int, std::pair<int, cl::Key>> came{{from, {from, cl::Key::Count}}};
        std::queue<int> open;
        open.push(from);
        while (!open.empty() && !came.count(to)) {
            const int at = open.front();
            open.pop();
            for (int d = 0; d < 4; ++d) {
                int p = at;
                for (int i = 0; i < group.size; ++i) {
                    p = group.moves[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
                    if (p < 0 || p == at || present(p)) break;
                }
                if (p < 0 || p == at || !present(p) || came.count(p)) continue;
                came[p] = {at, arrows[d]};
                open.push(p);
            }
        }
        std::vector<cl::Key> way;
        if (!came.count(to)) return way;
        for (int at = to; at != from; at = came[at].first) way.insert(way.begin(), came[at].second);
        return way;
    }

    // --- the map ---
    // The map shows, with nothing over it and no sequence playing.
    bool MapIdle() { return Step() == UIStep::SelectLevel && Map().IsFree(); }

    // Whatever the map opens by itself after a win is seen and answered, until the level's own
    // start panel is open: the gallery's reveal is looked at and closed, the home guide followed,
    // the page changed when the level lies on another, the level's button tapped.
    bool ReachStartPanel(int level)
    {
        const std::string label = "Level " + std::to_string(level + 1);
        for (int round = 0; round < 12; ++round) {
            Doing((Hard() ? "hard level " : "level ") + std::to_string(level + 1) + ": reaching its start panel");
            if (!Await(
                    [&] {
                        return (Shown(Panel().GetNode()) && !Cloud()) || Shown(Gallery().GetNode()) ||
                               MapIdle() || (Shown(*Map().objGuid) && Step() == UIStep::SelectLevel && !Cloud() && !GC().hasNew);
                    },
                    20.0f, "the map to settle"))
                return false;
            if (Shown(Panel().GetNode())) {
                if (Text(*Panel().textLevel) == label) return true;
                if (!Press(*Panel().btnClose)) return false;
                app.RunFor(0.2f);
                continue;
            }
            if (Shown(Gallery().GetNode())) {
                LookAtGallery();
                continue;
            }
            if (Shown(*Map().objGuid) && Text(*Map().textGuid) == HomeGuide) {
                FollowHomeGuide();
                continue;
            }
            if (!GoToPage(level / 10)) return false;
            ButtonLevel* button = Map().PageButton(level % 10);
            if (!button || !Press(button->GetNode())) return false;
            app.RunFor(0.1f);
        }
        ADD_FAILURE() << watch.step << ": the start panel of level " << level + 1 << " never opened";
        return false;
    }

    // Through the chapter strip: lowered, slid until the page's card is in sight, the card pressed
    // and dragged 40 units over 0.4 s and let go on it (a drag is never a tap: no chapter opens),
    // then tapped.
    bool GoToPage(int page)
    {
        SelectLevel& map = Map();
        if (map.CurrentPage() == page) return true;
        Doing("changing to chapter " + std::to_string(page + 1));
        app.RunFor(0.3f);   // the strip may still be on its way up or down
        if (!map.imgR0->ActiveSelf()) {
            if (!Press(*map.buttonPage)) return false;
            app.RunFor(0.3f);
        }
        cl::Node& card = *map.btnBig[static_cast<std::size_t>(page)];
        if (by != Hands::Taps) {
            // The focus on a card slides it into sight.
            if (!Press(card)) return false;
            app.RunFor(0.4f);
            EXPECT_EQ(map.CurrentPage(), page) << watch.step << ": the chapter card did not open its chapter";
            return map.CurrentPage() == page;
        }
        for (int i = 0; i < 8 && std::abs(TestApp::TapPoint(card).x) > 200.0f; ++i) {
            const cl::Vec2 at = TestApp::TapPoint(card);
            const float dx = at.x > 0.0f ? -300.0f : 300.0f;
            app.Drag({0.0f, at.y}, {dx, at.y}, 20);
            app.RunFor(0.6f);
        }
        const int before = map.CurrentPage();
        const cl::Vec2 at = TestApp::TapPoint(card);
        // Away from the end of its travel the strip may stand at.
        const float stripX = map.bigBtnPanel->WorldPosition().x;
        const float dx = stripX - map.DragMin() < map.DragMax() - stripX ? 40.0f : -40.0f;
        app.Drag(at, at + cl::Vec2{dx, 0.0f}, 24);
        app.RunFor(0.6f);   // the strip's fling settles
        EXPECT_GT((TestApp::TapPoint(card).x - at.x) * dx, 0.0f) << watch.step << ": the strip did not slide";
        if (map.CurrentPage() != before && !dragOpened++)
            ADD_FAILURE() << watch.step << ": a drag on a chapter card opened its chapter";
        if (!Press(card)) return false;
        app.RunFor(0.4f);
        if (map.CurrentPage() != page) {
            ADD_FAILURE() << watch.step << ": the chapter card did not open chapter " << page + 1;
            return false;
        }
        ++chapterTrips;
        return true;
    }

    void LookAtGallery()
    {
        Doing("looking at the gallery's new picture");
        ++galleryReveals;
        app.RunFor(1.5f);
        EXPECT_EQ(watch.Top(), "gallery") << watch.step;
        ViewPin& pin = Gallery();
        const bool panelWaits = Map().StartPanelWaits();
        Press(Shown(*pin.btnClose) ? *pin.btnClose : *pin.btnClose2);
        Await([&] { return !Shown(pin.GetNode()); }, 1.0f, "the gallery to close");
        if (panelWaits) Await([&] { return Shown(Panel().GetNode()); }, 0.5f, "the start panel that waited for the gallery");
    }

    static constexpr const char* HomeGuide = "Home function is enabled, click to enter home";

    // The home guide after level 2 leads home. A curious player opens the settings first: they
    // lie over the guide, whole.
    void FollowHomeGuide()
    {
        Doing("the home guide: the settings over it");
        if (Press(*Map().btnSet)) {
            app.RunFor(0.5f);
            EXPECT_EQ(watch.Top(), "settings");
            Press(*Map().panelSet->btnClose);
            app.RunFor(0.3f);
        }
        Doing("the home guide: into the home");
        ++homeGuides;
        if (Press(*Map().btnHome)) VisitHome();
    }

    // --- the home ---
    std::vector<HomeItemDown*> Dropped()
    {
        std::vector<HomeItemDown*> out;
        Home().itemDownArea->GetBehavioursInChildren(out);
        std::erase_if(out, [](HomeItemDown* d) { return d->GetNode().IsDestroyPending(); });
        return out;
    }

    // Feeds the king what the stars allow (ten at once when there are ten), collects what he
    // drops and goes back to the map.
    void VisitHome()
    {
        ViewHome& home = Home();
        if (!Await([&] { return Shown(home.GetNode()); }, 1.0f, "the home to open")) return;
        ++homeVisits;
        Doing("in the home");
        app.RunFor(0.5f);
        const int stars = LD().starNum;
        if (!Dropped().empty()) {
            // What he dropped last time lies in its slots: picked up first.
            app.RunFor(0.2f);
            Press(*Dropped().front()->body);
            app.RunFor(0.8f);
        }
        if (stars >= 10) {
            Press(*home.btnTen);
            Await([&] { return Dropped().size() == 10 && Dropped().back()->state == HomeItemDown::Landed; }, 10.0f,
                  "ten items to land");
        } else if (stars >= 1) {
            const cl::Vec2 pan = TestApp::TapPoint(home.pan->GetNode());
            const cl::Vec2 king = TestApp::TapPoint(*home.king) + cl::Vec2{0.0f, -20.0f};
            Await([&] { return !UI().objClickNotRect->ActiveSelf(); }, 3.0f, "the click blocker to go");
            if (by == Hands::Taps) app.Drag(pan, king, 12);
            else Press(home.pan->GetNode());   // confirm on the pan drags a star onto the king
            Await([&] { return !Dropped().empty() && Dropped().back()->state == HomeItemDown::Landed; }, 8.0f,
                  "the dropped item to land");
        }
        if (!Dropped().empty()) {
            const std::array<int, 7> before = LD().itemNum;
            app.RunFor(1.2f);
            Press(*Dropped().front()->body);
            app.RunFor(0.8f);
            EXPECT_NE(LD().itemNum, before) << watch.step << ": the items were not counted";
        }
        Await([&] { return home.isCanEat; }, 8.0f, "the king to finish eating");
        Press(*home.btnBack);
        Await([&] { return !Shown(home.GetNode()) && Shown(*UI().selectLevel); }, 2.0f, "the map to come back");
    }

    // --- energy ---
    // The energy for the start button, found as a player finds it: a potion while one is owned,
    // otherwise in turn the advert of the start button itself (which starts the level: `started`)
    // and coming back after a while. False when the player got stuck.
    bool FindEnergy(int level, bool& started)
    {
        started = false;
        const int cost = LD().maxOpenLevel == 1 ? 20 : 10;
        if (LD().ATP >= cost) return true;
        Doing("energy for level " + std::to_string(level + 1));
        if (LD().itemNum[0] > 0) {
            ++potionsDrunk;
            const int before = LD().ATP;
            return Press(*Panel().buttonApt) && Await([&] { return LD().ATP >= before + 20; }, 3.0f, "the potion's energy");
        }
        if (energyWays++ % 2 == 0) {
            ++energyAdverts;
            if (!Press(*Panel().btn1)) return false;
            app.RunFor(0.2f);
            EXPECT_TRUE(app.Host().StandIn().Busy()) << watch.step << ": no advert for the energy";
            started = true;
            return hands.SitThroughAdvert();
        }
        // Closed from the settings, opened again an hour later.
        ++comebacks;
        if (!Press(*Panel().btnClose)) return false;
        app.RunFor(0.3f);
        if (!Press(*Map().btnSet)) return false;
        app.RunFor(0.4f);
        if (!Press(*Map().panelSet->btn2)) return false;
        EXPECT_TRUE(app.Host().QuitRequested());
        const int before = LD().ATP;
        app.Relaunch(60);
        Doing("back an hour later");
        if (!Await([&] { return Step() == UIStep::SelectLevel && !Shown(*UI().Logo); }, 5.0f, "the map after the logo"))
            return false;
        EXPECT_GE(LD().ATP, std::min(100, before + 100)) << watch.step << ": the hour away gave no energy";
        return ReachStartPanel(level) && FindEnergy(level, started);
    }

    // --- a level ---
    bool StartFromPanel(int level)
    {
        bool started = false;
        if (!FindEnergy(level, started)) return false;
        Doing(std::string(Hard() ? "hard level " : "level ") + std::to_string(level + 1) + ": starting");
        if (!started && !Press(*Panel().btn1)) return false;
        return OnBoard(level);
    }

    bool OnBoard(int level)
    {
        if (!Await([&] { return Step() == UIStep::Game; }, 4.0f, "the board")) return false;
        if (!Await([&] { return !Cloud(); }, 4.0f, "the cloud to go")) return false;
        EXPECT_EQ(GC().currentLevel, level) << watch.step;
        EXPECT_EQ(GC().playPage, level / 10) << watch.step;
        app.RunFor(1.05f);
        return true;
    }

    // The tutorial's hand points at a unit or at the launch button: that is tapped.
    void FollowTutorial()
    {
        for (int i = 0; i < 6 && Board().IsShowGuid() && Shown(*Board().hand); ++i) {
            const cl::Vec2 finger = Board().hand->CanvasPosition();
            const cl::Node* best = Board().buttonShoot;
            float bestDistance = (TestApp::TapPoint(*best) - finger).Length();
            for (int k = 0; k < Board().UnitCount(); ++k) {
                const cl::Node& unit = Board().UnitAtChild(k)->GetNode();
                const float d = (unit.CanvasPosition() - finger).Length();
                if (d < bestDistance) {
                    best = &unit;
                    bestDistance = d;
                }
            }
            Press(*best);
            app.RunFor(0.4f);
            if (best == Board().buttonShoot) return;
        }
    }

    // Plays the board to its win, the way it was meant: tutorial, solution, hazards, launch.
    bool PlayBoard(int level)
    {
        const std::string what = std::string(Hard() ? "hard level " : "level ") + std::to_string(level + 1);
        Doing(what + ": playing");
        if (Hard() && level % 10 == 0) CheckBanner(level);
        FollowTutorial();
        if (Board().CurrentGameState() == GameState::GameWait) {
            if (Hard() ? !hands.PrepareHard(what) : !hands.TapToSolution(what)) return false;
            if (level % 5 == 4) PauseBeforeTheLaunch();
            Await([&] { return !UI().objClickNotRect->ActiveSelf(); }, 2.0f, "the click blocker to go");
            Doing(what + ": launching");
            hands.Launch();
        }
        Doing(what + ": the chain");
        return Await([&] { return Step() == UIStep::Win || Step() == UIStep::Lose; }, 40.0f, "the run's end");
    }

    // With the board solved (the perfect display up, when it comes), the player pauses and resumes.
    void PauseBeforeTheLaunch()
    {
        Doing("pausing before the launch");
        app.RunUntil([&] { return Shown(*Board().objWanMeiMov); }, 1.0f);
        if (!Press(*Board().buttonHelp)) return;
        if (!Await([&] { return Step() == UIStep::Pause; }, 0.5f, "the pause panel")) return;
        ++pauses;
        if (Shown(*Board().objWanMeiMov)) ++pausesOverPerfect;
        EXPECT_EQ(watch.Top(), "pause panel") << watch.step;
        // From the fifth level on the pause is a moment for the host's interstitial advert.
        hands.SitThroughAdvert();
        Press(*UI().pausePanel->GetBehaviour<PausePanel>()->btnNo);
        Await([&] { return Step() == UIStep::Game; }, 1.0f, "the board after the pause");
    }

    // The banner of a hard page's first level lists one of the page's draws, as the item bar enables them.
    void CheckBanner(int level)
    {
        const GameBuffText& banner = *hands.HardPieces().buffText;
        HazardList shown{};
        for (std::size_t j = 0; j < 4; ++j) shown[j] = Shown(*banner.textBuff[j]) ? 1 : 0;
        const std::vector<HazardList> draws = PageDraws(level / 10);
        bool allowed = false;
        for (const HazardList& d : draws) allowed = allowed || d == shown;
        EXPECT_TRUE(allowed) << watch.step << ": the banner of page " << level / 10 + 1 << " lists " << Named(shown);
        EXPECT_EQ(shown, Board().BuffList()) << watch.step << ": the banner and the run disagree";
        ++bannersChecked;
    }

    // The win panel counts up; OK takes the player back to the map.
    bool AfterRun(int level)
    {
        if (Step() == UIStep::Lose) {
            ++losses;
            Doing("level " + std::to_string(level + 1) + ": lost, retried");
            Press(*UI().losePanel->GetBehaviour<LosePanel>()->btnRestart);
            return OnBoard(level) && PlayBoard(level) && AfterRun(level);
        }
        Doing(std::string(Hard() ? "hard level " : "level ") + std::to_string(level + 1) + ": the win panel");
        WinPanel& win = *UI().win;
        EXPECT_EQ(watch.Top(), "win panel") << watch.step;
        EXPECT_EQ(Text(*win.textLevel), std::to_string(level + 1)) << watch.step;
        if (!Await([&] { return Shown(*win.btnOK); }, 10.0f, "the win panel's OK")) return false;
        const int stars = LD().starNum;
        const bool firstPerfect = GC().hasWan;
        EXPECT_TRUE(firstPerfect) << watch.step << ": not a first perfect clear";
        Press(*win.btnOK);
        Doing(std::string(Hard() ? "hard level " : "level ") + std::to_string(level + 1) + ": back on the map");
        if (!Await([&] { return Step() == UIStep::SelectLevel && !Cloud(); }, 5.0f, "the map")) return false;
        if (firstPerfect)
            Await([&] { return LD().starNum >= stars + 1; }, 4.0f, "the flying star to land");
        // Inside a page the walk opens the next level's start panel by itself (the gallery's
        // reveal comes first when a picture waits; level 2 leads home instead).
        if (level % 10 != 9 && (Hard() || level != 1)) {
            const std::string next = "Level " + std::to_string(level + 2);
            Await([&] { return (Shown(Panel().GetNode()) && Text(*Panel().textLevel) == next) || Shown(Gallery().GetNode()); },
                  4.0f, "the walk to open the next level's start panel");
        }
        return true;
    }

    bool PlayLevel(int level)
    {
        return ReachStartPanel(level) && StartFromPanel(level) && PlayBoard(level) && AfterRun(level);
    }

    // After a page's last level: the marker opens, the next chapter with it; then the home.
    void ChapterEnd(int level)
    {
        Doing(std::string(Hard() ? "the end of hard chapter " : "the end of chapter ") + std::to_string(level / 10 + 1));
        SelectLevel& map = Map();
        Await([&] { return Shown(*map.objPanelBtnBig) || !GC().hasNew; }, 6.0f, "the page-end marker to open");
        EXPECT_TRUE(Shown(*map.objPanelBtnBig)) << watch.step;
        Await([&] { return !GC().hasNew; }, 6.0f, "the chapter-end sequence to finish");
        ++chapterEnds;
        if (level == 149) return;
        EXPECT_EQ(map.CurrentPage(), level / 10) << watch.step << ": the map left its page by itself";
        // Nothing opens over the sequence while it plays: the gallery (if it waits) comes after.
        Await([&] { return (MapIdle() && !Map().GalleryWaits()) || Shown(Gallery().GetNode()); }, 3.0f,
              "the map after the chapter's end");
        if (Shown(Gallery().GetNode())) LookAtGallery();
        if (LD().starNum > 0) {
            Doing("a visit home after chapter " + std::to_string(level / 10 + 1));
            Await([&] { return MapIdle(); }, 3.0f, "the map to be free");
            if (Press(*map.btnHome)) VisitHome();
        }
    }

    // After the last level of a mode: the closing panel thanks the player, then the map is free
    // (the gallery's reveal, when one waits, comes once it has closed).
    bool TheEnd()
    {
        Doing(std::string(Hard() ? "hard mode's" : "normal mode's") + " closing panel");
        WinLastPanel& last = *Map().winLast;
        if (!Await([&] { return Shown(last.GetNode()); }, 6.0f, "the closing panel")) return false;
        EXPECT_EQ(watch.Top(), "closing panel");
        if (!Await([&] { return Shown(*last.btnGrad); }, 3.0f, "the closing panel's button")) return false;
        Press(*last.btnGrad);
        if (!Await([&] { return (MapIdle() && !Map().GalleryWaits()) || Shown(Gallery().GetNode()); }, 3.0f,
                   "the map after the closing panel"))
            return false;
        if (Shown(Gallery().GetNode())) LookAtGallery();
        return Await([&] { return MapIdle(); }, 2.0f, "the map to be free");
    }

    TestApp app;
    BoardHands hands{app};
    ScreenWatch watch{app};
    int energyWays = 0;
    int chapterTrips = 0;   // chapters reached through the strip
    int dragOpened = 0;     // drags that opened a chapter (reported once)
    int potionsDrunk = 0, energyAdverts = 0, comebacks = 0;
    int galleryReveals = 0, homeGuides = 0, homeVisits = 0, chapterEnds = 0, pauses = 0, pausesOverPerfect = 0;
    int losses = 0;
    int bannersChecked = 0;
    int backsPressed = 0;
};

TEST_F(WholeGame, ANewPlayerPlaysEveryLevelOfBothModesThroughTheScreens)
{
    const auto began = Clock::now();
    Doing("the logo");
    app.Step(1);
    EXPECT_TRUE(Shown(*UI().Logo));
    ASSERT_TRUE(Await([&] { return !Shown(*UI().Logo); }, 4.0f, "the logo to go"));
    EXPECT_EQ(Step(), UIStep::SelectLevel);

    // Level 1 starts by itself.
    Doing("level 1: starting by itself");
    ASSERT_TRUE(OnBoard(0));
    ASSERT_TRUE(PlayBoard(0) && AfterRun(0));

    for (int level = 1; level < 150; ++level) {
        ASSERT_TRUE(PlayLevel(level)) << "stopped at level " << level + 1;
        if (level % 10 == 9) ChapterEnd(level);
        ASSERT_FALSE(HasFatalFailure());
        if (level % 25 == 24)
            std::printf("normal level %d after %.0f s\n", level + 1,
                        std::chrono::duration<double>(Clock::now() - began).count());
    }
    ASSERT_TRUE(TheEnd());
    EXPECT_EQ(LD().maxOpenLevel, 150);

    // Hard mode, from its switch on the last chapter.
    Doing("switching to hard mode");
    ASSERT_TRUE(Press(*Map().buttonModel));
    app.RunFor(0.4f);
    ASSERT_TRUE(Hard());
    for (int level = 0; level < 150; ++level) {
        ASSERT_TRUE(PlayLevel(level)) << "stopped at hard level " << level + 1;
        if (level % 10 == 9 && level < 149) ChapterEnd(level);
        ASSERT_FALSE(HasFatalFailure());
        if (level % 25 == 24)
            std::printf("hard level %d after %.0f s\n", level + 1,
                        std::chrono::duration<double>(Clock::now() - began).count());
    }
    ASSERT_TRUE(TheEnd());
    EXPECT_EQ(LD().curLevelHard, 151);
    EXPECT_GE(LD().GetZhihuiNum(), 30000) << "every level won perfectly";

    EXPECT_TRUE(watch.Faults().empty());
    EXPECT_EQ(bannersChecked, 15);
    EXPECT_GE(galleryReveals, 9);
    EXPECT_EQ(homeGuides, 1);
    EXPECT_GT(chapterTrips, 0) << "no chapter was reached through the strip";
    EXPECT_GT(potionsDrunk, 0);
    EXPECT_GT(energyAdverts, 0);
    EXPECT_GT(comebacks, 0);
    EXPECT_GT(pausesOverPerfect, 0);
    EXPECT_GT(hands.fans, 0);
    EXPECT_GT(hands.smashes, 0);
    std::printf("%llu frames, %d screen changes; energy: %d potions, %d adverts, %d comebacks; %d gallery reveals, "
                "%d home visits, %d chapter ends, %d chapters through the strip, %d pauses (%d over the perfect display), %d losses; %d repairs, %d smashes, %d step potions, "
                "%d fans; "
                "%.0f s\n",
                static_cast<unsigned long long>(app.FramesRun()), watch.ChangesSeen(), potionsDrunk, energyAdverts,
                comebacks, galleryReveals, homeVisits, chapterEnds, chapterTrips, pauses, pausesOverPerfect, losses, hands.repairs, hands.smashes,
                hands.potions, hands.fans, std::chrono::duration<double>(Clock::now() - began).count());
}

// The same new player by keys, then by a game controller, without a single pointer event: the
// logo, levels 1 to 12 through their start panels, boards (the tutorial's guides followed, each
// won perfectly by the board's cursor) and win panels, the home guide and the home (feeding,
// collecting), the gallery's reveal, chapter 1's end and the home after it, the chapter strip to
// chapter 2, the pause, the settings, the book, the exit question, then hard levels 1 and 2 with
// their items.
class WholeGameByKeys : public WholeGame, public ::testing::WithParamInterface<bool> {};

TEST_P(WholeGameByKeys, TwelveLevelsAndEveryScreenByKeysAlone)
{
    by = GetParam() ? Hands::Controller : Hands::Keys;
    hands.by = BoardHands::By::Keys;
    hands.controller = GetParam();
    // The controller's player presses nothing but the controller's keys.
    int keyboardKeys = 0;
    app.afterFrame = [&] {
        watch.Frame();
        for (int k = 0; k < static_cast<int>(cl::Key::Count); ++k)
            if (GetParam() && !cl::IsControllerKey(static_cast<cl::Key>(k)) && app.GetScene().KeyDown(static_cast<cl::Key>(k)))
                ++keyboardKeys;
    };
    Doing("the logo");
    app.Step(1);
    ASSERT_TRUE(Await([&] { return !Shown(*UI().Logo); }, 4.0f, "the logo to go"));
    ASSERT_TRUE(OnBoard(0));
    ASSERT_TRUE(PlayBoard(0) && AfterRun(0));
    for (int level = 1; level < 12; ++level) {
        ASSERT_TRUE(PlayLevel(level)) << "stopped at level " << level + 1;
        if (level % 10 == 9) ChapterEnd(level);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(LD().maxOpenLevel, 13);

    // The book by keys: an entry's page and back, back to the map.
    Doing("the book");
    // Level 13's start panel, opened by the walk, is closed by its way back.
    ASSERT_TRUE(Await([&] { return Shown(Panel().GetNode()) && !Cloud(); }, 6.0f, "level 13's start panel"));
    app.RunFor(0.5f);
    ASSERT_TRUE(Press(*Panel().btnClose));
    ASSERT_TRUE(Await([&] { return MapIdle(); }, 6.0f, "the map to be free"));
    ASSERT_TRUE(Press(*Map().btnBook));
    ASSERT_TRUE(Await([&] { return Shown(*UI().viewBook); }, 2.0f, "the book"));
    app.RunFor(1.5f);
    ViewBook& book = *UI().viewBook->GetBehaviour<ViewBook>();
    ASSERT_TRUE(Press(book.gridParent->GetChild(0)));
    ASSERT_TRUE(Await([&] { return Shown(book.show->GetNode()); }, 2.0f, "the entry's page"));
    app.RunFor(1.0f);
    ASSERT_TRUE(Press(*book.show->btnBack));
    ASSERT_TRUE(Await([&] { return Shown(*book.objGrid); }, 2.0f, "the grid again"));
    app.RunFor(0.5f);
    ASSERT_TRUE(Press(*book.btnBack));
    ASSERT_TRUE(Await([&] { return Shown(*UI().selectLevel) && !Shown(*UI().viewBook); }, 3.0f, "the map again"));

    // The map's way back asks whether to quit (the lowered strip's raises it first); its no
    // keeps the game.
    Doing("the exit question");
    app.RunFor(0.5f);
    if (Shown(*Map().imgR0)) {
        Key(cl::Key::Escape, cl::Key::PadB);
        ASSERT_TRUE(Await([&] { return !Shown(*Map().imgR0); }, 1.0f, "the strip to rise"));
        app.RunFor(0.5f);
    }
    Key(cl::Key::Escape, cl::Key::PadB);
    ASSERT_TRUE(Await([&] { return Step() == UIStep::ExitPanel; }, 1.0f, "the exit question"));
    Key(cl::Key::Escape, cl::Key::PadB);
    ASSERT_TRUE(Await([&] { return Step() == UIStep::SelectLevel; }, 1.0f, "the map again"));
    EXPECT_FALSE(app.Host().QuitRequested());

    // Hard levels 1 and 2 from chapter 1's mode switch, their items used from the item bar (by
    // the digits, or the controller's ring on the bar): the wand on the struck elves.
    Doing("switching to hard mode");
    ASSERT_TRUE(GoToPage(0));
    ASSERT_TRUE(Await([&] { return MapIdle(); }, 6.0f, "the map to be free"));
    ASSERT_TRUE(Press(*Map().buttonModel));
    app.RunFor(0.4f);
    ASSERT_TRUE(Hard());
    for (int level = 0; level < 2; ++level) {
        ASSERT_TRUE(PlayLevel(level)) << "stopped at hard level " << level + 1;
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(LD().curLevelHard, 3);
    EXPECT_GT(hands.repairs, 0) << "no struck elf was repaired by the wand";

    EXPECT_TRUE(watch.Faults().empty());
    EXPECT_EQ(homeGuides, 1);
    EXPECT_GE(galleryReveals, 1);
    EXPECT_EQ(chapterEnds, 1);
    EXPECT_GT(pauses, 0);
    EXPECT_GT(backsPressed, 3);
    EXPECT_EQ(app.GetScene().PointerEventCount(), 0u) << "a pointer was used";
    EXPECT_EQ(keyboardKeys, 0) << "the controller's player pressed a keyboard key";
    std::printf("%s: %d keys, %llu frames, %d repairs, %d smashes, %d step potions\n",
                GetParam() ? "controller" : "keys", keysPressed, static_cast<unsigned long long>(app.FramesRun()),
                hands.repairs, hands.smashes, hands.potions);
}

INSTANTIATE_TEST_SUITE_P(Hands, WholeGameByKeys, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Controller" : "Keys"; });

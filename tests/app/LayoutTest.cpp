// Every screen and panel of the game scene, brought on as a player brings it on (or shown the way
// the screen manager shows it), checked by the layout rules of LayoutCheck.h: nothing partly off
// the canvas or across its frame, no piece over part of another, every text inside its box with
// its margin and readable over what lies under it. Counters show their longest values: energy 199
// with its countdown, 999 stars, 30000 wisdom, 99 of every item. With CHAINLIGHT_PICTURES set to a
// folder, each moment checked is also written there:
//   CHAINLIGHT_PICTURES=/tmp/look build/dev/tests/tests_app --gtest_filter='Layout.*'
#include "LayoutCheck.h"
#include "kit/Tools.h"
#include "TestApp.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "board/Guides.h"
#include "book/ViewBook.h"
#include "book/ViewBookShow.h"
#include "daily/DailyChallenge.h"
#include "daily/DailyPanel.h"
#include "gallery/ViewPin.h"
#include "hazards/GameBuffIcon.h"
#include "hazards/GameHazards.h"
#include "home/HomeItem.h"
#include "home/ViewHome.h"
#include "levelmap/ButtonLevel.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StartGamePanel.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "results/WinLastPanel.h"
#include "screens/TipsPanel.h"
#include "screens/UIManager.h"
#include "screens/UISelect.h"
#include "screens/ViewStandInAd.h"
#include "store/LocalData.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// What sits across its frame's edge, may cover part of its neighbours, or is no piece at all, by
// design, on every screen: the badges on the corner of what they count or mark (over it), a
// band's rim (its edge), glows and halos around what they light, the map's drifting decoration.
const std::vector<std::string> kBadges{
    "CountBack", "Badge", "badge", "textNum", "textHelpNumBack", "imageAd", "New", "aniStar",
};
const layout::Exemptions kEveryScreen{
    .straddle = [] {
        std::vector<std::string> v = kBadges;
        v.push_back("Rim");
        return v;
    }(),
    .overlaps = kBadges,
    .effects = {"Glow", "Halo", "imgChoose", "ambient", "effects"},
};

// The level map: the chapter strip scrolls its cards past the canvas's sides, and raised it waits
// above the top edge behind the top bar; its handle rides on its track; the front picture and the
// hard mode's frame are the page's art, and the footprints the trail drawn under the level
// buttons; the guides lie over the page; a level button's disc frames its number, the star
// display's plaque its counts.
const layout::Exemptions kMap{
    .straddle = {"bigBtnPanel"},
    .offCanvas = {"bigBtnPanel", "buttonPage/Chapters"},
    .overlaps = {"btnDrag"},
    .effects = {"imgBackUp", "objBuff", "steps", "mask0", "mask1", "mask2"},
    .overlays = {"objGuid", "textGuid"},
    .frames = {"aniYellow", "imgRed", "aniBlack", "StarNeed/imgStar"},
};
// The map with its chapter strip lowered over the page, from under the top bar.
layout::Exemptions MapStripLowered() {
    layout::Exemptions e = kMap;
    e.overlays.push_back("buttonPage");
    return e;
}
// The win panel's glow and stars behind its banner; its milestone ticks mark the bar.
const layout::Exemptions kWin{.overlaps = {"tick*"}, .effects = {"aniYellow", "parStar"}};
// The book: an entry's silhouette lies under its live elf; the hand points at the first entry; a
// page's stage plate frames its elves, the cells they stand on are the ground.
const layout::Exemptions kBook{
    .overlaps = {"Icon"}, .effects = {"Cell"}, .overlays = {"objZhiYin"}, .frames = {"imgDark"}};
// The home: the stars heap up over the pan's rim, the Z's of his sleep float by the king's head;
// the level boxes, an item's description and the guides pop up over the home.
const layout::Exemptions kHome{
    .straddle = {"Heap*"},
    .overlaps = {"Zzz"},
    .overlays = {"objTips*", "objItemInfo", "objGuid", "textGuid"}};
// The board: its cells are the ground the units stand on, the layers of a unit lie on each other
// and the units keep to their cells; the note bar ends in its note icon with two notes flying off
// it; a guide's tap marker lies under its hand's fingertip; the front picture, the fog, the guide's
// mask and its text's shade, the perfect display and the tools' effects are art and effects;
// guides, the banner and the flying notes lie over the board.
const layout::Exemptions kBoard{
    .straddle = {"noteBar/img0", "noteBar/img1", "noteBar/img2"},
    .overlaps = {"Unit", "noteBar/img0", "noteBar/img1", "noteBar/img2", "handGuid1"},
    .effects = {"cells", "imgMapUp", "buffMimu", "hazardLayer", "winHelpMask", "black", "ZheZhao", "objWanMeiMov",
                "textZhiYinShade"},
    .overlays = {"guides", "buffText", "ObjItemInfoIcon", "RewardPanel"},
};

class Layout : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        cl::SetLogMuted(true);
        checker_ = new layout::Checker();
    }
    static void TearDownTestSuite() {
        delete checker_;
        checker_ = nullptr;
        cl::SetLogMuted(false);
    }
    void TearDown() override { app.reset(); }

    UIManager& UI() { return *app->Screens(); }
    Game& Board() { return *app->Board(); }
    SelectLevel& Map() { return *app->Find("Canvas/SelectLevel")->GetBehaviour<SelectLevel>(); }
    ViewHome& Home() { return *UI().viewHome->GetBehaviour<ViewHome>(); }
    LocalData& LD() { return LocalData::GetInstance(); }

    // A player well on: the counters at their longest, every guide of the map and the home seen.
    static void WellOn(LocalData& ld, int open) {
        ld.maxOpenLevel = open;
        ld.ATP = 199;
        ld.starNum = 999;
        for (int& n : ld.itemNum) n = 99;
        for (int& z : ld.zhihuiNumNormal) z = 100;
        for (int& z : ld.zhihuiNumHard) z = 100;
        ld.GuidHome0 = ld.GuidHome1 = 1;
        ld.GuidSelect0 = ld.GuidSelect1 = ld.GuidSelect2 = 1;
        ld.GuidHard0 = 1;
        ld.guidCurrentStep = -1;
        ld.curLevelHard = open;
        for (int i = 0; i + 1 < open && i < LocalData::MAXLEVELNUM; ++i)
            ld.levelWmState[static_cast<std::size_t>(i)] = ld.levelWmStateHard[static_cast<std::size_t>(i)] = i % 3 ? 1 : 0;
    }
    // A fresh game with the progress of the case's choosing, past the start-up logo.
    void Start(const std::function<void(LocalData&)>& progress, TestApp::Options options = {}) {
        app.reset();   // the game's singletons belong to one harness at a time
        app = std::make_unique<TestApp>(options);
        progress(LD());
        app->RunFor(UIManager::HideLogoDelay + 0.1f);
        ASSERT_EQ(UI().CurrentStep(), UIStep::SelectLevel);
    }
    void StartWellOn(int open = 30, TestApp::Options options = {}) {
        Start([open](LocalData& ld) { WellOn(ld, open); }, options);
    }
    // Level `level` of the map's current page from its button and its start panel, until the
    // board takes taps.
    void Play(int level, bool hard = false) {
        if (hard && GameController::GetInstance().curModel == 0) {
            Map().ClickModel();
            app->RunFor(0.5f);
        }
        Map().ClickBig(level / 10);
        app->RunFor(0.5f);
        ButtonLevel* button = Map().PageButton(level % 10);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(app->Tap(button->GetNode()));
        app->RunFor(0.5f);
        ASSERT_TRUE(app->Tap(*Map().panelStartGame->btn1));
        ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Game && !UI().panelCloud->ActiveSelf(); }, 6.0f));
        app->RunFor(1.1f);
    }
    // The faults of what the scene shows of `subject` now.
    void Look(const cl::Node& subject, const std::string& picture, const layout::Exemptions& exempt = {}) {
        ASSERT_TRUE(checker_->Ready()) << checker_->Problem();
        cl::DrawList list;
        app->GetScene().BuildDrawList(list);
        const auto faults = checker_->Check(list, subject, Merge(exempt), picture);
        EXPECT_TRUE(faults.empty()) << picture << ":" << layout::Checker::Report(faults);
    }
    static layout::Exemptions Merge(layout::Exemptions e) {
        const auto add = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
            to.insert(to.end(), from.begin(), from.end());
        };
        add(e.straddle, kEveryScreen.straddle);
        add(e.offCanvas, kEveryScreen.offCanvas);
        add(e.overlaps, kEveryScreen.overlaps);
        add(e.effects, kEveryScreen.effects);
        add(e.overlays, kEveryScreen.overlays);
        add(e.unread, kEveryScreen.unread);
        add(e.frames, kEveryScreen.frames);
        return e;
    }

    std::unique_ptr<TestApp> app;
    static layout::Checker* checker_;
};

layout::Checker* Layout::checker_ = nullptr;

// The tips the game shows, read from its code: each literal given to the tips panel, and the
// progress store's notices as the store puts them together.
std::vector<std::string> GameTips() {
    namespace fs = std::filesystem;
    static const std::regex tip(R"re((?:UIStep::TipsPanel,\s*true,\s*|ShowTip\(|kTip\w*\s*=\s*)"([^"]+)")re");
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(CHAINLIGHT_SOURCE_DIR "/src")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), tip), end; it != end; ++it) found.insert((*it)[1].str());
    }
    std::vector<std::string> tips(found.begin(), found.end());
    // The longest notices of the progress store (the desktop's and the browser's).
    tips.push_back("The progress file was damaged; what could be read (1024 values) was recovered, but progress "
                   "cannot be saved because a new one cannot be written.");
    tips.push_back("Progress cannot be loaded or saved because another program is using the progress file.");
    tips.push_back("Progress cannot be saved in this browser.");
    tips.push_back("The browser refused to save progress just now.");
    return tips;
}

} // namespace

TEST_F(Layout, TheMapsPagesAndPanels) {
    StartWellOn(150);
    // Every page in normal mode; hard mode draws the same pages in its own colours, seen on pages
    // of each of its kinds of night.
    if (GameController::GetInstance().curModel == 1) {
        Map().ClickModel();
        app->RunFor(0.5f);
    }
    for (int page = 0; page < SelectLevel::PageCount; ++page) {
        Map().ClickBig(page);
        app->RunFor(0.4f);
        Look(Map().GetNode(), "map-" + std::to_string(page + 1), kMap);
    }
    Map().ClickModel();
    app->RunFor(0.5f);
    for (int page : {0, 4, 10, 14}) {
        Map().ClickBig(page);
        app->RunFor(0.4f);
        Look(Map().GetNode(), "map-hard-" + std::to_string(page + 1), kMap);
    }
    // The chapter strip lowered, the wisdom meter, the start panel.
    ASSERT_TRUE(app->Tap(*Map().buttonPage));
    app->RunFor(0.6f);
    Look(Map().GetNode(), "map-chapters", MapStripLowered());
    ASSERT_TRUE(app->Tap(*Map().buttonPage));
    app->RunFor(0.6f);
    Map().ClickZhihui();
    app->RunFor(0.6f);
    Look(*Map().panelZhihui, "wisdom-meter", {.overlaps = {"tick*"}});   // the ticks mark the bar
    Map().ClickZhihui();
    app->RunFor(0.4f);
    ASSERT_TRUE(app->Tap(Map().PageButton(4)->GetNode()));
    app->RunFor(0.6f);
    Look(Map().panelStartGame->GetNode(), "start-panel");
    // Early on the strip shows closed chapters: their padlocks keep clear of their titles.
    StartWellOn(5);
    ASSERT_TRUE(app->Tap(*Map().buttonPage));
    app->RunFor(0.6f);
    ASSERT_TRUE(Map().imgLockBig[1]->ActiveInHierarchy());
    Look(Map().GetNode(), "map-chapters-closed", MapStripLowered());
    // Chapter 1's end reveals the mode button with its sparkles and the tab's: both words stay
    // readable.
    StartWellOn(11);
    Map().objModelPar->SetActive(true);
    Tools::PlayParticleSystem(Map().objModelPar);
    Map().ShowModelButton();
    ASSERT_TRUE(Map().objGuidParModel->ActiveInHierarchy());
    ASSERT_TRUE(Map().objGuidPar2->ActiveInHierarchy());
    app->RunFor(1.0f);
    Look(Map().GetNode(), "map-mode-sparkles", kMap);
}

TEST_F(Layout, TheMapsGuidesAndItsEnd) {
    // The home's guide after level 2, the hard mode's on its first switch.
    Start([](LocalData& ld) {
        WellOn(ld, 3);
        ld.GuidSelect0 = 0;
    });
    Map().ShowGuid(SelectLevel::MapGuid::Home);
    app->RunFor(1.2f);
    Look(Map().GetNode(), "map-guide-home", kMap);
    Start([](LocalData& ld) {
        WellOn(ld, 21);
        ld.GuidSelect2 = 0;
        ld.GuidHard0 = 0;
        ld.curLevelHard = 1;
        for (int& z : ld.zhihuiNumHard) z = 0;
        ld.levelWmStateHard.fill(0);
    });
    Map().ClickBig(0);
    Map().ClickModel();
    app->RunFor(1.2f);
    ASSERT_TRUE(Map().textGuid->ActiveInHierarchy());
    Look(Map().GetNode(), "map-guide-hard", kMap);
    // The closing panel after the last level.
    StartWellOn(150);
    Map().winLast->GetNode().SetActive(true);
    Map().winLast->InitData();
    app->RunFor(2.5f);
    // The king looks over the card's top edge, his stars above it.
    Look(Map().winLast->GetNode(), "closing-panel", {.straddle = {"aniHead"}, .effects = {"aniYellow"}});
}

TEST_F(Layout, TheKeyNavigationsHand) {
    // On every button of the map's first page and of its last.
    TestApp::Options keys;
    keys.handleType = 1;
    for (int open : {5, 150}) {
        StartWellOn(open, keys);
        UISelect& select = *UI().hand;
        const auto map = std::find_if(select.groups.begin(), select.groups.end(),
                                      [](const UISelect::FocusGroup& g) { return g.name == "map"; });
        ASSERT_NE(map, select.groups.end());
        const int first = select.First(*map);
        for (int at = first; at < first + map->size; ++at) {
            const cl::Node* button = select.allButton[static_cast<std::size_t>(at)].Get();
            if (!button || !button->ActiveInHierarchy()) continue;
            SCOPED_TRACE(button->Name());
            select.currentButtonIndex = at;
            app->Step(1);
            if (!select.hand->ActiveInHierarchy()) continue;
            Look(select.GetNode(), "hand-" + button->Name());
        }
    }
}

TEST_F(Layout, TheBoards) {
    // A normal board, and turned to its answer with the perfect display.
    StartWellOn(30);
    Play(20);
    Look(Board().GetNode(), "board", kBoard);
    // The top row and the item bar over every page's pictures, as the board sets them for a level.
    Game& game = Board();
    for (std::size_t m = 0; m < game.spriteMapBack.size(); ++m) {
        game.imgMapBack->GetSprite()->texture = game.spriteMapBack[m];
        game.imgMapUp->GetSprite()->texture = game.spriteMapUp[m];
        app->Step(1);
        Look(game.GetNode(), "board-back" + std::to_string(m), kBoard);
    }
    app->TurnBoardToWin();
    app->RunFor(1.0f);
    Look(Board().GetNode(), "board-perfect", kBoard);
    // Paused, then won perfectly.
    ASSERT_TRUE(app->Tap(*Board().buttonHelp));
    app->RunFor(0.6f);
    Look(*UI().pausePanel, "pause");
    ASSERT_TRUE(app->Tap(*app->Find("Canvas/PausePanel/btnNo")));
    app->RunFor(0.6f);
    ASSERT_TRUE(app->Tap(*Board().buttonShoot));
    ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Win; }, 20.0f));
    cl::Node* ok = app->Find("Canvas/WinPanel/btnOK");
    ASSERT_TRUE(app->RunUntil([&] { return ok->ActiveInHierarchy(); }, 8.0f));
    app->RunFor(1.5f);
    Look(*UI().winPanel, "win", kWin);
    // Lost.
    StartWellOn(30);
    Play(20);
    Board().ClickShoot();
    ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Lose; }, 20.0f));
    app->RunFor(1.0f);
    Look(*UI().losePanel, "lose", {.straddle = {"LosePanel/ani"}});   // the ribbon across the card's top
}

// The daily board: its panel before the day's play with the longest streak's text, the board
// under its title, and the panel after the run with the line to share, copied, and a practice
// run's line under it.
TEST_F(Layout, TheDailyBoard) {
    Start([](LocalData& ld) {
        WellOn(ld, 150);
        ld.dailyWonDate = "2027:12:30";
        ld.dailyStreak = 999;
    });
    app->Clock().Set({2027, 12, 31, 10, 0, 0});
    DailyChallenge& daily = *app->Find("Canvas/DailyChallenge")->GetBehaviour<DailyChallenge>();
    ASSERT_TRUE(app->RunUntil([&] { return daily.Board() != nullptr; }, 3.0f));
    // The button's check mark is a badge on its other corner.
    layout::Exemptions map = kMap;
    map.straddle.push_back("btnDaily/Check");
    map.overlaps.push_back("btnDaily/Check");
    Look(Map().GetNode(), "map-daily", map);
    ASSERT_TRUE(app->Tap(*daily.button));
    app->RunFor(0.6f);
    Look(daily.panel->GetNode(), "daily-panel");
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(app->Tap(*daily.panel->btnPlay));
        ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Game && !UI().panelCloud->ActiveSelf(); }, 6.0f));
        app->RunFor(1.1f);
        if (run == 0) Look(Board().GetNode(), "daily-board", kBoard);
        app->TurnBoardToWin();
        app->RunFor(0.5f);
        ASSERT_TRUE(app->Tap(*Board().buttonShoot));
        ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::SelectLevel && daily.panel->IsOpen(); }, 20.0f));
        ASSERT_TRUE(app->RunUntil([&] { return !UI().panelCloud->ActiveSelf(); }, 3.0f));
        app->RunFor(0.6f);
        ASSERT_TRUE(app->Tap(*daily.panel->btnCopy));
        app->RunFor(0.3f);
        Look(daily.panel->GetNode(), run == 0 ? "daily-panel-played" : "daily-panel-practice");
    }
    ASSERT_TRUE(app->Tap(*daily.panel->body->Find("btnClose")));
    app->RunFor(0.5f);
    ASSERT_TRUE(daily.buttonDone->ActiveInHierarchy());
    Look(Map().GetNode(), "map-daily-done", map);
}

TEST_F(Layout, TheHardBoardsAndGuides) {
    // The last page's hard boards bring every hazard.
    StartWellOn(150);
    Play(140, true);
    Look(Board().GetNode(), "board-hard-banner", kBoard);
    app->RunFor(3.0f);
    Look(Board().GetNode(), "board-hard", kBoard);
    GameHazards& hazards = *Board().GetNode().GetBehaviour<GameHazards>();
    for (GameBuffIcon* icon : hazards.buffIcon) {
        if (!icon->GetNode().ActiveInHierarchy()) continue;
        icon->ClickIcon();
        app->RunFor(0.3f);
        Look(Board().GetNode(), "board-hard-info" + std::to_string(HazardIndex(icon->ID)), kBoard);
    }
    // The item guides, each as the board shows it.
    for (Guide guide : {Guide::Wand, Guide::Rod, Guide::Hammer, Guide::StepPotion, Guide::Fan}) {
        Board().HideGuidHard();
        Board().SetGuidHard(guide);
        app->RunFor(1.1f);
        Look(Board().GetNode(), "board-guide-hard" + std::to_string(static_cast<int>(guide)), kBoard);
    }
    Board().HideGuidHard();
    // The first levels' tutorial steps.
    Start([](LocalData& ld) { ld.guidCurrentStep = 0; });
    ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Game && !UI().panelCloud->ActiveSelf(); }, 8.0f));
    app->RunFor(1.1f);
    for (int step : {0, 2, 3, 4}) {
        Board().SetGuidCurrentStep(step);
        app->RunFor(1.1f);
        Look(Board().GetNode(), "board-guide" + std::to_string(step), kBoard);
    }
}

TEST_F(Layout, TheSmallPanels) {
    StartWellOn(30);
    ASSERT_TRUE(app->Tap(*Map().btnSet));
    app->RunFor(0.6f);
    Look(*app->Find("Canvas/SettingPanel"), "settings");
    ASSERT_TRUE(app->Tap(*app->Find("Canvas/SettingPanel/btn3")));
    app->RunFor(0.6f);
    ASSERT_FALSE(app->Find("Canvas/SettingPanel")->ActiveInHierarchy());
    UI().ShowOrHideUI(UIStep::ExitPanel, true);
    app->RunFor(0.6f);
    Look(*UI().exitPanel, "exit");
    UI().ShowOrHideUI(UIStep::ExitPanel, false);
    app->RunFor(0.3f);
    UI().ShowOrHideUI(UIStep::StartMenu, true);
    app->RunFor(0.6f);
    Look(*UI().startMenu, "start-menu");
    UI().ShowOrHideUI(UIStep::StartMenu, false);
    app->RunFor(0.3f);
    UI().ShowOrHideUI(UIStep::Shop, true);
    app->RunFor(0.6f);
    Look(*UI().shopPanel, "shop");
    UI().ShowOrHideUI(UIStep::Shop, false);
    app->RunFor(0.3f);
    // Every tip the game gives.
    int n = 0;
    for (const std::string& tip : GameTips()) {
        SCOPED_TRACE(tip);
        UI().ShowOrHideUI(UIStep::TipsPanel, true, tip);
        app->RunFor(0.5f);
        Look(*UI().tipsPanel, "tip" + std::to_string(n++));
        UI().tips->GetNode().SetActive(false);
        app->RunFor(0.1f);
    }
    // The stand-in advert, rewarded and not, and the loading overlay before it.
    ViewStandInAd& advert = *app->Find("Canvas/ViewStandInAd")->GetBehaviour<ViewStandInAd>();
    for (bool rewarded : {true, false}) {
        advert.ShowAdvert(rewarded);
        advert.SetAdvertTimeLeft(5.0f);
        app->RunFor(0.3f);
        Look(advert.GetNode(), rewarded ? "advert" : "advert-interstitial");
        advert.HideAdvert();
    }
    cl::Node& loading = *app->Find("Canvas/ViewLoadAd");
    loading.SetActive(true);
    app->RunFor(0.3f);
    Look(loading, "loading");
}

TEST_F(Layout, TheHome) {
    for (const int hour : {3, 12}) {
        TestApp::Options at;
        at.now.hour = hour;
        StartWellOn(30, at);
        ASSERT_TRUE(app->Tap(*Map().btnHome));
        app->RunFor(1.0f);
        Look(*UI().viewHome, hour < ViewHome::WakeHour ? "home-asleep" : "home-awake", kHome);
    }
    // The king's level boxes at each level, and what each item is.
    ViewHome& home = Home();
    for (int fed : {0, 20, 50, 100}) {
        LD().starEatNum = fed;
        home.InitData();
        app->RunFor(3.5f);
        ASSERT_TRUE(app->Tap(*home.btnLevel));
        if (home.btnLevelNext->ActiveInHierarchy()) {
            ASSERT_TRUE(app->Tap(*home.btnLevelNext));
        }
        app->RunFor(0.6f);
        Look(*UI().viewHome, "home-king" + std::to_string(fed), kHome);
    }
    app->RunFor(3.5f);
    for (HomeItem* item : home.items) {
        item->ClickItem();
        app->RunFor(0.6f);
        Look(*UI().viewHome, "home-item" + std::to_string(item->ID), kHome);
    }
    // The first visit's guides.
    Start([](LocalData& ld) {
        WellOn(ld, 3);
        ld.GuidHome0 = ld.GuidHome1 = 0;
    });
    ASSERT_TRUE(app->Tap(*Map().btnHome));
    app->RunFor(1.5f);
    Look(*UI().viewHome, "home-guide", kHome);
}

TEST_F(Layout, TheBook) {
    // Early on, most entries still locked cards with their names under the padlock's corner.
    StartWellOn(12);
    ASSERT_TRUE(app->Tap(*Map().btnBook));
    app->RunFor(1.0f);
    Look(*UI().viewBook, "book-locked", kBook);
    StartWellOn(150);
    ASSERT_TRUE(app->Tap(*Map().btnBook));
    app->RunFor(1.0f);
    Look(*UI().viewBook, "book", kBook);
    ViewBook& book = *UI().viewBook->GetBehaviour<ViewBook>();
    for (int entry = 0; entry < ViewBook::EntryCount; ++entry) {
        book.ShowBookMov(entry);
        app->RunFor(1.0f);
        Look(*UI().viewBook, "book-page" + std::to_string(entry), kBook);
        book.show->ClickBack();
        app->RunFor(0.6f);
    }
}

TEST_F(Layout, TheGallery) {
    for (const int each : {30, 100}) {
        Start([each](LocalData& ld) {
            WellOn(ld, 150);
            for (int& z : ld.zhihuiNumNormal) z = each;
            for (int& z : ld.zhihuiNumHard) z = each;
        });
        ASSERT_TRUE(app->Tap(*Map().btnPin));
        app->RunFor(1.5f);
        Look(*UI().viewPin, each == 100 ? "gallery-30000" : "gallery");
    }
}

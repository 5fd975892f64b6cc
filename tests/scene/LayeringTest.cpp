// Every panel shown over a screen is drawn whole: in the scene's draw list nothing of the screen
// below comes after the panel's first item where the panel lies, whatever that screen shows at the
// time (the perfect display, guides, their texts, a hard board's hazards and items).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DrawOrder.h"
#include "TestApp.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "home/ViewHome.h"
#include "levelmap/ButtonLevel.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StartGamePanel.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "results/WinLastPanel.h"
#include "screens/PanelCloud.h"
#include "screens/SettingPanel.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

using draworder::Box;
using draworder::Bounds;
using draworder::PathOf;
using draworder::Within;

// What a case shows: the panel, the screens it lies over, and what of those must be on show for the
// case to mean anything.
struct Shown {
    const cl::Node* panel = nullptr;
    std::vector<const cl::Node*> under;
    std::vector<const cl::Node*> busy;
};

// The items of `under` drawn after the panel's first item inside the panel's bounds, by path.
std::vector<std::string> DrawnOver(const cl::DrawList& list, const Shown& shown, std::string& problem) {
    const auto under = [&](const cl::Node& n) {
        return std::any_of(shown.under.begin(), shown.under.end(), [&](const cl::Node* u) { return Within(&n, *u); });
    };
    Box panel;
    std::vector<std::string> over = draworder::DrawnOver(list, *shown.panel, under, &panel);
    if (panel.Empty()) {
        problem = "the panel draws nothing";
        return over;
    }
    const bool underDrawn = std::any_of(list.begin(), list.end(), [&](const cl::DrawItem& item) {
        return !Within(item.node, *shown.panel) && under(*item.node);
    });
    for (const cl::Node* b : shown.busy)
        if (std::none_of(list.begin(), list.end(), [&](const cl::DrawItem& item) { return Within(item.node, *b); }))
            problem += PathOf(*b) + " is not on show; ";
    if (!underDrawn && !shown.under.empty()) problem += "nothing of the screens below is drawn; ";
    return over;
}

class Layering : public ::testing::Test {
protected:
    UIManager& UI() { return *app->Screens(); }
    Game& Board() { return *app->Board(); }
    SelectLevel& Map() { return *app->Find("Canvas/SelectLevel")->GetBehaviour<SelectLevel>(); }
    LocalData& LD() { return LocalData::GetInstance(); }
    GameController& GC() { return GameController::GetInstance(); }

    // A fresh game with the progress of the case's choosing, past the start-up logo.
    void Start(const std::function<void()>& progress) {
        app.reset();   // the game's singletons belong to one harness at a time
        app = std::make_unique<TestApp>();
        progress();
        app->RunFor(UIManager::HideLogoDelay + 0.1f);
        ASSERT_EQ(UI().CurrentStep(), UIStep::SelectLevel);
    }
    // The level started from its button on the map and its start panel, once the cloud is gone.
    void Play(int level, bool hard = false, int guideStep = -1) {
        Start([&] {
            LD().guidCurrentStep = guideStep;
            LD().maxOpenLevel = hard ? 150 : level + 1;
            LD().curLevelHard = hard ? level + 1 : 1;
            if (hard) LD().zhihuiNumHard[0] = 30;   // hard mode played before: no mode guide
        });
        if (hard && GC().curModel == 0) {
            Map().ClickModel();
            app->RunFor(0.3f);
        }
        ButtonLevel* button = Map().PageButton(level % 10);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(app->Tap(button->GetNode()));
        app->RunFor(0.4f);
        ASSERT_TRUE(app->Tap(*Map().panelStartGame->btn1));
        ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Game && !UI().panelCloud->ActiveSelf(); }, 5.0f));
    }
    // The board turned to its answer: the perfect display shows over the core.
    void Perfect() {
        app->TurnBoardToWin();
        app->RunFor(1.0f);
    }
    // The map with the first hard-mode guide's hand and words in its middle.
    void MapWithGuide() {
        Start([&] { LD().maxOpenLevel = 21; });
        Map().ClickBig(0);
        Map().ClickModel();
        app->RunFor(1.2f);
        ASSERT_TRUE(Map().textGuid->ActiveInHierarchy());
    }
    cl::Node* Perfection() { return Board().objWanMeiMov; }

    std::unique_ptr<TestApp> app;
};

TEST_F(Layering, EveryPanelIsDrawnWholeOverTheScreensItOpensOver) {
    struct Case {
        const char* name;
        std::function<Shown()> show;
    };
    const auto board = [&] { return std::vector<const cl::Node*>{&Board().GetNode()}; };
    const auto map = [&] { return std::vector<const cl::Node*>{&Map().GetNode()}; };
    const Case cases[] = {
        {"pause over a perfect board",
         [&] {
             Play(20);
             Perfect();
             EXPECT_TRUE(app->Tap(*Board().buttonHelp));
             app->RunFor(0.5f);
             return Shown{UI().pausePanel, board(), {Perfection()}};
         }},
        {"pause over a hard board with its banner, hazards and items",
         [&] {
             Play(64, true);
             EXPECT_TRUE(app->Tap(*Board().buttonHelp));
             app->RunFor(0.5f);
             return Shown{UI().pausePanel, board(), {Board().objRectItem}};
         }},
        {"pause over the second level's guide",
         [&] {
             Play(1, false, 3);   // a new player's level 2: its guide's first step
             app->RunFor(1.1f);
             EXPECT_TRUE(app->Tap(*Board().buttonHelp));
             app->RunFor(0.5f);
             return Shown{UI().pausePanel, board(), {&Board().aniZheZhao->GetNode(), Board().textZhiYin}};
         }},
        {"win over a perfect board",
         [&] {
             Play(20);
             Perfect();
             Board().ClickShoot();
             EXPECT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Win; }, 20.0f));
             app->RunFor(1.0f);
             return Shown{UI().winPanel, board(), {}};
         }},
        {"lose over the board",
         [&] {
             Play(20);
             Board().ClickShoot();
             EXPECT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Lose; }, 20.0f));
             app->RunFor(0.5f);
             return Shown{UI().losePanel, board(), {}};
         }},
        {"a tip over a perfect board",
         [&] {
             Play(20);
             Perfect();
             UI().ShowOrHideUI(UIStep::TipsPanel, true, "A tip");
             app->RunFor(0.3f);
             return Shown{UI().tipsPanel, board(), {Perfection()}};
         }},
        {"the cloud over a perfect board",
         [&] {
             Play(20);
             Perfect();
             UI().panelCloud->SetActive(true);
             UI().cloud->Play0(1.0f);
             app->RunFor(1.0f);
             return Shown{UI().panelCloud, board(), {Perfection()}};
         }},
        {"settings over the map's guide",
         [&] {
             MapWithGuide();
             EXPECT_TRUE(app->Tap(*Map().btnSet));
             app->RunFor(0.4f);
             return Shown{&Map().panelSet->GetNode(), map(), {Map().textGuid, Map().objGuid}};
         }},
        {"the shop over the map's guide",
         [&] {
             MapWithGuide();
             UI().ShowOrHideUI(UIStep::Shop, true);
             app->RunFor(0.3f);
             return Shown{UI().shopPanel, map(), {Map().textGuid}};
         }},
        {"a tip over the map's guide",
         [&] {
             MapWithGuide();
             UI().ShowOrHideUI(UIStep::TipsPanel, true, "A tip");
             app->RunFor(0.3f);
             return Shown{UI().tipsPanel, map(), {Map().textGuid}};
         }},
        {"the wisdom meter over the map's guide",
         [&] {
             MapWithGuide();
             Map().ClickZhihui();
             app->RunFor(0.3f);
             return Shown{Map().panelZhihui, map(), {Map().textGuid}};
         }},
        {"the start panel over the home guide",
         [&] {
             Start([&] { LD().maxOpenLevel = 5; });
             Map().ShowGuid(SelectLevel::MapGuid::Home);
             app->RunFor(1.1f);
             EXPECT_TRUE(app->Tap(Map().PageButton(4)->GetNode()));
             app->RunFor(0.4f);
             return Shown{&Map().panelStartGame->GetNode(), map(), {Map().textGuid}};
         }},
        {"the gallery over the map and its start panel",
         [&] {
             // The gallery drawn whole even over an open start panel (whichever the flow lets open).
             Start([&] { LD().maxOpenLevel = 5; });
             EXPECT_TRUE(app->Tap(Map().PageButton(4)->GetNode()));
             app->RunFor(0.4f);
             UI().viewPin->SetActive(true);
             app->RunFor(0.5f);
             return Shown{UI().viewPin, map(), {&Map().panelStartGame->GetNode()}};
         }},
        {"the closing panel over the map",
         [&] {
             Start([&] { LD().maxOpenLevel = 150; });
             Map().winLast->GetNode().SetActive(true);
             app->RunFor(1.5f);
             return Shown{&Map().winLast->GetNode(), map(), {}};
         }},
        {"the home in the map's place",
         [&] {
             Start([&] { LD().maxOpenLevel = 30; });
             EXPECT_TRUE(app->Tap(*Map().btnHome));
             app->RunFor(1.0f);
             return Shown{UI().viewHome, {}, {}};
         }},
        {"the book in the map's place",
         [&] {
             Start([&] { LD().maxOpenLevel = 30; });
             EXPECT_TRUE(app->Tap(*Map().btnBook));
             app->RunFor(1.0f);
             return Shown{UI().viewBook, {}, {}};
         }},
        {"exit over the start menu",
         [&] {
             Start([] {});
             UI().ShowOrHideUI(UIStep::StartMenu, true);
             UI().ShowOrHideUI(UIStep::ExitPanel, true);
             app->RunFor(0.3f);
             return Shown{UI().exitPanel, {UI().startMenu, &Map().GetNode()}, {}};
         }},
    };
    cl::DrawList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown shown = c.show();
        if (HasFatalFailure() || !shown.panel) return;
        ASSERT_TRUE(shown.panel->ActiveInHierarchy());
        // Everything under the panel, whatever it is, when the case leaves no screen named.
        Shown all = shown;
        if (all.under.empty())
            for (std::size_t i = 0; i < app->GetScene().RootCount(); ++i) all.under.push_back(&app->GetScene().GetRoot(i));
        app->GetScene().BuildDrawList(list);
        std::string problem;
        const std::vector<std::string> over = DrawnOver(list, all, problem);
        EXPECT_EQ(problem, "");
        std::ostringstream names;
        for (const std::string& n : over) names << "\n  " << n;
        EXPECT_TRUE(over.empty()) << "drawn over the panel:" << names.str();
    }
}

// The king's two level boxes open side by side: neither covers the other.
TEST_F(Layering, TheKingLevelBoxesOpenSideBySide) {
    Start([&] {
        LD().maxOpenLevel = 30;
        LD().GuidHome0 = 1;
        LD().GuidHome1 = 1;
    });
    ASSERT_TRUE(app->Tap(*Map().btnHome));
    app->RunFor(1.0f);
    ViewHome& home = *UI().viewHome->GetBehaviour<ViewHome>();
    for (int fed : {0, 20, 50}) {
        SCOPED_TRACE(fed);
        LD().starEatNum = fed;
        home.InitData();
        app->RunFor(3.5f);   // the boxes of the last round have closed
        ASSERT_TRUE(app->Tap(*home.btnLevel));
        ASSERT_TRUE(app->Tap(*home.btnLevelNext));
        app->RunFor(0.5f);
        const auto open = [](const auto& boxes) -> const cl::Node* {
            for (const cl::Node* b : boxes)
                if (b->ActiveInHierarchy()) return b;
            return nullptr;
        };
        const cl::Node* now = open(home.objTips);
        const cl::Node* next = open(home.objTipsNext);
        ASSERT_TRUE(now && next);
        cl::DrawList list;
        app->GetScene().BuildDrawList(list);
        for (const auto& [box, other] : {std::pair{now, next}, std::pair{next, now}}) {
            std::string problem;
            const std::vector<std::string> over = DrawnOver(list, Shown{box, {other}, {}}, problem);
            EXPECT_EQ(problem, "");
            EXPECT_TRUE(over.empty()) << PathOf(*other) << " covers " << PathOf(*box);
        }
    }
}

} // namespace

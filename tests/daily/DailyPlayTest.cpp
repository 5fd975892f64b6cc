// The daily board played as a player does: from the map's button, through its panel, on the board
// and back to the panel's share line, over a few days; and what it leaves of the catalogue's
// progress (nothing).
#include <gtest/gtest.h>

#include <string>

#include "TestApp.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "board/UnitCicle.h"
#include "board/rules/LevelCatalog.h"
#include "daily/DailyChallenge.h"
#include "daily/DailyPanel.h"
#include "levelmap/SelectLevel.h"
#include "platform/Node.h"
#include "screens/UIManager.h"
#include "screens/UISelect.h"
#include "store/LocalData.h"

namespace {

class DailyPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.Clock().Set({2027, 1, 2, 10, 0, 0});
        LD().maxOpenLevel = 75;   // the frontier on chapter 8
        LD().starNum = 20;
        app.RunFor(UIManager::HideLogoDelay + 0.1f);
        daily = app.Find("Canvas/DailyChallenge")->GetBehaviour<DailyChallenge>();
        ASSERT_NE(daily, nullptr);
    }

    LocalData& LD() { return LocalData::GetInstance(); }
    GameController& GC() { return GameController::GetInstance(); }
    UIManager& UI() { return *app.Screens(); }
    Game& Board() { return *app.Board(); }
    DailyPanel& Panel() { return *daily->panel; }
    SelectLevel& Map() { return *daily->map; }

    // From the map's button to the board, waiting until it takes taps.
    void OpenAndPlay()
    {
        ASSERT_TRUE(app.RunUntil([&] { return daily->Board() != nullptr; }, 2.0f)) << "today's board is made";
        ASSERT_TRUE(app.Tap(*daily->button));
        app.RunFor(0.3f);
        ASSERT_TRUE(Panel().IsOpen());
        ASSERT_TRUE(app.Tap(*Panel().btnPlay));
        ASSERT_TRUE(app.RunUntil([&] { return UI().CurrentStep() == UIStep::Game && !UI().panelCloud->ActiveSelf(); }, 5.0f));
        app.RunFor(1.05f);
    }
    // Launches and waits until the panel shows the run's end on the map.
    void LaunchToPanel()
    {
        ASSERT_TRUE(app.Tap(*Board().buttonShoot));
        ASSERT_TRUE(app.RunUntil([&] { return UI().CurrentStep() == UIStep::SelectLevel && Panel().IsOpen(); }, 20.0f));
        app.RunUntil([&] { return !UI().panelCloud->ActiveSelf(); }, 3.0f);
    }
    std::string Shown(cl::Node* node) { return node->GetText()->String(); }

    TestApp app;
    DailyChallenge* daily = nullptr;
};

} // namespace

// The day's board from the map to the share line: free to play, won perfectly after an undo,
// stars paid once, the result stored apart from the catalogue's progress, the line copied.
TEST_F(DailyPlay, FromTheMapsButtonToTheShareLine)
{
    const int energy = LD().ATP;
    const int maxLevel = LD().maxOpenLevel;
    const int wisdom = LD().GetZhihuiNum();
    ASSERT_TRUE(daily->button->ActiveInHierarchy());
    EXPECT_FALSE(daily->buttonStreak->ActiveSelf()) << "no streak yet";

    // The board is made over a few frames while the map shows.
    const std::uint64_t before = app.FramesRun();
    ASSERT_TRUE(app.RunUntil([&] { return daily->Board() != nullptr; }, 2.0f));
    EXPECT_GE(app.FramesRun() - before, 1u);
    const DailyBoard& made = *daily->Board();
    EXPECT_EQ(made.page, 7);
    EXPECT_EQ(BoardDigest(made.level.grid), BoardDigest(MakeDailyBoard({2027, 1, 2}, 7).level.grid));

    ASSERT_TRUE(app.Tap(*daily->button));
    app.RunFor(0.3f);
    EXPECT_EQ(Panel().Shown().stage, DailyPanel::Stage::Ready);
    EXPECT_EQ(Shown(Panel().textDay), "2027-01-02 \u00b7 Chapter 8");
    ASSERT_TRUE(app.Tap(*Panel().btnPlay));
    ASSERT_TRUE(app.RunUntil([&] { return UI().CurrentStep() == UIStep::Game && !UI().panelCloud->ActiveSelf(); }, 5.0f));
    app.RunFor(1.05f);
    EXPECT_EQ(LD().ATP, energy) << "the daily board costs no energy";
    EXPECT_EQ(Shown(Board().textLevel), "Daily board");
    EXPECT_FALSE(Board().buttonWinHelp->ActiveSelf());
    EXPECT_TRUE(Board().buttonUndo->ActiveSelf());
    EXPECT_EQ(Board().MapDataArray(), made.level.grid);
    EXPECT_EQ(LD().dailyDate, "2027:01:02") << "the play counts from its start";

    // A turn taken back on the way: still a perfect clear.
    UnitCicle* first = nullptr;
    for (int i = 0; i < Board().UnitCount() && !first; ++i)
        if (IsTurnableKind(Board().UnitAtChild(i)->ImageID()) && !Board().UnitAtChild(i)->IsLock()) first = Board().UnitAtChild(i);
    ASSERT_NE(first, nullptr);
    const int tapsBefore = GC().clickRight;
    ASSERT_TRUE(app.Tap(first->GetNode()));
    app.RunFor(0.3f);
    app.Press(cl::Key::Z);
    app.RunFor(0.3f);
    EXPECT_EQ(Board().UndoCount(), 1);
    EXPECT_EQ(GC().clickRight, tapsBefore + 1) << "the turn taken back stays among the day's taps";
    app.TurnBoardToWin();
    app.RunFor(0.5f);
    const int taps = GC().clickRight;
    LaunchToPanel();

    EXPECT_EQ(Panel().Shown().stage, DailyPanel::Stage::Played);
    EXPECT_EQ(LD().dailyWon, 1);
    EXPECT_EQ(LD().dailyPerfect, 1);
    EXPECT_EQ(LD().dailyTaps, taps);
    EXPECT_EQ(LD().dailyStreak, 1);
    EXPECT_EQ(LD().starNum, 25) << "5 stars for a perfect clear";
    EXPECT_EQ(Panel().Shown().stars, "+5");
    const std::string line = "Chainlight daily 2027-01-02 \u2014 perfect in " + std::to_string(taps) + " taps, " +
                             std::to_string(LD().dailySeconds) + " s, streak 1";
    EXPECT_EQ(Shown(Panel().textShare), line);
    EXPECT_GT(LD().dailySeconds, 3);
    // The catalogue's progress as it was, no results panel on the way.
    EXPECT_EQ(LD().maxOpenLevel, maxLevel);
    EXPECT_EQ(LD().GetZhihuiNum(), wisdom);
    EXPECT_EQ(LD().levelWmState[static_cast<std::size_t>(made.planLevel)], 0);
    EXPECT_FALSE(UI().winPanel->ActiveSelf());
    EXPECT_EQ(GC().curModel, 0);
    EXPECT_TRUE(daily->buttonStreak->ActiveSelf());
    EXPECT_TRUE(daily->buttonDone->ActiveSelf());

    ASSERT_TRUE(app.Tap(*Panel().btnCopy));
    EXPECT_EQ(app.Host().Clipboard(), line);
    // The stored record survives a relaunch.
    app.Relaunch(5);
    EXPECT_EQ(LocalData::GetInstance().dailyStreak, 1);
    EXPECT_EQ(LocalData::GetInstance().dailyDate, "2027:01:02");
}

// A second play the same day is practice: it changes neither the day's result nor the stars. The
// next day's win adds to the streak; a day missed starts it again.
TEST_F(DailyPlay, OnePlayADayCountsAndTheStreakGrowsDayByDay)
{
    OpenAndPlay();
    app.TurnBoardToWin();
    app.RunFor(0.5f);
    LaunchToPanel();
    ASSERT_EQ(LD().dailyWon, 1);
    const int stars = LD().starNum;
    const std::string share = Shown(Panel().textShare);

    // Practice: launched at once and lost.
    ASSERT_TRUE(app.Tap(*Panel().btnPlay));
    ASSERT_TRUE(app.RunUntil([&] { return UI().CurrentStep() == UIStep::Game && !UI().panelCloud->ActiveSelf(); }, 5.0f));
    app.RunFor(1.05f);
    LaunchToPanel();
    EXPECT_EQ(LD().dailyWon, 1);
    EXPECT_EQ(LD().starNum, stars);
    EXPECT_EQ(Shown(Panel().textShare), share);
    EXPECT_EQ(Shown(Panel().textNote).rfind("Practice: Not cleared", 0), 0u) << Shown(Panel().textNote);
    ASSERT_TRUE(app.Tap(*Panel().body->Find("btnClose")));
    app.RunFor(0.3f);
    EXPECT_FALSE(Panel().IsOpen());

    // The next day: a board of its own, and the streak goes on.
    app.Clock().Set({2027, 1, 3, 9, 0, 0});
    app.RunFor(0.1f);
    EXPECT_EQ(Shown(daily->textButtonStreak), "1") << "yesterday's win still stands";
    OpenAndPlay();
    EXPECT_NE(Board().MapDataArray(), MakeDailyBoard({2027, 1, 2}, 7).level.grid);
    app.TurnBoardToWin();
    app.RunFor(0.5f);
    LaunchToPanel();
    EXPECT_EQ(LD().dailyStreak, 2);
    EXPECT_NE(Shown(Panel().textShare).find("2027-01-03"), std::string::npos);
    EXPECT_NE(Shown(Panel().textShare).find("streak 2"), std::string::npos);

    // Two days later the streak has gone.
    app.Clock().Set({2027, 1, 5, 9, 0, 0});
    app.RunFor(0.1f);
    EXPECT_FALSE(daily->buttonStreak->ActiveSelf());
}

// The day's play left through the pause panel counts, not won: the streak ends.
TEST_F(DailyPlay, APlayLeftThroughThePauseCountsAsNotWon)
{
    LD().dailyWonDate = "2027:01:01";
    LD().dailyStreak = 4;
    OpenAndPlay();
    ASSERT_TRUE(app.Tap(*Board().buttonHelp));
    app.RunFor(0.6f);
    ASSERT_EQ(UI().CurrentStep(), UIStep::Pause);
    ASSERT_TRUE(app.Tap("Canvas/PausePanel/btnYse"));
    app.RunFor(1.0f);
    EXPECT_EQ(UI().CurrentStep(), UIStep::SelectLevel);
    EXPECT_FALSE(daily->InRun());
    EXPECT_EQ(LD().dailyDate, "2027:01:02");
    EXPECT_EQ(LD().dailyWon, 0);
    EXPECT_EQ(LD().dailyStreak, 0);
    // The next run the map opens is the catalogue's level again.
    GC().currentLevel = 74;
    UI().ShowOrHideUI(UIStep::SelectLevel, false);
    UI().ShowOrHideUI(UIStep::Game, true);
    UI().ApplyScreenChanges();
    EXPECT_FALSE(Board().OwnRun());
    EXPECT_EQ(Board().MapDataArray(), LevelCatalog::NormalGrid(74));
}

// By keys alone: the arrows reach the map's daily button after the gallery's, Enter opens the
// panel with Play focused, Enter plays, and Escape closes the panel again.
TEST_F(DailyPlay, TheKeysReachThePanelAndPlay)
{
    ASSERT_TRUE(app.RunUntil([&] { return daily->Board() != nullptr; }, 2.0f));
    UISelect& keys = *UI().hand;
    app.Press(cl::Key::Down);   // shows the hand
    for (int i = 0; i < 6 && keys.Focused() != Map().btnHome; ++i) app.Press(cl::Key::Down);
    ASSERT_EQ(keys.Focused(), Map().btnHome);
    // The bottom row left to right: the home, the book, the gallery, the daily board, the chapters.
    for (cl::Node* next : {Map().btnBook, Map().btnPin, daily->button, Map().buttonPage}) {
        app.Press(cl::Key::Right);
        EXPECT_EQ(keys.Focused(), next) << next->Name();
    }
    app.Press(cl::Key::Left);
    ASSERT_EQ(keys.Focused(), daily->button);
    app.Press(cl::Key::Enter);
    app.RunFor(0.4f);
    ASSERT_TRUE(Panel().IsOpen());
    EXPECT_EQ(keys.Focused(), Panel().btnPlay);
    app.Press(cl::Key::Escape);
    app.RunFor(0.4f);
    EXPECT_FALSE(Panel().IsOpen());
    ASSERT_TRUE(app.Tap(*daily->button));
    app.RunFor(0.4f);
    app.Press(cl::Key::Down);
    EXPECT_EQ(keys.Focused(), Panel().btnPlay) << "Copy and its row wait for the day's play";
    app.Press(cl::Key::Enter);
    EXPECT_TRUE(app.RunUntil([&] { return UI().CurrentStep() == UIStep::Game && Board().OwnRun(); }, 5.0f));
}

// Before the fourth level the map shows no daily board.
// The map's home guide leaves its buttons to the player (a level or the book opens over it): the
// daily button opens its panel too.
TEST_F(DailyPlay, TheButtonOpensThePanelWhileTheHomeGuideShows)
{
    ASSERT_TRUE(app.RunUntil([&] { return daily->Board() != nullptr; }, 2.0f));
    Map().ShowGuid(SelectLevel::MapGuid::Home);
    app.RunFor(1.1f);   // past the guide's click blocker
    ASSERT_TRUE(Map().objGuid->ActiveSelf());
    ASSERT_TRUE(app.Tap(*daily->button));
    app.RunFor(0.3f);
    EXPECT_TRUE(Panel().IsOpen());
}

TEST(DailyLocked, TheButtonComesWithTheFourthLevel)
{
    TestApp app;
    LocalData::GetInstance().maxOpenLevel = 3;
    app.RunFor(UIManager::HideLogoDelay + 0.1f);
    DailyChallenge& daily = *app.Find("Canvas/DailyChallenge")->GetBehaviour<DailyChallenge>();
    EXPECT_FALSE(daily.button->ActiveSelf());
    LocalData::GetInstance().maxOpenLevel = 4;
    app.Step(1);
    EXPECT_TRUE(daily.button->ActiveSelf());
}

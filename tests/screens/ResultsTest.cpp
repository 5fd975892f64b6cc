// The win and lose panels as a player meets them: what a win stores, what the panel counts and
// shows, and the ways back to the map or into the level again.
#include <string>
#include <vector>

#include "ScreensPlay.h"
#include "board/UnitCicle.h"
#include "platform/Node.h"
#include "results/BookReward.h"
#include "results/LosePanel.h"
#include "results/WinLastPanel.h"
#include "results/WinPanel.h"
#include "scene/LevelRunner.h"
#include "levelmap/SelectLevel.h"

namespace {

// Ends in a slash so that a child's name can be appended. The callers wrap it in std::string
// first, because a plain pointer and a literal cannot be added.
constexpr const char* kWin = "Canvas/WinPanel/";

// A board the chain cannot win: the core sits in a corner nothing reaches.
LevelGrid LosingBoard() { return MakeGrid({{0, 0, 61}, {4, 2, 1}}); }

// Win and Lose look the panels up through the UI manager at each call, so the tests keep no
// pointer of their own to them. Each TEST_F gets a fresh fixture, but the cases looped over inside
// one test share the same game and progress record, which is why those loops set their starting
// values again.
class Results : public ScreensPlay {
protected:
    WinPanel& Win() { return *UI().win; }
    LosePanel& Lose() { return *UI().lose; }
    // Runs until the tally has finished.
    void FinishTally() { ASSERT_TRUE(app.RunUntil([&] { return Win().stateNumChange == 2; }, 6.0f)); }
    // Only presses the button. The map replaces the panel about 1 s later, so a test that goes on
    // to another level must run the clock first.
    void PressOK()
    {
        // An ASSERT in a helper leaves only the helper: the test itself carries on after a failure
        // here.
        ASSERT_TRUE(WaitShown(std::string(kWin) + "btnOK"));
        app.Tap(std::string(kWin) + "btnOK");
    }
};

TEST_F(Results, PerfectFirstClearOfTheFrontierOpensTheNextLevelAndARepeatEarnsLittle)
{
    // Levels are indexed from 0 and this is the number of open ones, so with 5 open, index 4 is
    // the newest. Winning it makes the number 6.
    LD().maxOpenLevel = 5;
    const int energy = LD().ATP;
    OpenLevel(4, false, PerfectBoard());
    WinRun();
    EXPECT_EQ(LD().levelWmState[4], 1);
    EXPECT_TRUE(GC().hasWan);
    EXPECT_TRUE(GC().hasNew);
    EXPECT_EQ(LD().maxOpenLevel, 6);
    // Energy was read before the level was opened, so 5 is the net change over the whole run.
    EXPECT_EQ(LD().ATP, energy + 5);
    EXPECT_EQ(Win().numAtp, 5);
    // Stored at once, not at the next save of another screen.
    EXPECT_EQ(app.Store().GetInt("max level", 0), 6);
    EXPECT_EQ(app.Store().GetInt("levelWmState4", 0), 1);
    EXPECT_EQ(app.Store().GetInt("ATP", 0), energy + 5);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundGameWinBest"), 1);
    // The texts below are read only once the counters have come to rest; during the tally they
    // could still hold values on the way.
    FinishTally();
    EXPECT_EQ(TextOf(std::string(kWin) + "textStarRewardNum"), "X1");
    EXPECT_TRUE(Shown(std::string(kWin) + "textStarRewardNum"));
    EXPECT_EQ(TextOf(std::string(kWin) + "textNum2"), "X5");
    // The label shows the index plus one: level 4 reads "5".
    EXPECT_EQ(TextOf(std::string(kWin) + "textLevel"), "5");

    // OK: the cloud comes in and the map is shown under it 1 s later, with the menu music.
    PressOK();
    EXPECT_TRUE(UI().panelCloud->ActiveSelf());
    // 0.9 s and then 0.2 s more bracket the change at 1 s: the step must still be Win at 0.9 s and
    // the map's at 1.1 s.
    app.RunFor(0.9f);
    EXPECT_EQ(Step(), UIStep::Win);
    app.RunFor(0.2f);
    EXPECT_EQ(Step(), UIStep::SelectLevel);
    EXPECT_FALSE(UI().winPanel->ActiveSelf());
    EXPECT_FALSE(UI().game->ActiveSelf());
    EXPECT_TRUE(UI().selectLevel->ActiveSelf());
    EXPECT_EQ(app.Audio().AudibleMusic(cl::AudioChannel::Music), "sfx/MusicUI");

    // The same level again: one energy, nothing new, no star.
    app.RunFor(2.0f);
    OpenLevel(4, false, PerfectBoard());
    WinRun();
    // 5 from the first win and 1 from this one, both counted from the energy before the first.
    EXPECT_EQ(LD().ATP, energy + 6);
    EXPECT_FALSE(GC().hasWan);
    EXPECT_FALSE(GC().hasNew);
    EXPECT_EQ(LD().maxOpenLevel, 6);
    FinishTally();
    // The text is filled in even when the star row is hidden, so the value and the visibility are
    // checked separately.
    EXPECT_EQ(TextOf(std::string(kWin) + "textStarRewardNum"), "X0");
    EXPECT_FALSE(Shown(std::string(kWin) + "textStarRewardNum"));
    EXPECT_FALSE(Shown(std::string(kWin) + "img5"));
}

// Two rules that must not be mixed up: the frontier decides the energy and the opening of a level,
// perfection decides the star and the mark. The first case has only the frontier, the second only
// perfection, so neither result can stand in for the other.
TEST_F(Results, HardWinsOpenTheNextHardLevelOnlyFromTheFrontier)
{
    struct Case {
        const char* name;
        int level;
        bool perfect;
        int energy;
        bool opens;
        const char* star;
    };
    const Case cases[] = {
        {"newest hard level, not perfect", 7, false, 5, true, "X0"},
        {"older hard level, first perfect", 3, true, 1, false, "X1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, since the first one raises it to 9. With 8 open, index 7 is the
        // newest hard level and index 3 an older one.
        LD().curLevelHard = 8;
        const int energy = LD().ATP;
        LevelGrid board = c.perfect ? PerfectBoard() : ImperfectBoard();
        for (auto& line : board)
            for (int& code : line)
                if (code == -1) code = 0;   // every cell of a hard board holds a unit
        OpenLevel(c.level, true, board);
        WinRun();
        EXPECT_EQ(LD().ATP, energy + c.energy);
        EXPECT_EQ(GC().hasNew, c.opens);
        EXPECT_EQ(LD().curLevelHard, c.opens ? 9 : 8);
        EXPECT_EQ(LD().levelWmStateHard[static_cast<std::size_t>(c.level)], c.perfect ? 1 : 0);
        EXPECT_EQ(LD().levelWmState[static_cast<std::size_t>(c.level)], 0) << "the normal mark stays";
        FinishTally();
        EXPECT_EQ(TextOf(std::string(kWin) + "textStarRewardNum"), c.star);
        // Returns to the map before the next case, so that each level is opened from the same
        // place.
        PressOK();
        app.RunFor(3.0f);
    }
}

// The stars needed are an inclusive limit: with 5 asked for, 4 keep the page shut and 5 open it.
TEST_F(Results, LastLevelOfAPageOpensTheNextPageOnlyWithItsStars)
{
    struct Case {
        int stars;
        bool opens;
    };
    for (const Case c : {Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(c.stars);
        // With 20 open, index 19 is the newest level, so the win would open the next one if the
        // stars did not hold it back.
        LD().maxOpenLevel = 20;
        LD().starNum = c.stars;
        // The requirement is set by the test itself, so the two cases sit right at its edge
        // whatever the game's own table asks for.
        GC().starNum[1] = 5;
        // Not perfect: no flying star adds to the stars on the map afterwards.
        OpenLevel(19, false, ImperfectBoard());
        WinRun();
        EXPECT_EQ(GC().hasNotOpenNext, !c.opens);
        EXPECT_EQ(GC().hasNew, c.opens);
        EXPECT_EQ(GC().hasNewLast, c.opens);
        EXPECT_EQ(LD().maxOpenLevel, c.opens ? 21 : 20);
        PressOK();
        // Back on the map, which tells of the missing stars with a tip that stays 3 s.
        app.RunFor(6.0f);
    }
}

TEST_F(Results, MilestoneIsPaidOnceAndRowOneCountsDownToWhatIsStillNeeded)
{
    // 380 before the win, 450 after it (an imperfect quick win scores 70).
    for (int i = 0; i < 3; ++i) LD().zhihuiNumNormal[static_cast<std::size_t>(i)] = 100;
    // 3 x 100 + 80 = 380, so a win worth 70 crosses the milestone at 400 and stays short of the
    // one at 900.
    LD().zhihuiNumNormal[3] = 80;
    // Read before the win. An imperfect win brings no star of its own, so the 2 gained below are
    // the milestone's.
    const int stars = LD().starNum;
    OpenLevel(10, false, ImperfectBoard());
    WinRun();
    EXPECT_EQ(Win().numText[0], 70);
    EXPECT_EQ(LD().zhihuiNumNormal[10], 70);
    // The start value of row 1: the first milestone above the new total of 450.
    EXPECT_EQ(Win().numText[1], 900);
    // Row 1 shows the next milestone, then counts down from it.
    ASSERT_TRUE(WaitShown(std::string(kWin) + "textNum1"));
    EXPECT_EQ(TextOf(std::string(kWin) + "textNum1"), "900");
    EXPECT_EQ(LD().starNum, stars + 2);
    EXPECT_EQ(LD().stateStarReward[1], 1);
    EXPECT_TRUE(GC().openPintu);
    EXPECT_EQ(GC().pinIndexJh, 0);
    std::vector<int> seen;
    // Samples the row once a frame until the tally is done. The limit of 400 samples ends the loop
    // if the tally never finishes, and the check of the last value then fails instead of the test
    // hanging.
    while (Win().stateNumChange != 2 && seen.size() < 400) {
        app.Step(1);
        seen.push_back(std::stoi(TextOf(std::string(kWin) + "textNum1")));
    }
    // Proves that the row was watched over several frames, and makes seen.back() below valid.
    ASSERT_GT(seen.size(), 2u);
    // Equal neighbours are allowed, because the row may stand still for a frame; it must just
    // never rise.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
    // 900 - 450 = 450 still needed. The total in the next check is also 450, by the choice of
    // numbers: the two texts are different quantities.
    EXPECT_EQ(seen.back(), 450);
    EXPECT_EQ(TextOf(std::string(kWin) + "objRectZH/textZhihui"), "450");
    EXPECT_EQ(TextOf(std::string(kWin) + "textNum0"), "70");
    // 450 of 30000 is 1.5 percent.
    EXPECT_EQ(TextOf(std::string(kWin) + "textHan"), "1.50%");

    // The next win passes 400 again: nothing more is paid.
    PressOK();
    app.RunFor(3.0f);
    OpenLevel(11, false, ImperfectBoard());
    WinRun();
    app.RunFor(0.2f);
    EXPECT_EQ(LD().starNum, stars + 2);
    EXPECT_FALSE(GC().openPintu);
}

// Past the last but one milestone, row 1 counts the last one down to what is still needed.
TEST_F(Results, RowOneAfterTheLastButOneMilestoneCountsTheLastOne)
{
    struct Case {
        int hardLevelsFull;   // hard levels at 100 besides every normal level at 100
        const char* left;
    };
    // The cases differ by 50 hard levels at 100 each, which is exactly the 5000 that separates the
    // two results.
    for (const Case c : {Case{100, "5000"}, Case{150, "0"}}) {
        SCOPED_TRACE(c.left);
        // Both arrays are filled anew for each case. Level 5 already holds 100, the score of a
        // quick perfect win, so winning it leaves the total as set here.
        LD().zhihuiNumNormal.fill(100);
        LD().zhihuiNumHard.fill(0);
        for (int i = 0; i < c.hardLevelsFull; ++i) LD().zhihuiNumHard[static_cast<std::size_t>(i)] = 100;
        OpenLevel(5, false, PerfectBoard());
        WinRun();
        EXPECT_EQ(Win().numText[1], WinPanel::WisdomMax);
        FinishTally();
        EXPECT_EQ(TextOf(std::string(kWin) + "textNum1"), c.left);
        PressOK();
        app.RunFor(3.0f);
    }
}

// A slow imperfect first win scores 30: every counter moves by 1 a frame.
TEST_F(Results, SmallDifferencesCountInStepsOfOne)
{
    OpenLevel(30, false, ImperfectBoard());
    app.RunFor(80.0f);   // 40 s and more past the allowance (36 s for three units)
    WinRun();
    // 70 for an imperfect win less the largest deduction, 40.
    EXPECT_EQ(Win().numEnd0, 30);
    EXPECT_EQ(GC().zhihuiAdd, 30) << "the map counts the new wisdom up";
    ASSERT_TRUE(app.RunUntil([&] { return Win().stateNumChange == 1; }, 4.0f));
    EXPECT_EQ(Win().num0, 1);
    EXPECT_EQ(Win().num1, 1);
    EXPECT_EQ(Win().num2, 1);
    const int at = std::stoi(TextOf(std::string(kWin) + "objRectZH/textZhihui"));
    // Five frames must add exactly 5. The count has only just begun and has 30 to cover, so it
    // cannot reach its end within them.
    app.Step(5);
    EXPECT_EQ(std::stoi(TextOf(std::string(kWin) + "objRectZH/textZhihui")), at + 5);
}

TEST(WisdomScore, FullWithinTheAllowanceThenAPointLessEachSecondOverIt)
{
    struct Case {
        bool perfect;
        float runTime;
        int score;
    };
    // Ten counted units in normal mode: an allowance of 120 s.
    const Case cases[] = {{true, 100.0f, 100}, {false, 100.0f, 70}, {true, 130.9f, 90},
                          {false, 130.9f, 60}, {true, 200.0f, 60},  {false, 200.0f, 30}};
    // Only whole seconds over the allowance count, and at most 40 of them: 130.9 s is 10.9 over
    // and costs 10, giving 90 or 60, while 200 s is 80 over and costs 40, giving 60 or 30.
    for (const Case& c : cases)
        EXPECT_EQ(WinPanel::WisdomScore(c.perfect, false, 10, c.runTime), c.score) << c.perfect << " " << c.runTime;
    // The allowance itself still earns the full score; the first point goes at 151 s. At 189.5 s
    // the 39 whole seconds over leave 61, and at 200 s the deduction has stopped at 40.
    EXPECT_EQ(WinPanel::WisdomScore(true, true, 10, 150.0f), 100) << "hard mode allows 150 s";
    EXPECT_EQ(WinPanel::WisdomScore(true, true, 10, 151.0f), 99);
    EXPECT_EQ(WinPanel::WisdomScore(true, true, 10, 189.5f), 61);
    EXPECT_EQ(WinPanel::WisdomScore(true, true, 10, 200.0f), 60);
}

TEST(WisdomScore, TheBarFillEndsLevelWithTheMilestonesPassed)
{
    // Turns a wisdom total into the bar's fill length, which grows in proportion to the total, and
    // asks FillShare what share of the bar to draw for it.
    auto at = [](int total) {
        return WinPanel::FillShare(WinPanel::FillRest + WinPanel::BarHeight * static_cast<float>(total) / 30000.0f);
    };
    // Milestones are unevenly spaced in wisdom but evenly spaced on the bar, so number i must land
    // at i ninths.
    for (std::size_t i = 0; i < WinPanel::zhSmallZhui.size(); ++i)
        EXPECT_NEAR(at(WinPanel::zhSmallZhui[i]), static_cast<float>(i) / 9.0f, 1e-4f) << WinPanel::zhSmallZhui[i];
    // 400 is milestone 1 and 900 is milestone 2; 650 is 250 of the 500 between them, hence 1.5
    // ninths.
    EXPECT_NEAR(at(650), 1.5f / 9.0f, 1e-4f) << "halfway between 400 and 900";
}

TEST_F(Results, ContinueOnlyFromTheWinStepAndOnce)
{
    // Called directly, because the button cannot be tapped while its panel is hidden. The handler
    // itself has to refuse when the step is not Win.
    Win().ClickOK();   // on the map
    EXPECT_FALSE(UI().panelCloud->ActiveSelf());
    EXPECT_FALSE(Win().IsInvoking("ChangeView"));

    OpenLevel(2, false, PerfectBoard());
    WinRun();
    ASSERT_TRUE(WaitShown(std::string(kWin) + "btnOK"));
    const int clicks = app.Audio().CountOneShots("sfx/SoundButtonClick");
    Win().ClickOK();
    // Three frames are far less than the 1 s before the map appears, so the step is still Win at
    // the second press and the step check alone would let it through.
    app.Step(3);
    Win().ClickOK();   // a second press while the cloud comes in
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundButtonClick"), clicks + 1);
    ASSERT_TRUE(app.RunUntil([&] { return Step() == UIStep::SelectLevel; }, 3.0f));
    app.RunFor(2.0f);
    // A second change of view queued by the extra press would still be pending or would have
    // brought the cloud back.
    EXPECT_FALSE(Win().IsInvoking("ChangeView"));
    EXPECT_FALSE(UI().panelCloud->ActiveSelf()) << "the cloud has left";
}

TEST_F(Results, LoseButtonsShowOnlyAfterSevenTenthsOfASecond)
{
    OpenLevel(6, false, LosingBoard());
    LaunchAndDecide();
    ASSERT_EQ(Step(), UIStep::Lose);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundGameLose"), 1);
    EXPECT_EQ(TextOf("Canvas/LosePanel/textLevel"), "7");
    // Sets the timer by hand to land exactly on the limit, which stepping frames could not
    // promise. At the limit everything stays hidden; one millisecond more shows it, so the
    // comparison is strict.
    Lose().showTime = LosePanel::ButtonsAfter;
    Lose().Update(0.0f);
    EXPECT_FALSE(Lose().btnGoon->ActiveSelf());
    EXPECT_FALSE(Lose().btnRestart->ActiveSelf());
    EXPECT_FALSE(Lose().textLevel->ActiveSelf());
    Lose().Update(0.001f);
    EXPECT_TRUE(Lose().btnGoon->ActiveSelf());
    EXPECT_TRUE(Lose().btnRestart->ActiveSelf());
    EXPECT_TRUE(Lose().textLevel->ActiveSelf());
}

TEST_F(Results, RestartPlaysTheSameLevelAgainWithoutTheMapOrEnergy)
{
    OpenLevel(6, false, LosingBoard());
    LaunchAndDecide();
    // Read after the loss, so that only what the restart itself might take is measured.
    const int energy = LD().ATP;
    ASSERT_TRUE(WaitShown("Canvas/LosePanel/btnRestart"));
    app.Tap("Canvas/LosePanel/btnRestart");
    app.Tap("Canvas/LosePanel/btnRestart");   // a second press changes nothing
    bool mapSeen = false;
    // Looks at the map in every frame on the way, since a map shown briefly under the cloud would
    // be gone again by the time the game step returns.
    ASSERT_TRUE(app.RunUntil([&] {
        mapSeen = mapSeen || UI().selectLevel->ActiveSelf();
        return Step() == UIStep::Game;
    }, 3.0f));
    EXPECT_FALSE(mapSeen);
    EXPECT_FALSE(UI().losePanel->ActiveSelf());
    EXPECT_EQ(GC().currentLevel, 6);
    EXPECT_EQ(LD().ATP, energy);
    EXPECT_EQ(G().CurrentGameState(), GameState::GameWait);
    EXPECT_EQ(G().UnitCount(), 2) << "the board is built once";
    EXPECT_EQ(GC().gameDestroySignNum, 0);
    // The new run plays: it is lost again the same way.
    app.RunFor(2.0f);
    // Playing the restarted board to its end shows that it accepts input and is decided again, not
    // merely displayed.
    LaunchAndDecide();
    EXPECT_EQ(Step(), UIStep::Lose);
}

TEST_F(Results, ContinueAfterALossGoesToTheMapWithTheMenuMusic)
{
    OpenLevel(6, false, LosingBoard());
    LaunchAndDecide();
    ASSERT_TRUE(WaitShown("Canvas/LosePanel/btnGoon"));
    app.Tap("Canvas/LosePanel/btnGoon");
    // Just past the 1 s at which the view changes, and well within the time the cloud stays.
    app.RunFor(1.05f);
    EXPECT_EQ(Step(), UIStep::SelectLevel);
    EXPECT_FALSE(UI().losePanel->ActiveSelf());
    EXPECT_FALSE(UI().game->ActiveSelf());
    EXPECT_EQ(app.Audio().AudibleMusic(cl::AudioChannel::Music), "sfx/MusicUI");
    // The cloud holds 3 s over the map, then leaves.
    EXPECT_TRUE(UI().panelCloud->ActiveSelf());
    app.RunFor(3.5f);
    EXPECT_FALSE(UI().panelCloud->ActiveSelf());
}

TEST_F(Results, ClosingPanelOfTheLastPageGivesTheMapBack)
{
    WinLastPanel* last = app.Find("Canvas/WinLastPanel")->GetBehaviour<WinLastPanel>();
    ASSERT_NE(last, nullptr);
    auto* title = app.Find("Canvas/SelectLevel")->GetBehaviour<SelectLevel>();
    title->StarWaits();   // the map's taps held
    // Raised by hand, as a win that opens a new page would leave them; closing the panel has to
    // clear both.
    GC().hasNew = GC().hasNewLast = true;
    last->GetNode().SetActive(true);
    last->InitData();
    // The steps bracket the panel's timing: the head is hidden at 0.1 s and shown by 0.15 s, when
    // the button is still hidden; the button is there by 1.05 s.
    app.RunFor(0.1f);
    EXPECT_FALSE(last->aniHead->ActiveSelf());
    app.RunFor(0.05f);
    EXPECT_TRUE(last->aniHead->ActiveSelf());
    EXPECT_TRUE(last->objStar->ActiveSelf());
    EXPECT_FALSE(last->btnGrad->ActiveSelf());
    app.RunFor(0.9f);
    ASSERT_TRUE(last->btnGrad->ActiveInHierarchy());
    app.Tap(*last->btnGrad);
    EXPECT_FALSE(last->GetNode().ActiveSelf());
    // Taps were held by StarWaits above, so this shows that closing the panel released them.
    EXPECT_TRUE(title->CanClick());
    EXPECT_FALSE(GC().hasNew);
    EXPECT_FALSE(GC().hasNewLast);
}

TEST_F(Results, BookTokenFliesTheNotePathAndOnlyRemovesItself)
{
    cl::Node& parent = *app.Find("Canvas");
    cl::Node& target = parent.AddChild("Target");
    target.SetLocalPosition({200.0f, 300.0f, 0.0f});
    for (int num : {1, 4, 9}) {
        SCOPED_TRACE(num);
        BookReward& token = BookReward::Create(parent);
        token.InitData({-1.0f, -2.0f, 0.0f}, &target, 10, num, 0);
        // The path is checked before the clock runs, because the token removes itself on arrival
        // and the reference must not be used after that.
        ASSERT_FALSE(token.path1.empty());
        EXPECT_EQ(token.path1.front().x, -1.0f);
        if (num < 9) {
            EXPECT_EQ(token.path1.back().x, target.WorldPosition().x);
        }
        app.RunFor(2.4f);
        // The search is by name under the shared parent, so a token left over from an earlier
        // number would be found here too.
        EXPECT_EQ(parent.FindDeep("BookReward"), nullptr) << "removed on arrival";
    }
    // Checked after the loop, so it covers all three flights: arriving plays neither of the two
    // sounds.
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundGetSound"), 0);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundGetSoundMost"), 0);
}

// The level tool plays a run without the results panels and without touching progress.
TEST(LevelTool, RunLeavesTheProgressRecordAsItWas)
{
    TestApp app(TestApp::OnLevel(4));
    // Makes index 4 the newest level, where a win in the normal game would raise this to 6 and pay
    // energy. Without it the unchanged values below would prove little.
    LocalData::GetInstance().maxOpenLevel = 5;
    app.Board()->UseCustomBoard(PerfectBoard());
    app.Step(1);
    LevelRunner& runner = *app.Runner();
    runner.Open();
    app.RunFor(1.05f);
    const int energy = LocalData::GetInstance().ATP;
    UnitCicle* first = app.Board()->UnitAt(4, 2);
    ASSERT_NE(first, nullptr);
    // Each tap turns the unit, and the 0.3 s lets the turn finish before its state is read again.
    // State 1 is the position from which this board is won.
    while (first->RotateState() != 1) {
        app.TapCanvas(TestApp::TapPoint(first->GetNode()));
        app.RunFor(0.3f);
    }
    app.TapCanvas(TestApp::TapPoint(*app.Board()->buttonShoot));
    ASSERT_TRUE(app.RunUntil([&] { return runner.decided; }, 15.0f));
    EXPECT_TRUE(runner.won);
    // A long wait after the decision, so that a results panel or a timed energy gain would have
    // had time to appear.
    app.RunFor(70.0f);
    EXPECT_FALSE(app.Screens()->winPanel->ActiveSelf());
    EXPECT_EQ(LocalData::GetInstance().maxOpenLevel, 5);
    EXPECT_EQ(LocalData::GetInstance().levelWmState[4], 0);
    EXPECT_EQ(LocalData::GetInstance().ATP, energy) << "no reward and no regeneration";
    // Asks for the keys rather than their values: nothing may have been written, not even an
    // unchanged number.
    EXPECT_FALSE(app.Store().HasKey("max level"));
    EXPECT_FALSE(app.Store().HasKey("saveHour"));
}

TEST(LevelTool, QuittingThroughThePausePanelEndsTheRun)
{
    TestApp app(TestApp::OnLevel(12));
    app.Step(1);
    app.RunFor(1.05f);
    app.TapCanvas(TestApp::TapPoint(*app.Board()->buttonHelp));
    ASSERT_TRUE(app.Tap("Canvas/PausePanel/btnYse"));
    app.Step(1);
    const LevelRunner& runner = *app.Runner();
    // Quitting counts as a decided run that was not won, so whoever waits for the decision does
    // not wait forever.
    EXPECT_TRUE(runner.decided);
    EXPECT_FALSE(runner.won);
    // rfind with position 0 can match only at the very start, which makes this a prefix test; what
    // follows "quit" is left open. Index 12 is printed as level 13.
    EXPECT_EQ(runner.ResultLine().rfind("level 13 normal quit ", 0), 0u) << runner.ResultLine();
}

} // namespace

/*
 * Drives the level map with taps and frame steps on behalf of the map tests. A test calls Start
 * first, because the other helpers expect the map to be up; StartFromMap, WinBoard and BackToMap
 * then follow one another as one run of a level. Waits on the game's state have a time limit, so a
 * stuck screen fails instead of hanging. A failed ASSERT ends just the helper it stands in, and
 * the calling test goes on.
 */
#include "MapPlay.h"

#include "platform/Node.h"
#include "screens/TipsPanel.h"

void MapPlay::Start(const std::function<void()>& progress)
{
    if (progress) progress();
    app.RunFor(UIManager::HideLogoDelay + 0.1f);
    ASSERT_EQ(Step(), UIStep::SelectLevel);
}

SelectLevel& MapPlay::Map() { return *app.Find("Canvas/SelectLevel")->GetBehaviour<SelectLevel>(); }

ButtonLevel& MapPlay::Button(int index)
{
    ButtonLevel* b = Map().PageButton(index);
    EXPECT_NE(b, nullptr) << "no level button " << index;
    return *b;
}

// Counts by texture: a child without a sprite, or with another picture than stepSprite[1], is
// passed over.
int MapPlay::Lit()
{
    const cl::Node& steps = *Map().panelStep[static_cast<std::size_t>(Map().CurrentPage())];
    int lit = 0;
    for (std::size_t i = 0; i < steps.ChildCount(); ++i)
        if (const cl::Sprite* s = steps.GetChild(i).GetSprite(); s && s->texture == Map().stepSprite[1]) ++lit;
    return lit;
}

std::string MapPlay::TipText()
{
    if (!UI().tipsPanel->ActiveSelf()) return "";
    return UI().tips->Text();
}

// Levels count from 0, so level 23 needs page 2 on show and taps button 3.
void MapPlay::StartFromMap(int level, const LevelGrid* grid)
{
    if (grid) app.Board()->UseCustomBoard(*grid);
    ASSERT_EQ(level / 10, Map().CurrentPage()) << "the level is on another page";
    app.Tap(Button(level % 10).GetNode());
    ASSERT_TRUE(PanelOpen());
    app.RunFor(0.2f);   // the panel pops in
    app.Tap(*Panel().btn1);
    ASSERT_TRUE(app.RunUntil([this] { return Step() == UIStep::Game; }, 3.0f));
    // The cloud leaves, and the board's first second refuses taps.
    ASSERT_TRUE(app.RunUntil([this] { return !CloudShown(); }, 3.0f));
    app.RunFor(1.05f);
}

void MapPlay::WinBoard()
{
    Game& g = *app.Board();
    ASSERT_EQ(g.CurrentGameState(), GameState::GameWait);
    app.TurnBoardToWin();
    // A guide that came up with the last turn takes no taps in its first second.
    ASSERT_TRUE(app.RunUntil([this] { return !UI().objClickNotRect->ActiveSelf(); }, 2.0f));
    app.TapCanvas(TestApp::TapPoint(*g.buttonShoot));
    ASSERT_TRUE(app.RunUntil([this] { return Step() == UIStep::Win || Step() == UIStep::Lose; }, 30.0f));
    ASSERT_EQ(Step(), UIStep::Win);
}

void MapPlay::BackToMap()
{
    cl::Node* ok = app.Find("Canvas/WinPanel/btnOK");
    ASSERT_TRUE(app.RunUntil([ok] { return ok->ActiveInHierarchy(); }, 6.0f));
    app.Tap(*ok);
    ASSERT_TRUE(app.RunUntil([this] { return Step() == UIStep::SelectLevel; }, 3.0f));
    ASSERT_TRUE(app.RunUntil([this] { return !CloudShown(); }, 3.0f));
}

// `seconds` is not reset here, so calls that pass the same variable share one limit.
bool MapPlay::RunCounting(const std::function<bool()>& done, float limit, float& seconds)
{
    while (!done()) {
        if (seconds > limit) return false;
        app.Step(1);
        seconds += TestApp::FrameTime;
    }
    return true;
}

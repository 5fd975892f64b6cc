#pragma once
// Where the guides point and what they say, read off the board screen's guide pieces.
#include <gtest/gtest.h>

#include <string>

#include "TestApp.h"
#include "board/Game.h"
#include "board/UnitCicle.h"
#include "board/rules/Rules.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"

namespace guides {

// The guide's text as it stands, "" while it is hidden.
inline std::string GuideText(const Game& g)
{
    if (!g.textZhiYin->ActiveInHierarchy()) return "";
    const cl::Text* t = g.textZhiYin->GetText();
    return t ? t->String() : "";
}

inline bool MaskUp(const Game& g) { return g.aniZheZhao->GetNode().ActiveInHierarchy(); }

// The hand's fingertip (its node's place) and the mask's lit spot lie on the node, within a
// quarter of a cell's width.
inline ::testing::AssertionResult PointsAt(const Game& g, const cl::Node& target)
{
    if (!g.hand->ActiveInHierarchy()) return ::testing::AssertionFailure() << "no hand is shown";
    const cl::Vec2 at = target.CanvasPosition();
    const float finger = (g.hand->CanvasPosition() - at).Length();
    const float spot = (g.aniZheZhao->GetNode().CanvasPosition() - at).Length();
    if (finger > 45.0f || spot > 1.0f)
        return ::testing::AssertionFailure() << "the fingertip is " << finger << " and the spot " << spot
                                             << " canvas units from " << target.Name();
    return ::testing::AssertionSuccess();
}

// Board position of the first unit a tap turns (not locked), −1 if there is none.
inline int FirstTurnable(const Game& g)
{
    for (int i = 0; i < g.UnitCount(); ++i)
        if (const UnitCicle* u = g.UnitAtChild(i); u && IsTurnableKind(u->ImageID()) && !u->IsLock()) return i;
    return -1;
}

// Taps the unit at a board position through the pointer: whether it turned.
inline bool UnitTurns(TestApp& app, Game& g, int boardPosition)
{
    UnitCicle* u = g.UnitAtChild(boardPosition);
    EXPECT_NE(u, nullptr) << "no unit at board position " << boardPosition;
    if (!u) return false;
    const int state = u->RotateState();
    app.TapCanvas(TestApp::TapPoint(u->GetNode()));
    app.RunFor(0.02f);
    const bool turned = u->RotateState() != state;
    app.RunFor(0.23f);   // the bounce settles
    return turned;
}

} // namespace guides

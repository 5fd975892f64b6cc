#pragma once
// The hands of a player who knows each board's solution, on whatever board a TestApp shows: taps
// the elves round to their win states, uses the hard-mode item bar and drags its tools, and meets
// the hazards as they come (struck elves repaired with the wand, stones in the chain's way smashed
// with the hammer, step potions while turns run short, the fan against the fog, the launch held
// back while a hazard is due).
// An item pressed with none stored asks for an advert; with the host's stand-in on, the hands sit
// through it and press again.
// The hands reach the board through the pointer, or by keys alone (by = By::Keys): the board's key
// cursor walked to each unit by the arrows, Space to turn it, L to launch, the digits for the item
// bar (the wand and the hammer dropped on the cursor's unit). By a controller the cursor walks
// down onto the item bar and A presses the item there; the wand and the hammer are carried back
// onto the board by the cursor and dropped with A.
#include <string>
#include <vector>

#include "TestApp.h"
#include "board/rules/BoardEval.h"
#include "kit/Item.h"
#include "platform/Math.h"

class BoardCursor;
class Game;
class GameHazards;
class UnitCicle;
namespace cl {
class Node;
}

class BoardHands {
public:
    enum class By { Pointer, Keys };

    explicit BoardHands(TestApp& app, By by = By::Pointer) : by(by), app(app) {}

    By by;
    // By keys from a game controller: the pad in place of the arrows, A for Space, a shoulder
    // button for L, the cursor on the item bar in place of the digits.
    bool controller = false;

    Game& G() const;
    BoardCursor& Cursor() const;

    // --- a unit ---
    // One tap on the unit at a board index (by keys: the cursor walked there, then Space).
    void TapUnit(int index);
    // Keys: the arrows that walk the cursor to a board index, the fewest there are, pressed (the
    // first key shows a hidden cursor). False (with a failure) when the cursor does not get there.
    bool WalkTo(int index);
    GameHazards& HardPieces() const;

    // --- the item bar and its tools ---
    // The item bar's button of an item id (2 … 6).
    cl::Node& ItemButton(Item item) const;
    // Controller: the arrows that take the cursor down onto an item bar's button, pressed. False
    // (with a failure) when it does not get there.
    bool RingOnBar(const cl::Node& button);
    // Presses an item's button and lets the press settle (0.2 s).
    void PressItem(Item item);
    // The same, and an advert the press asks for (none stored) is sat through when the stand-in
    // host runs it.
    void UseItem(Item item);
    // The tool out in a holder (the hammer's or the wand's), or nullptr.
    static cl::Node* ToolIn(cl::Node* holder);
    // Takes the hammer (or the wand) out and drags it onto the unit at a board index, dropped
    // `offset` canvas units beside its centre; waits until the tool is put away. False (with a
    // failure) when the tool did not come out.
    bool HammerOn(int index, cl::Vec2 offset = {});
    bool WandOn(int index, cl::Vec2 offset = {});
    bool DropTool(cl::Node* holder, Item item, int index, cl::Vec2 offset, float putAway);
    // One gesture from the item bar: press on the hammer's (or the wand's) button, hold it
    // `hold` seconds, drag in `frames` steps onto the unit at a board index (`offset` canvas
    // units beside its centre) and release there. Waits until the tool is put away; false
    // when no tool is out at the drag's end.
    bool DragFromButton(Item item, int index, cl::Vec2 offset = {}, int frames = 12, float hold = 0.0f);
    // Board positions of the shown stones and of the struck units.
    std::vector<int> ShownStones() const;
    std::vector<int> StruckUnits() const;
    // Frames until a running advert has been watched to its end; false after `limit` seconds.
    bool SitThroughAdvert(float limit = 12.0f);

    // --- the solution ---
    // Taps every unit to its win-index state, rounds of one tap per unit so no unit is tapped
    // while it still bounces. False (with a failure naming `what`) when a unit cannot get there.
    bool TapToSolution(const std::string& what);
    // Turns still to tap to reach the solution.
    int TurnsLeft() const;
    // Plays a hard level up to the launch, dealing with its hazards. False (with a failure) when
    // the board could not be made ready.
    bool PrepareHard(const std::string& what);
    // The launch button pressed and released (by keys: L down and up).
    void Launch();

    // --- the fast evaluation of the board as it stands ---
    ::Hazards HazardsOnBoard() const;
    RunResult Predict(bool hard, const ::Hazards& hazards = {}) const;
    // A hazard is on its way (a countdown about to run out, a strike or stone on its way in), or a
    // guide is (a guide takes no taps in its first second).
    bool HazardDue() const;

    int repairs = 0;   // struck units the wand repaired
    int smashes = 0;   // stones the hammer smashed
    int potions = 0;   // step potions drunk
    int fans = 0;      // fogs the fan blew away

private:
    // The key a board key is on the hands' device.
    cl::Key On(cl::Key key) const;
    // One tap on every unit not yet in its win state (struck units wait for the wand). Answers
    // the number of taps, or −1 (with a failure) for a unit that cannot be turned.
    int TapRound(const std::string& what);

    TestApp& app;
};

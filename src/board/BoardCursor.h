#pragma once
#include <array>
#include <vector>

#include "board/rules/Rules.h"
#include "kit/Item.h"
#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace cl {
class Node;
}
class Game;
class UnitCicle;

// The board played by keys or a game controller: a ring over one unit, moved by the arrows (the
// pad) from unit to unit over the empty cells. Every key acts as the tap it stands for, through
// the pointer handlers a tap at that place reaches, and does nothing where a tap would reach
// nothing (a blocker, a panel over the board):
//   Space, Enter, the controller's A     a tap on the unit under the ring
//   L, a shoulder button                 the launch button pressed while the key is down
//   1 … 5                                the item bar's buttons, left to right; the magic wand and
//                                        the hammer are then dropped on the ring's unit
//   H                                    the win-help button
//   P, Escape, the controller's Start, B  the pause button
// The arrows also leave the board: Down from its lowest units onto the item bar's buttons (Left
// and Right along them), Up from its highest onto the top row's buttons (the win help, the undo,
// the pause); the way back is
// the opposite arrow or B (Escape). There A presses the button as a tap; the wand or the hammer
// pressed so is carried by the ring back onto the board and dropped on the unit A is pressed on,
// or put back by B (Escape), as a tool let go off the board.
// A guide that points at a unit brings the ring there. The ring shows from the first board key
// until the pointer moves; the first arrow, turn or tool key while it is hidden only shows it.
// It shows only while the board waits for a move.
class BoardCursor : public cl::Behaviour {
public:
    enum class Direction { Up, Down, Left, Right };
    // Where the ring stands: on the board's units, the item bar below them, the top row above.
    enum class Row { Board, Bar, Top };
    static constexpr int kCells = kBoardLines * kBoardColumns;
    // Cells holding a unit the ring may stand on, by cell (line × 5 + column).
    using Occupied = std::array<bool, kCells>;

    // The cell an arrow goes to: the nearest unit in that direction in the same line (left, right)
    // or column (up, down), else in the lane nearest beside it (the upper or left one on a tie);
    // `from` itself when there is none that way.
    static int Next(const Occupied& units, int from, Direction direction);
    // The unit nearest to a cell by steps along the grid (the cell itself when it holds one, the
    // lowest cell on a tie); −1 for an empty board.
    static int Nearest(const Occupied& units, int cell);

    // --- scene references (set by the board screen's builder; checked by CheckWiring) ---
    Game* game = nullptr;
    cl::Node* ring = nullptr;
    cl::Node* rowRing = nullptr;   // the ring off the board, drawn over the item bar and the top row
    bool shownFromStart = false;   // key navigation forced on: the ring shows before any key

    void CheckWiring(cl::WiringCheck& check) const override;
    void Start() override;
    void Update(float dt) override;

    // The cell under the ring (−1 before the first board) and the unit there.
    int Cell() const { return cell_; }
    UnitCicle* Unit() const;
    bool Shown() const;
    // The units the ring may stand on now.
    Occupied Units() const;
    Row OnRow() const { return row_; }
    // The buttons of a row off the board the ring may stand on, left to right: those shown and
    // in sight (the item bar slid away leaves only its arrow).
    std::vector<cl::Node*> Stops(Row row) const;
    // The button under the ring off the board, or null on the board.
    cl::Node* Stop() const;
    // The tool (the wand or the hammer) the ring carries, or Item::EnergyPotion for none.
    Item Carried() const { return carried_; }

private:
    // A new board, a unit gone (a stone smashed) or a guide pointing elsewhere moves the ring.
    void Follow();
    void MoveTo(int cell);
    // Board keys of this frame; true when one was used.
    bool HandleKeys();
    // The aiming keys (arrows, turn, the tools) of this frame.
    bool Aim();
    // An arrow: along the row, or onto the next row.
    void Move(Direction direction);
    // A or B off the board, and with a tool carried.
    void Confirm();
    bool Back();
    cl::Node* Holder(Item item) const;
    void Launch(bool down, bool up);
    bool TapItem(Item item);
    // The wand or the hammer, out of its button if it is not out yet, dropped on the ring's unit.
    void DropTool(Item item, cl::Node& holder);
    void Place();

    int cell_ = -1;
    Row row_ = Row::Board;
    int slot_ = 0;                      // the button under the ring off the board
    Item carried_ = Item::EnergyPotion;   // none
    cl::NodeRef unitNode_;     // the unit under the ring: a new board's units are new nodes
    int guided_ = -1;          // the unit the guides pointed at last frame
    bool keys_ = false;        // the player is on the keys: the ring shows
    cl::Vec2 pointerAt_;
    cl::NodeRef launchPressed_;   // the launch button held by its key
};

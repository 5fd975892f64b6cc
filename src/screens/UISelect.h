#pragma once
#include <array>
#include <functional>

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "kit/UIStep.h"

namespace cl {
class Node;
}
class ExitPanel;
class Game;
class LosePanel;
class PausePanel;
class ScreenFlow;
class ShopPanel;
class StartMenu;
class TipsPanel;
class WinPanel;

// Key navigation for a remote control or a keyboard: a pointer marks the focused button of the
// current screen, the arrows move the focus within the screen's group, a confirm key (Enter, P,
// the first controller button) presses it and the back key (Escape) presses the screen's own way
// back. It sits on the pointer object; the screen manager asks it to re-place the focus after every
// screen switch. Off (no pointer, no key does anything) while handleType is 0.
//
// The focus table has one position per button of a screen at its place:
//   start menu 0 sound, 1 start, 2 exit (3 is not on our menu) · exit panel 4 yes, 5 no
//   win 9 OK (8, 10, 11 not on our panel) · lose 12 continue, 13 restart (14 not on our panel)
//   pause 15 quit, 16 resume · shop 17 back, 18 … 20 the three get buttons
//   level map 21 settings, 22 mode, 23 energy advert; 24 … 33 the page's ten levels in path
//   order, 34 home, 35 book, 36 gallery, 37 chapters (38 not on our map)
// A move onto a position with no button (or a hidden one) goes on in the same direction.
// The table holds handles: the map's level buttons are built anew at every page refresh (a mode
// switch, a page turn), and a position whose button is gone is filled again from the map.
class UISelect : public cl::Behaviour {
public:
    static constexpr int TableSize = 39;
    static constexpr int MapFirst = 21;   // the level map's positions: 21 … 38
    static constexpr int MapCount = TableSize - MapFirst;

    // The level map's buttons at positions 21 … 38 and the position of the frontier level.
    struct MapFocus {
        std::array<cl::NodeRef, MapCount> buttons{};
        int frontier = 24;
    };

    int handleType = 0;   // 0 off; any other value on

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    ScreenFlow* screens = nullptr;
    StartMenu* startMenu = nullptr;
    ExitPanel* exitPanel = nullptr;
    std::function<MapFocus()> selectLevel;   // read from the level map at each focus reset
    Game* game = nullptr;
    TipsPanel* tipsPanel = nullptr;
    PausePanel* pausePanel = nullptr;
    WinPanel* winPanel = nullptr;
    LosePanel* losePanel = nullptr;
    ShopPanel* shopPanel = nullptr;
    cl::Node* hand = nullptr;   // the pointer image

    std::array<cl::NodeRef, TableSize> allButton{};
    int currentButtonIndex = 0;
    float timer = 0.0f;
    bool isHaveClick = false;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Start() override;
    void Update(float dt) override;

    bool On() const { return handleType != 0; }
    // Rebuilds the table and puts the focus on the current screen's first button.
    void InitHandIndex();
    void InitAllButton();
    void RefurshSelectLevelButton() { InitAllButton(); }
    void ClickUp();
    void ClickDown();
    void ClickLeft();
    void ClickRight();
    void ClickSureDown();
    void ClickSureUp();
    void ClickReturn();
    // Presses a button as a tap on it would: nothing when something covers it.
    void ClickBack(cl::Node* btn);

    // The focused button, or null.
    cl::Node* Focused() const;
    // Fills the map's positions again when a button there has been destroyed (or is about to be)
    // since the table was built; the focus stays at its position.
    void RefreshMapButtons();

private:
    enum Direction { Up, Down, Left, Right };
    void FillMapButtons();
    void Move(Direction direction);
    bool Present(int position) const;
    // The pointer at the focused button, shown while a tap could reach the button.
    void PlaceHand();
    // Canvas point a tap on the button goes to: the centre of its pointer rectangle.
    static cl::Vec2 TapPoint(const cl::Node& btn);
    // The node a tap on the button would hit when that is the button or a part of it, else null.
    cl::Node* Reachable(cl::Node* btn) const;
    bool KeyDown(int key) const;
    bool handShown_ = false;
    // The hand picture's place beside the node at its fingertip, as the scene built it.
    cl::Vec3 HandRest();
    cl::Vec3 handRest_{};
    bool handRestKnown_ = false;
};

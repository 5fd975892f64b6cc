#include "screens/UISelect.h"

#include <algorithm>
#include <string>

#include "board/Game.h"
#include "board/GameController.h"
#include "platform/Node.h"
#include "platform/Pointer.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "results/LosePanel.h"
#include "results/WinPanel.h"
#include "screens/ExitPanel.h"
#include "screens/PausePanel.h"
#include "screens/ShopPanel.h"
#include "screens/StartMenu.h"
#include "kit/ScreenFlow.h"

namespace {

constexpr float PulseScale = 1.1f;
constexpr float PulseTime = 0.5f;
// The pointer's fingertip rests this share of the button's size right of and below its centre.
constexpr float HandReach = 0.3f;

// Where each arrow goes from each position (Up, Down, Left, Right); −1 outside every group.
constexpr int Moves[UISelect::TableSize][4] = {
    {3, 3, 2, 1}, {3, 3, 0, 2}, {3, 3, 1, 0}, {1, 1, 1, 1},                    // start menu
    {5, 5, 5, 5}, {4, 4, 4, 4},                                                 // exit panel
    {-1, -1, -1, -1}, {-1, -1, -1, -1},                                         // in no group
    {11, 11, 10, 9}, {11, 11, 8, 10}, {11, 11, 9, 8}, {10, 10, 10, 8},          // win
    {14, 13, 14, 13}, {12, 14, 12, 14}, {13, 12, 13, 12},                       // lose
    {16, 16, 16, 16}, {15, 15, 15, 15},                                         // pause
    {18, 18, 18, 18}, {17, 17, 20, 19}, {17, 17, 18, 20}, {17, 17, 19, 18},     // shop
    // level map: the top buttons, then the grid's three rows
    {34, 24, 22, 24}, {21, 21, 23, 24}, {21, 21, 33, 22},
    {21, 29, 22, 25}, {21, 30, 24, 26}, {21, 31, 25, 27}, {21, 32, 26, 28}, {21, 33, 27, 23},
    {24, 34, 22, 28}, {25, 35, 29, 29}, {26, 36, 30, 30}, {27, 37, 31, 31}, {28, 38, 32, 32},
    {29, 21, 22, 35}, {30, 21, 34, 36}, {31, 21, 35, 37}, {32, 21, 36, 38}, {33, 21, 37, 23},
};

// The focus group of a step: its positions and where the focus starts; empty for the steps
// without one (a tip, the board).
struct Group {
    int first = -1, last = -1, initial = -1;
    bool Has(int p) const { return p >= first && p <= last; }
};

Group GroupOf(UIStep step) {
    switch (step) {
    case UIStep::StartMenu: return {0, 3, 1};
    case UIStep::ExitPanel: return {4, 5, 4};
    case UIStep::SelectLevel: return {UISelect::MapFirst, UISelect::TableSize - 1, 24};
    case UIStep::Pause: return {15, 16, 15};
    case UIStep::Win: return {8, 11, 9};
    case UIStep::Lose: return {12, 14, 13};
    case UIStep::Shop: return {17, 20, 18};
    default: return {};
    }
}

} // namespace

void UISelect::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("UISelect");
    const std::pair<const void*, const char*> refs[] = {
        {screens, "screens"}, {startMenu, "startMenu"}, {exitPanel, "exitPanel"}, {game, "game"},
        {tipsPanel, "tipsPanel"}, {pausePanel, "pausePanel"}, {winPanel, "winPanel"}, {losePanel, "losePanel"},
        {shopPanel, "shopPanel"}, {hand, "hand"}};
    for (const auto& [ref, name] : refs) check.Need(ref, name);
    check.Need(static_cast<bool>(selectLevel), "selectLevel");
}

void UISelect::Start() {
    if (!On()) {
        hand->SetActive(false);
        return;
    }
    Tweens().Scale(GetNode(), PulseScale, PulseTime).SetLoops(-1, cl::LoopType::Yoyo);
    handShown_ = !GameController::PHONE_VERSION;
    InitHandIndex();
}

void UISelect::InitAllButton() {
    allButton.fill(cl::NodeRef{});
    allButton[0] = startMenu->buttonSound;
    allButton[1] = startMenu->buttonStart;
    allButton[2] = startMenu->buttonExit;
    allButton[4] = exitPanel->ButtonYes;
    allButton[5] = exitPanel->ButtonNo;
    allButton[9] = winPanel->btnOK;
    allButton[12] = losePanel->btnGoon;
    allButton[13] = losePanel->btnRestart;
    allButton[15] = pausePanel->btnYse;
    allButton[16] = pausePanel->btnNo;
    allButton[17] = shopPanel->buttonBack;
    allButton[18] = shopPanel->buttonGet0;
    allButton[19] = shopPanel->buttonGet1;
    allButton[20] = shopPanel->buttonGet2;
    FillMapButtons();
}

void UISelect::FillMapButtons() {
    const MapFocus map = selectLevel();
    std::copy(map.buttons.begin(), map.buttons.end(), allButton.begin() + MapFirst);
}

void UISelect::RefreshMapButtons() {
    const auto gone = [](const cl::NodeRef& button) {
        return !(button == cl::NodeRef{}) && (!button || button->IsDestroyPending());
    };
    if (std::any_of(allButton.begin() + MapFirst, allButton.end(), gone)) FillMapButtons();
}

void UISelect::InitHandIndex() {
    if (!On()) return;
    InitAllButton();
    handShown_ = true;
    const UIStep step = screens->CurrentStep();
    const Group group = GroupOf(step);
    if (group.initial < 0) {
        handShown_ = false;   // a tip or the board: the focus stays where it was
    } else if (step == UIStep::SelectLevel) {
        const int frontier = selectLevel().frontier;
        currentButtonIndex = group.Has(frontier) ? frontier : group.initial;
    } else {
        currentButtonIndex = group.initial;
    }
    PlaceHand();
}

cl::Node* UISelect::Focused() const {
    if (currentButtonIndex < 0 || currentButtonIndex >= TableSize) return nullptr;
    return allButton[static_cast<std::size_t>(currentButtonIndex)].Get();
}

bool UISelect::Present(int position) const {
    if (position < 0 || position >= TableSize) return false;
    const cl::Node* button = allButton[static_cast<std::size_t>(position)].Get();
    return button && button->ActiveInHierarchy();
}

cl::Vec2 UISelect::TapPoint(const cl::Node& btn) {
    const cl::PointerTarget* t = btn.GetPointerTarget();
    if (!t) return btn.CanvasPosition();
    return btn.CanvasTransform().Apply({(0.5f - t->pivot.x) * t->size.x, (0.5f - t->pivot.y) * t->size.y});
}

cl::Node* UISelect::Reachable(cl::Node* btn) const {
    if (!btn || !btn->ActiveInHierarchy()) return nullptr;
    cl::Node* hit = GetScene().Raycast(TapPoint(*btn));
    return hit && (hit == btn || hit->IsDescendantOf(*btn)) ? hit : nullptr;
}

void UISelect::PlaceHand() {
    cl::Node* button = Focused();
    // A button under the logo, the cloud or a panel over its screen shows no pointer.
    const bool shown = handShown_ && Reachable(button);
    hand->SetActive(shown);
    if (!shown) return;
    cl::Vec2 at = button->CanvasPosition();
    bool left = false, above = false;
    if (const cl::PointerTarget* t = button->GetPointerTarget()) {
        const cl::Affine2 m = button->CanvasTransform();
        // Right of and below the button, or on the other side where the hand would leave the
        // canvas there (a button at the canvas's right edge or at its foot).
        const auto reach = [&](float sx, float sy) {
            return m.Apply({(0.5f - t->pivot.x + sx * HandReach) * t->size.x, (0.5f - t->pivot.y - sy * HandReach) * t->size.y});
        };
        at = reach(1.0f, 1.0f);
        const cl::Sprite* pic = hand->GetSprite();
        const cl::Vec2 half = (pic ? pic->size : cl::Vec2{}) * 0.5f;
        const cl::Vec3 rest = HandRest();
        left = at.x + (rest.x + half.x) * PulseScale > cl::CanvasWidth / 2.0f;
        above = at.y + (rest.y - half.y) * PulseScale < -cl::CanvasHeight / 2.0f;
        at = reach(left ? -1.0f : 1.0f, above ? -1.0f : 1.0f);
    }
    const cl::Vec3 rest = HandRest();
    hand->SetLocalPosition({left ? -rest.x : rest.x, above ? -rest.y : rest.y, rest.z});
    if (cl::Sprite* pic = hand->GetSprite()) {
        pic->flipX = left;
        pic->flipY = above;
    }
    GetNode().SetWorldPosition({at.x / 100.0f, at.y / 100.0f, 0.0f});
}

cl::Vec3 UISelect::HandRest() {
    if (!handRestKnown_) {
        handRest_ = hand->LocalPosition();
        handRestKnown_ = true;
    }
    return handRest_;
}

bool UISelect::KeyDown(int key) const { return GetScene().KeyDown(static_cast<cl::Key>(key)); }

void UISelect::Move(Direction direction) {
    const Group group = GroupOf(screens->CurrentStep());
    if (group.initial < 0) return;
    if (!group.Has(currentButtonIndex)) {
        currentButtonIndex = group.initial;
        return;
    }
    // Positions with no button of ours (or a hidden one) are passed over in the same direction.
    int p = currentButtonIndex;
    for (int n = 0; n < TableSize; ++n) {
        p = Moves[p][direction];
        if (p < 0 || p == currentButtonIndex) return;
        if (Present(p)) {
            currentButtonIndex = p;
            return;
        }
    }
}

void UISelect::ClickUp() {
    if (KeyDown(static_cast<int>(cl::Key::Up))) Move(Up);
}

void UISelect::ClickDown() {
    if (KeyDown(static_cast<int>(cl::Key::Down))) Move(Down);
}

void UISelect::ClickLeft() {
    if (KeyDown(static_cast<int>(cl::Key::Left))) Move(Left);
}

void UISelect::ClickRight() {
    if (KeyDown(static_cast<int>(cl::Key::Right))) Move(Right);
}

void UISelect::ClickSureDown() {
    for (cl::Key k : {cl::Key::P, cl::Key::JoyButton0, cl::Key::Enter})
        if (GetScene().KeyDown(k)) isHaveClick = true;
}

void UISelect::ClickSureUp() {
    // Keys arrive as presses: a confirm is pressed and released within its frame.
    if (!isHaveClick) return;
    // The board is never pressed through the focus.
    if (screens->CurrentStep() == UIStep::Game) return;
    if (GroupOf(screens->CurrentStep()).Has(currentButtonIndex)) ClickBack(Focused());
}

void UISelect::ClickReturn() {
    if (!GetScene().KeyDown(cl::Key::Escape)) return;
    switch (screens->CurrentStep()) {
    case UIStep::StartMenu: ClickBack(startMenu->buttonExit); break;
    case UIStep::ExitPanel: ClickBack(exitPanel->ButtonNo); break;
    case UIStep::Pause: ClickBack(pausePanel->btnYse); break;
    case UIStep::Shop: ClickBack(shopPanel->buttonBack); break;
    default: break;
    }
}

void UISelect::ClickBack(cl::Node* btn) {
    // What a tap there would reach: the button (or a part of it), unless something lies over it.
    cl::Node* hit = Reachable(btn);
    if (!hit) return;
    const cl::Vec2 centre = TapPoint(*btn);
    cl::PointerEvent ev;
    ev.canvasPosition = centre;
    ev.worldPosition = centre * 0.01f;
    ev.pressPosition = centre;
    for (cl::Node* n = hit; n; n = n->Parent()) {
        cl::PointerTarget* t = n->GetPointerTarget();
        if (t && t->onClick) {
            t->onClick(ev);
            return;
        }
    }
}

void UISelect::Update(float dt) {
    if (!On()) return;
    timer += dt;
    RefreshMapButtons();
    ClickUp();
    ClickDown();
    ClickLeft();
    ClickRight();
    PlaceHand();
    ClickSureDown();
    ClickSureUp();
    ClickReturn();
    isHaveClick = false;
    PlaceHand();
}

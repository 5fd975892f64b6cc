#include "scene/KeyNavigationScreen.h"

#include "levelmap/ButtonLevel.h"
#include "levelmap/SelectLevel.h"
#include "platform/Node.h"
#include "scene/Layers.h"
#include "scene/NodeKit.h"
#include "screens/ExitPanel.h"
#include "screens/PausePanel.h"
#include "screens/ShopPanel.h"
#include "screens/StartMenu.h"
#include "screens/UIManager.h"
#include "screens/UISelect.h"

namespace {

// The map's buttons by focus position, from 21: the top bar right to left, the page's ten levels
// in path order, then the bottom row and the chapters tab.
UISelect::MapFocus MapButtons(const SelectLevel& map) {
    UISelect::MapFocus focus;
    auto at = [&focus](int position) -> cl::NodeRef& {
        return focus.buttons[static_cast<std::size_t>(position - UISelect::MapFirst)];
    };
    at(21) = map.btnSet;
    at(22) = map.buttonModel;
    at(23) = map.buttonAD;
    for (int i = 0; i < MapPages::LevelsPerPage; ++i)
        if (ButtonLevel* button = map.PageButton(i)) at(24 + i) = button->GetNode();
    at(34) = map.btnHome;
    at(35) = map.btnBook;
    at(36) = map.btnPin;
    at(37) = map.buttonPage;
    // The frontier level, when the page shown holds it.
    const int index = map.CurMaxLevel() - 1 - MapPages::LevelsPerPage * map.CurrentPage();
    focus.frontier = index >= 0 && index < MapPages::LevelsPerPage ? 24 + index : 24;
    return focus;
}

} // namespace

UISelect& KeyNavigationScreen::Build(cl::Node& canvas, UIManager& ui, SelectLevel& map, int handleType) {
    cl::Node& root = canvas.AddChild("UISelect");
    root.sortOrder = Layers::KeyPointer;
    UISelect& select = root.AddBehaviour<UISelect>();
    select.handleType = handleType;
    // The fingertip of the picture (near its top-left corner) is at the node.
    select.hand = &NodeKit::Picture(root, "hand", "ui/hint_hand", {110.0f, 110.0f}, {30.0f, -42.0f, 0.0f});
    select.hand->SetActive(false);
    select.screens = &ui;
    select.startMenu = ui.startMenu->GetBehaviour<StartMenu>();
    select.exitPanel = ui.exitPanel->GetBehaviour<ExitPanel>();
    select.game = ui.board;
    select.tipsPanel = ui.tips;
    select.pausePanel = ui.pausePanel->GetBehaviour<PausePanel>();
    select.winPanel = ui.win;
    select.losePanel = ui.lose;
    select.shopPanel = ui.shopPanel->GetBehaviour<ShopPanel>();
    select.selectLevel = [&map] { return MapButtons(map); };
    ui.hand = &select;
    return select;
}

#include "scene/KeyNavigationScreen.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include "board/Game.h"
#include "book/ViewBook.h"
#include "book/ViewBookShow.h"
#include "daily/DailyChallenge.h"
#include "daily/DailyPanel.h"
#include "gallery/ViewPin.h"
#include "home/HomeItem.h"
#include "home/HomePan.h"
#include "home/ViewHome.h"
#include "levelmap/ButtonLevel.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StartGamePanel.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "results/LosePanel.h"
#include "results/WinLastPanel.h"
#include "results/WinPanel.h"
#include "scene/Layers.h"
#include "scene/NodeKit.h"
#include "screens/ExitPanel.h"
#include "screens/PausePanel.h"
#include "screens/SettingPanel.h"
#include "screens/ShopPanel.h"
#include "screens/StartMenu.h"
#include "screens/TipsPanel.h"
#include "screens/UIManager.h"
#include "screens/UISelect.h"
#include "screens/ViewStandInAd.h"

namespace {

using Group = UISelect::FocusGroup;
using Row = std::array<int, 4>;   // Up, Down, Left, Right

// The moves of the screens laid out by hand, by position in their group.
// Start menu: the row sound, start, exit (wrapping) and a fourth button under it.
constexpr Row StartMenuMoves[] = {{3, 3, 2, 1}, {3, 3, 0, 2}, {3, 3, 1, 0}, {1, 1, 1, 1}};
constexpr Row TwoMoves[] = {{1, 1, 1, 1}, {0, 0, 0, 0}};   // a pair: every arrow toggles
// Win: a row of three around OK and a fourth button under it.
constexpr Row WinMoves[] = {{3, 3, 2, 1}, {3, 3, 0, 2}, {3, 3, 1, 0}, {2, 2, 2, 0}};
constexpr Row LoseMoves[] = {{2, 1, 2, 1}, {0, 2, 0, 2}, {1, 0, 1, 0}};   // a ring
// Shop: back above a row of three (wrapping).
constexpr Row ShopMoves[] = {{1, 1, 1, 1}, {0, 0, 3, 2}, {0, 0, 1, 3}, {0, 0, 2, 1}};
// The map: 0 settings, 1 mode, 2 energy advert; 3 … 12 the page's ten levels in path order (two
// rows of five), 13 home, 14 book, 15 gallery, 16 chapters, 17 the daily board (in the bottom row
// after the gallery: right from the gallery comes the daily board, then the chapters); 18 … 32 the
// cards of the lowered chapter strip, in a row, Up and Down from them to the nearest button of
// the map that way.
constexpr int MapLevels = 3;
constexpr int MapChaptersTab = 16;
constexpr int MapCards = 18;
constexpr int MapSize = MapCards + SelectLevel::PageCount;
constexpr std::array<Row, MapSize> MakeMapMoves() {
    std::array<Row, MapSize> moves{{
        {13, 3, 1, 3},  {0, 0, 2, 3},   {0, 0, 12, 1},  {0, 8, 1, 4},   {0, 9, 3, 5},   {0, 10, 4, 6},
        {0, 11, 5, 7},  {0, 12, 6, 2},  {3, 13, 1, 7},  {4, 14, 8, 8},  {5, 15, 9, 9},  {6, 16, 10, 10},
        {7, 17, 11, 11}, {8, 0, 1, 14}, {9, 0, 13, 15}, {10, 0, 14, 17}, {11, 0, 17, 2}, {12, 0, 15, 16},
    }};
    for (int c = MapCards; c < MapSize; ++c)
        moves[static_cast<std::size_t>(c)] = {UISelect::Nearest, UISelect::Nearest, c > MapCards ? c - 1 : -1,
                                              c + 1 < MapSize ? c + 1 : -1};
    return moves;
}
constexpr std::array<Row, MapSize> MapMoves = MakeMapMoves();

// A fill that puts fixed buttons at the first positions.
std::function<void(std::span<cl::NodeRef>)> Buttons(std::initializer_list<cl::Node*> buttons) {
    return [list = std::vector<cl::Node*>(buttons)](std::span<cl::NodeRef> out) {
        for (std::size_t i = 0; i < list.size() && i < out.size(); ++i) out[i] = list[i];
    };
}

// The map's buttons by position: the top bar right to left, the page's ten levels in path order,
// then the bottom row, the chapters tab and the daily board's button.
void MapButtons(const SelectLevel& map, const DailyChallenge& daily, std::span<cl::NodeRef> out) {
    out[0] = map.btnSet;
    out[1] = map.buttonModel;
    out[2] = map.buttonAD;
    // A level the lowered strip lies over is passed over.
    const bool lowered = map.imgR0->ActiveSelf();
    const auto underStrip = [&map](const cl::Node& level) {
        const cl::Node* hit = map.GetScene().Raycast(cl::Scene::GestureAt(level));
        return hit && (hit == map.bigBtnPanel || hit->IsDescendantOf(*map.bigBtnPanel));
    };
    for (int i = 0; i < MapPages::LevelsPerPage; ++i)
        if (ButtonLevel* button = map.PageButton(i); button && !(lowered && underStrip(button->GetNode())))
            out[static_cast<std::size_t>(MapLevels + i)] = button->GetNode();
    out[13] = map.btnHome;
    out[14] = map.btnBook;
    out[15] = map.btnPin;
    out[MapChaptersTab] = map.buttonPage;
    out[17] = daily.button;
    // The cards count while the strip is lowered.
    if (lowered)
        for (std::size_t i = 0; i < map.btnBig.size(); ++i) out[MapCards + i] = map.btnBig[i];
}

// The frontier level's position, when the page shown holds it.
int MapFrontier(const SelectLevel& map) {
    const int index = map.CurMaxLevel() - 1 - MapPages::LevelsPerPage * map.CurrentPage();
    return index >= 0 && index < MapPages::LevelsPerPage ? MapLevels + index : MapLevels;
}

// The home: back, the top bar's buttons, the pan, the ten-feed, the item shelf (the energy potion
// first), then the items the king dropped.
constexpr int HomePanAt = 5;
constexpr int HomeFixed = 7 + ViewHome::ItemCount;
void HomeButtons(const ViewHome& home, std::span<cl::NodeRef> out) {
    cl::Node* const fixed[] = {home.btnBack, home.btnAD, home.btnStarAD, home.btnLevel, home.btnLevelNext,
                               &home.pan->GetNode(), home.btnTen};
    for (std::size_t i = 0; i < std::size(fixed); ++i) out[i] = fixed[i];
    for (std::size_t i = 0; i < home.items.size(); ++i) out[std::size(fixed) + i] = home.items[i]->GetNode();
    std::size_t at = HomeFixed;
    for (std::size_t i = 0; i < home.itemDownArea->ChildCount() && at < out.size(); ++i)
        if (cl::Node* body = home.itemDownArea->GetChild(i).Find("Body")) out[at++] = body;
}

// The book's twenty entries, then its back button.
void BookButtons(const ViewBook& book, std::span<cl::NodeRef> out) {
    for (std::size_t i = 0; i < book.gridParent->ChildCount() && i < ViewBook::EntryCount; ++i)
        out[i] = &book.gridParent->GetChild(i);
    out[ViewBook::EntryCount] = book.btnBack;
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
    ui.hand = &select;

    StartMenu& menu = *ui.startMenu->GetBehaviour<StartMenu>();
    ExitPanel& exit = *ui.exitPanel->GetBehaviour<ExitPanel>();
    PausePanel& pause = *ui.pausePanel->GetBehaviour<PausePanel>();
    ShopPanel& shop = *ui.shopPanel->GetBehaviour<ShopPanel>();
    StartGamePanel& start = *map.panelStartGame;
    SettingPanel& settings = *map.panelSet;
    ViewHome& home = *map.viewHome;
    ViewBook& book = *map.viewBook;
    ViewBookShow& page = *book.show;
    ViewPin& gallery = *map.viewPin;
    ViewStandInAd& advert = *canvas.Find("ViewStandInAd")->GetBehaviour<ViewStandInAd>();
    cl::Node* meterClose = map.panelZhihui->Find("Close");
    cl::Node* boardPause = ui.board->buttonHelp;
    DailyChallenge& daily = *canvas.Find("DailyChallenge")->GetBehaviour<DailyChallenge>();
    DailyPanel& dailyPanel = *daily.panel;

    // Every screen and panel that takes keys. Of the roots shown, the highest layer's group takes
    // them; on one layer the later one here (the exit question over the start menu).
    std::vector<Group>& g = select.groups;
    // The board: its own cursor (BoardCursor) takes its keys, its pause included.
    g.push_back({.name = "board", .root = ui.game, .size = 1, .fill = Buttons({boardPause}), .focus = false});
    // The map with its chapter strip: the chapters tab lowers the strip and hands the focus to the
    // page's card (the focused card slides into sight); lowered, the way back raises it again,
    // else asks whether to quit. The focus goes to the button a guide points at.
    g.push_back({.name = "map", .root = ui.selectLevel, .size = MapSize,
                 .fill = [&map, &daily](std::span<cl::NodeRef> out) { MapButtons(map, daily, out); },
                 .initialOf = [&map] { return MapFrontier(map); },
                 .backAction =
                     [&ui, &map, &select] {
                         if (!map.imgR0->ActiveSelf()) {
                             ui.ShowOrHideUI(UIStep::ExitPanel, true);
                             return;
                         }
                         const UISelect::FocusGroup& group = *select.CurrentGroup();
                         if (select.currentButtonIndex >= select.First(group) + MapCards)
                             select.currentButtonIndex = select.First(group) + MapChaptersTab;
                         select.ClickBack(map.buttonPage);
                     },
                 .moves = MapMoves,
                 .onFocus =
                     [&map](cl::Node& button) {
                         if (std::find(map.btnBig.begin(), map.btnBig.end(), &button) != map.btnBig.end())
                             map.BringCardIntoView(button);
                     },
                 .afterPress =
                     [&map](int position) {
                         if (position != MapChaptersTab || !map.imgR0->ActiveSelf()) return -1;
                         map.BringCardIntoView(*map.btnBig[static_cast<std::size_t>(map.CurrentPage())]);
                         return MapCards + map.CurrentPage();
                     },
                 .pointedAt = [&map] { return map.GuidedButton(); }});
    g.push_back({.name = "start panel", .root = &start.GetNode(), .size = 3,
                 .fill = Buttons({start.btn1, start.buttonApt, start.btnClose}), .initial = 0, .back = 2});
    // The daily panel: play (or play again), copy once the day is played, close as its way back.
    g.push_back({.name = "daily panel", .root = &dailyPanel.GetNode(), .size = 3,
                 .fill = Buttons({dailyPanel.btnPlay, dailyPanel.btnCopy, dailyPanel.body->Find("btnClose")}),
                 .initial = 0, .back = 2});
    g.push_back({.name = "wisdom meter", .root = map.panelZhihui, .size = 1, .fill = Buttons({meterClose}), .back = 0});
    g.push_back({.name = "home", .root = ui.viewHome, .size = HomeFixed + ViewHome::SlotCount,
                 .fill = [&home](std::span<cl::NodeRef> out) { HomeButtons(home, out); }, .initial = HomePanAt,
                 .back = 0, .dragFrom = HomePanAt, .dragTo = home.king,
                 .pointedAt = [&home] { return home.GuidedButton(); }});
    g.push_back({.name = "book", .root = book.objGrid, .size = ViewBook::EntryCount + 1,
                 .fill = [&book](std::span<cl::NodeRef> out) { BookButtons(book, out); }, .initial = 0,
                 .back = ViewBook::EntryCount});
    g.push_back({.name = "book page", .root = &page.GetNode(), .size = 1, .fill = Buttons({page.btnBack}), .back = 0});
    std::vector<cl::Node*> pictures;
    for (cl::Node* cover : gallery.imageSui) pictures.push_back(cover->Parent());
    g.push_back({.name = "gallery", .root = ui.viewPin, .size = ViewPin::PictureCount + 3,
                 .fill = [pictures, &gallery](std::span<cl::NodeRef> out) {
                     for (std::size_t i = 0; i < pictures.size(); ++i) out[i] = pictures[i];
                     out[pictures.size()] = gallery.btnSee;
                     out[pictures.size() + 1] = gallery.btnClose2;
                     out[pictures.size() + 2] = gallery.btnClose;
                 },
                 .initial = ViewPin::PictureCount + 2,
                 // Its way back is the close button shown: the round one, or Close beside the wallpaper.
                 .backAction = [&select, &gallery] {
                     select.ClickBack(gallery.btnClose2->ActiveInHierarchy() ? gallery.btnClose2 : gallery.btnClose);
                 }});
    g.push_back({.name = "win", .root = ui.winPanel, .size = 4, .fill = Buttons({nullptr, ui.win->btnOK}),
                 .initial = 1, .back = 1, .moves = WinMoves});
    g.push_back({.name = "lose", .root = ui.losePanel, .size = 3,
                 .fill = Buttons({ui.lose->btnGoon, ui.lose->btnRestart}), .initial = 1, .back = 0,
                 .moves = LoseMoves});
    g.push_back({.name = "closing panel", .root = &map.winLast->GetNode(), .size = 1,
                 .fill = Buttons({map.winLast->btnGrad}), .back = 0});
    g.push_back({.name = "start menu", .root = ui.startMenu, .size = 4,
                 .fill = Buttons({menu.buttonSound, menu.buttonStart, menu.buttonExit}), .initial = 1, .back = 2,
                 .moves = StartMenuMoves});
    // The pause starts on Resume: a reflex Enter goes back to the board, Escape quits to the map.
    g.push_back({.name = "pause", .root = ui.pausePanel, .size = 2, .fill = Buttons({pause.btnYse, pause.btnNo}),
                 .initial = 1, .back = 0, .moves = TwoMoves});
    g.push_back({.name = "settings", .root = &settings.GetNode(), .size = 5,
                 .fill = Buttons({settings.btn0, settings.btn1, settings.btn2, settings.btn3, settings.btnClose}),
                 .initial = 0, .back = 3});
    g.push_back({.name = "shop", .root = ui.shopPanel, .size = 4,
                 .fill = Buttons({shop.buttonBack, shop.buttonGet0, shop.buttonGet1, shop.buttonGet2}), .initial = 1,
                 .back = 0, .moves = ShopMoves});
    // The question opens on "no": a reflex confirm does not quit.
    g.push_back({.name = "exit panel", .root = ui.exitPanel, .size = 2, .fill = Buttons({exit.ButtonYes, exit.ButtonNo}),
                 .initial = 1, .back = 1, .moves = TwoMoves});
    g.push_back({.name = "tip", .root = ui.tipsPanel, .seeThrough = true});
    g.push_back({.name = "advert", .root = advert.card, .size = 1, .fill = Buttons({advert.btnSkip}), .back = 0});
    return select;
}

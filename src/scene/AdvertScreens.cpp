/*
 * Creates the advert bridge and its reward grants on one scene object, then hands the bridge the
 * screens and labels it works with. The grants are filled before the bridge receives them. The
 * card for a host without an advert network goes under the canvas instead, with its own view that
 * keeps the labels, the button and the card node.
 */
#include "scene/AdvertScreens.h"

#include "bridges/AndroidADAPI.h"
#include "kit/Palette.h"
#include "levelmap/SelectLevel.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "scene/AdvertRewardGrants.h"
#include "scene/Layers.h"
#include "scene/NodeKit.h"
#include "screens/UIManager.h"
#include "screens/ViewLoadAd.h"
#include "screens/ViewStandInAd.h"

namespace {

using K = NodeKit;

// The view sits on the root and the visible parts on the child card, so the card can be hidden
// while the view's node stays active.
void BuildStandIn(cl::Node& canvas) {
    cl::Node& root = canvas.AddChild("ViewStandInAd");
    root.sortOrder = Layers::Advert;
    ViewStandInAd& view = root.AddBehaviour<ViewStandInAd>();
    cl::Node& card = K::Group(root, "Card", {}, false);
    K::Dim(card, 0.92f);
    // Centred at y 40 and 760 high, the frame spans -340 to 420; the Skip button's lower edge,
    // -270 - 48 = -318, stays inside it.
    K::Plate(card, "Frame", {600.0f, 760.0f}, 36.0f, cl::Color::Hex(0x1c2347, 0.95f), cl::Color::Hex(0xffd98a),
             {0.0f, 40.0f, 0.0f});
    K::Label(card, "Badge", "ADVERT", 30.0f, {0.0f, 370.0f, 0.0f}, Palette::Gold);
    K::Picture(card, "Icon", "ui/advert", {190.0f, 190.0f}, {0.0f, 210.0f, 0.0f});
    K::Label(card, "Title", "Your advert here", 52.0f, {0.0f, 60.0f, 0.0f}, Palette::Text, cl::TextAlign::Center,
             {560.0f, 80.0f});
    view.textKind = &K::Label(card, "textKind", "", 34.0f, {0.0f, -20.0f, 0.0f}, Palette::SecondaryText,
                              cl::TextAlign::Center, {540.0f, 70.0f});
    K::Label(card, "Note", "Stand-in for the phone's advert", 28.0f, {0.0f, -80.0f, 0.0f}, Palette::SecondaryText,
             cl::TextAlign::Center, {540.0f, 60.0f});
    view.textTime = &K::Label(card, "textTime", "", 40.0f, {0.0f, -170.0f, 0.0f}, Palette::Mint);
    // The handler holds the view by reference, which works because the button hangs below the
    // view's own node.
    view.btnSkip = &K::Button(card, "btnSkip", "ui/button_mint", {260.0f, 96.0f}, {0.0f, -270.0f, 0.0f}, "Skip",
                              [&view] { view.ClickSkip(); });
    view.card = &card;
}

} // namespace

// The pointers held by ui and map are copied at this moment, so both must already have their lose
// panel, energy labels, start panel and home set; assigning those later would not reach the grants
// or the bridge.
AndroidADAPI& AdvertScreens::Build(cl::Scene& scene, cl::Node& canvas, UIManager& ui, Game& board, SelectLevel& map,
                                   ViewLoadAd& loadAd) {
    cl::Node& root = scene.CreateRoot("AndroidADAPI");
    AndroidADAPI& ads = root.AddBehaviour<AndroidADAPI>();
    AdvertRewardGrants& grants = root.AddBehaviour<AdvertRewardGrants>();
    grants.ui = &ui;
    grants.board = &board;
    grants.lose = ui.lose;
    grants.startPanel = map.panelStartGame;
    grants.home = map.viewHome;
    ads.rewards = &grants;
    ads.viewLoadAd = &loadAd.GetNode();
    ads.textATP = ui.textATP;
    ads.textATPTime = ui.textATPTime;
    BuildStandIn(canvas);
    return ads;
}

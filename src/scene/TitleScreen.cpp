/*
 * Builds the map step's screen and answers its buttons. Build makes the node tree, ties each
 * button to a handler and gives the UIManager the root, the screen and the energy texts; InitData
 * then fills the texts from the saved data and lets clicks through again. The click handlers first
 * test that the step is SelectLevel and that isCanClick is set. Play and the book finish in a
 * named delayed call, whose pending state also turns away a second press, while the home, the
 * gallery and the settings open at once.
 */
#include "scene/TitleScreen.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <string>

#include "board/GameController.h"
#include "book/ViewBook.h"
#include "gallery/ViewPin.h"
#include "home/ViewHome.h"
#include "bridges/AudioManager.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "scene/NodeKit.h"
#include "scene/SceneBuilder.h"
#include "screens/SettingPanel.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

using K = NodeKit;

// May return null, so callers test the pointer before they play a sound.
AudioManager* Audio() { return AudioManager::GetInstance(); }

// An energy display: the drop, the energy, the countdown under it.
void EnergyTexts(cl::Node& parent, cl::Vec3 at, cl::Node*& energy, cl::Node*& countdown) {
    cl::Node& group = K::Group(parent, "Energy", at);
    K::Picture(group, "Icon", "ui/energy", {64.0f, 64.0f}, {-62.0f, 0.0f, 0.0f});
    // The texts given here are placeholders until InitData writes the real values.
    energy = &K::Label(group, "textATP", "0", 44.0f, {46.0f, 10.0f, 0.0f}, K::Text, cl::TextAlign::Left, {140.0f, 56.0f});
    countdown = &K::Label(group, "textATPTime", "00:60", 24.0f, {46.0f, -28.0f, 0.0f}, K::SecondaryText,
                          cl::TextAlign::Left, {140.0f, 34.0f});
}

} // namespace

void TitleScreen::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("TitleScreen");
    check.Need(ui, "ui");
    check.Need(panelSet, "panelSet");
    check.Need(btnPlay, "btnPlay");
    check.Need(btnSet, "btnSet");
    check.Need(textLevel, "textLevel");
    check.Need(textATP, "textATP");
    check.Need(textATPTime, "textATPTime");
    check.Need(home, "home");
    check.Need(book, "book");
    check.Need(gallery, "gallery");
    check.Need(btnHome, "btnHome");
    check.Need(btnBook, "btnBook");
    check.Need(btnPin, "btnPin");
}

int TitleScreen::FrontierLevel() {
    // maxOpenLevel counts from 1 and the result from 0: a value of 5 gives index 4, shown as
    // "Level 5". The clamp turns 0 into index 0 and keeps a value past the last level on the last
    // index.
    return std::clamp(LocalData::GetInstance().maxOpenLevel - 1, 0, LocalData::MAXLEVELNUM - 1);
}

// The argument is ignored, so each call does the same full refresh.
void TitleScreen::InitData(int type) {
    (void)type;
    K::SetText(*textLevel, "Level " + std::to_string(FrontierLevel() + 1));
    const int energy = LocalData::GetInstance().ATP;
    K::SetText(*textATP, std::to_string(energy));
    K::SetText(*textATPTime, UIManager::CountdownText(ui->atpCurTime));
    // The countdown shows only below the cap; at the cap or above it is hidden.
    textATPTime->SetActive(energy < UIManager::EnergyCap);
    // Undoes an earlier SetCanClick(false), so a refresh also makes the buttons work again.
    isCanClick = true;
}

void TitleScreen::ClickPlay() {
    // This class leaves the step alone until StartLevel runs, so the pending call is what stops a
    // second press from queueing a second start.
    if (ui->currentUIStep != UIStep::SelectLevel || !isCanClick || IsInvoking("StartLevel")) return;
    Tweens().Punch(*btnPlay, 0.8f, 0.1f);
    if (AudioManager* audio = Audio()) audio->PlaySound(AudioManager::SoundBtnStart);
    GameController& gc = GameController::GetInstance();
    gc.currentLevel = FrontierLevel();
    gc.curModel = 0;
    // Whole division, ten levels to a page: index 9 is on page 0, index 10 on page 1.
    gc.playPage = gc.currentLevel / 10;
    ui->ShowCloud(StartHold);
    // StartSwap equals PanelCloud's EnterTime, 1 s, so the board replaces the map as the cloud
    // finishes coming in. A shorter wait would let the swap be seen.
    Invoke("StartLevel", StartSwap, [this] { StartLevel(); });
}

// Runs from ClickPlay's delayed call, so the level, mode and page are already in GameController
// when the Game step is shown.
void TitleScreen::StartLevel() {
    ui->ShowOrHideUI(UIStep::SelectLevel, false);
    ui->ShowOrHideUI(UIStep::Game, true);
}

void TitleScreen::ShowHome() {
    if (ui->currentUIStep != UIStep::SelectLevel || !isCanClick) return;
    if (AudioManager* audio = Audio()) audio->PlaySound(AudioManager::SoundButtonClick);
    // With only the first level open, the press ends in a tip and the map stays.
    if (LocalData::GetInstance().maxOpenLevel <= 1) {
        ui->ShowOrHideUI(UIStep::TipsPanel, true, "Unlock the home after completing level 2");
        return;
    }
    Tweens().Punch(*btnHome, 0.6f, 0.1f);
    GetNode().SetActive(false);
    home->GetNode().SetActive(true);
    home->InitData();
}

void TitleScreen::ClickBook() {
    if (ui->currentUIStep != UIStep::SelectLevel || !isCanClick || IsInvoking("ShowHelp")) return;
    if (LocalData::GetInstance().maxOpenLevel == 1) return;
    Tweens().Punch(*btnBook, 0.85f, 0.1f);
    // The map stays active for another 0.1 s, which lets the punch show before ShowHelp switches
    // off the button's parent.
    Invoke("ShowHelp", BookDelay, [this] { ShowHelp(); });
}

void TitleScreen::ShowHelp() {
    GetNode().SetActive(false);
    book->GetNode().SetActive(true);
    book->InitData();
}

void TitleScreen::ClickPin() {
    if (ui->currentUIStep != UIStep::SelectLevel || !isCanClick) return;
    if (AudioManager* audio = Audio()) audio->PlaySound(AudioManager::SoundButtonClick);
    gallery->GetNode().SetActive(true);
    gallery->InitData();
}

void TitleScreen::ShowSet() {
    if (ui->currentUIStep != UIStep::SelectLevel || !isCanClick) return;
    Tweens().Punch(*btnSet, 0.6f, 0.1f);
    panelSet->GetNode().SetActive(true);
    panelSet->InitData();
    if (AudioManager* audio = Audio()) audio->PlaySound(AudioManager::SoundUIShow);
    // The counterpart is HideViewExit, called when SettingPanel closes.
    GetServices().host->CallActivity("ShowViewExit", "");
}

// Returns with home, book and gallery still null; the caller must set them before the wiring check
// or a press on a door.
TitleScreen& TitleScreen::Build(cl::Node& canvas, UIManager& ui, SettingPanel& settings) {
    cl::Node& root = canvas.AddChild("SelectLevel");
    SceneBuilder::AddTitle(root, 300, 124);
    TitleScreen& title = root.AddBehaviour<TitleScreen>();
    title.ui = &ui;
    title.panelSet = &settings;
    EnergyTexts(root, {-220.0f, 572.0f, 0.0f}, title.textATP, title.textATPTime);
    cl::Node& set = K::Button(root, "btnSet", "ui/button_round", {96.0f, 96.0f}, {282.0f, 572.0f, 0.0f}, "",
                              [&title] { title.ShowSet(); });
    K::Picture(set, "Icon", "ui/settings", {58.0f, 58.0f});
    title.btnSet = &set;
    title.textLevel = &K::Label(root, "textLevel", "Level 1", 44.0f, {0.0f, -170.0f, 0.0f}, K::SecondaryText);
    title.btnPlay = &K::Button(root, "btnPlay", "ui/button_gold", {360.0f, 132.0f}, {0.0f, -280.0f, 0.0f}, "Play",
                               [&title] { title.ClickPlay(); }, 56.0f);
    ui.selectLevel = &root;
    ui.map = &title;
    // These copy the pointers, so EnergyTexts must have filled them by now.
    ui.textATP[0] = title.textATP;
    ui.textATPTime[0] = title.textATPTime;

    // The doors to the home, the book and the gallery.
    const std::pair<const char*, const char*> doors[3] = {{"btnHome", "ui/home"}, {"btnBook", "ui/book"},
                                                          {"btnPin", "ui/gallery"}};
    const char* captions[3] = {"Home", "Book", "Gallery"};
    std::function<void()> handlers[3] = {[&title] { title.ShowHome(); }, [&title] { title.ClickBook(); },
                                         [&title] { title.ClickPin(); }};
    // Addresses of the member pointers, so the loop can store each door in its own field. The four
    // arrays share one index and must keep the same order.
    cl::Node** buttons[3] = {&title.btnHome, &title.btnBook, &title.btnPin};
    for (int i = 0; i < 3; ++i) {
        // Centres the row on x = 0: the doors stand at -190, 0 and 190.
        cl::Node& door = K::Button(root, doors[i].first, "ui/button_round", {110.0f, 110.0f},
                                   {(static_cast<float>(i) - 1.0f) * 190.0f, -470.0f, 0.0f}, "", handlers[i]);
        K::Picture(door, "Icon", doors[i].second, {66.0f, 66.0f});
        K::Label(door, "Caption", captions[i], 28.0f, {0.0f, -80.0f, 0.0f}, K::SecondaryText, cl::TextAlign::Center,
                 {180.0f, 40.0f});
        *buttons[i] = &door;
    }
    return title;
}

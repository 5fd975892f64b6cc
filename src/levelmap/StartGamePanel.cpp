/*
 * Takes the player from the level panel to the board. InitData fills the texts and restarts the
 * pop-in that Update carries on. A start tap goes through a short delay to ClickStart, which
 * either spends energy and schedules PlayGame or requests an advert, whose reward comes back
 * through RewardStart. Energy and potion counts live in the shared LocalData, and the energy text
 * belongs to the map.
 */
#include "levelmap/StartGamePanel.h"

#include <algorithm>
#include <string>

#include "board/GameController.h"
#include "bridges/AndroidADAPI.h"
#include "bridges/AudioManager.h"
#include "levelmap/AptFlyLevel.h"
#include "levelmap/SelectLevel.h"
#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Wiring.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

// A node without a text component is left alone.
void SetText(cl::Node& node, const std::string& text)
{
    if (cl::Text* t = node.GetText()) t->SetText(text);
}

} // namespace

void StartGamePanel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("StartGamePanel");
    const std::pair<const void*, const char*> refs[] = {
        {map, "map"}, {ui, "ui"}, {textLevel, "textLevel"}, {btn0, "btn0"}, {btn1, "btn1"}, {btn2, "btn2"},
        {btnClose, "btnClose"}, {objRect, "objRect"}, {textAtp, "textAtp"}, {buttonApt, "buttonApt"},
        {imageAptHui, "imageAptHui"}, {textItemApt, "textItemApt"}, {parentApt, "parentApt"}};
    for (const auto& [ref, name] : refs) check.Need(ref, name);
    // aptTemplate is a std::function, not a pointer, so it stays out of the table and is checked
    // by whether it holds a callable.
    check.Need(static_cast<bool>(aptTemplate), "aptTemplate");
}

void StartGamePanel::InitData()
{
    _scale = 0.2f;
    objRect->SetLocalScale(_scale);
    SetText(*textLevel, "Level " + std::to_string(GameController::GetInstance().currentLevel + 1));
    map->TakeTapsAgain();
    isClick = true;
    AudioManager::PlayEffect(AudioManager::SoundUIShow);
    atpNum = Cost;
    std::string cost = "-";
    cost += std::to_string(atpNum);
    SetText(*textAtp, cost);

    // The potion's pulse, a hint to use one, plays only when energy is short and one is owned.
    tween.Kill();
    // Back to full size first, so the new pulse does not build on a scale the killed one left
    // behind.
    buttonApt->SetLocalScale(1.0f);
    tween = Tweens().Scale(*buttonApt, 1.2f, 1.0f).SetLoops(-1, cl::LoopType::Yoyo);
    tween.Pause();
    const LocalData& ld = LocalData::GetInstance();
    if (ld.itemNum[0] <= 0) {
        imageAptHui->SetActive(true);
    } else {
        // Cost is 10 and PotionHint 9, so the pulse plays exactly when the energy cannot pay for a
        // start.
        if (ld.ATP <= PotionHint) tween.Play();
        imageAptHui->SetActive(false);
    }
    SetText(*textItemApt, std::to_string(std::max(0, ld.itemNum[0])));
}

void StartGamePanel::Update(float dt)
{
    (void)dt;
    if (_scale >= 1.0f) return;
    // The step is per frame, not per second: from 0.2 it takes about eight frames to reach 1, and
    // min stops any overshoot.
    _scale = std::min(1.0f, _scale + PopStep);
    objRect->SetLocalScale(_scale);
}

void StartGamePanel::ClickStartGame()
{
    if (!isClick) return;
    // Further taps are ignored until the delayed ClickStart sets isClick again.
    isClick = false;
    btn1->SetLocalScale(1.0f);
    Tweens().Punch(*btn1, 0.6f, 0.1f);
    AudioManager::PlayEffect(AudioManager::SoundBtnStart);
    Invoke("ClickStartGameFun", 0.1f, [this] { ClickStartGameFun(); });
}

void StartGamePanel::ClickStartGameFun() { ClickStart(); }

void StartGamePanel::ClickStart()
{
    LocalData& ld = LocalData::GetInstance();
    if (ld.ATP < atpNum) {
        if (AndroidADAPI* ads = AndroidADAPI::GetInstance()) ads->ShowRewardAd("1");
    } else {
        // Spending below the cap restarts the regeneration from a full period.
        if (ld.ATP >= UIManager::EnergyCap) {
            // The cap is tested before the energy is spent. When the energy is already below it,
            // the countdown under way is kept.
            map->textATPTime->SetActive(true);
            ui->atpCurTime = UIManager::EnergyPeriod;
        }
        ld.ATP = std::max(0, ld.ATP - atpNum);
        SetText(*map->textATP, std::to_string(ld.ATP));
        ui->ShowCloud(StartHold);
        // The swap comes at 1.0 s, inside the cloud's 1.5 s hold. RewardStart looks this call up
        // by its name, so the two strings must match.
        Invoke("PlayGame", StartSwap, [this] { PlayGame(); });
        ld.SaveLocalData();
    }
    isClick = true;
}

void StartGamePanel::PlayGame()
{
    // The map comes back to this page; the board reads it while it is built.
    GameController::GetInstance().playPage = map->CurrentPage();
    ui->ShowOrHideUI(UIStep::SelectLevel, false);
    ui->ShowOrHideUI(UIStep::Game, true);
    isClick = true;
}

// While a PlayGame call is pending, a reward does not start again, which would spend the energy a
// second time.
void StartGamePanel::RewardStart()
{
    // The bridge has added the energy. A reward that comes back after the panel closed keeps its energy and starts nothing.
    if (GetNode().ActiveInHierarchy() && ui->CurrentStep() == UIStep::SelectLevel && !IsInvoking("PlayGame"))
        ClickStart();
}

void StartGamePanel::Click2()
{
    // A new player cannot leave the first level's panel.
    if (LocalData::GetInstance().maxOpenLevel == 1) return;
    btn2->SetLocalScale(1.0f);
    Tweens().Punch(*btn2, 0.6f, 0.1f);
    GetNode().SetActive(false);
    map->TakeTapsAgain();
}

void StartGamePanel::ClickItemApt()
{
    LocalData& ld = LocalData::GetInstance();
    if (ld.itemNum[0] <= 0) {
        ui->ShowOrHideUI(UIStep::TipsPanel, true, "Item not enough,please get frome home");
        return;
    }
    ld.itemNum[0] -= 1;
    if (ld.itemNum[0] <= 0) imageAptHui->SetActive(true);
    SetText(*textItemApt, std::to_string(ld.itemNum[0]));
    // The potion is taken from the count at once, but no energy is added here; the new potion is
    // given the world position of the map's energy text and placed at the button.
    AptFlyLevel& potion = aptTemplate(*parentApt);
    potion.InitData(map->textATP->WorldPosition());
    potion.GetNode().SetLocalPosition(buttonApt->LocalPosition());
    potion.GetNode().SetLocalScale(1.0f);
    tween.Pause();
}

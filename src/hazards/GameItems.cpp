#include "hazards/GameItems.h"

#include <string>

#include "board/Game.h"
#include "bridges/AndroidADAPI.h"
#include "bridges/AudioManager.h"
#include "hazards/HazardLooks.h"
#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "store/LocalData.h"

namespace {

constexpr const char* kRewardTag = "5";

int& Stored(int itemId) { return LocalData::GetInstance().itemNum[static_cast<std::size_t>(itemId)]; }

} // namespace

int GameItems::HazardOf(int itemId)
{
    switch (itemId) {
    case 2: return 3;          // fan: fog
    case 3: case 5: return 0;  // rod, wand: lightning
    case 4: return 2;          // step potion: step limit
    case 6: return 1;          // hammer: stones
    default: return -1;
    }
}

void GameItems::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("GameItems");
    check.Need(game, "game");
    check.Need(textNum, "textNum");
    check.Need(imageHui, "imageHui");
    check.Need(imageAd, "imageAd");
}

void GameItems::Start()
{
    RefureshTextNum();
    GetNode().SetActive(false);
    Invoke("ResetView", 0.1f, [this] { ResetView(); });
}

void GameItems::ResetView() { GetNode().SetActive(true); }

void GameItems::RefureshTextNum()
{
    const int count = Stored(ID);
    SetHazardText(*textNum, std::to_string(count));
    imageAd->SetActive(count <= 0);
}

void GameItems::SetCover(bool on, float fill)
{
    imageHui->SetActive(on);
    if (cl::Sprite* s = imageHui->GetSprite()) s->fillAmount = fill;
}

void GameItems::InitData(const HazardList& list)
{
    CancelInvoke("ResetScale");
    GetNode().SetLocalScale(RestScale);
    clickTime = 0.0f;
    const int hazard = HazardOf(ID);
    isNotUse = hazard < 0 || list[static_cast<std::size_t>(hazard)] != 1;
    SetCover(isNotUse);
    textNum->SetActive(!isNotUse);
    // The advert badge follows the count, usable or not: with none stored a press asks for an advert.
    imageAd->SetActive(Stored(ID) <= 0);
}

void GameItems::ClickItem()
{
    if (!game->OnBoardStep()) return;
    if (isNotUse || clickTime > 0.0f) return;
    cl::Node& button = GetNode();
    Tweens().Kill(button);
    button.SetLocalScale(RestScale);
    Tweens().Scale(button, 1.0f, 0.1f);
    Invoke("ResetScale", 0.1f, [this] { ResetScale(); });
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    // One rod, wand or hammer at a time: a second one is refused before any advert is asked for.
    if (ToolOut()) return;
    if (Stored(ID) < 1) {
        game->currentUseItemID = ID;
        if (AndroidADAPI* ads = AndroidADAPI::GetInstance()) ads->ShowRewardAd(kRewardTag);
        return;
    }
    Use(true);
}

void GameItems::UseAd()
{
    // A use the run cannot take now (its hazard is not in this run, or the tool is already out)
    // keeps the item for later.
    if (isNotUse || !Use(false)) {
        Game::KeepItem(ID);
        RefureshTextNum();
    }
}

bool GameItems::ToolOut() const
{
    switch (ID) {
    case 3: return game->BileizhenStands();
    case 5: return game->MofabangOut();
    case 6: return game->ChuiziOut();
    default: return false;
    }
}

bool GameItems::Use(bool spendStored)
{
    switch (ID) {
    case 2:
        AudioManager::PlayEffect(AudioManager::BuffFeng);
        SetCD(3.0f);
        break;
    case 3: case 5: case 6:
        if (ToolOut()) return false;
        break;
    case 4: SetCD(1.0f); break;
    default: return false;
    }
    SetCover(true);
    game->UseItem(ID);
    // Rods are spent by the strikes they take.
    if (spendStored && ID != 3) Stored(ID) -= 1;
    RefureshTextNum();
    return true;
}

void GameItems::SetCD(float _time)
{
    if (ID == 3) return;
    aaT = static_cast<int>(_time);
    clickTime = _time;
    SetCover(true);
}

void GameItems::SetHui() { SetCover(false); }

void GameItems::ResetScale()
{
    Tweens().Kill(GetNode());
    GetNode().SetLocalScale(RestScale);
}

void GameItems::Update(float dt)
{
    // The wand's and the hammer's covers stay on until the tool is put away.
    if (isNotUse || ID == 5 || ID == 6) return;
    clickTime -= dt;
    if (clickTime <= 0.0f) {
        clickTime = 0.0f;
        if (imageHui->ActiveSelf()) SetCover(false);
    } else {
        SetCover(true, aaT > 0 ? clickTime / static_cast<float>(aaT) : 0.0f);
    }
}

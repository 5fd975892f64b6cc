/*
 * Runs one button of the item bar, from the stored count to the item's use on the board. A press
 * passes the guards in ClickItem and then either asks for a reward advert or goes to Use, which
 * covers the button, tells the game and spends one from the store. UseAd enters the same Use after
 * an advert, without spending. For the wand and the hammer, a drag starting on the button takes
 * the tool out and forwards the pointer events to it. Update runs the cooldown that lifts the
 * cover.
 */
#include "hazards/GameItems.h"

#include <string>

#include "board/Game.h"
#include "bridges/AndroidADAPI.h"
#include "bridges/AudioManager.h"
#include "hazards/GameBuffTool.h"
#include "hazards/HazardLooks.h"
#include "hazards/PrefabBileizhen.h"
#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "store/LocalData.h"

namespace {

constexpr const char* kRewardTag = "5";

// Returns a reference into the stored data, so Use can subtract from it in place.
int& Stored(Item item) { return LocalData::GetInstance().ItemCount(item); }

} // namespace

// The hazard an item works against. An item with none is treated by InitData as not usable in any
// run.
std::optional<Hazard> GameItems::HazardOf(Item item)
{
    switch (item) {
    case Item::Fan: return Hazard::Fog;
    case Item::LightningRod: case Item::MagicWand: return Hazard::Lightning;
    case Item::StepPotion: return Hazard::StepLimit;
    case Item::Hammer: return Hazard::Stones;
    case Item::EnergyPotion: case Item::WinHelp: break;
    }
    return std::nullopt;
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
    // The fill shows how much of the cooldown is left: 1 is a full cover, 0 an empty one.
    if (cl::Sprite* s = imageHui->GetSprite()) s->fillAmount = fill;
}

void GameItems::InitData(const HazardList& list)
{
    CancelInvoke("ResetScale");
    GetNode().SetLocalScale(RestScale);
    clickTime = 0.0f;
    const std::optional<Hazard> hazard = HazardOf(ID);
    isNotUse = !hazard || !InRun(list, *hazard);
    SetCover(isNotUse);
    textNum->SetActive(!isNotUse);
    // The advert badge follows the count, usable or not: with none stored a press asks for an advert.
    imageAd->SetActive(Stored(ID) <= 0);
}

void GameItems::ClickItem()
{
    if (!game->OnBoardStep()) return;
    // Blocks a button covered for the run or still cooling down. The wand and hammer have no
    // cooldown, so the ToolOut check below is what stops a second one.
    if (isNotUse || clickTime > 0.0f) return;
    cl::Node& button = GetNode();
    // A quick second press starts its bounce from the rest scale instead of from halfway through
    // the last one.
    Tweens().Kill(button);
    button.SetLocalScale(RestScale);
    Tweens().Scale(button, 1.0f, 0.1f);
    Invoke("ResetScale", 0.1f, [this] { ResetScale(); });
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    // One rod, wand or hammer at a time: a second one is refused before any advert is asked for.
    if (ToolOut()) return;
    if (Stored(ID) < 1) {
        // The game is told which item was asked for before the advert starts, since the advert
        // call itself carries only the fixed tag.
        game->RememberAdvertItem(ID);
        if (AndroidADAPI* ads = AndroidADAPI::GetInstance()) ads->ShowRewardAd(kRewardTag);
        return;
    }
    Use(true);
}

void GameItems::OnBeginDrag(const cl::PointerEvent& ev)
{
    carried_.Reset();
    if (ID != Item::MagicWand && ID != Item::Hammer) return;
    if (OutTool()) return;   // one at a time: the tool already out is dragged by itself
    // Goes through the same guards as a press, so a drag can also end in an advert request or in
    // nothing. Looking for the tool again afterwards tells whether one really came out.
    ClickItem();
    GameBuffTool* tool = OutTool();
    if (!tool) return;   // refused, or waiting for the advert
    carried_ = tool;
    // The tool has to be armed before its drag begins, just as when it is pressed directly.
    tool->ButtonDow();
    tool->OnBeginDrag(ev);
}

void GameItems::OnDrag(const cl::PointerEvent& ev)
{
    if (GameBuffTool* tool = carried_.Get()) tool->OnDrag(ev);
}

void GameItems::OnEndDrag(const cl::PointerEvent& ev)
{
    GameBuffTool* tool = carried_.Get();
    // Cleared before the tool handles the drop, so the button no longer holds a tool that may put
    // itself away there.
    carried_.Reset();
    if (tool) tool->OnEndDrag(ev);
}

// Finds the live tool under this item's holder, or null for items that are not dragged. Tools
// awaiting destruction are skipped, so one that was just put away does not block the next.
GameBuffTool* GameItems::OutTool() const
{
    const cl::Node* holder = ID == Item::MagicWand ? game->parentMofabang
                             : ID == Item::Hammer  ? game->parentChuizi
                                                   : nullptr;
    if (!holder) return nullptr;
    for (std::size_t i = 0; i < holder->ChildCount(); ++i)
        if (const cl::Node& child = holder->GetChild(i); !child.IsDestroyPending())
            if (GameBuffTool* tool = child.GetBehaviour<GameBuffTool>()) return tool;
    return nullptr;
}

void GameItems::UseAd()
{
    // A use the run cannot take now (its hazard is not in this run, or the tool is already out)
    // keeps the item for later.
    if (isNotUse || !Use(false)) {
        Game::KeepItem(ID);
        RefureshTextNum();
        return;
    }
    // Only rods need the extra step: each rod standing under the holder is told that it was
    // granted by an advert.
    if (ID != Item::LightningRod) return;
    const cl::Node& holder = *game->objParentBileizhen;
    for (std::size_t i = 0; i < holder.ChildCount(); ++i)
        if (PrefabBileizhen* rod = holder.GetChild(i).GetBehaviour<PrefabBileizhen>()) rod->Granted();
}

bool GameItems::ToolOut() const
{
    switch (ID) {
    case Item::LightningRod: return game->BileizhenStands();
    case Item::MagicWand: return game->MofabangOut();
    case Item::Hammer: return game->ChuiziOut();
    default: return false;
    }
}

// Returns false, with nothing changed, if the tool is already out or the item has no use here.
// UseAd relies on that result to keep the item in the store.
bool GameItems::Use(bool spendStored)
{
    switch (ID) {
    case Item::Fan:
        AudioManager::PlayEffect(AudioManager::BuffFeng);
        SetCD(3.0f);
        break;
    case Item::LightningRod: case Item::MagicWand: case Item::Hammer:
        // Checked again although ClickItem has done so, because UseAd comes here without passing
        // through it.
        if (ToolOut()) return false;
        break;
    case Item::StepPotion: SetCD(1.0f); break;
    default: return false;
    }
    SetCover(true);
    game->UseItem(ID);
    // Rods are spent by the strikes they take.
    if (spendStored && ID != Item::LightningRod) Stored(ID) -= 1;
    RefureshTextNum();
    return true;
}

void GameItems::SetCD(float _time)
{
    if (ID == Item::LightningRod) return;
    // Keeps the whole seconds as the divisor for the cover's fill. A time below one second gives
    // 0, which Update checks before dividing.
    aaT = static_cast<int>(_time);
    clickTime = _time;
    SetCover(true);
}

// Lifts the cover at once; for the wand and hammer Update never does it.
void GameItems::SetHui() { SetCover(false); }

void GameItems::ResetScale()
{
    Tweens().Kill(GetNode());
    GetNode().SetLocalScale(RestScale);
}

void GameItems::Update(float dt)
{
    // The wand's and the hammer's covers stay on until the tool is put away.
    if (isNotUse || ID == Item::MagicWand || ID == Item::Hammer) return;
    clickTime -= dt;
    if (clickTime <= 0.0f) {
        clickTime = 0.0f;
        if (imageHui->ActiveSelf()) SetCover(false);
    } else {
        // One second into the fan's three, clickTime is 2 and the cover is two thirds full.
        SetCover(true, aaT > 0 ? clickTime / static_cast<float>(aaT) : 0.0f);
    }
}

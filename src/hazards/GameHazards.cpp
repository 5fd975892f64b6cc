/*
 * Passes the board's hard-mode requests on to the pieces that carry them out. Icons, banner, fog,
 * strike and item buttons are wired once and reused, while rods, tools and stone effects are
 * created on demand under holder nodes owned by the game screen. At the start of a run the icons,
 * banner and item bar are set from the run's hazard list. HideBuffs ends the timed pieces again.
 * Item calls look up their button first and cope with items that have none.
 */
#include "hazards/GameHazards.h"

#include <string>

#include "board/Game.h"
#include "hazards/GameBuffChuizi.h"
#include "hazards/GameBuffIcon.h"
#include "hazards/GameBuffLeiji.h"
#include "hazards/GameBuffMiwu.h"
#include "hazards/GameBuffMofabang.h"
#include "hazards/GameBuffStoneBoom.h"
#include "hazards/GameBuffStoneChu.h"
#include "hazards/GameBuffText.h"
#include "hazards/GameItems.h"
#include "hazards/PrefabBileizhen.h"
#include "hazards/PrefabStoneBj.h"
#include "platform/Node.h"
#include "platform/Wiring.h"

void GameHazards::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("GameHazards");
    check.Need(game, "game");
    for (std::size_t i = 0; i < buffIcon.size(); ++i) check.Need(buffIcon[i], "buffIcon[" + std::to_string(i) + "]");
    check.Need(buffText, "buffText");
    check.Need(buffMimu, "buffMimu");
    check.Need(buffLeiji, "buffLeiji");
    for (std::size_t i = 0; i < items.size(); ++i) check.Need(items[i], "items[" + std::to_string(i) + "]");
}

GameItems* GameHazards::ItemButton(Item item) const
{
    // Items before the fan have no button. Returning here also keeps the unsigned subtraction
    // below from wrapping round to a huge slot.
    if (item < Item::Fan) return nullptr;
    const std::size_t slot = ItemIndex(item) - ItemIndex(Item::Fan);
    // The upper end is checked too, so an item past the last slot gives null rather than a read
    // outside the array.
    return slot < items.size() ? items[slot] : nullptr;
}

// ---------------------------------------------------------------- icons and banner

void GameHazards::ShowBuffIcons(const HazardList& shown)
{
    // Moves on only for icons that are shown, so they stand without gaps: if just the second and
    // fourth hazards are in the run, they get offsets 0 and 84 at the default step.
    float x = 0.0f;
    for (Hazard hazard : kHazards) {
        cl::Node& icon = Icon(hazard).GetNode();
        icon.SetActive(InRun(shown, hazard));
        if (!InRun(shown, hazard)) continue;
        icon.SetLocalPosition(iconStart + cl::Vec3{x, 0.0f, 0.0f});
        x += iconStep;
        // Only the icons of the run are restarted; a hidden icon keeps its old state.
        Icon(hazard).InitData();
    }
}

void GameHazards::BuffIconInitData(Hazard hazard) { Icon(hazard).InitData(); }

void GameHazards::BuffIconText2Refresh() { Icon(Hazard::StepLimit).Text2Refresh(); }

void GameHazards::BuffTextInitData(const HazardList& shown) { buffText->InitData(shown); }

void GameHazards::BuffTextHide() { buffText->Hide(); }

// ---------------------------------------------------------------- item bar

void GameHazards::ItemsInitData(const HazardList& shown)
{
    for (GameItems* item : items) item->InitData(shown);
}

void GameHazards::ItemRefureshTextNum(Item item)
{
    if (GameItems* button = ItemButton(item)) button->RefureshTextNum();
}

void GameHazards::ItemsRefureshTextNum()
{
    for (GameItems* button : items) button->RefureshTextNum();
}

void GameHazards::ItemUseAd(Item item)
{
    if (GameItems* button = ItemButton(item)) button->UseAd();
}

cl::Vec3 GameHazards::ItemWorldPosition(Item item) const
{
    const GameItems* button = ItemButton(item);
    // An item without a button yields the zero vector, which callers cannot tell from a real
    // position at the origin.
    return button ? button->GetNode().WorldPosition() : cl::Vec3{};
}

cl::Node* GameHazards::ItemButtonNode(Item item) const
{
    GameItems* button = ItemButton(item);
    return button ? &button->GetNode() : nullptr;
}

// ---------------------------------------------------------------- fog and lightning

void GameHazards::MiwuInitData() { buffMimu->InitData(); }

void GameHazards::MiwuBlowAway() { buffMimu->SetState(FogState::BlownAway); }

// Reads the node's active flag, not the fog state. Fog that has been blown away therefore still
// counts as shown until it is set to Hidden.
bool GameHazards::MiwuShown() const { return buffMimu->GetNode().ActiveSelf(); }

void GameHazards::LeijiInitData(cl::Vec3 localPosition) { buffLeiji->InitData(localPosition); }

void GameHazards::CreateBileizhen()
{
    PrefabBileizhen& rod = PrefabBileizhen::Create(*game->objParentBileizhen);
    // The rod gets its game, countdown icon and button before InitData, so they are in place when
    // its set-up runs.
    rod.game = game;
    rod.leijiIcon = &Icon(Hazard::Lightning);
    rod.item = ItemButton(Item::LightningRod);
    rod.GetNode().SetLocalPosition(rodPosition);
    rod.InitData();
}

void GameHazards::BileizhenPlayLeiji()
{
    cl::Node& holder = *game->objParentBileizhen;
    for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
        cl::Node& child = holder.GetChild(i);
        // A rod already marked for destruction can still be listed under the holder and must not
        // take the strike.
        if (child.IsDestroyPending()) continue;
        if (PrefabBileizhen* rod = child.GetBehaviour<PrefabBileizhen>()) {
            rod->PlayLeiji();
            // Only the first live rod found plays the strike; without one the call does nothing.
            return;
        }
    }
}

// ---------------------------------------------------------------- tools and stone effects

namespace {

// A tool out of its holder at a world position, at rest scale.
template <class Tool>
void TakeOut(cl::Node& holder, Game* game, GameItems* item, cl::Vec3 worldPosition)
{
    Tool& tool = Tool::Create(holder);
    tool.game = game;
    tool.item = item;
    // Set in world units after the tool has been parented, so the holder's own placement does not
    // shift it.
    tool.GetNode().SetWorldPosition(worldPosition);
    tool.GetNode().SetLocalScale(1.0f);
}

} // namespace

void GameHazards::CreateChuizi(cl::Vec3 worldPosition)
{
    // GameItems looks for a tool that is out under these same holders, parentChuizi and
    // parentMofabang. Changing the parent here means changing OutTool as well.
    TakeOut<GameBuffChuizi>(*game->parentChuizi, game, ItemButton(Item::Hammer), worldPosition);
}

void GameHazards::CreateMofabang(cl::Vec3 worldPosition)
{
    TakeOut<GameBuffMofabang>(*game->parentMofabang, game, ItemButton(Item::MagicWand), worldPosition);
}

void GameHazards::CreateStoneChu(cl::Vec3 localPosition)
{
    GameBuffStoneChu::Create(*game->parentStone).InitData(localPosition);
}

void GameHazards::CreateStoneBoom(cl::Vec3 localPosition)
{
    GameBuffStoneBoom::Create(*game->parentStone).InitData(localPosition);
}

void GameHazards::CreateStoneBJ(int rotate, cl::Vec3 localPosition)
{
    PrefabStoneBj::Create(*game->parentStone).InitData(rotate, localPosition);
}

// ---------------------------------------------------------------- end of a run

void GameHazards::HideBuffs()
{
    for (GameBuffIcon* icon : buffIcon) {
        icon->CancelInvoke();
        // Written directly, past SetState. Update counts only in the Counting state, so the icon
        // cannot expire until InitData starts it again.
        icon->state = IconState::NotSet;
        icon->GetNode().SetActive(false);
    }
    buffText->Hide();
    // Drops the delayed sound stop of a fan used just before the end, which could otherwise cut
    // off sound in the next run.
    buffMimu->CancelInvoke();
    buffMimu->SetState(FogState::Hidden);
    // The strike's pending Hide would restart the lightning countdown after the run has ended, so
    // it is cancelled before the node is switched off.
    buffLeiji->CancelInvoke();
    buffLeiji->GetNode().SetActive(false);
}

/*
 * Connects the board with the hard-mode pieces. Most calls are passed on to the icon, banner, item
 * button, fog or strike concerned, picked by hazard id or item id. The makers build rods, tools
 * and stone effects under holder nodes owned by the board and set their references. HideBuffs
 * brings the icons, banner, fog and strike to rest, timers included.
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

// Item ids start at 2, so id 2 is slot 0 and id 6 is slot 4. Callers with an unchecked id must
// allow for nullptr.
GameItems* GameHazards::Item(int itemId) const
{
    return itemId >= 2 && itemId <= 6 ? items[static_cast<std::size_t>(itemId - 2)] : nullptr;
}

// ---------------------------------------------------------------- icons and banner

void GameHazards::ShowBuffIcons(const HazardList& shown)
{
    float x = 0.0f;
    for (std::size_t id = 0; id < buffIcon.size(); ++id) {
        cl::Node& icon = buffIcon[id]->GetNode();
        icon.SetActive(shown[id] == 1);
        if (shown[id] != 1) continue;
        icon.SetLocalPosition(iconStart + cl::Vec3{x, 0.0f, 0.0f});
        // Moves on only for icons shown, which closes the gaps: with hazards 0 and 3 and a step of
        // 84, they stand at offsets 0 and 84.
        x += iconStep;
        // Starts the countdown anew, so calling ShowBuffIcons during a run resets each icon shown.
        buffIcon[id]->InitData();
    }
}

void GameHazards::BuffIconInitData(int id)
{
    if (id >= 0 && id < 4) buffIcon[static_cast<std::size_t>(id)]->InitData();
}

void GameHazards::BuffIconText2Refresh() { buffIcon[2]->Text2Refresh(); }

void GameHazards::BuffTextInitData(const HazardList& shown) { buffText->InitData(shown); }

void GameHazards::BuffTextHide() { buffText->Hide(); }

// ---------------------------------------------------------------- item bar

void GameHazards::ItemsInitData(const HazardList& shown)
{
    for (GameItems* item : items) item->InitData(shown);
}

void GameHazards::ItemRefureshTextNum(int itemId)
{
    // −1 refreshes every button; other ids outside 2 to 6 are ignored.
    if (itemId == -1) {
        for (GameItems* item : items) item->RefureshTextNum();
    } else if (GameItems* item = Item(itemId)) {
        item->RefureshTextNum();
    }
}

void GameHazards::ItemUseAd(int itemId)
{
    if (GameItems* item = Item(itemId)) item->UseAd();
}

cl::Vec3 GameHazards::ItemWorldPosition(int itemId) const
{
    const GameItems* item = Item(itemId);
    // An unknown id yields a default vector, which the caller cannot tell from a real position.
    return item ? item->GetNode().WorldPosition() : cl::Vec3{};
}

// ---------------------------------------------------------------- fog and lightning

void GameHazards::MiwuInitData() { buffMimu->InitData(); }

void GameHazards::MiwuSetState(int state) { buffMimu->SetState(state); }

// Also true once the fan has blown the fog away, because state 2 leaves the node active; only
// state 0 switches it off.
bool GameHazards::MiwuShown() const { return buffMimu->GetNode().ActiveSelf(); }

void GameHazards::LeijiInitData(cl::Vec3 localPosition) { buffLeiji->InitData(localPosition); }

void GameHazards::CreateBileizhen()
{
    PrefabBileizhen& rod = PrefabBileizhen::Create(*game->objParentBileizhen);
    // The references go in before InitData, so the rod has its board, the lightning icon and its
    // own button when it is set up.
    rod.game = game;
    rod.leijiIcon = buffIcon[0];
    rod.item = Item(3);
    rod.GetNode().SetLocalPosition(rodPosition);
    rod.InitData();
}

void GameHazards::BileizhenPlayLeiji()
{
    cl::Node& holder = *game->objParentBileizhen;
    for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
        cl::Node& child = holder.GetChild(i);
        // A node marked for destruction can still be among the children, so a rod on its way out
        // is passed over and the strike goes to the first live one.
        if (child.IsDestroyPending()) continue;
        if (PrefabBileizhen* rod = child.GetBehaviour<PrefabBileizhen>()) {
            rod->PlayLeiji();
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
    // Create leaves game and item unset, yet dragging and Hide use them, so both are filled in
    // before the tool can get input.
    tool.game = game;
    tool.item = item;
    // Set in world space after parenting, so the tool appears at the given point wherever its
    // holder lies.
    tool.GetNode().SetWorldPosition(worldPosition);
    tool.GetNode().SetLocalScale(1.0f);
}

} // namespace

void GameHazards::CreateChuizi(cl::Vec3 worldPosition)
{
    // Item 6 is the hammer's own button, whose cover is lifted when the tool is put away.
    TakeOut<GameBuffChuizi>(*game->parentChuizi, game, Item(6), worldPosition);
}

void GameHazards::CreateMofabang(cl::Vec3 worldPosition)
{
    TakeOut<GameBuffMofabang>(*game->parentMofabang, game, Item(5), worldPosition);
}

void GameHazards::CreateStoneChu(cl::Vec3 localPosition)
{
    // Create only builds the nodes; InitData then gives the effect its position.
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
        // Any state but 0 stops Update from counting, so no hazard is created until InitData runs
        // again.
        icon->state = -1;
        icon->GetNode().SetActive(false);
    }
    buffText->Hide();
    // After the fan a Hide may be pending for up to 2 s; left alone, it would stop the sound
    // later, perhaps during a new run.
    buffMimu->CancelInvoke();
    buffMimu->SetState(0);
    // A pending Hide of the strike would call InitData on the lightning icon and set its state
    // back to 0, undoing the reset above.
    buffLeiji->CancelInvoke();
    buffLeiji->GetNode().SetActive(false);
}

/*
 * Builds a placed rod and carries it from placing to removal. InitData plays the placing clip;
 * after that PlayLeiji spends one stored rod per strike and ends in PlaySunhuai when none is left,
 * while ClickBlz takes the rod down unspent. The number of rods lives in LocalData and is changed
 * through a reference, so the button and the badge must be refreshed after each change.
 */
#include "hazards/PrefabBileizhen.h"

#include <algorithm>
#include <string>

#include "board/Game.h"
#include "hazards/GameBuffIcon.h"
#include "hazards/GameItems.h"
#include "hazards/HazardLooks.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Wiring.h"
#include "store/LocalData.h"

namespace {

int& RodsHeld() { return LocalData::GetInstance().ItemCount(Item::LightningRod); }

void Play(cl::ClipPlayer* player, const char* clip)
{
    player->Rewind(clip);
    player->Stop();
    player->Play(clip);
}

} // namespace

PrefabBileizhen& PrefabBileizhen::Create(cl::Node& parent)
{
    cl::Node& root = parent.AddChild("PrefabBileizhen");
    PrefabBileizhen& rod = root.AddBehaviour<PrefabBileizhen>();
    root.AddPointerTarget(cl::Vec2{110.0f, 230.0f}).onClick = [&rod](const cl::PointerEvent&) { rod.ClickBlz(); };
    // The rod stands on its foot (the node's origin); the clips move the animation node.
    cl::Node& ani = root.AddChild("ani");
    cl::Node& glow = HazardSprite(ani, "Glow", "units/lit_glow", {170.0f, 170.0f}, {0.0f, 150.0f, 0.0f});
    glow.color = cl::Color::Hex(0xffe27a, 0.0f);
    cl::Node& pic = HazardSprite(ani, "Pic", "hazards/rod", {90.0f, 220.0f}, {0.0f, 110.0f, 0.0f});
    (void)pic;
    rod.aniBileizhen = &ani.AddBehaviour<cl::ClipPlayer>();
    cl::Node& badge = root.AddChild("textNum");
    badge.SetLocalPosition({42.0f, 40.0f, 0.0f});
    cl::Shape pill;
    pill.kind = cl::ShapeKind::Circle;
    pill.size = {50.0f, 50.0f};
    pill.outlineColor = cl::Color::Hex(0xffd98a);
    pill.outlineWidth = 3.0f;
    badge.SetShape(pill);
    badge.color = cl::Color::Hex(0x1c2347, 0.95f);
    HazardText(badge, "Num", "", 32.0f, {}, {60.0f, 50.0f});
    rod.textNum = &badge;
    return rod;
}

void PrefabBileizhen::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("PrefabBileizhen");
    check.Need(game, "game");
    check.Need(leijiIcon, "leijiIcon");
    check.Need(item, "item");
    check.Need(aniBileizhen, "aniBileizhen");
    check.Need(textNum, "textNum");
}

void PrefabBileizhen::InitData()
{
    GetNode().SetLocalScale(1.0f);
    Play(aniBileizhen, "bileizhen-shiyong");
    SetHazardText(*textNum, std::to_string(RodsHeld()));
    textNum->SetActive(false);
    Invoke("ShowText", 0.5f, [this] { ShowText(); });
}

// Has to follow InitData, which writes the raw count to the badge. With none stored the badge
// reads 1 while the stored count stays 0.
void PrefabBileizhen::Granted()
{
    SetHazardText(*textNum, std::to_string(std::max(RodsHeld(), 1)));
    if (leijiIcon->state == IconState::Counting) leijiIcon->InitData();
}

void PrefabBileizhen::ShowText() { textNum->SetActive(true); }

void PrefabBileizhen::ClickBlz()
{
    // Cancelling and breaking both wait under the name DestroySelf, so a tap during either one is
    // ignored.
    if (!game->OnBoardStep() || IsInvoking("DestroySelf")) return;
    if (leijiIcon->time <= CancelMargin) return;   // a strike is too near
    Play(aniBileizhen, "bileizhen-quxiao");
    Invoke("DestroySelf", 1.0f, [this] { DestroySelf(); });
}

void PrefabBileizhen::PlayLeiji()
{
    int& held = RodsHeld();
    // Writes straight into the store, so the button is refreshed after it. From 3 the rod stands
    // with 2 left; from 1, or from 0 for an advert's rod, the result is 0 and it breaks.
    held = std::max(0, held - 1);
    item->RefureshTextNum();
    if (held <= 0) {
        PlaySunhuai();
        return;
    }
    Play(aniBileizhen, "bileizhen-chudian");
    game->ShowLeijiPar();
    SetHazardText(*textNum, std::to_string(held));
}

void PrefabBileizhen::PlaySunhuai()
{
    Play(aniBileizhen, "bileizhen-sunhuai");
    textNum->SetActive(false);
    // A strike within half a second of placing would otherwise let ShowText bring the badge back
    // on the breaking rod.
    CancelInvoke("ShowText");
    Invoke("DestroySelf", 1.2f, [this] { DestroySelf(); });
}

void PrefabBileizhen::DestroySelf() { GetNode().Destroy(); }

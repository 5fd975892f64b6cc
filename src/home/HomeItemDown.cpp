/*
 * Moves one dropped item through Falling, Landed and Flying with delayed calls. A tap goes to the
 * home's ItemFlyAll, which calls Fly on the dropped items; Fly hops the body, FlyUp sends the node
 * to its button, and FlyEnd counts the item, frees its slot and destroys the node.
 */
#include "home/HomeItemDown.h"

#include <cstdio>
#include <vector>

#include "bridges/AudioManager.h"
#include "home/ViewHome.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "store/LocalData.h"

void HomeItemDown::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("HomeItemDown");
    check.Need(home, "home");
    check.Need(body, "body");
    check.Need(pic, "pic");
    check.Need(shadow, "shadow");
    check.Need(ani, "ani");
}

// Slots count from 0 and clips from 01: slot 0 gives daoju-donghua-01, slot 9 gives
// daoju-donghua-10.
std::string HomeItemDown::DropClipOf(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "daoju-donghua-%02d", slot + 1);
    return name;
}

cl::Vec3 HomeItemDown::PictureOffset() const { return body->LocalPosition() + pic->LocalPosition(); }

void HomeItemDown::InitData(int _id, int _index, cl::Vec3 _createPos, cl::Vec3 _mubiaoPos, cl::Vec3 _flyPos, int _type) {
    (void)_mubiaoPos;
    (void)_type;
    ID = _id;
    index = _index;
    if (cl::Sprite* s = pic->GetSprite(); s && ID >= 0 && ID < static_cast<int>(sprites.size()))
        s->texture = sprites[static_cast<std::size_t>(ID)];
    flyPos = _flyPos;
    GetNode().SetLocalPosition(_createPos);
    state = Falling;
    ani->Play(DropClipOf(index));
    Invoke("SoundLand", LandSound, [] { AudioManager::PlayEffect(AudioManager::HomeItemDown); });
    Invoke("MoveEnd", LandTime, [this] { MoveEnd(); });
    // The home writes the slot's id before it creates the item, so this save includes it.
    LocalData::GetInstance().SaveLocalData();
}

void HomeItemDown::MoveEnd() { state = Landed; }

void HomeItemDown::ClickItem() {
    if (state != Flying) home->ItemFlyAll();
}

void HomeItemDown::Fly() {
    // Only a landed item takes off, so repeated calls cannot count it twice and a falling one
    // finishes its drop first.
    if (state != Landed) return;
    state = Flying;
    // The drop is over: nothing may pull the picture back to its slot while it flies.
    ani->Stop();
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    cl::Random& random = *GetServices().random;
    const float a = static_cast<float>(random.Range(-80, 80));
    const float b = static_cast<float>(random.Range(100, 250));
    Tweens().LocalMove(*body, body->LocalPosition() + cl::Vec3{a, b, 0.0f}, HopTime);
    shadow->SetActive(false);
    home->HideGuid1();
    Invoke("FlyUp", HopTime, [this] { FlyUp(); });
}

void HomeItemDown::FlyUp() {
    // The picture, not the item's origin, lands on the button.
    flyPos = flyPos - PictureOffset();
    Tweens().LocalMove(GetNode(), flyPos, FlyTime);
    Invoke("FlyEnd", FlyTime, [this] { FlyEnd(); });
}

void HomeItemDown::FlyEnd() {
    home->AddItem(ID);
    LocalData& ld = LocalData::GetInstance();
    // The slot is free once no other item lies in it (a ten-feed refills slots whatever they hold).
    bool shared = false;
    if (cl::Node* area = GetNode().Parent()) {
        std::vector<HomeItemDown*> others;
        area->GetBehavioursInChildren(others);
        for (const HomeItemDown* other : others)
            shared = shared || (other != this && other->index == index && !other->GetNode().IsDestroyPending());
    }
    // Items already being destroyed do not hold the slot, so when two that share it arrive
    // together, the second one frees it.
    if (!shared && index >= 0 && index < ViewHome::SlotCount) ld.itemDownData[static_cast<std::size_t>(index)] = -1;
    ld.SaveLocalData();
    AudioManager::PlayEffect(AudioManager::HomeItemDown);
    GetNode().Destroy();
}

void HomeItemDown::SetActiveSelf() {
    body->SetActive(false);
    Invoke("SetTrue", 0.05f, [this] { SetTrue(); });
}

void HomeItemDown::SetTrue() { body->SetActive(true); }

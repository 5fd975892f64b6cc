#include "home/HomePan.h"

#include <algorithm>

#include "home/ViewHome.h"
#include "platform/Node.h"
#include "platform/Pointer.h"
#include "platform/Scene.h"
#include "platform/Wiring.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

void HomePan::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("HomePan");
    check.Need(home, "home");
    check.Need(screens, "screens");
    check.Need(objStar, "objStar");
}

bool HomePan::OnKing(cl::Vec3 world) const {
    // The whole picture of the king takes the star, from his crown to the hem of his robe.
    const cl::Vec3 king = home->king->WorldPosition();
    const float halfW = kingBody.x / 2.0f / cl::CanvasUnitsPerWorldUnit;
    const float halfH = kingBody.y / 2.0f / cl::CanvasUnitsPerWorldUnit;
    return world.x > king.x - halfW && world.x < king.x + halfW && world.y > king.y - halfH && world.y < king.y + halfH;
}

void HomePan::InitData() {
    objStar->SetActive(false);
    objStar->SetLocalScale(1.0f);
    objStar->SetLocalPosition({0.0f, 0.0f, 0.0f});
    isDown = false;
    dragging = false;
}

bool HomePan::HasFreeSlot() {
    const LocalData& ld = LocalData::GetInstance();
    return std::find(ld.itemDownData.begin(), ld.itemDownData.end(), -1) != ld.itemDownData.end();
}

void HomePan::ButtonDow() {
    // Every press decides anew: a refused one takes back what an earlier press accepted.
    isDown = false;
    LocalData& ld = LocalData::GetInstance();
    if (!HasFreeSlot()) screens->ShowOrHideUI(UIStep::TipsPanel, true, "Please pick up the items first");
    else if (!home->isCanEat) screens->ShowOrHideUI(UIStep::TipsPanel, true, "Please wait for a moment");
    else if (ld.starNum > 0) {
        isDown = true;
        home->HideGuid0();
    } else screens->ShowOrHideUI(UIStep::TipsPanel, true, "Star not enough");
}

void HomePan::FollowPointer(const cl::PointerEvent& e) {
    objStar->SetWorldPosition(cl::Scene::ScreenPointToWorldPointInRectangle(GetNode(), e.canvasPosition));
}

void HomePan::OnBeginDrag(const cl::PointerEvent& e) {
    // What the press found must still hold: the balance may have been spent and the slots filled
    // since then (a ten-feed), and a star the king cannot drop for is not taken.
    LocalData& ld = LocalData::GetInstance();
    if (!isDown || dragging || ld.starNum <= 0 || !home->isCanEat || !HasFreeSlot()) return;
    dragging = true;
    objStar->SetActive(true);
    FollowPointer(e);
    ld.starNum -= 1;
    home->RefreshStarText();
}

void HomePan::OnDrag(const cl::PointerEvent& e) {
    if (dragging) FollowPointer(e);
}

void HomePan::OnEndDrag(const cl::PointerEvent& e) {
    if (!dragging) return;
    FollowPointer(e);
    dragging = false;
    objStar->SetActive(false);
    if (OnKing(objStar->WorldPosition())) {
        // A ten-feed mode left over would make EatStar drop a whole set of items for this one
        // star.
        home->typeTu = 0;
        home->EatStar();
        // Puts the star back at the pan and clears isDown, so the next star needs a new press.
        InitData();
        return;
    }
    // The heap picture needs no refresh here, because taking the star changed only the number.
    LocalData::GetInstance().starNum += 1;
    home->RefreshStarText();
}

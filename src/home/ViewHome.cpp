/*
 * Runs the home screen: the king is fed stars, drops items into slots and gains levels, with the
 * counts kept in LocalData. A star released on him leads to EatStar, where StartTuData picks slots
 * and ids; delayed Create calls then record each drop and build a HomeItemDown, which ends its
 * flight in AddItem. isCanEat shuts out new feedings until SetEat opens them again. typeTu chooses
 * between a single and a ten drop and must be set before EatStar. levelKing is a cached value that
 * InitKingLevel renews from starEatNum.
 */
#include "home/ViewHome.h"

#include <algorithm>
#include <vector>

#include "bridges/AndroidADAPI.h"
#include "bridges/AudioManager.h"
#include "home/HomeItem.h"
#include "home/HomeItemDown.h"
#include "home/HomePan.h"
#include "platform/ClipPlayer.h"
#include "platform/Clock.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "screens/BackButton.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"
#include "kit/Tools.h"

namespace {

// Indexed by the numeric value of AniKingState, so the order here must follow that enum.
constexpr const char* kKingClip[6] = {"KAISHI-shuijiao-2", "KaiShi-XianZhi-1", "KAISHI-JinShi-2",
                                      "KAISHI-Baofu-2",    "KAISHI-XiuKui-2",  "KAISHI-keshui-2"};

// Items the king drops per star, by king level.
constexpr int kItemsPerStar[ViewHome::MaxKingLevel] = {1, 1, 1, 1};

// A null node or one without a text is skipped quietly.
void SetText(cl::Node* node, const std::string& text) {
    if (cl::Text* t = node ? node->GetText() : nullptr) t->SetText(text);
}

} // namespace

// Indexed by item id, in the same order as items and the stored itemNum.
const std::array<std::string, ViewHome::ItemCount> ViewHome::itemInfo = {
    "Power:Add 20 power",
    "Guid:Open game guid",
    "Fan:Blow away the fog",
    "Lightning rod:Block a lighting strike",
    "Step:Add 5 steps",
    "Magic wand:Removes the bad effects",
    "Hammer:Remove stones"};

void ViewHome::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("ViewHome");
    // The references have unrelated types, so they are held as untyped pointers and checked in one
    // loop.
    const std::pair<const void*, const char*> refs[] = {
        {screens, "screens"}, {pan, "pan"}, {king, "king"}, {aniKing, "aniKing"}, {objEat, "objEat"},
        {aniEat, "aniEat"}, {parEat, "parEat"}, {parLevelUp, "parLevelUp"}, {imgTen, "imgTen"},
        {itemDownArea, "itemDownArea"}, {bar, "bar"}, {textLevel, "textLevel"}, {textLevelNext, "textLevelNext"},
        {textLevelName, "textLevelName"}, {textZhihui, "textZhihui"}, {textStar, "textStar"}, {textATP, "textATP"},
        {textATPTime, "textATPTime"}, {objItemInfo, "objItemInfo"}, {aniItemInfo, "aniItemInfo"},
        {textItemInfo, "textItemInfo"}, {aniItemInfoText, "aniItemInfoText"}, {btnBack, "btnBack"},
        {btnLevel, "btnLevel"}, {btnLevelNext, "btnLevelNext"}, {btnAD, "btnAD"}, {btnStarAD, "btnStarAD"},
        {btnTen, "btnTen"}, {objGuid, "objGuid"}, {objHand, "objHand"}, {aniHand, "aniHand"},
        {textGuid, "textGuid"}, {aniGuidText, "aniGuidText"}};
    for (const auto& [ref, name] : refs) check.Need(ref, name);
    for (std::size_t i = 0; i < items.size(); ++i) check.Need(items[i], "items[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < imgStarArr.size(); ++i)
        check.Need(imgStarArr[i], "imgStarArr[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < objTips.size(); ++i) check.Need(objTips[i], "objTips[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < objTipsNext.size(); ++i)
        check.Need(objTipsNext[i], "objTipsNext[" + std::to_string(i) + "]");
    check.Need(static_cast<bool>(itemDownTemplate), "itemDownTemplate");
}

// ---------------------------------------------------------------- rules

int ViewHome::KingLevelOf(int e) {
    // Each limit belongs to the higher level: 14 stars are level 1, 15 are level 2.
    if (e < 15) return 1;
    if (e < 45) return 2;
    if (e < 95) return 3;
    return 4;
}

// Measures only the stars fed within the current level. The first three levels each span 600 units
// (15 x 40, 30 x 20, 50 x 12), so 30 stars give 20 x 15 = 300. The last level reaches BarLength at
// 150 stars and runs past it afterwards; InitKingLevel clamps that.
float ViewHome::KingProgressOf(int e) {
    switch (KingLevelOf(e)) {
    case 1: return 40.0f * static_cast<float>(e);
    case 2: return 20.0f * static_cast<float>(e - 15);
    case 3: return 12.0f * static_cast<float>(e - 45);
    default: return BarLength / 55.0f * static_cast<float>(e - 95);
    }
}

// The result indexes imgStarArr, which therefore needs entries 0 to 7; a lower index stands for
// more stars. A negative count gives -1, and no picture is shown.
int ViewHome::HeapPictureOf(int s) {
    if (s < 0) return -1;
    if (s >= 31) return 0;
    if (s >= 6) return 1;
    return 7 - s;   // 5 → 2, 4 → 3, … 0 → 7
}

// WakeHour itself already counts as awake, and an hour below zero gives XianZhi too.
AniKingState ViewHome::RestingStateAt(int hour) {
    return hour >= 0 && hour < WakeHour ? AniKingState::ShuiJiao : AniKingState::XianZhi;
}

const char* ViewHome::KingClip(AniKingState state) { return kKingClip[static_cast<int>(state)]; }

// ---------------------------------------------------------------- small pieces

void ViewHome::ShowTip(const std::string& text) { screens->ShowOrHideUI(UIStep::TipsPanel, true, text); }

void ViewHome::PlayKing(AniKingState state) { Tools::PlayAnimation(aniKing, KingClip(state)); }

// Returns the king to the clip for the hour and clears the feeding effects, so it must run before
// a feeding starts its own, not after.
void ViewHome::InitKingAni() {
    PlayKing(RestingStateAt(GetServices().clock->Now().hour));
    objEat->SetActive(false);
    Tools::StopParticleSystem(parEat);
    parEat->SetActive(false);
}

void ViewHome::InitKingLevel() {
    const int fed = LocalData::GetInstance().starEatNum;
    levelKing = KingLevelOf(fed);
    const float p = std::clamp(KingProgressOf(fed), 0.0f, BarLength);
    // The bar is shifted left by its unfilled part: at 30 stars fed p is 300, so x is 300 -
    // BarLength and the fill is 300 wide.
    bar->SetLocalPosition({p - BarLength, 0.0f, 0.0f});
    // The fill reaches back from the bar's position to its start.
    if (cl::Sprite* fill = bar->GetSprite()) fill->size.x = p;
    SetText(textLevel, std::to_string(levelKing));
    SetText(textLevelNext, levelKing >= MaxKingLevel ? "MAX" : std::to_string(levelKing + 1));
    SetText(textLevelName, "Level " + std::to_string(levelKing));
}

// Despite the name this follows starNum, not ATP.
void ViewHome::RefrushATPImg() {
    for (cl::Node* heap : imgStarArr) heap->SetActive(false);
    const int picture = HeapPictureOf(LocalData::GetInstance().starNum);
    if (picture >= 0) imgStarArr[static_cast<std::size_t>(picture)]->SetActive(true);
}

void ViewHome::RefreshStarText() { SetText(textStar, std::to_string(LocalData::GetInstance().starNum)); }

void ViewHome::RefreshEnergyText() {
    const int energy = LocalData::GetInstance().ATP;
    SetText(textATP, std::to_string(energy));
    // At the cap the screen manager's tick stands still: its countdown would stay frozen.
    if (energy >= UIManager::EnergyCap) textATPTime->SetActive(false);
}

void ViewHome::RefreshItemLabels() {
    for (HomeItem* item : items) item->RefureshTextNum();
}

void ViewHome::HideGuides() {
    // The collecting guide pulses the hand without end, so the tween must stop before the scale is
    // reset.
    Tweens().Kill(*objHand);
    objHand->SetLocalScale(1.0f);
    objGuid->SetActive(false);
    objHand->SetActive(false);
    textGuid->SetActive(false);
}

// Takes the difference of the world positions and converts it to canvas units. Depth is dropped,
// and a scale or rotation of the area is not taken into account.
cl::Vec3 ViewHome::LocalInArea(const cl::Node& node) const {
    const cl::Vec3 world = node.WorldPosition();
    const cl::Vec3 area = itemDownArea->WorldPosition();
    return {(world.x - area.x) * cl::CanvasUnitsPerWorldUnit, (world.y - area.y) * cl::CanvasUnitsPerWorldUnit, 0.0f};
}

// ---------------------------------------------------------------- opening

void ViewHome::InitData() {
    LocalData& ld = LocalData::GetInstance();
    // 1.
    AudioManager::PlayEffect(AudioManager::SoundUIShow);
    objItemInfo->SetActive(false);
    timeShowItemInfo = 0.0f;
    // 2.
    RefrushATPImg();
    SetText(textZhihui, std::to_string(ld.GetZhihuiNum()));
    RefreshStarText();
    SetText(textATP, std::to_string(ld.ATP));
    textATPTime->SetActive(true);
    if (ld.ATP >= UIManager::EnergyCap) textATPTime->SetActive(false);
    // 3.
    isCanEat = true;
    pan->InitData();
    // 4.
    InitKingAni();
    InitKingLevel();
    // 5. The items of this run stay in the hidden home; only an empty drop area is refilled.
    std::vector<HomeItemDown*> present;
    // Collected before the refill, so the last steps call SetActiveSelf only on items that were
    // already lying here.
    itemDownArea->GetBehavioursInChildren(present);
    // Items waiting for destruction do not count; otherwise a leftover could block the refill.
    std::erase_if(present, [](HomeItemDown* d) { return d->GetNode().IsDestroyPending(); });
    // Type 1 marks a restored item, which does not schedule the collecting guide. Empty slots hold
    // -1 and are skipped, like any id out of range.
    if (present.empty()) {
        for (int k = 0; k < SlotCount; ++k)
            if (const int id = ld.itemDownData[static_cast<std::size_t>(k)]; id >= 0 && id < ItemCount)
                CreateItemDown(id, k, 1);
    }
    // 6.
    for (cl::Node* box : objTips) box->SetActive(false);
    for (cl::Node* box : objTipsNext) box->SetActive(false);
    for (cl::Node* button : {btnLevel, btnLevelNext}) {
        // A pulse left from an earlier opening is ended and the scale set back, so the two yoyo
        // loops start from 1 and return to it.
        Tweens().Kill(*button);
        button->SetLocalScale(1.0f);
        Tweens().Scale(*button, 1.5f, 1.0f).SetLoops(2, cl::LoopType::Yoyo);
    }
    // 7.
    objEat->SetActive(false);
    parEat->SetActive(false);
    HideGuides();
    // 8. The drag guide, until the first star is taken.
    if (ld.GuidHome0 == 0) {
        objGuid->SetActive(true);
        objHand->SetActive(true);
        objHand->SetLocalPosition(HandAt(pan->GetNode().LocalPosition() + HandFromPan));
        textGuid->SetActive(true);
        SetText(textGuid, "drag star ");
        textGuid->SetLocalPosition({0.0f, -300.0f, 0.0f});
        Tools::PlayAnimation(aniGuidText, "GuidTextChu");
        // Reset schedules itself again, so a call still waiting from an earlier opening is dropped
        // before the loop restarts.
        CancelInvoke("Reset");
        Reset();
        screens->SetClickNotShow();
    }
    // 9.
    isClick0 = isClick1 = true;
    RefreshItemLabels();
    // 10.
    for (HomeItemDown* d : present) d->SetActiveSelf();
    // 11.
    parLevelUp->SetActive(false);
    imgTen->SetActive(false);
    typeTu = 0;
}

// One round of the drag hint: the hand starts at the pan, glides to the king and starts over after
// HandRepeat. The loop ends once GuidHome0 is set.
void ViewHome::Reset() {
    if (LocalData::GetInstance().GuidHome0 != 0) return;
    objHand->SetLocalPosition(HandAt(pan->GetNode().LocalPosition() + HandFromPan));
    Tweens().Kill(*objHand);
    Tweens().LocalMove(*objHand, HandAt(king->LocalPosition() + HandToKing), HandFlight);
    Tools::PlayAnimation(aniHand, "hand_home");
    Invoke("Reset", HandRepeat, [this] { Reset(); });
}

cl::Vec3 ViewHome::HandAt(cl::Vec3 tip) const {
    // The hint hand's fingertip sits up and to the left of its picture's centre.
    const cl::Sprite* pic = objHand->GetSprite();
    // Returns where the picture's centre must go for the fingertip to touch tip: a 100 x 100
    // picture is moved by (28, -38). Without a sprite tip comes back unchanged.
    const cl::Vec2 size = pic ? pic->size : cl::Vec2{};
    return tip + cl::Vec3{size.x * 0.28f, size.y * -0.38f, 0.0f};
}

void ViewHome::HideGuid0() {
    LocalData& ld = LocalData::GetInstance();
    // Must be read before GuidHome0 is set. The press ends the guide long before the star is
    // eaten, and this flag tells StartTuData that the feeding was the guided one.
    if (ld.GuidHome0 == 0) guidedFeed_ = true;
    ld.GuidHome0 = 1;
    CancelInvoke("Reset");
    HideGuides();
    ld.SaveLocalData();
}

// Reached from an item's Fly; once GuidHome1 is set, Desine shows no more collecting guides.
void ViewHome::HideGuid1() {
    LocalData& ld = LocalData::GetInstance();
    ld.GuidHome1 = 1;
    HideGuides();
    ld.SaveLocalData();
}

// ---------------------------------------------------------------- feeding

void ViewHome::EatStar() {
    // The price is not taken here: HomePan takes its star when the drag begins, and HideStarImage
    // takes the ten.
    LocalData& ld = LocalData::GetInstance();
    // 1.
    AudioManager::PlayEffect(AudioManager::HomeKingEat);
    PlayKing(AniKingState::JinShi);
    // 2.
    ld.starEatNum += 1;
    // 3. The drop follows the king's level before this star.
    StartTuData();
    // 4.
    ShowCaihong();
    // 5.
    Invoke("SoundItemTu", ItemSoundDelay, [] { AudioManager::PlayEffect(AudioManager::SoundItemTu); });
    Invoke("SetEat", EatRest, [this] { SetEat(); });
    // 6.
    RefrushATPImg();
    // InitKingLevel overwrites levelKing, so the old value is kept to notice a level gained.
    const int before = levelKing;
    InitKingLevel();
    if (levelKing > before) {
        parLevelUp->SetActive(true);
        Tools::PlayParticleSystem(parLevelUp);
    }
    // 7.
    isCanEat = false;
}

void ViewHome::ShowCaihong() {
    objEat->SetActive(true);
    Tools::PlayAnimation(aniEat, "outuchuxian");
    parEat->SetActive(true);
    Tools::PlayParticleSystem(parEat);
}

void ViewHome::SetEat() {
    isCanEat = true;
    InitKingAni();
}

int ViewHome::DrawItemId() {
    cl::Random& random = *GetServices().random;
    // The bound grows with levelKing, so a higher level widens the choice of items.
    int id = random.Range(0, levelKing + 3);
    // Once every level is open the win help is rarely dropped; other items take its place.
    if (id == WinHelpItem && LocalData::GetInstance().maxOpenLevel >= LocalData::MAXLEVELNUM) {
        // Only an r below 3 keeps the win help.
        const int r = random.Range(1, 100);
        if (r >= 3) id = random.Range(2, 6);
    }
    return id;
}

void ViewHome::StartTuData() {
    LocalData& ld = LocalData::GetInstance();
    cl::Random& random = *GetServices().random;
    if (typeTu == 1) {
        curIndex = 0;
        // All ids are drawn now, while levelKing is still the level before this feeding; CreateTen
        // uses them up one by one.
        for (int& id : createIndex) id = random.Range(0, levelKing + 3);
        // The calls share one name, so several of them must be able to wait at once. Drop k comes
        // at TenFirstDrop + k x TenDropStep.
        for (int k = 0; k < SlotCount; ++k)
            Invoke("CreateTen", TenFirstDrop + TenDropStep * static_cast<float>(k), [this] { CreateTen(); });
        PlayKing(AniKingState::JinShi);
        typeTu = 0;
        return;
    }
    // 1.
    _index0 = _index1 = -1;
    std::vector<int> freeSlots;
    for (int k = 0; k < SlotCount; ++k)
        if (ld.itemDownData[static_cast<std::size_t>(k)] == -1) freeSlots.push_back(k);
    // With no free slot nothing is dropped, though EatStar still goes on with the rest of the
    // feeding.
    if (freeSlots.empty()) return;
    _index0 = freeSlots[0];
    if (freeSlots.size() >= 2) _index1 = freeSlots[1];
    // 2. Two distinct free slots, every pair equally likely.
    if (freeSlots.size() >= 2) {
        // With slots 2, 5 and 7 free and the pair drawn as 7, 2, _index0 becomes 2 and _index1
        // becomes 7. A single free slot leaves _index1 at -1.
        const std::vector<int> pair = Tools::GetRandomSequence3(freeSlots, 2, random);
        _index0 = std::min(pair[0], pair[1]);
        _index1 = std::max(pair[0], pair[1]);
    }
    // 3. The first feeding of a new player lands in the first slot (the press that took the star
    // has already ended the drag guide).
    if (ld.GuidHome0 == 0 || guidedFeed_) _index0 = 0;
    guidedFeed_ = false;
    // 4.
    const int count = kItemsPerStar[levelKing - 1];
    if (count >= 1) {
        // _id and _index0 carry the choice to Create1, so no other single feeding may choose
        // before it has run.
        _id = DrawItemId();
        Invoke("Create1", FirstDrop, [this] { Create1(); });
    }
    if (count >= 2 && _index1 >= 0) Invoke("Create2", SecondDrop, [this] { Create2(); });
    // 5.
    PlayKing(AniKingState::JinShi);
}

// curIndex moves on by one with each call, and a call past the end stays on the last slot.
// Whatever the slot held is overwritten, so two items can share it for a while.
void ViewHome::CreateTen() {
    const int slot = std::min(curIndex, SlotCount - 1);
    int id = createIndex[static_cast<std::size_t>(slot)];
    // StartTuData stores plain draws, so the win help rule of DrawItemId is applied here.
    if (id == WinHelpItem && LocalData::GetInstance().maxOpenLevel >= LocalData::MAXLEVELNUM) {
        cl::Random& random = *GetServices().random;
        if (random.Range(1, 100) >= 3) id = random.Range(2, 6);
    }
    LocalData::GetInstance().itemDownData[static_cast<std::size_t>(slot)] = id;
    CreateItemDown(id, slot, 0);
    curIndex += 1;
}

void ViewHome::Create1() {
    // Written before the item is built, because the item's InitData saves the store.
    LocalData::GetInstance().itemDownData[static_cast<std::size_t>(_index0)] = _id;
    CreateItemDown(_id, _index0, 0);
}

void ViewHome::Create2() {
    // Drawn at the moment of the drop, when EatStar has already renewed levelKing, unlike the id
    // of the first item.
    const int id = DrawItemId();
    LocalData::GetInstance().itemDownData[static_cast<std::size_t>(_index1)] = id;
    CreateItemDown(id, _index1, 0);
}

// Type 0 is a fresh drop and 1 a restored one. The id must be a valid item id, since it picks the
// button the item will fly to.
void ViewHome::CreateItemDown(int id, int index, int type) {
    HomeItemDown& item = itemDownTemplate(*itemDownArea);
    item.home = this;
    cl::Node& node = item.GetNode();
    node.SetLocalPosition(king->LocalPosition());
    node.SetLocalScale(1.0f);
    // Start and target are both in the drop area's coordinates, the start 100 units below the
    // king. The target is fixed now, so the buttons must stay put until the flight.
    const cl::Vec3 start = LocalInArea(*king) + cl::Vec3{0.0f, -100.0f, 0.0f};
    const cl::Vec3 target = LocalInArea(items[static_cast<std::size_t>(id)]->GetNode());
    item.InitData(id, index, start, start, target, type);
    if (type == 0) Invoke("Desine", CollectGuideDelay, [this] { Desine(); });
}

cl::Node* ViewHome::GuidedButton() const
{
    cl::Node* item = collectGuided_.Get();
    // collectGuided_ is not cleared when the guide is hidden, so the visibility of the guide and
    // the hand decides whether it still counts.
    return item && objGuid->ActiveSelf() && objHand->ActiveSelf() ? item : nullptr;
}

void ViewHome::Desine() {
    if (LocalData::GetInstance().GuidHome1 != 0) return;
    HomeItemDown* first = nullptr;
    // The delay may outlast the item, so the first one still alive is looked up now; when all have
    // been collected no guide appears.
    for (std::size_t i = 0; i < itemDownArea->ChildCount() && !first; ++i) {
        cl::Node& child = itemDownArea->GetChild(i);
        if (!child.IsDestroyPending()) first = child.GetBehaviour<HomeItemDown>();
    }
    if (!first) return;
    collectGuided_ = first->GetNode().Find("Body");
    objGuid->SetActive(true);
    objHand->SetActive(true);
    // Ends a pulse or a glide still running on the hand before the endless pulse begins;
    // HideGuides stops that one.
    Tweens().Kill(*objHand);
    objHand->SetLocalScale(1.0f);
    objHand->SetLocalPosition(first->GetNode().LocalPosition() + cl::Vec3{100.0f, -100.0f, 0.0f} + first->PictureOffset());
    Tweens().Scale(*objHand, 2.5f, 1.5f).SetLoops(-1, cl::LoopType::Yoyo);
    textGuid->SetActive(true);
    SetText(textGuid, "Click get items");
    // Under the pan, where the drag guide spoke, clear of the king's face and of the slots.
    textGuid->SetLocalPosition({0.0f, -300.0f, 0.0f});
    Tools::PlayAnimation(aniGuidText, "GuidTextChu");
    screens->SetClickNotShow();
}

// One tap collects everything that has landed; Fly itself turns away items still falling or
// already on their way.
void ViewHome::ItemFlyAll() {
    std::vector<HomeItemDown*> dropped;
    itemDownArea->GetBehavioursInChildren(dropped);
    for (HomeItemDown* d : dropped)
        if (!d->GetNode().IsDestroyPending()) d->Fly();
}

// Changes the count in memory and on the button; FlyEnd, which calls it, saves afterwards.
void ViewHome::AddItem(int id) {
    if (id < 0 || id >= ItemCount) return;
    LocalData::GetInstance().itemNum[static_cast<std::size_t>(id)] += 1;
    items[static_cast<std::size_t>(id)]->RefureshTextNum();
}

// ---------------------------------------------------------------- ten-feed

void ViewHome::ClickTen() {
    LocalData& ld = LocalData::GetInstance();
    if (!isCanEat) {
        // A feeding is under way: a ten-feed still in the air keeps its mode.
        ShowTip("Please wait for a moment");
        return;
    }
    if (ld.starNum < 10) {
        ShowTip("star not enough");
        typeTu = 0;
        return;
    }
    // Closed before the picture sets off, because the ten stars are paid only on its arrival and
    // must not be spent by the pan meanwhile.
    isCanEat = false;
    // Landed items are sent off first, as the coming drops use every slot.
    ItemFlyAll();
    typeTu = 1;
    imgTen->SetActive(true);
    imgTen->SetLocalPosition({0.0f, 0.0f, 0.0f});
    Tweens().LocalMove(*imgTen, king->LocalPosition(), TenFlight);
    numFrontTen = ld.starNum;
    // HideStarImage has to come first: its InitKingAni would otherwise stop the clip and the
    // effects that EatStar starts.
    Invoke("HideStarImage", TenFlight, [this] {
        HideStarImage();
        EatStar();
    });
}

void ViewHome::HideStarImage() {
    LocalData& ld = LocalData::GetInstance();
    imgTen->SetActive(false);
    imgTen->SetLocalPosition({0.0f, 0.0f, 0.0f});
    // The heap picture is left to EatStar, which runs straight after and redraws it from the
    // reduced count.
    ld.starNum -= 10;
    ld.starEatNum += 10;
    RefreshStarText();
    RefreshEnergyText();
    InitKingAni();
}

// ---------------------------------------------------------------- description boxes

void ViewHome::ShowItemInfo(int _index) {
    if (_index < 0 || _index >= ItemCount) return;
    objItemInfo->SetActive(true);
    objItemInfo->SetLocalPosition(items[static_cast<std::size_t>(_index)]->GetNode().LocalPosition() +
                                  cl::Vec3{0.0f, 150.0f, 0.0f});
    SetText(textItemInfo, itemInfo[static_cast<std::size_t>(_index)]);
    Tools::PlayAnimation(aniItemInfo, "HomeItemInfo_chu");
    Tools::PlayAnimation(aniItemInfoText, "HomeItemInfo_txtchu");
    // A press while the box is open moves it to the new item and starts its time again.
    timeShowItemInfo = ItemInfoTime;
}

void ViewHome::Update(float dt) {
    if (!objItemInfo->ActiveSelf()) return;
    timeShowItemInfo -= dt;
    // Setting the timer to -1 makes the closing clip play once: a step from 0.01 to -0.006 starts
    // it, and from -1 downwards the test fails. The box node stays active until InitData hides it.
    if (timeShowItemInfo <= 0.0f && timeShowItemInfo > -1.0f) {
        timeShowItemInfo = -1.0f;
        Tools::PlayAnimation(aniItemInfo, "HomeItemInfo_zou");
        Tools::PlayAnimation(aniItemInfoText, "HomeItemInfo_txtzou");
    }
}

// The index is not checked, so callers keep it within boxes; each box must carry its own clip
// player.
void ViewHome::ShowLevelBox(std::span<cl::Node* const> boxes, int index) {
    for (cl::Node* box : boxes) box->SetActive(false);
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    cl::Node* box = boxes[static_cast<std::size_t>(index)];
    box->SetActive(true);
    Tools::PlayAnimation(box->GetBehaviour<cl::ClipPlayer>(), "Xinxikuang");
}

void ViewHome::ClickLevel() {
    // Presses are ignored until Hide00 runs, so an open box is not restarted and only one hide is
    // waiting.
    if (!isClick0) return;
    ShowLevelBox(objTips, levelKing - 1);
    isClick0 = false;
    Invoke("Hide00", LevelBoxTime, [this] { Hide00(); });
}

void ViewHome::Hide00() {
    for (cl::Node* box : objTips) box->SetActive(false);
    isClick0 = true;
}

void ViewHome::ClickLevelNext() {
    if (!isClick1) return;
    // Levels 1 to 4 give boxes 0, 1, 2 and 2: the top level has no next one and shows the last box
    // again.
    ShowLevelBox(objTipsNext, std::min(levelKing - 1, 2));
    isClick1 = false;
    Invoke("Hide11", LevelBoxTime, [this] { Hide11(); });
}

void ViewHome::Hide11() {
    for (cl::Node* box : objTipsNext) box->SetActive(false);
    isClick1 = true;
}

// ---------------------------------------------------------------- buttons

void ViewHome::ClickBack() {
    // Leaving is refused while a feeding is under way.
    if (!isCanEat) return;
    BackButton::Press(*this, *btnBack, [this] { Clickback2(); });
}

void ViewHome::Clickback2() {
    BackButton::Release(*btnBack);
    screens->ShowOrHideView(GetNode(), false);
    screens->ShowOrHideUI(UIStep::SelectLevel, true);
}

// Does nothing while only the first level is open, and at the energy cap gives a tip instead of an
// advert.
void ViewHome::ClickAD() {
    const LocalData& ld = LocalData::GetInstance();
    if (ld.maxOpenLevel == 1) return;
    if (ld.ATP >= UIManager::EnergyCap) {
        ShowTip("Physical strength has reached its limit");
        return;
    }
    if (AndroidADAPI* ads = AndroidADAPI::GetInstance()) ads->ShowRewardAd("0");
}

void ViewHome::ClickStarAD()
{
    if (AndroidADAPI* ads = AndroidADAPI::GetInstance()) ads->ShowRewardAd("6");
}

void ViewHome::SuccessClickStarAD() {
    LocalData::GetInstance().starNum += 3;
    RefreshStarText();
    // The heap picture depends on the count as well: going from 4 stars to 7 changes it from 3 to
    // 1.
    RefrushATPImg();
    // An answer that comes once the player has left the home keeps its stars without a tip over
    // another screen.
    if (GetNode().ActiveInHierarchy()) ShowTip("get star X3");
}

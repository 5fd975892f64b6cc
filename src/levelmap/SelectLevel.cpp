/*
 * Runs the level map screen: it draws one page of ten levels at a time, switches between normal
 * and hard mode, answers taps and opens the panels and views above the map. Start picks the mode
 * and calls InitData, which settles the page and has Refrush redraw it from currentPage and
 * curMaxLevel; later page changes come through InitCicleImage. The mode is kept in
 * GameController::curModel, so curMaxLevel has to be brought in line with it before anything is
 * redrawn. Update then counts up the wisdom total, steps the unlock sequence and opens views that
 * wait for a free screen.
 */
#include "levelmap/SelectLevel.h"

#include "book/ViewBook.h"
#include "gallery/ViewPin.h"
#include "home/ViewHome.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/GameController.h"
#include "board/Guides.h"
#include "bridges/AndroidADAPI.h"
#include "bridges/AudioManager.h"
#include "kit/Palette.h"
#include "levelmap/ButtonLevel.h"
#include "levelmap/SelectDrag.h"
#include "levelmap/StartGamePanel.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Wiring.h"
#include "results/WinLastPanel.h"
#include "results/WinPanel.h"
#include "screens/SettingPanel.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"
#include "kit/Tools.h"

namespace {

constexpr cl::Color White{1.0f, 1.0f, 1.0f, 1.0f};
// A milestone not yet reached: RGB (240, 223, 170).
constexpr cl::Color Beige{240.0f / 255.0f, 223.0f / 255.0f, 170.0f / 255.0f, 1.0f};
constexpr float HomePulseScale = 1.25f;
// Length of one leg of the pulse: in the Yoyo loop the button grows for 1.5 s and shrinks back for
// as long.
constexpr float HomePulseTime = 1.5f;

// Switched off and on: what depends on its layout refreshes.
void Toggle(cl::Node& node)
{
    // The node ends up active whatever it was before, so call this only on nodes that are meant to
    // be visible.
    node.SetActive(false);
    node.SetActive(true);
}

// Takes a count of open levels, not a 0-based level: 10 gives page 0, 11 gives page 1, and 151
// would give 15 and is held at 14. A count of 0 also gives page 0, since -1 / 10 truncates to 0.
int PageOfLevel(int openLevel) { return std::clamp((openLevel - 1) / 10, 0, MapPages::PageCount - 1); }

} // namespace

// A node without a text component is passed over silently; SetSprite below does the same for a
// node without a sprite.
void SelectLevel::SetText(cl::Node& node, const std::string& text)
{
    if (cl::Text* t = node.GetText()) t->SetText(text);
}

void SelectLevel::SetSprite(cl::Node& node, const std::string& texture)
{
    if (cl::Sprite* s = node.GetSprite()) s->texture = texture;
}

void SelectLevel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("SelectLevel");
    // Each pointer is paired with its field name, so that a missing reference can be reported by
    // name. A new reference in the header needs its entry here or it goes unchecked.
    const std::pair<const void*, const char*> refs[] = {
        {ui, "ui"}, {viewHome, "viewHome"}, {viewBook, "viewBook"}, {viewPin, "viewPin"},
        {panelStartGame, "panelStartGame"}, {panelSet, "panelSet"}, {winLast, "winLast"},
        {btnSet, "btnSet"}, {btnBook, "btnBook"}, {btnPin, "btnPin"}, {btnHome, "btnHome"}, {buttonAD, "buttonAD"},
        {buttonModel, "buttonModel"}, {buttonPage, "buttonPage"}, {textStarNum, "textStarNum"}, {textATP, "textATP"},
        {textATPTime, "textATPTime"}, {textZhihui, "textZhihui"}, {imgBack, "imgBack"}, {imgBackUp, "imgBackUp"},
        {effChuan, "effChuan"}, {panelBtn, "panelBtn"}, {text0, "text0"}, {text1, "text1"}, {imgStar, "imgStar"},
        {btnBigLevel, "btnBigLevel"}, {objPanelBtnBig, "objPanelBtnBig"}, {buttonStone, "buttonStone"},
        {big120, "big120"}, {big121, "big121"}, {buttonStone1, "buttonStone1"}, {buttonStone2, "buttonStone2"},
        {panelStar, "panelStar"}, {imgStarUp, "imgStarUp"}, {imgStarLeft, "imgStarLeft"},
        {bigBtnPanel, "bigBtnPanel"}, {btnDrag, "btnDrag"}, {imgR0, "imgR0"}, {imgR1, "imgR1"},
        {testLeft, "testLeft"}, {objModel0, "objModel0"}, {objModel1, "objModel1"}, {objBuff, "objBuff"},
        {objModelQiehuan, "objModelQiehuan"}, {objModelPar, "objModelPar"}, {objGuid, "objGuid"},
        {textGuid, "textGuid"}, {textGuidClips, "textGuidClips"}, {objGuidPar2, "objGuidPar2"},
        {objGuidParModel, "objGuidParModel"}, {imgBlack, "imgBlack"}, {objRectZH, "objRectZH"},
        {imageRectYellow, "imageRectYellow"}, {fillView, "fillView"}, {objZhuiCurrent, "objZhuiCurrent"},
        {markerView, "markerView"}, {textCurrentZhihui, "textCurrentZhihui"}, {panelZhihui, "panelZhihui"}, {mask0, "mask0"}, {mask1, "mask1"},
        {mask2, "mask2"}};
    for (const auto& [ref, name] : refs) check.Need(ref, name);
    // These two are not plain pointers, so they are tested through their conversion to bool
    // instead of standing in the table.
    check.Need(static_cast<bool>(btnSelect), "btnSelect");
    check.Need(static_cast<bool>(starTemplate), "starTemplate");
    // Reports array elements by index, for example "aniMap[3]".
    auto all = [&check](const auto& list, const std::string& name) {
        for (std::size_t i = 0; i < list.size(); ++i) check.Need(list[i], name + "[" + std::to_string(i) + "]");
    };
    all(effectBack, "effectBack");
    all(aniMap, "aniMap");
    all(aniBtnBig, "aniBtnBig");
    all(aniClear, "aniClear");
    all(panelStep, "panelStep");
    all(btnBig, "btnBig");
    all(imgChoose, "imgChoose");
    all(imgLockBig, "imgLockBig");
    all(textZhSmall, "textZhSmall");
}

// ---------------------------------------------------------------- start and initialisation

void SelectLevel::Start()
{
    // The strip's raised height, from which both of its resting places are worked out. It must be
    // read before InitData below moves the strip; read later, it could take the lowered height for
    // the raised one.
    btnBigPanelY = buttonPage->WorldPosition().y;
    // Narrow screens give the strip a wider margin at both ends.
    testNum = std::max(0.0f, (6.3f - std::fabs(testLeft->WorldPosition().x)) * 120.0f);
    objBuff->SetActive(false);
    buttonModel->SetActive(false);
    LocalData& ld = LocalData::GetInstance();
    GameController& gc = GameController::GetInstance();
    // With every level open the map opens in hard mode.
    if (ld.maxOpenLevel >= LocalData::MAXLEVELNUM) {
        gc.curModel = 1;
        objBuff->SetActive(true);
        buttonModel->SetActive(true);
    } else {
        gc.curModel = 0;
        currentPage = PageOfLevel(ld.maxOpenLevel);
    }
    // Both this call and ShowModelObjects read curModel, so they follow the choice above.
    ModeFromProgress();
    ShowModelObjects();
    InitData(0);
    imgBlack->SetActive(true);
    Invoke("HideBlack", BlackTime, [this] { HideBlack(); });
    HideGuid();
    objGuidPar2->SetActive(false);
    objGuidParModel->SetActive(false);
}

// curMaxLevel counts the open levels of the current mode: a 0-based level is open when it is below
// that count. Call this after a change of curModel or of the stored progress.
void SelectLevel::ModeFromProgress()
{
    const LocalData& ld = LocalData::GetInstance();
    curMaxLevel = GameController::GetInstance().curModel == 0 ? ld.maxOpenLevel : ld.curLevelHard;
}

void SelectLevel::ShowModelObjects()
{
    const bool hard = GameController::GetInstance().curModel == 1;
    objModel0->SetActive(!hard);
    objModel1->SetActive(hard);
}

// Sets up a display of the map: it resets the sequence and the waiting panels, chooses the page,
// places strip and handle, then redraws. The order matters, as the drawing steps read playState,
// currentPage and curMaxLevel.
void SelectLevel::InitData(int _type)
{
    (void)_type;
    LocalData& ld = LocalData::GetInstance();
    GameController& gc = GameController::GetInstance();
    ModeFromProgress();
    // The wisdom total counts up to include what the last run earned.
    curZhihuiMax = ld.GetZhihuiNum();
    // Starts short of the total by what was earned, and Update adds one point a frame. With a
    // total of 120 and 15 earned, the text starts at 105 and reaches 120 after 15 frames.
    curZhihuiNum = curZhihuiMax - gc.zhihuiAdd;
    SetText(*textZhihui, std::to_string(curZhihuiNum));

    // A new player's first level starts by itself. One start at a time: a display that follows
    // another within the wait replaces its start instead of adding a second.
    if (ld.maxOpenLevel == 1) {
        gc.currentLevel = 0;
        CancelInvoke("StartGameLevel1");
        Invoke("StartGameLevel1", NewPlayerDelay, [this] { StartGameLevel1(); });
    }
    InitRectZH();
    // One screen at a time: the gallery's reveal waits until the unlock sequence has played and
    // nothing else is open (OpenWaitingViews).
    if (gc.openPintu) {
        gc.openPintu = false;
        galleryWaits_ = true;
        galleryFreeTime_ = 0.0f;
    }
    startPanelWaits_ = false;
    for (cl::Node* n : {objModelPar, mask0, mask1, mask2}) n->SetActive(false);
    // Must be reset before the page is drawn: UnlockPending and WalkPending hold only in Wait, and
    // a pending unlock makes the page-end marker and the next chapter appear closed.
    playState = PlayState::Wait;
    isCanClick = true;
    isExit = true;
    isPlayMov = false;

    if (ld.playGameTime != 0) {
        // The page is already current when InitCicleImage gets it, so with type 0 that call only
        // updates the mode button; the redraw comes from Refrush below.
        currentPage = std::clamp(gc.playPage, 0, PageCount - 1);
        InitCicleImage(currentPage, 0);
    } else {
        // The first display since the program started opens on the frontier's page.
        LowerStripAtOnce();
        currentPage = PageOfLevel(curMaxLevel);
        InitCicleImage(currentPage, 0);
        // Raised only after InitCicleImage, which takes a count of 0 as a reason to refresh in
        // full.
        ld.playGameTime += 1;
    }
    // The handle goes where the page is, and the strip shows the page's chapter as a chapter
    // change leaves it (placing the strip from the handle would show chapters further on).
    btnDrag->ChangePositon2(static_cast<float>(currentPage) * 0.5f);
    // InitCicleImage may just have started a slide of the strip; left running, it would go on
    // moving the strip after the position set here.
    Tweens().Kill(*bigBtnPanel);
    bigBtnPanel->SetLocalPosition({MapPages::StripX(currentPage, testNum), 0.0f, 0.0f});
    // RefureshPosition at the end flips the strip, so lowering it first makes it rise into view
    // when there is something new to show.
    if ((gc.hasNew || gc.hasWan) && playState == PlayState::Wait && !imgR0->ActiveSelf()) LowerStripAtOnce();

    // Comes after the page is settled, because a pending unlock closes the chapter after
    // currentPage.
    InitBigBtnSprite();
    Refrush(0);

    SetText(*textStarNum, std::to_string(ld.starNum));
    panelSet->GetNode().SetActive(false);
    panelStartGame->GetNode().SetActive(false);
    winLast->GetNode().SetActive(false);
    panelZhihui->SetActive(false);
    if (gc.hasNotOpenNext) Invoke("ShotStarNotEnough", 1.5f, [this] { ShotStarNotEnough(); });
    // InitData can run again while the pulse is going, and the IsActive test keeps a second
    // endless tween from being laid over the first.
    if (ld.maxOpenLevel > 3 && !homePulse_.IsActive())
        homePulse_ = Tweens().Scale(*btnHome, HomePulseScale, HomePulseTime).SetLoops(-1, cl::LoopType::Yoyo);
    RefureshPosition();
}

// Changes the page shown. A page outside 0 to 14 is ignored. The mode button is updated on each
// valid call, but the page is redrawn only if it differs from the current one, if _type is 1, or
// on the first display.
void SelectLevel::InitCicleImage(int _currentPage, int _type)
{
    if (!MapPages::IsPage(_currentPage)) return;
    const LocalData& ld = LocalData::GetInstance();
    const GameController& gc = GameController::GetInstance();
    // Hard mode is offered on a page once normal play has passed it, or everywhere once all is open.
    const bool hideModel = (gc.curModel == 0 && gc.hasNewLast) ||
                           (ld.maxOpenLevel < 10 * _currentPage + 11 && ld.maxOpenLevel < LocalData::MAXLEVELNUM);
    // For page 2 the threshold is 10 * 2 + 11 = 31: the button is hidden while maxOpenLevel is 30
    // and offered at 31, once the first level of page 3 is open.
    buttonModel->SetActive(!hideModel);
    // What sparkles at the mode button goes and comes with it.
    objModelPar->SetActive(objModelPar->ActiveSelf() && !hideModel);
    objModelQiehuan->SetActive(!hideModel);
    objGuidParModel->SetActive(modelAttention_ && !hideModel);
    // Reaching page 1 in normal mode ends this sparkle, and the progress is saved at that point.
    if (_currentPage == 1 && objGuidPar2->ActiveSelf() && gc.curModel == 0) {
        objGuidPar2->SetActive(false);
        LocalData::GetInstance().SaveLocalData();
    }
    if (ld.playGameTime == 0 || _type == 1 || _currentPage != currentPage) {
        // Set before Refrush, which takes the page to draw from currentPage and not from an
        // argument.
        currentPage = _currentPage;
        Refrush(0);
        Tweens().LocalMove(*bigBtnPanel, {MapPages::StripX(_currentPage, testNum), 0.0f, 0.0f}, StripMoveTime);
        // Moves the handle alone, half a unit a page (page 4 stands at 2.0). ChangePositon would
        // place the strip as well and so interfere with the slide just started.
        btnDrag->ChangePositon2(static_cast<float>(_currentPage) * 0.5f);
    }
}

// ---------------------------------------------------------------- the page

void SelectLevel::Refrush(int _type)
{
    (void)_type;
    const int p = currentPage;
    // Holds off the taps on the page-end marker, which test this flag, until it is set again as
    // TakeTapsAgain does.
    isCanClick = false;
    for (int i = 0; i < PageCount; ++i) {
        panelStep[static_cast<std::size_t>(i)]->SetActive(i == p);
        imgChoose[static_cast<std::size_t>(i)]->SetActive(i == p);
    }
    SetpInitView();
    BackgroundOf(p);
    StarRequirement();
    // The buttons, the star display and the marker below all read btnPosition, so it has to hold
    // the new page's layout before any of them is placed.
    btnPosition = MapPages::PageLayout(p);
    BuildButtons(p);
    text0->SetLocalPosition(btnPosition[11]);
    text1->SetLocalPosition(btnPosition[12]);
    imgStar->SetLocalPosition(btnPosition[13]);
    // The marker entry is a world position like those of the buttons, while entries 11 to 13 are
    // local to the star display; mixing the two setters would misplace them.
    buttonStone->SetWorldPosition(btnPosition[MapPages::MarkerEntry]);
    PageEndMarker(p);
    const int energy = LocalData::GetInstance().ATP;
    SetText(*textATP, std::to_string(energy));
    // The refill time is shown only while energy is below the cap; at the cap or above it is
    // hidden.
    textATPTime->SetActive(energy <= UIManager::EnergyCap - 1);
    AfterRefresh(p);
}

// Pages share backgrounds through backIndex: pages 2 and 3 both use 6, and pages 11 to 14 all use
// 7. Sprites, effects and ambient animations are indexed by background, while the exceptions below
// go by page.
void SelectLevel::BackgroundOf(int page)
{
    const int m = MapPages::backIndex[static_cast<std::size_t>(page)];
    SetSprite(*imgBack, spriteImgBack[static_cast<std::size_t>(m)]);
    SetSprite(*imgBackUp, spriteImgBackUp[static_cast<std::size_t>(m)]);
    for (cl::Node* e : effectBack) e->SetActive(false);
    effChuan->SetActive(false);
    // Page 4 goes without its background's effect, and page 5 gets effChuan in addition to its
    // own.
    if (page != 4) effectBack[static_cast<std::size_t>(m)]->SetActive(true);
    if (page == 5) effChuan->SetActive(true);
    // Every background has its ambient animation.
    for (std::size_t i = 0; i < aniMap.size(); ++i) aniMap[i]->SetActive(static_cast<int>(i) == m);
}

void SelectLevel::StarRequirement()
{
    const int owned = LocalData::GetInstance().starNum;
    const int need = GameController::GetInstance().starNum[static_cast<std::size_t>(currentPage)];
    SetText(*text1, std::to_string(owned));
    std::string requirement = "/";
    requirement += std::to_string(need);
    SetText(*text0, requirement);
    // Owning exactly the required number counts as enough and shows white.
    text1->color = owned < need ? Palette::Coral : White;
}

// Throws away the old page's buttons and builds ten new ones, so a ButtonLevel pointer must not be
// kept across a refresh; ask PageButton again instead.
void SelectLevel::BuildButtons(int page)
{
    Tools::RemoveAllChildren(panelBtn);
    // The list is emptied along with the nodes, so that PageButton indexes the new page's buttons
    // only.
    buttons_.clear();
    for (int i = 0; i < MapPages::LevelsPerPage; ++i) {
        ButtonLevel& button = btnSelect(*panelBtn);
        cl::Node& node = button.GetNode();
        node.SetWorldPosition(btnPosition[static_cast<std::size_t>(i)]);
        node.SetRotationZ(0.0f);
        // Levels are 0-based: the fourth button of page 2 gets 10 * 2 + 3 = 23.
        button.InitData(10 * page + i);
        node.SetLocalScale(1.0f);
        buttons_.emplace_back(button);
    }
}

// Gives null for an index outside the built buttons, and may do so for a button that no longer
// exists, so callers have to test the result.
ButtonLevel* SelectLevel::PageButton(int index) const
{
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<std::size_t>(index)].Get();
}

// True from the moment a page-end unlock is due until its sequence leaves Wait. WalkPending is the
// counterpart for a step within a page; hasNewLast keeps the two from being true together.
bool SelectLevel::UnlockPending() const
{
    return GameController::GetInstance().hasNewLast && playState == PlayState::Wait;
}

bool SelectLevel::WalkPending() const
{
    const GameController& gc = GameController::GetInstance();
    return gc.hasNew && !gc.hasNewLast && playState == PlayState::Wait;
}

void SelectLevel::TakeTapsAgain()
{
    isCanClick = true;
    isPlayMov = false;
}

void SelectLevel::PageEndMarker(int page)
{
    big120->SetActive(false);
    big121->SetActive(false);
    const cl::Vec3 at = btnPosition[MapPages::MarkerEntry];
    // A page is passed when the first level of the next one is open: page 2 needs curMaxLevel 31,
    // as 10 * 2 + 10 = 30 is not below 30.
    const bool passed = 10 * page + 10 < curMaxLevel;
    if (!UnlockPending() && passed) {
        btnBigLevel->SetActive(false);
        objPanelBtnBig->SetActive(true);
        objPanelBtnBig->SetWorldPosition(at);
        for (int i = 0; i < PageCount; ++i) aniBtnBig[static_cast<std::size_t>(i)]->SetActive(i == page);
        // Page 9 has an extra piece at its end, in an open form here and a closed one in the other
        // branch. Both were switched off above, so no other page shows them.
        if (page == 9) big121->SetActive(true);
    } else {
        // While a page-end unlock is pending the closed marker is drawn; the sequence opens it.
        btnBigLevel->SetActive(true);
        btnBigLevel->SetWorldPosition(at);
        SetSprite(*btnBigLevel, sprBtnBig[static_cast<std::size_t>(page)]);
        objPanelBtnBig->SetActive(false);
        if (page == 9) big120->SetActive(true);
    }
}

// Decided by progress alone: with curMaxLevel 31, pages 0 to 2 give objPanelBtnBig and page 3
// gives btnBigLevel.
cl::Node& SelectLevel::ShownMarker() const
{
    return 10 * currentPage + 10 < curMaxLevel ? *objPanelBtnBig : *btnBigLevel;
}

// Hard mode opens a chapter once normal play has gone beyond it: chapter 3 needs maxOpenLevel 41.
// The last chapter has no level after it, so it takes the full level count instead.
bool SelectLevel::HardChapterOpen(int chapter)
{
    return LocalData::GetInstance().maxOpenLevel >= (chapter == PageCount - 1 ? LocalData::MAXLEVELNUM : 10 * chapter + 11);
}

void SelectLevel::InitBigBtnSprite()
{
    const LocalData& ld = LocalData::GetInstance();
    const GameController& gc = GameController::GetInstance();
    // The look drawn for an open chapter: 1 in normal mode, 2 in hard mode; 0 is the locked look.
    // Chapter 0 is always drawn open.
    const int open = gc.curModel + 1;
    SetBigLook(0, open);
    for (int k = 1; k < PageCount; ++k) {
        bool isOpen = curMaxLevel >= 10 * k + 1 && ld.starNum >= 0;
        // In hard mode both conditions must hold: chapter 3 needs 31 levels open in hard mode and
        // 41 in normal mode.
        if (gc.curModel == 1) isOpen = isOpen && HardChapterOpen(k);
        SetBigLook(k, isOpen ? open : 0);
    }
    // The pending unlock sequence opens the next chapter itself.
    if (UnlockPending() && currentPage <= 13) SetBigLook(currentPage + 1, 0);
}

// look picks one of the chapter's sprites, and the lock is shown with look 0 alone, so picture and
// lock cannot disagree.
void SelectLevel::SetBigLook(int chapter, int look)
{
    const auto k = static_cast<std::size_t>(chapter);
    SetSprite(*btnBig[k], sprBig[k][static_cast<std::size_t>(look)]);
    imgLockBig[k]->SetActive(look == 0);
}

void SelectLevel::InitRectZH()
{
    const int total = LocalData::GetInstance().GetZhihuiNum();
    for (std::size_t i = 0; i < zhSmallZhui.size(); ++i) {
        cl::Node& label = *textZhSmall[i];
        SetText(label, std::to_string(zhSmallZhui[i]));
        label.color = total >= zhSmallZhui[i] ? White : Beige;
        Toggle(label);
    }
    // Height of the fill in proportion to the last milestone. At a total of 0 the bar lies a full
    // MeterHeight down, at half the milestone half of it, and at the milestone its y is 0. The
    // casts keep the division from being done in integers.
    const float b = static_cast<float>(total) / static_cast<float>(zhSmallZhui.back()) * MeterHeight;
    imageRectYellow->SetLocalPosition({0.0f, b - MeterHeight, 0.0f});
    objZhuiCurrent->SetLocalPosition({MeterMarkerX, b - MeterMarkerDrop, 0.0f});
    Toggle(*objZhuiCurrent);
    SetText(*textCurrentZhihui, std::to_string(total));
    // Called last because it derives its share from the y just given to imageRectYellow.
    PlaceMeterViews();
}

void SelectLevel::PlaceMeterViews()
{
    // The milestone labels sit evenly up the bar, so the drawn fill climbs from label to label.
    const float share = WinPanel::FillShare(imageRectYellow->LocalPosition().y);
    // A share of 0 puts the marker at the foot of the bar, -MeterHeight, and a share of 1 puts it
    // at 0.
    const float top = -MeterHeight + share * MeterHeight;
    // The height is kept at 1 or more, so an empty meter does not give the sprite a size of zero.
    if (cl::Sprite* s = fillView->GetSprite()) s->size.y = std::max(1.0f, share * MeterHeight);
    fillView->SetLocalPosition({0.0f, -MeterHeight, 0.0f});
    markerView->SetLocalPosition({markerView->LocalPosition().x, top, 0.0f});
}

// A level outside the stored range reads as state 0, which keeps the array access below within
// bounds.
int SelectLevel::GetWMstate(int _level) const
{
    if (_level < 0 || _level >= LocalData::MAXLEVELNUM) return 0;
    const LocalData& ld = LocalData::GetInstance();
    const auto i = static_cast<std::size_t>(_level);
    return GameController::GetInstance().curModel == 1 ? ld.levelWmStateHard[i] : ld.levelWmState[i];
}

// ---------------------------------------------------------------- the strip's two places

void SelectLevel::LowerStripAtOnce()
{
    // An active imgR0 is the record that the strip is lowered; RefureshPosition reads it to choose
    // the direction, so the images and the position must change together.
    imgR0->SetActive(true);
    imgR1->SetActive(false);
    Tweens().Kill(*buttonPage);
    cl::Vec3 at = buttonPage->WorldPosition();
    // Worked out from the raised height and not from the present one, so calling this twice does
    // not lower the strip twice.
    at.y = btnBigPanelY - StripDrop;
    buttonPage->SetWorldPosition(at);
}

// Flips the strip between its two places, so a caller who needs a given end state has to set the
// start state first, as InitData does.
void SelectLevel::RefureshPosition()
{
    cl::Vec3 at = buttonPage->WorldPosition();
    if (imgR0->ActiveSelf()) {
        imgR0->SetActive(false);
        imgR1->SetActive(true);
        at.y = btnBigPanelY;
    } else {
        imgR0->SetActive(true);
        imgR1->SetActive(false);
        at.y = btnBigPanelY - StripDrop;
    }
    // A slide still under way is stopped first. The target does not depend on how far it got, so
    // quick repeated taps cannot shift the resting places.
    Tweens().Kill(*buttonPage);
    Tweens().Move(*buttonPage, at, StripMoveTime);
}

// ---------------------------------------------------------------- buttons
// While the unlock sequence plays, every button of the map refuses its tap.

void SelectLevel::ClickBig(int _index)
{
    if (SequencePlays()) return;
    // A locked chapter's page can be looked at too; its levels are refused one by one in
    // ClickLevelButton. Tapping the current chapter does not redraw the page.
    InitCicleImage(_index, 0);
}

void SelectLevel::ShowPage()
{
    if (SequencePlays()) return;
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    RefureshPosition();
}

void SelectLevel::ClickModel()
{
    if (SequencePlays()) return;
    buttonModel->SetLocalScale(1.0f);
    Tweens().Punch(*buttonModel, 1.3f, 0.1f);
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    Tools::PlayParticleSystem(objModelQiehuan);
    // The mode itself changes in this delayed call, after the punch has had time to play.
    Invoke("ResetModelBtnScale", 0.2f, [this] { ResetModelBtnScale(); });
}

// Carries out the mode switch as well as resetting the scale. curModel and curMaxLevel change
// together and before the page is redrawn, since buttons, marker and chapter looks depend on both.
void SelectLevel::ResetModelBtnScale()
{
    LocalData& ld = LocalData::GetInstance();
    GameController& gc = GameController::GetInstance();
    ld.GuidSelect2 = 1;
    modelAttention_ = false;
    objGuidParModel->SetActive(false);
    ld.SaveLocalData();
    buttonModel->SetLocalScale(1.0f);
    if (gc.curModel == 1) {
        HideGuid();
        gc.curModel = 0;
        curMaxLevel = ld.maxOpenLevel;
        objBuff->SetActive(false);
    } else {
        objGuidPar2->SetActive(false);
        gc.curModel = 1;
        curMaxLevel = ld.curLevelHard;
        // The hard mode page is built before the guide, because ShowGuid places itself beside the
        // page's first button.
        InitCicleImage(currentPage, 1);
        objBuff->SetActive(true);
        // Hard mode never played: its guide.
        const int first = Guides::Level(Guide::MapHardMode);
        // The guide comes only while its level is the newest one open in hard mode and has no
        // score yet.
        if (ld.zhihuiNumHard[static_cast<std::size_t>(first)] == 0 && ld.curLevelHard == first + 1) {
            ShowGuid(MapGuid::HardMode);
            Invoke("Resetguid2Pos", 0.2f, [this] { Resetguid2Pos(); });
        }
    }
    // Type 1 forces the redraw although the page is the same. It replaces the buttons the guide
    // was placed by, which is why Resetguid2Pos places it again 0.2 s later.
    InitCicleImage(currentPage, 1);
    ShowModelObjects();
    InitBigBtnSprite();
}

template <class View>
void SelectLevel::OpenOverlay(View& view, bool hideMap)
{
    // The step stays the map's while a view is open.
    if (hideMap) ui->ShowOrHideUI(UIStep::SelectLevel, false);
    // The lambda holds the view by reference, so the view has to outlive the call.
    ui->ShowOrHideView(view.GetNode(), true, [&view] { view.InitData(); });
}

void SelectLevel::ShowHome()
{
    if (SequencePlays()) return;
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    if (LocalData::GetInstance().maxOpenLevel <= 1) {
        ui->ShowOrHideUI(UIStep::TipsPanel, true, "Unlock the home after completing level 2");
        return;
    }
    HideGuid();
    Tweens().Punch(*btnHome, 0.6f, 0.1f);
    OpenOverlay(*viewHome, true);
}

void SelectLevel::ClickBook()
{
    if (SequencePlays()) return;
    if (LocalData::GetInstance().maxOpenLevel == 1) return;
    Tweens().Punch(*btnBook, 0.85f, 0.1f);
    // The delay matches the length of the punch, so the book opens when the button has settled.
    Invoke("ShowHelp", 0.1f, [this] { ShowHelp(); });
}

void SelectLevel::ShowHelp() { OpenOverlay(*viewBook, true); }

// Serves the button and also OpenWaitingViews. The map stays visible beneath the gallery, unlike
// with home and book.
void SelectLevel::ClickPin()
{
    if (SequencePlays()) return;
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    HideGuid();
    OpenOverlay(*viewPin, false);
}

void SelectLevel::ShowSet()
{
    if (SequencePlays()) return;
    if (LocalData::GetInstance().maxOpenLevel == 1) return;
    Tweens().Punch(*btnSet, 0.6f, 0.1f);
    panelSet->GetNode().SetActive(true);
    panelSet->InitData();
    AudioManager::PlayEffect(AudioManager::SoundUIShow);
    // The ad bridge may be absent, so its instance is tested before use here and in ClickAD.
    if (AndroidADAPI* ads = AndroidADAPI::GetInstance()) ads->ShowViewExit();
}

void SelectLevel::ClickAD()
{
    if (SequencePlays()) return;
    const LocalData& ld = LocalData::GetInstance();
    if (ld.maxOpenLevel == 1) return;
    if (ld.ATP >= UIManager::EnergyCap) {
        ui->ShowOrHideUI(UIStep::TipsPanel, true, "Physical strength has reached its limit");
        return;
    }
    if (AndroidADAPI* ads = AndroidADAPI::GetInstance()) ads->ShowRewardAd("0");
}

// Shrinks the node and lets it return 0.1 s later. resetName is just the name of the delayed call:
// the lambda does the return, not Reset00 or its siblings.
void SelectLevel::PressScale(cl::Node& node, float down, float rest, const char* resetName)
{
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    Tweens().Scale(node, down, 0.1f);
    // The node may be gone by the time the delayed call runs, so it is held by a NodeRef and
    // looked up again then.
    cl::NodeRef pressed(node);
    Invoke(resetName, 0.1f, [this, pressed, rest] {
        if (cl::Node* n = pressed.Get()) Tweens().Scale(*n, rest, 0.1f);
    });
}

void SelectLevel::StoneClick()
{
    if (!isCanClick || SequencePlays()) return;
    PressScale(ShownMarker(), 0.7f, 1.0f, "Reset00");
}

void SelectLevel::StoneClick1()
{
    if (!isCanClick || SequencePlays()) return;
    PressScale(*big120, 0.7f, 1.0f, "Reset11");
}

void SelectLevel::StoneClick2()
{
    if (!isCanClick || SequencePlays()) return;
    // This node rests at scale 120, not 1, so its pressed and rest values are 90 and 120; Reset22
    // has to use the same rest value.
    PressScale(*big121, 90.0f, 120.0f, "Reset22");
}

void SelectLevel::Reset00() { Tweens().Scale(ShownMarker(), 1.0f, 0.1f); }
void SelectLevel::Reset11() { Tweens().Scale(*big120, 1.0f, 0.1f); }
void SelectLevel::Reset22() { Tweens().Scale(*big121, 120.0f, 0.1f); }

void SelectLevel::ClickLevelButton(int _levelID)
{
    if (ui->CurrentStep() != UIStep::SelectLevel || SequencePlays()) return;
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    if (_levelID < 0 || _levelID >= LocalData::MAXLEVELNUM) return;
    // With curMaxLevel 5, levels 0 to 4 open the panel and level 5 gets the tip.
    if (_levelID >= curMaxLevel) {
        ui->ShowOrHideUI(UIStep::TipsPanel, true, "level is lock");
        return;
    }
    // The panel's InitData takes no level, so the choice is stored in GameController before the
    // panel is set up.
    GameController::GetInstance().currentLevel = _levelID;
    panelStartGame->GetNode().SetActive(true);
    panelStartGame->InitData();
}

void SelectLevel::ClickZhihui()
{
    if (SequencePlays()) return;
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    panelZhihui->SetActive(!panelZhihui->ActiveSelf());
}

// ---------------------------------------------------------------- guides and delayed stages

void SelectLevel::ShowGuid(MapGuid _id)
{
    ui->SetClickNotShow();
    Tools::PlayAnimation(textGuidClips, "GuidTextChu");
    isPlayMov = false;
    LocalData& ld = LocalData::GetInstance();
    // The mode button's hint has its own sparkles and does not use objGuid, so it leaves
    // guideShown_ alone; GuidedButton relies on that to know what objGuid stands beside.
    if (_id != MapGuid::ModeButton) guideShown_ = _id;
    switch (_id) {
    case MapGuid::Home:
        ld.GuidSelect0 = 1;
        objGuid->SetLocalPosition(btnHome->LocalPosition() + cl::Vec3{100.0f, -50.0f, 0.0f});
        objGuid->SetActive(true);
        SetText(*textGuid, "Home function is enabled, click to enter home");
        textGuid->SetLocalPosition({0.0f, 200.0f, 0.0f});
        textGuid->SetActive(true);
        break;
    case MapGuid::ModeButton:
        Invoke("ShowModelButton", 1.0f, [this] { ShowModelButton(); });
        break;
    case MapGuid::HardMode:
        ld.GuidSelect2 = 1;
        objGuid->SetActive(true);
        // An x of 0 means the place has not been worked out yet. It is computed once from the
        // first button and reused when the guide is shown again.
        if (guid2Pos.x == 0.0f && GameController::GetInstance().curModel == 1)
            if (ButtonLevel* first = PageButton(0))
                guid2Pos = first->GetNode().LocalPosition() + cl::Vec3{150.0f, -100.0f, 0.0f};
        objGuid->SetLocalPosition(guid2Pos);
        SetText(*textGuid, "Congratulations on the higher level challenge");
        textGuid->SetLocalPosition({0.0f, 0.0f, 0.0f});
        textGuid->SetActive(true);
        break;
    }
}

// The node objGuid currently stands beside, or null when no guide is shown or the page has no
// first button.
cl::Node* SelectLevel::GuidedButton() const
{
    if (!objGuid->ActiveSelf()) return nullptr;
    if (guideShown_ == MapGuid::Home) return btnHome;
    ButtonLevel* first = guideShown_ == MapGuid::HardMode ? PageButton(0) : nullptr;
    return first ? &first->GetNode() : nullptr;
}

void SelectLevel::HideGuid()
{
    objGuid->SetActive(false);
    textGuid->SetActive(false);
}

void SelectLevel::ShowModelButton()
{
    buttonModel->SetActive(true);
    // The sparkles appear only at exactly this point of progress; beyond it the button is shown
    // without them.
    if (LocalData::GetInstance().maxOpenLevel == Guides::Level(Guide::MapModeButton) + 1) {
        objGuidPar2->SetActive(true);
        Tools::PlayParticleSystem(objGuidPar2);
        // Lets InitCicleImage hide and restore the sparkle with the button as pages change, until
        // the first mode switch clears it.
        modelAttention_ = true;
        objGuidParModel->SetActive(true);
        Tools::PlayParticleSystem(objGuidParModel);
    }
}

void SelectLevel::Resetguid2Pos()
{
    // Moves the guide to the rebuilt button but leaves guid2Pos as it was.
    if (ButtonLevel* first = PageButton(0))
        objGuid->SetLocalPosition(first->GetNode().LocalPosition() + cl::Vec3{150.0f, -100.0f, 0.0f});
}

void SelectLevel::HideBlack() { imgBlack->SetActive(false); }

void SelectLevel::StartGameLevel1()
{
    // A level already on its way under the cloud, or a map no longer shown, keeps its own course;
    // a tip on the screen is waited out.
    if (!GetNode().ActiveInHierarchy() || CloudShown()) return;
    // Looks again every half second until the map is the current step; the checks above are
    // repeated each time.
    if (ui->CurrentStep() != UIStep::SelectLevel) {
        Invoke("StartGameLevel1", 0.5f, [this] { StartGameLevel1(); });
        return;
    }
    LocalData& ld = LocalData::GetInstance();
    // Energy stops at 0 when the player has less than the cost.
    ld.ATP = std::max(0, ld.ATP - NewPlayerCost);
    ui->ShowOrHideUI(UIStep::SelectLevel, false);
    ui->ShowCloud(FirstPlayHold);
    // The game step is asked for by a delayed call, after the cloud has been shown over the
    // change.
    Invoke("FirstPlayGame", FirstPlaySwap, [this] { FirstPlayGame(); });
}

void SelectLevel::FirstPlayGame() { ui->ShowOrHideUI(UIStep::Game, true); }

void SelectLevel::ShotStarNotEnough() { ui->ShowOrHideUI(UIStep::TipsPanel, true, "star not enough to unlock level"); }

void SelectLevel::StartScale()
{
    Tweens().Scale(*imgStarLeft, 0.7f, 0.2f);
    // The return to full size starts when the 0.2 s shrink is over, so the two tweens follow one
    // another.
    Invoke("OnWaypointChange2", 0.2f, [this] { OnWaypointChange2(); });
}

void SelectLevel::OnWaypointChange2() { Tweens().Scale(*imgStarLeft, 1.0f, 0.2f); }

bool SelectLevel::CloudShown() const { return ui->panelCloud->ActiveSelf(); }

// ---------------------------------------------------------------- every frame

void SelectLevel::Update(float dt)
{
    if (curZhihuiNum < curZhihuiMax) {
        ++curZhihuiNum;
        SetText(*textZhihui, std::to_string(curZhihuiNum));
    }
    // The sequence stands still while the cloud is shown and goes on from the same state
    // afterwards.
    if (GameController::GetInstance().hasNew && !CloudShown()) StepSequence(dt);
    OpenWaitingViews(dt);
}

bool SelectLevel::PanelOpen() const
{
    const cl::Node* panels[] = {&panelStartGame->GetNode(), &panelSet->GetNode(), &winLast->GetNode(), panelZhihui};
    for (const cl::Node* n : panels)
        if (n->ActiveSelf()) return true;
    // The views are screens: asked for, they are as good as open.
    for (const cl::Node* view : {&viewPin->GetNode(), &viewHome->GetNode(), &viewBook->GetNode()})
        if (ui->Shows(*view)) return true;
    // Further panels that block the map are added to this list; one left out would let waiting
    // views open on top of it.
    for (const cl::Node* n : otherPanels)
        if (n->ActiveSelf()) return true;
    return false;
}

// A guide does not stop taps, since the guided button has to stay usable, but it does hold back
// the waiting views.
bool SelectLevel::IsFree() const { return TakesButtonTaps() && !objGuid->ActiveSelf(); }

bool SelectLevel::TakesButtonTaps() const
{
    return ui->Shows(GetNode()) && ui->CurrentStep() == UIStep::SelectLevel && !CloudShown() && !SequencePlays() &&
           !PanelOpen();
}

// When the gallery is still due, the request is only noted; OpenWaitingViews calls this again
// later, when the map is free.
void SelectLevel::OpenStartPanel()
{
    if (galleryWaits_) {
        startPanelWaits_ = true;
        return;
    }
    panelStartGame->GetNode().SetActive(true);
    panelStartGame->InitData();
}

void SelectLevel::OpenWaitingViews(float dt)
{
    if (!galleryWaits_ && !startPanelWaits_) return;
    if (!IsFree()) {
        // The delay must pass in one unbroken stretch: with a panel opened after half of it, the
        // count begins again from 0.
        galleryFreeTime_ = 0.0f;
        return;
    }
    if (galleryWaits_) {
        galleryFreeTime_ += dt;
        if (galleryFreeTime_ < GalleryRevealDelay) return;
        galleryWaits_ = false;
        ClickPin();
        // The gallery goes first. Once it is open PanelOpen holds IsFree false, so a waiting start
        // panel follows after the gallery is closed.
        return;
    }
    // galleryWaits_ is false by now, so OpenStartPanel opens the panel instead of noting the
    // request again.
    startPanelWaits_ = false;
    OpenStartPanel();
}

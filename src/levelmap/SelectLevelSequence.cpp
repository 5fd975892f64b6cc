// The level map's progression: footprints at rest and the walk after a win, the unlock sequence
// with its states, the page-end part, the all-perfect mark and the flying star.
#include <algorithm>
#include <string>

#include "board/GameController.h"
#include "board/Guides.h"
#include "bridges/AudioManager.h"
#include "levelmap/ButtonLevel.h"
#include "levelmap/MapPages.h"
#include "levelmap/SelectDrag.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StarLevel.h"
#include "levelmap/StartGamePanel.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "results/WinLastPanel.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"
#include "kit/Tools.h"

namespace {

constexpr cl::Color White{1.0f, 1.0f, 1.0f, 1.0f};
// The walk lights one footprint in each window of the sequence's time, from 0.4 s on.
constexpr float WalkStart = 0.4f;
// The walk's footprint k falls due once timePlay passes 0.4 + 0.2 * k, so three footprints light
// just after 0.4, 0.6 and 0.8 s.
constexpr float WalkStep = 0.2f;

// The position on the page of a level number counted from 1 … (always 0 … 9).
int OnPage(int value) { return ((value % 10) + 10) % 10; }

} // namespace

// ---------------------------------------------------------------- footprints

void SelectLevel::InitStepData()
{
    // Off the valid pages, the three values below keep what the last valid page gave them.
    if (!MapPages::IsPage(currentPage)) return;
    curPageStep = panelStep[static_cast<std::size_t>(currentPage)];
    stepNum = MapPages::stepNum[static_cast<std::size_t>(currentPage)];
    _length = static_cast<int>(curPageStep->ChildCount());
}

// Adds up the footprints of the segments already passed and lights that many from the start. With
// curMaxLevel 4 on page 0, a map at rest passes i = 0, 1, 2. With a walk to come it passes only i
// = 0, 1, which leaves dark exactly segment 2, the one GetSetp returns.
void SelectLevel::SetpInitView()
{
    InitStepData();
    const bool walking = GameController::GetInstance().hasNew;
    const int first = 10 * currentPage;
    int lit = 0;
    for (int i = 0; i < MapPages::LevelsPerPage; ++i) {
        // While a walk is to come, its segment stays dim.
        const bool passed = walking ? first + i + 2 < curMaxLevel : first + i + 1 < curMaxLevel;
        if (passed) lit += stepNum[static_cast<std::size_t>(i)];
    }
    // The count lit at rest is also the index of the first dark footprint, so UpdateStep starts
    // the walk there.
    if (walking) upStwp = lit;
    for (int j = 0; j < _length; ++j) SetSprite(curPageStep->GetChild(static_cast<std::size_t>(j)), stepSprite[j < lit ? 1 : 0]);
}

// Counted from 1, the level just won is curMaxLevel - 1, so its index is curMaxLevel - 2: 11 gives
// 9, the page's last segment. It reads stepNum as InitStepData last loaded it.
int SelectLevel::GetSetp() const { return stepNum[static_cast<std::size_t>(OnPage(curMaxLevel - 2))]; }

void SelectLevel::UpdateStep(bool catchUp)
{
    InitStepData();
    // A long frame that passes a window without a frame inside it still lights its footprint.
    const int windows = std::min(needStwp, static_cast<int>(isS.size()));
    for (int k = 0; k < windows; ++k) {
        if (isS[static_cast<std::size_t>(k)]) continue;
        if (!catchUp && timePlay <= WalkStart + WalkStep * static_cast<float>(k)) break;
        isS[static_cast<std::size_t>(k)] = true;
        if (k > 0) ++currStwp;
        const int index = upStwp + currStwp;
        if (index >= 0 && index < _length) SetSprite(curPageStep->GetChild(static_cast<std::size_t>(index)), stepSprite[1]);
        AudioManager::PlayEffect(AudioManager::SoundStep);
    }
}

// ---------------------------------------------------------------- after a refresh

void SelectLevel::AfterRefresh(int page)
{
    GameController& gc = GameController::GetInstance();
    cl::ClipPlayer& clear = *aniClear[static_cast<std::size_t>(page)];
    // The mark follows the mode at every refresh, also one after a sequence (a mode switch
    // right after a chapter's end); a mark already playing plays on.
    const bool allPerfect = PageAllPerfect(page);
    if (playState == PlayState::Wait) clear.Stop("Clear");
    clear.GetNode().SetActive(allPerfect);
    if (playState == PlayState::Wait && allPerfect && gc.hasWan) {
        // The last win completed the set: the mark plays shortly after the map shows.
        clear.GetNode().SetActive(false);
        Invoke("PlayClear" + std::to_string(page), 1.0f, [this, page] { PlayClear(page); });
    }
    stepTime = {0.2f, 0.2f, 0.2f, gc.hasWan ? 0.5f : 0.1f, 1.5f, 1.5f, 1.2f};
    if (gc.hasWan) {
        gc.hasWan = false;
        LaunchStar();
    }
    if (gc.hasNew && playState == PlayState::Wait) {
        isPlayMov = true;
        if ((curMaxLevel - 1) % 10 == 0) {
            if (!gc.hasNewLast) {
                // Nothing to walk to on this page: the win's news is spent here, so no sequence
                // runs later on stale counts and the page takes taps again.
                isPlayMov = false;
                gc.hasNew = false;
                isCanClick = true;
                return;
            }
            btnBigLevel->SetActive(true);
            btnBigLevel->SetWorldPosition(btnPosition[MapPages::MarkerEntry]);
            SetSprite(*btnBigLevel, sprBtnBig[static_cast<std::size_t>(page)]);
            objPanelBtnBig->SetActive(false);
            if (page == 9) big120->SetActive(true);
        }
        timePlay = 0.0f;
        playState = PlayState::Wait;
        if (ButtonLevel* won = PageButton(OnPage(curMaxLevel - 2))) won->Play0();
        needStwp = GetSetp();
        isS.fill(false);
        currStwp = 0;
    } else if (!isPlayMov) {
        isCanClick = true;
    }
}

bool SelectLevel::PageAllPerfect(int page) const
{
    for (int i = 0; i < MapPages::LevelsPerPage; ++i)
        if (GetWMstate(10 * page + i) == 0) return false;
    return true;
}

void SelectLevel::PlayClear(int page)
{
    // The mode may have changed in the second before: the mark plays only for a page still whole.
    if (!MapPages::IsPage(page) || !PageAllPerfect(page)) return;
    cl::ClipPlayer& clear = *aniClear[static_cast<std::size_t>(page)];
    clear.GetNode().SetActive(true);
    clear.Play("Clear");
    AudioManager::PlayEffect(AudioManager::SoundClear);
}

// Sends a star from the button of the level just played to the counter's picture. The count itself
// rises only in StarArrived, when the flight ends.
void SelectLevel::LaunchStar()
{
    const ButtonLevel* from = PageButton(OnPage(GameController::GetInstance().currentLevel));
    if (!from) return;
    StarLevel& star = starTemplate(*panelStar);
    star.GetNode().SetWorldPosition(from->GetNode().WorldPosition());
    star.InitData(imgStarUp->WorldPosition());
}

bool SelectLevel::StarOnItsWay() const
{
    for (std::size_t i = 0; i < panelStar->ChildCount(); ++i)
        if (!panelStar->GetChild(i).IsDestroyPending()) return true;
    return false;
}

bool SelectLevel::SequencePlays() const { return GameController::GetInstance().hasNew || StarOnItsWay(); }

void SelectLevel::StarArrived()
{
    LocalData& ld = LocalData::GetInstance();
    GameController& gc = GameController::GetInstance();
    AudioManager::PlayEffect(AudioManager::SoundStarUI);
    ld.starNum += 1;
    ld.SaveLocalData();
    SetText(*textStarNum, std::to_string(ld.starNum));
    SetText(*text1, std::to_string(ld.starNum));
    const int need = gc.starNum[static_cast<std::size_t>(currentPage)];
    if (ld.starNum == need) {
        text1->color = White;
        // The star the page waited for opens the next one.
        if (ld.maxOpenLevel == 10 * currentPage + 10) {
            gc.hasNew = true;
            gc.hasNewLast = true;
            ld.maxOpenLevel += 1;
            gc.currentLevel = 10 * currentPage + 9;
            InitData(100);
        }
    } else if (ld.starNum >= need) {
        text1->color = White;
    }
    StartScale();
}

// ---------------------------------------------------------------- the sequence

void SelectLevel::StepSequence(float dt)
{
    timePlay += dt;
    // When each state gives way to the next: T0 … T5 from the stage durations.
    const float n = static_cast<float>(needStwp);
    const float t0 = stepTime[0];
    const float t1 = stepTime[0] + stepTime[1] * n + stepTime[2];
    const float t2 = t1 + stepTime[3];
    const float t3 = t2 + stepTime[4];
    const float t4 = t3 + stepTime[5];
    const float t5 = t4 + stepTime[6];
    switch (playState) {
    case PlayState::Wait:
        if (timePlay > t0) ChangeState(PlayState::Walk);
        break;
    case PlayState::Walk:
        if (timePlay < t1) {
            UpdateStep();
        } else {
            UpdateStep(true);
            ChangeState(PlayState::Arrive);
        }
        break;
    case PlayState::Arrive:
        // Inside a page what the walk opens waits for a flying star to land.
        if (timePlay > t2 && (GameController::GetInstance().hasNewLast || !StarOnItsWay())) ChangeState(PlayState::OpenNext);
        break;
    case PlayState::OpenNext:
        if (timePlay > t3) ChangeState(PlayState::MarkerOpens);
        break;
    case PlayState::MarkerOpens:
        if (timePlay > t4) ChangeState(PlayState::ClosingPanel);
        break;
    case PlayState::ClosingPanel:
        if (timePlay > t5) ChangeState(PlayState::PageDone);
        break;
    case PlayState::PageDone: break;
    }
}

void SelectLevel::ChangeState(PlayState _state)
{
    if (_state == playState) return;
    playState = _state;
    // Inside a page the sequence ends once the next level's panel opens; a page's end goes on
    // with its marker and chapter.
    const bool pageEnd = GameController::GetInstance().hasNewLast;
    switch (_state) {
    case PlayState::Wait:
    case PlayState::Walk: break;
    case PlayState::Arrive:
        if (!pageEnd) LightNewLevel();
        break;
    case PlayState::OpenNext:
        if (pageEnd) SparkleAtPageEnd();
        else EndWalkAtNextLevel();
        break;
    case PlayState::MarkerOpens:
        if (pageEnd) OpenMarker();
        break;
    case PlayState::ClosingPanel:
        if (pageEnd && currentPage == PageCount - 1) ShowClosingPanel();
        else if (pageEnd && NextChapterOpens()) OpenNextChapter();
        break;
    case PlayState::PageDone:
        if (pageEnd) EndPageEnd();
        break;
    }
}

bool SelectLevel::NextChapterOpens() const
{
    return GameController::GetInstance().curModel != 1 || HardChapterOpen(currentPage + 1);
}

void SelectLevel::LightNewLevel()
{
    if (ButtonLevel* opened = PageButton(OnPage(curMaxLevel - 1))) opened->Play1();
    AudioManager::PlayEffect(AudioManager::SoundSmallLevel);
}

void SelectLevel::EndWalkAtNextLevel()
{
    GameController& gc = GameController::GetInstance();
    gc.hasNew = false;
    gc.currentLevel += 1;
    isCanClick = true;
    // After level 2 the home is shown first, once.
    if (gc.currentLevel != Guides::Level(Guide::MapHome) || !Guides::Due(Guide::MapHome)) OpenStartPanel();
    else ShowGuid(MapGuid::Home);
}

void SelectLevel::SparkleAtPageEnd()
{
    const int p = currentPage;
    // The next chapter's sparkles come with its opening on the strip; the last page's play in
    // the middle of the screen.
    const bool last = p == PageCount - 1;
    mask0->SetActive(true);
    mask1->SetActive(false);
    mask2->SetActive(last && NextChapterOpens());
    mask0->SetWorldPosition(btnPosition[MapPages::MarkerEntry]);
    Tools::PlayParticleSystem(mask0);
    // The first chapter's end reveals the mode button.
    if (GameController::GetInstance().curModel != 1 && !buttonModel->ActiveSelf()) {
        objModelPar->SetLocalPosition(buttonModel->LocalPosition());
        objModelPar->SetActive(true);
        Tools::PlayParticleSystem(objModelPar);
        ShowGuid(MapGuid::ModeButton);
    }
    if (p == 9) {
        mask1->SetActive(true);
        mask1->SetWorldPosition(big120->WorldPosition());
        Tools::PlayParticleSystem(mask1);
    }
    if (last) {
        mask2->SetWorldPosition({});
        Tools::PlayParticleSystem(mask2);
    }
}

void SelectLevel::OpenMarker()
{
    const int p = currentPage;
    big120->SetActive(false);
    big121->SetActive(false);
    btnBigLevel->SetActive(false);
    objPanelBtnBig->SetActive(true);
    for (int i = 0; i < PageCount; ++i) aniBtnBig[static_cast<std::size_t>(i)]->SetActive(i == p);
    objPanelBtnBig->SetWorldPosition(btnPosition[MapPages::MarkerEntry]);
    if (p == 9) big121->SetActive(true);
    AudioManager::PlayEffect(AudioManager::SoundBigLevel);
}

void SelectLevel::OpenNextChapter()
{
    const int p = currentPage;
    const auto next = static_cast<std::size_t>(p + 1);
    // Once the marker has opened in sight, the strip drops (it would cover a marker at the top of
    // the page) with the page's chapter and the next one on it.
    Tweens().Kill(*bigBtnPanel);
    bigBtnPanel->SetLocalPosition({MapPages::StripXBetween(p, testNum), 0.0f, 0.0f});
    btnDrag->ChangePositon2((static_cast<float>(p) + 0.5f) * 0.5f);
    LowerStripAtOnce();
    SetBigLook(p + 1, GameController::GetInstance().curModel + 1);
    mask2->SetActive(true);
    mask2->SetWorldPosition(btnBig[next]->WorldPosition());
    Tools::PlayParticleSystem(mask2);
}

void SelectLevel::ShowClosingPanel()
{
    GameController& gc = GameController::GetInstance();
    gc.hasNew = false;
    gc.hasNewLast = false;
    winLast->GetNode().SetActive(true);
    winLast->InitData();
    isCanClick = true;
}

void SelectLevel::EndPageEnd()
{
    GameController& gc = GameController::GetInstance();
    gc.hasNew = false;
    gc.hasNewLast = false;
    gc.currentLevel += 1;
    isPlayMov = false;
    // The map stays on its page: the player goes on with the chapter just opened on the strip.
    isCanClick = true;
}

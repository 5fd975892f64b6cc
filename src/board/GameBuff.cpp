// Hard mode's schedule: which hazards a run gets by map page, the countdowns and the banner that
// dispatch them, the step limit with its marks and heartbeat, the icons' info bubble and the
// effects of the items.
#include "board/Game.h"

#include <algorithm>
#include <initializer_list>

#include "board/GameController.h"
#include "board/Guides.h"
#include "board/UnitCicle.h"
#include "bridges/AudioManager.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "store/LocalData.h"

namespace {

// The hazards of a map page: the run draws one of `choices` lists (no draw when there is one).
struct PageHazards {
    int firstPage;
    int choices;
    std::array<HazardList, 3> lists;
};
constexpr PageHazards kPageHazards[] = {
    {0, 1, {{{1, 0, 0, 0}}}},
    {1, 1, {{{0, 1, 0, 0}}}},
    {2, 1, {{{0, 0, 1, 0}}}},
    {3, 1, {{{0, 0, 0, 1}}}},
    {4, 3, {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}}},
    {6, 3, {{{1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}}}},
    {10, 2, {{{1, 1, 1, 0}, {0, 1, 1, 1}}}},
    {13, 1, {{{1, 1, 1, 1}}}},
};

HazardList ChooseHazards(int page, cl::Random& random)
{
    page = std::clamp(page, 0, 14);
    const PageHazards* row = &kPageHazards[0];
    for (const PageHazards& p : kPageHazards)
        if (p.firstPage <= page) row = &p;
    const int pick = row->choices > 1 ? random.Range(0, row->choices) : 0;
    return row->lists[static_cast<std::size_t>(pick)];
}

void RestartParticles(cl::Node* node)
{
    if (cl::Particles* p = node ? node->GetBehaviour<cl::Particles>() : nullptr) p->Restart();
}

// Delayed hazard steps of the board controller, dropped when a run is cleared.
constexpr const char* kBuffSteps[] = {"UnitLeiji", "UseBileizhen", "StoneChu", "ShowBuffCicleStone",
                                      "ResetJhState", "HideFeng", "ShowGuidMiwu", "Guid1Delay", "Guid2Delay",
                                      "GuidShowDelay1", "BuffbushuXunhuan", "HideItemInfoIcon"};

} // namespace

// ---------------------------------------------------------------- set-up

void Game::InitBuff()
{
    buffList = ChooseHazards(GameController::GetInstance().playPage, *GetServices().random);
    hardMode->ShowBuffIcons(buffList);
    if (InRun(buffList, Hazard::StepLimit)) {
        buffBuShu->SetActive(true);
        buffBuShuClips->Play("bushu-BUFFchuxian");
        Invoke("BuffbushuXunhuan", 0.3f, [this] { BuffbushuXunhuan(); });
    }
    if (InRun(buffList, Hazard::Lightning)) {
        buffLeiMingZhiYe->SetActive(true);
        if (AudioManager* a = AudioManager::GetInstance()) a->PlayMusic2(AudioManager::Music2GameRain);
    }
    indexCurrentChuizi = -1;
    indexCurrentMofabang = -1;
    numBushu = 0;
    InitBushu();
}

void Game::HideBuffEffects()
{
    for (const char* step : kBuffSteps) CancelInvoke(step);
    for (cl::Node* n : {buffLeiMingZhiYe, buffBuShu, buffFeng, parBlzLeiji, buffBushuAdd, ObjItemInfoIcon})
        n->SetActive(false);
    hardMode->HideBuffs();
}

void Game::ShowBuffText()
{
    if (GameController::GetInstance().curModel != 1) {
        hardMode->BuffTextHide();
        return;
    }
    hardMode->BuffTextInitData(buffList);
    hardMode->ItemsInitData(buffList);
}

// ---------------------------------------------------------------- dispatch

void Game::CreateBuff(Hazard id)
{
    // While the perfect display shows, an expiring hazard only starts its countdown again.
    if (WanMeiShown()) {
        for (Hazard hazard : kHazards) hardMode->BuffIconInitData(hazard);
        return;
    }
    switch (id) {
    case Hazard::Lightning: BuffLeiji(); break;
    case Hazard::Stones: BuffStone(); break;
    case Hazard::StepLimit: BuffBushu(); break;
    case Hazard::Fog: BuffMiwu(); break;
    }
}

// ---------------------------------------------------------------- step limit

void Game::BuffBushu()
{
    if (!buffBuShu->ActiveSelf()) return;   // the run has no step limit
    numBushu += 1;
    numBushuClick -= 1;
    if (numBushuClick <= 4) {
        AudioManager::PlayEffect(AudioManager::BuffSnakeEnd);
        StartHeartbeat(3.0f);
    }
    InitBushu();
    hardMode->BuffIconText2Refresh();
    AudioManager::PlayEffect(AudioManager::BuffSnake);
    const GameController& gc = GameController::GetInstance();
    if (Guides::On(Guide::StepPotion, gc.curModel, gc.currentLevel) && Guides::Due(Guide::StepPotion))
        SetGuidHard(Guide::StepPotion);
}

void Game::StartHeartbeat(float firstBeat)
{
    hartState = Heartbeat::Beating;
    hartTime = firstBeat;
}

void Game::InitBushu()
{
    for (std::size_t i = 0; i < imageBushu.size(); ++i) imageBushu[i]->SetActive(static_cast<int>(i) < numBushu);
}

void Game::BuffbushuXunhuan() { buffBuShuClips->Play("bushu-BUFFxunhuan"); }

// ---------------------------------------------------------------- info bubble

void Game::ShowItemInfoIcon(const std::string& _info)
{
    ObjItemInfoIcon->SetActive(true);
    if (cl::Text* t = textItemIconInfo->GetText()) t->SetText(_info);
    CancelInvoke("HideItemInfoIcon");
    Invoke("HideItemInfoIcon", 2.0f, [this] { HideItemInfoIcon(); });
}

void Game::HideItemInfoIcon() { ObjItemInfoIcon->SetActive(false); }

// ---------------------------------------------------------------- items

void Game::UseItem(Item _id)
{
    HideGuidHard();
    switch (_id) {
    case Item::Fan:   // blows the fog away; the next fog counts down from 2 s after
        if (hardMode->MiwuShown()) hardMode->MiwuBlowAway();
        buffFeng->SetActive(true);
        RestartParticles(buffFeng);
        Invoke("HideFeng", 2.0f, [this] { HideFeng(); });
        break;
    case Item::LightningRod:   // placing it costs nothing, each strike it takes costs one
        if (!BileizhenStands()) hardMode->CreateBileizhen();
        if (Guides::Due(Guide::Rod)) Guides::Pass(Guide::Rod);
        HideGuid();
        break;
    case Item::StepPotion:   // five more turns, whether or not the run counts them
        numBushuClick += 5;
        numBushu = std::max(0, numBushu - 5);
        hartState = Heartbeat::Stopped;
        InitBushu();
        hardMode->BuffIconText2Refresh();
        buffBushuAdd->SetActive(true);
        if (auto* clips = buffBushuAdd->GetBehaviour<cl::ClipPlayer>()) {
            clips->Rewind("bushu-zengjiadaoju");
            clips->Play("bushu-zengjiadaoju");
        }
        RestartParticles(buffBushuAdd);
        break;
    case Item::MagicWand:   // out at its button, struck units ringed
        if (!MofabangOut()) {
            hardMode->CreateMofabang(hardMode->ItemWorldPosition(Item::MagicWand));
            ShowBuffCicleLeiji();
        }
        // Hard level 1 teaches the rod once the wand has done its work, before the next strike.
        if (Guides::Due(Guide::Wand)) {
            Guides::Pass(Guide::Wand);
            rodGuideWaits_ = GameController::GetInstance().currentLevel == Guides::Level(Guide::Rod) &&
                             Guides::Due(Guide::Rod);
        }
        HideGuid();
        break;
    case Item::Hammer:   // out at its button, shown stones ringed
        if (!ChuiziOut()) {
            hardMode->CreateChuizi(hardMode->ItemWorldPosition(Item::Hammer));
            ShowBuffCicleStone();
        }
        HideGuid();
        if (Guides::Due(Guide::Hammer)) Guides::Pass(Guide::Hammer);
        break;
    default: break;
    }
}

void Game::UseItemAD()
{
    if (RunInPlay() && GameController::GetInstance().curModel == 1) hardMode->ItemUseAd(currentUseItemID);
    else KeepItem(currentUseItemID);
}

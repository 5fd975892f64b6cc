// Fog and lightning: the fog's arrival and the fan, the strike with its choice of target, the
// lightning rod that takes strikes instead of the units, and the activation recheck of a struck
// first unit.
#include "board/Game.h"

#include "board/GameController.h"
#include "board/Guides.h"
#include "board/UnitCicle.h"
#include "board/rules/Rules.h"
#include "bridges/AudioManager.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "store/LocalData.h"

namespace {

constexpr float kFanGuideDelay = 2.0f;    // after the fog arrives
constexpr float kWandGuideDelay = 3.0f;   // after a strike
constexpr float kRodGuideDelay = 1.0f;    // after a strike

} // namespace

// ---------------------------------------------------------------- fog

void Game::BuffMiwu()
{
    hardMode->MiwuInitData();
    const GameController& gc = GameController::GetInstance();
    if (Guides::On(Guide::Fan, gc.curModel, gc.currentLevel) && Guides::Due(Guide::Fan))
        Invoke("ShowGuidMiwu", kFanGuideDelay, [this] { ShowGuidMiwu(); });
}

void Game::HideFeng()
{
    buffFeng->SetActive(false);
    hardMode->BuffIconInitData(Hazard::Fog);
}

// ---------------------------------------------------------------- lightning

bool Game::LeijiOverOnLevelOne() const
{
    // Hard level 1 teaches the rod last: once one stands, or once the lesson was finished, its
    // lightning is over, and the lesson spends none of the player's rods.
    return GameController::GetInstance().currentLevel == Guides::Level(Guide::Rod) &&
           (Guides::Passed(Guide::Rod) || BileizhenStands());
}

void Game::BuffLeiji()
{
    // The countdown stays expired for the rest of the run.
    if (LeijiOverOnLevelOne()) return;
    AudioManager::PlayEffect(AudioManager::BuffLeiji);
    if (BileizhenStands()) {
        hardMode->LeijiInitData(hardMode->BileizhenStrikePosition());
        Invoke("UseBileizhen", 0.5f, [this] { UseBileizhen(); });
    } else {
        RefureshIndexLeiji();
        // No target: no strike, and the countdown stays expired for the rest of the run.
        if (curIndexLeiji == -1) return;
        StrikeAt(curIndexLeiji);
        // The first strike anywhere moves the lightning lesson on to the wand.
        if (Guides::Due(Guide::LightningLesson)) Guides::Pass(Guide::LightningLesson);
        if (GameController::GetInstance().currentLevel == Guides::Level(Guide::Wand)) {
            if (Guides::Due(Guide::Wand)) Invoke("Guid1Delay", kWandGuideDelay, [this] { Guid1Delay(); });
            else if (Guides::Due(Guide::Rod)) Invoke("Guid2Delay", kRodGuideDelay, [this] { Guid2Delay(); });
        }
    }
    ShowBuffCicleLeiji();
}

void Game::RefureshIndexLeiji()
{
    // Hard level 1 strikes its middle elf while the lesson lasts, then nothing.
    if (GameController::GetInstance().currentLevel == Guides::Level(Guide::LightningLesson)) {
        curIndexLeiji = Guides::Passed(Guide::Rod) ? -1 : Guides::Target(Guide::LightningLesson);
        return;
    }
    // Up to n draws for an eligible unit; when none is, the last draw stands all the same.
    const int n = UnitCount();
    curIndexLeiji = -1;
    cl::Random& random = *GetServices().random;
    for (int draw = 0; draw < n; ++draw) {
        curIndexLeiji = random.Range(0, n);
        if (CanLeiji()) break;
    }
}

bool Game::CanLeiji() const
{
    const UnitCicle* u = UnitAtChild(curIndexLeiji);
    return u && u->CreateID() != 0 && u->CreateID() < 1000 && !u->IsLeiJi() && HasGreyCover(u->ImageID());
}

void Game::StrikeAt(int childIndex)
{
    curIndexLeiji = childIndex;
    const UnitCicle* target = UnitAtChild(curIndexLeiji);
    hardMode->LeijiInitData(target ? target->GetNode().LocalPosition() : cl::Vec3{});
    Invoke("UnitLeiji", 0.6f, [this] { UnitLeiji(); });
}

void Game::UnitLeiji()
{
    if (UnitCicle* u = UnitAtChild(curIndexLeiji)) u->SetLeiJi(true);
    SetWanMeiMov(false);
    Invoke("ResetJhState", 0.3f, [this] { ResetJhState(); });
    ShowBuffCicleLeiji();
}

bool Game::GetNumShandiann() const
{
    for (int i = 0; i < UnitCount(); ++i)
        if (const UnitCicle* u = UnitAtChild(i); u && u->IsLeiJi()) return true;
    return false;
}

bool Game::LeijiChangeJH()
{
    GameController& gc = GameController::GetInstance();
    if (gc.curModel != 1) return false;
    const UnitCicle* first = FirstUnit();
    if (!first || !first->IsLeiJi()) return false;
    for (int i = 0; i < UnitCount(); ++i) {
        UnitCicle* u = UnitAtChild(i);
        if (u && u->CreateID() > 0 && u->GetNode().ActiveSelf()) u->SetJH(false);
    }
    gc.gameCurrentJHNum = 0;
    return true;
}

// ---------------------------------------------------------------- lightning rod

bool Game::BileizhenStands() const { return objParentBileizhen->ChildCount() > 0; }

void Game::UseBileizhen()
{
    AudioManager::PlayEffect(AudioManager::BuffBileizhen);
    if (BileizhenStands()) hardMode->BileizhenPlayLeiji();
}

void Game::ShowLeijiPar()
{
    parBlzLeiji->SetActive(true);
    if (cl::Particles* p = parBlzLeiji->GetBehaviour<cl::Particles>()) p->Restart();
}

// Stones: their arrival in free cells, the launch-lane check, the core's burst that clears them;
// and the two drag-and-drop tools: the hammer that smashes a stone and the magic wand that repairs
// a struck unit, with the target circles they light while they are out.
#include "board/Game.h"

#include <cmath>

#include "board/GameController.h"
#include "board/Guides.h"
#include "board/UnitCicle.h"
#include "board/rules/Rules.h"
#include "bridges/AudioManager.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "store/LocalData.h"

namespace {

constexpr float kHammerGuideDelay = 1.0f;   // after the stone countdown
constexpr float kRodGuideAfterRepair = 1.0f;   // hard level 1: the rod guide after the wand's repair
constexpr float kToolReach = 0.5f;      // world units, in x and in y, around a tool's point

bool UnderTool(const UnitCicle& u, cl::Vec3 point)
{
    const cl::Vec3 at = u.GetNode().WorldPosition();
    return std::fabs(at.x - point.x) <= kToolReach && std::fabs(at.y - point.y) <= kToolReach;
}

bool IsStoneCell(const UnitCicle& u) { return u.CreateID() == 0; }

} // namespace

UnitCicle* Game::ShownStone(int index) const
{
    UnitCicle* u = UnitAtChild(index);
    return u && IsStoneCell(*u) && u->GetNode().ActiveSelf() ? u : nullptr;
}

// ---------------------------------------------------------------- arrival

void Game::BuffStone()
{
    if (GameController::GetInstance().currentLevel != Guides::Level(Guide::Hammer)) {
        RefureshIndexStone();
        RefureshIndexStone2();
    } else if (Guides::Due(Guide::Hammer) && !hand->ActiveSelf()) {
        curIndexStone = Guides::Target(Guide::Hammer);
        Invoke("GuidShowDelay1", kHammerGuideDelay, [this] { GuidShowDelay1(); });
    } else {
        return;   // level 11 places its one stone only; the countdown stays expired
    }
    hardMode->BuffIconInitData(Hazard::Stones);
    Invoke("StoneChu", 0.2f, [this] { StoneChu(); });
}

void Game::RefureshIndexStone()
{
    // Up to n draws for a hidden stone cell; the last draw stands all the same.
    const int n = UnitCount();
    cl::Random& random = *GetServices().random;
    for (int draw = 0; draw < n; ++draw) {
        curIndexStone = random.Range(0, n);
        if (CanStone()) break;
    }
}

void Game::RefureshIndexStone2()
{
    if (curIndexStone != -1) return;
    for (int i = 0; i < UnitCount(); ++i) {
        curIndexStone = i;
        if (CanStone()) return;
    }
    curIndexStone = -1;
}

bool Game::CanStone() const
{
    const UnitCicle* u = UnitAtChild(curIndexStone);
    return u && IsStoneCell(*u) && !u->GetNode().ActiveSelf();
}

void Game::StoneChu()
{
    if (!CanStone()) return;   // the draw found no free cell this time
    UnitCicle& stone = *UnitAtChild(curIndexStone);
    stone.StoneShowDelay();
    CreateStoneChu(stone.GetNode().LocalPosition());
    Invoke("ShowBuffCicleStone", 0.3f, [this] { ShowBuffCicleStone(); });
    Invoke("ResetJhState", 0.3f, [this] { ResetJhState(); });
}

void Game::PlaceStone(int childIndex)
{
    curIndexStone = childIndex;
    StoneChu();
}

void Game::CreateStoneChu(cl::Vec3 _pos) { hardMode->CreateStoneChu(_pos); }
void Game::CreateStoneBoom(cl::Vec3 _pos) { hardMode->CreateStoneBoom(_pos); }
void Game::CreateStoneBJ(int _state, cl::Vec3 _pos) { hardMode->CreateStoneBJ(_state, _pos); }

// ---------------------------------------------------------------- launch lane and the core's burst

bool Game::StoneChangeJH()
{
    GameController& gc = GameController::GetInstance();
    if (gc.curModel != 1) return false;
    for (int line = 6; line > firstJH_Line; --line) {
        const UnitCicle* u = UnitAt(line, kLaunchColumn);
        if (!u || !IsStoneCell(*u) || !u->GetNode().ActiveSelf()) continue;
        // The launch shot would meet this stone first: nothing counts as activated.
        for (int i = 0; i < UnitCount(); ++i) {
            UnitCicle* unit = UnitAtChild(i);
            if (!unit || unit->CreateID() <= 0 || !unit->GetNode().ActiveSelf()) continue;
            unit->SetJH(false);
            unit->ResetOldAndPlayMov();
        }
        gc.gameCurrentJHNum = 0;
        return true;
    }
    for (int i = 0; i < UnitCount(); ++i)
        if (UnitCicle* u = UnitAtChild(i); u && u->IsFirst()) u->SetJH(true);
    return false;
}

void Game::DestroyStone()
{
    AudioManager::PlayEffect(AudioManager::SoundStoneBoom);
    for (int i = 0; i < UnitCount(); ++i)
        if (UnitCicle* u = ShownStone(i); u && u->CurrentUnitState() == unitCicleState::wait) u->Stone();
}

// ---------------------------------------------------------------- target circles

bool Game::ChuiziOut() const { return parentChuizi->ChildCount() > 0; }
bool Game::MofabangOut() const { return parentMofabang->ChildCount() > 0; }

void Game::ShowBuffCicleStone()
{
    if (!ChuiziOut()) return;
    for (int i = 0; i < UnitCount(); ++i)
        if (UnitCicle* u = ShownStone(i)) u->SetBuffCicleShow();
}

void Game::HideBuffCicleStone()
{
    for (int i = 0; i < UnitCount(); ++i)
        if (UnitCicle* u = UnitAtChild(i); u && IsStoneCell(*u)) u->SetBuffCicleHide();
}

void Game::ShowBuffCicleLeiji()
{
    if (!MofabangOut()) return;
    for (int i = 0; i < UnitCount(); ++i)
        if (UnitCicle* u = UnitAtChild(i); u && u->IsLeiJi()) u->SetBuffCicleShow();
}

void Game::HideBuffCicleLeiji()
{
    for (int i = 0; i < UnitCount(); ++i)
        if (UnitCicle* u = UnitAtChild(i); u && !IsStoneCell(*u)) u->SetBuffCicleHide();
}

namespace {

// The circles of the tool's targets: the one under the tool selected, the others shown.
template <class IsTarget>
void RefreshCircles(const Game& game, cl::Vec3 point, IsTarget isTarget)
{
    for (int i = 0; i < game.UnitCount(); ++i) {
        UnitCicle* u = game.UnitAtChild(i);
        if (!u || !isTarget(i, *u)) continue;
        if (UnderTool(*u, point)) u->SetBuffCicleShowYellow();
        else if (u->StateCicle() == RingState::Selected) u->SetBuffCicleShow();
    }
}

} // namespace

void Game::RefreshCicleStateStone(cl::Vec3 _pos)
{
    RefreshCircles(*this, _pos, [this](int i, const UnitCicle&) { return ShownStone(i) != nullptr; });
}

void Game::RefreshCicleState(cl::Vec3 _pos)
{
    RefreshCircles(*this, _pos, [](int, const UnitCicle& u) { return u.IsLeiJi(); });
}

// ---------------------------------------------------------------- hammer and wand

cl::Vec3 Game::GetChuiziUseIndex(cl::Vec3 _pos)
{
    indexCurrentChuizi = -1;
    for (int i = 0; i < UnitCount(); ++i) {
        if (const UnitCicle* u = ShownStone(i); u && UnderTool(*u, _pos)) {
            indexCurrentChuizi = i;
            return u->GetNode().WorldPosition();
        }
    }
    return _pos;
}

cl::Vec3 Game::GetMofabangUseIndex(cl::Vec3 _pos)
{
    indexCurrentMofabang = -1;
    for (int i = 0; i < UnitCount(); ++i) {
        const UnitCicle* u = UnitAtChild(i);
        if (u && HasGreyCover(u->ImageID()) && UnderTool(*u, _pos)) {
            indexCurrentMofabang = i;
            return u->GetNode().WorldPosition();
        }
    }
    return _pos;
}

void Game::ChuiziUse()
{
    HideGuidHard();
    if (indexCurrentChuizi == -1) {   // dropped beside every stone: the hammer comes back
        LocalData::GetInstance().ItemCount(Item::Hammer) += 1;
        hardMode->ItemRefureshTextNum(Item::Hammer);
        HideBuffCicleStone();
        return;
    }
    AudioManager::PlayEffect(AudioManager::BuffChuizi);
    if (UnitCicle* stone = ShownStone(indexCurrentChuizi)) {
        stone->GetNode().SetActive(false);
        CreateStoneBoom(stone->GetNode().LocalPosition());
    }
    Invoke("ResetJhState", 0.3f, [this] { ResetJhState(); });
    HideBuffCicleStone();
    boardClips->Play("Game");
}

void Game::MofabangUse()
{
    HideGuidHard();
    if (indexCurrentMofabang == -1) {   // dropped beside every unit: the wand comes back
        LocalData::GetInstance().ItemCount(Item::MagicWand) += 1;
        hardMode->ItemRefureshTextNum(Item::MagicWand);
        HideBuffCicleLeiji();
        return;
    }
    AudioManager::PlayEffect(AudioManager::BuffMofabang);
    // On a unit that is not struck the wand is spent and changes nothing.
    if (UnitCicle* u = UnitAtChild(indexCurrentMofabang); u && u->IsLeiJi()) u->SetLeiJi(false);
    LocalData::GetInstance().GuidHard2 = 2;
    Invoke("ResetJhState", 0.1f, [this] { ResetJhState(); });
    HideBuffCicleLeiji();
    if (rodGuideWaits_) Invoke("Guid2Delay", kRodGuideAfterRepair, [this] { Guid2Delay(); });
}

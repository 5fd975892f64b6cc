// The random launcher: while the player plans, an aim sight hops over the units not yet lit; in
// the run each launcher throws a star at the aimed unit. Also the free-flying shot makers.
#include "board/Game.h"

#include <array>
#include <string>

#include "board/GameController.h"
#include "board/RandomStar.h"
#include "board/ShootJH.h"
#include "board/ShootSigns.h"
#include "board/UnitCicle.h"
#include "board/rules/Rules.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Tween.h"

namespace {

// The angles of a kind's activation shots, as offsets from its turned base angle: one target
// (kinds 1 … 4), lines (5, 6), corners (7 … 10), three-way (11 … 14) and four-way (15).
struct ShotFan {
    int count;
    std::array<float, 4> offsets;
};
constexpr ShotFan kOneWay{1, {0.0f}};
constexpr ShotFan kLineFan{2, {-90.0f, -270.0f}};
constexpr ShotFan kCornerFan{2, {0.0f, -90.0f}};
constexpr ShotFan kThreeWay{3, {0.0f, -90.0f, 90.0f}};
constexpr ShotFan kFourWay{4, {0.0f, -90.0f, -180.0f, 90.0f}};
constexpr ShotFan kShotFans[kKindCross + 1] = {
    {},        kOneWay,    kOneWay,    kOneWay,    kOneWay,   kLineFan,  kLineFan,  kCornerFan,
    kCornerFan, kCornerFan, kCornerFan, kThreeWay, kThreeWay, kThreeWay, kThreeWay, kFourWay};

constexpr float kFirstHop = 0.2f;
constexpr float kHopTime = 0.2f;
constexpr float kStayTime = 0.5f;

bool AllLit() {
    const GameController& gc = GameController::GetInstance();
    return gc.gameCurrentJHNum == gc.gameTotalSignNum;
}

} // namespace

std::vector<int> Game::RandomCandidates() const {
    std::vector<int> out;
    for (int i = 0; i < UnitCount(); ++i) {
        const UnitCicle* u = UnitAtChild(i);
        if (!u || u->CreateID() < 1 || u->CreateID() > 999 || u->ImageID() == kKindLauncher) continue;
        if (u->CurrentUnitState() != unitCicleState::wait || u->IsJH()) continue;
        out.push_back(i);
    }
    return out;
}

// ---------------------------------------------------------------- the aim

void Game::SetLight(int childIndex) {
    if (currentGameState != GameState::GameWait) return;
    isRondom = true;
    if (imageMiaoZhun)
        if (UnitCicle* launcher = UnitAtChild(childIndex)) {
            imageMiaoZhun->SetLocalPosition(launcher->GetNode().LocalPosition());
            imageMiaoZhun->SetActive(true);
        }
    Invoke("SetMiaoZhun", kFirstHop, [this] { SetMiaoZhun(); });
}

void Game::SetMiaoZhun() {
    if (!isRondom) return;
    const std::vector<int> candidates = RandomCandidates();
    const int count = static_cast<int>(candidates.size());
    randomIndex = count > 0 ? candidates[static_cast<std::size_t>(GetServices().random->Range(0, count))] : 0;
    if (imageMiaoZhun) {
        // The board build hides the sight; the hop shows it again.
        imageMiaoZhun->SetActive(true);
        if (UnitCicle* aimed = UnitAtChild(randomIndex))
            Tweens().Move(*imageMiaoZhun, aimed->GetNode().WorldPosition(), kHopTime).SetEase(cl::Ease::InBack);
    }
    if (count == 1)
        Invoke("LastRandom", kHopTime, [this] { LastRandom(); });
    else
        Invoke("StadyTime", kHopTime, [this] { StadyTime(); });
}

void Game::StadyTime() { Invoke("SetMiaoZhun", kStayTime, [this] { SetMiaoZhun(); }); }

void Game::LastRandom() {
    // A settle that comes after the launch would light units in the middle of the run.
    if (!isRondom || currentGameState != GameState::GameWait) return;
    if (UnitCicle* aimed = UnitAtChild(randomIndex)) {
        aimed->SetJH(true);
        aimed->ResetOldAndPlayMov();
    }
    const GameController& gc = GameController::GetInstance();
    if (AllLit()) {
        if (gc.curModel != 1 || !GetNumShandiann()) SetWanMeiMov(true);
        isRondom = false;
        imageMiaoZhun->SetActive(false);
    } else {
        SetWanMeiMov(false);
    }
}

// ---------------------------------------------------------------- the star

void Game::StopAim() {
    isRondom = false;
    if (imageMiaoZhun) imageMiaoZhun->SetActive(false);
}

void Game::ShootRandom(cl::Vec3 localPosition) {
    // Before the aim's first hop of this run the index may still come from another board: aim
    // at the first candidate then, never at a missing child.
    if (!UnitAtChild(randomIndex)) {
        const std::vector<int> candidates = RandomCandidates();
        randomIndex = candidates.empty() ? 0 : candidates.front();
    }
    UnitCicle* target = UnitAtChild(randomIndex);
    if (!target) return;
    RandomStar& star = RandomStar::Create(*panelShootRandom);
    star.GetNode().SetLocalScale(1.0f);
    star.GetNode().SetLocalPosition(localPosition);
    star.InitData(target->GetNode().WorldPosition());
}

void Game::ShootRandom2() {
    // No waiting test: an ended unit starts again; one still firing ignores it.
    if (UnitCicle* u = UnitAtChild(randomIndex)) u->SetUnitState(unitCicleState::shoot);
}

// ---------------------------------------------------------------- free-flying shots

void Game::CreateShootSignJH(int kind, cl::Vec3 localPosition, float rotate, int line) {
    ShootJH& shot = ShootJH::Create(*shootJHPanel);
    shot.GetNode().SetLocalPosition(localPosition);
    shot.InitData(kind, rotate, GetServices().random->Range(1, 50) + line * 1000);
}

void Game::CreateShootSign(int kind, cl::Vec3 localPosition, float rotate, int line) {
    ShootSigns& shot = ShootSigns::Create(*shootPanel);
    shot.GetNode().SetLocalPosition(localPosition);
    shot.InitData(kind, rotate, GetServices().random->Range(1, 50) + line * 1000);
}

// Visual activation shots along the unit's pattern (nothing in the game calls it).
void UnitCicle::CreateShootBulletJH() {
    Game* game = Game::instance;
    if (!game) return;
    if (createID >= 100 && createID < 500) {
        int tl = 0, tr = 0;
        Origin(tl, tr);
        GetNode().SetLocalPosition(cl::Vec3{CellX(tr), CellY(tl), 0.0f});
    }
    if (!HasGreyCover(imageID)) return;
    if (imageID == kKindLauncher) {
        game->RandomStartLight(ChildPosition());
        return;
    }
    const float b = static_cast<float>(rotateNowAngel + rotateBaseBall[static_cast<std::size_t>(imageID)]);
    const ShotFan& fan = kShotFans[imageID];
    for (int i = 0; i < fan.count; ++i)
        game->CreateShootSignJH(imageID, GetNode().LocalPosition(), b + fan.offsets[static_cast<std::size_t>(i)], line);
}

/*
 * Runs one board unit from set-up through taps, activation and firing to its end. InitData decodes
 * createID into a kind and turn state, or into a portal, and has to come first, as the other
 * methods read the fields it fills. ClickUnit passes a tap through its gates and then turns the
 * unit; SetJH spreads activation over the pattern's cells; SetUnitState fires, and a delayed
 * ShootOtherBall passes the shot to those same cells. Units reach one another through Game, while
 * portal cells and counters are shared in GameController. Update advances the unit's own timers
 * and fades, and stands still during a pause.
 */
#include "board/UnitCicle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "board/Game.h"
#include "board/GameController.h"
#include "board/Guides.h"
#include "board/rules/Rules.h"
#include "bridges/AudioManager.h"
#include "platform/ClipPlayer.h"
#include "platform/Particles.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "kit/ScreenFlow.h"
#include "store/LocalData.h"
#include "kit/Tools.h"

namespace {

// Idle and burst clips by kind; kind 0 has no burst clip of its own.
constexpr const char* kIdleClip[19] = {
    "Ball-ShiTou-XianZhi", "Ball-1-XianZhi", "Ball-1-XianZhi", "Ball-2-XianZhi", "Ball-2-XianZhi",
    "Ball-3-XianZhi", "Ball-4-XianZhi", "Ball-5-XianZhi", "Ball-5-XianZhi", "Ball-6-XianZhi",
    "Ball-6-XianZhi", "Ball-7-XianZhi", "Ball-7-XianZhi", "Ball-8-XianZhi", "Ball-8-XianZhi",
    "Ball-9-XianZhi", "Ball-SuiJi-XianZhi", "ZD-XianZhi", "HeXinZD-XianZhi"};
constexpr const char* kBurstClip[19] = {
    nullptr, "Ball-1-BaoZha", "Ball-1-BaoZha", "Ball-2-BaoZha", "Ball-2-BaoZha",
    "Ball-3-BaoZha", "Ball-4-BaoZha", "Ball-5-BaoZha", "Ball-5-BaoZha", "Ball-6-BaoZha",
    "Ball-6-BaoZha", "Ball-7-BaoZha", "Ball-7-BaoZha", "Ball-8-BaoZha", "Ball-8-BaoZha",
    "Ball-9-BaoZha", "Ball-SuiJi-BaoZha", "ZD-BaoZha", "HeXinZD-BaoZha"};

// Fire sound offset from the sound-set base, by kind (0 = none; kinds 17, 18 are special-cased).
constexpr int kFireSoundStep[19] = {0, 1, 1, 2, 2, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10, 0, 10};
// Indexed by GameController::SoundType. The steps run from 1 to 10, so the sets do not overlap:
// base 27 covers 28 to 37 and base 37 covers 38 to 47.
constexpr int kSoundBase[4] = {0, 27, 37, 49};

constexpr float kLeiMarkLift = 64.0f;   // the struck mark's height above the elf's centre

using ClipField = cl::ClipPlayer* UnitCicle::*;
// The position in the table is the kind number, so the order has to match the clip tables above
// and kParBall below.
constexpr ClipField kAniBall[19] = {
    &UnitCicle::aniBall0, &UnitCicle::aniBall1, &UnitCicle::aniBall2, &UnitCicle::aniBall3,
    &UnitCicle::aniBall4, &UnitCicle::aniBall5, &UnitCicle::aniBall6, &UnitCicle::aniBall7,
    &UnitCicle::aniBall8, &UnitCicle::aniBall9, &UnitCicle::aniBall10, &UnitCicle::aniBall11,
    &UnitCicle::aniBall12, &UnitCicle::aniBall13, &UnitCicle::aniBall14, &UnitCicle::aniBall15,
    &UnitCicle::aniBall16, &UnitCicle::aniBall17, &UnitCicle::aniBall18};

using NodeField = cl::Node* UnitCicle::*;
constexpr NodeField kParBall[19] = {
    &UnitCicle::parBall0, &UnitCicle::parBall1, &UnitCicle::parBall2, &UnitCicle::parBall3,
    &UnitCicle::parBall4, &UnitCicle::parBall5, &UnitCicle::parBall6, &UnitCicle::parBall7,
    &UnitCicle::parBall8, &UnitCicle::parBall9, &UnitCicle::parBall10, &UnitCicle::parBall11,
    &UnitCicle::parBall12, &UnitCicle::parBall13, &UnitCicle::parBall14, &UnitCicle::parBall15,
    &UnitCicle::parBall16, &UnitCicle::parBall17, &UnitCicle::parBall18};
// Aid hints by kind 1 … 15 (index 0 unused).
constexpr NodeField kParfBall[16] = {
    nullptr, &UnitCicle::parfBall1, &UnitCicle::parfBall2, &UnitCicle::parfBall3,
    &UnitCicle::parfBall4, &UnitCicle::parfBall5, &UnitCicle::parfBall6, &UnitCicle::parfBall7,
    &UnitCicle::parfBall8, &UnitCicle::parfBall9, &UnitCicle::parfBall10, &UnitCicle::parfBall11,
    &UnitCicle::parfBall12, &UnitCicle::parfBall13, &UnitCicle::parfBall14, &UnitCicle::parfBall15};
// Per teleport colour 1 … 4 (index 0 unused).
constexpr NodeField kGlow[5] = {nullptr, &UnitCicle::effectBlue, &UnitCicle::effectRed,
                                &UnitCicle::effectGreen, &UnitCicle::effectPurple};
constexpr NodeField kMark[5] = {nullptr, &UnitCicle::gameObjectChuan1, &UnitCicle::gameObjectChuan2,
                                &UnitCicle::gameObjectChuan3, &UnitCicle::gameObjectChuan4};
constexpr NodeField kPortal[5] = {nullptr, &UnitCicle::gameObjectChuan11, &UnitCicle::gameObjectChuan22,
                                  &UnitCicle::gameObjectChuan33, &UnitCicle::gameObjectChuan44};
constexpr NodeField kJin[5] = {nullptr, &UnitCicle::parJin1, &UnitCicle::parJin2, &UnitCicle::parJin3,
                               &UnitCicle::parJin4};
constexpr NodeField kJinPortal[5] = {nullptr, &UnitCicle::parJin11, &UnitCicle::parJin22,
                                     &UnitCicle::parJin33, &UnitCicle::parJin44};

void SetTexture(cl::Node* node, const std::string& texture) {
    if (!node) return;
    if (cl::Sprite* sprite = node->GetSprite()) sprite->texture = texture;
    else node->SetSprite(cl::Sprite{texture, {150.0f, 150.0f}});
}

void Show(cl::Node* node, bool visible) {
    if (node) node->SetActive(visible);
}

bool IsShown(const cl::Node* node) { return node && node->ActiveSelf(); }

// Restart a clip: rewind it, stop the player, play it alone.
void PlayClip(cl::ClipPlayer* player, const char* clip) {
    // A missing player or a null clip is skipped, so callers can pass unwired fields and the null
    // entry of kBurstClip.
    if (!player || !clip) return;
    player->Rewind(clip);
    player->Stop();
    player->Play(clip);
}

// "Play" without rewinding: every other clip of the player stops.
void PlayClipNoRewind(cl::ClipPlayer* player, const char* clip) {
    if (!player || !clip) return;
    player->Stop();
    player->Play(clip);
}

cl::ClipPlayer* ClipOf(cl::Node* node) { return node ? node->GetBehaviour<cl::ClipPlayer>() : nullptr; }

void RestartParticles(cl::Node* node) {
    if (cl::Particles* p = node ? node->GetBehaviour<cl::Particles>() : nullptr) p->Restart();
}

void StopParticles(cl::Node* node) {
    if (cl::Particles* p = node ? node->GetBehaviour<cl::Particles>() : nullptr) p->Stop();
}

// Scale a node to `factor` and back once, 0.1 s each way.
void Bounce(cl::TweenManager& tweens, cl::Node* node, float factor) {
    if (node) tweens.Punch(*node, factor, 0.1f);
}

bool IsHardMode() { return GameController::GetInstance().curModel == 1; }

// Linked colour 1 … 4 of a linked unit's createID, else 0.
bool IsTeleportCode(int createID) { return createID >= 1000 && createID <= 4000 && createID % 1000 == 0; }

// The hundreds are the colour and the last two digits the small code: 317 is colour 3 with small
// code 17. Portal codes from 1000 up give 0 here.
int LinkedColour(int createID) { return (createID >= 100 && createID < 500) ? createID / 100 : 0; }

} // namespace

// ---------------------------------------------------------------- references

void UnitCicle::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("UnitCicle");
    // These references are needed whatever the unit is. The ones below depend on imageID and
    // createID, so the check speaks for the unit as it was last set up.
    const std::pair<const void*, const char*> refs[] = {
        {imgShadow, "imgShadow"}, {imAn, "imAn"}, {gameObjectChuan, "gameObjectChuan"},
        {gameObjectSign, "gameObjectSign"}, {imageSign, "imageSign"}, {imageHui, "imageHui"},
        {objMovJH, "objMovJH"}, {objMovLightAni, "objMovLightAni"}, {gameObjectLock, "gameObjectLock"},
        {aniLock, "aniLock"}, {aniWrong, "aniWrong"}, {imageLei, "imageLei"}, {imageBuffCicle, "imageBuffCicle"}};
    for (const auto& [ref, name] : refs) check.Need(ref, name);
    if (imageID >= 0 && imageID < kKindCount) {
        check.Need(GameObejctAni[static_cast<std::size_t>(imageID)], "GameObejctAni[kind]");
        check.Need(AniBall(imageID), "aniBall of its kind");
        check.Need(ParBall(imageID), "parBall of its kind");
    }
    if (imageID == kKindCore) check.Need(objZD, "objZD");
    if (imageID == kKindSecondary) check.Need(objZDCiJi, "objZDCiJi");
    // A portal's createID of 3000 and a linked unit's 317 both give colour 3, but the portal needs
    // the portal node and the linked unit the mark.
    if (const int c = IsTeleportCode(createID) ? createID / 1000 : LinkedColour(createID)) {
        check.Need(this->*kGlow[c], "the glow of its colour");
        check.Need(IsTeleportCode(createID) ? this->*kPortal[c] : this->*kMark[c], "the portal or mark of its colour");
    }
}

// ---------------------------------------------------------------- set-up

void UnitCicle::InitData(int _createID, int _line, int _row, bool _isLock, int _numCi, int _index, bool _jh) {
    // Set-up runs to the end for a createID of 0 as well, so the hidden unit has its fields filled
    // when StoneShow switches the node on.
    if (_createID == 0) GetNode().SetActive(false);

    rotateState = 1;
    rotateNowAngel = 0;
    rotateAngel = 0;
    line = _line;
    row = _row;
    numCi = _numCi;
    index = _index;
    stoneClickTime = 0.0f;
    isJH = isFirst = _jh;
    endTime = 0.0f;
    isCountedFired = false;

    for (cl::Node* badge : numSize) Show(badge, false);
    // At most one badge shows. A numCi outside the badge list, such as a negative one, shows none.
    if (numCi >= 0 && numCi < static_cast<int>(numSize.size())) Show(numSize[numCi], true);

    stateCicle = RingState::Hidden;
    createID = _createID;

    // Below 1000 the last two digits choose kind and turn state, and the hundreds add a link
    // colour. From 1000 up the unit is a portal: InitBaseData is not called, so this path assigns
    // no imageID and adds no score.
    if (createID < 1000) {
        imageSmallID = createID % 100;
        InitBaseData();
        if (const int c = LinkedColour(createID)) {
            Show(gameObjectChuan, true);
            Show(GlowOf(c), true);
            Show(MarkOf(c), true);
            Show(PortalOf(c), false);
            StopParticles(MarkSparksOf(c));
            Show(PortalSparksOf(c), false);
        }
    } else {
        Show(gameObjectChuan, true);
        InitChuanSong(createID / 1000);
        if (cl::Trigger* trigger = GetNode().GetTrigger()) trigger->enabled = false;  // shots pass through a teleport
        Show(imgShadow, false);
        Show(imAn, false);
    }

    isLock = _isLock;
    Show(gameObjectLock, isLock);
    // Done after InitBaseData has turned the node, because the lock has to stand upright whatever
    // the unit's angle.
    if (gameObjectLock) gameObjectLock->SetWorldRotationZ(0.0f);

    Show(aniWrong, false);
    isLeiJi = false;
    Show(imageLei, false);
    Show(imageBuffCicle, false);
    endPlayTime = 0.0f;

    // InitBaseData may already have switched an aid hint on through InitFuZhu. It stays only in
    // normal mode and only where the guide table shows it for this index; otherwise it is hidden
    // again here.
    isShowFuzhu = !IsHardMode() && Guides::ShowsAid(GameController::GetInstance().currentLevel, index);
    if (!isShowFuzhu) HideFuzhu();

    Show(objMovLightAni, false);
    Show(objMovJH, false);
    Show(objZD, false);
    Show(objZDCiJi, false);
    isJhOld = false;

    basePosition = GetNode().WorldPosition();
}

void UnitCicle::InitBaseData() {
    GameController& gc = GameController::GetInstance();
    // The small code yields both the kind and the starting turn state, and the angle follows from
    // the state.
    const KindState kindState = KindOfSmallId(imageSmallID);
    imageID = kindState.kind;
    rotateState = kindState.state;
    rotateAngel = imageID >= 0 ? rotateBaseData[imageID] : 0;
    // State 1 is the unturned picture. With a turn step of 90, state 3 gives −(3 − 1) × 90 = −180.
    rotateNowAngel = -(rotateState - 1) * rotateAngel;
    if (imageID == kKindCore) {
        // The core's place is kept for the other units; Stone aims its burst by it. index counts
        // from 1 while the core index counts from 0, hence the subtraction below.
        gc.targetPosition = GetNode().LocalPosition();
        if (Game* game = Game::instance) game->SetCoreIndex(index - 1);
    }
    if (imageID < 0) return;  // a code outside the kind table: no kind, no looks

    if (imageHui) {
        // A unit that starts active has no grey cover. Covered kinds start at 1, so the cover
        // texture sits at imageID − 1.
        const bool greyable = HasGreyCover(imageID);
        imageHui->SetActive(greyable && !isJH);
        if (greyable) SetTexture(imageHui, imgHui[imageID - 1]);
    }

    GetNode().SetRotationZ(static_cast<float>(rotateNowAngel));

    SetTexture(imageSign, spriteSign[imageID]);
    Show(gameObjectSign, true);
    Show(GameObejctAni[imageID], true);
    Show(imageSign, true);

    PlayClipNoRewind(AniBall(imageID), kIdleClip[imageID]);
    StopParticles(ParBall(imageID));
    if (imageID == kKindLine) StopParticles(parBall5X);
    if (imageID == kKindLongLine) StopParticles(parBall6X);
    if (imageID == kKindCross) StopParticles(parBall15X);

    InitFuZhu(imageID);
    // Keyed by colour alone, so a later linked unit of the same colour replaces the kind stored
    // here.
    if (const int c = LinkedColour(createID)) gc.LinkedKind(c) = imageID;

    isClick = false;
    gc.scoreTotal += gc.scoreSign[imageID];
    jhTimes = 0;
}

// Repeats the set-up with the stored arguments. The turn goes back to the one coded in createID
// and the starting activation returns through isFirst, but the lock is passed as it stands now, so
// a lock already broken stays broken.
void UnitCicle::ReInitData() { InitData(createID, line, row, isLock, numCi, index, isFirst); }

// ---------------------------------------------------------------- taps

void UnitCicle::ClickUnit() {
    GameController& gc = GameController::GetInstance();
    Game* game = Game::instance;
    // Counts the tap before any gate, so refused taps are included; clickRight rises only in
    // AfterTurn, once the unit has turned.
    gc.clickTotal += 1;
    if (IsHardMode() && isLeiJi) return;
    if (!game) return;
    game->ResetGuidTime();
    // The order matters: TakesTap decides whether the unit listens at all, and only then may
    // TurnsOnTap play its reaction to a tap that does not turn it.
    if (!TakesTap(*game) || !TurnsOnTap(*game)) return;
    if (createID < 1000) AudioManager::PlayEffect(AudioManager::SoundClickBall);
    // Comes after the other gates, so a tap refused by a lock, a stone or the run's state costs no
    // step.
    if (IsHardMode() && !SpendStep(*game)) return;
    // Taken before the turn, since TurnWithTween overwrites both. They are the same pair of values
    // that TurnBack takes.
    const int stateBefore = rotateState;
    const int angleBefore = rotateNowAngel;
    TurnWithTween();
    game->RecordTurn(ChildPosition(), stateBefore, angleBefore);
    AfterTurn(*game);
}

// Runs the gates from the tutorial down to the bounce, and has side effects on the way. A tap
// refused at the last line for coming too early has already set isClick, so the unit stays deaf
// for the next 0.1 s too.
bool UnitCicle::TakesTap(Game& game) {
    const GameController& gc = GameController::GetInstance();
    // The tutorial's gate: while its guide shows, only the unit its step points at takes a tap,
    // which moves the tutorial on.
    if (Game::FirstPlayTutorial() && game.IsShowGuid()) {
        const GuideRow* step = Guides::TutorialStep(gc.currentLevel, LocalData::GetInstance().guidCurrentStep);
        if (!step || step->target != ChildPosition()) return false;
        // Kept in a member because the delayed ChangeGuidStep reads it when its time comes.
        nextStep = step->nextStep;
        Invoke("ChangeGuidStep", step->nextDelay, [this] { ChangeGuidStep(); });
    }
    // One tap at a time; during a hint only on the hinted unit.
    if (isClick) return false;
    // The solution order holds positions from 0 while index counts from 1: when the current step's
    // entry is 7, only the unit with index 8 takes the tap. A step outside the order refuses every
    // unit.
    if (gc.winHelp) {
        const std::vector<int>& order = game.WinArrary();
        const int step = gc.winHelpCurStep;
        if (step < 0 || step >= static_cast<int>(order.size()) || index != order[static_cast<std::size_t>(step)] + 1)
            return false;
    }
    isClick = true;
    Invoke("ResetClick", 0.1f, [this] { ResetClick(); });
    // Not in the run's first second, nor while the unit still bounces from the last tap.
    return !(game.GameTime() < 1.0f || Bouncing());
}

// Reads the scale itself, so the node has to rest at exactly 1. The growth from 0.1 in StoneShow
// counts as bouncing as well.
bool UnitCicle::Bouncing() const { return GetNode().LocalScale().x != 1.0f; }

bool UnitCicle::TurnsOnTap(const Game& game) {
    // Tested before the run's state, so a locked unit answers with its own sound and clip even
    // when the board is not waiting for a turn.
    if (isLock) {
        AudioManager::PlayEffect(AudioManager::SoundLockClick);
        PlayClip(aniLock, "Suo-Dianji");
        return false;
    }
    if (game.CurrentGameState() != GameState::GameWait) return false;
    switch (imageID) {
    case kKindStone:
        // Update counts stoneClickTime down from 1 while the stone waits, so the reaction plays at
        // most once a second. The delayed StoneXianZhi returns the stone to its idle clip after
        // the same time.
        if (stoneClickTime != 0.0f) return false;
        stoneClickTime = 1.0f;
        PlayClipNoRewind(aniBall0, "Ball-ShiTou-Dianji");
        Invoke("StoneXianZhi", 1.0f, [this] { StoneXianZhi(); });
        AudioManager::PlayEffect(AudioManager::SoundStoneClickHit);
        return false;
    case kKindLauncher:
    case kKindCore:
        return false;
    // Answers with a clip, a shadow bounce and the click sound, yet does not turn.
    case kKindSecondary:
        PlayClipNoRewind(aniBall17, "ZD-DianJi");
        Bounce(Tweens(), imgShadow, 0.7f);
        AudioManager::PlayEffect(AudioManager::SoundClickBall);
        return false;
    default:
        return true;
    }
}

bool UnitCicle::SpendStep(Game& game) {
    // With no turns left the tip panel opens in place of the turn. ClickUnit stops on the false,
    // so nothing is rotated or recorded.
    if (game.NumBushuClick() <= 0) {
        game.screens->ShowOrHideUI(UIStep::TipsPanel, true, Game::kTipNoSteps);
        return false;
    }
    game.CreateBuff(Hazard::StepLimit);
    return true;
}

// State and angle are final as soon as this returns and only the picture lags, so RecordTurn and
// AfterTurn already work with the new values. The wrap is smooth too: with a step of 90, −270
// becomes 0, the picture is put at 0 + 90, which looks the same as −270, and it turns on to 0.
void UnitCicle::TurnWithTween() {
    RandomRotateState();
    // RandomRotateState turned the picture at once; undo that and turn it over 0.1 s instead.
    GetNode().SetRotationZ(static_cast<float>(rotateNowAngel + rotateAngel));
    Tweens().Rotate(GetNode(), static_cast<float>(rotateNowAngel), 0.1f);
    Bounce(Tweens(), &GetNode(), 1.2f);
    Bounce(Tweens(), imgShadow, 0.6f);
}

void UnitCicle::AfterTurn(Game& game) {
    GameController& gc = GameController::GetInstance();
    gc.clickRight += 1;
    game.ResetGuidShow();
    game.ResetJH();
    game.ResetJHFirst(1);

    // The solution map holds the wanted turn state for each cell. A hint step counts as solved
    // once the state matches, so a unit that needs three turns takes three taps on the same step.
    if (gc.winHelp && rotateState == game.MapDataArrayWinIndex()[line][row]) gc.AddWinHelpStep(GameController::HintStep::Solved);

    ShowLineAid();

    // A linked unit pulses its mark to 1.2, which ResetChuan takes back 0.1 s later, and the aid
    // at its portal is turned to the new angle.
    if (const int c = LinkedColour(createID)) {
        Tools::ScaleParticleSystem(MarkOf(c), 1.2f);
        game.RotateChuanFuZhu(gc.TeleportIndex(c), rotateNowAngel);
        Invoke("ResetChuan", 0.1f, [this] { ResetChuan(); });
    }
}

void UnitCicle::ShowLineAid() {
    // The two line kinds have separate aids for straight and diagonal angles. Both are hidden
    // first and the one that fits the present angle is shown, so the angle has to be updated
    // before this call.
    if (!isShowFuzhu || (imageID != kKindLine && imageID != kKindLongLine)) return;
    cl::Node* plain = imageID == kKindLine ? parfBall5 : parfBall6;
    cl::Node* diagonal = imageID == kKindLine ? parfBall5X : parfBall6X;
    Show(plain, false);
    Show(diagonal, false);
    Show(IsDiagonalAngle() ? diagonal : plain, true);
}

// Puts back a given state and angle without going through the tap gates, so no tap is counted, no
// step is spent and no turn is recorded. With a step of 90, going back to 0 starts the picture at
// −90, where the turn had left it.
void UnitCicle::TurnBack(int state, int angle) {
    rotateState = state;
    rotateNowAngel = angle;
    if (imageID == kKindCross && isShowFuzhu) {
        Show(parfBall15, state == 1);
        Show(parfBall15X, state != 1);
    }
    ShowLineAid();
    // From the picture as it stands, one step the other way round.
    GetNode().SetRotationZ(static_cast<float>(rotateNowAngel - rotateAngel));
    Tweens().Rotate(GetNode(), static_cast<float>(rotateNowAngel), 0.1f);
    Bounce(Tweens(), &GetNode(), 1.2f);
    Bounce(Tweens(), imgShadow, 0.6f);
    // Blocks taps for as long as the backward turn is shown, as a tap does for a forward one.
    isClick = true;
    Invoke("ResetClick", 0.1f, [this] { ResetClick(); });
    if (const int c = LinkedColour(createID)) {
        if (Game* game = Game::instance) game->RotateChuanFuZhu(GameController::GetInstance().TeleportIndex(c), rotateNowAngel);
    }
}

void UnitCicle::ResetClick() { isClick = false; }

// Moves on by exactly one state; nothing here is random. States run 1 to 4 and return to 1, except
// for the cross, which has two.
void UnitCicle::RandomRotateState() {
    rotateState += 1;
    const int states = imageID == kKindCross ? 2 : 4;
    const bool wrapped = rotateState > states;
    if (wrapped) rotateState = 1;
    // The cross shows its plain aid in state 1 and the diagonal one in state 2. With two states, a
    // wrap means state 1 and no wrap means state 2.
    if (imageID == kKindCross && isShowFuzhu) {
        Show(parfBall15, wrapped);
        Show(parfBall15X, !wrapped);
    }
    rotateNowAngel -= rotateAngel;
    // The angle wraps by itself and not together with the state. With a step of 90 it runs 0, −90,
    // −180, −270 and then 0, as −360 lies below −359.
    if (rotateNowAngel < -359) rotateNowAngel = 0;
    GetNode().SetRotationZ(static_cast<float>(rotateNowAngel));
}

void UnitCicle::ChangeGuidStep() {
    if (Game* game = Game::instance) game->SetGuidCurrentStep(nextStep);
}

// ---------------------------------------------------------------- life and activation

void UnitCicle::SetUnitState(unitCicleState _state) {
    Game* game = Game::instance;
    // Once IsHitHeXinSign holds, no unit changes state any more, whichever caller asks.
    if (!game || game->IsHitHeXinSign()) return;

    // The first hit on a locked unit only breaks the lock. The state stays as it was, so it takes
    // a further hit to fire the unit.
    if (isLock) {
        AudioManager::PlayEffect(AudioManager::SoundLockBoom);
        PlayClip(aniLock, "Suo-BaoZha");
        isLock = false;
        return;
    }

    // Asking for the present state does nothing, so a unit hit again while it is firing does not
    // restart its shot.
    if (_state == currentUnitState) return;
    currentUnitState = _state;
    // A struck unit takes the shoot state but fires nothing: it is not counted, makes no sound and
    // passes no shot on. Update still carries it to the end state.
    if (_state != unitCicleState::shoot || isLeiJi) return;

    Show(objMovLightAni, false);
    Show(objMovJH, false);
    Show(objZD, false);
    Show(objZDCiJi, false);
    isLight = false;
    Show(imageHui, false);

    // Only counted units count as fired, each once: a perfect clear compares this with the
    // counted total, so a hit teleport, a stone slot or a restart must not move it.
    GameController& gc = GameController::GetInstance();
    if (createID != 0 && !IsTeleportCode(createID) && !isCountedFired) {
        gc.gameDestroySignNum += 1;
        isCountedFired = true;
    }
    if (imageID != kKindCore) game->SetLianji(imageID, GetNode().LocalPosition());

    Show(imgShadow, false);
    Show(imAn, false);
    HideFuzhu();
    // Starts the one-second clock by which Update ends the shoot state.
    shootTime = 0.0f;
    game->ResetShootWaitTime();

    if (imageID == kKindStone) {
        AudioManager::PlayEffect(AudioManager::SoundStoneClickHit);
        PlayClipNoRewind(aniBall0, "Ball-ShiTou-Dianji");
        Invoke("StoneXianZhi", 1.0f, [this] { StoneXianZhi(); });
    } else if (!IsTargetKind(imageID)) {
        // Linked units drop their glow and burst before CreateShootBullet moves the node to the
        // portal, so CreateChuan gets the position the unit held until now.
        if (createID >= 100 && createID <= 999) {
            for (int c = 1; c <= 4; ++c) Show(GlowOf(c), false);
            game->CreateChuan(createID, GetNode().WorldPosition());
            game->PlayChuanJin(createID);
            AudioManager::PlayEffect(AudioManager::SoundChuanBoom);
        }
        CreateShootBullet();
        // The pattern's cells are hit 0.36 s after the unit fires, which gives the chain its pace.
        // Target kinds and stones do not come this way and pass nothing on.
        Invoke("ShootOtherBall", 0.36f, [this] { ShootOtherBall(); });
    }

    PlayAniPar();
    PlayerSound();

    if (imageID > kKindStone) game->CreateYinfu(GetNode().WorldPosition(), imageID);
}

// Switches activation on or off. Switching on spreads along the pattern, while switching off
// touches this unit alone; a call that changes nothing returns at once.
void UnitCicle::SetJH(bool _jh, int /*_type*/) {
    if (isJH == _jh) return;
    Game* game = Game::instance;
    GameController& gc = GameController::GetInstance();

    if (_jh) {
        if (isLeiJi) return;
        jhTimes += 1;
        // On the first reach jhTimes is 1 and a locked unit stays dark. On the second it is 2, and
        // the unit lights although the lock still holds.
        if (jhTimes <= 1 && isLock) return;  // a locked unit lights on the second reach
        isJH = true;
        gc.gameCurrentJHNum += 1;
        if (HasGreyCover(imageID)) SetHui(CoverFade::Clearing);
        // isJH has to be true before this call. If the pattern leads round in a loop back to this
        // unit, the test at the top then ends the spread.
        RefushAroundJH(true);
        isLight = false;
        Show(objMovLightAni, false);
        cl::Node* effect = imageID == kKindCore ? objZD : imageID == kKindSecondary ? objZDCiJi : nullptr;
        if (effect && !effect->ActiveSelf()) {
            // Marks the change as already shown, so ResetOldAndPlayMov finds no difference and
            // adds no second effect or cue for it.
            isJhOld = true;
            effect->SetActive(true);
            RestartParticles(effect);
            PlayClip(ClipOf(effect), imageID == kKindCore ? "QieHuan-ZD" : "ZTQH-ZD");
        }
    } else {
        jhTimes = 0;
        isJH = false;
        if (HasGreyCover(imageID)) SetHui(CoverFade::Greying);
        isLight = false;
        Show(objMovLightAni, false);
    }
    if (game) game->HoldActivationCue();
}

void UnitCicle::SetHui(CoverFade _huiState) {
    if (!HasGreyCover(imageID)) return;
    // Asking for the fade already under way does not restart it, but a repeated Clearing hides the
    // cover at once.
    if (_huiState == huiState) {
        if (_huiState == CoverFade::Clearing) Show(imageHui, false);
        return;
    }
    huiState = _huiState;
    // The cover has to be visible for the whole fade to grey. When clearing, it stays switched on
    // and only its alpha falls to 0.
    if (huiState == CoverFade::Greying) Show(imageHui, true);
}

void UnitCicle::UpdateHui() {
    if (!HasGreyCover(imageID) || huiState == CoverFade::None) return;
    // The step is per frame, not per second. From 0, frame 17 reaches 255, and frame 18 passes it,
    // is clamped back and ends the fade.
    alp += huiState == CoverFade::Clearing ? -15.0f : 15.0f;
    if (alp < 0.0f) {
        alp = 0.0f;
        huiState = CoverFade::None;
    } else if (alp > 255.0f) {
        alp = 255.0f;
        huiState = CoverFade::None;
    }
    if (imageHui) imageHui->color = cl::Color{1.0f, 1.0f, 1.0f, alp / 255.0f};
}

// The argument is ignored: either value switches the light flag off.
void UnitCicle::SetLignt(bool /*_light*/) { isLight = false; }

void UnitCicle::ResetActivation() {
    SetJH(false, 0);
    SetLignt(false);
    // Needed besides SetJH, which returns early for an inactive unit. A locked unit reached once
    // is inactive with jhTimes at 1, and would otherwise light on the next first reach.
    jhTimes = 0;
}

// ---------------------------------------------------------------- chain

void UnitCicle::Origin(int& outLine, int& outRow) const {
    outLine = line;
    outRow = row;
    // A linked unit fires from the portal of its colour instead of its own cell. InitChuanSong
    // stores that cell, so the portal has to be set up before the pattern is walked.
    if (const int c = LinkedColour(createID)) {
        GameController& gc = GameController::GetInstance();
        outLine = gc.TeleportLine(c);
        outRow = gc.TeleportRow(c);
    }
}

namespace {

// Hands every target cell of the unit's pattern, from its fire origin, to `visit` with the source
// pair the board expects: the origin for a two-cell step, (0, 0) for an adjacent one. The random
// launcher lights its aim instead; kinds without a pattern reach nothing.
template <class Visit>
void VisitTargets(const UnitCicle& unit, Game& game, Visit visit) {
    if (unit.ImageID() == kKindLauncher) {
        game.SetLight(unit.ChildPosition());
        return;
    }
    if (!IsTurnableKind(unit.ImageID())) return;
    int originLine = 0, originRow = 0;
    unit.Origin(originLine, originRow);
    ForEachTarget(unit.ImageID(), unit.RotateState(), originLine, originRow, [&](int line, int row, const FireTarget& t) {
        visit(line, row, t.two ? originLine : 0, t.two ? originRow : 0);
    });
}

}  // namespace

void UnitCicle::RefushAroundJH(bool _jh) {
    Game* game = Game::instance;
    if (!game) return;
    VisitTargets(*this, *game, [&](int line, int row, int v0, int v1) { game->RefushJH(line, row, _jh, v0, v1); });
}

// Walks the same cells as RefushAroundJH, so what activation lights is what the shot reaches.
// State and origin are read when this runs, not when the unit was fired.
void UnitCicle::ShootOtherBall() {
    Game* game = Game::instance;
    if (!game) return;
    VisitTargets(*this, *game, [&](int line, int row, int v0, int v1) { game->RefushBallState(line, row, v0, v1); });
}

void UnitCicle::CreateShootBullet() {
    if (LinkedColour(createID)) {
        int tl = 0, tr = 0;
        Origin(tl, tr);
        // The linked unit's node jumps to its portal's cell. A row gives x and a line gives y, so
        // the arguments look swapped. ResetBasePosition brings the node home.
        GetNode().SetLocalPosition(cl::Vec3{CellX(tr), CellY(tl), 0.0f});
    }
    if (imageID == kKindLauncher) {
        if (Game* game = Game::instance) game->ShootRandom(GetNode().LocalPosition());
    }
}

void UnitCicle::ResetOldAndPlayMov() {
    // isJhOld is the activation last shown. Effects and cues follow only when it differs from
    // isJH, so several switches between two calls count as one change or none.
    if (isJH == isJhOld || imageID <= kKindStone) return;
    isJhOld = isJH;
    Game* game = Game::instance;
    if (!isJH) {
        // Activation that has gone away clears the standing effect of the core or secondary
        // target, or stops the launcher's aim, and adds no cue.
        if (imageID == kKindCore) Show(objZD, false);
        if (imageID == kKindSecondary) Show(objZDCiJi, false);
        if (imageID == kKindLauncher && game) game->StopAim();
        return;
    }
    Show(objMovJH, true);
    RestartParticles(objMovJH);
    // The cue weight grows with the kind: 100000 for the core, 1000 for a secondary target and 1
    // for the rest.
    if (game) game->AddActivationCue(imageID == kKindCore ? 100000.0f : imageID == kKindSecondary ? 1000.0f : 1.0f);
}

// ---------------------------------------------------------------- looks

bool UnitCicle::IsDiagonalAngle() const { return std::abs(rotateNowAngel) % 10 != 0; }

cl::ClipPlayer* UnitCicle::AniBall(int kind) const {
    return (kind >= 0 && kind < kKindCount) ? this->*kAniBall[kind] : nullptr;
}

// Gives null for a kind outside the table, which the particle helpers skip.
cl::Node* UnitCicle::ParBall(int kind) const { return (kind >= 0 && kind < kKindCount) ? this->*kParBall[kind] : nullptr; }

// These accessors return the field itself and do not check the index. Entry 0 of the colour and
// aid tables is a null member pointer, so colours have to be 1 to 4 and aid kinds 1 to 15.
cl::Node*& UnitCicle::GlowOf(int colour) { return this->*kGlow[colour]; }
cl::Node*& UnitCicle::MarkOf(int colour) { return this->*kMark[colour]; }
cl::Node*& UnitCicle::PortalOf(int colour) { return this->*kPortal[colour]; }
cl::Node*& UnitCicle::MarkSparksOf(int colour) { return this->*kJin[colour]; }
cl::Node*& UnitCicle::PortalSparksOf(int colour) { return this->*kJinPortal[colour]; }
cl::ClipPlayer*& UnitCicle::AniBallOf(int kind) { return this->*kAniBall[kind]; }
cl::Node*& UnitCicle::ParBallOf(int kind) { return this->*kParBall[kind]; }
cl::Node*& UnitCicle::AidOf(int kind) { return this->*kParfBall[kind]; }

cl::Node* UnitCicle::BurstParticles() const {
    // An angle counts as diagonal when it is no multiple of ten: −45 and −135 leave 5, while −90
    // leaves 0. The three kinds below have a second burst for that case.
    const bool diagonal = IsDiagonalAngle();
    switch (imageID) {
    case kKindLine: return diagonal ? parBall5X : parBall5;
    case kKindLongLine: return diagonal ? parBall6X : parBall6;
    case kKindCross: return diagonal ? parBall15X : parBall15;
    default: return ParBall(imageID);
    }
}

void UnitCicle::PlayAniPar() {
    if (imageID <= kKindStone) return;  // teleports; a stone plays its own hit
    if (imageID == kKindCore) {
        PlayClipNoRewind(aniBall18, "HeXinZD-BaoZha");
        RestartParticles(parBall18);
        // The core's burst takes the stones with it, and the return keeps the general burst below
        // from playing as well.
        if (Game* game = Game::instance) game->DestroyStone();
        return;
    }
    PlayClipNoRewind(AniBall(imageID), kBurstClip[imageID]);
    RestartParticles(BurstParticles());
}

void UnitCicle::PlayerSound() {
    if (imageID <= kKindStone) return;
    const int type = GameController::GetInstance().SoundType;
    // A sound type outside the table falls back to base 0. With type 1, a unit of kind 5 plays 27
    // + 3 = 30.
    const int base = (type >= 0 && type < 4) ? kSoundBase[type] : 0;
    if (imageID == kKindSecondary) {
        AudioManager::PlayEffect(AudioManager::SoundEnd2Boom);
        return;
    }
    AudioManager::PlayEffect(base + kFireSoundStep[imageID]);
    if (imageID == kKindCore) {
        AudioManager::PlayEffect(AudioManager::SoundBigo);
        if (Game* game = Game::instance) game->SetWanMeiMov(false);
    }
}

// Back to the cell the unit was set up in. Restored in board coordinates, not as the world
// position of the set-up: the launch zooms the board while this runs.
void UnitCicle::ResetBasePosition() {
    GetNode().SetLocalPosition(cl::Vec3{CellX(row), CellY(line), 0.0f});
}

void UnitCicle::PlayAnimationWrong() {
    Show(aniWrong, true);
    PlayClip(ClipOf(aniWrong), "CuoWuTiShi-KaiShi");
    // The opening clip gets a second before the closing one plays. The node itself stays switched
    // on until the next InitData hides it.
    Invoke("HideAnimationWrong", 1.0f, [this] { HideAnimationWrong(); });
}

void UnitCicle::HideAnimationWrong() { PlayClip(ClipOf(aniWrong), "CuoWuTiShi-JieShu"); }

// ---------------------------------------------------------------- hazard marks

void UnitCicle::SetLeiJi(bool _value) {
    // Only kinds with a grey cover can be struck. The struck count moves on each call without a
    // look at the former value, so calls with true and false have to alternate for a unit.
    if (!HasGreyCover(imageID)) return;
    Game* game = Game::instance;
    isLeiJi = _value;
    Show(imageLei, _value);
    cl::Node* mark = objLei[imageID - 1];
    if (_value && imageLei) {
        // The bolt badge stands upright above the elf, whichever way the elf is turned (a struck
        // elf does not turn until it is repaired).
        const float a = -GetNode().RotationZ() * cl::DegToRad;
        // Offsets are in the turned unit's own frame. For a unit at −90, a is 90 degrees and the
        // offset is (−64, 0), which the unit's rotation carries to 64 straight above its centre.
        imageLei->SetLocalPosition(cl::Vec3{-kLeiMarkLift * std::sin(a), kLeiMarkLift * std::cos(a), 0.0f});
        imageLei->SetWorldRotationZ(0.0f);
    }
    if (_value) {
        Show(mark, true);
        PlayClip(ClipOf(mark), "Ball-LeiJi");
        if (game) game->CountStruck(+1);
        // A struck unit goes dark. Repair lights only a unit that was active from the start, and
        // isLeiJi is already false by then, as SetJH refuses a struck unit.
        SetJH(false);
    } else {
        Show(mark, false);
        if (game) game->CountStruck(-1);
        SetBuffCicleHide();
        if (isFirst) SetJH(true);
    }
}

void UnitCicle::SetBuffCicleHide() {
    stateCicle = RingState::Hidden;
    Show(imageBuffCicle, false);
}

void UnitCicle::SetBuffCicleShow() {
    // Also leads back from Selected to Shown, restarting the unselected clip. The state is
    // recorded even when the ring node is missing.
    if (stateCicle == RingState::Shown) return;
    stateCicle = RingState::Shown;
    if (!imageBuffCicle) return;
    imageBuffCicle->SetLocalScale(cl::Vec3{1.0f, 1.0f, 1.0f});
    imageBuffCicle->SetActive(true);
    PlayClip(ClipOf(imageBuffCicle), "daoju-weixuanzhong");
}

void UnitCicle::SetBuffCicleShowYellow() {
    // Only a ring in the Shown state can be selected; a hidden one, or one already selected, is
    // left alone.
    if (stateCicle != RingState::Shown) return;
    PlayClip(ClipOf(imageBuffCicle), "daoju-xuanzhong");
    stateCicle = RingState::Selected;
}

void UnitCicle::StoneShowDelay() { Invoke("StoneShow", 0.2f, [this] { StoneShow(); }); }

void UnitCicle::StoneShow() {
    // The scale is set before the node is switched on, so the stone appears small and grows to
    // full size in 0.5 s.
    GetNode().SetLocalScale(cl::Vec3{0.1f, 0.1f, 1.0f});
    Tweens().Scale(GetNode(), 1.0f, 0.5f);
    Show(imgShadow, true);
    Show(imAn, true);
    GetNode().SetActive(true);
    Show(parBall0, false);
    PlayClip(aniBall0, "Ball-ShiTou-XianZhi");
}

void UnitCicle::StoneXianZhi() {
    // This also runs from a timer, and by then InitData may have given the unit another kind,
    // which must not get the stone's idle clip.
    if (imageID == kKindStone) StoneXianZhi2();
}

void UnitCicle::StoneXianZhi2() { PlayClipNoRewind(aniBall0, "Ball-ShiTou-XianZhi"); }

void UnitCicle::StoneHaiPa() { PlayClipNoRewind(aniBall0, "Ball-ShiTou-haipa"); }

void UnitCicle::Stone() {
    if (parBall0) {
        // The burst is turned along the line between the stone and the core's position, which
        // InitBaseData stored when the core was set up.
        const float angle = Tools::GetForRotation(GetNode().LocalPosition(), GameController::GetInstance().targetPosition);
        parBall0->SetRotationZ(angle);
    }
    Show(imgShadow, false);
    Show(imAn, false);
    PlayClipNoRewind(aniBall0, "Ball-ShiTou-BaoZha");
    Show(parBall0, true);
    RestartParticles(parBall0);
    // Leaves the burst three seconds to play before the whole node is switched off.
    Invoke("StoneHide", 3.0f, [this] { StoneHide(); });
}

void UnitCicle::StoneHide() { GetNode().SetActive(false); }

// ---------------------------------------------------------------- teleport looks

void UnitCicle::InitChuanSong(int _idChuan) {
    Show(imageSign, false);
    // Clears the looks of all four colours first, since the unit may have been set up in another
    // colour before.
    for (int c = 1; c <= 4; ++c) {
        Show(GlowOf(c), false);
        Show(MarkOf(c), false);
        Show(PortalOf(c), false);
    }
    // A colour outside 1 to 4 leaves the portal without looks and stores no cell.
    if (_idChuan < 1 || _idChuan > 4) return;
    const int c = _idChuan;
    Show(GlowOf(c), true);
    Show(MarkSparksOf(c), false);
    StopParticles(PortalSparksOf(c));
    GameController& gc = GameController::GetInstance();
    // This is the cell that Origin hands to linked units of the colour as the starting point of
    // their pattern.
    gc.TeleportLine(c) = line;
    gc.TeleportRow(c) = row;
    Show(PortalOf(c), true);
}

void UnitCicle::InitFuZhu(int _imageID) {
    HideFuzhu();
    // Linked units, from createID 100 up, get no aid hint here, whatever fuzhuState says.
    if (GameController::GetInstance().fuzhuState == 1 && createID < 100) ShowChuanFuZhu(_imageID);
}

void UnitCicle::ShowChuanFuZhu(int _imageID) {
    if (_imageID == kKindLine || _imageID == kKindLongLine) {
        cl::Node* plain = _imageID == kKindLine ? parfBall5 : parfBall6;
        cl::Node* diagonal = _imageID == kKindLine ? parfBall5X : parfBall6X;
        const bool diag = IsDiagonalAngle();
        Show(diagonal, diag);
        Show(plain, !diag);
    } else if (IsTurnableKind(_imageID)) {
        Show(AidOf(_imageID), true);
    }
}

void UnitCicle::HideFuzhu() {
    // Starts at 1 because entry 0 of the aid table is a null member pointer. The three diagonal
    // aids lie outside the table and are hidden one by one.
    for (int k = 1; k <= 15; ++k) Show(AidOf(k), false);
    Show(parfBall5X, false);
    Show(parfBall6X, false);
    Show(parfBall15X, false);
}

void UnitCicle::ResetChuan() {
    if (const int c = LinkedColour(createID)) {
        cl::Node* mark = MarkOf(c);
        // Takes back the pulse of AfterTurn: 1.2 × (1 / 1.2) is 1.
        Tools::ScaleParticleSystem(mark, 1.0f / 1.2f);
        // The shared scaling leaves the mark itself at the last factor; the pulse is over.
        if (mark) mark->SetLocalScale(cl::Vec3{1.0f, 1.0f, 1.0f});
    }
}

// ---------------------------------------------------------------- every frame

void UnitCicle::Update(float dt) {
    Game* game = Game::instance;
    // A pause freezes shootTime, the stone's tap delay and the cover fade, which all go on from
    // where they stood.
    if (!game || game->CurrentGameState() == GameState::GamePause) return;

    switch (currentUnitState) {
    case unitCicleState::end:
        // Called on each unpaused frame the core spends in the end state, not just once.
        if (imageID == kKindCore) game->CoreHit();
        break;
    case unitCicleState::shoot:
        shootTime += dt;
        if (shootTime >= 1.0f) {
            // Cleared before the state change. If SetUnitState refuses because IsHitHeXinSign
            // holds, the unit stays in shoot and asks again a second later.
            shootTime = 0.0f;
            SetUnitState(unitCicleState::end);
        }
        if (imageID == kKindCore && shootTime > 0.1f) game->startZhen();
        break;
    case unitCicleState::wait: {
        // The shadow and base are children of the turning node, so they are set upright again on
        // each waiting frame, also during the 0.1 s turn.
        if (imgShadow) imgShadow->SetWorldRotationZ(0.0f);
        if (imAn) imAn->SetWorldRotationZ(0.0f);
        if (gameObjectLock && isLock) gameObjectLock->SetWorldRotationZ(0.0f);
        if (imageID == kKindStone && stoneClickTime > 0.0f) stoneClickTime = std::max(0.0f, stoneClickTime - dt);
        // While the launcher picks its aim, the cover of the unit it points at is lifted and the
        // other inactive ones stay grey. RandomIndex counts from 0 and index from 1.
        if (!isJH && imageID > kKindStone && game->IsRondom()) {
            if (index == game->RandomIndex() + 1) Show(imageHui, false);
            else if (imageID <= kKindLauncher) Show(imageHui, true);
        }
        UpdateHui();
        // While objWanMeiMov shows and the board waits, the unit follows objMoveBD: its place is
        // the set-up position plus that node's world position. Stones and target kinds stay where
        // they are.
        if (imageID != kKindStone && !IsTargetKind(imageID) && IsShown(game->objWanMeiMov) &&
            game->CurrentGameState() == GameState::GameWait && game->objMoveBD) {
            GetNode().SetWorldPosition(basePosition + game->objMoveBD->WorldPosition());
        }
        break;
    }
    default:
        break;
    }
}

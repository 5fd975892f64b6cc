// Win help: a paid hint that points a hand at the next unit to turn (or at the launch button once
// every listed unit is right), and the attention blink around the win-help button.
#include "board/Game.h"

#include <algorithm>
#include <string>

#include "board/GameController.h"
#include "bridges/AndroidADAPI.h"
#include "board/UnitCicle.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "store/LocalData.h"

namespace {

// Where the hand's fingertip sits relative to what it points at.
constexpr cl::Vec3 kHandAtUnit{130.0f, -90.0f, 0.0f};
// The launch button sits at the bottom edge of our layout, so the hand turns to point down at it
// from above its right rim and stays on screen.
constexpr cl::Vec3 kHandAtLaunch{70.0f, 70.0f, 0.0f};
constexpr float kHandTurnAtLaunch = 90.0f;
constexpr float kHintSeconds = 3.0f;
constexpr float kNoTimeout = -10.0f;

} // namespace

void Game::ShowHelpNum(int count) {
    if (cl::Text* t = textHelpNum->GetText()) t->SetText(count <= 0 ? std::string() : std::to_string(count));
    textHelpNumBack->SetActive(count > 0);
}

// ---------------------------------------------------------------- the button

void Game::clickWin() {
    // Level 3's guide points here: it goes, mask and all.
    HideGuidHard();
    objHintAni->SetActive(false);
    objHintRing->SetActive(false);
    LocalData& ld = LocalData::GetInstance();
    if (ld.ItemCount(Item::WinHelp) <= 0) {
        ShowHelpNum(0);
        // Its reward starts the hint (RewardWinHelp).
        if (AndroidADAPI* ads = AndroidADAPI::GetInstance()) ads->ShowRewardAd("4");
    } else {
        ld.ItemCount(Item::WinHelp) -= 1;
        ShowHelpNum(ld.ItemCount(Item::WinHelp));
        ld.SaveLocalData();
        GuidShow();
    }
    imageHelpAD->SetActive(ld.ItemCount(Item::WinHelp) <= 0);
}

void Game::RewardWinHelp() {
    const bool asked = RunInPlay() && currentGameState == GameState::GameWait &&
                       GameController::GetInstance().curModel == 0 && buttonWinHelp->ActiveInHierarchy() &&
                       !GameController::GetInstance().GetWinHelp();
    if (asked) {
        GuidShow();
        return;
    }
    KeepItem(Item::WinHelp);
    // The board still shown keeps its count and advert badge right.
    const int count = LocalData::GetInstance().ItemCount(Item::WinHelp);
    ShowHelpNum(count);
    imageHelpAD->SetActive(count <= 0);
}

void Game::HintSolved() {
    timeGuid = 0.0f;
    isGuidShow = false;
    GameController::GetInstance().SetWinHelp(false, 1);
}

void Game::GuidShow() {
    timeGuid = 0.0f;
    isGuidShow = true;
    GameController::GetInstance().SetWinHelp(true, 1);
    objHintRing->SetActive(false);
    timeItemGuidShow = kHintSeconds;
}

// ---------------------------------------------------------------- per frame

void Game::UpdateWinHelp(float dt) {
    if (timeItemGuidShow != kNoTimeout) {
        timeItemGuidShow -= dt;
        if (timeItemGuidShow <= 0.0f) {
            GameController::GetInstance().SetWinHelp(false, 1);
            timeItemGuidShow = kNoTimeout;
        }
    }
    if (isGuidShow || isGuidUse) return;
    // The blink points at the win-help button, so it waits while the button is hidden.
    if (!buttonWinHelp->ActiveSelf()) return;
    timeGuid += dt;
    if (timeGuid > 5.0f && timeGuid < 8.0f) {
        if (!objHintAni->ActiveSelf()) {
            objHintRing->SetActive(false);   // the ring follows 0.3 s later
            objHintAni->SetActive(true);
            Invoke("ShowZhiyinAniCicle", 0.3f, [this] { ShowZhiyinAniCicle(); });
            if (auto* p = objHintAni->GetBehaviourInChildren<cl::Particles>()) p->Restart();
        }
    } else if (timeGuid > 8.0f) {
        ResetGuidShow();
    }
}

void Game::ShowZhiyinAniCicle() { objHintRing->SetActive(true); }

// ---------------------------------------------------------------- the hint (run state)

void GameController::SetWinHelp(bool value, int type) {
    Game* game = Game::instance;
    if (value && !winHelp) {
        if (type == 0 && game) game->buttonWinHelp->SetActive(false);
        if (game) game->winHelpHand->SetActive(true);
        winHelp = true;
        winHelpCurStep = -1;
        AddWinHelpStep(HintStep::Next);
    } else {
        winHelp = false;
        winHelpCurStep = 0;
        if (game) {
            game->winHelpHand->SetActive(false);
            game->winHelpMask->SetActive(false);
        }
    }
}

void GameController::AddWinHelpStep(HintStep type) {
    Game* game = Game::instance;
    if (!game) return;
    if (type == HintStep::Solved) {
        game->HintSolved();
        return;
    }
    const int length = static_cast<int>(game->WinArrary().size());
    winHelpCurStep += 1;
    // Units already in their solution state are skipped.
    while (winHelpCurStep < length && game->GetWinCurRight(game->WinArrary()[static_cast<std::size_t>(winHelpCurStep)]))
        winHelpCurStep += 1;
    if (winHelpCurStep < length) {
        RefureshPosition();
        return;
    }
    winHelpCurStep = length;
    {
        game->winHelpHand->SetLocalPosition(game->buttonShoot->LocalPosition() + kHandAtLaunch);
        game->winHelpHand->SetRotationZ(kHandTurnAtLaunch);
        if (auto* clips = game->winHelpHand->GetBehaviour<cl::ClipPlayer>()) clips->Play("winhelp_hand");
    }
}

void GameController::RefureshPosition() {
    Game* game = Game::instance;
    if (!game) return;
    const int length = static_cast<int>(game->WinArrary().size());
    if (winHelpCurStep < 0 || winHelpCurStep >= length) return;
    const cl::Vec3 target = game->GetPositionOfSign(game->WinArrary()[static_cast<std::size_t>(winHelpCurStep)]);
    if (game->winHelpMask) {
        game->winHelpMask->SetLocalPosition(target);
        game->winHelpMask->SetActive(true);
    }
    if (game->ainWinHelpRect) {
        game->ainWinHelpRect->Rewind("ZheZhaoJinRu");
        game->ainWinHelpRect->Play("ZheZhaoJinRu");
    }
    if (game->winHelpHand) {
        game->winHelpHand->SetLocalPosition(target + kHandAtUnit);
        game->winHelpHand->SetRotationZ(0.0f);
        if (auto* clips = game->winHelpHand->GetBehaviour<cl::ClipPlayer>()) clips->Play("winhelp_hand");
    }
}

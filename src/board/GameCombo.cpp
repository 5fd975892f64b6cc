// Combo labels and the perfect display: it fades in (with its own music and the board's sway) as
// soon as the planned activation reaches every counted unit, and fades out when it stops doing so.
#include "board/Game.h"

#include "board/GameController.h"
#include "board/PrefabComb.h"
#include "board/UnitCicle.h"
#include "bridges/AudioManager.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"

namespace {

constexpr float kFadeInStep = 0.03f;    // per frame
constexpr float kFadeOutStep = 0.1f;    // per frame
constexpr float kAlphaEpsilon = 1e-4f;  // absorbs float drift of the per-frame steps

} // namespace

void Game::SetLianji(int kind, cl::Vec3 localPosition) {
    (void)kind;
    lianjiNum += 1;
    if (lianjiNum < 3) return;
    PrefabComb& comb = PrefabComb::Create(*parentLianji);
    comb.GetNode().SetLocalScale(1.0f);
    comb.InitData(lianjiNum, localPosition);
}

// The labels time themselves; nothing to advance here.
void Game::updateLianji(float dt) { (void)dt; }

bool Game::WanMeiShown() const { return objWanMeiMov->ActiveSelf() && stateWM != FadeState::FadingOut; }

void Game::SetWanMeiMov(bool show) {
    // A display that is fading out counts as off, so that coverage restored during the fade
    // brings it back instead of letting it vanish over a perfect board.
    if (WanMeiShown() == show) return;
    objWanMeiMov->SetActive(true);
    StoneXianZhi();
    AudioManager* audio = AudioManager::GetInstance();
    const bool waiting = currentGameState == GameState::GameWait;
    if (show) {
        Invoke("StoneHaiPa", 0.1f, [this] { StoneHaiPa(); });
        alphaWM = 0.0f;
        stateWM = FadeState::FadingIn;
        if (waiting) {
            if (audio) audio->PlayMusic(AudioManager::MusicGameWM);
            objMoveBDClips->Play("Dance-Ball");
        }
    } else {
        alphaWM = 1.0f;
        stateWM = FadeState::FadingOut;
        if (waiting) {
            if (audio) audio->PlayMusic(AudioManager::MusicGame0);
            objMoveBDClips->Stop();
            objMoveBD->SetLocalPosition(cl::Vec3{});
        }
    }
    for (cl::Node* layer : wm) layer->color = cl::Color{1.0f, 1.0f, 1.0f, alphaWM};
}

void Game::UpdateWMMov(float dt) {
    (void)dt;   // the fades step per frame
    if (stateWM == FadeState::FadingIn) {
        alphaWM += kFadeInStep;
        if (alphaWM >= 1.0f - kAlphaEpsilon) {
            alphaWM = 1.0f;
            stateWM = FadeState::Steady;
        }
    } else if (stateWM == FadeState::FadingOut) {
        alphaWM -= kFadeOutStep;
        if (alphaWM <= kAlphaEpsilon) {
            alphaWM = 0.0f;
            stateWM = FadeState::Steady;
            objWanMeiMov->SetActive(false);
        }
    } else {
        return;
    }
    for (cl::Node* layer : wm) layer->color = cl::Color{1.0f, 1.0f, 1.0f, alphaWM};
}

// Stone looks follow the perfect display while the board waits: idle, then scared.
void Game::StoneXianZhi() {
    if (currentGameState != GameState::GameWait) return;
    for (int i = 0; i < UnitCount(); ++i) {
        UnitCicle* u = UnitAtChild(i);
        if (u && u->ImageID() == kKindStone && u->CurrentUnitState() == unitCicleState::wait) u->StoneXianZhi();
    }
}

void Game::StoneHaiPa() {
    if (currentGameState != GameState::GameWait) return;
    for (int i = 0; i < UnitCount(); ++i) {
        UnitCicle* u = UnitAtChild(i);
        if (u && u->ImageID() == kKindStone && u->CurrentUnitState() == unitCicleState::wait) u->StoneHaiPa();
    }
}

/*
 * Runs the launch button: a press charges it with clips, sound and, when pcNum is 1, a zoom of the
 * board; letting go on it launches, and sliding off cancels. Awake ties the pointer events to the
 * OnClick handlers, and Update counts the hold and launches by itself after three seconds. Both
 * ways go through Launch and Shoot, which moves the game from GameWait to GameShoot. isDown ties
 * the steps together: set by an accepted press, cleared by the launch or the exit.
 */
#include "board/ButtonStart.h"

#include "board/Game.h"
#include "board/GameController.h"
#include "board/Guides.h"
#include "board/ShootSign.h"
#include "bridges/AudioManager.h"
#include "platform/ClipPlayer.h"
#include "platform/Host.h"
#include "platform/Particles.h"
#include "platform/Services.h"
#include "platform/Wiring.h"
#include "store/LocalData.h"

namespace {

void StopSound(int id)
{
    if (auto* a = AudioManager::GetInstance()) a->StopSound(id);
}

// Rewind, stop everything, play the clip alone.
void Restart(cl::ClipPlayer* clips, const char* name)
{
    if (!clips) return;
    clips->Rewind(name);
    clips->Stop();
    clips->Play(name);
}

// False without a Game as well, so a handler that passed this test may use Game::instance
// directly.
bool BoardWaits()
{
    Game* g = Game::instance;
    return g && g->CurrentGameState() == GameState::GameWait;
}

// The board zoom scales the current background effect's particles (not on background 1).
void ScaleBackgroundParticles(float factor)
{
    Game* g = Game::instance;
    if (!g || g->MapImdex() == 1) return;
    cl::Node* effect = g->effectBack[static_cast<std::size_t>(g->MapImdex())];
    if (!effect) return;
    std::vector<cl::Particles*> systems;
    effect->GetBehavioursInChildren<cl::Particles>(systems);
    for (cl::Particles* p : systems) {
        // The values are multiplied in place with no base kept, so every enlargement needs its
        // matching reduction: a size of 2 goes to 3 at 1.5 and back to about 2 at 0.6666667.
        p->startSize *= factor;
        p->startSpeed *= factor;
        p->startRotation *= factor;
    }
}

} // namespace

void ButtonStart::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("ButtonStart");
    check.Need(aniButtonStart, "aniButtonStart");
    check.Need(buttonLook, "buttonLook");
    check.Need(parButtonStart, "parButtonStart");
    check.Need(parLine, "parLine");
    check.Need(aniBlack, "aniBlack");
    check.Need(objBlack, "objBlack");
}

void ButtonStart::Awake()
{
    cl::PointerTarget* target = GetNode().GetPointerTarget();
    // A node without a pointer target gets one of 260 by 260, as the handlers need something to
    // hang on.
    if (!target) target = &GetNode().AddPointerTarget({260.0f, 260.0f});
    target->onPointerDown = [this](const cl::PointerEvent&) { OnClickDown(&GetNode()); };
    target->onPointerUp = [this](const cl::PointerEvent&) { OnClickUp(&GetNode()); };
    target->onPointerEnter = [this](const cl::PointerEvent&) { OnClickEnter(&GetNode()); };
    target->onPointerExit = [this](const cl::PointerEvent&) { OnClickExit(&GetNode()); };
}

void ButtonStart::Start()
{
    aniButtonStart->Play("KaiShi-XianZhi-1");
}

// True while the first-play tutorial is at a step other than the launch; presses and releases are
// then ignored.
bool ButtonStart::GetIsNewGuid() const
{
    return Game::FirstPlayTutorial() && !Guides::IsLaunchStep(LocalData::GetInstance().guidCurrentStep);
}

// Puts the button back to rest. downTime is not touched, because each accepted press zeroes it.
void ButtonStart::InitData()
{
    isDown = false;
    isUp = true;
    isExit = false;
    isEnter = false;
    buttonLook->SetLocalScale(1.0f);
    {
        aniButtonStart->Stop();
        aniButtonStart->Play("KaiShi-XianZhi-1");
    }
    parButtonStart->Stop();
    parLine->SetActive(false);
    objBlack->SetActive(false);
    timeClick = 0.0f;
}

void ButtonStart::OnClickDown(cl::Node* go)
{
    (void)go;
    if (GetIsNewGuid() || !BoardWaits()) return;
    const GameController& gc = GameController::GetInstance();
    Game* g = Game::instance;
    // A running hint must be played out first: with three steps, step 2 still refuses the press
    // and step 3 lets it through.
    if (gc.winHelp && gc.winHelpCurStep < static_cast<int>(g->WinArrary().size())) return;

    AudioManager::PlayEffect(AudioManager::SoundButtonStartHandler);
    isDown = true;
    isUp = false;
    // Set here too, so a release counts even if no enter event came before the press.
    isEnter = true;
    objBlack->SetActive(true);
    parLine->SetActive(true);
    Restart(aniBlack, "KSYY-XL-Dianji");
    Restart(aniButtonStart, "KAISHI-DianJi-1");
    downTime = 0.0f;
    AudioManager::PlayEffect(AudioManager::SoundButtonStartDowning);
    if (pcNum == 1) {
        if (g->boardClips) g->boardClips->Play("GameScale");
        ScaleBackgroundParticles(1.5f);
    }
    Invoke("ChangeAnZhu", 0.1f, [this] { ChangeAnZhu(); });
}

void ButtonStart::ChangeAnZhu()
{
    // The press may have ended within the 0.1 s delay; restarting then would cut off the launch or
    // exit clip.
    if (isDown) Restart(aniButtonStart, "KAISHI-DianJi-1");
}

void ButtonStart::Update(float dt)
{
    if (!isDown) return;
    if (isEnter && GameController::GetInstance().stateZhen == 1 && !isExit) {
        timeClick += dt;
        // Vibrates about every half second of holding; time beyond the half second is dropped, so
        // 0.51 starts again from 0.
        if (timeClick >= 0.5f) {
            if (cl::Host* host = GetServices().host) host->Vibrate();
            timeClick = 0.0f;
        }
    }
    downTime += dt;
    // Shoot clears isDown, which stops this count and makes the later release of the button do
    // nothing.
    if (downTime > 3.0f) {
        downTime = 0.0f;
        Launch();
    }
}

void ButtonStart::OnClickUp(cl::Node* go)
{
    (void)go;
    if (GetIsNewGuid() || !BoardWaits()) return;
    // After sliding off, isDown is already false, so a release elsewhere does not launch.
    if (!isDown || !isEnter) return;
    Launch();
}

void ButtonStart::Launch()
{
    Shoot();
    // No guide stays over a running chain.
    if (Game* g = Game::instance) {
        g->HideGuid();
        g->HideGuidHard();
    }
    parLine->SetActive(false);
    objBlack->SetActive(false);
    if (auto* a = AudioManager::GetInstance()) a->PlayMusic(AudioManager::MusicGame1);
}

// Does nothing unless the board waits, so a second call during a running chain cannot launch
// again.
void ButtonStart::Shoot()
{
    Game* g = Game::instance;
    if (!g || g->CurrentGameState() != GameState::GameWait) return;
    if (Guides::IsLaunchStep(LocalData::GetInstance().guidCurrentStep)) g->HideGuid();
    ScaleReset();
    g->ResetAllBallPositionBase();
    StopSound(AudioManager::SoundButtonStartDowning);
    isDown = false;
    isUp = true;
    Restart(aniButtonStart, "KAISHI-BaoZha-1");
    parButtonStart->Restart();
    // From here BoardWaits is false and the pointer handlers refuse input; the state changes
    // before the shot starts moving.
    g->SetGameState(GameState::GameShoot);
    if (g->shoot) g->shoot->StartMove();
    AudioManager::PlayEffect(AudioManager::SoundShoot);
    GameController& gc = GameController::GetInstance();
    if (gc.winHelp && gc.winHelpCurStep >= static_cast<int>(g->WinArrary().size())) {
        gc.SetWinHelp(false, 0);   // the launch ends a finished hint
    }
}

void ButtonStart::OnClickEnter(cl::Node* go)
{
    (void)go;
    if (BoardWaits()) isEnter = true;
}

// Cancels the charge without launching. The idle clip follows 0.1 s later through Reset, after the
// exit clip has begun.
void ButtonStart::OnClickExit(cl::Node* go)
{
    (void)go;
    if (!BoardWaits() || !isDown) return;
    isDown = false;
    isUp = false;
    isExit = true;
    isEnter = false;
    Restart(aniButtonStart, "KAISHI-YiChu-1");
    parLine->SetActive(false);
    Restart(aniBlack, "KSYY-XL-YiChu");
    ScaleReset();
    Invoke("Reset", 0.1f, [this] { Reset(); });
}

// Undoes the zoom of OnClickDown under the same pcNum condition; Shoot and OnClickExit both call
// it, one for each way a press ends.
void ButtonStart::ScaleReset()
{
    if (pcNum != 1) return;
    Game* g = Game::instance;
    if (!g) return;
    if (g->boardPanel) g->boardPanel->SetLocalScale(1.0f);
    if (g->imgMapUp) g->imgMapUp->SetLocalScale(1.0f);
    if (g->boardClips) g->boardClips->Play("GameScaleSmall");
    ScaleBackgroundParticles(0.6666667f);
}

void ButtonStart::Reset()
{
    Restart(aniButtonStart, "KaiShi-XianZhi-1");
    buttonLook->SetLocalScale(1.0f);
    StopSound(AudioManager::SoundButtonStartDowning);
    AudioManager::PlayEffect(AudioManager::SoundButtonStartHandler);
}

// Leaves a held button alone, since the idle clip would replace the charging one.
void ButtonStart::ResetXian()
{
    if (!isDown) Restart(aniButtonStart, "KaiShi-XianZhi-1");
}

/*
 * Moves the fog cloud through its three states: hidden, drifting and blown away. InitData starts
 * the sound and the drift, after which Update picks a new random goal each interval and repeats
 * the sound. Once blown away, the cloud is pushed right frame by frame instead, and a delayed Hide
 * stops the sound. Hide leaves the node active; only the Hidden state switches it off.
 */
#include "hazards/GameBuffMiwu.h"

#include "bridges/AudioManager.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Tween.h"

namespace {

constexpr float kBlowSpeed = 800.0f;   // local units per frame once blown away
constexpr float kGoneX = 4000.0f;      // far past the screen's right edge: it need go no further

int RandomCoordinate(cl::Random& random, int half) { return random.Range(-half, half); }

} // namespace

void GameBuffMiwu::InitData()
{
    AudioManager::PlayEffect(AudioManager::BuffWu);
    SetState(FogState::Drifting);
    timeSound = 0.0f;
}

void GameBuffMiwu::SetState(FogState _state)
{
    // Compared before the assignment, so that a repeated BlownAway does not schedule a second
    // Hide.
    const bool entering = state != _state;
    state = _state;
    cl::Node& fog = GetNode();
    switch (state) {
    case FogState::Hidden:
        Tweens().Kill(fog);
        fog.SetActive(false);
        break;
    case FogState::Drifting: {
        // A drift tween still running would pull the cloud away from the new start position.
        Tweens().Kill(fog);
        cl::Random& random = *GetServices().random;
        const float x = static_cast<float>(RandomCoordinate(random, 200));
        const float y = static_cast<float>(RandomCoordinate(random, 200));
        fog.SetLocalPosition(cl::Vec3{x, y, 0.0f});
        timeMove = 0.0f;
        fog.SetActive(true);
        break;
    }
    case FogState::BlownAway:
        if (entering) {
            Tweens().Kill(fog);
            Invoke("Hide", 2.0f, [this] { Hide(); });
        }
        break;
    }
}

void GameBuffMiwu::Update(float dt)
{
    cl::Node& fog = GetNode();
    if (state == FogState::Drifting) {
        timeMove += dt;
        if (timeMove > DriftInterval) {
            cl::Random& random = *GetServices().random;
            const float x = static_cast<float>(RandomCoordinate(random, 500));
            const float y = static_cast<float>(RandomCoordinate(random, 500));
            // The move lasts as long as the drift interval, so one glide ends about when the next
            // begins.
            Tweens().LocalMove(fog, cl::Vec3{x, y, 0.0f}, 1.0f);
            timeMove = 0.0f;
        }
        // The fog is heard while it lies on the board; blown away, it is silent.
        timeSound += dt;
        if (timeSound > SoundInterval) {
            timeSound = 0.0f;
            AudioManager::PlayEffect(AudioManager::BuffWu);
        }
    } else if (state == FogState::BlownAway) {
        cl::Vec3 p = fog.LocalPosition();
        // The step is not scaled by dt: from x = 500 the cloud passes 1300, 2100, 2900 and 3700
        // and stops at 4500, on the fifth frame.
        if (p.x < kGoneX) {
            p.x += kBlowSpeed;
            fog.SetLocalPosition(p);
        }
    }
}

void GameBuffMiwu::Hide()
{
    if (AudioManager* a = AudioManager::GetInstance()) a->StopSound();
}

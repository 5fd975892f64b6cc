#pragma once
#include "platform/Behaviour.h"

enum class FogState { Hidden = 0, Drifting = 1, BlownAway = 2 };

// The fog: a cloud over the board that drifts to a new place every second while it stays, and
// that the fan blows away to the right. It changes nothing of the rules; it only hides.
class GameBuffMiwu : public cl::Behaviour {
public:
    static constexpr float DriftInterval = 1.0f;   // seconds between drift moves
    static constexpr float SoundInterval = 4.0f;   // seconds between fog sounds

    FogState state = FogState::Hidden;
    float timeMove = 0.0f;     // seconds since the last drift move
    float timeSound = 0.0f;    // seconds since the last fog sound

    void Update(float dt) override;

    // The fog arrives: its sound, and drifting from a random place.
    void InitData();
    void SetState(FogState _state);
    // After the fan: the fog's sound stops.
    void Hide();
};

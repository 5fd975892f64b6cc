#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Drawable.h"
#include "platform/Math.h"
#include "platform/Random.h"

namespace cl {

// A particle emitter on its node. Particles live in the node's local space and are drawn as
// textured squares right after the node's own drawable. Start values are the fields below;
// Tools-style scaling multiplies startSize, startSpeed and startRotation. Its random numbers come
// from its own generator, so effects never disturb the game's random sequence.
class Particles : public Behaviour {
public:
    Particles();

    std::string texture;              // "" draws plain squares
    float startSize = 24.0f;          // canvas units
    float startSpeed = 120.0f;        // canvas units per second
    float startRotation = 0.0f;       // degrees; each particle starts at a random angle up to this
    float startLifetime = 1.0f;       // seconds
    float rateOverTime = 10.0f;       // particles per second while emitting
    int burstCount = 0;               // particles emitted at once when playing starts
    float duration = 1.0f;            // seconds of emission per cycle
    bool looping = true;
    bool playOnAwake = true;
    Vec2 gravity{0.0f, 0.0f};         // canvas units per second², local space
    float direction = 90.0f;          // degrees; centre of the emission cone (90 = up)
    float spread = 360.0f;            // degrees; width of the cone
    float endSizeFactor = 1.0f;       // size at the end of life relative to the start
    Color startColor{1, 1, 1, 1};     // colour over life: start → end
    Color endColor{1, 1, 1, 0};
    int maxParticles = 128;

    // withChildren: also the emitters on descendant nodes, as a particle effect is often nested.
    void Play(bool withChildren = true);
    // clear: drop the living particles too (otherwise they fade out).
    void Stop(bool withChildren = true, bool clear = true);
    void Restart() { Stop(); Play(); }
    // Playing from Play until Stop, or until a non-looping cycle ended and its particles died.
    bool IsPlaying() const { return playing_; }
    int AliveCount() const { return static_cast<int>(particles_.size()); }
    void Seed(std::uint64_t seed) { random_.Seed(seed); }

    void Awake() override;
    void Animate(float dt) override;
    void AppendDrawItems(DrawList& out, const Affine2& canvasTransform, float alpha, int sortOrder,
                         std::uint32_t& sequence) const override;

private:
    struct Particle {
        Vec2 position, velocity;
        float rotation = 0.0f, size = 0.0f, age = 0.0f, lifetime = 1.0f;
    };
    void Emit(int count);
    void PlaySelf();
    void StopSelf(bool clear);

    std::vector<Particle> particles_;
    mutable Drawable quad_;   // the 1 × 1 sprite every particle is drawn with
    Random random_;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstPending_ = false;
};

} // namespace cl

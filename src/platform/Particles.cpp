/*
 * Simulates and draws the particles of one emitter. Play arms it, Animate then emits, moves and
 * removes particles, and AppendDrawItems turns the living ones into draw items. emitting_ tells
 * whether new particles are still made, while playing_ stays true until the last one has died.
 */
#include "platform/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"
#include "platform/Scene.h"

namespace cl {

Particles::Particles() {
    animates_ = true;
    draws_ = true;
}

void Particles::Awake() {
    // Each emitter its own sequence, the same from run to run.
    random_.Seed(0x9a27c1e5ull + GetScene().NextSeed() * 0x9e3779b97f4a7c15ull);
    // Runs inside AddBehaviour, so a playOnAwake set on the returned reference comes too late for
    // this test.
    if (playOnAwake) PlaySelf();
}

// Restarts the cycle but keeps living particles; Restart clears them first through Stop.
void Particles::PlaySelf() {
    playing_ = true;
    emitting_ = true;
    burstPending_ = true;   // emitted at the next Animate, once the fields are set
    time_ = 0.0f;
    emitDebt_ = 0.0f;
}

void Particles::StopSelf(bool clear) {
    emitting_ = false;
    burstPending_ = false;
    if (clear) particles_.clear();
    // Without clear, the survivors keep playing_ true so that Animate goes on ageing them.
    playing_ = !particles_.empty();
}

namespace {

// Depth first, this node's emitters before those below it, on inactive nodes too.
template <class F>
void ForEmitters(Node& node, bool withChildren, F&& f) {
    for (std::size_t i = 0; i < node.BehaviourCount(); ++i)
        if (auto* p = dynamic_cast<Particles*>(&node.GetBehaviourAt(i))) f(*p);
    if (!withChildren) return;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) ForEmitters(node.GetChild(i), true, f);
}

} // namespace

void Particles::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    ForEmitters(GetNode(), true, [](Particles& p) { p.PlaySelf(); });
}

void Particles::Stop(bool withChildren, bool clear) {
    if (!withChildren) {
        StopSelf(clear);
        return;
    }
    ForEmitters(GetNode(), true, [clear](Particles& p) { p.StopSelf(clear); });
}

void Particles::Emit(int count) {
    // Particles beyond maxParticles are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // A direction of 90 with a spread of 60 gives angles from 60° to 120°.
        const float angle = (direction + random_.Range(-0.5f, 0.5f) * spread) * DegToRad;
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * startSpeed;
        p.rotation = startRotation != 0.0f ? random_.Range(0.0f, startRotation) : 0.0f;
        p.size = startSize;
        // Kept above zero because drawing divides the age by it.
        p.lifetime = startLifetime > 0.0f ? startLifetime : 0.0001f;
        particles_.push_back(p);
    }
}

void Particles::Animate(float dt) {
    if (!playing_) return;
    if (emitting_) {
        if (burstPending_) {
            burstPending_ = false;
            Emit(burstCount);
        }
        // Carries fractions between frames. At 10 per second and steps of 0.04 s the debt grows
        // 0.4, 0.8, 1.2; the third step emits one and keeps 0.2.
        emitDebt_ += rateOverTime * dt;
        const int n = static_cast<int>(emitDebt_);
        if (n > 0) {
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
        }
        time_ += dt;
        if (time_ >= duration) {
            if (looping && duration > 0.0f) {
                // Keeps the overshoot so cycles do not drift: 1.05 s of a 1 s cycle continues at
                // 0.05. A zero duration takes the other branch, avoiding a division by zero.
                time_ = std::fmod(time_, duration);
                burstPending_ = true;
            } else {
                emitting_ = false;
            }
        }
    }
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void Particles::AppendDrawItems(DrawList& out, const Affine2& canvasTransform, float alpha, int sortOrder,
                                std::uint32_t& sequence) const {
    if (particles_.empty()) return;
    // One shared unit quad: a sprite when there is a texture, else a plain square.
    if (texture.empty()) {
        if (!std::holds_alternative<Shape>(quad_)) quad_ = Shape{ShapeKind::Rect, {1.0f, 1.0f}};
    } else {
        // Draw items point at quad_, so it is a member and not a local; a changed texture is
        // picked up here.
        Sprite* s = std::get_if<Sprite>(&quad_);
        if (!s) s = &quad_.emplace<Sprite>(Sprite{texture, {1.0f, 1.0f}});
        else if (s->texture != texture) s->texture = texture;
    }
    const Node& node = GetNode();
    for (const Particle& p : particles_) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // A size of 24 with endSizeFactor 0.5 is 18 at half life.
        const float size = p.size * (1.0f + (endSizeFactor - 1.0f) * life);
        Color c{startColor.r + (endColor.r - startColor.r) * life, startColor.g + (endColor.g - startColor.g) * life,
                startColor.b + (endColor.b - startColor.b) * life, startColor.a + (endColor.a - startColor.a) * life};
        c = c * node.color;
        c.a *= alpha;
        // Invisible particles use up no sequence number.
        if (c.a <= 0.0f || size <= 0.0f) continue;
        const Affine2 m = canvasTransform * Affine2::Trs(p.position.x, p.position.y, p.rotation, size, size);
        out.push_back({&quad_, &node, m, c, sortOrder, sequence++});
    }
}

} // namespace cl

/*
 * Runs timed changes of node properties, paths and plain floats. Tweens live in reusable slots,
 * and a handle names one by index and generation, so a handle to a finished tween finds nothing.
 * Creating a tween stores its target; Begin reads the start value when it first runs, Apply writes
 * a blend of the two, and Update moves time on and fires callbacks. Finish frees the slot. Since
 * setters and callbacks can create or kill tweens, code that calls them looks its tween up again
 * afterwards.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Node.h"

namespace cl {

float Evaluate(Ease ease, float t) {
    // Both ends are returned exactly, which Mix relies on and which the formulas alone would not
    // give: OutExpo reaches about 0.999 at t = 1. Between the ends the Back curves leave the 0 to
    // 1 range, so code using the result must cope with values below 0 and above 1.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - u * u;
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - u * u * u;
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1.0f - c3 * u * u * u + c1 * u * u;
    case Ease::InFlash: return t * t * t * t;
    case Ease::OutFlash: return 1.0f - u * u * u * u;
    case Ease::InOutFlash: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    // Four parabolas with the same curvature. Since n1 is d1 squared, the first reaches 1 at t = 1
    // / d1; the second dips to 0.75 at 1.5 / d1 and is back at 1 at 2 / d1. The later dips are
    // shallower, to 0.9375 and 0.984375.
    case Ease::OutBounce: {
        constexpr float n1 = 7.5625f, d1 = 2.75f;
        if (t < 1.0f / d1) return n1 * t * t;
        if (t < 2.0f / d1) { const float s = t - 1.5f / d1; return n1 * s * s + 0.75f; }
        if (t < 2.5f / d1) { const float s = t - 2.25f / d1; return n1 * s * s + 0.9375f; }
        const float s = t - 2.625f / d1;
        return n1 * s * s + 0.984375f;
    }
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1.0f) * 0.5f;
    }
    return t;
}

namespace {

enum Kind : int {
    KMove, KLocalMove, KLocalMoveX, KLocalMoveY, KScale, KRotate, KFade, KFadeGroup, KFill, KFloat,
    KLocalPath, KPath, KPunch
};

// Samples per path segment. Point i of a path therefore sits at sample i * 10, which WaypointAt
// depends on.
constexpr int PathResolution = 10;

// Exact at both ends, so a finished tween sits on its end value to the bit.
float Mix(float a, float b, float e) {
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    return a + (b - a) * e;
}

Vec3 Mix(Vec3 a, Vec3 b, float e) { return {Mix(a.x, b.x, e), Mix(a.y, b.y, e), Mix(a.z, b.z, e)}; }

// The curve is at p1 for t = 0 and at p2 for t = 1; p0 and p3 only shape the direction in which it
// passes through them.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    auto axis = [&](float a, float b, float c, float d) {
        return 0.5f * (2.0f * b + (-a + c) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                       (-a + 3.0f * b - 3.0f * c + d) * t3);
    };
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y), axis(p0.z, p1.z, p2.z, p3.z)};
}

} // namespace

// One slot. `generation` outlives the tween in it and goes up when the tween ends, while Create
// resets the other fields for the next user.
struct TweenManager::Data {
    std::uint32_t generation = 0;
    bool alive = false;
    bool fresh = false;      // created during the current Update: starts next frame
    int kind = KFloat;
    NodeRef node;
    bool needsNode = false;  // dies when `node` is gone
    float duration = 0.0f;
    float delayLeft = 0.0f;
    // The delay as set, kept so that Restart can refill `delayLeft`, which Update counts down.
    float delay = 0.0f;
    float elapsed = 0.0f;    // time into the current play
    // Number of plays, at least 1, or -1 for no end. A Yoyo's way out and its way back count as
    // two plays.
    int loops = 1;
    int played = 0;          // finished plays
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    RotateMode rotateMode = RotateMode::Fast;
    // Set once Begin has taken the start values. Restart leaves it set, so a replay runs from the
    // same start values and does not read the node again.
    bool started = false;
    bool paused = false;
    bool complete = false;
    bool autoKill = true;
    Vec3 from, to, target;   // target: as asked; to: what the tween runs to (rotations unwrap)
    float fromF = 0.0f, toF = 0.0f;
    std::function<void(float)> set;
    std::vector<Vec3> points;    // path points as given
    std::vector<Vec3> samples;   // the curve, PathResolution per segment
    std::vector<float> lengths;  // arc length at each sample
    int waypoint = -1;           // last waypoint reported
    std::function<void()> onComplete, onStepComplete;
    std::function<void(int)> onWaypoint;
};

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = manager_ ? manager_->Find(index_, generation_) : nullptr) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* t = manager_ ? manager_->Find(index_, generation_) : nullptr) {
        // Once the tween has started, a new delay is ignored, also for a later Restart.
        if (!t->started) {
            t->delay = std::max(0.0f, seconds);
            t->delayLeft = t->delay;
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* t = manager_ ? manager_->Find(index_, generation_) : nullptr) {
        // Any negative count becomes -1, and 0 is raised to 1.
        t->loops = loops < 0 ? -1 : std::max(1, loops);
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> call) {
    if (auto* t = manager_ ? manager_->Find(index_, generation_) : nullptr) t->onComplete = std::move(call);
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> call) {
    if (auto* t = manager_ ? manager_->Find(index_, generation_) : nullptr) t->onStepComplete = std::move(call);
    return *this;
}

TweenHandle& TweenHandle::OnWaypointChange(std::function<void(int)> call) {
    if (auto* t = manager_ ? manager_->Find(index_, generation_) : nullptr) t->onWaypoint = std::move(call);
    return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (auto* t = manager_ ? manager_->Find(index_, generation_) : nullptr) t->autoKill = autoKill;
    return *this;
}

void TweenHandle::Pause() {
    if (auto* t = manager_ ? manager_->Find(index_, generation_) : nullptr) t->paused = true;
}

void TweenHandle::Play() {
    if (auto* t = manager_ ? manager_->Find(index_, generation_) : nullptr) t->paused = false;
}

// Works on a tween that is still alive: running, paused, or complete with auto-kill off. One that
// was killed at its end is no longer found, and the call does nothing.
void TweenHandle::Restart() {
    auto* t = manager_ ? manager_->Find(index_, generation_) : nullptr;
    if (!t) return;
    if (t->started) {
        manager_->Apply(*t, 0.0f);   // back to the start values
        t = manager_->Find(index_, generation_);   // a setter may have touched the tweens
        if (!t) return;
    }
    t->elapsed = 0.0f;
    t->played = 0;
    t->complete = false;
    t->paused = false;
    t->delayLeft = t->delay;
    t->waypoint = -1;
    // Update reports waypoint 0 in its first-start step, which a started tween does not pass
    // through again, so it is reported here. With a delay the waypoint stays at -1, and Update
    // reports 0 once the delay is over.
    if (t->started && t->delay <= 0.0f && !t->samples.empty() && t->onWaypoint) {
        t->waypoint = 0;
        // Called through a copy, because the callback may kill this tween or set another callback,
        // which would destroy the function while it runs.
        auto call = t->onWaypoint;
        call(0);
    }
}

// With `complete` set, the target first goes to its final value and onComplete runs. Otherwise the
// target stays where it is and no callback fires.
void TweenHandle::Kill(bool complete) {
    if (!manager_ || !manager_->Find(index_, generation_)) return;
    manager_->Finish(index_, complete);
}

bool TweenHandle::IsActive() const { return manager_ && manager_->Find(index_, generation_); }

bool TweenHandle::IsPlaying() const {
    const auto* t = manager_ ? manager_->Find(index_, generation_) : nullptr;
    return t && !t->paused && !t->complete;
}

bool TweenHandle::IsComplete() const {
    const auto* t = manager_ ? manager_->Find(index_, generation_) : nullptr;
    return t && t->complete;
}

// ---------------------------------------------------------------- manager

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager::Data* TweenManager::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= tweens_.size()) return nullptr;
    Data& t = tweens_[index];
    // The generation check keeps an old handle from reaching a newer tween in the same slot.
    return t.alive && t.generation == generation ? &t : nullptr;
}

const TweenManager::Data* TweenManager::Find(std::uint32_t index, std::uint32_t generation) const {
    if (index >= tweens_.size()) return nullptr;
    const Data& t = tweens_[index];
    return t.alive && t.generation == generation ? &t : nullptr;
}

TweenHandle TweenManager::Create(int kind, Node* node, float duration) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(tweens_.size());
        tweens_.emplace_back();
    }
    Data& t = tweens_[index];
    // Carried over the reset below. Starting again at 0 could make handles from an earlier use of
    // the slot match.
    const std::uint32_t generation = t.generation;
    t = Data{};
    t.generation = generation;
    t.alive = true;
    // A tween made by a callback during Update may land in a slot the loop has yet to visit; this
    // mark makes the loop pass over it until the next frame.
    t.fresh = updating_;
    t.kind = kind;
    t.node = NodeRef(node);
    t.needsNode = node != nullptr;
    t.duration = std::max(0.0f, duration);
    return TweenHandle(this, index, generation);
}

TweenHandle TweenManager::Move(Node& node, Vec3 world, float duration) {
    TweenHandle h = Create(KMove, &node, duration);
    tweens_[h.index_].target = world;
    return h;
}

TweenHandle TweenManager::LocalMove(Node& node, Vec3 local, float duration) {
    TweenHandle h = Create(KLocalMove, &node, duration);
    tweens_[h.index_].target = local;
    return h;
}

TweenHandle TweenManager::LocalMoveX(Node& node, float x, float duration) {
    TweenHandle h = Create(KLocalMoveX, &node, duration);
    tweens_[h.index_].toF = x;
    return h;
}

TweenHandle TweenManager::LocalMoveY(Node& node, float y, float duration) {
    TweenHandle h = Create(KLocalMoveY, &node, duration);
    tweens_[h.index_].toF = y;
    return h;
}

TweenHandle TweenManager::Scale(Node& node, Vec3 scale, float duration) {
    TweenHandle h = Create(KScale, &node, duration);
    tweens_[h.index_].target = scale;
    return h;
}

TweenHandle TweenManager::Scale(Node& node, float scale, float duration) {
    return Scale(node, Vec3{scale, scale, scale}, duration);
}

TweenHandle TweenManager::Rotate(Node& node, float z, float duration, RotateMode mode) {
    TweenHandle h = Create(KRotate, &node, duration);
    tweens_[h.index_].toF = z;
    tweens_[h.index_].rotateMode = mode;
    return h;
}

TweenHandle TweenManager::Fade(Node& node, float alpha, float duration) {
    TweenHandle h = Create(KFade, &node, duration);
    tweens_[h.index_].toF = alpha;
    return h;
}

TweenHandle TweenManager::FadeGroup(Node& node, float alpha, float duration) {
    TweenHandle h = Create(KFadeGroup, &node, duration);
    tweens_[h.index_].toF = alpha;
    return h;
}

TweenHandle TweenManager::Fill(Node& node, float amount, float duration) {
    TweenHandle h = Create(KFill, &node, duration);
    tweens_[h.index_].toF = amount;
    return h;
}

TweenHandle TweenManager::Float(float from, float to, float duration, std::function<void(float)> set,
                                const Node* owner) {
    // The owner decides how long the tween lives and is not written to, hence the cast. Without an
    // owner the tween runs until it ends or is killed.
    TweenHandle h = Create(KFloat, const_cast<Node*>(owner), duration);
    Data& t = tweens_[h.index_];
    t.fromF = from;
    t.toF = to;
    t.set = std::move(set);
    return h;
}

TweenHandle TweenManager::LocalPath(Node& node, std::vector<Vec3> points, float duration) {
    TweenHandle h = Create(KLocalPath, &node, duration);
    tweens_[h.index_].points = std::move(points);
    return h;
}

TweenHandle TweenManager::Path(Node& node, std::vector<Vec3> points, float duration) {
    TweenHandle h = Create(KPath, &node, duration);
    tweens_[h.index_].points = std::move(points);
    return h;
}

TweenHandle TweenManager::Punch(Node& node, float factor, float duration) {
    // A punch on a punching node would start from a mid-punch scale and drift; finish the old one
    // first, which puts the node back on its resting scale.
    for (std::uint32_t i = 0; i < tweens_.size(); ++i) {
        Data& t = tweens_[i];
        if (t.alive && t.kind == KPunch && t.node.Get() == &node) Finish(i, true);
    }
    TweenHandle h = Create(KPunch, &node, duration);
    Data& t = tweens_[h.index_];
    // `factor` is the scale to reach, not a multiplier of the present one. With a resting scale of
    // 1, factor 1.2 and duration 0.1, the node grows to 1.2 and returns to 1 in 0.2 seconds
    // overall.
    t.target = {factor, factor, factor};
    t.loops = 2;
    t.loopType = LoopType::Yoyo;
    return h;
}

void TweenManager::Kill(const Node& node, bool complete) {
    // The size is read anew on each pass because completion callbacks may add tweens.
    for (std::uint32_t i = 0; i < tweens_.size(); ++i) {
        const Data& t = tweens_[i];
        if (t.alive && t.needsNode && t.node.Get() == &node) Finish(i, complete);
    }
}

// Nodes keep the values they have at this moment, and no completion callbacks run.
void TweenManager::KillAll() {
    for (std::uint32_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i].alive) Finish(i, false);
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    for (const Data& t : tweens_) n += t.alive ? 1 : 0;
    return n;
}

// Takes the start values from the target now.
void TweenManager::Begin(Data& t) {
    t.started = true;
    Node* n = t.node.Get();
    switch (t.kind) {
    case KMove: t.from = n->WorldPosition(); t.to = t.target; break;
    case KLocalMove: t.from = n->LocalPosition(); t.to = t.target; break;
    case KLocalMoveX: t.fromF = n->LocalPosition().x; break;
    case KLocalMoveY: t.fromF = n->LocalPosition().y; break;
    case KScale:
    case KPunch: t.from = n->LocalScale(); t.to = t.target; break;
    case KRotate: {
        t.fromF = n->RotationZ();
        float delta = t.toF - t.fromF;
        // Fast takes the shorter way round. From 350 to 10 the difference is -340, which becomes
        // +20, so the tween runs from 350 to 370. In other modes the difference stays whole, and 0
        // to 720 makes two full turns.
        if (t.rotateMode == RotateMode::Fast) {
            delta = std::fmod(delta, 360.0f);
            if (delta > 180.0f) delta -= 360.0f;
            if (delta < -180.0f) delta += 360.0f;
        }
        t.to = {0.0f, 0.0f, t.fromF + delta};
        break;
    }
    case KFade: t.fromF = n->color.a; break;
    case KFadeGroup: t.fromF = n->groupAlpha; break;
    // A node without a sprite starts at 0, and Apply then has nothing to write.
    case KFill: t.fromF = n->GetSprite() ? n->GetSprite()->fillAmount : 0.0f; break;
    case KFloat: break;
    case KLocalPath:
    case KPath: {
        t.samples.clear();
        t.lengths.clear();
        const auto& p = t.points;
        // An empty path leaves no samples: the tween still takes its time and completes, but does
        // not move the node.
        if (p.empty()) break;
        t.samples.push_back(p[0]);
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            // The first and last segments lack an outer neighbour, so their own end point is used
            // twice. Three points give 2 * 10 + 1 = 21 samples.
            const Vec3 p0 = i == 0 ? p[0] : p[i - 1];
            const Vec3 p3 = i + 2 < p.size() ? p[i + 2] : p[i + 1];
            for (int s = 1; s < PathResolution; ++s)
                t.samples.push_back(CatmullRom(p0, p[i], p[i + 1], p3, float(s) / PathResolution));
            t.samples.push_back(p[i + 1]);   // the curve passes exactly through each point
        }
        float total = 0.0f;
        // Running distance along the samples, with one entry per sample and never decreasing, as
        // the searches in Apply and WaypointAt require.
        t.lengths.push_back(0.0f);
        for (std::size_t i = 1; i < t.samples.size(); ++i) {
            total += (t.samples[i] - t.samples[i - 1]).Length();
            t.lengths.push_back(total);
        }
        break;
    }
    }
}

void TweenManager::Apply(Data& t, float e) {
    Node* n = t.node.Get();
    // Covers a node that a callback destroyed in the middle of an Update.
    if (t.needsNode && !n) return;
    switch (t.kind) {
    case KMove: n->SetWorldPosition(Mix(t.from, t.to, e)); break;
    case KLocalMove: n->SetLocalPosition(Mix(t.from, t.to, e)); break;
    case KLocalMoveX: {
        // Reads the position afresh and changes one axis, so an X and a Y tween can run on the
        // same node together.
        Vec3 p = n->LocalPosition();
        p.x = Mix(t.fromF, t.toF, e);
        n->SetLocalPosition(p);
        break;
    }
    case KLocalMoveY: {
        Vec3 p = n->LocalPosition();
        p.y = Mix(t.fromF, t.toF, e);
        n->SetLocalPosition(p);
        break;
    }
    case KScale:
    case KPunch: n->SetLocalScale(Mix(t.from, t.to, e)); break;
    // The end value is set as it was asked for: after running from 350 to 370 the node is given
    // 10, not 370.
    case KRotate: n->SetRotationZ(e == 1.0f ? t.toF : Mix(t.fromF, t.to.z, e)); break;
    case KFade: n->color.a = Mix(t.fromF, t.toF, e); break;
    case KFadeGroup: n->groupAlpha = Mix(t.fromF, t.toF, e); break;
    case KFill:
        if (Sprite* s = n->GetSprite()) s->fillAmount = Mix(t.fromF, t.toF, e);
        break;
    case KFloat:
        if (t.set) t.set(Mix(t.fromF, t.toF, e));
        break;
    case KLocalPath:
    case KPath: {
        if (t.samples.empty()) break;
        Vec3 p;
        // Easing values outside 0 to 1 stop at the ends of the path, so the Back curves do not
        // overshoot here as they do for plain moves.
        if (e <= 0.0f || t.samples.size() == 1) {
            p = t.samples.front();
        } else if (e >= 1.0f) {
            p = t.samples.back();
        } else {
            // Constant speed: the eased share of the arc length picks the spot on the polyline.
            const float d = e * t.lengths.back();
            const auto it = std::upper_bound(t.lengths.begin(), t.lengths.end(), d);
            // `i` is the sample that ends the stretch containing d, held to 1 or more so that i -
            // 1 exists. With lengths 0, 2, 5 and e = 0.5, d is 2.5, i is 2 and f is 0.5 / 3, about
            // 0.17. Repeated points make a stretch of length 0, for which f is 1.
            const std::size_t i = std::clamp<std::size_t>(it - t.lengths.begin(), 1, t.samples.size() - 1);
            const float seg = t.lengths[i] - t.lengths[i - 1];
            const float f = seg > 0.0f ? (d - t.lengths[i - 1]) / seg : 1.0f;
            p = Mix(t.samples[i - 1], t.samples[i], std::clamp(f, 0.0f, 1.0f));
        }
        if (t.kind == KPath) n->SetWorldPosition(p);
        else n->SetLocalPosition(p);
        break;
    }
    }
}

void TweenManager::Finish(std::uint32_t index, bool runComplete) {
    Data& t = tweens_[index];
    if (!t.alive) return;
    std::function<void()> complete;
    // A kept tween that has already completed does not complete a second time, and one whose node
    // is gone has nothing to finish.
    if (runComplete && !t.complete && (!t.needsNode || t.node.Get())) {
        // The start values are needed even for a jump to the end, since an even Yoyo ends on them.
        if (!t.started) Begin(t);
        // An even number of Yoyo plays ends where it began, so completing a punch restores the
        // resting scale. An endless Yoyo goes to its end value.
        const bool backAtStart = t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
        const std::uint32_t gen = t.generation;
        Apply(t, backAtStart ? 0.0f : 1.0f);
        Data& after = tweens_[index];   // a setter may have added tweens
        // The setter ended this tween itself. The slot is already free and may have a new user, so
        // freeing it again would give one slot to two tweens.
        if (!after.alive || after.generation != gen) return;
        complete = std::move(after.onComplete);
    }
    Data& d = tweens_[index];
    d.alive = false;
    // Makes all handles to this tween stale before the slot can be reused.
    ++d.generation;
    d.set = nullptr;
    d.onComplete = nullptr;
    d.onStepComplete = nullptr;
    d.onWaypoint = nullptr;
    d.node.Reset();
    free_.push_back(index);
    // Runs last, when the slot is free and consistent, so the callback can create tweens, even in
    // this slot.
    if (complete) complete();
}

namespace {

// Index of the last path point at or before arc length `d`.
int WaypointAt(const std::vector<float>& lengths, float d, std::size_t pointCount) {
    int w = 0;
    for (std::size_t i = 1; i < pointCount; ++i) {
        const std::size_t s = i * PathResolution;
        // The tolerance grows with the path length, so rounding in e * length does not hold back a
        // point that has been reached. Of several points at the same distance, the last one
        // counts.
        if (s < lengths.size() && lengths[s] <= d + 1e-5f * (1.0f + lengths.back())) w = static_cast<int>(i);
        else break;
    }
    return w;
}

} // namespace

void TweenManager::Update(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    for (Data& t : tweens_) t.fresh = false;
    updating_ = true;
    // Fixed before the loop: slots appended by callbacks wait for the next Update, while `fresh`
    // does the same for reused slots.
    const std::uint32_t count = static_cast<std::uint32_t>(tweens_.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        Data* t = &tweens_[i];
        if (!t->alive || t->fresh || t->paused || t->complete) continue;
        if (t->needsNode && !t->node.Get()) {
            Finish(i, false);   // its node is gone: the tween goes with it
            continue;
        }
        const std::uint32_t gen = t->generation;
        float step = dt;
        if (t->delayLeft > 0.0f) {
            t->delayLeft -= step;
            if (t->delayLeft > 0.0f) continue;
            // The time left over after the delay goes to the tween. With 0.01 s of delay left and
            // a dt of 0.016, it advances by 0.006 s in this frame.
            step = -t->delayLeft;
            t->delayLeft = 0.0f;
        }
        if (!t->started) {
            Begin(*t);
            // Writes the start value before any time counts, so a Float setter receives `from`
            // first, even when the first step is long.
            Apply(*t, 0.0f);
            t = Find(i, gen);
            if (!t) continue;
            if (!t->samples.empty() && t->onWaypoint) {
                t->waypoint = 0;
                auto call = t->onWaypoint;
                call(0);
                t = Find(i, gen);
                if (!t) continue;
            }
        }
        t->elapsed += step;
        // Each pass ends at most one play; a large dt may end several.
        for (int guard = 0; guard < 10000; ++guard) {
            const bool backward = t->loopType == LoopType::Yoyo && (t->played % 2) == 1;
            // Frame times summed in float drift by a few ulps: a play due now must not slip a frame.
            const bool playEnds = t->elapsed >= t->duration - 1e-5f * (1.0f + t->duration);
            const float u = playEnds || t->duration <= 0.0f ? 1.0f : t->elapsed / t->duration;
            // On the way back the time is mirrored before easing, so the value retraces the same
            // curve: an OutQuad that slowed into its end leaves it slowly.
            const float e = Evaluate(t->ease, backward ? 1.0f - u : u);
            Apply(*t, e);
            t = Find(i, gen);
            if (!t) break;

            // Path waypoints passed since the last report, in order.
            if (!t->samples.empty() && t->onWaypoint) {
                const float d = e * t->lengths.back();
                const int now = e >= 1.0f ? static_cast<int>(t->points.size()) - 1
                                          : WaypointAt(t->lengths, d, t->points.size());
                // Moves one waypoint at a time, so a long frame skips none, and counts down on the
                // way back of a Yoyo. The lookup after each call ends the loop if the callback
                // killed the tween.
                while (t && t->waypoint != now) {
                    t->waypoint += now > t->waypoint ? 1 : -1;
                    const int w = t->waypoint;
                    auto call = t->onWaypoint;
                    call(w);
                    t = Find(i, gen);
                }
                if (!t) break;
            }
            if (!playEnds) break;

            ++t->played;
            // A zero duration ends after one play even with endless loops, as such plays would use
            // up no time.
            const bool last = (t->loops >= 0 && t->played >= t->loops) || t->duration <= 0.0f;
            if (last) {
                // Set before the callbacks, so they see the tween as complete through its handle.
                t->complete = true;
                if (t->onStepComplete) {
                    auto call = t->onStepComplete;
                    call();
                    t = Find(i, gen);
                    if (!t) break;
                }
                // A kept tween keeps its callback for the next run after a Restart.
                std::function<void()> complete = t->onComplete;
                // The final value is already applied, so Finish only frees the slot. The copied
                // callback runs afterwards and finds an auto-killed tween inactive.
                if (t->autoKill) Finish(i, false);
                if (complete) complete();
                break;
            }
            // Time beyond the end counts towards the next play. The tolerance above can leave this
            // slightly below 0, which Evaluate clamps.
            t->elapsed -= t->duration;
            if (t->loopType == LoopType::Restart) {
                // A Restart loop jumps back to the start, and -1 makes the next pass report
                // waypoint 0 again. A Yoyo goes on from where it is and keeps its last waypoint.
                t->waypoint = -1;
                Apply(*t, 0.0f);
                t = Find(i, gen);
                if (!t) break;
            }
            if (t->onStepComplete) {
                auto call = t->onStepComplete;
                call();
                t = Find(i, gen);
                if (!t) break;
            }
        }
    }
    updating_ = false;
}

} // namespace cl

/*
 * Runs the clock of each clip a player has used and writes the sampled values to the nodes. Play
 * fetches or creates a State through Obtain, halts the others and samples at once; after that
 * Animate moves the time on and samples again each frame. A State outlives its playback, so speed,
 * time, resolved targets and Offset bases carry over to the next Play. The clips themselves belong
 * to the registry and are only pointed to.
 */
#include "platform/ClipPlayer.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace cl {
namespace {

// Numeric value of a track at `time`: linear between keys, held outside them.
Vec2 SampleNumeric(const std::vector<ClipKey>& keys, float time) {
    // Needs at least one key; Sample skips empty tracks before calling.
    if (time <= keys.front().time) return {keys.front().x, keys.front().y};
    if (time >= keys.back().time) return {keys.back().x, keys.back().y};
    // Finds the first key at or after the time; the two returns above guarantee that it exists and
    // has one before it. With keys 0=1 and 0.6=1.08, time 0.3 gives i = 1, f = 0.5 and the value
    // 1.04.
    std::size_t i = 1;
    while (i < keys.size() && keys[i].time < time) ++i;
    const ClipKey& a = keys[i - 1];
    const ClipKey& b = keys[i];
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

// Stepped tracks: the last key at or before `time` (the first one before it starts).
const ClipKey& SampleStep(const std::vector<ClipKey>& keys, float time) {
    // A key takes hold exactly at its own time: with keys at 0 and 0.5, time 0.5 already gives the
    // second. Of several keys at one time the last wins.
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
    return keys[i];
}

} // namespace

ClipPlayer::ClipPlayer() { animates_ = true; }

ClipPlayer::State* ClipPlayer::Find(std::string_view name) {
    for (State& s : states_)
        if (s.clip && s.clip->name == name) return &s;
    return nullptr;
}

const ClipPlayer::State* ClipPlayer::Find(std::string_view name) const {
    for (const State& s : states_)
        if (s.clip && s.clip->name == name) return &s;
    return nullptr;
}

ClipPlayer::State* ClipPlayer::Obtain(std::string_view name) {
    if (State* s = Find(name)) return s;
    ClipRegistry& registry = GetScene().Clips();
    const Clip* clip = registry.Get(name);
    if (!clip) {
        // Noted on each request, while the log line below appears once per name.
        registry.NoteMissing(name);
        LogOnce("clip:" + std::string(name), "clips: unknown clip '" + std::string(name) + "'");
        return nullptr;
    }
    State s;
    s.clip = clip;
    states_.push_back(std::move(s));
    return &states_.back();
}

void ClipPlayer::Play(std::string_view name) {
    State* s = Obtain(name);
    if (!s) return;
    // The others halt but keep their time, so a clip cut off midway resumes from there at its next
    // Play unless it is rewound or stopped.
    for (State& other : states_)
        if (&other != s) other.playing = false;
    current_ = s->clip->name;
    // A clip that is already running is left at its time, so repeated Play calls do not restart
    // it. A finished one goes back to 0, and with negative speed a clip at 0 jumps to its end:
    // length 1.2 at speed −1 starts from 1.2.
    if (s->finished || !s->playing) {
        if (s->finished) s->time = 0.0f;
        if (s->speed < 0.0f && s->time <= 0.0f) s->time = s->clip->length;
        s->finished = false;
    }
    s->playing = true;
    // Puts the pose on the nodes now instead of at the next Animate.
    Sample(*s);
}

// Changes the time alone; the nodes keep their values until the clip is next sampled.
void ClipPlayer::Rewind(std::string_view name) {
    if (State* s = Find(name)) {
        s->time = 0.0f;
        s->finished = false;
    }
}

void ClipPlayer::Rewind() {
    for (State& s : states_) {
        s.time = 0.0f;
        s.finished = false;
    }
}

void ClipPlayer::Stop() {
    for (State& s : states_) {
        s.playing = false;
        s.time = 0.0f;
        s.finished = false;
    }
}

void ClipPlayer::Stop(std::string_view name) {
    if (State* s = Find(name)) {
        s->playing = false;
        s->time = 0.0f;
        s->finished = false;
    }
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    const State* s = Find(name);
    return s && s->playing;
}

bool ClipPlayer::IsPlaying() const {
    for (const State& s : states_)
        if (s.playing) return true;
    return false;
}

void ClipPlayer::SetSpeed(std::string_view name, float speed) {
    // Obtain creates the state if needed, so a speed can be set before the first Play.
    if (State* s = Obtain(name)) s->speed = speed;
}

float ClipPlayer::Speed(std::string_view name) const {
    const State* s = Find(name);
    return s ? s->speed : 1.0f;
}

float ClipPlayer::Time(std::string_view name) const {
    const State* s = Find(name);
    return s ? s->time : 0.0f;
}

void ClipPlayer::Animate(float dt) {
    // Sampling a Show track can run behaviour callbacks that add a state here. An index and a
    // deque reference survive that push_back; an iterator would not.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        State& s = states_[i];
        if (!s.playing) continue;
        const float length = s.clip->length;
        s.time += dt * s.speed;
        if (s.clip->loop) {
            if (s.time >= length || s.time < 0.0f) {
                // Keeps the overshoot so the loop stays in step: with length 1.2, time 1.3 becomes
                // 0.1. Playing backwards, −0.1 stays negative after fmod and becomes 1.1.
                s.time = std::fmod(s.time, length);
                if (s.time < 0.0f) s.time += length;
            }
        } else if (s.time >= length && s.speed >= 0.0f) {
            // Clamped before the Sample below, so the last frame is shown exactly even when dt
            // overshoots. The speed test keeps a backward clip that stands at its full length from
            // counting as ended.
            s.time = length;
            s.playing = false;
            s.finished = true;
        } else if (s.time <= 0.0f && s.speed < 0.0f) {
            s.time = 0.0f;
            s.playing = false;
            s.finished = true;
        }
        Sample(s);
    }
}

void ClipPlayer::Sample(State& s) {
    const Clip& clip = *s.clip;
    const std::size_t n = clip.tracks.size();
    if (s.targets.size() != n) {
        // First use, or the clip was registered again with other tracks.
        s.targets.assign(n, NodeRef{});
        s.bases.assign(n, Vec3{});
        s.baseTaken.assign(n, false);
    }
    Node& self = GetNode();
    for (std::size_t k = 0; k < n; ++k) {
        const ClipTrack& track = clip.tracks[k];
        if (track.keys.empty()) continue;
        // Looked up by path again whenever the cached reference gives null, so a child built after
        // Play joins in at a later frame.
        Node* target = s.targets[k].Get();
        if (!target) {
            target = track.target.empty() ? &self : self.Find(track.target);
            if (!target) continue;   // not built yet, or absent: nothing to move
            s.targets[k] = NodeRef(target);
        }
        switch (track.property) {
        case ClipProperty::Scale: {
            const Vec2 v = SampleNumeric(track.keys, s.time);
            target->SetLocalScale(Vec3{v.x, v.y, target->LocalScale().z});
            break;
        }
        case ClipProperty::Rotation:
            target->SetRotationZ(SampleNumeric(track.keys, s.time).x);
            break;
        case ClipProperty::Alpha:
            target->groupAlpha = SampleNumeric(track.keys, s.time).x;
            break;
        case ClipProperty::Offset: {
            // The base is taken once and kept for later plays. Adding to the current position
            // instead would pile up frame by frame; with base y = 100 an offset of 12 gives 112
            // however often it is sampled.
            if (!s.baseTaken[k]) {
                s.bases[k] = target->LocalPosition();
                s.baseTaken[k] = true;
            }
            const Vec2 v = SampleNumeric(track.keys, s.time);
            const Vec3 b = s.bases[k];
            target->SetLocalPosition(Vec3{b.x + v.x, b.y + v.y, b.z});
            break;
        }
        case ClipProperty::Frame:
            // A target without a sprite is left alone.
            if (Sprite* sprite = target->GetSprite()) {
                const std::string& frame = SampleStep(track.keys, s.time).frame;
                if (sprite->texture != frame) sprite->texture = frame;
            }
            break;
        case ClipProperty::Show:
            target->SetActive(SampleStep(track.keys, s.time).x != 0.0f);
            break;
        }
    }
}

} // namespace cl

#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Clip.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace cl {

// Plays clips of the scene's ClipRegistry on its node. Play(name) starts that clip and stops the
// others; an unknown name logs once and plays nothing. A clip that is not looping holds its last
// frame when it ends and starts again from the beginning at the next Play. Speed −1 plays
// backwards (from the end when the clip is at its start). Only runs while its node is active.
class ClipPlayer : public Behaviour {
public:
    ClipPlayer();

    void Play(std::string_view name);
    void Rewind(std::string_view name);   // time 0 (keeps playing if it was)
    void Rewind();                        // every clip
    void Stop();                          // stops every clip; values stay where they are
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;               // any clip
    void SetSpeed(std::string_view name, float speed);
    float Speed(std::string_view name) const;
    float Time(std::string_view name) const;
    // The clip last started with Play ("" if none).
    const std::string& Current() const { return current_; }

    void Animate(float dt) override;

private:
    struct State {
        const Clip* clip = nullptr;
        float time = 0.0f;
        float speed = 1.0f;
        bool playing = false;
        bool finished = false;
        std::vector<NodeRef> targets;   // one per track
        std::vector<Vec3> bases;        // base positions of Offset tracks
        std::vector<bool> baseTaken;
    };
    State* Find(std::string_view name);
    const State* Find(std::string_view name) const;
    State* Obtain(std::string_view name);   // null (and a log line) for unknown clips
    void Sample(State& s);

    std::deque<State> states_;   // deque: a callback adding a clip keeps references valid
    std::string current_;
};

} // namespace cl

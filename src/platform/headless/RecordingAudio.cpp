/*
 * Simulates playback without producing sound. Calls that change a source are appended to one event
 * list, stamped with a clock that moves only in Update. What is sounding is worked out from start
 * times, clip lengths and that clock. The queries at the end read either the event list or the
 * sources' present state.
 */
#include "platform/headless/RecordingAudio.h"

#include <algorithm>

namespace cl {

// One channel's state. It holds a main clip, which Play replaces, and a list of one-shot voices,
// which may overlap. The clock, the clip lengths and the event list belong to the owner.
class RecordingAudio::RecordingSource : public AudioSource {
public:
    RecordingSource(RecordingAudio& owner, AudioChannel channel) : owner_(owner), channel_(channel) {}

    void SetClip(const std::string& clip) override {
        clip_ = clip;
        owner_.Record(channel_, Op::SetClip, clip, 0.0f);
    }
    const std::string& Clip() const override { return clip_; }
    void SetVolume(float volume) override {
        // Clamped before recording, so a request for 1.5 appears in the events as 1.0.
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        owner_.Record(channel_, Op::SetVolume, clip_, volume_);
    }
    float Volume() const override { return volume_; }
    void SetLoop(bool loop) override {
        loop_ = loop;
        owner_.Record(channel_, Op::SetLoop, clip_, loop ? 1.0f : 0.0f);
    }
    bool Loop() const override { return loop_; }

    void Play() override {
        owner_.Record(channel_, Op::Play, clip_, 0.0f);
        // Playing with no clip set is still recorded, but it ends whatever main clip was running.
        playing_ = !clip_.empty();
        // Kept apart from clip_ so that a later SetClip does not rename the clip already running.
        playClip_ = clip_;
        playStart_ = owner_.now_;
    }
    void PlayOneShot(const std::string& clip) override {
        owner_.Record(channel_, Op::PlayOneShot, clip, 0.0f);
        if (clip.empty()) return;
        double start = owner_.now_;
        // The end is fixed here: a start at 2.0 with length 0.5 ends at 2.5, even if SetLength
        // changes the clip afterwards. The main clip's length is looked up afresh instead.
        voices_.push_back(Voice{clip, start, start + owner_.Length(clip)});
    }
    void Stop() override {
        owner_.Record(channel_, Op::Stop, clip_, 0.0f);
        playing_ = false;
        // Stop cuts the one-shots too, not just the main clip.
        voices_.clear();
    }
    bool IsPlaying() const override { return MainRunning() || !voices_.empty(); }

    // The clip started by Play() still runs (looping, or not yet at its end).
    bool MainRunning() const {
        // The loop flag is read live. A 2 second clip started at 1.0 and looping still runs at
        // 5.0; switching the loop off then ends it at once, since 5.0 is past 3.0.
        return playing_ && (loop_ || owner_.now_ < playStart_ + owner_.Length(playClip_));
    }
    const std::string& PlayClip() const { return playClip_; }
    const std::vector<Voice>& Voices() const { return voices_; }

    void Retire() {
        double now = owner_.now_;
        std::erase_if(voices_, [now](const Voice& v) { return v.end <= now; });
        // Without this, turning the loop on later would bring a finished clip back to life.
        if (playing_ && !MainRunning()) playing_ = false;
    }

private:
    RecordingAudio& owner_;
    AudioChannel channel_;
    std::string clip_;
    std::string playClip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playing_ = false;
    double playStart_ = 0.0;
    std::vector<Voice> voices_;
};

RecordingAudio::RecordingAudio(float defaultLength) : defaultLength_(defaultLength) {
    // Slot i holds the source for the channel whose value is i, which lets Source index the array
    // directly.
    for (int i = 0; i < 3; ++i)
        sources_[static_cast<size_t>(i)] = std::make_unique<RecordingSource>(*this, static_cast<AudioChannel>(i));
}

// Defined here because destroying the sources needs the complete RecordingSource type.
RecordingAudio::~RecordingAudio() = default;

AudioSource& RecordingAudio::Source(AudioChannel channel) {
    return *sources_[static_cast<size_t>(channel)];
}

void RecordingAudio::Update(float dt) {
    // A zero or negative step leaves the clock alone, so time never runs backwards.
    if (dt > 0.0f) now_ += dt;
    for (auto& s : sources_) s->Retire();
}

void RecordingAudio::SetLength(const std::string& clip, float seconds) { lengths_[clip] = seconds; }

float RecordingAudio::Length(const std::string& clip) const {
    auto it = lengths_.find(clip);
    return it == lengths_.end() ? defaultLength_ : it->second;
}

void RecordingAudio::Record(AudioChannel channel, Op op, const std::string& clip, float value) {
    events_.push_back(Event{channel, op, clip, value, now_});
}

std::vector<RecordingAudio::Event> RecordingAudio::EventsOf(AudioChannel channel) const {
    std::vector<Event> out;
    for (const auto& e : events_)
        if (e.channel == channel) out.push_back(e);
    return out;
}

std::vector<std::string> RecordingAudio::OneShots() const {
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.channel == AudioChannel::Sound && e.op == Op::PlayOneShot) out.push_back(e.clip);
    return out;
}

// Counts requests from the event list, whatever the volume was or whether the clip has ended.
int RecordingAudio::CountOneShots(const std::string& clip) const {
    auto shots = OneShots();
    return static_cast<int>(std::count(shots.begin(), shots.end(), clip));
}

std::vector<std::string> RecordingAudio::SoundingEffects() const {
    std::vector<std::string> out;
    const RecordingSource& s = *sources_[static_cast<size_t>(AudioChannel::Sound)];
    // Muting hides the effects from this list, but their voices keep running and show again if the
    // volume rises before they end.
    if (s.Volume() <= 0.0f) return out;
    for (const auto& v : s.Voices())
        if (v.end > now_) out.push_back(v.clip);
    if (s.MainRunning()) out.push_back(s.PlayClip());
    return out;
}

bool RecordingAudio::IsSounding(const std::string& clip) const {
    auto sounding = SoundingEffects();
    return std::find(sounding.begin(), sounding.end(), clip) != sounding.end();
}

std::string RecordingAudio::RunningMusic(AudioChannel channel) const {
    const RecordingSource& s = *sources_[static_cast<size_t>(channel)];
    return s.MainRunning() ? s.PlayClip() : std::string();
}

// Differs from RunningMusic at volume 0: a muted track is still running, but here the answer is an
// empty string.
std::string RecordingAudio::AudibleMusic(AudioChannel channel) const {
    const RecordingSource& s = *sources_[static_cast<size_t>(channel)];
    return s.Volume() > 0.0f ? RunningMusic(channel) : std::string();
}

} // namespace cl

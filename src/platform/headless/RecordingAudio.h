#pragma once
#include "platform/AudioOut.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cl {

// The test audio output. Records every request per source with the audio time it was made at,
// and models what a player would hear: the music clip and volume of each music source and the
// one-shot effects still sounding (each lasts its length from a table, or a default).
class RecordingAudio : public AudioOut {
public:
    enum class Op { SetClip, SetVolume, SetLoop, Play, PlayOneShot, Stop };

    struct Event {
        AudioChannel channel;
        Op op;
        std::string clip;   // SetClip, Play (the current clip), PlayOneShot
        float value = 0.0f; // SetVolume: the volume; SetLoop: 1 or 0
        double time = 0.0;
    };

    struct Voice {
        std::string clip;
        double start = 0.0;
        double end = 0.0;
    };

    explicit RecordingAudio(float defaultLength = 0.5f);
    ~RecordingAudio() override;

    AudioSource& Source(AudioChannel channel) override;
    void Update(float dt) override; // advances the audio time and retires finished effects
    // A muted start (--mute), until the game unmutes it; requests are recorded all the same.
    void SetMuted(bool muted) { muted_ = muted; }
    bool Muted() const override { return muted_; }
    void Unmute() override { muted_ = false; }

    // Sound lengths in seconds, by clip name; clips not listed last the default length.
    void SetLength(const std::string& clip, float seconds);
    float Length(const std::string& clip) const;

    double Time() const { return now_; }
    void SetTime(double time) { now_ = time; }

    const std::vector<Event>& Events() const { return events_; }
    std::vector<Event> EventsOf(AudioChannel channel) const;
    void ClearEvents() { events_.clear(); }

    // Every one-shot requested on the effects source, in order (what was asked for).
    std::vector<std::string> OneShots() const;
    int CountOneShots(const std::string& clip) const;

    // What is heard now.
    std::vector<std::string> SoundingEffects() const;
    bool IsSounding(const std::string& clip) const;
    // The clip a music source plays audibly (playing and volume above 0), "" when silent.
    std::string AudibleMusic(AudioChannel channel) const;
    // The clip a music source runs, audible or not, "" when stopped.
    std::string RunningMusic(AudioChannel channel) const;

private:
    class RecordingSource;
    void Record(AudioChannel channel, Op op, const std::string& clip, float value);

    float defaultLength_;
    bool muted_ = false;
    double now_ = 0.0;
    std::map<std::string, float> lengths_;
    std::vector<Event> events_;
    std::array<std::unique_ptr<RecordingSource>, 3> sources_;
};

} // namespace cl

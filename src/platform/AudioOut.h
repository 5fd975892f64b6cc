#pragma once
#include <string>

namespace cl {

// One audio source. Music sources play one clip (normally looping); the effects source overlaps
// one-shot effects, and Stop() silences all of them at once.
class AudioSource {
public:
    virtual ~AudioSource() = default;

    virtual void SetClip(const std::string& clip) = 0;   // sound resource name, "" for none
    virtual const std::string& Clip() const = 0;
    virtual void SetVolume(float volume) = 0;            // 0 … 1, applies to what is sounding now
    virtual float Volume() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool Loop() const = 0;

    virtual void Play() = 0;                             // the current clip from its start
    virtual void PlayOneShot(const std::string& clip) = 0; // overlaps whatever is sounding
    virtual void Stop() = 0;                             // silences everything on this source
    virtual bool IsPlaying() const = 0;
};

// The three sources of the game: main music, second music layer, effects.
enum class AudioChannel { Music = 0, Music2 = 1, Sound = 2 };

class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual AudioSource& Source(AudioChannel channel) = 0;
    // Called once per frame so backends can retire finished effects.
    virtual void Update(float dt) { (void)dt; }
    // A backend started muted (--mute) is silent, its device unopened, until Unmute: the game
    // starts with its sound switched off and calls Unmute when the player switches it on.
    virtual bool Muted() const { return false; }
    virtual void Unmute() {}
};

} // namespace cl

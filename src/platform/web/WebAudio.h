#pragma once
#include "platform/AudioOut.h"

#include <array>
#include <memory>
#include <string>

namespace cl {

// The audio output on Web Audio. Sounds are decoded by the browser from the packed Ogg files on
// first use ("sfx/SoundClickBall" → <assets>/sfx/SoundClickBall.ogg) and kept. The two music
// sources each play one looping track through a gain of their own, so every layer keeps its own
// volume; effects overlap through a shared gain. Browsers start sound only after a tap or a key:
// until then the context waits and what is asked of it is tracked but not heard. Muted, every
// request is tracked but nothing is heard.
class WebAudio : public AudioOut {
public:
    WebAudio(std::string assetDir, bool mute);
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    AudioSource& Source(AudioChannel channel) override;
    bool Muted() const override { return mute_; }
    // Opens the page's sound a muted start left closed.
    void Unmute() override;
    // The sound file of a name, "" for a name that may not be loaded.
    std::string PathOf(const std::string& name) const;

private:
    class MusicSource;
    class EffectSource;

    std::string assetDir_;
    bool mute_;
    std::array<std::unique_ptr<AudioSource>, 3> sources_;
};

} // namespace cl

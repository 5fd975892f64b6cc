#pragma once
#include "platform/AudioOut.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace cl {

// The real audio output on SDL2_mixer: 44.1 kHz stereo with a short buffer. The main music
// streams its track from its file; the second layer plays a looping chunk on a reserved mixer
// channel, its samples read from the file as they are mixed. Every layer keeps its own volume and a silenced track keeps running; a source holds
// only its current track (a track is several MB in memory). Effects overlap on a group of channels.
// Sounds load by name ("sfx/SoundClickBall" → <assets>/sfx/SoundClickBall.wav) through a cache.
// Muted, or without an audio device, every request is still tracked but nothing is heard.
class SdlAudio : public AudioOut {
public:
    SdlAudio(std::string assetDir, bool mute);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    AudioSource& Source(AudioChannel channel) override;

    bool DeviceOpen() const { return open_; }
    bool Muted() const override { return mute_; }
    // Opens the device a muted start left closed.
    void Unmute() override;
    // Loaded sound by name, or null when missing (logged once per name). Null when silent.
    Mix_Chunk* Chunk(const std::string& name);
    // A sound loaded anew, outside the cache, for the caller to free; null as for Chunk.
    Mix_Chunk* Load(const std::string& name);
    // A sound opened to stream from its file, for the caller to free; null as for Chunk.
    Mix_Music* LoadStream(const std::string& name);
    // The file of a sound by name.
    std::string SoundFile(const std::string& name) const { return assetDir_ + "/" + name + ".wav"; }

    static constexpr int kFrequency = 44100;
    static constexpr int kChunkFrames = 1024;
    static constexpr int kEffectChannels = 16;
    static constexpr int kEffectGroup = 1;

private:
    class MusicSource;
    class EffectSource;
    class LoopStream;
    struct ChunkDeleter { void operator()(Mix_Chunk* c) const; };

    bool Audible() const { return open_ && !mute_; }
    void OpenDevice();

    std::string assetDir_;
    bool mute_;
    bool sdlInit_ = false;
    bool open_ = false;
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> cache_;
    std::set<std::string> missing_;
    std::array<std::unique_ptr<AudioSource>, 3> sources_;
};

} // namespace cl

#include "platform/sdl/SdlAudio.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace cl {

namespace {
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
constexpr int kMusicChannels = 2; // channels 0 and 1: main music and the second layer
} // namespace

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }

// A looping track read from its WAV file while it plays, for the layers beside the main music
// (SDL_mixer streams one music at a time). Its mixer channel plays a short silent chunk on a loop,
// and a channel effect writes the file's samples over it, wrapping from the end of the data to its
// start with no gap; the channel's volume applies after. Only a file already in the device's
// sample format streams (no conversion on the mixing thread); any other plays from memory.
class SdlAudio::LoopStream {
public:
    LoopStream() = default;
    ~LoopStream() { Close(); }
    LoopStream(const LoopStream&) = delete;
    LoopStream& operator=(const LoopStream&) = delete;

    bool Open(const std::string& path) {
        Close();
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16LSB) return false;
        file_ = SDL_RWFromFile(path.c_str(), "rb");
        if (!file_ || !FindData(frequency, channels)) {
            Close();
            return false;
        }
        return true;
    }
    // Starts on `channel` from the beginning of the track; the channel must be halted.
    bool Play(int channel) {
        if (!file_) return false;
        at_ = 0;
        if (!silence_) silence_.reset(Mix_QuickLoad_RAW(kSilence, sizeof kSilence));
        if (!silence_ || Mix_PlayChannel(channel, silence_.get(), -1) < 0) return false;
        // Halting the channel, or playing anything else on it, removes the effect.
        if (Mix_RegisterEffect(channel, &LoopStream::Fill, nullptr, this) == 0) {
            Mix_HaltChannel(channel);
            return false;
        }
        return true;
    }

private:
    static constexpr std::size_t kBlockAlign = 4;   // 16-bit stereo
    static inline Uint8 kSilence[4096] = {};

    bool FindData(int frequency, int channels) {
        Uint8 head[12];
        if (SDL_RWread(file_, head, 1, 12) != 12 || SDL_memcmp(head, "RIFF", 4) != 0 || SDL_memcmp(head + 8, "WAVE", 4) != 0)
            return false;
        bool formatOk = false;
        for (Uint8 chunk[8]; SDL_RWread(file_, chunk, 1, 8) == 8;) {
            const Uint32 size = SDL_SwapLE32(*reinterpret_cast<const Uint32*>(chunk + 4));
            const Sint64 next = SDL_RWtell(file_) + size + (size & 1u);
            if (SDL_memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
                Uint8 f[16];
                if (SDL_RWread(file_, f, 1, 16) != 16) return false;
                const Uint16 tag = SDL_SwapLE16(*reinterpret_cast<const Uint16*>(f));
                const Uint16 ch = SDL_SwapLE16(*reinterpret_cast<const Uint16*>(f + 2));
                const Uint32 rate = SDL_SwapLE32(*reinterpret_cast<const Uint32*>(f + 4));
                const Uint16 bits = SDL_SwapLE16(*reinterpret_cast<const Uint16*>(f + 14));
                formatOk = tag == 1 && ch == channels && ch == 2 && static_cast<int>(rate) == frequency && bits == 16;
            } else if (SDL_memcmp(chunk, "data", 4) == 0) {
                start_ = SDL_RWtell(file_);
                length_ = size - size % kBlockAlign;
                return formatOk && length_ > 0;
            }
            if (SDL_RWseek(file_, next, RW_SEEK_SET) < 0) return false;
        }
        return false;
    }
    // On the mixing thread: the next `len` bytes of the track, round the loop.
    static void SDLCALL Fill(int, void* stream, int len, void* self) {
        auto& s = *static_cast<LoopStream*>(self);
        auto* out = static_cast<Uint8*>(stream);
        std::size_t left = len > 0 ? static_cast<std::size_t>(len) : 0;
        while (left > 0) {
            if (s.at_ >= s.length_) s.at_ = 0;
            const std::size_t want = std::min<std::size_t>(left, s.length_ - s.at_);
            std::size_t got = 0;
            if (SDL_RWseek(s.file_, s.start_ + static_cast<Sint64>(s.at_), RW_SEEK_SET) >= 0) got = SDL_RWread(s.file_, out, 1, want);
            if (got == 0) {   // a file that cannot be read plays silence
                SDL_memset(out, 0, left);
                return;
            }
            s.at_ += got;
            out += got;
            left -= got;
        }
    }
    void Close() {
        if (file_) SDL_RWclose(file_);
        file_ = nullptr;
    }

    SDL_RWops* file_ = nullptr;
    Sint64 start_ = 0;
    std::size_t length_ = 0, at_ = 0;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> silence_;
};

// A music source: one reserved mixer channel. The main music streams its track from the file (a
// track is several MB decoded) as SDL_mixer's one music; the other layers read a looping track
// from its file through a LoopStream, and play a track that does not loop from memory.
class SdlAudio::MusicSource : public AudioSource {
public:
    MusicSource(SdlAudio& owner, int channel, bool streamed) : owner_(owner), channel_(channel), streamed_(streamed) {}

    void SetClip(const std::string& clip) override { clip_ = clip; }
    const std::string& Clip() const override { return clip_; }
    void SetVolume(float volume) override {
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        if (!owner_.Audible()) return;
        Mix_Volume(channel_, MixVolume(volume_));
        if (streamed_) Mix_VolumeMusic(MixVolume(volume_));
    }
    float Volume() const override { return volume_; }
    void SetLoop(bool loop) override { loop_ = loop; }
    bool Loop() const override { return loop_; }

    void Play() override {
        Stop();
        if (clip_.empty()) return;
        playing_ = true;
        if (!owner_.Audible()) return;
        // A track is held only while it is this source's clip: the one before it goes first.
        if (trackName_ != clip_) {
            track_.reset();
            stream_.reset();
            looped_ = false;
            trackName_ = clip_;
            if (streamed_) stream_.reset(owner_.LoadStream(clip_));
            else {
                looped_ = loop_ && loopStream_.Open(owner_.SoundFile(clip_));
                if (!looped_) track_.reset(owner_.Load(clip_));
            }
        }
        if (looped_ && loop_) {
            Mix_Volume(channel_, MixVolume(volume_));
            if (!loopStream_.Play(channel_)) playing_ = false;
            return;
        }
        if (looped_ && !track_) track_.reset(owner_.Load(clip_));   // played once: from memory
        if (stream_) {
            Mix_VolumeMusic(MixVolume(volume_));
            if (Mix_PlayMusic(stream_.get(), loop_ ? -1 : 1) < 0) playing_ = false;
            return;
        }
        if (!track_) { playing_ = false; return; }
        Mix_Volume(channel_, MixVolume(volume_));
        if (Mix_PlayChannel(channel_, track_.get(), loop_ ? -1 : 0) < 0) playing_ = false;
    }
    void PlayOneShot(const std::string& clip) override {
        // A music source has one voice: a one-shot replaces the track once.
        if (!owner_.Audible()) return;
        if (Mix_Chunk* chunk = owner_.Chunk(clip)) {
            if (streamed_) Mix_HaltMusic();
            Mix_Volume(channel_, MixVolume(volume_));
            Mix_PlayChannel(channel_, chunk, 0);
        }
    }
    void Stop() override {
        playing_ = false;
        if (!owner_.Audible()) return;
        Mix_HaltChannel(channel_);
        if (streamed_) Mix_HaltMusic();
    }
    bool IsPlaying() const override {
        if (!owner_.Audible()) return playing_ && loop_;
        return Mix_Playing(channel_) != 0 || (streamed_ && Mix_PlayingMusic() != 0);
    }

private:
    struct MusicDeleter {
        void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
    };
    SdlAudio& owner_;
    int channel_;
    bool streamed_;
    std::string clip_;
    float volume_ = 1.0f;
    bool loop_ = true;
    bool playing_ = false;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> track_;
    std::unique_ptr<Mix_Music, MusicDeleter> stream_;
    LoopStream loopStream_;
    bool looped_ = false;   // the track loops from its file
    std::string trackName_;
};

// The effects source: one-shots overlap on a group of channels; Stop halts the group.
class SdlAudio::EffectSource : public AudioSource {
public:
    explicit EffectSource(SdlAudio& owner) : owner_(owner) {}

    void SetClip(const std::string& clip) override { clip_ = clip; }
    const std::string& Clip() const override { return clip_; }
    void SetVolume(float volume) override {
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        if (!owner_.Audible()) return;
        for (int ch = kMusicChannels; ch < kMusicChannels + kEffectChannels; ++ch)
            Mix_Volume(ch, MixVolume(volume_));
    }
    float Volume() const override { return volume_; }
    void SetLoop(bool loop) override { loop_ = loop; }
    bool Loop() const override { return loop_; }

    void Play() override { Start(clip_, loop_); }
    void PlayOneShot(const std::string& clip) override { Start(clip, false); }
    void Stop() override {
        if (owner_.Audible()) Mix_HaltGroup(kEffectGroup);
    }
    bool IsPlaying() const override {
        if (!owner_.Audible()) return false;
        for (int ch = kMusicChannels; ch < kMusicChannels + kEffectChannels; ++ch)
            if (Mix_Playing(ch)) return true;
        return false;
    }

private:
    void Start(const std::string& clip, bool loop) {
        if (clip.empty() || !owner_.Audible()) return;
        Mix_Chunk* chunk = owner_.Chunk(clip);
        if (!chunk) return;
        int ch = Mix_GroupAvailable(kEffectGroup);
        if (ch < 0) ch = Mix_GroupOldest(kEffectGroup); // all busy: the oldest effect gives way
        if (ch < 0) return;
        Mix_Volume(ch, MixVolume(volume_));
        Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
    }

    SdlAudio& owner_;
    std::string clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
};

SdlAudio::SdlAudio(std::string assetDir, bool mute) : assetDir_(std::move(assetDir)), mute_(mute) {
    if (!mute_) OpenDevice();
    sources_[static_cast<size_t>(AudioChannel::Music)] = std::make_unique<MusicSource>(*this, 0, true);
    sources_[static_cast<size_t>(AudioChannel::Music2)] = std::make_unique<MusicSource>(*this, 1, false);
    sources_[static_cast<size_t>(AudioChannel::Sound)] = std::make_unique<EffectSource>(*this);
}

void SdlAudio::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("audio: no audio device (") + SDL_GetError() + "), playing silently");
        return;
    }
    sdlInit_ = true;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        Log(std::string("audio: cannot open the audio device (") + Mix_GetError() + "), playing silently");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kMusicChannels + kEffectChannels);
    Mix_ReserveChannels(kMusicChannels);
    Mix_GroupChannels(kMusicChannels, kMusicChannels + kEffectChannels - 1, kEffectGroup);
}

void SdlAudio::Unmute() {
    if (!mute_) return;
    mute_ = false;
    OpenDevice();
}

SdlAudio::~SdlAudio() {
    if (open_) Mix_HaltChannel(-1);
    sources_ = {};   // the music sources' tracks go while the mixer is still open
    cache_.clear();
    if (open_) Mix_CloseAudio();
    if (sdlInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSource& SdlAudio::Source(AudioChannel channel) { return *sources_[static_cast<size_t>(channel)]; }

Mix_Chunk* SdlAudio::Chunk(const std::string& name) {
    if (!Audible() || name.empty()) return nullptr;
    if (auto it = cache_.find(name); it != cache_.end()) return it->second.get();
    Mix_Chunk* chunk = Load(name);
    if (!chunk) return nullptr;
    return cache_.emplace(name, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk)).first->second.get();
}

Mix_Music* SdlAudio::LoadStream(const std::string& name) {
    if (!Audible() || name.empty() || missing_.count(name)) return nullptr;
    const std::string path = assetDir_ + "/" + name + ".wav";
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        Log("audio: missing sound " + name + " (" + Mix_GetError() + ")");
        missing_.insert(name);
    }
    return music;
}

Mix_Chunk* SdlAudio::Load(const std::string& name) {
    if (!Audible() || name.empty() || missing_.count(name)) return nullptr;
    std::string path = assetDir_ + "/" + name + ".wav";
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log("audio: missing sound " + name + " (" + Mix_GetError() + ")");
        missing_.insert(name);
    }
    return chunk;
}

} // namespace cl

/*
 * Plays named sounds through the browser's Web Audio: two music channels with one track each, and
 * effects that may overlap. The C++ sources hold clip, volume and loop, turn a clip name into a
 * path through the owner, and call the page functions, which share the object kept in
 * Module.clAudio. A path is read and decoded once, then its buffer is handed to whoever asked, at
 * once or later. Without that object each page function returns quietly, so cl_audio_open has to
 * run before anything can be heard.
 */
#include "WebAudio.h"

#include <emscripten.h>

#include <algorithm>

// The page side: one AudioContext, a gain per music channel and one for the effects, decoded
// buffers by file path. A play asked for before its buffer is decoded starts once it is (an
// effect only if that is soon enough to still belong to its moment).
// clang-format off
EM_JS(void, cl_audio_open, (), {
    if (Module.clAudio) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    var ctx = new Context();
    var a = { ctx: ctx, buffers: {}, decoding: {}, music: [], effects: { gain: ctx.createGain(), live: [] } };
    a.effects.gain.connect(ctx.destination);
    for (var i = 0; i < 2; ++i) {
        var g = ctx.createGain();
        g.connect(ctx.destination);
        // The token numbers the requests on a channel: play and stop both raise it, so a decode
        // that finishes late can tell it has been overtaken.
        a.music.push({ gain: g, node: null, wanted: null, loop: true, token: 0 });
    }
    a.resume = function() { if (ctx.state !== 'running') ctx.resume(); };
    ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function(type) {
        // Registered for the capture phase, so a page handler that stops the event further down
        // does not keep the context from resuming.
        window.addEventListener(type, a.resume, true);
    });
    a.buffer = function(path, then) {
        if (a.buffers[path]) { then(a.buffers[path]); return; }
        // A second request during a decode joins the waiting list instead of decoding the same
        // file twice.
        if (a.decoding[path]) { a.decoding[path].push(then); return; }
        var bytes;
        try { bytes = FS.readFile(path); } catch (e) {
            // The sounds arrive after the game has started: what is asked for before waits for them.
            if (Module.clSoundsReady && !a.soundsIn) {
                // The flag is set before the retry, so a file still missing after the sounds have
                // arrived reaches the warning instead of waiting again.
                Module.clSoundsReady.then(function() { a.soundsIn = true; a.buffer(path, then); });
                return;
            }
            console.warn('audio: missing sound ' + path);
            return;
        }
        a.decoding[path] = [then];
        // Decoding detaches the array buffer it is given, and bytes may be a view into a larger
        // one, so it gets a copy of exactly the file's range.
        var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        ctx.decodeAudioData(copy, function(buffer) {
            a.buffers[path] = buffer;
            var waiting = a.decoding[path];
            // The buffer is stored and the list removed before the callbacks run, so a callback
            // that asks for the same path is served from the cache.
            delete a.decoding[path];
            waiting.forEach(function(f) { f(buffer); });
        }, function() { console.warn('audio: cannot decode ' + path); delete a.decoding[path]; });
    };
    Module.clAudio = a;
});

// Replaces whatever the channel plays. The wanted path is set before the buffer is ready, so the
// channel already counts as playing while its file decodes.
EM_JS(void, cl_audio_music_play, (int channel, const char* path, int loop), {
    var a = Module.clAudio;
    if (!a) return;
    var m = a.music[channel];
    if (m.node) { try { m.node.stop(); } catch (e) {} m.node = null; }
    var token = ++m.token;
    m.wanted = UTF8ToString(path);
    m.loop = !!loop;
    a.buffer(m.wanted, function(buffer) {
        // Play A, then B while A still decodes: A holds token 1, the channel is at 2, and A's
        // callback ends here.
        if (m.token !== token) return;
        var node = a.ctx.createBufferSource();
        node.buffer = buffer;
        node.loop = m.loop;
        node.connect(m.gain);
        // A stopped node reports its end later, perhaps when a new one is in place; the comparison
        // keeps it from clearing the newer track.
        node.onended = function() { if (m.node === node) { m.node = null; m.wanted = null; } };
        m.node = node;
        node.start();
    });
});

EM_JS(void, cl_audio_music_stop, (int channel), {
    var a = Module.clAudio;
    if (!a) return;
    var m = a.music[channel];
    ++m.token;
    m.wanted = null;
    if (m.node) { try { m.node.stop(); } catch (e) {} m.node = null; }
});

EM_JS(int, cl_audio_music_playing, (int channel), {
    var a = Module.clAudio;
    return a && a.music[channel].wanted ? 1 : 0;
});

// Channels 0 and 1 are the music gains; a higher number means the shared effects gain.
EM_JS(void, cl_audio_volume, (int channel, float volume), {
    var a = Module.clAudio;
    if (!a) return;
    var g = channel < 2 ? a.music[channel].gain : a.effects.gain;
    g.gain.value = volume;
});

EM_JS(void, cl_audio_effect_play, (const char* path, int loop), {
    var a = Module.clAudio;
    if (!a) return;
    var asked = performance.now();
    a.buffer(UTF8ToString(path), function(buffer) {
        // Asked for at 1000 ms, an effect decoded at 1250 still plays; one decoded at 1400 is
        // dropped.
        if (performance.now() - asked > 300) return;
        var node = a.ctx.createBufferSource();
        node.buffer = buffer;
        node.loop = !!loop;
        node.connect(a.effects.gain);
        a.effects.live.push(node);
        // The list holds the nodes still sounding. After cl_audio_effects_stop has replaced it, a
        // late end finds no index and removes nothing.
        node.onended = function() { var k = a.effects.live.indexOf(node); if (k >= 0) a.effects.live.splice(k, 1); };
        node.start();
    });
});

EM_JS(void, cl_audio_effects_stop, (), {
    var a = Module.clAudio;
    if (!a) return;
    a.effects.live.forEach(function(node) { try { node.stop(); } catch (e) {} });
    a.effects.live = [];
});

EM_JS(int, cl_audio_effects_playing, (), {
    var a = Module.clAudio;
    return a && a.effects.live.length > 0 ? 1 : 0;
});
// clang-format on

namespace cl {

// A music source: one looping track through its own gain.
class WebAudio::MusicSource : public AudioSource {
public:
    MusicSource(WebAudio& owner, int channel) : owner_(owner), channel_(channel) {}

    void SetClip(const std::string& clip) override { clip_ = clip; }
    const std::string& Clip() const override { return clip_; }
    // The value is kept even when muted; Play and PlayOneShot send it again before they start a
    // track.
    void SetVolume(float volume) override {
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        if (!owner_.Muted()) cl_audio_volume(channel_, volume_);
    }
    float Volume() const override { return volume_; }
    void SetLoop(bool loop) override { loop_ = loop; }
    bool Loop() const override { return loop_; }

    void Play() override {
        Stop();
        if (clip_.empty()) return;
        playing_ = true;
        // Muted, playing_ stays set without a call to the page, which is what IsPlaying then
        // answers from.
        if (owner_.Muted()) return;
        const std::string path = owner_.PathOf(clip_);
        if (path.empty()) {
            playing_ = false;
            return;
        }
        cl_audio_volume(channel_, volume_);
        // The page copies the path into a string of its own during the call, so this local may go
        // away while the file decodes.
        cl_audio_music_play(channel_, path.c_str(), loop_ ? 1 : 0);
    }
    void PlayOneShot(const std::string& clip) override {
        // A music source has one voice: a one-shot replaces the track once.
        if (owner_.Muted()) return;
        const std::string path = owner_.PathOf(clip);
        if (path.empty()) return;
        cl_audio_volume(channel_, volume_);
        // Loop is 0 whatever loop_ says, and clip_ stays as it was, so a later Play returns to the
        // track.
        cl_audio_music_play(channel_, path.c_str(), 0);
    }
    void Stop() override {
        playing_ = false;
        if (!owner_.Muted()) cl_audio_music_stop(channel_);
    }
    bool IsPlaying() const override {
        // With no page to report an end, a muted looping track counts as playing until Stop, and a
        // muted single pass counts as already over.
        if (owner_.Muted()) return playing_ && loop_;
        return cl_audio_music_playing(channel_) != 0;
    }

private:
    WebAudio& owner_;
    int channel_;
    std::string clip_;
    float volume_ = 1.0f;
    bool loop_ = true;
    bool playing_ = false;
};

// The effects source: one-shots overlap; Stop silences them all.
class WebAudio::EffectSource : public AudioSource {
public:
    explicit EffectSource(WebAudio& owner) : owner_(owner) {}

    void SetClip(const std::string& clip) override { clip_ = clip; }
    const std::string& Clip() const override { return clip_; }
    void SetVolume(float volume) override {
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        if (!owner_.Muted()) cl_audio_volume(2, volume_);
    }
    float Volume() const override { return volume_; }
    void SetLoop(bool loop) override { loop_ = loop; }
    bool Loop() const override { return loop_; }

    void Play() override { Start(clip_, loop_); }
    void PlayOneShot(const std::string& clip) override { Start(clip, false); }
    void Stop() override {
        if (!owner_.Muted()) cl_audio_effects_stop();
    }
    bool IsPlaying() const override { return !owner_.Muted() && cl_audio_effects_playing() != 0; }

private:
    // Shared by Play and PlayOneShot. An empty clip, a muted owner or a refused name starts
    // nothing.
    void Start(const std::string& clip, bool loop) {
        if (clip.empty() || owner_.Muted()) return;
        const std::string path = owner_.PathOf(clip);
        if (!path.empty()) cl_audio_effect_play(path.c_str(), loop ? 1 : 0);
    }

    WebAudio& owner_;
    std::string clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
};

// The folder gets its closing slash here because PathOf only joins strings: "assets" becomes
// "assets/". The numbers 0 and 1 given to the music sources are the page's channel indices.
WebAudio::WebAudio(std::string assetDir, bool mute) : assetDir_(std::move(assetDir)), mute_(mute) {
    if (!assetDir_.empty() && assetDir_.back() != '/') assetDir_ += '/';
    if (!mute_) cl_audio_open();
    sources_[static_cast<std::size_t>(AudioChannel::Music)] = std::make_unique<MusicSource>(*this, 0);
    sources_[static_cast<std::size_t>(AudioChannel::Music2)] = std::make_unique<MusicSource>(*this, 1);
    sources_[static_cast<std::size_t>(AudioChannel::Sound)] = std::make_unique<EffectSource>(*this);
}

// Clears the flag and opens the page side; a second call returns at once.
void WebAudio::Unmute() {
    if (!mute_) return;
    mute_ = false;
    cl_audio_open();
}

// The page's nodes are not owned by the C++ objects and would play on, so they are stopped here.
WebAudio::~WebAudio() {
    if (mute_) return;
    cl_audio_music_stop(0);
    cl_audio_music_stop(1);
    cl_audio_effects_stop();
}

AudioSource& WebAudio::Source(AudioChannel channel) { return *sources_[static_cast<std::size_t>(channel)]; }

// Two dots in a row anywhere refuse the name, so "a..b" gives "" just as "../a" does. Callers
// treat "" as nothing to play.
std::string WebAudio::PathOf(const std::string& name) const {
    // Names stay inside the asset folder.
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) return "";
    return assetDir_ + name + ".ogg";
}

} // namespace cl

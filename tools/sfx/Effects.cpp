// The game's effects. All share one small room reverb and the key of the music (C major
// pentatonic), so bursts, chimes and stingers sit on top of any track.
#include "Wav.h"

#include <functional>

namespace sfx {

namespace {

// Notes of the pentatonic scale the bursts climb: C5 D5 E5 G5 A5 C6 D6 E6 G6 A6.
constexpr float kBurstNotes[10] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93};

struct Fx {
    Track t;
    Rng rng;
    Fx(float len, uint64_t seed) : t(static_cast<size_t>(Samples(len)), false), rng(seed) {}
};

struct Recipe {
    const char* name;
    float len;     // seconds
    float peakDb;  // normalised peak
    float room;    // reverb send, 0 for dry
    std::function<void(Fx&)> build;
};

Voice Tone(float f0, float attack, float hold, float release) {
    Voice v;
    v.f0 = f0;
    v.attack = attack;
    v.hold = hold;
    v.release = release;
    return v;
}
Voice Glide(float f0, float f1, float glide, float attack, float hold, float release) {
    Voice v = Tone(f0, attack, hold, release);
    v.f1 = f1;
    v.glide = glide;
    return v;
}
NoiseShape Shape(float dur, float attack, float release, float cutFrom, float cutTo, Filter mode, float q = 0.7f) {
    NoiseShape s;
    s.dur = dur; s.attack = attack; s.release = release;
    s.cutFrom = cutFrom; s.cutTo = cutTo; s.mode = mode; s.q = q;
    return s;
}

void Thump(Fx& f, double at, float amp, float from, float to, float release) {
    Voice v = Glide(from, to, 0.07f, 0.002f, 0.0f, release);
    v.h2 = 0.15f;
    Play(f.t, at, amp, v);
}

// A rising run of plucked notes.
void Arp(Fx& f, double at, std::initializer_list<float> notes, float step, float amp, float decay, float bright) {
    double t = at;
    for (float n : notes) { Pluck(f.t, t, Midi(n), amp, decay, bright); t += step; }
}

void Burst(Fx& f, int k) {
    float note = kBurstNotes[k];
    // Kalimba note, a bell an octave up for the sparkle, and a soft puff of air.
    Pluck(f.t, 0.0, Midi(note), 0.8f, 0.32f, 0.8f);
    Bell(f.t, 0.012, Midi(note + 12), 0.16f, 0.18f);
    Noise(f.t, 0.0, 0.18f, Shape(0.25f, 0.004f, 0.05f, 1500.0f + 300.0f * k, 6000.0f, Filter::Band, 1.2f), f.rng);
    Thump(f, 0.0, 0.25f, 260.0f, 110.0f, 0.05f);
}

std::vector<Recipe> Recipes() {
    std::vector<Recipe> s;
    // 0: the common button press: short, soft, wooden.
    s.push_back({"SoundButtonClick", 0.14f, -7.0f, 0.15f, [](Fx& f) {
        Pluck(f.t, 0.0, Midi(79), 0.6f, 0.03f, 0.5f);
        Noise(f.t, 0.0, 0.25f, Shape(0.02f, 0.001f, 0.005f, 3000.0f, 0.0f, Filter::Band, 1.0f), f.rng);
    }});
    // 1-10: bursts, one note of the scale each, so a chain plays a melody.
    for (int k = 0; k < 10; ++k) {
        static const char* names[10] = {"SoundYF1", "SoundYF2", "SoundYF3", "SoundYF4", "SoundYF5",
                                        "SoundYF6", "SoundYF7", "SoundYF8", "SoundYF9", "SoundYF10"};
        s.push_back({names[k], 0.9f, -5.0f, 0.3f, [k](Fx& f) { Burst(f, k); }});
    }
    // 11: unused; a muted low pluck.
    s.push_back({"Sound11", 0.3f, -6.0f, 0.2f, [](Fx& f) { Pluck(f.t, 0.0, Midi(60), 0.7f, 0.07f, 0.3f); }});
    // 12: perfect clear: a long bright arpeggio over a chord with a shimmer.
    s.push_back({"SoundGameWinBest", 3.0f, -1.0f, 0.35f, [](Fx& f) {
        Arp(f, 0.0, {72, 76, 79, 84, 88, 91, 96}, 0.09, 0.5f, 0.5f, 0.8f);
        for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) {
            Voice v = Tone(Midi(n), 0.05f, 0.6f, 0.6f);
            v.h2 = 0.3f; v.h3 = 0.12f; v.detune = 7.0f; v.vibRate = 5.0f; v.vibDepth = 0.05f;
            Play(f.t, 0.63, 0.12f, v);
        }
        for (int i = 0; i < 8; ++i) Bell(f.t, 0.7 + 0.1 * i, Midi(kBurstNotes[9 - (i % 5)] + 12), 0.1f, 0.3f);
        Thump(f, 0.63, 0.35f, 160.0f, 60.0f, 0.2f);
    }});
    // 13: ordinary clear: a shorter major arpeggio and chord.
    s.push_back({"SoundGameWin", 2.2f, -1.0f, 0.3f, [](Fx& f) {
        Arp(f, 0.0, {72, 76, 79, 84}, 0.11, 0.55f, 0.45f, 0.7f);
        for (float n : {72.0f, 76.0f, 79.0f}) {
            Voice v = Tone(Midi(n), 0.04f, 0.4f, 0.5f);
            v.h2 = 0.3f; v.h3 = 0.1f; v.detune = 6.0f;
            Play(f.t, 0.44, 0.13f, v);
        }
        Bell(f.t, 0.44, Midi(96), 0.15f, 0.5f);
    }});
    // 14: loss: slow falling minor line on a soft hollow tone (sustained, so a lower peak keeps it
    // as loud as the win stingers).
    s.push_back({"SoundGameLose", 2.2f, -7.0f, 0.35f, [](Fx& f) {
        const float notes[] = {67, 63, 60, 55};
        for (int i = 0; i < 4; ++i) {
            Voice v = Tone(Midi(notes[i]), 0.02f, i == 3 ? 0.5f : 0.18f, i == 3 ? 0.35f : 0.12f);
            v.h3 = 0.3f; v.h5 = 0.1f; v.detune = -12.0f;
            if (i == 3) { v.f1 = Midi(notes[i] - 1.0f); v.glide = 0.9f; v.vibRate = 4.0f; v.vibDepth = 0.15f; }
            Play(f.t, 0.28 * i, 0.35f, v);
        }
    }});
    // 15: the launch shot: a rising whoosh with a tone.
    s.push_back({"SoundShoot", 0.5f, -2.0f, 0.2f, [](Fx& f) {
        Noise(f.t, 0.0, 0.6f, Shape(0.4f, 0.05f, 0.12f, 500.0f, 5000.0f, Filter::Band, 1.5f), f.rng);
        Play(f.t, 0.0, 0.3f, Glide(300.0f, 1300.0f, 0.25f, 0.01f, 0.1f, 0.06f));
    }});
    // 16: a unit turns: small wooden tick with a short high blip.
    s.push_back({"SoundClickBall", 0.12f, -6.0f, 0.1f, [](Fx& f) {
        Pluck(f.t, 0.0, Midi(88), 0.5f, 0.02f, 0.6f);
        Pluck(f.t, 0.0, Midi(64), 0.5f, 0.025f, 0.3f);
    }});
    // 17: logo jingle (unused): a gentle bell chord.
    s.push_back({"SoundLogo", 1.8f, -2.0f, 0.35f, [](Fx& f) {
        Bell(f.t, 0.0, Midi(72), 0.4f, 0.5f);
        Bell(f.t, 0.15, Midi(79), 0.35f, 0.5f);
        Bell(f.t, 0.3, Midi(84), 0.35f, 0.55f);
    }});
    // 18: a teleport opens its passage: a wobbling warp sweep and a sparkle.
    s.push_back({"SoundChuanBoom", 1.0f, -2.0f, 0.35f, [](Fx& f) {
        Voice v = Glide(220.0f, 880.0f, 0.45f, 0.02f, 0.3f, 0.12f);
        v.h2 = 0.4f; v.detune = 25.0f; v.vibRate = 14.0f; v.vibDepth = 0.5f;
        Play(f.t, 0.0, 0.35f, v);
        Noise(f.t, 0.0, 0.3f, Shape(0.6f, 0.1f, 0.15f, 800.0f, 3000.0f, Filter::Band, 3.0f), f.rng);
        Bell(f.t, 0.4, Midi(91), 0.2f, 0.25f);
    }});
    // 19: a secondary target bursts: a bright music-box chord.
    s.push_back({"SoundEnd2Boom", 1.2f, -1.5f, 0.35f, [](Fx& f) {
        Thump(f, 0.0, 0.4f, 200.0f, 70.0f, 0.1f);
        for (float n : {84.0f, 88.0f, 91.0f}) Bell(f.t, 0.0, Midi(n), 0.25f, 0.35f);
        Noise(f.t, 0.0, 0.25f, Shape(0.3f, 0.003f, 0.08f, 4000.0f, 1500.0f, Filter::Band, 1.0f), f.rng);
    }});
    // 20: knock on stone.
    s.push_back({"SoundStoneClickHit", 0.2f, -4.0f, 0.15f, [](Fx& f) {
        Noise(f.t, 0.0, 0.9f, Shape(0.12f, 0.001f, 0.025f, 900.0f, 0.0f, Filter::Band, 2.0f), f.rng);
        Thump(f, 0.0, 0.5f, 180.0f, 120.0f, 0.03f);
    }});
    // 21: stone crumbles: a thud and a spray of grit.
    s.push_back({"SoundStoneBoom", 0.9f, -1.5f, 0.25f, [](Fx& f) {
        Thump(f, 0.0, 0.7f, 140.0f, 45.0f, 0.15f);
        Noise(f.t, 0.0, 0.6f, Shape(0.7f, 0.003f, 0.15f, 2500.0f, 300.0f, Filter::Low), f.rng);
        for (int i = 0; i < 9; ++i)
            Noise(f.t, 0.05 + 0.06 * i + 0.02 * f.rng.Uniform(), 0.3f * (1.0f - i / 10.0f),
                  Shape(0.03f, 0.001f, 0.008f, 1200.0f + 1500.0f * f.rng.Uniform(), 0.0f, Filter::Band, 3.0f), f.rng);
    }});
    // 22: unused line shimmer.
    s.push_back({"SoundEndXian", 0.7f, -3.0f, 0.3f, [](Fx& f) {
        Voice v = Glide(600.0f, 1800.0f, 0.5f, 0.05f, 0.3f, 0.08f);
        v.h2 = 0.2f; v.tremRate = 18.0f; v.tremDepth = 0.5f;
        Play(f.t, 0.0, 0.4f, v);
    }});
    // 23: a score token arrives: two-note coin blip.
    s.push_back({"SoundGetSound", 0.25f, -5.0f, 0.15f, [](Fx& f) {
        Pluck(f.t, 0.0, Midi(83), 0.5f, 0.05f, 0.5f);
        Pluck(f.t, 0.06, Midi(88), 0.6f, 0.09f, 0.5f);
    }});
    // 24: the first of a large token burst: a three-note run and a bell.
    s.push_back({"SoundGetSoundMost", 0.6f, -3.0f, 0.25f, [](Fx& f) {
        Arp(f, 0.0, {84, 88, 91}, 0.05, 0.5f, 0.09f, 0.6f);
        Bell(f.t, 0.15, Midi(96), 0.3f, 0.2f);
    }});
    // 25: a lock breaks: metal clank, a crack, a rising note.
    s.push_back({"SoundLockBoom", 0.8f, -1.5f, 0.3f, [](Fx& f) {
        Bell(f.t, 0.0, 523.0f * 1.07f, 0.35f, 0.1f);
        Bell(f.t, 0.0, 523.0f * 1.61f, 0.25f, 0.08f);
        Noise(f.t, 0.0, 0.5f, Shape(0.15f, 0.001f, 0.03f, 5000.0f, 1500.0f, Filter::Band, 1.0f), f.rng);
        Arp(f, 0.1, {79, 84, 91}, 0.06, 0.4f, 0.2f, 0.7f);
    }});
    // 26: tapping a locked unit: a dull clunk.
    s.push_back({"SoundLockClick", 0.18f, -5.0f, 0.1f, [](Fx& f) {
        Bell(f.t, 0.0, 330.0f, 0.4f, 0.03f);
        Noise(f.t, 0.0, 0.4f, Shape(0.05f, 0.001f, 0.01f, 1500.0f, 0.0f, Filter::Band, 2.0f), f.rng);
        Thump(f, 0.0, 0.4f, 160.0f, 90.0f, 0.03f);
    }});
    // 27: the core bursts: deep boom, a big shimmering chord and an airy swell.
    s.push_back({"SoundBigo", 1.8f, -2.5f, 0.4f, [](Fx& f) {
        Thump(f, 0.0, 0.8f, 150.0f, 40.0f, 0.3f);
        Noise(f.t, 0.0, 0.4f, Shape(1.2f, 0.01f, 0.3f, 6000.0f, 400.0f, Filter::Low), f.rng);
        for (float n : {60.0f, 67.0f, 72.0f, 76.0f, 79.0f, 84.0f}) Bell(f.t, 0.02, Midi(n), 0.14f, 0.6f);
    }});
    // 28: unused grand fanfare.
    s.push_back({"SoundWin150", 3.5f, -1.0f, 0.4f, [](Fx& f) {
        Arp(f, 0.0, {60, 64, 67, 72, 76, 79, 84, 88, 91, 96}, 0.08, 0.45f, 0.5f, 0.8f);
        for (float n : {60.0f, 64.0f, 67.0f, 72.0f}) {
            Voice v = Tone(Midi(n), 0.1f, 1.2f, 0.7f);
            v.h2 = 0.3f; v.h3 = 0.15f; v.detune = 8.0f;
            Play(f.t, 0.8, 0.12f, v);
        }
    }});
    // 29: launch button press and reset: a soft mechanical click.
    s.push_back({"SoundButtonStartHandler", 0.14f, -6.0f, 0.1f, [](Fx& f) {
        Noise(f.t, 0.0, 0.5f, Shape(0.03f, 0.001f, 0.006f, 2500.0f, 0.0f, Filter::Band, 1.5f), f.rng);
        Pluck(f.t, 0.005, Midi(55), 0.5f, 0.03f, 0.3f);
    }});
    // 30: the launch button charging while held: a rising hum with a flutter.
    s.push_back({"SoundButtonStartDowning", 1.8f, -5.0f, 0.2f, [](Fx& f) {
        Voice v = Glide(180.0f, 720.0f, 1.6f, 0.08f, 1.5f, 0.08f);
        v.h2 = 0.4f; v.h3 = 0.15f; v.tremRate = 10.0f; v.tremDepth = 0.35f; v.detune = 10.0f;
        Play(f.t, 0.0, 0.45f, v);
    }});
    // 31, 33, 32: activation cues that escalate: one chime, two, then a run and a chord.
    s.push_back({"SoundRight", 0.6f, -4.0f, 0.3f, [](Fx& f) {
        Bell(f.t, 0.0, Midi(88), 0.4f, 0.18f);
    }});
    s.push_back({"SoundRightEnd", 1.5f, -1.0f, 0.35f, [](Fx& f) {
        Arp(f, 0.0, {76, 79, 84, 88, 91}, 0.06, 0.4f, 0.3f, 0.7f);
        for (float n : {84.0f, 88.0f, 91.0f, 96.0f}) Bell(f.t, 0.3, Midi(n), 0.2f, 0.35f);
    }});
    s.push_back({"SoundRightScendEnd", 0.9f, -2.5f, 0.3f, [](Fx& f) {
        Bell(f.t, 0.0, Midi(84), 0.35f, 0.22f);
        Bell(f.t, 0.1, Midi(91), 0.35f, 0.25f);
    }});
    // 34: a page-end marker opens: a bell chord over a rising sweep.
    s.push_back({"SoundBigLevel", 1.4f, -1.5f, 0.35f, [](Fx& f) {
        Noise(f.t, 0.0, 0.35f, Shape(0.6f, 0.3f, 0.1f, 400.0f, 4000.0f, Filter::Band, 2.0f), f.rng);
        for (float n : {72.0f, 79.0f, 84.0f, 88.0f}) Bell(f.t, 0.45, Midi(n), 0.22f, 0.4f);
    }});
    // 35: the newest level button lights: a quick sparkle up.
    s.push_back({"SoundSmallLevel", 0.7f, -3.0f, 0.3f, [](Fx& f) {
        Arp(f, 0.0, {84, 86, 88, 91}, 0.045, 0.4f, 0.12f, 0.8f);
    }});
    // 36: start button of the level start panel: two bright notes up and a small whoosh.
    s.push_back({"SoundBtnStart", 0.5f, -3.0f, 0.25f, [](Fx& f) {
        Pluck(f.t, 0.0, Midi(79), 0.5f, 0.12f, 0.7f);
        Pluck(f.t, 0.08, Midi(86), 0.6f, 0.18f, 0.7f);
        Noise(f.t, 0.0, 0.25f, Shape(0.25f, 0.05f, 0.06f, 1000.0f, 5000.0f, Filter::Band, 1.5f), f.rng);
    }});
    // 37: a tip opens: a soft ding.
    s.push_back({"SoundTips", 0.7f, -5.0f, 0.3f, [](Fx& f) { Bell(f.t, 0.0, Midi(81), 0.5f, 0.2f); }});
    // 38: a footprint lights on the map's walk.
    s.push_back({"SoundStep", 0.25f, -6.0f, 0.2f, [](Fx& f) {
        Pluck(f.t, 0.0, Midi(67), 0.5f, 0.05f, 0.4f);
        Noise(f.t, 0.0, 0.2f, Shape(0.04f, 0.001f, 0.01f, 1800.0f, 0.0f, Filter::Band, 1.0f), f.rng);
    }});
    // 39: a panel opens: an airy swish up and a pluck.
    s.push_back({"SoundUIShow", 0.45f, -5.0f, 0.25f, [](Fx& f) {
        Noise(f.t, 0.0, 0.4f, Shape(0.25f, 0.06f, 0.05f, 600.0f, 3500.0f, Filter::Band, 1.2f), f.rng);
        Pluck(f.t, 0.12, Midi(76), 0.5f, 0.1f, 0.5f);
    }});
    // 40: a star is collected: a high sparkle run.
    s.push_back({"SoundStarUI", 0.8f, -3.0f, 0.3f, [](Fx& f) {
        for (int i = 0; i < 5; ++i) Bell(f.t, 0.04 * i, Midi(kBurstNotes[5 + i]), 0.25f, 0.15f);
    }});
    // 41: never heard in the game; a soft sparkle for completeness.
    s.push_back({"SoundClear", 0.6f, -4.0f, 0.3f, [](Fx& f) {
        for (int i = 0; i < 3; ++i) Bell(f.t, 0.06 * i, Midi(kBurstNotes[9 - i]), 0.25f, 0.15f);
    }});
    // 42: the king eats: three soft munches.
    s.push_back({"HomeKingEat", 0.7f, -3.0f, 0.15f, [](Fx& f) {
        for (int i = 0; i < 3; ++i) {
            Noise(f.t, 0.18 * i, 0.6f, Shape(0.1f, 0.01f, 0.03f, 900.0f, 300.0f, Filter::Low, 2.0f), f.rng);
            Thump(f, 0.18 * i, 0.3f, 200.0f, 120.0f, 0.04f);
        }
    }});
    // 43: an item lands: a soft thud and a small bounce.
    s.push_back({"HomeItemDown", 0.35f, -4.0f, 0.2f, [](Fx& f) {
        Thump(f, 0.0, 0.6f, 180.0f, 70.0f, 0.06f);
        Pluck(f.t, 0.09, Midi(76), 0.3f, 0.06f, 0.5f);
    }});
    // 44: fog sets in: a low, slow breath of filtered noise.
    s.push_back({"BuffWu", 1.8f, -4.0f, 0.3f, [](Fx& f) {
        Noise(f.t, 0.0, 0.7f, Shape(1.7f, 0.6f, 0.45f, 300.0f, 900.0f, Filter::Band, 0.8f), f.rng);
        Voice v = Tone(Midi(48), 0.5f, 0.4f, 0.3f);
        v.detune = 14.0f; v.h2 = 0.2f;
        Play(f.t, 0.0, 0.15f, v);
    }});
    // 45: the fan blows: a gust sweeping up and away.
    s.push_back({"BuffFeng", 1.3f, -2.0f, 0.25f, [](Fx& f) {
        Noise(f.t, 0.0, 0.8f, Shape(1.2f, 0.2f, 0.3f, 400.0f, 3000.0f, Filter::Band, 1.8f), f.rng);
        Noise(f.t, 0.15, 0.4f, Shape(1.0f, 0.2f, 0.25f, 1200.0f, 5000.0f, Filter::Band, 2.5f), f.rng);
    }});
    // 46: a lightning strike: a sharp crack and a rolling rumble.
    s.push_back({"BuffLeiji", 1.6f, -1.0f, 0.35f, [](Fx& f) {
        Noise(f.t, 0.0, 1.0f, Shape(0.12f, 0.0005f, 0.025f, 7000.0f, 2000.0f, Filter::High), f.rng);
        Noise(f.t, 0.03, 0.9f, Shape(1.5f, 0.05f, 0.4f, 250.0f, 80.0f, Filter::Low, 1.0f), f.rng);
        Thump(f, 0.02, 0.5f, 90.0f, 35.0f, 0.3f);
    }});
    // 47: the lightning rod takes the strike: an electric zap that rises.
    s.push_back({"BuffBileizhen", 0.8f, -2.5f, 0.25f, [](Fx& f) {
        Voice v = Glide(150.0f, 600.0f, 0.5f, 0.005f, 0.45f, 0.08f);
        v.h2 = 0.7f; v.h3 = 0.5f; v.h4 = 0.35f; v.h5 = 0.25f; v.tremRate = 40.0f; v.tremDepth = 0.6f;
        Play(f.t, 0.0, 0.35f, v);
        Noise(f.t, 0.0, 0.25f, Shape(0.5f, 0.005f, 0.15f, 4000.0f, 0.0f, Filter::High), f.rng);
    }});
    // 48: the magic wand: a glissando of bells.
    s.push_back({"BuffMofabang", 1.1f, -2.0f, 0.35f, [](Fx& f) {
        for (int i = 0; i < 10; ++i) Bell(f.t, 0.05 * i, Midi(kBurstNotes[i] + 0.0f), 0.2f, 0.2f);
    }});
    // 49: a step under the step limit: a soft wooden tock.
    s.push_back({"BuffSnake", 0.18f, -6.0f, 0.15f, [](Fx& f) {
        Pluck(f.t, 0.0, Midi(69), 0.5f, 0.035f, 0.7f);
    }});
    // 50: unused step potion: bubbly rising blips.
    s.push_back({"BuffBushu", 0.7f, -3.0f, 0.2f, [](Fx& f) {
        for (int i = 0; i < 5; ++i) Play(f.t, 0.09 * i, 0.3f, Glide(Midi(67.0f + 3 * i), Midi(74.0f + 3 * i), 0.05f, 0.004f, 0.02f, 0.03f));
    }});
    // 51: the hammer: a heavy knock with a crack.
    s.push_back({"BuffChuizi", 0.6f, -1.0f, 0.2f, [](Fx& f) {
        Thump(f, 0.0, 0.9f, 200.0f, 50.0f, 0.1f);
        Noise(f.t, 0.0, 0.8f, Shape(0.2f, 0.0008f, 0.04f, 3000.0f, 800.0f, Filter::Band, 1.0f), f.rng);
    }});
    // 52: unused landing thud.
    s.push_back({"SoundLuoDi", 0.35f, -3.0f, 0.15f, [](Fx& f) { Thump(f, 0.0, 0.8f, 150.0f, 60.0f, 0.07f); }});
    // 53: few steps left: a heartbeat, lub-dub.
    s.push_back({"BuffSnakeEnd", 0.6f, -2.0f, 0.1f, [](Fx& f) {
        Thump(f, 0.0, 0.9f, 95.0f, 50.0f, 0.06f);
        Thump(f, 0.18, 0.65f, 85.0f, 45.0f, 0.07f);
    }});
    // 54: unused single heartbeat.
    s.push_back({"BuffSnakeHart", 0.5f, -2.0f, 0.1f, [](Fx& f) { Thump(f, 0.0, 0.9f, 80.0f, 40.0f, 0.08f); }});
    // 55: the king's items come out: a pop and a rising trill.
    s.push_back({"SoundItemTu", 0.6f, -3.0f, 0.25f, [](Fx& f) {
        Play(f.t, 0.0, 0.5f, Glide(300.0f, 900.0f, 0.06f, 0.002f, 0.02f, 0.03f));
        Arp(f, 0.06, {79, 81, 84, 88}, 0.05, 0.4f, 0.08f, 0.6f);
    }});
    // 56: the wisdom figure counts up: a tiny high tick.
    s.push_back({"SoundNumAdd", 0.07f, -8.0f, 0.0f, [](Fx& f) {
        Pluck(f.t, 0.0, Midi(96), 0.5f, 0.012f, 0.4f);
    }});
    return s;
}

} // namespace

std::vector<Sound> MakeEffects() {
    std::vector<Sound> out;
    uint64_t seed = 1;
    for (const Recipe& recipe : Recipes()) {
        Fx f(recipe.len, seed++);
        recipe.build(f);
        if (recipe.room > 0.0f) {
            Track dry = f.t;
            AddReverb(dry, f.t, recipe.room, 0.72f, 0.35f, 0);
        }
        Fades(f.t, 0.001f, 0.012f);
        Normalize({&f.t}, Db(recipe.peakDb));
        Sound s{recipe.name, {}};
        s.channels.push_back(std::move(f.t));
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace sfx

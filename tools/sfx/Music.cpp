// Music: four looping tracks in one key (C major / A minor, melodies on the pentatonic scale the
// burst effects also use) and the rain layer. Every track is rendered into a buffer of exactly
// its loop length: notes ringing past the end wrap onto the start and the reverb runs over the
// loop twice, so the seam is continuous. Tracks peak at -8 dBFS and the rain at -12, leaving
// headroom for the effects that the mixer adds on top.
#include "Wav.h"

#include <algorithm>
#include <cstdlib>

namespace sfx {

namespace {

struct Chord {
    int bass;               // midi note of the bass root
    std::vector<int> pad;   // pad voicing
};
const Chord Am7{45, {57, 60, 64, 67}};
const Chord Fmaj7{41, {53, 57, 60, 64}};
const Chord C{48, {55, 60, 64, 67}};
const Chord G{43, {55, 59, 62, 67}};
const Chord Em7{40, {55, 59, 62, 64}};
const Chord Dm7{38, {53, 57, 60, 62}};

struct Song {
    const char* name;
    float bpm;
    std::vector<Chord> chords; // one per bar
    uint64_t seed;
    float density;     // melody notes per eighth, roughly
    int melodyLow, melodyHigh;
    int arp;           // arpeggio notes per beat (0: none)
    int kick;          // 0 none, 1 beats 1 and 3, 2 every beat
    int shaker;        // shaker hits per beat (0: none)
    bool rim;          // wooden tok on beats 2 and 4
    bool crickets;
    int sparkles;      // firefly bells per bar
    float padLevel;
    float peakDb;
};

bool Pentatonic(int midi) {
    int pc = ((midi % 12) + 12) % 12;
    return pc == 0 || pc == 2 || pc == 4 || pc == 7 || pc == 9;
}

float Pan(float pan, bool right) {
    float a = (pan + 1.0f) * kPi * 0.25f;
    return right ? std::sin(a) : std::cos(a);
}

struct Layer {
    Track t;
    float pan, send;
};

struct Note { int slot; int len; int step; }; // slot and length in eighths, step in scale degrees

// A two-bar rhythm and contour, drawn once and repeated through the song.
std::vector<Note> Motif(Rng& rng, float density) {
    std::vector<Note> notes;
    for (int slot = 0; slot < 16; ++slot) {
        float p = slot % 4 == 0 ? density + 0.35f : slot % 2 == 0 ? density : density * 0.45f;
        if (slot == 0 || (slot < 14 && rng.Chance(p))) {
            int step = rng.Range(-2, 3);
            if (step == 0 && rng.Chance(0.5f)) step = rng.Chance(0.5f) ? 1 : -1;
            notes.push_back({slot, 1, step});
        }
    }
    for (size_t i = 0; i < notes.size(); ++i)
        notes[i].len = (i + 1 < notes.size() ? notes[i + 1].slot : 16) - notes[i].slot;
    return notes;
}

Sound Render(const Song& s) {
    const double beat = 60.0 / s.bpm, eighth = beat / 2.0, bar = beat * 4.0;
    const int bars = static_cast<int>(s.chords.size());
    const size_t n = static_cast<size_t>(Samples(bar * bars));
    Rng rng(s.seed);
    Layer pad{Track(n, true), 0.0f, 0.55f}, bass{Track(n, true), 0.0f, 0.08f};
    Layer melody{Track(n, true), -0.25f, 0.4f}, echo{Track(n, true), 0.55f, 0.5f};
    Layer arp{Track(n, true), 0.35f, 0.3f}, perc{Track(n, true), 0.1f, 0.12f};
    Layer ambL{Track(n, true), -0.8f, 0.5f}, ambR{Track(n, true), 0.8f, 0.5f};

    // Pad and bass: one chord per bar, sustained and overlapping into the next.
    for (int b = 0; b < bars; ++b) {
        const Chord& c = s.chords[static_cast<size_t>(b)];
        for (int note : c.pad) {
            Voice v;
            v.f0 = Midi(static_cast<float>(note));
            v.attack = 0.5f; v.hold = static_cast<float>(bar) - 0.5f; v.release = 0.35f;
            v.h2 = 0.22f; v.h3 = 0.07f; v.detune = 9.0f; v.vibRate = 0.3f; v.vibDepth = 0.03f;
            Play(pad.t, b * bar, s.padLevel, v);
        }
        const int hits = s.kick > 0 ? 2 : 1;
        for (int h = 0; h < hits; ++h) {
            Voice v;
            v.f0 = Midi(static_cast<float>(c.bass + (h == 1 && b % 2 == 1 ? 7 : 0)));
            v.attack = 0.01f; v.hold = static_cast<float>(beat) * (hits == 1 ? 2.5f : 1.2f); v.release = 0.25f;
            v.h2 = 0.3f; v.h3 = 0.05f;
            Play(bass.t, b * bar + h * 2 * beat, 0.32f, v);
        }
    }

    // Melody: a motif per two bars in the pattern A A B A, its contour walked on the pentatonic
    // scale from the current chord, strong beats landing on chord tones.
    std::vector<int> pool;
    for (int m = s.melodyLow; m <= s.melodyHigh; ++m)
        if (Pentatonic(m)) pool.push_back(m);
    std::vector<std::vector<Note>> motifs;
    for (int i = 0; i < 3; ++i) motifs.push_back(Motif(rng, s.density));
    auto chordTone = [&](int idx, const Chord& c) {
        int best = idx, bestDist = 99;
        for (int j = 0; j < static_cast<int>(pool.size()); ++j)
            for (int p : c.pad)
                if ((pool[static_cast<size_t>(j)] - p) % 12 == 0 && std::abs(j - idx) < bestDist) { best = j; bestDist = std::abs(j - idx); }
        return best;
    };
    const int pairs = bars / 2;
    const double echoDelay = eighth * 3.0;
    for (int p = 0; p < pairs; ++p) {
        static const int form[] = {0, 0, 1, 0, 0, 2, 1, 0};
        const auto& motif = motifs[static_cast<size_t>(form[p % 8])];
        int idx = chordTone(static_cast<int>(pool.size()) / 2, s.chords[static_cast<size_t>(p * 2)]);
        for (const Note& note : motif) {
            const Chord& c = s.chords[static_cast<size_t>(p * 2 + note.slot / 8)];
            idx = std::clamp(idx + note.step, 0, static_cast<int>(pool.size()) - 1);
            if (note.slot % 4 == 0) idx = chordTone(idx, c);
            const double at = (p * 2) * bar + note.slot * eighth;
            const float f = Midi(static_cast<float>(pool[static_cast<size_t>(idx)]));
            const float decay = std::min(0.55f, 0.18f + 0.1f * static_cast<float>(note.len));
            Pluck(melody.t, at, f, 0.3f, decay, 0.6f);
            Pluck(echo.t, at + echoDelay, f, 0.1f, decay, 0.4f);
            Pluck(echo.t, at + 2 * echoDelay, f, 0.04f, decay, 0.3f);
        }
    }

    // Arpeggio on the marimba: chord tones an octave up, up and down.
    if (s.arp > 0) {
        const double step = beat / s.arp;
        for (int b = 0; b < bars; ++b) {
            const Chord& c = s.chords[static_cast<size_t>(b)];
            const int count = 4 * s.arp;
            for (int i = 0; i < count; ++i) {
                int k = i % 6; // 0 1 2 3 2 1
                int j = k < 4 ? k : 6 - k;
                float accent = i % s.arp == 0 ? 1.0f : 0.7f;
                Pluck(arp.t, b * bar + i * step, Midi(static_cast<float>(c.pad[static_cast<size_t>(j)] + 12)),
                      0.12f * accent, 0.16f, 0.9f);
            }
        }
    }

    // Light percussion.
    for (int b = 0; b < bars; ++b) {
        for (int q = 0; q < 4; ++q) {
            const double at = b * bar + q * beat;
            if ((s.kick == 1 && q % 2 == 0) || s.kick == 2) {
                Voice v;
                v.f0 = 120.0f; v.f1 = 45.0f; v.glide = 0.06f; v.attack = 0.002f; v.release = 0.09f; v.h2 = 0.1f;
                Play(perc.t, at, q == 0 ? 0.45f : 0.35f, v);
            }
            if (s.rim && q % 2 == 1) {
                Pluck(perc.t, at, 820.0f, 0.14f, 0.02f, 0.4f);
                if (s.kick == 2) {
                    NoiseShape clap;
                    clap.dur = 0.12f; clap.attack = 0.001f; clap.release = 0.03f;
                    clap.cutFrom = 1500.0f; clap.q = 1.2f; clap.mode = Filter::Band;
                    Noise(perc.t, at, 0.2f, clap, rng);
                }
            }
            for (int h = 0; h < s.shaker; ++h) {
                NoiseShape sh;
                sh.dur = 0.05f; sh.attack = 0.004f; sh.release = 0.012f;
                sh.cutFrom = 8000.0f; sh.q = 1.0f; sh.mode = Filter::Band;
                float amp = h == 0 ? 0.05f : 0.08f;
                Noise(perc.t, at + h * beat / s.shaker, amp, sh, rng);
            }
        }
    }

    // Night-forest ambience: crickets and the odd firefly bell.
    if (s.crickets) {
        for (double at = 0.7; at < bar * bars; at += 2.0 + 3.0 * rng.Uniform()) {
            Track& t = rng.Chance(0.5f) ? ambL.t : ambR.t;
            const float f = 4100.0f + 500.0f * rng.Uniform();
            for (int c = 0, chirps = rng.Range(2, 4); c < chirps; ++c) {
                Voice v;
                v.f0 = f; v.attack = 0.01f; v.hold = 0.09f; v.release = 0.02f;
                v.tremRate = 32.0f; v.tremDepth = 1.0f;
                Play(t, at + 0.2 * c, 0.02f, v);
            }
        }
    }
    for (int b = 0; b < bars; ++b) {
        for (int i = 0; i < s.sparkles; ++i) {
            Track& t = rng.Chance(0.5f) ? ambL.t : ambR.t;
            int note = pool[static_cast<size_t>(rng.Range(static_cast<int>(pool.size()) / 2, static_cast<int>(pool.size())))] + 12;
            Bell(t, b * bar + rng.Range(0, 8) * eighth, Midi(static_cast<float>(note)), 0.05f, 0.4f);
        }
    }

    // Mix to stereo with one shared reverb.
    Track l(n, true), r(n, true), send(n, true);
    for (const Layer* layer : {&pad, &bass, &melody, &echo, &arp, &perc, &ambL, &ambR}) {
        const float gl = Pan(layer->pan, false), gr = Pan(layer->pan, true);
        for (size_t i = 0; i < n; ++i) {
            const float x = layer->t.d[i];
            l.d[i] += gl * x;
            r.d[i] += gr * x;
            send.d[i] += layer->send * x;
        }
    }
    AddReverb(send, l, 0.9f, 0.84f, 0.4f, 0);
    AddReverb(send, r, 0.9f, 0.84f, 0.4f, 23);
    Normalize({&l, &r}, Db(s.peakDb));
    Sound out{s.name, {}};
    out.channels.push_back(std::move(l));
    out.channels.push_back(std::move(r));
    return out;
}

// Rain: a bed of filtered noise per side (filtered over the loop twice so it is continuous at
// the seam) with a slow swell, and scattered drops.
Sound Rain() {
    const size_t n = static_cast<size_t>(Samples(32.0));
    Rng rng(99);
    Track l(n, true), r(n, true);
    for (Track* t : {&l, &r}) {
        std::vector<float> white(n);
        for (float& w : white) w = rng.Bipolar();
        Svf lp, hp;
        lp.Set(2600.0f, 0.6f);
        hp.Set(350.0f, 0.6f);
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < n; ++i) {
                float y = hp.High(lp.Low(white[i]));
                if (pass == 1) {
                    const float ph = static_cast<float>(i) / static_cast<float>(n);
                    t->d[i] = 0.35f * y * (1.0f + 0.2f * Sin(3.0f * ph) + 0.1f * Sin(7.0f * ph + 0.3f));
                }
            }
        }
    }
    Track drops(n, true);
    for (int i = 0; i < 32 * 25; ++i) {
        const double at = rng.Uniform() * 32.0;
        Track& t = rng.Chance(0.5f) ? l : r;
        if (rng.Chance(0.8f)) {
            Voice v;
            v.f0 = 1800.0f + 2800.0f * rng.Uniform(); v.f1 = v.f0 * 1.25f; v.glide = 0.01f;
            v.attack = 0.001f; v.release = 0.006f + 0.01f * rng.Uniform();
            Play(t, at, 0.05f + 0.08f * rng.Uniform(), v);
        } else {
            Pluck(t, at, 350.0f + 300.0f * rng.Uniform(), 0.12f, 0.03f, 0.2f);
        }
    }
    AddReverb(l, l, 0.5f, 0.8f, 0.5f, 0);
    AddReverb(r, r, 0.5f, 0.8f, 0.5f, 23);
    Normalize({&l, &r}, Db(-12.0f));
    Sound out{"Music2GameRain", {}};
    out.channels.push_back(std::move(l));
    out.channels.push_back(std::move(r));
    return out;
}

} // namespace

std::vector<Sound> MakeMusic() {
    const std::vector<Song> songs = {
        {"MusicUI", 72.0f,
         {Am7, Fmaj7, C, G, Am7, Fmaj7, Em7, Am7, Dm7, Fmaj7, C, G},
         11, 0.3f, 69, 88, 0, 0, 0, false, true, 1, 0.16f, -8.0f},
        {"MusicGame0", 92.0f,
         {C, G, Am7, Fmaj7, C, G, Am7, Fmaj7, C, G, Am7, Fmaj7, Dm7, Am7, Fmaj7, G},
         23, 0.45f, 67, 86, 2, 1, 2, true, false, 0, 0.12f, -8.0f},
        {"MusicGame1", 108.0f,
         {Am7, Fmaj7, C, G, Am7, Fmaj7, C, G, Am7, Fmaj7, C, G, Dm7, Fmaj7, Em7, G},
         37, 0.55f, 69, 88, 4, 2, 4, true, false, 0, 0.1f, -8.0f},
        {"MusicGameWM", 120.0f,
         {Fmaj7, G, Em7, Am7, Fmaj7, G, C, C, Fmaj7, G, Em7, Am7, Dm7, G, C, C},
         41, 0.6f, 76, 93, 4, 2, 4, true, false, 2, 0.1f, -8.0f},
    };
    std::vector<Sound> out;
    for (const Song& s : songs) out.push_back(Render(s));
    out.push_back(Rain());
    return out;
}

} // namespace sfx

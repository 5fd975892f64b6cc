#pragma once
// Building blocks of the synthesiser: deterministic noise, a sine table, envelopes, voices,
// filters, echo and reverb. Plain loops over float buffers at 44.1 kHz.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;

inline long long Samples(double seconds) { return std::llround(seconds * kRate); }
inline float Midi(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }
inline float Db(float db) { return std::pow(10.0f, db / 20.0f); }

// xorshift64*: the same numbers on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next() {
        s_ ^= s_ >> 12; s_ ^= s_ << 25; s_ ^= s_ >> 27;
        return static_cast<uint32_t>((s_ * 0x2545F4914F6CDD1Dull) >> 32);
    }
    float Uniform() { return static_cast<float>(Next() >> 8) / 16777216.0f; } // [0, 1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    int Range(int a, int b) { return a + static_cast<int>(Next() % static_cast<uint32_t>(b - a)); }
    bool Chance(float p) { return Uniform() < p; }
private:
    uint64_t s_;
};

// Sine of a phase in cycles, from a table.
float Sin(float cycles);
// Sine of a phase in 1/2^32 cycles. Oscillators keep their phase this way: it wraps by itself,
// and a harmonic's phase is simply a multiple of it.
float SinPhase(uint32_t phase);
// Phase step per sample of a frequency.
inline uint32_t PhaseStep(float freq) {
    double cycles = static_cast<double>(freq) / kRate;
    cycles -= std::floor(cycles);
    return static_cast<uint32_t>(cycles * 4294967296.0);
}

// A mono buffer. A looping buffer wraps writes past its end onto its start, so notes that ring
// over the seam continue at the beginning.
struct Track {
    std::vector<float> d;
    bool wrap = false;
    Track(size_t n, bool loop) : d(n, 0.0f), wrap(loop) {}
    size_t Size() const { return d.size(); }
    void Add(long long i, float v) {
        long long n = static_cast<long long>(d.size());
        if (wrap) {
            if (i >= n || i < 0) { i %= n; if (i < 0) i += n; }
        }
        else if (i < 0 || i >= n) return;
        d[static_cast<size_t>(i)] += v;
    }
};

// A tone: sine with a few harmonics, an optional exponential glide, vibrato and tremolo, and an
// attack / hold / exponential release envelope.
struct Voice {
    float f0 = 440.0f, f1 = 0.0f, glide = 0.0f; // f1 > 0: glide from f0 to f1 over `glide` s
    float h2 = 0.0f, h3 = 0.0f, h4 = 0.0f, h5 = 0.0f;
    float attack = 0.005f, hold = 0.0f, release = 0.2f; // release: time constant
    float vibRate = 0.0f, vibDepth = 0.0f;              // depth in semitones
    float tremRate = 0.0f, tremDepth = 0.0f;
    float detune = 0.0f;                                // a second voice this many cents up
};
void Play(Track& t, double at, float amp, const Voice& v);

// Plucked bar (kalimba / marimba): a fundamental with fast-decaying overtones and a tiny click.
void Pluck(Track& t, double at, float freq, float amp, float decay, float bright);
// Bell: inharmonic partials, long ring.
void Bell(Track& t, double at, float freq, float amp, float decay);

enum class Filter { Low, Band, High };
struct NoiseShape {
    float dur = 0.2f, attack = 0.002f, release = 0.05f;
    float cutFrom = 2000.0f, cutTo = 0.0f; // cutTo > 0: exponential sweep of the cutoff
    float q = 0.7f;
    Filter mode = Filter::Low;
};
void Noise(Track& t, double at, float amp, const NoiseShape& s, Rng& rng);

// State-variable filter (zero-delay form), stable at every cutoff.
class Svf {
public:
    void Set(float cutoff, float q);
    float Low(float x) { Step(x); return low_; }
    float Band(float x) { Step(x); return band_; }
    float High(float x) { Step(x); return x - k_ * band_ - low_; }
private:
    void Step(float x);
    float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1, ic1_ = 0, ic2_ = 0, low_ = 0, band_ = 0;
};

// Feedback echo in place.
void Echo(Track& t, float delay, float feedback, float wet);

// A small Schroeder reverb: parallel damped combs, then allpasses.
class Reverb {
public:
    Reverb(float room, float damp, int spread);
    float Process(float x);
private:
    struct Comb { std::vector<float> buf; size_t i = 0; float store = 0; };
    struct Allpass { std::vector<float> buf; size_t i = 0; };
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
    float feedback_, damp_;
};
// Adds the reverb of `send` to out (wet gain). On looping buffers the reverb runs over the loop
// twice and keeps the second pass, so its tail is continuous across the seam.
void AddReverb(const Track& send, Track& out, float wet, float room, float damp, int spread);

// Scales the buffers so the largest peak over all of them equals `peak` (linear).
void Normalize(std::vector<Track*> tracks, float peak);
// Short fades at both ends of a one-shot against clicks.
void Fades(Track& t, float in, float out);

} // namespace sfx

/*
 * Synthesises sounds sample by sample and works on the rendered tracks. Play, Pluck, Bell and
 * Noise turn times in seconds into sample positions and add their output to a track through Add,
 * the tonal ones reading a shared sine table by 32-bit phase. Echo, AddReverb, Normalize and Fades
 * work on the samples already there, so they come after the sounds they should affect.
 */
#include "Dsp.h"

#include <algorithm>
#include <array>

namespace sfx {

namespace {
// One entry more than the cycle has steps, so that interpolating from entry 4095 can read its
// right-hand neighbour.
constexpr int kTable = 4096;
const std::array<float, kTable + 1>& SineTable() {
    static const std::array<float, kTable + 1> table = [] {
        std::array<float, kTable + 1> t{};
        for (int i = 0; i <= kTable; ++i) t[static_cast<size_t>(i)] = std::sin(2.0 * 3.14159265358979 * i / kTable);
        return t;
    }();
    return table;
}

// Envelope end: attack, hold, then about 60 dB of release.
float EnvLength(float attack, float hold, float release) { return attack + hold + release * 7.0f; }

// A cheap deterministic noise value for a sample position.
float HashNoise(long long i) {
    // Unsigned arithmetic wraps, which the mixing relies on. The top 24 bits fit a float exactly
    // and end up in the range −1 up to just below 1.
    uint32_t x = static_cast<uint32_t>(i) * 747796405u + 2891336453u;
    x = ((x >> ((x >> 28) + 4)) ^ x) * 277803737u;
    x = (x >> 22) ^ x;
    return static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
}
} // namespace

float Sin(float cycles) {
    const auto& t = SineTable();
    // Only the fraction of a cycle counts: 2.25 gives 0.25, table position 1024 and so the sine's
    // peak.
    float p = cycles - std::floor(cycles);
    float x = p * kTable;
    int i = static_cast<int>(x);
    float f = x - static_cast<float>(i);
    return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * f;
}

// The full 32-bit range is one cycle, so a phase wraps by plain overflow. The top 12 bits pick the
// entry and the low 20 interpolate: 1u << 30 is entry 1024, a quarter cycle.
float SinPhase(uint32_t phase) {
    const auto& t = SineTable();
    const uint32_t i = phase >> 20;  // 4096 entries
    const float f = static_cast<float>(phase & 0xFFFFFu) * (1.0f / 1048576.0f);
    return t[i] + (t[i + 1] - t[i]) * f;
}

void Play(Track& t, double at, float amp, const Voice& v) {
    const float len = EnvLength(v.attack, v.hold, v.release);
    const long long n = Samples(len);
    const long long start = Samples(at);
    const float dt = 1.0f / kRate;
    // Multiplying by this once per sample lets the release fall to 1/e in v.release seconds; the
    // floor avoids a division by zero.
    const float relK = std::exp(-dt / std::max(v.release, 1e-4f));
    // Detune is in cents: 1200 gives a ratio of 2, one octave.
    const float detuneRatio = std::exp2(v.detune / 1200.0f);
    // The exponential release never reaches zero by itself, so the last tenth is also faded
    // linearly. With n = 1000 the fade is 100 samples long and the last sample is scaled by 0.01.
    const long long fadeN = std::max<long long>(1, n / 10);
    // Only the harmonics that are there are summed: pads hold for seconds, so this loop is the
    // synthesiser's hot spot.
    const float harm[4] = {v.h2, v.h3, v.h4, v.h5};
    // Counts up to the last harmonic that is set, gaps included: h3 alone gives 2.
    int harmonics = 0;
    for (int j = 0; j < 4; ++j)
        if (harm[j] != 0.0f) harmonics = j + 1;
    const auto tone = [&](uint32_t p) {
        float s = SinPhase(p);
        // The multiplied phase wraps modulo 2^32, which keeps each harmonic locked to the
        // fundamental without a phase of its own.
        for (int j = 0; j < harmonics; ++j) s += harm[j] * SinPhase(p * static_cast<uint32_t>(j + 2));
        return s;
    };
    // Glide as a per-sample ratio; vibrato refreshed every 16 samples (far above its rate).
    const bool gliding = v.f1 > 0.0f && v.glide > 0.0f;
    const long long glideN = gliding ? std::max<long long>(1, Samples(v.glide)) : 0;
    // Applied glideN times, the ratio takes base from f0 to f1 in equal musical steps; from 220 to
    // 440 Hz it is at 311 Hz halfway. Afterwards base stays where it is.
    const float glideK = gliding ? std::pow(v.f1 / v.f0, 1.0f / static_cast<float>(glideN)) : 1.0f;
    float base = v.f0, vib = 1.0f;
    uint32_t p1 = 0, p2 = 1u << 30;  // the detuned twin starts a quarter cycle on
    float rel = 1.0f;
    for (long long i = 0; i < n; ++i) {
        float time = static_cast<float>(i) * dt;
        if (gliding && i > 0 && i <= glideN) base *= glideK;
        // The depth is in semitones either way, hence the division by 12.
        if (v.vibDepth > 0.0f && i % 16 == 0) vib = std::exp2(v.vibDepth * Sin(v.vibRate * time) / 12.0f);
        const float f = base * vib;
        float env;
        if (time < v.attack) env = time / v.attack;
        else if (time < v.attack + v.hold) env = 1.0f;
        else { env = rel; rel *= relK; }
        if (i > n - fadeN) env *= static_cast<float>(n - i) / static_cast<float>(fadeN);
        // The gain swings between 1 and 1 − tremDepth: a depth of 0.4 moves it between 1 and 0.6.
        if (v.tremDepth > 0.0f) env *= 1.0f - v.tremDepth * 0.5f * (1.0f + Sin(v.tremRate * time));
        float s = tone(p1);
        if (v.detune != 0.0f) {
            // Halving the sum keeps a detuned voice within the same peak as a single one.
            s = 0.5f * (s + tone(p2));
            p2 += PhaseStep(f * detuneRatio);
        }
        p1 += PhaseStep(f);
        t.Add(start + i, amp * env * s);
    }
}

namespace {
// One sine of a struck sound: its frequency as a multiple of the note's, its starting level and
// the seconds it takes to fall to 1/e.
struct Partial { float ratio, amp, decay; };
// Sums N sines that decay independently under one shared linear attack and a linear fade over the
// last eighth. Envelopes and phases advance by one multiplication and one addition per sample, so
// no exponential is computed inside the loop.
template <size_t N>
void Partials(Track& t, double at, float freq, float amp, float attack, const std::array<Partial, N>& parts, float len) {
    const long long n = Samples(len);
    const long long start = Samples(at);
    const long long attackN = std::max<long long>(1, Samples(attack));
    const long long fadeN = std::max<long long>(1, n / 8);
    std::array<float, N> env{}, k{};
    std::array<uint32_t, N> phase{}, inc{};
    for (size_t j = 0; j < N; ++j) {
        env[j] = parts[j].amp;
        k[j] = std::exp(-1.0f / (std::max(parts[j].decay, 1e-4f) * kRate));
        inc[j] = PhaseStep(freq * parts[j].ratio);
        // A muted partial stays silent, since its envelope is only ever multiplied: a ratio of 9.2
        // on a 2000 Hz note lands at 18400 Hz and drops out.
        if (freq * parts[j].ratio > 18000.0f) env[j] = 0.0f; // keep clear of aliasing
    }
    for (long long i = 0; i < n; ++i) {
        float s = 0.0f;
        for (size_t j = 0; j < N; ++j) {
            s += env[j] * SinPhase(phase[j]);
            env[j] *= k[j];
            phase[j] += inc[j];
        }
        float a = i < attackN ? static_cast<float>(i) / static_cast<float>(attackN) : 1.0f;
        if (i > n - fadeN) a *= static_cast<float>(n - i) / static_cast<float>(fadeN);
        t.Add(start + i, amp * a * s);
    }
}
} // namespace

// The higher partials die away sooner, so the tone starts bright and mellows; bright scales the
// upper two and the tick, but not the first two.
void Pluck(Track& t, double at, float freq, float amp, float decay, float bright) {
    const std::array<Partial, 4> parts{{{1.0f, 1.0f, decay},
                                        {2.0f, 0.12f, decay * 0.5f},
                                        {3.93f, 0.32f * bright, decay * 0.2f},
                                        {9.2f, 0.12f * bright, decay * 0.07f}}};
    // After five decay times the fundamental is down to about 0.7 %, which the closing fade takes
    // care of.
    Partials(t, at, freq, amp, 0.0025f, parts, decay * 5.0f);
    // The mallet's tick.
    const long long start = Samples(at), clickN = Samples(0.004);
    for (long long i = 0; i < clickN; ++i) {
        float e = 1.0f - static_cast<float>(i) / static_cast<float>(clickN);
        // The noise depends only on the sample position, so the same note at the same time renders
        // identically.
        t.Add(start + i, amp * 0.18f * bright * e * e * HashNoise(start * 31 + i));
    }
}

void Bell(Track& t, double at, float freq, float amp, float decay) {
    // Apart from the octave the ratios are not whole numbers, which gives the metallic sound.
    const std::array<Partial, 5> parts{{{1.0f, 1.0f, decay},
                                        {2.0f, 0.4f, decay * 0.7f},
                                        {2.76f, 0.3f, decay * 0.45f},
                                        {5.4f, 0.16f, decay * 0.22f},
                                        {8.93f, 0.08f, decay * 0.1f}}};
    Partials(t, at, freq, amp, 0.002f, parts, decay * 5.0f);
}

// Changes coefficients only and leaves the integrator states alone, so the cutoff can move while a
// sound runs. The clamp keeps tan below its pole at half the sample rate.
void Svf::Set(float cutoff, float q) {
    cutoff = std::clamp(cutoff, 20.0f, kRate * 0.45f);
    float g = std::tan(kPi * cutoff / kRate);
    k_ = 1.0f / std::max(q, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

// Advances the filter by one sample. The two integrator states carry over to the next call, so
// samples must come in order; the low and band outputs are left in low_ and band_.
void Svf::Step(float x) {
    float v3 = x - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    low_ = v2;
    band_ = v1;
}

// Filters one random draw per sample, so the duration also decides how far rng has moved for
// whoever uses it next. The release starts straight after the attack, without a hold.
void Noise(Track& t, double at, float amp, const NoiseShape& s, Rng& rng) {
    const long long n = Samples(s.dur);
    const long long start = Samples(at);
    const long long fadeN = std::max<long long>(1, Samples(0.006));
    const float relK = std::exp(-1.0f / (std::max(s.release, 1e-4f) * kRate));
    const long long attackN = std::max<long long>(1, Samples(s.attack));
    Svf f;
    float rel = 1.0f;
    for (long long i = 0; i < n; ++i) {
        if (i % 16 == 0) {
            float cut = s.cutFrom;
            // The sweep is geometric, even in pitch: from 200 to 3200 Hz it passes 800 Hz halfway.
            // A cutTo of zero or less keeps the cutoff fixed.
            if (s.cutTo > 0.0f) cut = s.cutFrom * std::pow(s.cutTo / s.cutFrom, static_cast<float>(i) / static_cast<float>(n));
            f.Set(cut, s.q);
        }
        float x = rng.Bipolar();
        float y = s.mode == Filter::Low ? f.Low(x) : s.mode == Filter::Band ? f.Band(x) : f.High(x);
        float env;
        if (i < attackN) env = static_cast<float>(i) / static_cast<float>(attackN);
        else { env = rel; rel *= relK; }
        if (i > n - fadeN) env *= static_cast<float>(n - i) / static_cast<float>(fadeN);
        t.Add(start + i, amp * env * y);
    }
}

void Echo(Track& t, float delay, float feedback, float wet) {
    const size_t d = static_cast<size_t>(Samples(delay));
    // A delay of zero would make e[i] depend on itself, and one as long as the track has nothing
    // to add.
    if (d == 0 || d >= t.Size()) return;
    std::vector<float> e(t.Size(), 0.0f);
    // Feeding e back makes the repeats: with a feedback of 0.5 they come at 1, 0.5, 0.25 and so
    // on, before wet. The dry track is changed only after this loop, so it enters once.
    for (size_t i = d; i < t.Size(); ++i) e[i] = t.d[i - d] + feedback * e[i - d];
    for (size_t i = 0; i < t.Size(); ++i) t.d[i] += wet * e[i];
}

Reverb::Reverb(float room, float damp, int spread) : feedback_(room), damp_(damp) {
    static const int combLen[] = {1116, 1188, 1277, 1356, 1422, 1557};
    static const int allLen[] = {556, 441, 341};
    // The spread, in samples, lengthens every delay line, so two reverbs with different spreads
    // give different tails.
    for (int len : combLen) combs_.push_back(Comb{std::vector<float>(static_cast<size_t>(len + spread), 0.0f)});
    for (int len : allLen) allpasses_.push_back(Allpass{std::vector<float>(static_cast<size_t>(len + spread), 0.0f)});
}

float Reverb::Process(float x) {
    float in = x * 0.03f, out = 0.0f;
    for (auto& c : combs_) {
        float y = c.buf[c.i];
        // A one-pole low-pass inside the loop: the higher damp is, the faster the treble fades
        // with each round.
        c.store = y * (1.0f - damp_) + c.store * damp_;
        c.buf[c.i] = in + c.store * feedback_;
        if (++c.i == c.buf.size()) c.i = 0;
        out += y;
    }
    // The combs ran side by side; the allpasses run in series and smear their summed echoes into a
    // denser tail.
    for (auto& a : allpasses_) {
        float b = a.buf[a.i];
        float y = b - out;
        a.buf[a.i] = out + b * 0.5f;
        if (++a.i == a.buf.size()) a.i = 0;
        out = y;
    }
    return out;
}

// Adds only the wet signal to out. For a wrapping send, out must be at least as long as the send.
void AddReverb(const Track& send, Track& out, float wet, float room, float damp, int spread) {
    Reverb r(room, damp, spread);
    if (send.wrap) {
        // The output of this pass is dropped; it fills the delay lines so that the loop's start
        // already carries the tail of its end.
        for (float x : send.d) r.Process(x); // warm up over one full loop
        for (size_t i = 0; i < send.Size(); ++i) out.d[i] += wet * r.Process(send.d[i]);
        return;
    }
    // Past the end of the send, zeros go in and the tail rings on to the end of out.
    for (size_t i = 0; i < out.Size(); ++i) out.d[i] += wet * r.Process(i < send.Size() ? send.d[i] : 0.0f);
}

// One gain for all the tracks keeps their balance: a common maximum of 0.3 and a peak of 0.9 scale
// each by 3. Silence is left as it is, since there is nothing to divide by.
void Normalize(std::vector<Track*> tracks, float peak) {
    float m = 0.0f;
    for (Track* t : tracks)
        for (float x : t->d) m = std::max(m, std::fabs(x));
    if (m <= 0.0f) return;
    float g = peak / m;
    for (Track* t : tracks)
        for (float& x : t->d) x *= g;
}

// The first and last samples become exactly zero when both fades have a length. Each fade is cut
// to the track's length, and where they overlap both gains apply.
void Fades(Track& t, float in, float out) {
    const size_t n = t.Size();
    const size_t a = std::min(n, static_cast<size_t>(Samples(in)));
    const size_t b = std::min(n, static_cast<size_t>(Samples(out)));
    for (size_t i = 0; i < a; ++i) t.d[i] *= static_cast<float>(i) / static_cast<float>(a);
    for (size_t i = 0; i < b; ++i) t.d[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(b);
}

} // namespace sfx

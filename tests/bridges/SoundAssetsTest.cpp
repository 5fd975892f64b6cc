// Checks the synthesised sounds of the build's asset folder against the names the game plays:
// every clip exists, is audible and does not clip; bursts climb a scale; the loops are seamless.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bridges/AudioManager.h"

namespace {

// Samples split by channel and scaled to floats. A default Wav, with no data, stands for a clip
// that could not be loaded, and both size methods return 0 for it.
struct Wav {
    int channels = 0;
    int rate = 0;
    std::vector<std::vector<float>> data;  // per channel, −1 … 1
    double Seconds() const { return data.empty() ? 0.0 : static_cast<double>(data[0].size()) / rate; }
    std::size_t Frames() const { return data.empty() ? 0 : data[0].size(); }
};

// Reads an unsigned little-endian number of up to 4 bytes, starting at the highest byte. The bytes
// 44 AC 00 00 (hex) give 0, 0, AC, then AC44, which is 44100.
uint32_t Le(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// A plain 16-bit PCM reader: enough for the files our synthesiser writes.
std::optional<Wav> ReadWav(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) { why = "missing"; return std::nullopt; }
    std::vector<unsigned char> b(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (!in) { why = "unreadable"; return std::nullopt; }
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        why = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    Wav w;
    int bits = 0, format = 0;
    // Walks the chunks after the 12-byte RIFF header: 4 bytes of id, 4 of size, then the body. A
    // body that would run past the end of the file stops the reading with an error before it is
    // used.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = Le(&b[at + 4], 4);
        const std::size_t body = at + 8;
        if (body + size > b.size()) { why = "chunk runs past the end"; return std::nullopt; }
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            format = static_cast<int>(Le(&b[body], 2));
            w.channels = static_cast<int>(Le(&b[body + 2], 2));
            w.rate = static_cast<int>(Le(&b[body + 4], 4));
            bits = static_cast<int>(Le(&b[body + 14], 2));
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            // The format fields are still 0 if no fmt chunk came before the data, so such a file
            // is refused here as well.
            if (format != 1 || bits != 16 || w.channels < 1 || w.channels > 2) { why = "not 16-bit PCM"; return std::nullopt; }
            const std::size_t frames = size / (2u * static_cast<unsigned>(w.channels));
            w.data.assign(static_cast<size_t>(w.channels), std::vector<float>(frames));
            static_assert(std::endian::native == std::endian::little, "samples are read in place");
            std::vector<int16_t> samples(frames * static_cast<size_t>(w.channels));
            std::memcpy(samples.data(), &b[body], samples.size() * 2);
            // k runs through the interleaved samples while i stays on one frame for all its
            // channels. Dividing by 32768 maps -32768 to -1 and 32767 to just below 1.
            for (std::size_t i = 0, k = 0; i < frames; ++i)
                for (int c = 0; c < w.channels; ++c, ++k)
                    w.data[static_cast<size_t>(c)][i] = static_cast<float>(samples[k]) / 32768.0f;
            return w;
        }
        // Chunk bodies are padded to an even length and the size does not count the pad byte: a
        // size of 5 moves on by 8 + 5 + 1 = 14.
        at = body + size + (size & 1u);
    }
    why = "no data chunk";
    return std::nullopt;
}

std::string AssetPath(const std::string& resource) {
    return std::string(CHAINLIGHT_BINARY_DIR) + "/assets/" + resource + ".wav";
}

// A failed load is recorded as a non-fatal failure and the test goes on with an empty Wav. Code
// that takes the first channel with data.at(0) throws on such a Wav, so check Frames() before
// calling it.
Wav Load(const std::string& resource) {
    std::string why;
    std::optional<Wav> w = ReadWav(AssetPath(resource), why);
    if (!w) ADD_FAILURE() << resource << ": " << why << " (" << AssetPath(resource) << "; build the assets target)";
    return w.value_or(Wav{});
}

float Peak(const Wav& w) {
    float m = 0.0f;
    for (const auto& ch : w.data)
        for (float x : ch) m = std::max(m, std::fabs(x));
    return m;
}

// Covers the frames from the first bound up to but not including the second, in all channels
// together, with the second cut to the channel length. An empty range gives 0.
float Rms(const Wav& w, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    double sum = 0.0;
    std::size_t n = 0;
    for (const auto& ch : w.data) {
        const std::size_t end = std::min(to, ch.size());
        for (std::size_t i = from; i < end; ++i, ++n) sum += static_cast<double>(ch[i]) * ch[i];
    }
    return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
}

// Dividing by the rate makes this independent of the sample rate, but unlike Rms it grows with the
// clip's length: one channel held at 0.5 gives 0.25 for each second.
double Energy(const Wav& w) {
    double sum = 0.0;
    for (const auto& ch : w.data)
        for (float x : ch) sum += static_cast<double>(x) * x;
    return sum / std::max(1, w.rate);
}

float Db(float linear) { return 20.0f * std::log10(std::max(linear, 1e-9f)); }

// Fundamental of the first channel between 50 ms and 250 ms, by normalised autocorrelation: the
// shortest lag whose correlation comes within 10 % of the best one in 400 … 2500 Hz.
float Pitch(const Wav& w) {
    const std::vector<float>& x = w.data.at(0);
    // At 44100 Hz the window starts at sample 2205 and is 8820 long, and the lags run from 17 to
    // 110. The 200 spare samples in the check below cover the largest lag read, 111.
    const std::size_t from = static_cast<size_t>(w.rate / 20), len = static_cast<size_t>(w.rate / 5);
    if (x.size() < from + len + 200) return 0.0f;
    const int minLag = w.rate / 2500, maxLag = w.rate / 400;
    std::vector<double> r(static_cast<size_t>(maxLag + 2), 0.0);
    double best = 0.0;
    // One lag more on either side gives the peak test below its neighbours; these two do not count
    // towards best.
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double num = 0.0, e0 = 0.0, e1 = 0.0;
        for (std::size_t i = from; i < from + len; ++i) {
            num += static_cast<double>(x[i]) * x[i + static_cast<size_t>(lag)];
            e0 += static_cast<double>(x[i]) * x[i];
            e1 += static_cast<double>(x[i + static_cast<size_t>(lag)]) * x[i + static_cast<size_t>(lag)];
        }
        // Dividing by the energy of both stretches keeps a decaying note near 1 at its true
        // period, where the bare sum would shrink as the lag grows.
        r[static_cast<size_t>(lag)] = num / std::sqrt(std::max(e0 * e1, 1e-30));
        if (lag >= minLag && lag <= maxLag) best = std::max(best, r[static_cast<size_t>(lag)]);
    }
    // A tone with a period of 50 samples matches about as well at 100. Taking the first strong
    // peak instead of the highest avoids an answer an octave too low.
    for (int lag = minLag; lag <= maxLag; ++lag) {
        const double a = r[static_cast<size_t>(lag) - 1], b = r[static_cast<size_t>(lag)], c = r[static_cast<size_t>(lag) + 1];
        if (b >= 0.9 * best && b >= a && b >= c) {
            // Fits a parabola through the three values to place the peak between whole lags. With
            // 0.8, 1.0 and 0.9 the shift is -0.1 / (2 * -0.3) = 0.17, towards the larger
            // neighbour. The tiny term avoids 0 / 0 when all three are equal.
            const double shift = (a - c) / (2.0 * (a - 2.0 * b + c) + 1e-30);  // parabolic peak
            return static_cast<float>(w.rate / (lag + std::clamp(shift, -0.5, 0.5)));
        }
    }
    return 0.0f;
}

// MIDI note number with its fraction: 440 Hz gives 69, 880 Hz gives 81. The frequency must be
// above 0.
float Semitones(float hz) { return 69.0f + 12.0f * std::log2(hz / 440.0f); }

std::vector<std::string> AllResources() {
    std::vector<std::string> all = AudioManager::EffectResources();
    for (const auto* list : {&AudioManager::MusicResources(), &AudioManager::Music2Resources()})
        all.insert(all.end(), list->begin(), list->end());
    return all;
}

TEST(SoundAssets, EveryClipExistsIsAudibleAndDoesNotClip) {
    for (const std::string& name : AllResources()) {
        SCOPED_TRACE(name);
        const Wav w = Load(name);
        if (w.Frames() == 0) continue;
        EXPECT_EQ(w.rate, 44100);
        const float peak = Peak(w);
        EXPECT_LT(peak, 32766.0f / 32768.0f) << "clips";
        EXPECT_GT(Db(peak), -16.0f) << "too quiet to hear over the music";
        EXPECT_GT(Db(Rms(w)), -45.0f) << "close to silent";
        // No long run of loud samples pinned at one value (a stuck or saturated buffer).
        std::size_t run = 0, longest = 0;
        for (std::size_t i = 1; i < w.Frames(); ++i) {
            // Counts repeats, so 64 equal samples make a run of 63 and still pass, while 65 fail.
            // Values up to 0.01 are left out because silence repeats too. The first channel stands
            // for the clip.
            run = w.data[0][i] == w.data[0][i - 1] && std::fabs(w.data[0][i]) > 0.01f ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LT(longest, 64u);
    }
}

TEST(SoundAssets, EffectsAreShortAndClicksSoft) {
    const auto& effects = AudioManager::EffectResources();
    for (std::size_t id = 0; id < effects.size(); ++id) {
        const Wav w = Load(effects[id]);
        EXPECT_GT(w.Seconds(), 0.03) << effects[id];
        EXPECT_LE(w.Seconds(), 4.0) << effects[id];
    }
    for (int id : {AudioManager::SoundButtonClick, AudioManager::SoundClickBall, AudioManager::SoundNumAdd,
                   AudioManager::SoundButtonStartHandler, AudioManager::BuffSnake}) {
        const Wav w = Load(effects[static_cast<size_t>(id)]);
        EXPECT_LE(w.Seconds(), 0.25) << effects[static_cast<size_t>(id)];
        EXPECT_LT(Db(Peak(w)), -4.0f) << effects[static_cast<size_t>(id)] << " is a click, not a hit";
    }
}

TEST(SoundAssets, BurstsClimbOneScale) {
    // One note per burst id, rising, each a step of the major pentatonic scale the music uses.
    std::vector<float> notes;
    for (int id = AudioManager::SoundYF1; id <= AudioManager::SoundYF10; ++id) {
        const Wav w = Load(AudioManager::EffectResources()[static_cast<size_t>(id)]);
        const float hz = Pitch(w);
        ASSERT_GT(hz, 0.0f) << "no clear pitch in burst " << id;
        notes.push_back(Semitones(hz));
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const float nearest = std::round(notes[i]);
        EXPECT_NEAR(notes[i], nearest, 0.3f) << "burst " << i + 1 << " is out of tune";
        // The pitch class: 0 is C, so the values allowed below are C, D, E, G and A. The second
        // modulo keeps the result from being negative.
        const int pc = ((static_cast<int>(nearest) % 12) + 12) % 12;
        EXPECT_TRUE(pc == 0 || pc == 2 || pc == 4 || pc == 7 || pc == 9) << "burst " << i + 1 << " is off the scale";
        if (i > 0) {
            // Neighbours on that scale are 2 or 3 semitones apart (9 to 12 is 3), so this also
            // proves that the notes rise and that none is skipped or repeated.
            const float step = nearest - std::round(notes[i - 1]);
            EXPECT_TRUE(step == 2.0f || step == 3.0f) << "bursts " << i << " and " << i + 1 << " are no scale step apart";
        }
    }
}

TEST(SoundAssets, ActivationCuesEscalate) {
    const auto& fx = AudioManager::EffectResources();
    // The order of strength is SoundRight, SoundRightScendEnd, SoundRightEnd, which the names do
    // not suggest. Energy must grow strictly, while equal lengths are allowed.
    const Wav one = Load(fx[AudioManager::SoundRight]);
    const Wav two = Load(fx[AudioManager::SoundRightScendEnd]);
    const Wav core = Load(fx[AudioManager::SoundRightEnd]);
    EXPECT_LT(Energy(one), Energy(two));
    EXPECT_LT(Energy(two), Energy(core));
    EXPECT_LE(one.Seconds(), two.Seconds());
    EXPECT_LE(two.Seconds(), core.Seconds());
}

TEST(SoundAssets, WinAndLoseStingersDiffer) {
    // The win rises to bright notes, the loss falls into a low one: compare the pitch of their
    // endings through the zero-crossing rate of the last half second.
    const auto brightness = [](const Wav& w) {
        const std::vector<float>& x = w.data.at(0);
        // Looks at the last 0.75 s, 33075 samples at 44100 Hz, or at the whole clip if it is
        // shorter; without the min the unsigned subtraction would wrap.
        const std::size_t end = x.size(), from = end - std::min(end, static_cast<size_t>(w.rate) * 3 / 4);
        int crossings = 0;
        for (std::size_t i = from + 1; i < end; ++i) crossings += (x[i - 1] < 0.0f) != (x[i] < 0.0f);
        return crossings / (static_cast<double>(end - from) / w.rate);
    };
    const auto& fx = AudioManager::EffectResources();
    const Wav win = Load(fx[AudioManager::SoundGameWin]);
    const Wav best = Load(fx[AudioManager::SoundGameWinBest]);
    const Wav lose = Load(fx[AudioManager::SoundGameLose]);
    ASSERT_TRUE(win.Frames() && best.Frames() && lose.Frames());
    EXPECT_GT(brightness(win), 2.0 * brightness(lose));
    EXPECT_GT(brightness(best), 2.0 * brightness(lose));
    EXPECT_GT(Pitch(win), 0.0f);
}

// Share of tonal energy on the seven notes of C major (A minor): Goertzel power at every
// semitone from G3 to C7 over Hann-windowed stretches of the first channel.
double ShareInCMajor(const Wav& w) {
    const std::vector<float>& x = w.data.at(0);
    constexpr std::size_t kWindow = 8192;
    constexpr int kStretches = 12;
    if (x.size() < kWindow * 2) return 0.0;
    std::vector<double> hann(kWindow);
    for (std::size_t i = 0; i < kWindow; ++i) hann[i] = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / (kWindow - 1));
    double inKey = 0.0, total = 0.0;
    for (int s = 0; s < kStretches; ++s) {
        // Spreads the stretches over the clip; the last one starts at 11/12 of the range, so no
        // read goes past the end.
        const std::size_t from = (x.size() - kWindow) * static_cast<size_t>(s) / kStretches;
        // At 44100 Hz the resolution is 44100 / 8192 = 5.4 Hz, fine enough for the lowest pair, G3
        // at 196.0 Hz and its neighbour at 207.7 Hz; a much shorter window would blur them.
        for (int midi = 55; midi <= 96; ++midi) {
            const double hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
            const double k = 2.0 * std::cos(2.0 * M_PI * hz / w.rate);
            double s1 = 0.0, s2 = 0.0;
            for (std::size_t i = 0; i < kWindow; ++i) {
                const double v = hann[i] * x[from + i] + k * s1 - s2;
                s2 = s1;
                s1 = v;
            }
            const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
            const int pc = midi % 12;
            total += power;
            if (pc == 0 || pc == 2 || pc == 4 || pc == 5 || pc == 7 || pc == 9 || pc == 11) inKey += power;
        }
    }
    return total > 0.0 ? inKey / total : 0.0;
}

TEST(SoundAssets, MusicAndBurstsShareOneKey) {
    std::vector<std::string> tonal = AudioManager::MusicResources();
    for (int id : {AudioManager::SoundGameWin, AudioManager::SoundGameWinBest, AudioManager::SoundYF1,
                   AudioManager::SoundYF5})
        tonal.push_back(AudioManager::EffectResources()[static_cast<size_t>(id)]);
    for (const std::string& name : tonal) {
        const Wav w = Load(name);
        if (w.Frames() == 0) continue;
        const double share = ShareInCMajor(w);
        EXPECT_GT(share, 0.9) << name << " strays from the game's key";
    }
}

TEST(SoundAssets, MusicLoopsSeamlesslyForHalfAMinute) {
    std::vector<std::string> loops = AudioManager::MusicResources();
    loops.insert(loops.end(), AudioManager::Music2Resources().begin(), AudioManager::Music2Resources().end());
    for (const std::string& name : loops) {
        SCOPED_TRACE(name);
        const Wav w = Load(name);
        if (w.Frames() == 0) continue;
        EXPECT_GE(w.Seconds(), 30.0);
        EXPECT_EQ(w.channels, 2);
        const std::size_t n = w.Frames(), tail = static_cast<size_t>(w.rate) / 2;
        for (int c = 0; c < w.channels; ++c) {
            const std::vector<float>& x = w.data[static_cast<size_t>(c)];
            // The jump from the last sample back to the first is an ordinary step of the waveform.
            std::vector<float> steps;  // every third step is plenty for the statistic
            for (std::size_t i = 1; i < n; i += 3) steps.push_back(std::fabs(x[i] - x[i - 1]));
            // Puts the 99.9th percentile of the steps in its place without a full sort. For 30 s
            // at 44100 Hz that is index 440559 of 441000, so a few rare jumps cannot raise the
            // limit.
            std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
            const float typical = steps[steps.size() * 999 / 1000];
            EXPECT_LE(std::fabs(x[0] - x[n - 1]), typical) << "a click at the seam, channel " << c;
        }
        // No fade at either end: the loudness runs on across the seam.
        const float end = Rms(w, n - tail, n), start = Rms(w, 0, tail);
        // Checked both ways round, so neither end may be more than 2.5 times as loud as the other,
        // about 8 dB.
        EXPECT_GT(end, 0.4f * start);
        EXPECT_GT(start, 0.4f * end);
    }
}

} // namespace

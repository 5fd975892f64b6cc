/*
 * Prints a table with one row per sound, gathering peak and RMS over the samples of all its
 * channels but taking length and pitch from the first channel alone. PitchAtStart estimates a
 * frequency by correlating a window with delayed copies of itself, and a result of 0 makes
 * PrintReport leave the pitch column blank. NoteName turns the nearest semitone into a letter.
 */
#include "Report.h"

#include <algorithm>
#include <cmath>

namespace sfx {

namespace {

// Normalised autocorrelation between 50 and 250 ms: the shortest lag within 10 % of the best
// one in 60 … 2500 Hz, refined by a parabola. 0 when nothing periodic stands out.
float PitchAtStart(const Track& t) {
    const size_t from = kRate / 20, len = kRate / 5;
    const int minLag = kRate / 2500, maxLag = kRate / 60;
    // The furthest read is at from + len + maxLag, because the loop goes one lag past the range so
    // that each candidate has two neighbours.
    if (t.Size() < from + len + static_cast<size_t>(maxLag) + 2) return 0.0f;
    std::vector<double> r(static_cast<size_t>(maxLag) + 2, 0.0);
    double best = 0.0;
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double num = 0.0, e0 = 0.0, e1 = 0.0;
        for (size_t i = from; i < from + len; ++i) {
            const double a = t.d[i], b = t.d[i + static_cast<size_t>(lag)];
            num += a * b;
            e0 += a * a;
            e1 += b * b;
        }
        r[static_cast<size_t>(lag)] = num / std::sqrt(std::max(e0 * e1, 1e-30));
        if (lag >= minLag && lag <= maxLag) best = std::max(best, r[static_cast<size_t>(lag)]);
    }
    // Silence also ends here, since its correlations are all 0.
    if (best < 0.6) return 0.0f;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        const double a = r[static_cast<size_t>(lag) - 1], b = r[static_cast<size_t>(lag)], c = r[static_cast<size_t>(lag) + 1];
        // A periodic signal matches itself at two or three periods as well, so taking the highest
        // peak could report an octave too low.
        if (b >= 0.9 * best && b >= a && b >= c) {
            // With a = 0.8, b = 1.0, c = 0.9 the shift is -0.1 / -0.6, about 0.17 of a sample
            // towards the higher neighbour.
            const double shift = std::clamp((a - c) / (2.0 * (a - 2.0 * b + c) + 1e-30), -0.5, 0.5);
            return static_cast<float>(kRate / (lag + shift));
        }
    }
    return 0.0f;
}

const char* NoteName(int midi) {
    static const char* names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // The second modulo keeps the index in range for negative input: -1 gives 11, B.
    return names[((midi % 12) + 12) % 12];
}

} // namespace

void PrintReport(std::FILE* out, const std::vector<Sound>& sounds) {
    std::fprintf(out, "%-26s %8s %3s %8s %8s  %s\n", "sound", "seconds", "ch", "peak dB", "rms dB", "pitch");
    for (const Sound& s : sounds) {
        float peak = 0.0f;
        double sum = 0.0;
        size_t n = 0;
        for (const Track& t : s.channels) {
            for (float x : t.d) {
                peak = std::max(peak, std::fabs(x));
                sum += static_cast<double>(x) * x;
            }
            n += t.Size();
        }
        const double seconds = s.channels.empty() ? 0.0 : static_cast<double>(s.channels[0].Size()) / kRate;
        const float rms = n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
        // The 1e-9 floor keeps log10 finite, so silence shows as -180 dB.
        std::fprintf(out, "%-26s %8.2f %3zu %8.1f %8.1f", s.name.c_str(), seconds, s.channels.size(),
                     20.0f * std::log10(std::max(peak, 1e-9f)), 20.0f * std::log10(std::max(rms, 1e-9f)));
        const float hz = s.channels.empty() ? 0.0f : PitchAtStart(s.channels[0]);
        if (hz > 0.0f) {
            const float note = 69.0f + 12.0f * std::log2(hz / 440.0f);
            // 450 Hz gives 69.39, which rounds to 69 and prints as A4 +39 ct.
            const int nearest = static_cast<int>(std::lround(note));
            std::fprintf(out, "  %7.1f Hz %s%d %+3.0f ct", hz, NoteName(nearest), nearest / 12 - 1,
                         100.0f * (note - static_cast<float>(nearest)));
        }
        std::fprintf(out, "\n");
    }
}

} // namespace sfx

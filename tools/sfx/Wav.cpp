/*
 * Builds a complete WAV file in memory, a 44-byte header followed by interleaved 16-bit samples,
 * then writes it with one call. The Put helpers emit the low byte first, as the format requires,
 * whatever the host's byte order.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sfx {

namespace {
void Put32(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(std::vector<unsigned char>& b, uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
} // namespace

bool WriteWav(const std::string& path, const Sound& sound) {
    const uint16_t channels = static_cast<uint16_t>(sound.channels.size());
    if (channels == 0) return false;
    // The first channel sets the frame count, so the others must be at least as long.
    const size_t frames = sound.channels[0].Size();
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::vector<unsigned char> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1); // PCM
    Put16(b, channels);
    Put32(b, kRate);
    Put32(b, kRate * channels * 2u);
    Put16(b, static_cast<uint16_t>(channels * 2));
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (size_t i = 0; i < frames; ++i) {
        for (const Track& t : sound.channels) {
            // Clamping keeps the scaled value within ±32767, so the narrowing cannot wrap.
            float x = std::clamp(t.d[i], -1.0f, 1.0f);
            auto v = static_cast<int16_t>(std::lround(x * 32767.0f));
            Put16(b, static_cast<uint16_t>(v));
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // Closing comes first so it happens even after a short write, and a failed final flush also
    // returns false.
    return std::fclose(f) == 0 && ok;
}

} // namespace sfx

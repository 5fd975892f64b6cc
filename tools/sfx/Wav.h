#pragma once
#include "Dsp.h"

#include <string>
#include <vector>

namespace sfx {

// A finished sound: one track (mono) or two (stereo), written as 16-bit 44.1 kHz PCM WAV.
struct Sound {
    std::string name;
    std::vector<Track> channels;
};

bool WriteWav(const std::string& path, const Sound& sound);

std::vector<Sound> MakeEffects();
std::vector<Sound> MakeMusic();

} // namespace sfx

// sfx: writes every sound effect and music track of the game as WAV files.
//   sfx --out DIR [--report]
// --report prints length, levels and starting pitch of every sound.
#include "Report.h"
#include "Wav.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::string out;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
        else if (std::strcmp(argv[i], "--report") == 0) report = true;
        else { std::fprintf(stderr, "usage: sfx --out DIR [--report]\n"); return 2; }
    }
    if (out.empty()) { std::fprintf(stderr, "usage: sfx --out DIR [--report]\n"); return 2; }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) { std::fprintf(stderr, "sfx: cannot create %s: %s\n", out.c_str(), ec.message().c_str()); return 1; }

    std::vector<sfx::Sound> sounds = sfx::MakeEffects();
    for (sfx::Sound& s : sfx::MakeMusic()) sounds.push_back(std::move(s));
    for (const sfx::Sound& s : sounds) {
        std::string path = out + "/" + s.name + ".wav";
        if (!sfx::WriteWav(path, s)) { std::fprintf(stderr, "sfx: cannot write %s\n", path.c_str()); return 1; }
    }
    if (report) sfx::PrintReport(stdout, sounds);
    std::printf("sfx: %zu sounds written to %s\n", sounds.size(), out.c_str());
    return 0;
}

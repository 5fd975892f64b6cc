// levelgen: builds, checks and draws the level catalogue.
//   levelgen generate [--seed N] [--out FILE]   write the tables (default src/board/levels/LevelTables.cpp)
//   levelgen verify                             regenerate from the compiled-in seed and compare
//   levelgen check [--samples K]                solve all 300 compiled-in levels, exit 1 on a failure
//   levelgen export --json FILE                 the whole catalogue with solver figures
//   levelgen report [--out FILE.svg]            difficulty curve and page thumbnails
// Every command takes --threads N (default: the machine's hardware threads); what it prints and
// writes is the same for any N.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Checks.h"
#include "Generator.h"
#include "Output.h"
#include "WorkerPool.h"

#ifndef LEVELGEN_SOURCE_DIR
#define LEVELGEN_SOURCE_DIR "."
#endif

namespace {

const char* Arg(int argc, char** argv, const char* name, const char* fallback)
{
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return fallback;
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
    f.close();
    if (!f) {
        std::fprintf(stderr, "levelgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: levelgen generate [--seed N] [--out FILE] | verify | check [--samples K] |\n"
                 "       export --json FILE [--samples K] | report [--out FILE.svg] [--samples K]\n"
                 "       any of them with --threads N (default: the hardware threads)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
    const std::string cmd = argv[1];
    // The budget verdict rests on the exact undo share; sampled scrambles add the solver's estimate.
    const int samples = std::atoi(Arg(argc, argv, "--samples", cmd == "check" ? "12" : "40"));
    const char* threadsArg = Arg(argc, argv, "--threads", nullptr);
    const int threads = threadsArg ? std::atoi(threadsArg) : WorkerPool::HardwareThreads();
    if (threads < 1 || threads > 1024) return Usage();
    WorkerPool pool(threads);
    if (cmd == "generate") {
        const std::uint64_t seed = std::strtoull(Arg(argc, argv, "--seed", std::to_string(kDefaultSeed).c_str()), nullptr, 10);
        std::vector<std::string> log;
        const Catalogue cat = Generate(seed, &log, &pool);
        for (const auto& line : log) std::printf("note: %s\n", line.c_str());
        const std::string out = Arg(argc, argv, "--out", LEVELGEN_SOURCE_DIR "/src/board/levels/LevelTables.cpp");
        if (!WriteFile(out, TablesSource(cat))) return 1;
        std::printf("wrote %s (seed %llu)\n", out.c_str(), static_cast<unsigned long long>(seed));
        return 0;
    }
    if (cmd == "verify") {
        const Catalogue built = FromTables();
        const Catalogue again = Generate(built.seed, nullptr, &pool);
        if (TablesSource(again) != TablesSource(built)) {
            std::printf("verify: the compiled-in tables differ from what seed %llu generates\n",
                        static_cast<unsigned long long>(built.seed));
            return 1;
        }
        std::printf("verify: tables match seed %llu\n", static_cast<unsigned long long>(built.seed));
        return 0;
    }
    if (cmd == "check") {
        const auto t0 = std::chrono::steady_clock::now();
        Catalogue cat = FromTables();
        MeasureCatalogue(cat, samples, pool);
        const CheckSummary sum = CheckCatalogue(cat);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%s", sum.text.c_str());
        std::printf("check: %d failure(s), %.2f s\n", sum.failures, secs);
        return sum.failures == 0 ? 0 : 1;
    }
    if (cmd == "export") {
        const char* path = Arg(argc, argv, "--json", nullptr);
        if (!path) return Usage();
        Catalogue cat = FromTables();
        MeasureCatalogue(cat, samples, pool);
        if (!WriteFile(path, CatalogueJson(cat))) return 1;
        std::printf("wrote %s\n", path);
        return 0;
    }
    if (cmd == "report") {
        Catalogue cat = FromTables();
        MeasureCatalogue(cat, samples, pool);
        const std::string out = Arg(argc, argv, "--out", "levelgen-report.svg");
        if (!WriteFile(out, ReportSvg(cat))) return 1;
        std::printf("wrote %s\n", out.c_str());
        return 0;
    }
    return Usage();
}

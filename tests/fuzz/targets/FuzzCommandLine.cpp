// Fuzz target: the command line. The input is split at NUL bytes into arguments; the parser
// must either refuse (status 2, or 0 for --help/--version) or give options within their limits.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += static_cast<char>(data[i]);
    }
    const CommandLineResult r = CommandLine::Parse(args);
    if (r.action == CommandLineResult::Action::Exit) {
        if (r.exitStatus != 0 && r.exitStatus != 2) std::abort();
        if (r.message.empty()) std::abort();
        return 0;
    }
    const AppOptions& o = r.options;
    if (o.width < 90 || o.width > AppOptions::MaxWindowSide || o.height < 160 || o.height > AppOptions::MaxWindowSide)
        std::abort();
    if (o.level && (*o.level < 0 || *o.level > 149)) std::abort();
    if (o.hard && !o.level) std::abort();
    if (o.quitAfter && !(*o.quitAfter > 0)) std::abort();
    for (std::size_t i = 1; i < o.captureAt.size(); ++i)
        if (o.captureAt[i] < o.captureAt[i - 1]) std::abort();
    if (!o.recordFile.empty() && !o.replayFile.empty()) std::abort();
    return 0;
}

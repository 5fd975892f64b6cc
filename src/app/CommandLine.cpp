/*
 * Turns the argument strings into an AppOptions value, or into a message and an exit status when
 * the program should stop at once. Parse walks the arguments from left to right: plain switches
 * set a flag, and options with a value go through a table of small parsers that write straight
 * into the result being built. Rules between two options are checked after the loop, so the order
 * on the command line does not matter to them. Errors leave through Fail with status 2, while help
 * and version stop with status 0. Paths are only stored as text here, not opened.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

// Valid indexes run from 0 to LevelCount - 1. The usage text spells the range out as 0-149, so
// both have to change together.
constexpr int LevelCount = 150;

// Accepts a value only if strtod consumes the whole string. strtod skips leading white space by
// itself, hence the test on the first character, and it also reads "inf" and "nan", which isfinite
// turns away. On failure out keeps its old value.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    // strtod reports a range error only through errno and does not reset it on success, so a stale
    // value would reject a good number.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Reads a decimal integer within lo and hi, both included. The loop lets a minus sign through only
// in first place with something after it, so "-5" gets as far as the range test while "-", "+5"
// and "5 " are refused.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool sign = i == 0 && text[i] == '-' && text.size() > 1;
        // The cast matters because isdigit is undefined for negative char values, which bytes
        // outside ASCII can be.
        if (!sign && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The digits-only loop is needed because strtoull accepts a minus sign and wraps the number
// around. The largest 64-bit value, 18446744073709551615, has 20 digits; a larger number of the
// same length is caught by errno.
bool ParseU64(const std::string& text, unsigned long long& out) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0) return false;
    out = v;
    return true;
}

// "WxH"; each side above MaxWindowSide is lowered to it (and noted).
bool ParseSize(const std::string& text, int& w, int& h, std::vector<std::string>& notes) {
    // Splits at the first 'x', so in "540x960x2" the height part is "960x2" and fails the digit
    // check.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    // The smallest window is 90 wide and 160 high. Sizes up to 1000000 are accepted and then
    // lowered, beyond that the value is an error.
    if (!ParseInt(text.substr(0, x), 90, 1000000, a) || !ParseInt(text.substr(x + 1), 160, 1000000, b)) return false;
    constexpr long long side = AppOptions::MaxWindowSide;
    // Each side is lowered by itself, so the proportions can change: "10000x960" becomes 8192x960,
    // with a note.
    w = static_cast<int>(std::min(a, side));
    h = static_cast<int>(std::min(b, side));
    if (a > side || b > side)
        notes.push_back("chainlight: window size " + text + " lowered to " + std::to_string(w) + "x" + std::to_string(h));
    return true;
}

// Reads a comma-separated list of times, none negative. An empty part is an error, so "1,,2" and
// "1," both fail. On failure out may hold the times read so far.
bool ParseTimes(const std::string& text, std::vector<double>& out) {
    out.clear();
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double t = 0;
        if (!ParseDouble(part, t) || t < 0) return false;
        out.push_back(t);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // AppOptions promises ascending times, whatever order they were typed in: "3,1" gives 1 then
    // 3. Duplicates are kept.
    std::sort(out.begin(), out.end());
    return true;
}

// Starts from a fresh result, so options and notes gathered before the error are dropped.
CommandLineResult Fail(const std::string& line) {
    CommandLineResult r;
    r.action = CommandLineResult::Action::Exit;
    r.exitStatus = 2;
    r.message = "chainlight: " + line + "\n" + CommandLine::Usage();
    return r;
}

} // namespace

std::string CommandLine::Version() { return "chainlight 0.1.0"; }

// The README's usage block is this text, line for line (a test compares them).
std::string CommandLine::Usage() {
    return "usage: chainlight [options]\n"
           "  --help                 this text\n"
           "  --version              the version\n"
           "  --data-dir DIR         where progress.db lives (default: the per-user preference folder)\n"
           "  --assets DIR           the asset folder (default: beside the binary or the install tree)\n"
           "  --seed N               seed of the game's random source\n"
           "  --mute                 start with the sound off (the settings switch turns it on)\n"
           "  --fullscreen           start full screen (F11 toggles)\n"
           "  --size WxH             window size (default 540x960); without a GPU, played frames are drawn\n"
           "                         at most 540x960 and scaled, in a window lowered to show them at most 1280 pixels tall\n"
           "  --record FILE          record pointer and key input\n"
           "  --replay FILE          replay recorded input, frame-exact\n"
           "  --capture DIR          write PNG screenshots to DIR (with --capture-at T1,T2,... or --capture-every S,\n"
           "                         S at least one frame, 1/60 s)\n"
           "  --quit-after S         quit after S seconds of game time\n"
           "  --level N [--hard]     play level index N (0-149) straight away, without results panels\n"
           "                         or changes to progress; prints the result, exit status 0 for a\n"
           "                         win, 1 for a loss (or a run quit through the pause panel)\n"
           "  --ads on|off           stand-in adverts (default on); off: no advert host, advert buttons do nothing\n"
           "  --keys                 show the key pointer from the start (it otherwise comes with the first key)\n"
           "exit status: 2 for a bad command line, 3 when the game cannot start or an output cannot be written\n";
}

CommandLineResult CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLineResult result;
    AppOptions& o = result.options;
    bool sawCaptureAt = false;

    // Options that take a value: each parser answers false when the value is malformed.
    using ValueParser = std::function<bool(const std::string&)>;
    // The parsers hold references to result and o, so the table must not outlive this call. Some
    // store the value before judging it; that does no harm, since a false answer makes Parse
    // return a new result from Fail.
    const std::map<std::string, ValueParser> valued = {
        {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
        {"--assets", [&](const std::string& v) { o.assetsDir = v; return !v.empty(); }},
        {"--seed", [&](const std::string& v) { unsigned long long s = 0; if (!ParseU64(v, s)) return false; o.seed = s; return true; }},
        {"--size", [&](const std::string& v) { return ParseSize(v, o.width, o.height, result.notes); }},
        {"--record", [&](const std::string& v) { o.recordFile = v; return !v.empty(); }},
        {"--replay", [&](const std::string& v) { o.replayFile = v; return !v.empty(); }},
        {"--capture", [&](const std::string& v) { o.captureDir = v; return !v.empty(); }},
        {"--capture-at", [&](const std::string& v) { sawCaptureAt = true; return ParseTimes(v, o.captureAt); }},
        {"--capture-every", [&](const std::string& v) { return ParseDouble(v, o.captureEvery) && o.captureEvery > 0; }},
        {"--quit-after", [&](const std::string& v) { double s = 0; if (!ParseDouble(v, s) || s <= 0) return false; o.quitAfter = s; return true; }},
        {"--ads", [&](const std::string& v) { o.adverts = v == "on"; return v == "on" || v == "off"; }},
        {"--level", [&](const std::string& v) { long long n = 0; if (!ParseInt(v, 0, LevelCount - 1, n)) return false; o.level = static_cast<int>(n); return true; }},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes effect when the loop reaches it: an error further left is reported first, and
        // anything to the right is not looked at.
        if (a == "--help" || a == "-h") {
            CommandLineResult r;
            r.action = CommandLineResult::Action::Exit;
            r.message = Usage();
            return r;
        }
        if (a == "--version") {
            CommandLineResult r;
            r.action = CommandLineResult::Action::Exit;
            r.message = Version() + "\n";
            return r;
        }
        if (a == "--mute") { o.mute = true; continue; }
        if (a == "--fullscreen") { o.fullscreen = true; continue; }
        if (a == "--hard") { o.hard = true; continue; }
        if (a == "--keys") { o.keys = true; continue; }
        const auto it = valued.find(a);
        if (it == valued.end()) return Fail("unknown argument '" + a + "'");
        if (i + 1 >= args.size()) return Fail(a + " needs a value");
        // The next argument is taken as the value even if it looks like an option, so "--size
        // --mute" is a bad size. A repeated option overwrites the earlier value.
        const std::string& value = args[++i];
        if (!it->second(value)) return Fail("bad value '" + value + "' for " + a);
    }

    // Tests whether a level was given, not its number, so "--level 0 --hard" passes.
    if (o.hard && !o.level) return Fail("--hard needs --level N");
    if ((sawCaptureAt || o.captureEvery > 0) && o.captureDir.empty())
        return Fail(std::string(sawCaptureAt ? "--capture-at" : "--capture-every") + " needs --capture DIR");
    if (sawCaptureAt && o.captureEvery > 0) return Fail("--capture-at and --capture-every exclude each other");
    // A period shorter than a frame would ask for more pictures than there are frames.
    if (o.captureEvery > 0 && o.captureEvery < AppOptions::FrameTime - 1e-9)
        return Fail("--capture-every needs at least one frame (1/60 s = 0.0167 s) between pictures");
    if (!o.recordFile.empty() && !o.replayFile.empty()) return Fail("--record and --replay exclude each other");
    return result;
}

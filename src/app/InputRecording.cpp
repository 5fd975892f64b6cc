/*
 * Converts recorded input to and from a line-based text format, and stores that text on disk.
 * ToText writes a header, the seed, one line per event and a closing line with the frame count;
 * FromText reads the same layout back and checks it strictly, naming the offending line. Save and
 * Load wrap these two with the file handling. Results are built in a local recording and handed
 * over only at the end, so a failed read leaves the caller's recording as it was.
 */
#include "InputRecording.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Pointer.h"

namespace {

// ToText writes this line and FromText compares it whole, so another number at the end makes a
// file unreadable here.
constexpr const char* Header = "chainlight-input 1";
constexpr const char* ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::int64_t MaxFrames = 24LL * 3600 * 60;   // a day of frames at 60 a second
constexpr float MaxCoordinate = 1e4f;                   // canvas units either way
// 64 MiB, or 67108864 bytes. Load applies it to the reported size and again to the bytes really
// read.
constexpr std::uintmax_t MaxFileBytes = 64u << 20;

// These words are part of the file format and must match the ones FromText compares against. "?"
// is only reached by a value outside the enumerators, and FromText would refuse it.
const char* TypeWord(InputEvent::Type t) {
    switch (t) {
    case InputEvent::Type::PointerDown: return "down";
    case InputEvent::Type::PointerMove: return "move";
    case InputEvent::Type::PointerUp: return "up";
    case InputEvent::Type::KeyDown: return "key";
    case InputEvent::Type::KeyUp: return "keyup";
    }
    return "?";
}

// %.9g keeps every float exactly through the text round trip.
std::string FloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Checks the half-open range from..to. An empty range counts as no digits and answers false.
bool Digits(const std::string& word, std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    return true;
}

// An unsigned decimal number no larger than `max`: digits only, no sign, no spaces.
bool ReadUnsigned(const std::string& word, std::uint64_t max, std::uint64_t& out) {
    if (word.empty() || word.size() > 20 || !Digits(word, 0, word.size())) return false;
    std::uint64_t v = 0;
    for (char c : word) {
        const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before multiplying. With max 5184000 and v at 518400, a further 0
        // gives exactly max and passes, while a further 1 compares 518400 with 518399 and fails.
        // max must be at least 9, or max - d would wrap.
        if (v > (max - d) / 10) return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
}

// A finite decimal number within ±MaxCoordinate: [-]digits[.digits][e[±]digits] (as %.9g writes).
bool ReadCoordinate(const std::string& word, float& out) {
    // The shape is checked by hand because strtod alone would also take "inf", hexadecimal and
    // leading spaces. A leading plus sign is refused.
    std::size_t i = word.empty() || word[0] != '-' ? 0 : 1;
    const std::size_t intStart = i;
    while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i;
    bool digits = i > intStart;
    if (i < word.size() && word[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i;
        // Digits on one side of the point are enough, so "5." and ".5" both pass but "." does not.
        digits = digits || i > fracStart;
    }
    if (!digits) return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        const std::size_t expStart = i;
        while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i;
        // An exponent needs one to three digits. One too large, as in "1e999", becomes infinite in
        // strtod and is dropped by the finite check below.
        if (i == expStart || i - expStart > 3) return false;
    }
    if (i != word.size()) return false;
    const double v = std::strtod(word.c_str(), nullptr);
    if (!std::isfinite(v) || std::fabs(v) > MaxCoordinate) return false;
    out = static_cast<float>(v);
    return true;
}

// True when only white space is left on the line. It consumes a word when there is one, so call it
// after all expected fields are read.
bool AtEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

} // namespace

// KeyFromName answers Key::Count for a name it does not know.
bool InputRecording::IsKnownKey(const std::string& name) { return cl::KeyFromName(name) != cl::Key::Count; }

// Writes the events as they stand, without checking them. For FromText to accept the text, events
// must be in frame order, none later than frames, with known key names and coordinates within the
// limit.
std::string InputRecording::ToText() const {
    std::ostringstream out;
    out << Header << "\nseed " << seed << "\n";
    for (const InputEvent& e : events) {
        out << e.frame << ' ' << TypeWord(e.type);
        if (e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp) out << ' ' << e.key;
        else out << ' ' << FloatText(e.x) << ' ' << FloatText(e.y);
        out << '\n';
    }
    out << "end " << frames << "\n";
    return out.str();
}

// Expects the header first and the end line last; the seed may stand anywhere between them. An
// event line looks like "12 down 270 480" or, for keys, a frame, "key" or "keyup", and a name.
bool InputRecording::FromText(const std::string& text, InputRecording& out, std::string& error) {
    InputRecording rec;
    std::istringstream lines(text.compare(0, 3, ByteOrderMark) == 0 ? text.substr(3) : text);
    std::string line;
    int number = 0;
    bool sawHeader = false, sawSeed = false, sawEnd = false;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        // Skipped lines count too, so the number in an error matches what an editor shows.
        ++number;
        // getline keeps the carriage return of a Windows line ending, which would otherwise spoil
        // the header comparison.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Allowed even before the header and after the end line. The '#' must be the first
        // character, and a line of spaces alone does not count as empty.
        if (line.empty() || line[0] == '#') continue;
        if (!sawHeader) {
            if (line != Header) return fail("not a chainlight input recording");
            sawHeader = true;
            continue;
        }
        if (sawEnd) return fail("text after the end line");
        std::istringstream in(line);
        std::string first, word;
        in >> first;
        if (first == "seed") {
            if (sawSeed) return fail("a second seed line");
            if (!(in >> word) || !ReadUnsigned(word, UINT64_MAX, rec.seed) || !AtEnd(in))
                return fail("bad seed (an unsigned decimal number)");
            sawSeed = true;
            continue;
        }
        if (first == "end") {
            std::uint64_t frames = 0;
            if (!(in >> word) || !ReadUnsigned(word, MaxFrames, frames) || !AtEnd(in))
                return fail("bad end frame (a decimal number up to " + std::to_string(MaxFrames) + ")");
            rec.frames = static_cast<std::int64_t>(frames);
            // The last event may fall on the end frame itself: with an event at 120, "end 120"
            // passes and "end 119" does not.
            if (!rec.events.empty() && rec.events.back().frame > rec.frames) return fail("end before the last event");
            sawEnd = true;
            continue;
        }
        InputEvent e;
        std::uint64_t frame = 0;
        if (!ReadUnsigned(first, MaxFrames, frame)) return fail("bad frame number '" + first + "'");
        e.frame = static_cast<std::int64_t>(frame);
        // Equal frames are fine: several events can share a frame and keep their order in the
        // file.
        if (!rec.events.empty() && e.frame < rec.events.back().frame) return fail("frames out of order");
        in >> word;
        if (word == "key" || word == "keyup") {
            e.type = word == "key" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            if (!(in >> e.key) || !IsKnownKey(e.key) || !AtEnd(in)) return fail("bad key");
        } else {
            if (word == "down") e.type = InputEvent::Type::PointerDown;
            else if (word == "move") e.type = InputEvent::Type::PointerMove;
            else if (word == "up") e.type = InputEvent::Type::PointerUp;
            else return fail("unknown event '" + word + "'");
            std::string x, y;
            if (!(in >> x >> y) || !ReadCoordinate(x, e.x) || !ReadCoordinate(y, e.y) || !AtEnd(in))
                return fail("bad coordinates (decimal numbers within +-10000)");
        }
        rec.events.push_back(std::move(e));
    }
    if (!sawHeader) return fail("empty recording");
    // The end line is written last, so its absence shows a recording that was cut short.
    if (!sawEnd) return fail("missing end line");
    if (!sawSeed) return fail("missing seed line");
    out = std::move(rec);
    return true;
}

bool InputRecording::Save(const std::string& path, std::string& error) const {
    // Written whole to a temporary file, then renamed over the recording; a write that fails
    // (a full disk, a file size limit) leaves neither a partial recording nor the temporary file.
    const std::string tmp = path + ".tmp";
    bool wrote = false;
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = "cannot write " + tmp + ": " + std::strerror(errno);
            return false;
        }
        f << ToText();
        // Output is buffered, so a full disk may only show at the flush or the close. The stream
        // state is therefore tested after both.
        f.flush();
        wrote = static_cast<bool>(f);
        f.close();
        wrote = wrote && static_cast<bool>(f);
    }
    if (!wrote) {
        std::remove(tmp.c_str());
        error = "cannot write " + tmp;
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool InputRecording::Load(const std::string& path, InputRecording& out, std::string& error) {
    // Non-blocking, so a FIFO with no writer is refused rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the file read. A folder
    // can be opened read-only and is caught here. If fstat fails, the zeroed st_mode leads to the
    // "not a regular file" message.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular) {
        ::close(fd);
        error = path + (S_ISDIR(st.st_mode) ? " is a folder, not a recording" : " is not a regular file, not a recording");
        return false;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > MaxFileBytes) {
        ::close(fd);
        error = path + " is too large for a recording (" + std::to_string(st.st_size) + " bytes)";
        return false;
    }
    // The cap holds whatever the size said: a file can grow while it is read, and some report none.
    std::string text;
    char buf[1 << 16];
    int readError = 0;
    // Reading goes on at exactly the cap, so a file of that size reaches its end and is accepted.
    // A longer one overshoots by at most one buffer and is refused below.
    while (text.size() <= MaxFileBytes) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Kept aside because close may change errno before the message is built.
        if (n < 0) readError = errno;
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (readError != 0) {
        error = "cannot read " + path + ": " + std::strerror(readError);
        return false;
    }
    if (text.size() > MaxFileBytes) {
        error = path + " is too large for a recording (more than " + std::to_string(MaxFileBytes) + " bytes)";
        return false;
    }
    if (!FromText(text, out, error)) { error = path + ": " + error; return false; }
    return true;
}

#include "InputRecording.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/Pointer.h"

namespace {

constexpr const char* Header = "chainlight-input 1";
constexpr std::int64_t MaxFrames = 1'000'000'000;

const char* TypeWord(InputEvent::Type t) {
    switch (t) {
    case InputEvent::Type::PointerDown: return "down";
    case InputEvent::Type::PointerMove: return "move";
    case InputEvent::Type::PointerUp: return "up";
    case InputEvent::Type::KeyDown: return "key";
    }
    return "?";
}

// %.9g keeps every float exactly through the text round trip.
std::string FloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

bool ReadFloat(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    const float v = std::strtof(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(v) || std::fabs(v) > 1e6f) return false;
    out = v;
    return true;
}

bool AtEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

} // namespace

bool InputRecording::IsKnownKey(const std::string& name) { return cl::KeyFromName(name) != cl::Key::Count; }

std::string InputRecording::ToText() const {
    std::ostringstream out;
    out << Header << "\nseed " << seed << "\n";
    for (const InputEvent& e : events) {
        out << e.frame << ' ' << TypeWord(e.type);
        if (e.type == InputEvent::Type::KeyDown) out << ' ' << e.key;
        else out << ' ' << FloatText(e.x) << ' ' << FloatText(e.y);
        out << '\n';
    }
    out << "end " << frames << "\n";
    return out.str();
}

bool InputRecording::FromText(const std::string& text, InputRecording& out, std::string& error) {
    InputRecording rec;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool sawHeader = false, sawEnd = false;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!sawHeader) {
            if (line != Header) return fail("not a chainlight input recording");
            sawHeader = true;
            continue;
        }
        if (sawEnd) return fail("text after the end line");
        std::istringstream in(line);
        std::string first;
        in >> first;
        if (first == "seed") {
            if (!(in >> rec.seed) || !AtEnd(in)) return fail("bad seed");
            continue;
        }
        if (first == "end") {
            if (!(in >> rec.frames) || rec.frames < 0 || rec.frames > MaxFrames || !AtEnd(in)) return fail("bad end frame");
            if (!rec.events.empty() && rec.events.back().frame > rec.frames) return fail("end before the last event");
            sawEnd = true;
            continue;
        }
        InputEvent e;
        std::istringstream frameIn(first);
        if (!(frameIn >> e.frame) || !AtEnd(frameIn) || e.frame < 0 || e.frame > MaxFrames) return fail("bad frame number");
        if (!rec.events.empty() && e.frame < rec.events.back().frame) return fail("frames out of order");
        std::string word;
        in >> word;
        if (word == "key") {
            e.type = InputEvent::Type::KeyDown;
            if (!(in >> e.key) || !IsKnownKey(e.key) || !AtEnd(in)) return fail("bad key");
        } else {
            if (word == "down") e.type = InputEvent::Type::PointerDown;
            else if (word == "move") e.type = InputEvent::Type::PointerMove;
            else if (word == "up") e.type = InputEvent::Type::PointerUp;
            else return fail("unknown event '" + word + "'");
            if (!ReadFloat(in, e.x) || !ReadFloat(in, e.y) || !AtEnd(in)) return fail("bad coordinates");
        }
        rec.events.push_back(std::move(e));
    }
    if (!sawHeader) return fail("empty recording");
    if (!sawEnd) return fail("missing end line");
    out = std::move(rec);
    return true;
}

bool InputRecording::Save(const std::string& path, std::string& error) const {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) { error = "cannot write " + tmp; return false; }
        f << ToText();
        f.flush();
        if (!f) { error = "cannot write " + tmp; return false; }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool InputRecording::Load(const std::string& path, InputRecording& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) { error = "cannot read " + path; return false; }
    std::ostringstream text;
    text << f.rdbuf();
    if (!FromText(text.str(), out, error)) { error = path + ": " + error; return false; }
    return true;
}

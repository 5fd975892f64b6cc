/*
 * Turns clip text into Clip values and keeps them by name for the players to look up. LoadFolder
 * hands each file to LoadFile, which passes its text to LoadText; there a "clip" line opens a
 * clip, ParseTrack fills it and "end" registers it. A clip enters the registry only when it is
 * complete, so an error drops the whole clip and leaves an earlier one of the same name in place.
 */
#include "platform/Clip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <optional>
#include <sstream>

#include "platform/Log.h"

namespace cl {
namespace {

// The views point into the caller's text, which must outlive them. '\r' counts as a blank, so
// files with Windows line ends parse the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

std::optional<float> Number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    if (s.front() == '+') s.remove_prefix(1);
    // A stream in the classic locale rather than std::from_chars, whose floating-point form the
    // browser build's C++ library lacks; the whole token must be the number.
    if (std::isspace(static_cast<unsigned char>(s.front()))) return std::nullopt;
    std::istringstream in{std::string(s)};
    in.imbue(std::locale::classic());
    float v = 0.0f;
    in >> v;
    // The peek refuses leftovers: "12abc" reads 12, then finds 'a' instead of the end. A value too
    // large for a float sets fail.
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<ClipProperty> Property(std::string_view s) {
    if (s == "scale") return ClipProperty::Scale;
    if (s == "rotation") return ClipProperty::Rotation;
    if (s == "alpha") return ClipProperty::Alpha;
    if (s == "offset") return ClipProperty::Offset;
    if (s == "frame") return ClipProperty::Frame;
    if (s == "show") return ClipProperty::Show;
    return std::nullopt;
}

// One track line; on failure `why` says what is wrong.
std::optional<ClipTrack> ParseTrack(const std::vector<std::string_view>& words, std::string& why) {
    ClipTrack track;
    std::string_view head = words[0];
    // "alpha@Glow" splits into the property "alpha" and the target "Glow"; without '@' the target
    // stays empty, which means the player's own node.
    const std::size_t at = head.find('@');
    if (at != std::string_view::npos) {
        track.target = std::string(head.substr(at + 1));
        head = head.substr(0, at);
        if (track.target.empty()) { why = "empty child path after '@'"; return std::nullopt; }
    }
    const auto property = Property(head);
    if (!property) { why = "unknown property '" + std::string(head) + "'"; return std::nullopt; }
    track.property = *property;
    if (words.size() < 2) { why = "track without keys"; return std::nullopt; }
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view w = words[i];
        const std::size_t eq = w.find('=');
        if (eq == std::string_view::npos) { why = "key '" + std::string(w) + "' is not time=value"; return std::nullopt; }
        ClipKey key;
        const auto time = Number(w.substr(0, eq));
        if (!time || *time < 0.0f) { why = "bad key time in '" + std::string(w) + "'"; return std::nullopt; }
        key.time = *time;
        const std::string_view value = w.substr(eq + 1);
        if (track.property == ClipProperty::Frame) {
            if (value.empty()) { why = "empty frame name in '" + std::string(w) + "'"; return std::nullopt; }
            key.frame = std::string(value);
        } else {
            const std::size_t comma = value.find(',');
            const auto x = Number(value.substr(0, comma));
            // Without a comma the substr above took the whole value, so y repeats x: "1.08" gives
            // 1.08 for both, while "0,12" gives x = 0 and y = 12.
            const auto y = comma == std::string_view::npos ? x : Number(value.substr(comma + 1));
            if (!x || !y) { why = "bad key value in '" + std::string(w) + "'"; return std::nullopt; }
            key.x = *x;
            key.y = *y;
        }
        // Sampling relies on ascending times. Equal times pass, so two keys at the same time can
        // make a sudden jump.
        if (!track.keys.empty() && key.time < track.keys.back().time) {
            why = "key times go backwards at '" + std::string(w) + "'";
            return std::nullopt;
        }
        track.keys.push_back(std::move(key));
    }
    return track;
}

} // namespace

// Replacing a clip assigns into the existing map element, so the Clip pointers that players hold
// stay valid and see the new content. The name is copied out first because the key is a string of
// its own and the clip is moved in.
void ClipRegistry::Register(Clip clip) {
    std::string name = clip.name;
    clips_.insert_or_assign(std::move(name), std::move(clip));
}

int ClipRegistry::LoadText(std::string_view text, const std::string& source) {
    int added = 0;
    std::optional<Clip> open;
    int openLine = 0;
    bool skipping = false;   // inside a broken clip, until its "end"
    int lineNo = 0;
    // Dropping the open clip and skipping what follows means a broken clip is logged once, not
    // again for each of its remaining lines. Parsing resumes at the next "clip" or "end".
    auto fail = [&](int line, const std::string& why) {
        Log(source + ":" + std::to_string(line) + ": " + why);
        open.reset();
        skipping = true;
    };
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        // A last line without a newline ends at the end of the text and is parsed like the others.
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // The cut is made at the first '#' anywhere in the line, so names and paths cannot contain
        // that character.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) {
            if (nl == text.size()) break;
            continue;
        }
        if (words[0] == "clip") {
            // Reported at the line where the unclosed clip began. The new header still counts:
            // skipping, which fail has just set, is cleared right after, so the order of these two
            // steps matters.
            if (open) fail(openLine, "clip '" + open->name + "' has no 'end'");
            skipping = false;
            openLine = lineNo;
            if (words.size() < 3 || words.size() > 4) {
                fail(lineNo, "expected 'clip <name> <length> [loop]'");
                continue;
            }
            const auto length = Number(words[2]);
            // The length must be above zero because ClipPlayer divides by it (fmod) when a looping
            // clip wraps round.
            if (!length || !(*length > 0.0f)) {
                fail(lineNo, "bad clip length '" + std::string(words[2]) + "'");
                continue;
            }
            if (words.size() == 4 && words[3] != "loop") {
                fail(lineNo, "unknown clip option '" + std::string(words[3]) + "'");
                continue;
            }
            open = Clip{std::string(words[1]), *length, words.size() == 4, {}};
        } else if (words[0] == "end") {
            if (open) {
                Register(std::move(*open));
                ++added;
                // Moving the clip out leaves the optional engaged; without the reset the next
                // "clip" line would report this one as unclosed.
                open.reset();
            } else if (!skipping) {
                Log(source + ":" + std::to_string(lineNo) + ": 'end' outside a clip");
            }
            skipping = false;
        } else if (skipping) {
            continue;
        } else if (!open) {
            Log(source + ":" + std::to_string(lineNo) + ": track outside a clip");
        } else {
            std::string why;
            if (auto track = ParseTrack(words, why)) open->tracks.push_back(std::move(*track));
            else fail(lineNo, why);
        }
        if (nl == text.size()) break;
    }
    // The text ended inside a clip, which is dropped without being registered or counted.
    if (open) Log(source + ":" + std::to_string(openLine) + ": clip '" + open->name + "' has no 'end'");
    return added;
}

int ClipRegistry::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log("clips: cannot read " + path);
        // An unreadable file counts as zero clips, so LoadFolder carries on with the next one.
        return 0;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path);
}

int ClipRegistry::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With the error code a failed query gives false instead of throwing.
    if (!fs::is_directory(folder, ec)) {
        LogOnce("clips-folder:" + folder, "clips: no folder " + folder);
        return 0;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".txt") files.push_back(entry.path());
    // Directory order is unspecified. Sorting settles which file wins when two define the same
    // clip: the later name, so b.txt replaces a clip from a.txt.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const auto& f : files) added += LoadFile(f.string());
    return added;
}

void ClipRegistry::NoteMissing(std::string_view name) {
    // The binary search finds both the duplicate and the place to insert, which keeps missing_
    // sorted with each name once.
    const auto it = std::lower_bound(missing_.begin(), missing_.end(), name);
    if (it == missing_.end() || *it != name) missing_.insert(it, std::string(name));
}

bool ClipRegistry::Has(std::string_view name) const { return Get(name) != nullptr; }

// Returns null for an unknown name. The pointer stays valid as the map grows, since adding
// elements to an unordered_map does not move the existing ones.
const Clip* ClipRegistry::Get(std::string_view name) const {
    const auto it = clips_.find(std::string(name));
    return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> ClipRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace cl

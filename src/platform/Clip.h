#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cl {

// What a clip track animates on its target node.
enum class ClipProperty {
    Scale,     // local scale x, y (z stays); one value sets both
    Rotation,  // local z rotation, degrees
    Alpha,     // group alpha
    Offset,    // local x, y added to the position the node had when the player first played
    Frame,     // sprite texture name (stepped)
    Show       // active flag (stepped): 1 shown, 0 hidden
};

struct ClipKey {
    float time = 0.0f;
    float x = 0.0f, y = 0.0f;   // numeric value (y = x for one-value keys)
    std::string frame;          // Frame tracks
};

struct ClipTrack {
    ClipProperty property = ClipProperty::Scale;
    std::string target;          // child path from the player's node, "" = the node itself
    std::vector<ClipKey> keys;   // ascending time
};

struct Clip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<ClipTrack> tracks;
};

// Every animation clip of the game, by name. Clip files (assets/data/clips/*.txt) are lines:
//
//   # a comment; blank lines are ignored
//   clip Ball1-DaiJi 1.2 loop          name, length in seconds, optional "loop"
//   scale 0=1 0.6=1.08 1.2=1           property[@child/path] then time=value keys
//   alpha@Glow 0=0.4 0.6=1 1.2=0.4
//   offset 0=0,0 0.3=0,12 0.6=0,0      two values: x,y
//   rotation 0=0 1.2=360
//   frame@Pic 0=units/a 0.1=units/b    texture names, stepped
//   show@Spark 0=0 0.5=1               child visibility, stepped
//   end
//
// Numeric tracks interpolate linearly between keys and hold the first/last value outside them.
class ClipRegistry {
public:
    void Register(Clip clip);   // replaces a clip of the same name
    // Parses clip text; on a bad line logs "<source>:<line>: <why>", skips that clip and goes on.
    // Returns the number of clips added.
    int LoadText(std::string_view text, const std::string& source);
    int LoadFile(const std::string& path);
    // Every *.txt file of the folder, in name order. A missing folder logs once and adds nothing.
    int LoadFolder(const std::string& folder);

    bool Has(std::string_view name) const;
    const Clip* Get(std::string_view name) const;
    std::vector<std::string> Names() const;   // sorted
    std::size_t Size() const { return clips_.size(); }

    // Names players asked for that are not defined, sorted (tests check it stays empty).
    void NoteMissing(std::string_view name);
    const std::vector<std::string>& Missing() const { return missing_; }

private:
    std::unordered_map<std::string, Clip> clips_;
    std::vector<std::string> missing_;
};

} // namespace cl

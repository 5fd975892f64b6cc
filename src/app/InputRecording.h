#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One input event of a recording: pointer events in canvas units, keys by name.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    std::int64_t frame = 0;   // frame number the event is fed before
    Type type = Type::PointerDown;
    float x = 0, y = 0;       // canvas units, origin at the centre, y up
    std::string key;          // for KeyDown and KeyUp: a key name (cl::KeyName)

    bool operator==(const InputEvent&) const = default;
};

// Recorded input of a session, replayed frame-exact with a fixed frame time.
// Text format, one item a line (blank lines and lines starting with '#' are skipped, as is a
// UTF-8 byte-order mark):
//   chainlight-input 1
//   seed <N>                        exactly one, an unsigned decimal number
//   <frame> down|move|up <x> <y>    decimal frame; finite decimal coordinates within ±10000
//   <frame> key <name>              a key pressed
//   <frame> keyup <name>            a key released
//   end <frames>                    at most a day of frames (5184000)
// Anything else is refused with the number of its line.
class InputRecording {
public:
    std::uint64_t seed = 0;
    std::int64_t frames = 0;          // frames the session lasted
    std::vector<InputEvent> events;   // in frame order

    std::string ToText() const;
    // Parses a recording; on failure answers false and names the line in error.
    static bool FromText(const std::string& text, InputRecording& out, std::string& error);

    bool Save(const std::string& path, std::string& error) const;
    static bool Load(const std::string& path, InputRecording& out, std::string& error);

    static bool IsKnownKey(const std::string& name);
};

// Fuzz target: the recording parser. Whatever it accepts must write back to text that parses to
// the same recording, within the limits of the format.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputRecording rec;
    std::string error;
    if (!InputRecording::FromText(text, rec, error)) {
        if (error.rfind("line ", 0) != 0) std::abort();   // every refusal names its line
        return 0;
    }
    if (rec.frames < 0 || rec.frames > 24LL * 3600 * 60) std::abort();
    for (const InputEvent& e : rec.events)
        if (e.frame < 0 || e.frame > rec.frames || !(e.x >= -1e4f && e.x <= 1e4f) || !(e.y >= -1e4f && e.y <= 1e4f))
            std::abort();
    InputRecording back;
    if (!InputRecording::FromText(rec.ToText(), back, error) || back.seed != rec.seed || back.frames != rec.frames ||
        !(back.events == rec.events)) {
        std::fprintf(stderr, "fuzz_recording: round trip failed: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}

#pragma once
#include "platform/Drawable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cl {

// Renders text with stb_truetype from the same two faces as the desktop: the rounded Latin face,
// falling back glyph by glyph to the CJK face (a missing or damaged face is replaced by the
// other one, with a log line). Rendered texts are white WebGL textures (tinted when drawn) cached
// by their runs, alignment and pixel size; a text not drawn for a while is evicted.
class WebText {
public:
    struct Rendered {
        unsigned texture = 0;
        int width = 0, height = 0;   // pixels
        float pixelsPerUnit = 0.0f;  // laid out at: less than asked when it was drawn smaller to fit
    };

    WebText(const std::string& latinPath, const std::string& cjkPath);
    ~WebText();
    WebText(const WebText&) = delete;
    WebText& operator=(const WebText&) = delete;

    bool Ready() const { return ready_; }
    const std::string& Problem() const { return problem_; }

    // A label as it is drawn, at `pixelsPerUnit` output pixels per canvas unit: in its box by
    // TextLayout's margin rule (wrapped to the inner box when it wraps, drawn smaller where it
    // would not fit).
    const Rendered* Render(const Text& text, float pixelsPerUnit);
    // Drops textures not used for `maxAge` frames; call once per frame.
    void EndFrame(int maxAge = 90);

private:
    struct Face;
    struct Entry {
        Rendered rendered;
        std::uint64_t lastUsed = 0;
    };
    // The alpha coverage of the runs, `width` × `height` bytes.
    std::vector<std::uint8_t> Build(const std::vector<TextRun>& runs, TextAlign align, float pixelsPerUnit,
                                    int& width, int& height);
    int Measure(const Face& face, int size, const std::string& text) const;
    // The coverage laid out at `pixelsPerUnit`, or smaller until it fits the box.
    std::vector<std::uint8_t> Fitted(const Text& text, float pixelsPerUnit, int& width, int& height, float& laidAt);

    std::unique_ptr<Face> latin_, cjk_;
    bool ready_ = false;
    std::string problem_;
    std::unordered_map<std::string, Entry> cache_;
    std::uint64_t frame_ = 0;
};

} // namespace cl

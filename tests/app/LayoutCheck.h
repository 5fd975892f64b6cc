#pragma once
// The layout of a screen as the player sees it, checked against the rules every screen keeps, and
// each fault named by the node it lies in:
// - on the canvas: nothing shows partly off the 720 × 1280 canvas;
// - in its frame: what lies on a card, a plate, a button or a picture with a rim keeps inside the
//   frame's inner edge by a gap (3 % of the frame's smaller side, 2 to 6 units), the frame being the nearest picture or shape it lies on, or
//   the card ("Card", "Back", "Frame", "Plate", "back") beside it; a picture's art says where its
//   inner edge is with an element of id "frame" in its SVG, else its visible pixels are the frame;
// - apart: of the pieces one frame holds (a picture, shape, text or button and what lies on it,
//   groups looked through), none covers part of another; one lying wholly on another is a layer
//   of it (a lock on an elf, a cover on an item);
// - in its box: every text, laid out by the real text layout at three window sizes, lies inside
//   its box by 6 % of the box's height on every side, drawn at three fifths of its size or more;
// - readable: every text against what is drawn under it, through the real renderer at 540 × 960,
//   at least 4.5 : 1 on nine in ten of its letters' pixels.
// Pictures' visible pixels are read from the built PNGs, their frames from the SVGs.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Math.h"

namespace cl {
class Node;
class SdlRenderer;
class SdlResources;
class SdlText;
class SdlWindow;
}

namespace layout {

// A canvas rectangle (y up).
struct Rect {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool Empty() const { return x1 < x0 || y1 < y0; }
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    void Add(cl::Vec2 p);
    void Add(const Rect& r);
    Rect Inset(float d) const { return {x0 + d, y0 + d, x1 - d, y1 - d}; }
    // Lies within `outer`, `slack` allowed past its edges.
    bool Within(const Rect& outer, float slack = 0.0f) const;
    // The overlap's smaller side (0 or less when apart).
    float Overlap(const Rect& r) const;
    std::string Describe() const;
};

// The visible part of the game's pictures and the frames their art declares.
class Art {
public:
    // The part of a picture (0 … 1 across, 0 … 1 down) its visible pixels cover.
    struct Uv {
        float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
        // How round the visible part's corners are: their radius as a share of its smaller side
        // (0.5 for a disc), read along the diagonals from its corners.
        float corner = 0.0f;
    };
    const Uv& Visible(const std::string& texture);
    // The inner edge of the frame its SVG declares (a rect of id="frame", its corners rounded by
    // its rx), none when it declares none.
    struct FrameRect {
        Uv uv;
        float radius = 0.0f;   // share of the frame's width
    };
    const std::optional<FrameRect>& Frame(const std::string& texture);

private:
    std::map<std::string, Uv> visible_;
    std::map<std::string, std::optional<FrameRect>> frames_;
};

// What a case exempts from the rules, each entry by the end of a node's path ("btnClose",
// "potion/CountBack"), which covers what lies under that node too.
struct Exemptions {
    std::vector<std::string> straddle = {};    // sits across its frame's edge by design
    std::vector<std::string> offCanvas = {};   // runs off the canvas by design
    std::vector<std::string> overlaps = {};    // may cover part of the pieces beside it (a badge on its item)
    std::vector<std::string> effects = {};     // no piece at all: glows, sparkles, drifting decoration
    std::vector<std::string> overlays = {};    // laid over the screen (a guide, a banner): its pieces keep
                                          // apart from each other, not from what they cover
    std::vector<std::string> unread = {};      // not read as text
    std::vector<std::string> frames = {};      // frames what lies beside it, as a card does
};

struct Fault {
    std::string node;
    std::string what;
};

// The check, on an offscreen window of the real renderer.
class Checker {
public:
    static constexpr int Width = 720, Height = 1280;
    static constexpr float MarginShare = 0.06f;   // of a text box's height, on every side
    // Between a frame's inner edge and what lies on it: this share of the frame's smaller side,
    // within these canvas units.
    static constexpr float FrameGapShare = 0.03f, MinFrameGap = 2.0f, MaxFrameGap = 6.0f;
    static constexpr float MinContrast = 4.5f;
    static constexpr float MinTextShare = 0.6f;

    Checker();
    ~Checker();
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;
    bool Ready() const { return ready_; }
    const std::string& Problem() const { return problem_; }

    // The faults of what the scene's draw list shows of `subject`. With CHAINLIGHT_PICTURES set to a
    // folder, the frame is also written there as `picture`.png.
    std::vector<Fault> Check(const cl::DrawList& list, const cl::Node& subject, const Exemptions& exempt,
                             const std::string& picture = "");

    // The faults as lines, one a fault.
    static std::string Report(const std::vector<Fault>& faults);

private:
    struct Element;
    struct Piece;
    std::vector<Element> Elements(const cl::DrawList& list, const cl::Node& subject);
    void Ink(Element& e);
    void CheckCanvas(const std::vector<Element>& elements, const Exemptions& exempt, std::vector<Fault>& out);
    void CheckFrames(const std::vector<Element>& elements, const cl::Node& subject, const Exemptions& exempt,
                     std::vector<Fault>& out);
    void CheckApart(const std::vector<Element>& elements, const cl::Node& subject, const Exemptions& exempt,
                    std::vector<Fault>& out);
    void CheckTexts(const std::vector<Element>& elements, const Exemptions& exempt, std::vector<Fault>& out);
    void CheckContrast(const cl::DrawList& list, const std::vector<Element>& elements, const Exemptions& exempt,
                       const std::string& picture, std::vector<Fault>& out);

    bool ready_ = false;
    std::string problem_;
    Art art_;
    std::unique_ptr<cl::SdlWindow> window_;
    std::unique_ptr<cl::SdlResources> resources_;
    std::unique_ptr<cl::SdlText> text_;
    std::unique_ptr<cl::SdlRenderer> renderer_;
};

} // namespace layout

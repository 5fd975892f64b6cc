/*
 * Turns a finished draw list into a list of layout faults, measured in canvas units with y
 * pointing up. Elements reduces each picture, shape and text under the subject to what it visibly
 * covers; pictures are measured from their PNG pixels and SVG frame, texts by drawing them alone
 * and reading the pixels back. The canvas, frame, overlap, text-fit and contrast rules then run
 * over those elements and append to one fault vector. All drawing shares one offscreen window, so
 * the contrast rule can start its own frame only after the elements have been measured. Pattern
 * matches are cached per check and have to be cleared before another draw list is looked at.
 */
#include "LayoutCheck.h"

#include "DrawOrder.h"
#include "PngFiles.h"
#include "platform/DrawGeometry.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/PngReader.h"
#include "platform/Resources.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlResources.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string_view>
#include <variant>

namespace layout {
namespace {

// Compared whole and with case, which is why both spellings of "back" are listed.
constexpr const char* FrameNames[] = {"Card", "Back", "back", "Frame", "Plate"};
// Alpha at which a picture's pixel counts as visible.
constexpr int VisibleAlpha = 24;
// The window sizes texts are laid out at: 540 × 960, 1080 × 1920 and a 1280 × 720 window.
constexpr float TextScales[] = {540.0f / 720.0f, 1080.0f / 720.0f, 720.0f / 1280.0f};
const Rect CanvasRect{-cl::CanvasWidth / 2.0f, -cl::CanvasHeight / 2.0f, cl::CanvasWidth / 2.0f, cl::CanvasHeight / 2.0f};

std::string Path(const cl::Node& node) { return draworder::PathOf(node); }

bool IsFrameName(const std::string& name) {
    return std::any_of(std::begin(FrameNames), std::end(FrameNames), [&](const char* f) { return name == f; });
}

// Whether the node's path ends with the pattern, name by name; a pattern's last name ending in '*'
// takes any ending ("tick*": "tick0", "tick1" …).
bool Ends(const cl::Node& node, const std::string& pattern) {
    // Reads the pattern from its last name to its first while climbing from the node to its
    // parents. For "Panel/tick*" the first round compares "tick*" with the node, the second
    // "Panel" with its parent, and reaching the pattern's start ends the walk with true.
    const cl::Node* n = &node;
    std::size_t end = pattern.size();
    bool last = true;
    while (true) {
        // The search starts one character before the end of the current name. The check that the
        // slash lies before end matters for a pattern with a leading slash: there end drops to 0
        // and the slash at 0 would otherwise be found again.
        const std::size_t slash = pattern.rfind('/', end == 0 ? 0 : end - 1);
        const std::size_t begin = slash == std::string::npos || slash >= end ? 0 : slash + 1;
        std::string_view want(pattern.data() + begin, end - begin);
        // The pattern still wants a name but the tree has no more parents.
        if (!n) return false;
        const std::string& name = n->Name();
        if (last && !want.empty() && want.back() == '*') {
            want.remove_suffix(1);
            // compare cuts its count to the name's length, so a name shorter than the prefix comes
            // out unequal instead of reading past its end.
            if (name.compare(0, want.size(), want) != 0) return false;
        } else if (name != want) {
            return false;
        }
        if (begin == 0) return true;
        // Steps over the slash, so the next round's name ends just before it.
        end = begin - 1;
        n = n->Parent();
        last = false;
    }
}

// Answers asked of one check's draw list, kept for its nodes.
std::map<std::pair<const cl::Node*, const std::vector<std::string>*>, bool> matched;

// The node or one above it ends its path with one of the patterns.
bool Matches(const cl::Node* node, const std::vector<std::string>& patterns) {
    if (!node || patterns.empty()) return false;
    // The key holds the address of the pattern list, not its contents, so a list must stay in
    // place and unchanged during one check.
    const auto key = std::make_pair(node, &patterns);
    if (auto it = matched.find(key); it != matched.end()) return it->second;
    // The parent's answer is cached by the same call, so siblings asked later stop one level up
    // instead of climbing to the root again.
    bool is = std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return Ends(*node, p); }) ||
              Matches(node->Parent(), patterns);
    matched.emplace(key, is);
    return is;
}

// The overlay a node lies in, null when none.
const cl::Node* Overlay(const cl::Node* node, const Exemptions& exempt) {
    // Matches also holds for everything below a matching node, so the node wanted is the one that
    // matches while its parent does not. With nested overlays this gives the outermost.
    for (const cl::Node* n = node; n; n = n->Parent())
        if (Matches(n, exempt.overlays) && !(n->Parent() && Matches(n->Parent(), exempt.overlays))) return n;
    return nullptr;
}

// All four corners are transformed because under a rotation any of them can become the extreme
// one; lo and hi alone would give too small a box.
Rect Bounds(const cl::Affine2& m, cl::Vec2 lo, cl::Vec2 hi) {
    Rect r;
    for (const cl::Vec2 p : {lo, hi, cl::Vec2{lo.x, hi.y}, cl::Vec2{hi.x, lo.y}}) r.Add(m.Apply(p));
    return r;
}

// Rectangles that do not meet give an inverted result: x 0 … 10 clipped to 20 … 30 becomes 20 …
// 10. Ink and CheckApart therefore ask Empty() before using it.
Rect Clip(const Rect& r, const Rect& to) {
    return {std::max(r.x0, to.x0), std::max(r.y0, to.y0), std::min(r.x1, to.x1), std::min(r.y1, to.y1)};
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// sRGB relative luminance of a colour (channels 0 … 1).
double Luminance(double r, double g, double b) {
    // Undoes the sRGB curve, since luminance adds up linear light and not the stored channel
    // values.
    const auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// The order of the arguments does not matter, and the result is never below 1 for luminances from
// 0 up: white on black gives 1.05 / 0.05 = 21, equal colours give 1.
double Contrast(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

// Line breaks become spaces so that a fault stays on one line of the report.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\n' ? ' ' : c;
    return out + "'";
}

} // namespace

// ---------------------------------------------------------------- rectangles

void Rect::Add(cl::Vec2 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
}

void Rect::Add(const Rect& r) {
    // The corners of an empty rectangle are still points and would stretch the bounds if they were
    // added.
    if (r.Empty()) return;
    Add(cl::Vec2{r.x0, r.y0});
    Add(cl::Vec2{r.x1, r.y1});
}

// A positive slack lets this rectangle stick out by that much on each side; edges that coincide
// count as within.
bool Rect::Within(const Rect& o, float slack) const {
    return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
}

float Rect::Overlap(const Rect& r) const {
    // The smaller of the two axes' overlaps. 0 … 10 × 0 … 10 against 8 … 20 × 5 … 15 overlaps by 2
    // and 5 and gives 2; a gap of 3 on either axis makes the result -3 or less, so callers test
    // for above 0.
    return std::min(std::min(x1, r.x1) - std::max(x0, r.x0), std::min(y1, r.y1) - std::max(y0, r.y0));
}

std::string Rect::Describe() const {
    return "x " + Number(x0) + " … " + Number(x1) + ", y " + Number(y0) + " … " + Number(y1);
}

// ---------------------------------------------------------------- art

const Art::Uv& Art::Visible(const std::string& texture) {
    // Each texture is decoded once; a file that could not be read is remembered too and not tried
    // again.
    auto it = visible_.find(texture);
    if (it != visible_.end()) return it->second;
    // These defaults stand when the PNG cannot be opened, has no four bytes per pixel or fails to
    // decode.
    Uv uv;
    cl::PngReader png;
    const std::string path = CHAINLIGHT_BINARY_DIR "/assets/art/" + cl::Resources::ArtFileOf(texture) + ".png";
    if (png.Open(path)) {
        const int w = png.Width(), h = png.Height(), bpp = png.BytesPerPixel();
        std::vector<std::uint8_t> pixels(png.RowBytes() * static_cast<std::size_t>(h));
        // Visibility is read from the fourth byte of each pixel, so only four-byte pictures are
        // measured.
        if (bpp == 4 && png.ReadImage(pixels.data(), png.RowBytes())) {
            // Starts inverted, so the first visible pixel sets all four edges and x1 stays -1 when
            // there is none.
            int x0 = w, y0 = h, x1 = -1, y1 = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u + 3u] >= VisibleAlpha) {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x);
                        y1 = std::max(y1, y);
                    }
            const auto alpha = [&](int x, int y) {
                return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u + 3u];
            };
            if (x1 < 0) {
                // u1 below u0 is the sign by which Elements leaves the picture out.
                uv = {1.0f, 1.0f, 0.0f, 0.0f, 0.0f};   // nothing visible
            } else {
                // The far edges take one pixel more because they name the outer side of the last
                // visible pixel: columns 0 … 99 of a picture 100 wide give u 0 … 1, not 0 … 0.99.
                uv = {static_cast<float>(x0) / static_cast<float>(w), static_cast<float>(y0) / static_cast<float>(h),
                      static_cast<float>(x1 + 1) / static_cast<float>(w), static_cast<float>(y1 + 1) / static_cast<float>(h), 0.5f};
                // A corner rounded by r first shows ink r (1 - 1/√2) in along its diagonal.
                const int side = std::min(x1 - x0, y1 - y0) + 1;
                // From each corner of the visible box the walk goes diagonally inward until it
                // meets ink. With a side of 100 and corners rounded by 20 it stops after about 6
                // steps, and 6 / 0.2929 / 100 is about 0.2 of the side. The smallest of the four
                // counts, so a single square corner makes the whole picture square.
                for (const auto [cx, cy, sx, sy] : {std::array{x0, y0, 1, 1}, std::array{x1, y0, -1, 1},
                                                    std::array{x0, y1, 1, -1}, std::array{x1, y1, -1, -1}}) {
                    int d = 0;
                    while (d < side / 2 && alpha(cx + sx * d, cy + sy * d) < VisibleAlpha) ++d;
                    uv.corner = std::min(uv.corner, static_cast<float>(d) / 0.2929f / static_cast<float>(side));
                }
                uv.corner = std::min(uv.corner, 0.5f);
            }
        }
    }
    return visible_.emplace(texture, uv).first->second;
}

const std::optional<Art::FrameRect>& Art::Frame(const std::string& texture) {
    // A texture without a usable frame is cached as nullopt, so its SVG is not read again either.
    auto it = frames_.find(texture);
    if (it != frames_.end()) return it->second;
    std::optional<FrameRect> frame;
    // A file that does not open leaves the text empty; neither pattern is then found and the
    // texture has no frame.
    std::ifstream in(CHAINLIGHT_SOURCE_DIR "/assets/art/" + cl::Resources::ArtFileOf(texture) + ".svg");
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    std::smatch box, rect;
    static const std::regex viewBox(R"re(viewBox="\s*([-\d.]+)[\s,]+([-\d.]+)[\s,]+([-\d.]+)[\s,]+([-\d.]+)\s*")re");
    // Excluding '>' keeps the match inside one tag, wherever in it the id stands.
    static const std::regex frameRect(R"re(<rect\b[^>]*\bid="frame"[^>]*>)re");
    if (std::regex_search(svg, box, viewBox) && std::regex_search(svg, rect, frameRect)) {
        const std::string tag = rect.str();
        const auto attr = [&](const char* name) {
            std::smatch m;
            // The word boundary keeps "x" from being found inside rx="…".
            const std::regex re(std::string("\\b") + name + R"re(="([-\d.]+)")re");
            // A missing attribute reads as 0, which is SVG's own default for x and y; a missing
            // width or height is turned down below.
            return std::regex_search(tag, m, re) ? std::stof(m[1].str()) : 0.0f;
        };
        const float vx = std::stof(box[1].str()), vy = std::stof(box[2].str());
        const float vw = std::stof(box[3].str()), vh = std::stof(box[4].str());
        const float x = attr("x"), y = attr("y"), w = attr("width"), h = attr("height");
        // Stored as shares of the view box, the radius as a share of the frame's width. With
        // viewBox "0 0 200 100" and a frame at 10, 10 sized 180 × 80 with rx 9, the uv is 0.05,
        // 0.1 … 0.95, 0.9 and the radius 0.05.
        if (w > 0.0f && h > 0.0f)
            frame = FrameRect{{(x - vx) / vw, (y - vy) / vh, (x + w - vx) / vw, (y + h - vy) / vh}, attr("rx") / w};
    }
    return frames_.emplace(texture, frame).first->second;
}

// ---------------------------------------------------------------- the checker

struct Checker::Element {
    // Position in the draw list, which is the drawing order: a lower index lies underneath.
    std::size_t index = 0;
    // Points into the caller's draw list, which has to outlive the elements.
    const cl::DrawItem* item = nullptr;
    const cl::Node* node = nullptr;
    Rect extent;          // what it shows, canvas units
    Rect inner;           // a picture's or shape's frame: the inner edge of its rim
    float radius = 0.0f;  // of the inner edge's corners
    float corner = 0.0f;  // of its own corners
    const cl::Text* text = nullptr;
    bool unread = false;  // a shadow of the text over it
    SDL_Rect pixels{0, 0, 0, 0};     // a text's laid-out box at 540 × 960
    // One value per pixel of the box above, row by row; stays empty for a text that lies wholly
    // off the canvas.
    std::vector<Uint32> coverage;    // its letters drawn alone there, white on black
    bool ground = false;  // covers the canvas: a frame at most
};

namespace {

// A rectangle with corners rounded by `corner` lies within the room, the room's corners rounded by
// `radius`: inside its rectangle, and where a corner of it lies in a corner of the room, its
// rounding inside the room's.
bool WithinRounded(const Rect& r, float corner, const Rect& room, float radius) {
    if (!r.Within(room, 0.25f)) return false;
    // More rounding than half the shorter side would turn the inset rectangle below inside out.
    corner = std::min(corner, std::min(r.Width(), r.Height()) / 2.0f);
    // In a square room the rectangle test has said all there is, and corners at least as round as
    // the room's cannot poke out of them.
    if (radius <= 0.0f || corner >= radius) return true;
    // The centres of the four corner circles; for square corners these are the corners themselves.
    const Rect centres = r.Inset(corner);
    for (const cl::Vec2 p : {cl::Vec2{centres.x0, centres.y0}, cl::Vec2{centres.x1, centres.y0},
                             cl::Vec2{centres.x0, centres.y1}, cl::Vec2{centres.x1, centres.y1}}) {
        // The nearest point of the room shrunk by its radius, so the distance is 0 unless the
        // centre lies in a corner zone. In a room 0 … 100 with radius 20, a square corner at 2, 2
        // is 25.5 away from 20, 20 and pokes out, one at 6, 6 is 19.8 away and fits. std::clamp
        // needs a radius of at most half the room's width and height.
        const float cx = std::clamp(p.x, room.x0 + radius, room.x1 - radius);
        const float cy = std::clamp(p.y, room.y0 + radius, room.y1 - radius);
        if (std::hypot(p.x - cx, p.y - cy) + corner > radius + 0.25f) return false;
    }
    return true;
}

} // namespace

Checker::Checker() {
    // Has to come before SDL_Init, which picks the video driver; it replaces any value already
    // set, so the checks open no window on a desktop.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        // Leaves the checker not ready; Check then reports this message as a fault.
        problem_ = SDL_GetError();
        return;
    }
    TTF_Init();
    window_ = std::make_unique<cl::SdlWindow>();
    if (!window_->Open(Width, Height, false, false, problem_)) return;
    resources_ = std::make_unique<cl::SdlResources>(CHAINLIGHT_BINARY_DIR "/assets", window_->Renderer());
    // Needs the resources for its font paths, and the renderer below needs all three, so the order
    // of construction is fixed.
    text_ = std::make_unique<cl::SdlText>(window_->Renderer(), resources_->FontPath("latin.ttf"),
                                          resources_->FontPath("cjk.ttc"));
    renderer_ = std::make_unique<cl::SdlRenderer>(*window_, *resources_, *text_);
    ready_ = text_->Ready();
    if (!ready_) problem_ = text_->Problem();
}

Checker::~Checker() {
    // Torn down by hand, in the reverse order of construction: left to the members' own
    // destructors, the objects would go only after TTF_Quit and SDL_Quit had run.
    renderer_.reset();
    text_.reset();
    resources_.reset();
    window_.reset();
    TTF_Quit();
    SDL_Quit();
}

// A text's letters drawn alone, white on black, where its laid-out box lies; its extent becomes
// what its letters cover.
void Checker::Ink(Element& e) {
    SDL_Renderer* r = window_->Renderer();
    const Rect seen = Clip(e.extent, CanvasRect);
    if (seen.Empty()) return;
    float px0 = 0, py0 = 0, px1 = 0, py1 = 0;
    // Canvas y points up and pixel y down, so the top left pixel comes from x0 and y1, the bottom
    // right one from x1 and y0.
    window_->CanvasToPixel(seen.x0, seen.y1, px0, py0);
    window_->CanvasToPixel(seen.x1, seen.y0, px1, py1);
    // Rounded outward with a pixel to spare, so that soft letter edges are not cut off, then held
    // inside the window.
    SDL_Rect rect{std::max(0, static_cast<int>(std::floor(px0)) - 1), std::max(0, static_cast<int>(std::floor(py0)) - 1), 0, 0};
    rect.w = std::min(Width, static_cast<int>(std::ceil(px1)) + 1) - rect.x;
    rect.h = std::min(Height, static_cast<int>(std::ceil(py1)) + 1) - rect.y;
    if (rect.w <= 0 || rect.h <= 0) return;
    // Wipes the whole target, so anything drawn before this is lost.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // White replaces the text's own colour, so a pixel's red channel directly says how much of it
    // the letters cover.
    renderer_->Draw(*e.item->drawable, e.item->transform, cl::Color{1.0f, 1.0f, 1.0f, 1.0f});
    e.pixels = rect;
    e.coverage.resize(static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h));
    SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_ARGB8888, e.coverage.data(), rect.w * 4);
    int x0 = rect.w, y0 = rect.h, x1 = -1, y1 = -1;
    for (int y = 0; y < rect.h; ++y)
        for (int x = 0; x < rect.w; ++x)
            if (((e.coverage[static_cast<std::size_t>(y * rect.w + x)] >> 16) & 0xff) >= VisibleAlpha) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // No pixel is strong enough: the extent stays the laid-out box.
    if (x1 < 0) return;
    float ox = 0, oy = 0;
    // Turns pixels back into canvas units through the pixel of the canvas origin. With the origin
    // at pixel 270 and 0.75 pixels per unit, column 300 lies at (300 - 270) / 0.75 = 40 units. The
    // lowest row gives y0 because y is flipped.
    window_->CanvasToPixel(0, 0, ox, oy);
    const float s = window_->PixelsPerUnit();
    e.extent = {(static_cast<float>(rect.x + x0) - ox) / s, (oy - static_cast<float>(rect.y + y1 + 1)) / s,
                (static_cast<float>(rect.x + x1 + 1) - ox) / s, (oy - static_cast<float>(rect.y + y0)) / s};
}

std::vector<Checker::Element> Checker::Elements(const cl::DrawList& list, const cl::Node& subject) {
    std::vector<Element> out;
    const float ppu = window_->PixelsPerUnit();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const cl::DrawItem& item = list[i];
        // Keeps what belongs to the subject, is drawn from the node's own drawable (compared by
        // address) and is not almost wholly transparent.
        if (!draworder::Within(item.node, subject) || item.drawable != &item.node->drawable || item.color.a < 0.04f) continue;
        Element e;
        e.index = i;
        e.item = &item;
        e.node = item.node;
        if (const auto* s = std::get_if<cl::Sprite>(item.drawable)) {
            if (s->texture.empty()) continue;
            const Art::Uv& uv = art_.Visible(s->texture);
            if (uv.u1 <= uv.u0) continue;
            // v runs down the picture, so v1 gives the lower corner of the rectangle.
            e.extent = Bounds(item.transform, cl::DrawGeometry::SpriteLocal(*s, uv.u0, uv.v1),
                              cl::DrawGeometry::SpriteLocal(*s, uv.u1, uv.v0));
            e.corner = uv.corner * std::min(e.extent.Width(), e.extent.Height());
            if (const std::optional<Art::FrameRect>& f = art_.Frame(s->texture)) {
                e.inner = Bounds(item.transform, cl::DrawGeometry::SpriteLocal(*s, f->uv.u0, f->uv.v1),
                                 cl::DrawGeometry::SpriteLocal(*s, f->uv.u1, f->uv.v0));
                e.radius = f->radius * e.inner.Width();
            } else {
                // Without a frame in the SVG the whole visible area counts as the inside.
                e.inner = e.extent;
            }
        } else if (const auto* shape = std::get_if<cl::Shape>(item.drawable)) {
            const cl::Vec2 lo{-shape->pivot.x * shape->size.x, -shape->pivot.y * shape->size.y};
            const cl::Vec2 hi = lo + (shape->kind == cl::ShapeKind::Circle ? cl::Vec2{shape->size.x, shape->size.x} : shape->size);
            e.extent = Bounds(item.transform, lo, hi);
            // An outline with no alpha takes no room from the inside.
            const float rim = shape->outlineColor.a > 0.0f ? shape->outlineWidth : 0.0f;
            e.inner = Bounds(item.transform, lo + cl::Vec2{rim, rim}, hi - cl::Vec2{rim, rim});
            const float scale = item.transform.UniformScale();
            // The inner edge's rounding is smaller by the rim: a corner radius of 20 with a rim of
            // 4 at scale 1.5 leaves 24 units.
            if (shape->kind == cl::ShapeKind::RoundedRect) e.radius = std::max(0.0f, shape->cornerRadius - rim) * scale;
            if (shape->kind == cl::ShapeKind::Circle) e.radius = e.inner.Width() / 2.0f;
            e.corner = shape->kind == cl::ShapeKind::Circle ? e.extent.Width() / 2.0f
                       : shape->kind == cl::ShapeKind::RoundedRect ? shape->cornerRadius * scale : 0.0f;
        } else if (const auto* text = std::get_if<cl::Text>(item.drawable)) {
            if (text->Runs().empty()) continue;
            const float scale = ppu * item.transform.UniformScale();
            const cl::SdlText::Rendered* r = text_->Render(*text, scale);
            if (!r) continue;
            cl::Vec2 q[4];
            // Laid out with the identity transform, so q[3] and q[1] are the low and high corners
            // in the text's own coordinates; Bounds applies the item's transform afterwards.
            cl::DrawGeometry::TextQuad(*text, r->width, r->height, scale, cl::Affine2{}, q);
            e.extent = Bounds(item.transform, q[3], q[1]);
            e.text = text;
            // Comes last because it starts from the laid-out extent and narrows it to the letters.
            Ink(e);
        }
        // What covers the whole canvas is the ground the screen stands on (a veil, a backdrop): a
        // frame where its art draws one, else nothing the rules look at.
        e.ground = CanvasRect.Within(e.extent, 1.0f);
        // Something as large as the canvas stays only if its inside is more than a unit smaller
        // than itself, that is, if it has a rim to keep clear of.
        if (e.ground && !(e.inner.Width() < e.extent.Width() - 1.0f || e.inner.Height() < e.extent.Height() - 1.0f)) continue;
        out.push_back(e);
    }
    // A text under a copy of itself is its shadow.
    for (std::size_t a = 0; a < out.size(); ++a)
        for (std::size_t b = a + 1; b < out.size() && out[a].text; ++b)
            if (out[b].text && out[b].text->String() == out[a].text->String() &&
                out[a].extent.Overlap(out[b].extent) > 0.8f * std::min(out[a].extent.Width(), out[a].extent.Height()))
                out[a].unread = true;
    return out;
}

void Checker::CheckCanvas(const std::vector<Element>& elements, const Exemptions& exempt, std::vector<Fault>& out) {
    for (const Element& e : elements) {
        if (e.ground || e.extent.Overlap(CanvasRect) <= 0.0f) continue;   // wholly off: not on show
        if (Matches(e.node, exempt.effects)) continue;
        if (e.extent.Width() > cl::CanvasWidth || e.extent.Height() > cl::CanvasHeight) continue;   // art beyond the canvas
        // Half a unit is allowed for rounding from pixels to units.
        if (e.extent.Within(CanvasRect, 0.5f) || Matches(e.node, exempt.offCanvas)) continue;
        out.push_back({Path(*e.node), "shows partly off the canvas (" + e.extent.Describe() + ")"});
    }
}

void Checker::CheckFrames(const std::vector<Element>& elements, const cl::Node& subject, const Exemptions& exempt,
                          std::vector<Fault>& out) {
    // Texts are left out since a text cannot be a frame. The pointers lead into the elements
    // vector, which must not change meanwhile.
    std::map<const cl::Node*, const Element*> drawn;
    for (const Element& e : elements)
        if (!e.text) drawn.emplace(e.node, &e);
    for (const Element& e : elements) {
        if (e.ground || Matches(e.node, exempt.straddle) || Matches(e.node, exempt.effects)) continue;
        // The nearest picture or shape it lies on, or the card beside it.
        const Element* frame = nullptr;
        // At each level upward the ancestor's own picture is tried first, then its children that
        // are frames by name or exemption, so the closest level wins. The subject is the last
        // level looked at.
        for (const cl::Node* a = e.node; a && !frame; a = a->Parent()) {
            if (a != e.node)
                if (auto it = drawn.find(a); it != drawn.end()) frame = it->second;
            for (std::size_t k = 0; k < a->ChildCount() && !frame; ++k) {
                const cl::Node& c = a->GetChild(k);
                // A frame is no frame for itself or for what lies below it.
                if (!(IsFrameName(c.Name()) || Matches(&c, exempt.frames)) || draworder::Within(e.node, c)) continue;
                if (auto it = drawn.find(&c); it != drawn.end()) frame = it->second;
            }
            if (a == &subject) break;
        }
        // What is drawn under its frame lies behind it, not on it; so does a halo around the
        // whole frame and what lies wholly outside it.
        if (!frame || frame->index > e.index) continue;
        // The first test recognises a halo by its containing the frame, the second what does not
        // reach the frame's inside.
        if (frame->extent.Within(e.extent, 0.5f) || e.extent.Overlap(frame->inner) <= 0.0f) continue;
        // The clearance grows with the frame's shorter side, between a fixed least and greatest
        // value.
        const float gap = std::clamp(FrameGapShare * std::min(frame->inner.Width(), frame->inner.Height()), MinFrameGap, MaxFrameGap);
        const Rect room = frame->inner.Inset(gap);
        // Stepping in by the gap keeps the corners concentric: radius 24 with a gap of 10 leaves
        // 14.
        const float roomRadius = std::max(0.0f, frame->radius - gap);
        // Only the part on the canvas is held against the frame; what hangs over the canvas edge
        // is judged by CheckCanvas.
        if (WithinRounded(Clip(e.extent, CanvasRect), e.corner, room, roomRadius)) continue;
        // past measures from the required room, beyond from the frame's edge, and beyond picks the
        // wording. With the edge at 100 and a gap of 8, something reaching 96 has past 4 and
        // beyond -4 and "touches"; reaching 103 it has past 11 and beyond 3 and "crosses".
        const float past = std::max({room.x0 - e.extent.x0, e.extent.x1 - room.x1, room.y0 - e.extent.y0, e.extent.y1 - room.y1});
        const float beyond = std::max({frame->inner.x0 - e.extent.x0, e.extent.x1 - frame->inner.x1,
                                       frame->inner.y0 - e.extent.y0, e.extent.y1 - frame->inner.y1});
        out.push_back({Path(*e.node), (beyond > 0.0f ? "crosses its frame " : "touches its frame ") + Path(*frame->node) +
                                          " (" + Number(std::max(past, beyond)) + " units; it " + e.extent.Describe() +
                                          ", the frame's inside " + frame->inner.Describe() + ")"});
    }
}

// A node compared as one thing with its neighbours. The extent can span empty room between the
// parts, so it serves only as a quick test and in messages; overlap is decided part by part.
struct Checker::Piece {
    const cl::Node* node = nullptr;
    Rect extent;               // all it shows
    std::vector<std::pair<Rect, float>> parts;   // each thing it shows, with its corners' rounding
};

namespace {

// How far two rounded rectangles overlap: 0 when they are apart, rounded corners that miss each
// other included.
float RoundedOverlap(const Rect& a, float ra, const Rect& b, float rb) {
    const float plain = a.Overlap(b);
    if (plain <= 0.0f) return 0.0f;
    ra = std::min(ra, std::min(a.Width(), a.Height()) / 2.0f);
    rb = std::min(rb, std::min(b.Width(), b.Height()) / 2.0f);
    // A rounded rectangle is its inset rectangle widened all round by the radius, so the distance
    // between the two insets decides whether the curves meet.
    const Rect ia = a.Inset(ra), ib = b.Inset(rb);
    const float gx = std::max({0.0f, ia.x0 - ib.x1, ib.x0 - ia.x1});
    const float gy = std::max({0.0f, ia.y0 - ib.y1, ib.y0 - ia.y1});
    // Squares 0 … 100 and 95 … 195 on both axes overlap by 5, but with corners of 10 the insets
    // are 15 apart each way, a distance of 21.2 against radii adding up to 20. The result is then
    // slightly negative, which CheckApart levels by starting its maximum at 0.
    return std::min(plain, ra + rb - std::hypot(gx, gy));
}

} // namespace

void Checker::CheckApart(const std::vector<Element>& elements, const cl::Node& subject, const Exemptions& exempt,
                         std::vector<Fault>& out) {
    std::map<const cl::Node*, Rect> shown;   // by node: what it and what lies under it show on the canvas
    std::map<const cl::Node*, std::vector<std::pair<Rect, float>>> parts;
    std::map<const cl::Node*, bool> draws;
    for (const Element& e : elements) {
        // Effects and shadows are no pieces.
        if (e.ground || e.unread || Matches(e.node, exempt.effects)) continue;
        // Noted before clipping, so a node that draws off the canvas still counts as drawing.
        draws[e.node] = true;
        const Rect seen = Clip(e.extent, CanvasRect);
        if (seen.Empty()) continue;
        // Credits each ancestor up to the subject, so a group's entry covers all that shows
        // beneath it.
        for (const cl::Node* n = e.node; n; n = n->Parent()) {
            shown[n].Add(seen);
            parts[n].push_back({seen, e.corner});
            if (n == &subject) break;
        }
    }
    // A node stands as one piece if it draws something, takes the pointer, or has a drawn child
    // with a frame name; otherwise it only groups others.
    const auto solid = [&](const cl::Node& n) {
        if (draws.count(&n) || n.GetPointerTarget()) return true;
        for (std::size_t k = 0; k < n.ChildCount(); ++k)
            if (IsFrameName(n.GetChild(k).Name()) && draws.count(&n.GetChild(k))) return true;
        return false;
    };
    // The pieces a node holds: its solid children, and those of its plain groups.
    std::function<void(const cl::Node&, std::vector<Piece>&)> gather = [&](const cl::Node& n, std::vector<Piece>& pieces) {
        for (std::size_t k = 0; k < n.ChildCount(); ++k) {
            const cl::Node& c = n.GetChild(k);
            auto it = shown.find(&c);
            if (!c.ActiveInHierarchy() || it == shown.end() || it->second.Empty()) continue;
            if (solid(c)) pieces.push_back({&c, it->second, parts[&c]});
            else gather(c, pieces);
        }
    };
    std::function<void(const cl::Node&)> visit = [&](const cl::Node& n) {
        std::vector<Piece> pieces;
        gather(n, pieces);
        for (std::size_t a = 0; a < pieces.size(); ++a)
            for (std::size_t b = a + 1; b < pieces.size(); ++b) {
                const Piece& p = pieces[a];
                const Piece& q = pieces[b];
                // One lying within the other is taken as content on a backing, not as a collision.
                if (p.extent.Within(q.extent, 1.0f) || q.extent.Within(p.extent, 1.0f)) continue;   // a layer of the other
                // Apart unless something one shows covers something the other shows.
                float most = 0.0f;
                for (const auto& [a, ra] : p.parts)
                    for (const auto& [b, rb] : q.parts) most = std::max(most, RoundedOverlap(a, ra, b, rb));
                // Up to a unit of overlap passes as rounding.
                if (most <= 1.0f) continue;
                if (IsFrameName(p.node->Name()) || IsFrameName(q.node->Name()) || Matches(p.node, exempt.frames) ||
                    Matches(q.node, exempt.frames))
                    continue;   // the frame rule's
                if (Matches(p.node, exempt.overlaps) || Matches(q.node, exempt.overlaps)) continue;
                // An overlay is meant to cover what is outside it, so a pair with one side in an
                // overlay passes. Two pieces both in overlays, even different ones, are still
                // compared.
                if ((Overlay(p.node, exempt) == nullptr) != (Overlay(q.node, exempt) == nullptr)) continue;
                out.push_back({Path(*p.node), "overlaps " + Path(*q.node) + " (" + p.extent.Describe() + " and " +
                                                  q.extent.Describe() + ")"});
            }
        // Goes on inside each piece, where its own contents are compared among themselves.
        for (const Piece& p : pieces) visit(*p.node);
    };
    visit(subject);
}

void Checker::CheckTexts(const std::vector<Element>& elements, const Exemptions&, std::vector<Fault>& out) {
    const float ppu = window_->PixelsPerUnit();
    for (const Element& e : elements) {
        // A text without a box in both directions has nothing to fit into.
        if (!e.text || e.text->box.x <= 0.0f || e.text->box.y <= 0.0f) continue;
        const cl::Text& t = *e.text;
        // Taken from the box's height and used on all four sides.
        const float margin = t.box.y * MarginShare;
        for (const float windowScale : TextScales) {
            const float scale = windowScale * e.item->transform.UniformScale();
            const cl::SdlText::Rendered* r = text_->Render(t, scale);
            if (!r) continue;
            cl::Vec2 q[4];
            cl::DrawGeometry::TextQuad(t, r->width, r->height, scale, cl::Affine2{}, q);
            // Both rectangles are in the text's own units, so the node's place and rotation do not
            // matter.
            const Rect laid{q[3].x, q[3].y, q[1].x, q[1].y};
            // The box is centred on the origin: 200 × 50 with a margin of 5 leaves x -95 … 95 and
            // y -20 … 20.
            const Rect room{-t.box.x / 2.0f + margin, -t.box.y / 2.0f + margin, t.box.x / 2.0f - margin, t.box.y / 2.0f - margin};
            const std::string at = windowScale < 0.6f ? " in a 1280 × 720 window"
                                   : windowScale < 1.0f ? " at 540 × 960" : " at 1080 × 1920";
            // The slack is half a pixel expressed in the text's units, about 0.67 at a scale of
            // 0.75. A text that fits is examined further, for having been shrunk too far to do so.
            if (!laid.Within(room, 0.5f / scale))
                out.push_back({Path(*e.node), "text " + Quoted(t.String()) + " does not fit its box " + Number(t.box.x) +
                                                  " × " + Number(t.box.y) + " with a margin of " + Number(margin) +
                                                  ": it takes " + Number(laid.Width()) + " × " + Number(laid.Height()) + at});
            else if (r->pixelsPerUnit < scale * MinTextShare)
                out.push_back({Path(*e.node), "text " + Quoted(t.String()) + " is drawn at " +
                                                  Number(100.0f * r->pixelsPerUnit / scale) + " % of its size to fit its box " +
                                                  Number(t.box.x) + " × " + Number(t.box.y) + at});
        }
    }
    (void)ppu;
}

void Checker::CheckContrast(const cl::DrawList& list, const std::vector<Element>& elements, const Exemptions& exempt,
                            const std::string& picture, std::vector<Fault>& out) {
    SDL_Renderer* r = window_->Renderer();
    struct Ink {
        const Element* e;
        SDL_Rect rect;
        std::vector<Uint32> under;
    };
    std::vector<Ink> inks;
    for (const Element& e : elements)
        if (e.text && !e.unread && !Matches(e.node, exempt.unread) && !e.coverage.empty()) inks.push_back({&e, e.pixels, {}});
    // What lies under each: the frame drawn up to the text.
    window_->BeginFrame();
    // Drawing order is needed because the frame is built up once, and each text is read back just
    // before its own turn.
    std::sort(inks.begin(), inks.end(), [](const Ink& a, const Ink& b) { return a.e->index < b.e->index; });
    const char* folder = std::getenv("CHAINLIGHT_PICTURES");
    const bool whole = folder && *folder && !picture.empty();
    // Only what lies under a letter still to be read back needs drawing (all of it for a picture).
    const auto needed = [&](std::size_t from, std::size_t to, std::size_t firstInk) {
        // Picks the items from `from` up to but not including `to` that touch a text not yet read
        // back. Items under texts already read are dropped, which leaves the picture incomplete
        // but right where it is still needed.
        cl::DrawList part;
        for (std::size_t i = from; i < to; ++i) {
            const draworder::Box b = draworder::Bounds(list[i]);
            const bool under = whole || std::any_of(inks.begin() + static_cast<std::ptrdiff_t>(firstInk), inks.end(), [&](const Ink& ink) {
                return b.x1 >= ink.e->extent.x0 && b.x0 <= ink.e->extent.x1 && b.y1 >= ink.e->extent.y0 && b.y0 <= ink.e->extent.y1;
            });
            if (under) part.push_back(list[i]);
        }
        return part;
    };
    std::size_t drawnTo = 0;
    for (std::size_t k = 0; k < inks.size(); ++k) {
        Ink& ink = inks[k];
        // Stops short of the text itself, which joins the next stretch: with texts at 4 and 9,
        // items 0 … 3 are considered first, then 4 … 8.
        renderer_->Draw(needed(drawnTo, ink.e->index, k));
        drawnTo = ink.e->index;
        ink.under.resize(ink.e->coverage.size());
        // The same rectangle as in Ink, so entry i here and in the coverage are the same pixel.
        SDL_RenderReadPixels(r, &ink.rect, SDL_PIXELFORMAT_ARGB8888, ink.under.data(), ink.rect.w * 4);
    }
    if (whole) {
        // The rest of the list, the last text included, completes the picture.
        renderer_->Draw(cl::DrawList(list.begin() + static_cast<std::ptrdiff_t>(drawnTo), list.end()));
        std::vector<Uint32> px(static_cast<std::size_t>(Width) * Height);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), Width * 4);
        // The surface borrows the pixels without copying, so px has to live until it is freed. Its
        // format has no alpha, so the alpha byte read back is ignored.
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), Width, Height, 32, Width * 4, SDL_PIXELFORMAT_RGB888)) {
            PngFiles::Save(s, std::filesystem::path(folder) / (picture + ".png"));
            SDL_FreeSurface(s);
        }
    }
    for (const Ink& ink : inks) {
        const cl::Color c = ink.e->item->color;
        std::vector<double> ratios;
        for (std::size_t i = 0; i < ink.e->coverage.size(); ++i) {
            if (((ink.e->coverage[i] >> 16) & 0xff) < 160) continue;   // the letters' body, not their edges
            const Uint32 u = ink.under[i];
            const double br = ((u >> 16) & 0xff) / 255.0, bg = ((u >> 8) & 0xff) / 255.0, bb = (u & 0xff) / 255.0;
            const double a = std::clamp(static_cast<double>(c.a), 0.0, 1.0);
            // Blends the text's colour over the ground by its alpha, so a faint text is judged by
            // the colour it ends up with: white at 0.5 over black counts as a 0.5 grey.
            const double lt = Luminance(br + (c.r - br) * a, bg + (c.g - bg) * a, bb + (c.b - bb) * a);
            ratios.push_back(Contrast(lt, Luminance(br, bg, bb)));
        }
        // Too few solid pixels for a verdict.
        if (ratios.size() < 8) continue;
        std::sort(ratios.begin(), ratios.end());
        // The ratio a tenth of the way up the sorted list: of 200 pixels the 20 worst are passed
        // over and entry 20 decides, so a few stray pixels do not fail a text.
        const double worst = ratios[ratios.size() / 10];
        if (worst < MinContrast) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%.2f : 1 on one in ten of its letters' pixels", worst);
            out.push_back({Path(*ink.e->node), "text " + Quoted(ink.e->text->String()) + " is hard to read: " + buf});
        }
    }
}

std::vector<Fault> Checker::Check(const cl::DrawList& list, const cl::Node& subject, const Exemptions& exempt,
                                  const std::string& picture) {
    std::vector<Fault> faults;
    // Returned as a fault, so a checker that could not start does not look like a clean screen.
    if (!ready_) return {{"", "no renderer: " + problem_}};
    // Keys are addresses, and a later screen's nodes could take over those of an earlier one.
    matched.clear();   // the nodes of another draw list
    auto t0 = std::chrono::steady_clock::now();
    // Prints the time since the previous lap, and only when LAYOUT_TIMES is set.
    auto lap = [&](const char* what) { auto t1 = std::chrono::steady_clock::now(); if (std::getenv("LAYOUT_TIMES")) std::fprintf(stderr, "%s %s %.1f ms\n", picture.c_str(), what, std::chrono::duration<double, std::milli>(t1 - t0).count()); t0 = t1; };
    // The rules share these elements read-only and keep pointers into them, so the vector stays
    // fixed until the check ends.
    const std::vector<Element> elements = Elements(list, subject);
    lap("elements");
    CheckCanvas(elements, exempt, faults);
    CheckFrames(elements, subject, exempt, faults);
    CheckApart(elements, subject, exempt, faults);
    lap("geometry");
    CheckTexts(elements, exempt, faults);
    lap("texts");
    // Has to get the same list the elements were made from, since it draws stretches of it by
    // their indices.
    CheckContrast(list, elements, exempt, picture, faults);
    lap("contrast");
    return faults;
}

std::string Checker::Report(const std::vector<Fault>& faults) {
    std::string out;
    // Each fault starts with its own line break, so the result can follow a message directly and
    // is empty when there are no faults.
    for (const Fault& f : faults) out += "\n  " + f.node + ": " + f.what;
    return out;
}

} // namespace layout

/*
 * Turns the page's decoded images into WebGL textures by joining two sources: the table of
 * measures read at construction, and the browser's image of the same art file. Lookups by picture
 * name go through Load, which does the work once for a name and keeps the result, good or bad, in
 * textures_. Small pictures are packed into shared atlas pages and larger ones get a texture of
 * their own. Without a canvas no GL call is made, yet sizes and pixels can still be asked for. A
 * screen picture takes three steps: a request, a read after the frame is drawn, and a take.
 */
#include "WebResources.h"

#include "WebCanvas.h"
#include "platform/Image.h"
#include "platform/Log.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

#include <cstring>
#include <fstream>
#include <sstream>

// clang-format off
// 1 when the page holds a decoded image of the art file, 0 when it has none, -1 when its image
// could not be decoded.
EM_JS(int, cl_picture_state, (const char* file), {
    var img = Module.clPictures && Module.clPictures[UTF8ToString(file)];
    if (!img) return 0;
    return img.complete && img.naturalWidth > 0 ? 1 : -1;
});

// Fills the texture (a GL name of this context) from the page's image of the art file, whole
// (x < 0) or at (x, y) of the texture; 1 when the image has the measured size.
EM_JS(int, cl_picture_upload, (const char* file, unsigned texture, int width, int height, int x, int y), {
    var img = Module.clPictures && Module.clPictures[UTF8ToString(file)];
    if (!img || img.naturalWidth !== width || img.naturalHeight !== height) return 0;
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
    GLctx.pixelStorei(GLctx.UNPACK_COLORSPACE_CONVERSION_WEBGL, GLctx.NONE);
    GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    if (x < 0) GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, img);
    else GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, x, y, GLctx.RGBA, GLctx.UNSIGNED_BYTE, img);
    return 1;
});

// The pixels of the page's image of the art file into `out` (width × height RGBA); 1 when done.
EM_JS(int, cl_picture_read, (const char* file, unsigned char* out, int width, int height), {
    var img = Module.clPictures && Module.clPictures[UTF8ToString(file)];
    if (!img || img.naturalWidth !== width || img.naturalHeight !== height) return 0;
    var c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    var g = c.getContext('2d', { willReadFrequently: true });
    if (!g) return 0;
    g.drawImage(img, 0, 0);
    HEAPU8.set(g.getImageData(0, 0, width, height).data, out);
    return 1;
});
// clang-format on

namespace cl {

WebResources::WebResources(std::string assetsDir, const WebCanvas* canvas)
    : assetsDir_(std::move(assetsDir)), canvas_(canvas) {
    // The paths are made by plain joining, so "assets" must become "assets/"; an empty directory
    // stays empty and gives relative paths.
    if (!assetsDir_.empty() && assetsDir_.back() != '/') assetsDir_ += '/';
    ReadMeasures();
}

WebResources::~WebResources() {
    // A picture in the atlas carries the id of its page, which it shares with others, so only
    // pictures with a texture of their own are deleted here and each page once below.
    for (auto& [name, e] : textures_)
        if (e.texture.id && !e.texture.atlas) glDeleteTextures(1, &e.texture.id);
    for (const Page& p : pages_) glDeleteTextures(1, &p.id);
}

namespace {

// Acts on the texture bound at the time. The default minifying filter expects mipmaps, which are
// not made here, and WebGL 1 samples sides that are no power of two only when clamped; without
// these settings such a texture would read as black.
void SetSampling(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace

// The new page becomes the last of pages_, the one Place fills, and stays bound to GL_TEXTURE_2D.
// False means there is no canvas to make textures for.
bool WebResources::NewPage() {
    if (!canvas_) return false;
    Page page;
    glGenTextures(1, &page.id);
    glBindTexture(GL_TEXTURE_2D, page.id);
    SetSampling(GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, AtlasSide, AtlasSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);   // transparent
    // Only the first page gets the block, since WhiteTexture hands out the front page whatever is
    // added later.
    if (pages_.empty()) {
        // The white block the shapes are drawn with, on a shelf of its own.
        const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        // The shelf starts at row 0, is 6 texels high and has its first 6 columns taken. A picture
        // one or two texels high (5 or 6 with its padding) can still join it to the right of the
        // block.
        page.shelves.push_back(Shelf{0, 4 + Padding, 4 + Padding});
        page.top = 4 + Padding;
    }
    pages_.push_back(std::move(page));
    return true;
}

unsigned WebResources::WhiteTexture() {
    if (pages_.empty() && !NewPage()) return 0;
    return pages_.front().id;
}

// Only the last page is searched, so gaps left in earlier pages stay unused. The x and y given
// back are the corner of the padded rectangle, not of the picture itself. Two attempts are enough:
// a padded side is at most 516, which fits an empty page of 2048 even under the white block's
// shelf.
bool WebResources::Place(int w, int h, unsigned& page, int& x, int& y) {
    if (pages_.empty() && !NewPage()) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Page& p = pages_.back();
        // The lowest shelf it fits on without wasting more than half its height; else a new shelf.
        for (Shelf& shelf : p.shelves) {
            // For h = 100 this accepts shelves 100 to 200 high. A shelf of 201 is passed over so
            // that low pictures do not use up the high shelves.
            if (shelf.height < h || shelf.height > 2 * h || shelf.x + w > AtlasSide) continue;
            page = p.id;
            x = shelf.x;
            y = shelf.y;
            shelf.x += w;
            return true;
        }
        // A new shelf takes exactly the height of its first picture, and its x starts at w because
        // that picture already stands there.
        if (p.top + h <= AtlasSide) {
            p.shelves.push_back(Shelf{p.top, h, w});
            page = p.id;
            x = 0;
            y = p.top;
            p.top += h;
            return true;
        }
        // Adding a page can move the elements of pages_, so the reference p is taken anew on the
        // next attempt and must not be used after this call.
        if (!NewPage()) return false;
    }
    return false;
}

std::string WebResources::TexturePath(const std::string& name) const {
    return assetsDir_ + "art/" + Resources::ArtFileOf(name) + ".webp";
}

// When the table is missing, measured_ stays empty and Load reports each picture as missing.
void WebResources::ReadMeasures() {
    const std::string path = assetsDir_ + "art/pictures.txt";
    std::ifstream in(path);
    if (!in) {
        Log("missing picture table '" + path + "': no picture can be drawn");
        return;
    }
    std::string line, file;
    while (std::getline(in, line)) {
        Texture t;
        // Each line is parsed into a fresh Texture, so a line refused halfway leaves nothing
        // behind. A second line for the same file replaces the first.
        if (ParseMeasure(line, file, t)) measured_[file] = std::move(t);
        else if (!line.empty()) LogOnce("pictures.txt", "damaged picture table '" + path + "': a line does not read");
    }
}

// NAME WIDTH HEIGHT ZOOM OPAQUE X0 Y0 X1 Y1 CELL CELLSX CELLSY CELLS (hex digits of four cells, or "-").
bool WebResources::ParseMeasure(const std::string& line, std::string& file, Texture& t) {
    std::istringstream in(line);
    int opaque = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string cells;
    if (!(in >> file >> t.width >> t.height >> t.zoom >> opaque >> x0 >> y0 >> x1 >> y1 >> t.cell >> t.cellsX >> t.cellsY >> cells))
        return false;
    constexpr int MaxSide = 8192;
    // The zoom is a divisor in TextureSize, so zero is refused; the negated comparison refuses NaN
    // as well.
    if (t.width <= 0 || t.height <= 0 || t.width > MaxSide || t.height > MaxSide || !(t.zoom > 0.0f)) return false;
    // x1 at or below x0 is let through: it gives a rectangle for which Empty() is true, a picture
    // with nothing to show.
    if (x0 < 0 || y0 < 0 || x1 > t.width || y1 > t.height) return false;
    t.opaque = opaque != 0;
    const float fw = static_cast<float>(t.width), fh = static_cast<float>(t.height);
    t.u0 = static_cast<float>(x0) / fw;
    t.v0 = static_cast<float>(y0) / fh;
    t.u1 = static_cast<float>(x1) / fw;
    t.v1 = static_cast<float>(y1) / fh;
    // With all three cell numbers at 0 and cells empty, the picture counts as drawn whole within
    // its visible rectangle.
    if (cells == "-" || t.cell <= 0) {
        t.cell = t.cellsX = t.cellsY = 0;
        return true;
    }
    const std::size_t count = static_cast<std::size_t>(t.cellsX) * static_cast<std::size_t>(t.cellsY);
    // The grid must cover the picture with both divisions rounded up. For 600 × 300 pixels and
    // cells of 64 that is 10 × 5 = 50 cells, held in 13 hex digits. The exact length keeps the
    // index i / 4 below inside the text.
    if (t.cellsX != (t.width + t.cell - 1) / t.cell || t.cellsY != (t.height + t.cell - 1) / t.cell || cells.size() != (count + 3) / 4)
        return false;
    t.cells.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const char c = cells[i / 4];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        // The first cell of a digit is its highest bit: "a" is 1010, so cells 0 and 2 of its four
        // can show. Unused low bits of the last digit are ignored.
        t.cells[i] = static_cast<std::uint8_t>((digit >> (3 - i % 4)) & 1);
    }
    return true;
}

// The reference stays valid while other names are loaded, because an unordered_map does not move
// its elements when it grows. Entries are kept by name and measures by art file, so two names of
// one file would each get an upload.
WebResources::Entry& WebResources::Load(const std::string& name) {
    Entry& e = textures_[name];
    if (e.loaded) return e;
    // Set before the work, so a picture that failed is not tried again on every frame.
    e.loaded = true;
    const auto fail = [&](const std::string& why) -> Entry& {
        e.why = why;
        LogOnce("texture:" + name, why);
        return e;
    };
    if (!SafeName(name)) return fail("missing texture '" + name + "' (not a valid name)");
    const std::string file = ArtFileOf(name);
    const auto measured = measured_.find(file);
    const int state = cl_picture_state(file.c_str());
    // A picture needs both its line in the table and its image in the page; lacking either counts
    // as missing.
    if (measured == measured_.end() || state == 0) return fail("missing texture '" + name + "' (" + TexturePath(name) + ")");
    if (state < 0) return fail("damaged texture '" + name + "' (" + TexturePath(name) + "): not a picture the browser can decode");
    Texture t = measured->second;
    // The size and visible part are known from the table, so the entry succeeds with id 0.
    if (!canvas_) {
        e.texture = t;
        return e;
    }
    const auto damaged = [&]() -> Entry& {
        return fail("damaged texture '" + name + "' (" + TexturePath(name) + "): its picture is not of its measured size");
    };
    int x = 0, y = 0;
    // On success Place puts the page's id into t.id. If it finds no room, the picture falls
    // through to a texture of its own.
    if (t.width <= AtlasMaxSide && t.height <= AtlasMaxSide && Place(t.width + 2 * Padding, t.height + 2 * Padding, t.id, x, y)) {
        if (!cl_picture_upload(file.c_str(), t.id, t.width, t.height, x + Padding, y + Padding)) return damaged();
        t.atlas = true;
        // The scale and offset leave the padding out. A picture 512 wide placed at x = 0 gets su =
        // 0.25 and ou = 2 / 2048, so its u from 0 to 1 runs over texels 2 to 514 of the page.
        t.su = static_cast<float>(t.width) / AtlasSide;
        t.sv = static_cast<float>(t.height) / AtlasSide;
        t.ou = static_cast<float>(x + Padding) / AtlasSide;
        t.ov = static_cast<float>(y + Padding) / AtlasSide;
    } else {
        // Here su, sv, ou and ov keep their defaults, so U and V return the coordinates unchanged.
        // The -1 below asks for the whole texture to be defined from the image, as no storage
        // exists yet.
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        SetSampling(GL_LINEAR);
        if (!cl_picture_upload(file.c_str(), t.id, t.width, t.height, -1, -1)) {
            glDeleteTextures(1, &t.id);
            return damaged();
        }
    }
    // Reached only on success. A failed entry keeps its default texture with width 0, which is
    // what HasTexture and TextureSize test.
    e.texture = t;
    return e;
}

bool WebResources::Check(const std::string& name, std::string& why) {
    why = Load(name).why;
    return why.empty();
}

bool WebResources::HasTexture(const std::string& name) { return Load(name).texture.width > 0; }

// The size is in canvas units: 600 pixels at zoom 2 give 300. On false, width and height are left
// as they were.
bool WebResources::TextureSize(const std::string& name, float& width, float& height) {
    const Entry& e = Load(name);
    if (e.texture.width <= 0) return false;
    width = static_cast<float>(e.texture.width) / e.texture.zoom;
    height = static_cast<float>(e.texture.height) / e.texture.zoom;
    return true;
}

const WebResources::Texture& WebResources::Get(const std::string& name) {
    static const Texture none;
    // An empty name means no picture and is answered without making an entry or a log line.
    if (name.empty()) return none;
    return Load(name).texture;
}

// Reads from the page's image, not from the texture. If the picture did not load, out is left
// alone; if its pixels cannot be read, out is emptied.
bool WebResources::ReadPicture(const std::string& name, Image& out) {
    const Entry& e = Load(name);
    if (!e.why.empty()) return false;
    out = Image{};
    out.width = e.texture.width;
    out.height = e.texture.height;
    // The script writes width × height × 4 bytes straight to this address, so the buffer must have
    // its full size before the call.
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4u);
    if (cl_picture_read(ArtFileOf(name).c_str(), out.rgba.data(), out.width, out.height)) return true;
    out = Image{};
    LogOnce("picture:" + name, "damaged picture '" + name + "' (" + TexturePath(name) + "): its pixels cannot be read");
    return false;
}

// Must run in the same browser task as the drawing, since WebGL may clear the canvas's buffer once
// the page has shown it, unless it was asked to preserve it.
void WebResources::ReadScreenIfAsked() {
    if (!screenAsked_ || !canvas_) return;
    // Cleared before the size is checked, so a request made while the canvas has no size is
    // dropped, not kept for later.
    screenAsked_ = false;
    const int w = canvas_->OutputWidth(), h = canvas_->OutputHeight();
    if (w <= 0 || h <= 0) return;
    auto image = std::make_unique<Image>();
    image->width = w;
    image->height = h;
    image->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image->rgba.data());
    // GL reads rows from the bottom; the picture keeps them from the top, opaque.
    const std::size_t row = static_cast<std::size_t>(w) * 4u;
    std::vector<std::uint8_t> swap(row);
    // Rows are swapped in pairs from the outside in. With h = 5, rows 0 and 4 and rows 1 and 3
    // change places and row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        std::uint8_t* a = image->rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = image->rgba.data() + static_cast<std::size_t>(h - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (std::size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
    screen_ = std::move(image);
}

// Hands the picture over once; another call returns false until a new request has been read.
bool WebResources::TakeScreen(Image& out) {
    if (!screen_) return false;
    out = std::move(*screen_);
    screen_.reset();
    return true;
}

bool WebResources::HasSound(const std::string& name) { return SoundFileExists(name, SoundPath(name)); }

} // namespace cl

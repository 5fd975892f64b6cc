/*
 * Writes pictures as PNG files in a chosen colour type, bit depth and interlacing, and turns
 * pictures and files into SDL surfaces. Write first turns each pixel into samples, refusing a
 * picture the form cannot hold, then packs the samples into rows and passes them to libpng through
 * WriteFile. Save brings a surface to RGBA and goes through Write, while Load decodes a file and
 * goes through Surface. Surfaces returned by Load and Surface belong to the caller, who frees
 * them.
 */
#include "PngFiles.h"

#include "platform/PngCodec.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Pixel = std::array<std::uint8_t, 4>;

Pixel At(const cl::Image& p, int x, int y) {
    const std::uint8_t* q = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4u];
    return {q[0], q[1], q[2], q[3]};
}

// An 8-bit value as a sample of `depth` bits; nothing when it has no exact sample.
std::optional<unsigned> Sample(unsigned v, int depth) {
    // The low byte always differs from the high one, so a reader that takes the wrong byte shows
    // up: 0x12 becomes 0x12b7.
    if (depth == 16) return (v << 8) | (v ^ 0xa5u);   // the high byte is the value
    if (depth == 8) return v;
    const unsigned top = (1u << depth) - 1u;
    // At 4 bits top is 15: 34 gives 510, a multiple of 255, and so sample 2, while 35 gives 525
    // and is refused.
    if (v * top % 255u != 0) return std::nullopt;
    return v * top / 255u;
}

// The file, once its samples are laid out; libpng's faults jump back here.
bool WriteFile(std::FILE* f, const PngFiles::Form& form, int w, int h, std::vector<png_color>& palette, std::vector<png_byte>& alphas,
               png_color_16* key, std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The null tests come first because png_jmpbuf needs a valid png. The buffers belong to the
    // caller, so a jump back here skips no destructor of theirs.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), form.bitDepth, form.colourType,
                 form.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The order matters to libpng: the header first, then the palette, then the transparency that
    // refers to its entries.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    if (key) png_set_tRNS(png, info, nullptr, 0, key);
    png_write_info(png, info);
    // libpng makes the interlace passes itself, so the rows are whole ones in either case.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// Returns false when the form cannot hold the picture exactly or the file cannot be written. The
// picture is checked before the file is opened, so a refused one leaves an existing file as it
// was.
bool PngFiles::Write(const std::filesystem::path& path, const cl::Image& picture, Form form) {
    if (!picture.Consistent()) return false;
    const int type = form.colourType, depth = form.bitDepth;
    const bool grey = (type & PNG_COLOR_MASK_COLOR) == 0;
    const bool alpha = (type & PNG_COLOR_MASK_ALPHA) != 0;
    const bool indexed = type == PNG_COLOR_TYPE_PALETTE;

    // The samples of every pixel, before packing: an index, or grey/RGB with alpha if the form has it.
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    std::vector<Pixel> colours;   // the palette's entries with their alpha
    std::optional<Pixel> keyColour;   // the one colour of transparent pixels, in a form without alpha
    std::vector<std::vector<unsigned>> samples(static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            Pixel p = At(picture, x, y);
            std::vector<unsigned>& out = samples[static_cast<std::size_t>(y)];
            if (indexed) {
                std::size_t i = 0;
                while (i < colours.size() && colours[i] != p) ++i;
                if (i == colours.size()) {
                    // A 4-bit palette takes 16 entries, and a 17th colour fails. Alpha is part of
                    // the comparison, so one RGB value with two alphas uses two entries.
                    if (colours.size() >= (1u << depth)) return false;
                    colours.push_back(p);
                }
                out.push_back(static_cast<unsigned>(i));
                continue;
            }
            if (grey && (p[0] != p[1] || p[1] != p[2])) return false;
            if (!alpha && p[3] != 255) {
                // tRNS names a single colour in these forms, so partial alpha or a second
                // transparent colour cannot be stored.
                if (p[3] != 0 || (keyColour && *keyColour != p)) return false;
                keyColour = p;
            }
            const int channels = grey ? 1 : 3;
            for (int c = 0; c < channels; ++c) {
                const auto s = Sample(p[static_cast<std::size_t>(c)], depth);
                if (!s) return false;
                out.push_back(*s);
            }
            // PNG has alpha channels only at 8 and 16 bits, where Sample always has a value.
            if (alpha) out.push_back(*Sample(p[3], depth));
        }
    png_color_16 key{};
    if (keyColour) {
        // No opaque pixel may have the transparent pixels' colour.
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const Pixel p = At(picture, x, y);
                // Such a pixel would be read back as transparent, because the key is compared by
                // colour alone.
                if (p[3] == 255 && std::equal(p.begin(), p.begin() + 3, keyColour->begin())) return false;
            }
        // These samples exist, since the key pixel's channels passed the same conversion in the
        // loop above. Using Sample again also gives a 16-bit key the same low byte as the pixels
        // it must match.
        key.red = static_cast<png_uint_16>(*Sample((*keyColour)[0], depth));
        key.green = static_cast<png_uint_16>(*Sample((*keyColour)[1], depth));
        key.blue = static_cast<png_uint_16>(*Sample((*keyColour)[2], depth));
        key.gray = key.red;
    }
    bool translucent = false;
    for (const Pixel& c : colours) {
        palette.push_back(png_color{c[0], c[1], c[2]});
        alphas.push_back(c[3]);
        translucent = translucent || c[3] != 255;
    }
    // A fully opaque palette is written without tRNS; otherwise alphas keeps one value for each
    // entry.
    if (!translucent) alphas.clear();

    // Samples packed into rows: several to a byte below 8 bits, big-endian pairs at 16.
    std::vector<std::vector<png_byte>> bytes(samples.size());
    std::vector<png_bytep> rows;
    for (std::size_t y = 0; y < samples.size(); ++y) {
        std::vector<png_byte>& row = bytes[y];
        int bit = 0;
        for (unsigned s : samples[y]) {
            if (depth == 16) {
                row.push_back(static_cast<png_byte>(s >> 8));
                row.push_back(static_cast<png_byte>(s & 0xffu));
            } else if (depth == 8) {
                row.push_back(static_cast<png_byte>(s));
            } else {
                if (bit == 0) row.push_back(0);
                // Samples fill a byte from its high bits down: at 4 bits, 3 and then 10 give 0x30
                // and then 0x3a. A row that ends inside a byte leaves the remaining bits zero, and
                // the next row starts a new byte.
                row.back() = static_cast<png_byte>(row.back() | (s << (8 - depth - bit)));
                bit = (bit + depth) % 8;
            }
        }
        // The pointer is taken once the row is complete, because push_back may move its storage.
        rows.push_back(row.data());
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = WriteFile(f, form, picture.width, picture.height, palette, alphas, keyColour ? &key : nullptr, rows);
    // fclose comes first so that the file is closed even after a failed write, and its result
    // counts because buffered bytes may fail only then.
    return std::fclose(f) == 0 && ok;
}

SDL_Surface* PngFiles::Surface(const cl::Image& picture) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Copied row by row because the surface's pitch may be wider than the pixels.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                    &picture.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) * 4u],
                    static_cast<std::size_t>(picture.width) * 4u);
    return s;
}

bool PngFiles::Save(SDL_Surface* surface, const std::filesystem::path& path) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    cl::Image picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4u);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&picture.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4u],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4u);
    SDL_FreeSurface(rgba);
    // Asked of the original surface, as the converted one always has an alpha channel. Without an
    // alpha mask the conversion fills in 255, which the RGB form requires.
    const bool opaque = surface->format->Amask == 0;
    return Write(path, picture, Form{opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, 8});
}

SDL_Surface* PngFiles::Load(const std::filesystem::path& path) {
    cl::Image picture;
    return cl::PngCodec::DecodeFile(path.string(), picture) ? Surface(picture) : nullptr;
}

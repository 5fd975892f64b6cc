// PngCodec for the browser build, on stb_image and stb_image_write (the native build uses
// libpng, which the browser build has no copy of). Same limits and answers.
#include "platform/PngCodec.h"

#include <cstdio>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// stb_image refuses a picture wider or higher than this from its header, before memory for the
// pixels is taken.
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace cl {
namespace {

// stb calls this several times per picture, passing back the vector given as context; the pieces
// are joined in order of arrival.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// 268,435,456 bytes, which still fits the int that stb takes as a length.
constexpr long MaxFileBytes = 256L * 1024L * 1024L;

} // namespace

std::vector<std::uint8_t> PngCodec::Encode(const Image& image) {
    std::vector<std::uint8_t> out;
    if (!image.Consistent() || image.width > MaxSide || image.height > MaxSide) return out;
    // Rows are tightly packed, so the stride is width * 4. A failed write may leave some bytes
    // behind, hence the clear: an empty result means failure.
    if (!stbi_write_png_to_func(Append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4)) out.clear();
    return out;
}

bool PngCodec::Decode(const std::vector<std::uint8_t>& bytes, Image& out) {
    out = Image{};
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(MaxFileBytes)) return false;
    int w = 0, h = 0, channels = 0;
    // The last argument forces four channels whatever the file holds; channels only reports the
    // file's own count.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return false;
    if (w > 0 && h > 0 && w <= MaxSide && h <= MaxSide) {
        out.width = w;
        out.height = h;
        out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    }
    // The pixels belong to stb and are freed on the refused-size path too, where out stays empty
    // and the result is false.
    stbi_image_free(pixels);
    return !out.Empty();
}

bool PngCodec::DecodeFile(const std::string& path, Image& out) {
    out = Image{};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<std::uint8_t> bytes;
    unsigned char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        // Reading stops at most one chunk past the limit, and Decode then refuses the oversized
        // buffer.
        if (bytes.size() > static_cast<std::size_t>(MaxFileBytes)) break;
    }
    std::fclose(f);
    return Decode(bytes, out);
}

} // namespace cl

/*
 * Turns RGBA pictures into PNG bytes and back through libpng's simplified png_image calls.
 * DecodeFile loads a whole file and hands it to Decode, which builds the picture aside and moves
 * it to the caller once it is complete. Encode answers a failure with an empty vector, the
 * decoders with false and an empty picture.
 */
#include "platform/PngCodec.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace cl {

std::vector<std::uint8_t> PngCodec::Encode(const Image& image) {
    if (!image.Consistent() || image.width > MaxSide || image.height > MaxSide) return {};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // First the size, then the bytes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr) || size == 0) {
        png_image_free(&png);
        return {};
    }
    // size goes in as the room offered and comes back as the bytes really written, hence the
    // resize after the call.
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return {};
    }
    bytes.resize(size);
    return bytes;
}

bool PngCodec::Decode(const std::vector<std::uint8_t>& bytes, Image& out) {
    out = Image{};
    if (bytes.empty()) return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
    // Checked before the pixels are allocated: 8192 by 8192 already takes 256 MiB.
    if (png.width == 0 || png.height == 0 || png.width > MaxSide || png.height > MaxSide) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    // PNG_IMAGE_SIZE depends on the format, so that is set first; 3 by 2 pixels of RGBA give 24
    // bytes.
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    out = std::move(image);
    return true;
}

bool PngCodec::DecodeFile(const std::string& path, Image& out) {
    out = Image{};
    // A PNG of the largest picture accepted stays far below this.
    constexpr long MaxFileBytes = 256L * 1024L * 1024L;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<std::uint8_t> bytes;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    // A failed seek or ftell gives -1, which the range test below turns down together with an
    // empty file.
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size > 0 && size <= MaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok && Decode(bytes, out);
}

} // namespace cl

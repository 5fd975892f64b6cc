#pragma once
// PNG files for the backend's tests: a picture written in any form a PNG file can take (written
// with libpng, so the forms are exactly the ones asked for), and SDL surfaces saved and loaded.
#include "platform/Image.h"

#include <SDL.h>

#include <filesystem>

class PngFiles {
public:
    PngFiles() = delete;

    // How the file holds its pixels: a libpng colour type (PNG_COLOR_TYPE_…) and bit depth.
    struct Form {
        int colourType;
        int bitDepth;
        bool interlaced = false;
    };

    // Writes `picture` in `form`, losing nothing: grey forms need red = green = blue (4-bit grey:
    // multiples of 17), palette forms at most 2^depth colours, forms without alpha opaque pixels
    // or fully transparent ones of a single colour no opaque pixel has (written as tRNS). 16-bit
    // samples carry the 8-bit value in their high byte and other bits in the low one. False when
    // the picture does not fit the form or the file cannot be written.
    static bool Write(const std::filesystem::path& path, const cl::Image& picture, Form form);
    // An 8-bit file of the surface's pixels: RGB when it has no alpha channel, else RGBA.
    static bool Save(SDL_Surface* surface, const std::filesystem::path& path);
    // The pixels of a PNG file in an RGBA32 surface (PngCodec's decode); null when unreadable.
    static SDL_Surface* Load(const std::filesystem::path& path);
    // The pixels of an RGBA32 surface of the picture.
    static SDL_Surface* Surface(const cl::Image& picture);
};

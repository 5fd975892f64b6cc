// Writes a picture averaged down to a given size the way the game makes a picture smaller for a
// window's density, so the game can load that copy as it is instead of shrinking the full file.
//   artsize IN.png OUT.png WIDTH HEIGHT
#include "platform/Image.h"
#include "platform/PictureShrink.h"
#include "platform/PngCodec.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: artsize IN.png OUT.png WIDTH HEIGHT\n");
        return 2;
    }
    cl::Image from;
    if (!cl::PngCodec::DecodeFile(argv[1], from)) {
        std::fprintf(stderr, "artsize: cannot read the picture %s\n", argv[1]);
        return 1;
    }
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    if (width <= 0 || height <= 0 || width > from.width || height > from.height) {
        std::fprintf(stderr, "artsize: %d x %d is no smaller size of the %d x %d picture %s\n", width, height, from.width,
                     from.height, argv[1]);
        return 1;
    }
    cl::Image to;
    to.width = width;
    to.height = height;
    to.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    cl::PictureShrink::Shrink(from.rgba.data(), from.width, from.height, from.width * 4, 4, to.rgba.data(), width, height, width * 4);
    const std::vector<std::uint8_t> png = cl::PngCodec::Encode(to);
    std::ofstream out(argv[2], std::ios::binary);
    if (png.empty() || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size())) || !out.flush()) {
        std::fprintf(stderr, "artsize: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Image.h"

namespace cl {

// PNG files to and from pictures in memory.
class PngCodec {
public:
    PngCodec() = delete;

    // Pictures larger than this on either side are refused both ways.
    static constexpr int MaxSide = 8192;

    // The PNG file of a picture; empty when the picture is empty, inconsistent or too large.
    static std::vector<std::uint8_t> Encode(const Image& image);
    // Reads a PNG file; false (and `out` empty) when the bytes are not a PNG it can read.
    static bool Decode(const std::vector<std::uint8_t>& bytes, Image& out);
    // Reads and decodes a PNG file; false when it is missing, too large a file or no PNG.
    static bool DecodeFile(const std::string& path, Image& out);
};

} // namespace cl

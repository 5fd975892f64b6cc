#pragma once
#include <cstdint>
#include <vector>

namespace cl {

// A picture in memory: rows from the top, four bytes per pixel (red, green, blue, alpha).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    // True when the pixel buffer holds exactly width × height pixels.
    bool Consistent() const {
        return width > 0 && height > 0 &&
               rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    }
};

} // namespace cl

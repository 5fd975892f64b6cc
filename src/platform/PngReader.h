#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct png_struct_def;
struct png_info_def;

namespace cl {

// Reads a PNG file with libpng, row by row or whole, every kind of file coming out as 8-bit rows
// of RGB (a picture without alpha) or RGBA: palettes and grey expanded to RGB, a transparent
// colour or palette alpha made an alpha channel, 16-bit channels cut to their high byte, the
// passes of an interlaced file put together. No gamma or colour-profile correction is applied:
// the pixels are the file's own. (The desktop build; the browser build reads PNG with PngCodec.)
class PngReader {
public:
    PngReader() = default;
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Opens a file and reads its header; false, with Error() saying why, when it is missing, no
    // PNG, or larger than PngCodec::MaxSide on a side.
    bool Open(const std::string& path);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // 3 (RGB) or 4 (RGBA, alpha last).
    int BytesPerPixel() const { return bytesPerPixel_; }
    std::size_t RowBytes() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(bytesPerPixel_); }
    // An interlaced file's rows are only complete once the whole picture is read (ReadImage).
    bool Interlaced() const { return passes_ > 1; }

    // The next row, RowBytes() long, from the top; for files that are not interlaced.
    bool ReadRow(std::uint8_t* row);
    // Every row into `pixels`, `pitch` bytes apart (at least RowBytes()), before any ReadRow.
    bool ReadImage(std::uint8_t* pixels, std::size_t pitch);

    // What went wrong, after a call that returned false.
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& what);

    std::FILE* file_ = nullptr;
    png_struct_def* png_ = nullptr;
    png_info_def* info_ = nullptr;
    int width_ = 0, height_ = 0, bytesPerPixel_ = 0, passes_ = 1;
    int rowsRead_ = 0;
    bool failed_ = false;
    std::string error_;
    // libpng's own words for its error, kept by its error callback.
    std::string message_;
};

} // namespace cl

#include "platform/PngReader.h"

#include "platform/PngCodec.h"

#include <png.h>

namespace cl {
namespace {

// libpng reports a fault through this callback, which must not return: the message is kept for
// Error() and control jumps back to the setjmp of the call that failed.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    static_cast<std::string*>(png_get_error_ptr(png))->assign(message ? message : "");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Each call that can fail has a function of its own with nothing to unwind past its setjmp.
bool SetUp(png_structp png, png_infop info, int& passes) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_set_strip_16(png);       // the high byte of 16-bit channels
    png_set_expand(png);         // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_gray_to_rgb(png);
    passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool ReadRows(png_structp png, std::uint8_t* first, std::size_t pitch, int count) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int y = 0; y < count; ++y) png_read_row(png, first + static_cast<std::size_t>(y) * pitch, nullptr);
    return true;
}

} // namespace

PngReader::~PngReader() {
    if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
    if (file_) std::fclose(file_);
}

bool PngReader::Fail(const std::string& what) {
    if (failed_) return false;   // the first fault is the one told
    failed_ = true;
    error_ = message_.empty() ? what : what + " (" + message_ + ")";
    return false;
}

bool PngReader::Open(const std::string& path) {
    if (file_ || failed_) return Fail("the reader is already in use");
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return Fail("it cannot be read");
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, file_) != sizeof signature || png_sig_cmp(signature, 0, sizeof signature) != 0)
        return Fail("not a PNG picture");
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message_, OnError, OnWarning);
    info_ = png_ ? png_create_info_struct(png_) : nullptr;
    if (!png_ || !info_) return Fail("no memory to read it");
    png_init_io(png_, file_);
    png_set_sig_bytes(png_, sizeof signature);
    png_set_user_limits(png_, PngCodec::MaxSide, PngCodec::MaxSide);
    if (!SetUp(png_, info_, passes_)) return Fail("its header cannot be read");
    const int channels = png_get_channels(png_, info_);
    if (png_get_bit_depth(png_, info_) != 8 || (channels != 3 && channels != 4)) return Fail("its pixels are of a kind it cannot read");
    width_ = static_cast<int>(png_get_image_width(png_, info_));
    height_ = static_cast<int>(png_get_image_height(png_, info_));
    bytesPerPixel_ = channels;
    return true;
}

bool PngReader::ReadRow(std::uint8_t* row) {
    if (failed_ || !png_ || Interlaced() || rowsRead_ >= height_) return Fail("no row to read");
    if (!ReadRows(png_, row, 0, 1)) return Fail("its image data cannot be read");
    ++rowsRead_;
    return true;
}

bool PngReader::ReadImage(std::uint8_t* pixels, std::size_t pitch) {
    if (failed_ || !png_ || rowsRead_ > 0 || pitch < RowBytes()) return Fail("no picture to read");
    // Each pass of an interlaced file adds its pixels into the rows the earlier passes filled.
    for (int pass = 0; pass < passes_; ++pass)
        if (!ReadRows(png_, pixels, pitch, height_)) return Fail("its image data cannot be read");
    rowsRead_ = height_;
    return true;
}

} // namespace cl

/*
 * Shrinks a picture by averaging areas, one axis at a time. Spans works out which source indices
 * each target index covers and with what weights, once for columns and once for rows. For each
 * target row, AddRow narrows the covered source rows and adds them into one float buffer, which is
 * then divided out and rounded to bytes. The buffer is cleared per target row, so rows do not
 * depend on each other.
 */
#include "platform/PictureShrink.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cl {
namespace {

// The source span [i·scale, (i+1)·scale) of every target index i: its first whole source index
// and the share of each source index from there that lies inside it, weights [start[i],
// start[i + 1]) of one array.
struct Spans {
    std::vector<int> first, start;
    std::vector<float> weights;

    // From 5 to 2 the scale is 2.5. Index 0 covers [0, 2.5) with weights 1, 1, 0.5, and index 1
    // covers [2.5, 5) from source 2 with 0.5, 1, 1; start becomes 0, 3, 6.
    Spans(int from, int to) : first(static_cast<std::size_t>(to)), start(static_cast<std::size_t>(to) + 1) {
        const double scale = static_cast<double>(from) / static_cast<double>(to);
        for (int i = 0; i < to; ++i) {
            // The cap keeps rounding from reaching past the last source index.
            const double a = i * scale, b = std::min((i + 1) * scale, static_cast<double>(from));
            first[static_cast<std::size_t>(i)] = static_cast<int>(std::floor(a));
            start[static_cast<std::size_t>(i)] = static_cast<int>(weights.size());
            for (int k = first[static_cast<std::size_t>(i)]; k < b; ++k)
                weights.push_back(static_cast<float>(std::min<double>(k + 1, b) - std::max<double>(k, a)));
        }
        // The closing entry lets Count work for the last index too.
        start[static_cast<std::size_t>(to)] = static_cast<int>(weights.size());
    }
    int Count(int i) const { return start[static_cast<std::size_t>(i) + 1] - start[static_cast<std::size_t>(i)]; }
    const float* Weights(int i) const { return weights.data() + start[static_cast<std::size_t>(i)]; }
};

// Adds one source row, narrowed to the target width and premultiplied by alpha, into `sum` with
// the row's share.
template <int Bytes>
void AddRow(const std::uint8_t* row, const Spans& columns, int toWidth, float share, float* sum) {
    for (int x = 0; x < toWidth; ++x, sum += 4) {
        const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(columns.first[static_cast<std::size_t>(x)]) * Bytes;
        const float* w = columns.Weights(x);
        const int n = columns.Count(x);
        float c0 = 0, c1 = 0, c2 = 0, a = 0;
        for (int k = 0; k < n; ++k, p += Bytes) {
            // Pixels without alpha count as 255, so both formats share one scale afterwards.
            const float wa = Bytes == 4 ? w[k] * p[3] : w[k] * 255.0f;
            c0 += wa * p[0];
            c1 += wa * p[1];
            c2 += wa * p[2];
            a += wa;
        }
        sum[0] += share * c0;
        sum[1] += share * c1;
        sum[2] += share * c2;
        sum[3] += share * a;
    }
}

} // namespace

void PictureShrink::Shrink(const std::uint8_t* from, int width, int height, int pitch, int bytesPerPixel, std::uint8_t* to,
                           int toWidth, int toHeight, int toPitch, int firstRow, int endRow) {
    // Widened before multiplying, so the offset into a large picture does not overflow int.
    Shrink([&](int k) { return from + static_cast<std::ptrdiff_t>(k) * pitch; }, width, height, bytesPerPixel, to, toWidth, toHeight,
           toPitch, firstRow, endRow);
}

// The scale rounded up, plus one, because a span can begin and end inside a row: 10 rows to 4
// gives spans of 2.5, which may touch at most 4.
int PictureShrink::RowsHeld(int height, int toHeight) { return toHeight > 0 ? (height + toHeight - 1) / toHeight + 1 : 1; }

void PictureShrink::Shrink(const std::function<const std::uint8_t*(int)>& rowAt, int width, int height, int bytesPerPixel,
                           std::uint8_t* to, int toWidth, int toHeight, int toPitch, int firstRow, int endRow) {
    // Sizes or formats outside these leave the target untouched.
    if (width <= 0 || height <= 0 || toWidth <= 0 || toHeight <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4)) return;
    const Spans columns(width, toWidth), rows(height, toHeight);
    // Source pixels per target pixel, which is also what the weights of one target pixel add up
    // to.
    const float area = static_cast<float>(width) / static_cast<float>(toWidth) * static_cast<float>(height) /
                       static_cast<float>(toHeight);
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::min(v + 0.5f, 255.0f)); };
    std::vector<float> sum(static_cast<std::size_t>(toWidth) * 4u);
    if (endRow < 0 || endRow > toHeight) endRow = toHeight;
    // y counts from the top of the whole target, so a band still passes the start of the full
    // picture in `to`.
    for (int y = std::max(firstRow, 0); y < endRow; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const float* shares = rows.Weights(y);
        for (int j = 0; j < rows.Count(y); ++j) {
            // Each row is used up before the next is requested. A row split between two target
            // rows is requested by both, as row 2 is in 5 to 2.
            const std::uint8_t* row = rowAt(rows.first[static_cast<std::size_t>(y)] + j);
            if (bytesPerPixel == 4) AddRow<4>(row, columns, toWidth, shares[j], sum.data());
            else AddRow<3>(row, columns, toWidth, shares[j], sum.data());
        }
        std::uint8_t* q = to + static_cast<std::ptrdiff_t>(y) * toPitch;
        const float* in = sum.data();
        for (int x = 0; x < toWidth; ++x, q += 4, in += 4) {
            // Nothing visible was covered, so there is no colour to recover and the division below
            // would be by zero.
            if (in[3] <= 0.0f) {
                q[0] = q[1] = q[2] = q[3] = 0;
                continue;
            }
            // Dividing by the summed alpha undoes the weighting. An opaque 200 beside a fully
            // transparent 0, each of weight 1, sums to 51000 over 255: the colour stays 200, and
            // the alpha is 255 / 2, rounded to 128.
            const float inverse = 1.0f / in[3];
            q[0] = byte(in[0] * inverse);
            q[1] = byte(in[1] * inverse);
            q[2] = byte(in[2] * inverse);
            q[3] = byte(in[3] / area);
        }
    }
}

} // namespace cl

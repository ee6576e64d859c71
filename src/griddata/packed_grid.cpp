// One pass over the code stream of a packed grid: rows outside the window
// cost their first code only, columns right of the window and rows after its
// last row are never decoded.
#include "griddata/packed_grid.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace kest {
namespace {

// |w| / base is at most 32768 / 100 = 327: every code that a word can give.
constexpr int kMaxCode = 327;

inline int streamWord(const uint8_t* s, int64_t q) {
    return int(int16_t(uint16_t(s[2 * q] | (s[2 * q + 1] << 8))));
}

template <int Base>
struct Unpacker {
    const uint8_t* s;
    std::array<float, kMaxCode + 1> diff;  // the difference of each code
    float step, minimum;
    bool probability;

    float diffOf(int c) const {
        if (c >= 0 && c <= kMaxCode) return diff[size_t(c)];
        return float(c) * step + minimum;  // only the signed first code reaches here
    }
    // Code p (p >= 1) of the stream, split from the absolute value of its word.
    int code(int64_t p) const {
        const int aw = std::abs(streamWord(s, p >> 1));
        return (p & 1) ? aw % Base : aw / Base;
    }

    // The differences of count consecutive codes from code p on (p >= 1).
    void differences(int64_t p, int32_t count, float* d) const {
        int32_t k = 0;
        if ((p & 1) && k < count) d[k++] = diff[size_t(code(p++))];
        for (; k + 1 < count; k += 2, p += 2) {
            const int aw = std::abs(streamWord(s, p >> 1));
            d[k] = diff[size_t(aw / Base)];
            d[k + 1] = diff[size_t(aw % Base)];
        }
        if (k < count) d[k] = diff[size_t(code(p))];
    }

    void run(float v0, const UnpackWindow& w, float* out, int32_t leading) {
        for (int c = 0; c <= kMaxCode; ++c) diff[size_t(c)] = float(c) * step + minimum;
        if (Base == 181) diff[180] = 0.0f;

        const int32_t cols = w.columns(), rows = w.rows();
        const int32_t lastCol = w.col1 + (cols - 1) * w.step;
        // d[i - 2]: the difference of column i of the row (i >= 2).
        std::vector<float> d(size_t(std::max(lastCol - 1, 1)));
        // The very first code keeps the sign of its word.
        float rowFirst = v0 + diffOf(streamWord(s, 0) / Base);
        int32_t nextRow = w.row1, outRow = 0;
        for (int32_t j = 1; j <= w.row2; ++j) {
            const int64_t p0 = int64_t(j - 1) * w.nxt;  // code of the row's first point
            if (j > 1) rowFirst += diff[size_t(code(p0))];
            if (j != nextRow) continue;

            float* o = out + int64_t(outRow) * leading;
            float v = rowFirst;
            if (w.step == 1) {
                // Every column from col1 on: decoding and summing in one loop,
                // so that the decoding overlaps the chain of additions.
                int64_t p = p0 + 1;  // the code of column 2
                for (int32_t i = 1; i < w.col1; ++i) v += diff[size_t(code(p++))];
                *o++ = v;
                int32_t remaining = lastCol - w.col1;
                if (remaining > 0 && (p & 1)) {
                    v += diff[size_t(code(p++))];
                    *o++ = v;
                    --remaining;
                }
                for (; remaining >= 2; remaining -= 2, p += 2) {
                    const int aw = std::abs(streamWord(s, p >> 1));
                    v += diff[size_t(aw / Base)];
                    *o++ = v;
                    v += diff[size_t(aw % Base)];
                    *o++ = v;
                }
                if (remaining > 0) {
                    v += diff[size_t(code(p))];
                    *o++ = v;
                }
            } else {
                // The codes of the row first, then the running sum, storing
                // every step-th column.
                differences(p0 + 1, lastCol - 1, d.data());
                int32_t i = 1;  // the column v belongs to
                for (int32_t c = w.col1; c <= lastCol; c += w.step) {
                    for (; i < c; ++i) v += d[size_t(i - 1)];
                    *o++ = v;
                }
            }
            if (probability)
                for (float* q = out + int64_t(outRow) * leading; q < o; ++q)
                    if (*q == 0.0f) *q = -0.0001f;

            if (++outRow == rows) break;
            nextRow += w.step;
        }
    }
};

}  // namespace

PackingCodes griddata::packingOf(float a, float b, bool marked) {
    PackingCodes k;
    if (a <= b) {
        k.base = 100;
        k.minimum = a;
        k.step = (b - a) / 87.0f;
    } else {
        k.base = 181;
        k.minimum = b;
        k.step = (a - b) / (marked ? 178.0f : 179.0f);
    }
    return k;
}

int64_t griddata::wordsNeeded(const UnpackWindow& w) {
    const int64_t lastRow = w.row1 + int64_t(w.rows() - 1) * w.step;
    const int64_t lastCol = w.col1 + int64_t(w.columns() - 1) * w.step;
    const int64_t lastCode = (lastRow - 1) * w.nxt + (lastCol - 1);
    return lastCode / 2 + 1;
}

void griddata::unpackGrid(const uint8_t* stream, float v0, const PackingCodes& codes, const UnpackWindow& w,
                          float* out, int32_t leading, bool probability) {
    if (codes.base == 181) {
        Unpacker<181> u{stream, {}, codes.step, codes.minimum, probability};
        u.run(v0, w, out, leading);
    } else {
        Unpacker<100> u{stream, {}, codes.step, codes.minimum, probability};
        u.run(v0, w, out, leading);
    }
}

}  // namespace kest

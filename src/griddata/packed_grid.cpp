// One pass over the code stream of a packed grid: rows outside the window
// cost their first code only, columns right of the window and rows after its
// last row are never decoded.
#include "griddata/packed_grid.h"

#include <array>
#include <cstdlib>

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
    float stored(float v) const { return (probability && v == 0.0f) ? -0.0001f : v; }

    void run(float v0, const UnpackWindow& w, float* out, int32_t leading) {
        for (int c = 0; c <= kMaxCode; ++c) diff[size_t(c)] = float(c) * step + minimum;
        if (Base == 181) diff[180] = 0.0f;

        const int32_t cols = w.columns(), rows = w.rows();
        const int32_t lastCol = w.col1 + (cols - 1) * w.step;
        // The very first code keeps the sign of its word.
        float rowFirst = v0 + diffOf(streamWord(s, 0) / Base);
        int32_t nextRow = w.row1, outRow = 0;
        for (int32_t j = 1; j <= w.row2; ++j) {
            const int64_t p0 = int64_t(j - 1) * w.nxt;  // code of the row's first point
            if (j > 1) rowFirst += diff[size_t(code(p0))];
            if (j != nextRow) continue;

            float* o = out + int64_t(outRow) * leading;
            float v = rowFirst;
            int32_t next = w.col1;  // the next column to store
            if (next == 1) {
                *o++ = stored(v);
                next += w.step;
            }
            int32_t i = 2;
            int64_t p = p0 + 1;
            auto take = [&](float d) {
                v += d;
                if (i == next) {
                    *o++ = stored(v);
                    next += w.step;
                }
                ++i;
                ++p;
            };
            // Codes up to the next word boundary, then whole words, then the
            // first code of the last word.
            if ((p & 1) && i <= lastCol) take(diff[size_t(code(p))]);
            while (i + 1 <= lastCol) {
                const int aw = std::abs(streamWord(s, p >> 1));
                take(diff[size_t(aw / Base)]);
                take(diff[size_t(aw % Base)]);
            }
            if (i <= lastCol) take(diff[size_t(code(p))]);

            if (++outRow == rows) break;
            nextRow += w.step;
        }
    }
};

}  // namespace

PackingCodes packingOf(float a, float b, bool marked) {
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

int64_t wordsNeeded(const UnpackWindow& w) {
    const int64_t lastRow = w.row1 + int64_t(w.rows() - 1) * w.step;
    const int64_t lastCol = w.col1 + int64_t(w.columns() - 1) * w.step;
    const int64_t lastCode = (lastRow - 1) * w.nxt + (lastCol - 1);
    return lastCode / 2 + 1;
}

void unpackGrid(const uint8_t* stream, float v0, const PackingCodes& codes, const UnpackWindow& w, float* out,
                int32_t leading, bool probability) {
    if (codes.base == 181) {
        Unpacker<181> u{stream, {}, codes.step, codes.minimum, probability};
        u.run(v0, w, out, leading);
    } else {
        Unpacker<100> u{stream, {}, codes.step, codes.minimum, probability};
        u.run(v0, w, out, leading);
    }
}

}  // namespace kest

// A small decoder of packed QAV grid records for the tests, written from the
// record description on its own (not from the writer), so that the writer's
// packing and the reader's decoding are checked against each other.
//
// A grid occupies O records of L bytes from record `record` on. The first
// record starts with V0, A, B (32-bit reals); every other byte of the grid's
// records holds 16-bit words, JGL = L / 2 words a record, the first record's
// codes beginning at word 7. Each word holds two codes: first = w / base,
// second = w mod base, taken from |w| except the very first code, which keeps
// the sign of word 7. A <= B: base 100, difference = c * (B - A) / 87 + A.
// A > B: base 181, difference = c * (A - B) / 179 + B (/ 178 when the lowest
// bytes of A and B are 'A' and 'a'), and c = 180 adds exactly 0. Values are
// running sums in 32-bit reals along each row; a row's first point adds to the
// first point of the row before; the first point adds to V0.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kest::test {

struct DecodedGrid {
    bool ok = false;
    std::vector<float> values;  // nx * ny, first index fastest
    float step = 0.0f;
    int base = 0;
};

inline DecodedGrid decodeQavGrid(const std::vector<uint8_t>& file, int64_t record, int recordLength,
                                 int recordsPerGrid, int nx, int ny) {
    DecodedGrid out;
    const size_t L = size_t(recordLength);
    const size_t start = size_t(record - 1) * L;
    const size_t end = start + size_t(recordsPerGrid) * L;  // the grid's records only
    if (record < 1 || L < 12 || end > file.size()) return out;
    auto i16 = [&](size_t off) { return int16_t(uint16_t(file[off] | (file[off + 1] << 8))); };
    auto f32 = [&](size_t off) {
        uint32_t u = uint32_t(file[off]) | uint32_t(file[off + 1]) << 8 | uint32_t(file[off + 2]) << 16 |
                     uint32_t(file[off + 3]) << 24;
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    };
    const float v0 = f32(start), a = f32(start + 4), b = f32(start + 8);
    float minimum, step;
    int base;
    if (a <= b) {
        base = 100;
        minimum = a;
        step = (b - a) / 87.0f;
    } else {
        base = 181;
        minimum = b;
        const bool marked = file[start + 4] == 'A' && file[start + 8] == 'a';
        step = (a - b) / (marked ? 178.0f : 179.0f);
    }
    // Code stream: words from byte 12 of the first record to the end of the
    // last record, two codes a word.
    const size_t n = size_t(nx) * size_t(ny);
    std::vector<int> codes;
    codes.reserve(n + 1);
    for (size_t off = start + 12; codes.size() < n; off += 2) {
        if (off + 2 > end) return out;  // the grid's records hold too few words
        const int w = i16(off);
        const int aw = std::abs(w);
        codes.push_back(off == start + 12 ? w / base : aw / base);
        codes.push_back(aw % base);
    }
    auto diff = [&](int c) -> float {
        if (base == 181 && c == 180) return 0.0f;
        float t = float(c) * step;
        return t + minimum;
    };
    out.values.assign(n, 0.0f);
    size_t k = 0;
    float rowFirst = v0;
    for (int j = 0; j < ny; ++j) {
        float v = rowFirst + diff(codes[k++]);
        rowFirst = v;
        out.values[size_t(j) * size_t(nx)] = v;
        for (int i = 1; i < nx; ++i) {
            v = v + diff(codes[k++]);
            out.values[size_t(j) * size_t(nx) + size_t(i)] = v;
        }
    }
    out.ok = true;
    out.step = step;
    out.base = base;
    return out;
}

}  // namespace kest::test

// Pages for the page tests: a reader that decodes a page file on its own
// (4-byte little-endian length before and after each record; 8-byte pen
// records, 134-byte label lines), and a writer of page fixtures.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/test_support.h"

namespace kest::test {

struct PageRecord {
    bool label = false;
    int ix = 0, iy = 0, colour = 0, pen = 0;  // pen record
    int length = 0;                           // label line
    std::string text;                         // label line, 132 characters
    bool operator==(const PageRecord&) const = default;
};

inline PageRecord pen(int ix, int iy, int colour, int penCode) {
    return {false, ix, iy, colour, penCode, 0, ""};
}
inline PageRecord labelLine(const std::string& text) {
    std::string t = text;
    t.resize(132, ' ');
    return {true, 0, 0, 0, 0, int(text.size()), t};
}

inline std::vector<unsigned char> pageBytes(const std::string& name) {
    std::ifstream in(scratchDir() / "PRTFIL" / (name + ".SVG"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The records of the page; `whole` is false when the file ends inside a
// record or a frame does not match.
inline std::vector<PageRecord> readPage(const std::string& name, bool* whole = nullptr) {
    const std::vector<unsigned char> b = pageBytes(name);
    auto u32 = [&](size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
               uint32_t(b[at + 3]) << 24;
    };
    auto i16 = [&](size_t at) { return int(int16_t(uint16_t(b[at] | b[at + 1] << 8))); };
    std::vector<PageRecord> out;
    size_t at = 0;
    bool ok = true;
    while (at < b.size()) {
        if (b.size() - at < 8) {
            ok = false;
            break;
        }
        const uint32_t n = u32(at);
        if ((n != 8 && n != 134) || b.size() - at < 8 + size_t(n) || u32(at + 4 + n) != n) {
            ok = false;
            break;
        }
        const size_t p = at + 4;
        if (n == 8)
            out.push_back(pen(i16(p), i16(p + 2), i16(p + 4), i16(p + 6)));
        else
            out.push_back(
                {true, 0, 0, 0, 0, i16(p), std::string(reinterpret_cast<const char*>(&b[p + 2]), 132)});
        at += 8 + n;
    }
    if (whole) *whole = ok;
    return out;
}

// Writes a page fixture PRTFIL/<name>.SVG of the records given.
inline void writePage(const std::string& name, const std::vector<PageRecord>& records) {
    std::vector<unsigned char> b;
    auto put16 = [&](int v) {
        b.push_back(uint8_t(v & 255));
        b.push_back(uint8_t((uint16_t(v) >> 8) & 255));
    };
    auto put32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (8 * k)));
    };
    for (const PageRecord& r : records) {
        const uint32_t n = r.label ? 134 : 8;
        put32(n);
        if (r.label) {
            put16(r.length);
            std::string t = r.text;
            t.resize(132, ' ');
            b.insert(b.end(), t.begin(), t.end());
        } else {
            put16(r.ix);
            put16(r.iy);
            put16(r.colour);
            put16(r.pen);
        }
        put32(n);
    }
    std::filesystem::create_directories(scratchDir() / "PRTFIL");
    std::ofstream out(scratchDir() / "PRTFIL" / (name + ".SVG"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

}  // namespace kest::test

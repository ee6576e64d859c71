#include "griddata/qav_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kest {

size_t griddata::headerLength(int version) { return version == 1 ? 20 : 24; }

bool griddata::readHeader(const ByteReader& r, size_t off, int version, GridFileHeader& h) {
    if (!r.has(off, headerLength(version))) return false;
    GridFileHeader x;
    r.word(off, x.modelId);
    r.i32(off + 4, x.sizeWord);
    r.i16(off + 8, x.IXWST);
    r.i16(off + 10, x.IXEST);
    r.i16(off + 12, x.IYSTH);
    r.i16(off + 14, x.IYNTH);
    if (version == 1) {
        int16_t nent = 0, nrec = 0;
        r.i16(off + 16, nent);
        r.i16(off + 18, nrec);
        x.NENT = nent;
        x.NREC = nrec;
    } else {
        r.i32(off + 16, x.NENT);
        r.i32(off + 20, x.NREC);
    }
    h = x;
    return true;
}

bool griddata::headerValid(const GridFileHeader& h) {
    return h.IYSTH < h.IYNTH && h.IXWST < h.IXEST && h.sizeWord <= kMaxSizeWord && h.sizeWord > 0;
}

RecordLayout griddata::recordLayout(int version, const GridFileHeader& h) {
    RecordLayout L;
    const int64_t nx = int64_t(h.IXEST) - h.IXWST + 1, ny = int64_t(h.IYNTH) - h.IYSTH + 1;
    if (nx < 1 || ny < 1) return L;
    int64_t n = nx * ny;
    if (version == 2) n = std::max<int64_t>(2000, n);
    // 16-bit bounds give at most 65536 x 65536 points: n and W are formed in 64 bits.
    if (n > INT32_MAX) return L;
    L.n = int32_t(n);
    // One record per grid when the size word is the point count, else the
    // size word's low 16 bits are the records per grid.
    if (std::fabs(double(h.sizeWord) - double(n)) <= 0.1)
        L.o = 1;
    else
        L.o = int16_t(uint16_t(uint32_t(h.sizeWord) & 0xffffu));
    if (L.o < 1) return L;
    L.w = int32_t(std::trunc(double(n) * 0.5 + double(0.51f)));
    double t = std::trunc((2.0 * L.w + L.o + 11.0) / L.o + double(1.02f));
    double len = 2.0 * std::trunc(t / 2.0);
    // A record must hold the three reals that start a grid, and its length
    // must fit the 16 bits it is kept in.
    if (len < 12.0 || len > kMaxRecordLength) return L;
    L.length = int32_t(len);
    L.ok = true;
    return L;
}

int64_t griddata::directoryLength(int version, int32_t nent, int entrySize) {
    if (version == 1) return int64_t(nent) * 20;
    return int64_t(kV2DirectoryFixed) + int64_t(nent - 1) * entrySize;
}

int64_t griddata::recordOfSlot(int64_t slot, int32_t nent, int32_t o) {
    if (slot < 1 || nent < 1 || o < 1) return 0;
    const int64_t ngrp = (slot - 1) / nent;
    const int64_t nlft = slot - int64_t(nent) * ngrp;
    const int64_t igrp = int64_t(o) * (nent - 1) + 1;
    return int64_t(o) * (nlft - 2) + igrp * ngrp + 2;
}

}  // namespace kest

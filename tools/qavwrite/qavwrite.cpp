// The QAV writer: record layout, directory blocks and grid packing.
#include "qavwrite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "core/binio.h"

namespace kest::qav {
namespace {

// Every record length chosen below is checked against this, and the automatic search for records
// per grid stops at the first layout that fits it.
constexpr int32_t kMaxRecordLength = 32767;  // the reader keeps it in 16 bits

// Stores the reason only when the caller gave somewhere to put it, and always yields false so
// callers can return it directly.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Reinterprets the bits of a 32-bit real without conversion; used both to write reals
// little-endian and to edit their lowest byte.
uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
float floatOf(uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// The reader's decoding constants for stored A and B.
struct Decoder {
    int base = 100;
    float minimum = 0.0f;
    float step = 0.0f;

    // Chooses the base from the order of A and B as the reader does, so the step computed here is
    // the one decoding uses. Example: A = 3.0857, B = -2.0286 unmarked gives base 181, minimum
    // -2.0286, step 5.1143 / 179 = 0.02857.
    explicit Decoder(float a, float b) {
        if (a <= b) {
            base = 100;
            minimum = a;
            step = (b - a) / 87.0f;
        } else {
            base = 181;
            minimum = b;
            uint32_t ua = bitsOf(a), ub = bitsOf(b);
            // Only both marker bytes together switch the divisor to 178; one alone leaves 179.
            bool marked = (ua & 0xffu) == uint32_t('A') && (ub & 0xffu) == uint32_t('a');
            step = (a - b) / (marked ? 178.0f : 179.0f);
        }
    }
    // The difference a code stands for, in 32-bit reals as the reader forms it.
    float diff(int c) const {
        if (base == 181 && c == 180) return 0.0f;
        // Multiplying and adding in float, in this order, reproduces the reader's rounding;
        // working in double would let chosen codes drift from the decoded values.
        float t = float(c) * step;
        return t + minimum;
    }
};

// Marks a constant pair with the 'A' / 'a' bytes in their lowest byte.
void mark(float& a, float& b) {
    // Overwriting the lowest byte changes the value in its last bits, so the pair must be
    // rechecked after marking, as packGrid does with its a > b test.
    a = floatOf((bitsOf(a) & ~0xffu) | uint32_t('A'));
    b = floatOf((bitsOf(b) & ~0xffu) | uint32_t('a'));
}

}  // namespace

Word modelWord(std::string_view three, uint8_t gridNumber) {
    // Names shorter than three characters stay padded with blanks; longer ones are cut to three.
    char c[4] = {' ', ' ', ' ', char(gridNumber)};
    for (size_t i = 0; i < 3 && i < three.size(); ++i) c[i] = three[i];
    return Word::fromBytes(c);
}

RecordGeometry recordGeometry(int version, int32_t nx, int32_t ny, int32_t recordsPerGrid) {
    RecordGeometry g;
    // The product is taken in 64 bits so large grids cannot overflow before the clamp.
    int64_t n = int64_t(nx) * int64_t(ny);
    if (version == 2) n = std::max<int64_t>(2000, n);
    g.n = int32_t(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
    g.o = recordsPerGrid < 1 ? 1 : recordsPerGrid;
    // W is half the points rounded up: 2000 gives trunc(1000.51) = 1000, 2001 gives trunc(1001.01)
    // = 1001.
    g.w = int32_t(std::trunc(double(g.n) * 0.5 + double(0.51f)));
    // The length covers 2W bytes of words plus the 12 bytes of V0, A and B spread over O records,
    // then rounded down to even. Example: N = 2000, O = 1 gives trunc(2012 + 1.02) = 2013 and
    // length 2012; O = 2 gives trunc(1006.5 + 1.02) = 1007 and length 1006.
    double t = std::trunc((2.0 * g.w + g.o + 11.0) / g.o + double(1.02f));
    g.length = int32_t(2.0 * std::trunc(t / 2.0));
    return g;
}

bool packGrid(const std::vector<float>& values, int32_t nx, int32_t ny, Packing packing, PackedGrid& out,
              std::string* error, std::vector<float>* readBack) {
    const size_t n = size_t(nx) * size_t(ny);
    if (nx < 1 || ny < 1 || values.size() != n) return fail(error, "grid has the wrong number of values");
    double maxAbs = 0.0;
    for (float v : values) {
        if (!std::isfinite(v)) return fail(error, "grid holds a value that is not finite");
        maxAbs = std::max(maxAbs, double(std::fabs(v)));
    }
    // i and j count from 1 as in the reader; the first index runs fastest.
    auto val = [&](int i, int j) { return double(values[size_t(j - 1) * size_t(nx) + size_t(i - 1)]); };

    // Range of the true differences in the reader's order: along each row,
    // and from the first point of a row to the first point of the next.
    double dmin = 0.0, dmax = 0.0;
    bool any = false;
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            // The first point has no difference; it is reached from V0 through the signed first
            // code.
            if (i == 1 && j == 1) continue;
            double d = (i > 1) ? val(i, j) - val(i - 1, j) : val(1, j) - val(1, j - 1);
            if (!any) dmin = dmax = d;
            dmin = std::min(dmin, d);
            dmax = std::max(dmax, d);
            any = true;
        }
    // Both base-181 variants share the step search and the exact-zero code.
    const bool base181 = packing != Packing::Base100;
    // True when every difference is zero, or when the grid has a single point and so has no
    // difference at all.
    const bool constantField = (dmin == 0.0 && dmax == 0.0);

    float a = 0.0f, b = 0.0f;
    if (constantField && !base181) {
        a = b = 0.0f;  // step 0: every difference is exactly 0
    } else {
        // Steps: each needed difference lies within half a step of a true
        // difference, so the codes must reach half a step beyond the range.
        const double span = dmax - dmin;
        // At least a few units in the last place of the largest value, so that
        // the codes can always correct the rounding of the 32-bit sums.
        double s = std::max(span / (base181 ? 175.0 : 95.0), std::max(maxAbs * std::ldexp(1.0, -20), 1e-30));
        bool ok = false;
        // When rounding A and B to float, or marking them, breaks the bounds, the step grows by a
        // quarter and the test repeats, at most 200 times.
        for (int attempt = 0; attempt < 200 && !ok; ++attempt, s *= 1.25) {
            double lo = dmin - s;
            if (base181) {
                // Example: dmin = -2, dmax = 3 gives s = 5 / 175 = 0.02857, lo = -2.0286, hi =
                // 3.0857; code 0 decodes to -2.0286 <= -2.0143 and code 179 to 3.0857 >= 3.0143,
                // so the first attempt succeeds.
                double hi = lo + (packing == Packing::Base181Marked ? 178.0 : 179.0) * s;
                a = float(hi);
                b = float(lo);
                if (packing == Packing::Base181Marked) mark(a, b);
                if (!(a > b)) continue;
            } else {
                a = float(lo);
                // Base 100 puts A at the low end and B 87 steps above it; codes 88..99 reach
                // beyond B.
                b = float(lo + 87.0 * s);
                if (!(a <= b)) continue;
            }
            if (!std::isfinite(a) || !std::isfinite(b)) return fail(error, "grid range is too large to pack");
            Decoder dec(a, b);
            // A step that underflows to zero is retried with a larger s.
            if (!std::isfinite(dec.step) || dec.step <= 0.0f) continue;
            const int cmax = base181 ? 179 : 99;
            double half = 0.5 * double(dec.step);
            // Accepted only when the decoded extremes of the ordinary codes cover the range plus
            // half a step on each side.
            ok = double(dec.diff(0)) <= dmin - half && double(dec.diff(cmax)) >= dmax + half;
        }
        if (!ok) return fail(error, "grid cannot be packed within its range");
    }

    // Rebuilt from the final pair, which for a constant base-100 field is 0, 0 with step 0.
    Decoder dec(a, b);
    const int base = dec.base;
    const int cLo = 0, cHi = base181 ? 180 : 99;
    // The first code (taken with the sign of word 7) may run negative.
    const int firstMax = base181 ? 180 : 326;

    // Estimates the code from the float previous value, then tries two codes either side and keeps
    // the one whose float reconstruction lies nearest the target; ties go to the lower code.
    auto bestCode = [&](double prev32, double target, int lo, int hi) {
        float prev = float(prev32);
        double est = dec.step > 0.0f ? (target - double(prev) - double(dec.minimum)) / double(dec.step) : 0.0;
        if (!std::isfinite(est)) est = 0.0;
        int c0 = int(std::lround(std::clamp(est, double(lo), double(hi))));
        int best = c0;
        double bestErr = std::numeric_limits<double>::infinity();
        auto consider = [&](int c) {
            if (c < lo || c > hi) return;
            float r = prev + dec.diff(c);
            double e = std::fabs(double(r) - target);
            if (e < bestErr) {
                bestErr = e;
                best = c;
            }
        };
        for (int c = c0 - 2; c <= c0 + 2; ++c) consider(c);
        // The exact-zero code is tried separately because it lies off the linear scale.
        if (base == 181 && hi >= 180) consider(180);
        return best;
    };

    // V0: the first value itself when the first code can reach it, else the
    // value less the smallest difference.
    const double v11 = val(1, 1);
    float v0 = float(v11);
    {
        double est = dec.step > 0.0f ? (0.0 - double(dec.minimum)) / double(dec.step) : 0.0;
        // When the code that would repeat V0 lies outside the first code's range less the two-code
        // search margin, V0 is shifted by the minimum difference so that code 0 reproduces the
        // first value; a NaN estimate also takes this branch.
        if (!(std::fabs(est) <= firstMax - 2)) v0 = float(v11 - double(dec.minimum));
    }

    std::vector<int> codes(n);
    if (readBack) readBack->assign(n, 0.0f);
    // Holds the reconstructed first value of each row, the base for the next row's first point.
    std::vector<float> rowStart(static_cast<size_t>(ny));
    float prev = v0;
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= nx; ++i) {
            int lo = cLo, hi = cHi;
            if (i == 1 && j == 1) {
                lo = -firstMax;
                hi = firstMax;
            } else if (i == 1) {
                // The first point of a row continues from the previous row's first point, not from
                // the end of that row.
                prev = rowStart[size_t(j - 2)];
            }
            int c = bestCode(prev, val(i, j), lo, hi);
            codes[size_t(j - 1) * size_t(nx) + size_t(i - 1)] = c;
            // prev is the reader's value, not the given one, so each code corrects the rounding
            // left by those before it.
            prev = prev + dec.diff(c);
            if (readBack) (*readBack)[size_t(j - 1) * size_t(nx) + size_t(i - 1)] = prev;
            if (i == 1) rowStart[size_t(j - 1)] = prev;
        }
    }

    out.v0 = v0;
    out.a = a;
    out.b = b;
    out.step = dec.step;
    out.words.assign((n + 1) / 2, 0);
    for (size_t k = 0; k < out.words.size(); ++k) {
        int c1 = codes[2 * k];
        // An odd point count leaves the last word's second code 0.
        int c2 = (2 * k + 1 < n) ? codes[2 * k + 1] : 0;
        // Only the first code can be negative; subtracting the second then lets division
        // truncating toward zero return the first code, with remainder minus the second. Example,
        // base 181: codes -3 and 50 give -593, -593 / 181 = -3, remainder -50.
        int w = (c1 < 0) ? c1 * base - c2 : c1 * base + c2;
        out.words[k] = int16_t(w);
    }
    return true;
}

// Takes the file by value because the probe arrangement reorders its fields.
BuildResult buildQav(QavFile f) {
    BuildResult r;
    // Every failure returns ok false with an empty byte vector.
    auto bad = [&](const std::string& why) {
        r.ok = false;
        r.error = why;
        r.bytes.clear();
        return r;
    };
    if (f.version != 1 && f.version != 2) return bad("version must be 1 or 2");
    if (!(f.ixwst < f.ixest) || !(f.iysth < f.iynth))
        return bad("grid bounds must give at least 2 x 2 points");
    // Bounds are widened to 32 bits before subtracting.
    const int32_t nx = int32_t(f.ixest) - f.ixwst + 1, ny = int32_t(f.iynth) - f.iysth + 1;
    const size_t npts = size_t(nx) * size_t(ny);
    if (f.probability && f.version != 2) return bad("probability entries exist in version 2 files only");
    for (const auto& fl : f.fields)
        if (fl.values.size() != npts)
            return bad("field " + fl.param.str() + " has the wrong number of values");

    // order[k]: the caller's index of the k-th field written.
    std::vector<size_t> order(f.fields.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    if (f.version == 1 && f.arrangeVersion1Probe && f.fields.size() >= 2) {
        auto isProbe = [](const Field& x) { return x.param == Word("ALAT") || x.param == Word("MSG0"); };
        // If the second field is not already a probe, the first probe anywhere is moved there, so
        // a probe in first place is swapped with the second; order keeps each written field's
        // original index for Placement::fieldIndex.
        if (!isProbe(f.fields[1])) {
            auto it = std::find_if(f.fields.begin(), f.fields.end(), isProbe);
            if (it != f.fields.end()) {
                const size_t from = size_t(it - f.fields.begin());
                Field moved = std::move(*it);
                f.fields.erase(it);
                f.fields.insert(f.fields.begin() + 1, std::move(moved));
                order.erase(order.begin() + long(from));
                order.insert(order.begin() + 1, from);
            }
        }
    }

    // A version 2 header takes 442 bytes with the entries after it; a version 1 header is itself
    // the first 20-byte slot.
    const int entrySize = f.version == 1 ? 20 : (f.probability ? 20 : 10);
    auto directoryBytes = [&](int32_t nent) {
        return f.version == 1 ? int64_t(nent) * 20 : 442 + int64_t(nent - 1) * entrySize;
    };

    // Records per grid: one when a grid fits a record, else the fewest that do.
    RecordGeometry g;
    if (f.recordsPerGrid > 0) {
        g = recordGeometry(f.version, nx, ny, f.recordsPerGrid);
    } else {
        // Tries one record per grid, then two and so on, keeping the first whose length fits.
        for (int32_t o = 1;; ++o) {
            g = recordGeometry(f.version, nx, ny, o);
            if (g.length <= kMaxRecordLength) break;
            if (o > 100000) return bad("grid too large for any record layout");
        }
    }
    if (g.length > kMaxRecordLength) return bad("record length above 32767 bytes: use more records per grid");
    if (g.o > 1 && g.o == g.n) return bad("records per grid must differ from the point count");

    int32_t nent = f.nent;
    // How many slots one record holds. Example, version 2 without probability, length 2012: (2012
    // - 442) / 10 + 1 = 158.
    int32_t fit = f.version == 1 ? g.length / 20 : int32_t((g.length - 442) / entrySize + 1);
    if (f.version == 1) fit = std::min<int32_t>(fit, 32767);
    // By default the header plus one slot per field, limited by what fits; never fewer than two
    // slots.
    if (nent <= 0) nent = std::min<int64_t>(fit, int64_t(f.fields.size()) + 1);
    nent = std::max<int32_t>(nent, 2);
    if (directoryBytes(nent) > g.length)
        return bad("a directory of " + std::to_string(nent) + " slots does not fit a record of " +
                   std::to_string(g.length) + " bytes");

    const int32_t sizeWord = f.sizeWord ? *f.sizeWord : (g.o == 1 ? g.n : g.o);
    const int64_t perBlock = nent - 1;
    const int64_t nfields = int64_t(f.fields.size());
    // Each directory block is one directory record followed by NENT - 1 grids of O records, igrp
    // records in all. Example: NENT 4, 7 fields, O 1 give 3 blocks, igrp 4, last directory at
    // record 9, one used slot and NREC 10; no fields give one block holding only its directory.
    const int64_t nblocks = std::max<int64_t>(1, (nfields + perBlock - 1) / perBlock);
    const int64_t igrp = int64_t(g.o) * perBlock + 1;
    const int64_t lastDir = 1 + (nblocks - 1) * igrp;
    const int64_t usedLast = nfields - (nblocks - 1) * perBlock;
    const int64_t nrec = f.padLastBlock ? lastDir + perBlock * g.o : lastDir + usedLast * g.o;
    if (nrec > std::numeric_limits<int32_t>::max()) return bad("too many records");
    // Version 1 headers store NREC in 16 bits.
    if (f.version == 1 && nrec > 32767) return bad("version 1 files hold at most 32767 records");
    const int32_t nrecWritten = f.nrecOverride ? *f.nrecOverride : int32_t(nrec);

    r.layout.nx = nx;
    r.layout.ny = ny;
    r.layout.sizeWord = sizeWord;
    r.layout.recordsPerGrid = g.o;
    r.layout.packedWords = g.w;
    r.layout.gridRecordLength = g.length;
    r.layout.nent = nent;
    r.layout.nrec = int32_t(nrec);
    r.layout.directoryRecords = int32_t(nblocks);

    const size_t L = size_t(g.length);
    std::vector<uint8_t>& bytes = r.bytes;
    // Records are numbered from 1 and all have the grid record length, directory records included;
    // bytes not written stay zero.
    bytes.assign(size_t(nrec) * L, 0);
    auto recordOffset = [&](int64_t rec) { return size_t(rec - 1) * L; };
    // Little-endian, the value cut to 16 bits in two's complement.
    auto put16 = [&](size_t off, int32_t v) {
        uint16_t u = uint16_t(int16_t(v));
        bytes[off] = uint8_t(u);
        bytes[off + 1] = uint8_t(u >> 8);
    };
    auto put32 = [&](size_t off, uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes[off + k] = uint8_t(v >> (8 * k));
    };
    auto putF = [&](size_t off, float v) { put32(off, bitsOf(v)); };
    auto emptyParam = [&]() -> uint32_t {
        switch (f.emptySlot) {
            case EmptySlot::Zero:
                return 0u;
            case EmptySlot::Code9999:
                return 9999u;
            case EmptySlot::Blank:
                break;
        }
        return Word().value;
    };

    for (int64_t blk = 0; blk < nblocks; ++blk) {
        const int64_t dir = 1 + blk * igrp;
        const size_t d = recordOffset(dir);
        // Header.
        put32(d + 0, f.modelId.value);
        put32(d + 4, uint32_t(sizeWord));
        put16(d + 8, f.ixwst);
        put16(d + 10, f.ixest);
        put16(d + 12, f.iysth);
        put16(d + 14, f.iynth);
        if (f.version == 1) {
            put16(d + 16, nent);
            put16(d + 18, nrecWritten);
        } else {
            put32(d + 16, uint32_t(nent));
            put32(d + 20, uint32_t(nrecWritten));
            put16(d + 24, f.year);
            put16(d + 26, f.month);
            put16(d + 28, f.day);
            put16(d + 30, f.hour);
            // Grid description words 1..100 occupy bytes 32..431.
            for (int k = 0; k < 100; ++k) put32(d + 32 + size_t(k) * 4, uint32_t(f.gds[size_t(k)]));
            put32(d + 436, f.probability ? 1u : 0u);
        }
        // Entries 2..NENT.
        for (int64_t p = 0; p < perBlock; ++p) {
            const int64_t k = blk * perBlock + p;
            const size_t e =
                f.version == 1 ? d + size_t(p + 1) * 20 : d + 442 + size_t(p) * size_t(entrySize);
            const bool used = k < nfields;
            // A slot's grid sits p * O records after the record following its directory, whether
            // or not the slot is used.
            const int64_t rec = dir + 1 + p * g.o;
            if (used) {
                const Field& fl = f.fields[size_t(k)];
                put32(e + 0, fl.param.value);
                put32(e + 4, fl.level.value);
                if (f.version == 1) {
                    put16(e + 8, f.year);
                    put16(e + 10, f.month);
                    put16(e + 12, f.day);
                    put16(e + 14, f.hour);
                    put16(e + 16, fl.hour);
                    // The version 1 stamp is the last record of this field's grid.
                    put16(e + 18, int32_t(rec + g.o - 1));
                } else {
                    put16(e + 8, fl.hour);
                    if (f.probability) {
                        put16(e + 10, fl.event);
                        putF(e + 12, fl.threshold1);
                        putF(e + 16, fl.threshold2);
                    }
                }
                Placement pl;
                // Slot numbers count every directory header as a slot: block 0's first entry is
                // slot 2, block 1's is NENT + 2.
                pl.slot = int32_t(blk * nent + p + 2);
                pl.record = rec;
                pl.fieldIndex = order[size_t(k)];
                r.layout.placements.push_back(pl);
            } else {
                put32(e + 0, emptyParam());
                put32(e + 4, Word().value);
                if (f.version == 1) {
                    put16(e + 8, f.year);
                    put16(e + 10, f.month);
                    put16(e + 12, f.day);
                    put16(e + 14, f.hour);
                    put16(e + 16, 0);
                    put16(e + 18, f.lastStampOverride ? *f.lastStampOverride : nrecWritten);
                }
            }
        }
    }

    // Grids.
    for (size_t k = 0; k < r.layout.placements.size(); ++k) {
        const Placement& pl = r.layout.placements[k];
        // Placements were pushed in written order, so index k matches the reordered fields.
        const Field& fl = f.fields[k];
        PackedGrid pg;
        std::string why;
        if (!packGrid(fl.values, nx, ny, fl.packing, pg, &why))
            return bad("field " + fl.param.str() + "/" + fl.level.str() + "/" + std::to_string(fl.hour) +
                       ": " + why);
        const size_t off = recordOffset(pl.record);
        // A grid's records are adjacent, so its code stream runs on across record boundaries and
        // only the total room of O records matters.
        const size_t room = size_t(g.o) * L;
        if (12 + pg.words.size() * 2 > room) return bad("packed grid does not fit its records");
        putF(off + 0, pg.v0);
        putF(off + 4, pg.a);
        putF(off + 8, pg.b);
        for (size_t w = 0; w < pg.words.size(); ++w) put16(off + 12 + 2 * w, pg.words[w]);
    }

    // Whatever follows the last record is never read; a file shorter than the
    // 500 bytes of the version probe could not be opened.
    if (bytes.size() < 500) bytes.resize(500, 0);
    r.ok = true;
    return r;
}

bool writeQav(const QavFile& file, const std::filesystem::path& path, std::string* error, Layout* layout) {
    // Building in memory first means a failing build leaves any existing file untouched.
    BuildResult r = buildQav(file);
    if (!r.ok) return fail(error, r.error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return fail(error, "cannot create " + path.string());
    out.write(reinterpret_cast<const char*>(r.bytes.data()), std::streamsize(r.bytes.size()));
    // Closing before the check catches errors raised when the buffer is flushed.
    out.close();
    if (!out) return fail(error, "cannot write " + path.string());
    // The layout is handed back only when the file was written.
    if (layout) *layout = std::move(r.layout);
    return true;
}

}  // namespace kest::qav

// Fixture grid files for the grid-data tests, built with the project's writer
// from analytic fields: field k holds 1000 k + 0.5 i - 0.25 j, so every field
// is told apart by its values alone.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "app/state.h"
#include "common/qav_decode.h"
#include "common/test_support.h"
#include "core/binio.h"
#include "griddata/grid_open.h"
#include "griddata/inventory.h"
#include "griddata/qav_format.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "qavwrite.h"

namespace kest::test {

inline float analytic(size_t k, int i, int j) { return float(1000.0 * double(k) + 0.5 * i - 0.25 * j); }

inline std::vector<float> analyticField(size_t k, int nx, int ny) {
    std::vector<float> v(size_t(nx) * size_t(ny));
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) v[size_t(j - 1) * size_t(nx) + size_t(i - 1)] = analytic(k, i, j);
    return v;
}

// Grid description of a latitude/longitude grid (type 0) in the words of the
// standard grid table, which describe the grid north row first: word 4 the
// northern and word 7 the southern latitude (row 1 of the stored grid), word
// 5 the first longitude, words 9 and 10 the increments, all in thousandths of
// a degree.
inline std::array<int32_t, 100> latLonDescription(int nx, int ny, int32_t south, int32_t lon1, int32_t di,
                                                  int32_t dj) {
    std::array<int32_t, 100> g{};
    g[0] = 0;
    g[1] = nx;
    g[2] = ny;
    g[3] = south + (ny - 1) * dj;
    g[4] = lon1;
    g[5] = 128;
    g[6] = south;
    g[7] = lon1 + (nx - 1) * di;
    g[8] = di;
    g[9] = dj;
    g[10] = 0;
    return g;
}

struct FieldKey {
    const char* param;
    const char* level;
    int16_t hour;
};

// A file of the given fields (each with its analytic values), plus "ALAT" at
// " SFC" hour 0 in front unless withLatitude is false.
inline qav::QavFile fixtureFile(int version, int nx, int ny, const std::vector<FieldKey>& keys,
                                bool withLatitude = true) {
    qav::QavFile f;
    f.version = version;
    f.modelId = version == 1 ? Word("GLBA") : qav::modelWord("TST", 255);
    f.ixest = int16_t(nx);
    f.iynth = int16_t(ny);
    f.year = 1987;
    f.month = 1;
    f.day = 2;
    f.hour = 0;
    f.gds = latLonDescription(nx, ny, -90000, 0, 5000, 5000);
    size_t k = 1;
    if (withLatitude) {
        qav::Field lat;
        lat.param = Word("ALAT");
        lat.level = Word(" SFC");
        lat.hour = 0;
        lat.values = analyticField(k++, nx, ny);
        f.fields.push_back(lat);
    }
    for (const auto& key : keys) {
        qav::Field fl;
        fl.param = Word(key.param);
        fl.level = Word(key.level);
        fl.hour = key.hour;
        fl.values = analyticField(k++, nx, ny);
        f.fields.push_back(fl);
    }
    return f;
}

// Every combination of the parameters, levels and hours, in that nesting.
inline std::vector<FieldKey> combinations(const std::vector<const char*>& params,
                                          const std::vector<const char*>& levels,
                                          const std::vector<int16_t>& hours) {
    std::vector<FieldKey> out;
    for (int16_t h : hours)
        for (const char* l : levels)
            for (const char* p : params) out.push_back({p, l, h});
    return out;
}

inline qav::Layout writeFixture(const qav::QavFile& f, const std::string& name) {
    std::string error;
    qav::Layout layout;
    EXPECT_TRUE(qav::writeQav(f, scratchDir() / name, &error, &layout)) << error;
    return layout;
}

// Opens a new file through the Open dialog's choice.
inline int openNew(const std::string& name) {
    griddataState().openFileChoice.SelectedFileName = name;
    int32_t nx = 0, ny = 0;
    return GRDOPN(true, nx, ny);
}

// Makes file number k active again.
inline int changeTo(int k) {
    griddataState().currentGridFile.CurrentFileNumber = int16_t(k);
    int32_t nx = 0, ny = 0;
    return GRDOPN(false, nx, ny);
}

// The slot of a field through the three lookups, 0 when it is not held.
inline int32_t lookUpSlot(Word param, Word level, int16_t hour) {
    std::vector<int16_t> hours;
    std::vector<Word> codes;
    std::array<uint16_t, 64> page{};
    int32_t slot = 0;
    if (SETFHRFL(hours, hour, 2000) != 0) return 0;
    if (SETLVLFL(codes, level, 2000) != 0) return 0;
    SETPRMFL(codes, param, page, 2000, slot);
    return slot;
}

// For every field the writer placed: the inventory gives its slot, the slot
// gives its record, and the grid decoded there is the field's own.
inline void expectEveryFieldFound(const qav::QavFile& f, const qav::Layout& layout, const std::string& name) {
    const auto& cf = griddataState().currentGridFile;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(core::readWholeFile(scratchDir() / name, bytes));
    for (const auto& pl : layout.placements) {
        const auto& fl = f.fields[pl.fieldIndex];
        const Word level = fl.level == Word("0000") ? Word(" SFC") : fl.level;
        const int32_t slot = lookUpSlot(fl.param, level, fl.hour);
        SCOPED_TRACE(fl.param.str() + "/" + fl.level.str() + "/" + std::to_string(fl.hour));
        EXPECT_EQ(slot, pl.slot);
        const int64_t record = griddata::recordOfSlot(slot, cf.NENT, cf.recordsPerGrid);
        EXPECT_EQ(record, pl.record);
        auto d = decodeQavGrid(bytes, record, cf.GridRecordLength, cf.recordsPerGrid,
                               mapsState().gridGeometry.NX, mapsState().gridGeometry.NY);
        ASSERT_TRUE(d.ok);
        // Within half a packing step, give or take the rounding of the
        // 32-bit sums (two units in the last place).
        double worst = 0.0;
        for (size_t k = 0; k < d.values.size(); ++k) {
            const double slack = 0.5 * d.step + 2.0 * std::ldexp(std::fabs(double(fl.values[k])), -23);
            worst = std::max(worst, std::fabs(double(d.values[k]) - double(fl.values[k])) / slack);
        }
        EXPECT_LE(worst, 1.0);
    }
}

}  // namespace kest::test

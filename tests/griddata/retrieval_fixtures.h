// Fixtures of the field-retrieval tests: small version-2 latitude/longitude
// grid files of given fields, opened through the opener, and the independent
// decoder's view of each stored grid.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/qav_decode.h"
#include "common/test_support.h"
#include "core/binio.h"
#include "fixtures.h"
#include "griddata/field_reader.h"
#include "griddata/state.h"
#include "qavwrite.h"

namespace kest::test {

struct StoredField {
    const char* param;
    const char* level;
    int16_t hour;
    std::function<float(int i, int j)> value;
    qav::Packing packing = qav::Packing::Base181;
};

// A version-2 file of nx x ny points (5-degree latitude/longitude grid) with
// "ALAT" at " SFC" hour 0 first, then the fields given.
inline qav::QavFile retrievalFile(int nx, int ny, const std::vector<StoredField>& fields) {
    qav::QavFile f;
    f.version = 2;
    f.modelId = qav::modelWord("TST", 255);
    f.ixest = int16_t(nx);
    f.iynth = int16_t(ny);
    f.gds = latLonDescription(nx, ny, -90000, 0, 5000, 5000);
    auto add = [&](const char* p, const char* l, int16_t h, const std::function<float(int, int)>& v,
                   qav::Packing pk) {
        qav::Field fl;
        fl.param = Word(p);
        fl.level = Word(l);
        fl.hour = h;
        fl.packing = pk;
        fl.values.resize(size_t(nx) * size_t(ny));
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) fl.values[size_t(j - 1) * size_t(nx) + size_t(i - 1)] = v(i, j);
        f.fields.push_back(std::move(fl));
    };
    add(
        "ALAT", " SFC", 0, [](int, int j) { return float(-90 + 5 * (j - 1)); }, qav::Packing::Base181);
    for (const auto& s : fields) add(s.param, s.level, s.hour, s.value, s.packing);
    return f;
}

// Writes and opens the file; the retrieval window is the whole grid.
inline qav::Layout openRetrievalFile(const qav::QavFile& f, const std::string& name = "RET.QAV") {
    installShipped("GRIB/GRID.DAT");
    installShipped("DATA/MAPTYPE.DAT");
    qav::Layout layout = writeFixture(f, name);
    EXPECT_EQ(openNew(name), 0);
    return layout;
}

// The independent decoder's grid of field index k of the file (as given to
// the writer), and its packing step.
inline DecodedGrid decodedField(const qav::Layout& layout, size_t fieldIndex,
                                const std::string& name = "RET.QAV") {
    const auto& cf = griddataState().currentGridFile;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(core::readWholeFile(scratchDir() / name, bytes));
    for (const auto& pl : layout.placements)
        if (pl.fieldIndex == fieldIndex)
            return decodeQavGrid(bytes, pl.record, cf.GridRecordLength, cf.recordsPerGrid, layout.nx,
                                 layout.ny);
    ADD_FAILURE() << "field " << fieldIndex << " not placed";
    return {};
}

inline int64_t recordOfField(const qav::Layout& layout, size_t fieldIndex) {
    for (const auto& pl : layout.placements)
        if (pl.fieldIndex == fieldIndex) return pl.record;
    return 0;
}

// Reads a stored field on the current retrieval window.
inline std::vector<float> readStored(const char* param, const char* level, int16_t hour, int32_t& status) {
    std::vector<float> g(size_t(griddata::retrievedColumns()) * size_t(griddata::retrievedRows()), -1.0f);
    GETLVL(Word(param), g, griddata::retrievedColumns(), griddata::retrievedRows(), Word(level), hour,
           status);
    return g;
}

}  // namespace kest::test

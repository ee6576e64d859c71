// Map-constant fields: the corrections of MPFLTN and the blocks of the
// map-factor work file written by MPFLTN1.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "core/binio.h"
#include "core/log.h"
#include "core/paths.h"
#include "griddata/state.h"
#include "gridmath/state.h"
#include "maps/map_constants.h"
#include "maps/state.h"
#include "settings/state.h"

namespace kest {
namespace {

class MapConstants : public ::testing::Test, public StoredSurfaceFields {
  protected:
    // Stored fields of the fake grid file: code -> values.
    std::map<std::string, std::vector<float>> stored;
    int reads = 0;

    void read(Word code, std::span<float> grid, int32_t& status) override {
        ++reads;
        auto it = stored.find(code.str());
        if (it == stored.end()) {
            status = 1;
            return;
        }
        for (size_t i = 0; i < grid.size() && i < it->second.size(); ++i) grid[i] = it->second[i];
        status = 0;
    }

    void SetUp() override {
        useGrid(4, 3);
        mapsState().mapProjection.ProjectionCode = Word("LTLN");
        mapsState().mapProjection.workXmeshl = 555.5f;
        program_ = &maps::storedSurfaceFields();
        maps::bindStoredSurfaceFields(*this);
    }
    void TearDown() override { maps::bindStoredSurfaceFields(*program_); }

    StoredSurfaceFields* program_ = nullptr;

    void useGrid(int nx, int ny) {
        mapsState().gridGeometry.NX = int16_t(nx);
        mapsState().gridGeometry.NY = int16_t(ny);
    }
    static std::vector<float> ramp(size_t n, float a, float b) {
        std::vector<float> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = a + b * float(i);
        return v;
    }
    // Record rec (1-based) of "MPFLTN.DAT": n values.
    static std::vector<float> record(int rec, int n) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(core::readWholeFile(core::mapPath("MPFLTN.DAT"), bytes));
        std::vector<float> v(size_t(n), -1.0f);
        ByteReader r(bytes);
        for (int i = 0; i < n; ++i) EXPECT_TRUE(r.f32(size_t(rec - 1) * 20000 + size_t(i) * 4, v[size_t(i)]));
        return v;
    }
    static size_t count(const std::string& text) {
        size_t n = 0;
        for (size_t p = core::logContents().find(text); p != std::string::npos;
             p = core::logContents().find(text, p + 1))
            ++n;
        return n;
    }
};

TEST_F(MapConstants, LongitudeSignRule) {
    struct Case {
        bool signSwitch;
        int wafs;
        float factor;
    };
    const Case cases[] = {{true, 0, -1.0f}, {false, 0, 1.0f}, {true, 1, 1.0f}, {false, 1, -1.0f}};
    stored["ALON"] = ramp(12, -50.0f, 10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.signSwitch) + " " + std::to_string(c.wafs));
        settingsState().settingsStore.LongitudeSignFlag = c.signSwitch;
        mapsState().WafsLatLonFlag = c.wafs;
        std::vector<float> v(12, 0.0f);
        int32_t st = 99;
        MPFLTN(v, Word("ALON"), st);
        EXPECT_EQ(st, 0);
        for (size_t i = 0; i < 12; ++i) EXPECT_EQ(v[i], c.factor * (-50.0f + 10.0f * float(i)));
    }
}

TEST_F(MapConstants, ReadStepScalesTheMapFactorAndTheRowInterval) {
    stored["DMAP"] = ramp(12, 1.0f, 0.5f);
    mapsState().gridGeometry.step = 2;
    std::vector<float> v(12, 0.0f);
    int32_t st = 0;
    MPFLTN(v, Word("DMAP"), st);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(v[i], 2.0f * (1.0f + 0.5f * float(i)));
    // The one row interval the y derivatives read carries the step too.
    EXPECT_FLOAT_EQ(gridmathState().gridIntervals.ConstantRowInterval, 2.0f * 555.5f * 1000.0f);
    // Any call sets it, found or not; Mercator grids too, polar grids 0.
    mapsState().mapProjection.ProjectionCode = Word("MERC");
    gridmathState().gridIntervals.ConstantRowInterval = 0.0f;
    MPFLTN(v, Word("FFFF"), st);
    EXPECT_NE(st, 0);
    EXPECT_FLOAT_EQ(gridmathState().gridIntervals.ConstantRowInterval, 2.0f * 555.5f * 1000.0f);
    mapsState().mapProjection.ProjectionCode = Word("NPST");
    MPFLTN(v, Word("FFFF"), st);
    EXPECT_EQ(gridmathState().gridIntervals.ConstantRowInterval, 0.0f);
}

// A working grid beyond the work file's 5000 points is corrected at every
// point, the last included.
TEST_F(MapConstants, CorrectsEveryPointOfALargeGrid) {
    useGrid(100, 80);
    const size_t n = 8000;
    stored["DMAP"] = std::vector<float>(n, 1000.0f);
    stored["ALON"] = std::vector<float>(n, 30.0f);
    stored["MSG0"] = std::vector<float>(n, 0.0f);
    mapsState().gridGeometry.step = 3;
    settingsState().settingsStore.LongitudeSignFlag = true;
    mapsState().WafsLatLonFlag = 0;
    std::vector<float> v(n, 0.0f);
    int32_t st = 0;
    MPFLTN(v, Word("DMAP"), st);
    for (size_t i : {size_t(0), size_t(4999), size_t(5000), n - 1}) EXPECT_EQ(v[i], 3000.0f) << i;
    MPFLTN(v, Word("ALON"), st);
    for (size_t i : {size_t(0), size_t(4999), size_t(5000), n - 1}) EXPECT_EQ(v[i], -30.0f) << i;
    MPFLTN(v, Word("MSG1"), st);  // missing: the complement of "MSG0"
    for (size_t i : {size_t(0), size_t(5000), n - 1}) EXPECT_EQ(v[i], 1.0f) << i;
}

TEST_F(MapConstants, MissingMasksAndUnknownCodes) {
    std::vector<float> v(12, 7.0f);
    int32_t st = 0;
    MPFLTN(v, Word("MSG0"), st);
    EXPECT_NE(st, 0);
    for (float x : v) EXPECT_EQ(x, 1.0f);
    // A missing second mask is the complement of the first.
    stored["MSG0"] = {0.0f, 0.1f, 0.2f, 0.5f, 1.0f, 0.19f, 0, 0, 0, 0, 0, 1.0f};
    MPFLTN(v, Word("MSG1"), st);
    EXPECT_NE(st, 0);
    EXPECT_EQ(v, (std::vector<float>{1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0}));
    // Unknown code: nothing read, nothing changed.
    st = 42;
    reads = 0;
    MPFLTN(v, Word("CLAT"), st);
    EXPECT_EQ(st, 42);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(v[0], 1.0f);
}

TEST_F(MapConstants, WorkFileBlocksAreWrittenWhenTheGeometryChanges) {
    stored["ALAT"] = {0, 30, 60, 90, -30, -60, 45, 10, 20, 0, 0, 0};
    stored["ALON"] = ramp(12, 100.0f, 1.0f);
    stored["FFFF"] = ramp(12, 1e-4f, 1e-6f);
    stored["DMAP"] = ramp(12, 1.0f, 0.1f);
    // "EDIR", "CLAT" and "MSG0" are missing.
    int st = 0;
    MPFLTN1(st);
    EXPECT_EQ(count(" ===>>> MPFLTN1 CALLED 0"), 1u);
    EXPECT_EQ(record(1, 12), stored["ALAT"]);
    EXPECT_EQ(record(2, 12), stored["ALON"]);  // no sign rule
    EXPECT_EQ(record(3, 12), stored["FFFF"]);
    EXPECT_EQ(record(4, 12), stored["DMAP"]);
    EXPECT_EQ(record(5, 12), stored["DMAP"]);  // what the work array held
    const auto clat = record(6, 12);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR(clat[i], std::cos(stored["ALAT"][i] * M_PI / 180.0), 1e-6) << i;
    EXPECT_EQ(record(7, 12), std::vector<float>(12, 1.0f));
    EXPECT_EQ(record(8, 12), std::vector<float>(12, 0.0f));

    // Same geometry: nothing written. ORIENT moved by 0.005: still the same;
    // by 0.02: written again.
    MPFLTN1(st);
    mapsState().mapProjection.workOrient += 0.005f;
    MPFLTN1(st);
    EXPECT_EQ(count(" ===>>> MPFLTN1 CALLED"), 1u);
    mapsState().mapProjection.workOrient += 0.02f;
    MPFLTN1(st);
    EXPECT_EQ(count(" ===>>> MPFLTN1 CALLED"), 2u);

    // A cross section in progress writes its own block on its first call.
    stored["MSG0"] = {0.1f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.3f};
    mapsState().sectionAndDisplayState.CrossSectionMode = 10;
    MPFLTN1(st);
    EXPECT_EQ(count(" ===>>> MPFLTN1 CALLED 8"), 1u);
    EXPECT_EQ(record(9, 12), stored["ALAT"]);
    EXPECT_EQ(record(15, 12), stored["MSG0"]);
    EXPECT_EQ(record(16, 12), (std::vector<float>{1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(record(8, 12), std::vector<float>(12, 0.0f));  // block 1 untouched
    mapsState().sectionAndDisplayState.TimeSectionMode = 5;
    MPFLTN1(st);
    EXPECT_EQ(count(" ===>>> MPFLTN1 CALLED 16"), 1u);
}

}  // namespace
}  // namespace kest

// The parcel grids, shear and storm motion, and the wet-bulb, density and
// precipitation-type builders: on fixture files built from analytic
// columns (the helicity column: winds growing linearly with height, every
// result worked by hand), on the bundled sample, and on single soundings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/progress_dialog_recorder.h"
#include "core/grid.h"
#include "core/log.h"
#include "griddata/field_request.h"
#include "griddata/level_order.h"
#include "maps/state.h"
#include "thermo/adiabats.h"
#include "thermo/grid_builders.h"
#include "thermo/grid_fixtures.h"
#include "thermo/parcel_engine.h"
#include "thermo/shear_layers.h"
#include "thermo/state.h"
#include "thermo/thermo_functions.h"

namespace kest {
namespace {

using test::gridNx;
using test::gridNy;
using test::gridPoints;

std::vector<float> request(const char* code, const char* level, int32_t& status) {
    auto& fs = griddataState().fieldSelection;
    fs.CurrentLevelCode = Word(level);
    fs.LevelMode = 0;
    fs.HourMode = 0;
    std::vector<float> g(gridPoints() * 8, -7.0f);
    status = 0;
    GRDGET(Word(code), g, gridNx(), gridNy(), status);
    g.resize(gridPoints());
    return g;
}

std::string levelCode(int p) {
    std::string s = std::to_string(p);
    return std::string(4 - s.size(), ' ') + s;
}

// ---------------------------------------------------------------------------
// The helicity column: 34 levels 1000, 975 ... 175 hPa, HGHT 250 + 500 k m,
// UGRD 0.002 HGHT, VGRD 0, no stored surface height. On the height grid of
// 500 m steps u = H/500 m/s exactly, so:
//  - 0-6 km mean (H 500 ... 6000): u6 = 6.5; shear tail (H 500, 1000) 1.5,
//    head (H 1500 ... 16500) 18: S = (16.5, 0);
//  - right mover (6.5, -7.5), left mover (6.5, 7.5): speed sqrt(98.5) m/s =
//    19.28 kt, from 319.09 and 220.91 deg;
//  - helicity over 2D layers from height 0: 7.5 (u(2D) - 0) = 7.5 x 2D:
//    90 for 0-6 km, 45 for 0-3 km, 120 for 0-8 km; the left mover -90;
//  - companion sum: sum over k = 0 ... 11 of (k + 1 - 6.5)(k - 6.5) - 56.25 = -532;
//  - storm-relative mean wind of the right mover: (6.5 - 6.5, 0 + 7.5);
//  - layer 1000/500 hPa: levels 0 ... 20, u 0.5 ... 20.5 at equal pressure
//    steps: trapezoid mean 10.5, shear 20;
//  - BRN shear: 0-500 m mean of levels 250, 750 m (u 0.5, 1.5) = 1, 0-6000 m
//    mean of levels up to 6250 m (u 0.5 ... 12.5) = 6.5: 0.5 x 5.5^2 = 15.125.
void openHelicityColumn(float surfaceHeight = -1.0f) {
    static std::vector<std::string> levels;
    levels.clear();
    for (int k = 0; k < 34; ++k) levels.push_back(levelCode(1000 - 25 * k));
    std::vector<test::ConstantField> f;
    for (int k = 0; k < 34; ++k) {
        const float z = 250.0f + 500.0f * float(k);
        const char* l = levels[size_t(k)].c_str();
        f.push_back({"HGHT", l, z});
        f.push_back({"UGRD", l, 0.002f * z});
        f.push_back({"VGRD", l, 0.0f});
        f.push_back({"TEMP", l, 290.0f - 0.0065f * z});
        f.push_back({"DWPT", l, 270.0f - 0.0065f * z});
    }
    if (surfaceHeight >= 0.0f) f.push_back({"HGHT", " SFC", surfaceHeight});
    test::openConstantFile(f, surfaceHeight >= 0.0f ? "HELS.QAV" : "HELI.QAV");
}

struct ShearCase {
    const char* word;
    int32_t flag;
    std::array<int32_t, 2> depths;
    const char* level1;
    const char* level2;
    double u, v;  // v checked for two-grid words
    double tol;
};

TEST(ShearGrids, HelicityColumn) {
    openHelicityColumn();
    const ShearCase cases[] = {
        {"RMDR", 0, {0, 0}, "1000", " 500", 319.09, 0, 0.01},
        {"RMSP", 0, {0, 0}, "1000", " 500", 19.28, 0, 0.005},
        {"LMDR", 0, {0, 0}, "1000", " 500", 220.91, 0, 0.01},
        {"RMSU", 0, {0, 0}, "1000", " 500", 6.5, 0, 1e-4},
        {"RMSV", 0, {0, 0}, "1000", " 500", -7.5, 0, 1e-4},
        {"LMSS", 0, {0, 0}, "1000", " 500", 6.5, 7.5, 1e-4},
        {"SHER", 0, {0, 0}, "1000", " 500", 90.0, 0, 1e-3},
        {"SHER", 1, {0, 3000}, "1000", " 500", 45.0, 0, 1e-3},
        {"SHER", 1, {0, 8000}, "1000", " 500", 120.0, 0, 1e-3},
        {"SHER", 1, {0, 500}, "1000", " 500", 0.0, 0, 1e-6},  // "00KM": no layer to sum
        {"SHEL", 0, {0, 0}, "1000", " 500", -90.0, 0, 1e-3},
        {"SHOR", 0, {0, 0}, "1000", " 500", -532.0, 0, 1e-3},
        {"SRWR", 0, {0, 0}, "1000", " 500", 0.0, 7.5, 1e-4},
        {"WAVG", 0, {0, 0}, "1000", " 500", 10.5, 0.0, 1e-4},
        {"UAVG", 0, {0, 0}, "1000", " 500", 10.5, 0, 1e-4},
        {"BLKS", 0, {0, 0}, "1000", " 500", 20.0, 0, 1e-4},
        {"TSHR", 0, {0, 0}, "1000", " 500", 20.0, 0.0, 1e-4},
        {"BRSH", 0, {0, 0}, "0000", "0000", 15.125, 0, 1e-4},
        // The wind difference across the 525/500 hPa layer, the first whose
        // upper level reaches the top: 0.002 x 500 m; with 03KM the layer
        // 2750/3250 m.
        {"TCSH", 0, {0, 0}, "1000", " 500", 1.0, 0, 1e-4},
        {"TCSH", 1, {0, 3000}, "1000", " 500", 1.0, 0, 1e-4},
        // A height layer from "H" levels: 1000 to 3000 m, levels 1250 ... 3250 m.
        {"USHR", 0, {0, 0}, "H100", "H300", 6.5 - 2.5, 0, 1e-4},
        // A bottom that matches no level: nothing selected.
        {"UAVG", 0, {0, 0}, "0990", " 500", double(kMissing), 0, 0.0},
    };
    for (const auto& c : cases) {
        auto& sh = thermoState().shearSettings;
        sh.ShearLayerFlag = c.flag;
        sh.ShearLayerDepths = c.depths;
        std::vector<float> g(2 * gridPoints(), -7.0f);
        ASSERT_EQ(GETSHEAR(Word(c.word), g, gridNx(), gridNy(), Word(c.level1), Word(c.level2), 0), 0)
            << c.word;
        for (size_t k = 0; k < gridPoints(); ++k)
            EXPECT_NEAR(g[k], c.u, c.tol) << c.word << " " << c.depths[1];
        if (thermo::shearWordIsVector(Word(c.word))) {
            for (size_t k = 0; k < gridPoints(); ++k) EXPECT_NEAR(g[gridPoints() + k], c.v, c.tol) << c.word;
        }
    }
    // Without a "KM" word the storm-motion words report the layer 0-6000 m.
    thermoState().shearSettings.ShearLayerFlag = 0;
    std::vector<float> g(gridPoints());
    GETSHEAR(Word("SHER"), g, gridNx(), gridNy(), Word("1000"), Word(" 500"), 0);
    EXPECT_EQ(thermoState().shearSettings.ShearLayerDepths, (std::array<int32_t, 2>{0, 6000}));
}

TEST(ShearGrids, HeightsAreMeasuredFromAStoredGround) {
    // The same column over ground at 250 m: 500 m above the ground is the
    // level at 750 m, so u = H/500 + 0.5 on the height grid. The storm
    // motions move by 0.5 m/s in u; the helicity from the calm ground to
    // 6 km is 7.5 (12.5 - 0) = 93.75.
    openHelicityColumn(250.0f);
    thermoState().shearSettings.ShearLayerFlag = 0;
    struct Case {
        const char* word;
        double value;
    } cases[] = {{"RMSU", 7.0}, {"LMSU", 7.0}, {"SHER", 93.75}, {"SHEL", -93.75}};
    for (const auto& c : cases) {
        std::vector<float> g(gridPoints(), -7.0f);
        ASSERT_EQ(GETSHEAR(Word(c.word), g, gridNx(), gridNy(), Word("1000"), Word(" 500"), 0), 0);
        for (float v : g) EXPECT_NEAR(v, c.value, 1e-3) << c.word;
    }
    EXPECT_EQ(thermoState().parcelSettings.AglHeightFlag, 1);
}

TEST(ShearGrids, IsentropicLayers) {
    struct Case {
        const char *l1, *l2;
        std::vector<int> levels;
    } cases[] = {
        {"I305", "I320", {300, 305, 310, 315, 320}},
        {"I296", "I330", {300, 305, 310, 315, 320, 325, 330}},  // 6 raises 9 to 0 and 2 to 3
        {"I318", "I340", {320, 325, 330, 335, 340}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(thermo::isentropicShearLevels(Word(c.l1), Word(c.l2)), c.levels) << c.l1;
    const ShearLayer l = thermo::chooseShearLayer(Word("WAVG"), Word("I296"), Word("I330"), 0, {0, 0});
    EXPECT_EQ(l.kind, ShearLayer::Kind::Isentropic);
    EXPECT_EQ(l.bottom, 300.0);
    // A storm-motion word ignores the levels; a "KM" word wins over both.
    EXPECT_EQ(thermo::chooseShearLayer(Word("SHER"), Word("I296"), Word("I330"), 0, {0, 0}).top, 6000.0);
    EXPECT_EQ(thermo::chooseShearLayer(Word("WAVG"), Word("1000"), Word(" 500"), 1, {1000, 3000}).bottom,
              1000.0);
}

TEST(ShearGrids, BulkRichardsonNumber) {
    struct Case {
        float cape, shear, brn;
    } cases[] = {
        {1500.0f, 0.0f, 200.1f},                                                    // zero shear with CAPE
        {-1.0f, 0.0f, 0.0f},                                                        // no free convection
        {-1.0f, 20.0f, 0.0f},    {1500.0f, 30.0f, 50.0f}, {1500.0f, 7.0f, 200.1f},  // 214 is above 200
        {1400.0f, 7.0f, 200.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(thermo::bulkRichardson(c.cape, c.shear), c.brn) << c.cape;
}

// ---------------------------------------------------------------------------
// CAPE and the parcel grids.

// A conditionally unstable column over ground at 980 hPa, 200 m: the
// 1000 hPa level lies under the ground.
void openUnstableColumn() {
    test::openConstantFile({
        {"PRES", " SFC", 980.0f},   {"TEMP", " SFC", 303.16f}, {"DWPT", " SFC", 295.16f},
        {"HGHT", " SFC", 200.0f},   {"TEMP", "1000", 305.0f},  {"DWPT", "1000", 296.0f},
        {"HGHT", "1000", 30.0f},    {"TEMP", " 925", 298.16f}, {"DWPT", " 925", 290.16f},
        {"HGHT", " 925", 760.0f},   {"TEMP", " 850", 293.16f}, {"DWPT", " 850", 285.16f},
        {"HGHT", " 850", 1500.0f},  {"TEMP", " 700", 283.16f}, {"DWPT", " 700", 270.16f},
        {"HGHT", " 700", 3100.0f},  {"TEMP", " 500", 263.16f}, {"DWPT", " 500", 243.16f},
        {"HGHT", " 500", 5800.0f},  {"TEMP", " 300", 233.16f}, {"DWPT", " 300", 213.16f},
        {"HGHT", " 300", 9400.0f},  {"TEMP", " 200", 218.16f}, {"DWPT", " 200", 198.16f},
        {"HGHT", " 200", 12000.0f},
    });
}

TEST(ParcelGrids, FixtureColumnMatchesTheEngineOnItsSounding) {
    openUnstableColumn();
    // The sounding by the rules: the surface, then the levels above the
    // ground (1000 hPa is not above 980 hPa); heights above the stored ground.
    std::vector<float> p = {980, 925, 850, 700, 500, 300, 200};
    std::vector<float> z = {200, 760, 1500, 3100, 5800, 9400, 12000};
    std::vector<float> t = {30, 25, 20, 10, -10, -40, -55};
    std::vector<float> td = {22, 17, 12, -3, -30, -60, -75};
    struct Case {
        const char* code;
        int arg;  // result argument of the engine, 0 for CAPE and CIN
    } cases[] = {{"CPOS", 0}, {"CNEG", 0}, {"PLCL", 17}, {"HLCL", 18}, {"PLFC", 29}, {"PEQL", 35}};
    for (const auto& c : cases) {
        ParcelResultSet r;
        std::vector<float> tt = t, dd = td;
        const int selector = thermo::stabilitySelectorOf(Word(c.code));
        const int st =
            CALCCONVECT(selector, 1, p.data(), tt.data(), dd.data(), z.data(), int(p.size()), 1, r);
        float expected = c.arg ? thermo::parcelResult(r, c.arg) : (selector == 1 ? r.cape : r.cin);
        if (st == 1 && selector == 1) expected = -1.0f;
        int32_t status = 0;
        const auto g = request(c.code, " 500", status);
        ASSERT_EQ(status, 0) << c.code;
        for (float v : g) EXPECT_NEAR(v, expected, std::fabs(expected) * 1e-5 + 1e-3) << c.code;
    }
    int32_t status = 0;
    EXPECT_GT(request("CPOS", " 500", status)[0], 100.0f);
    EXPECT_EQ(thermoState().parcelSettings.AglHeightFlag, 1);
}

TEST(ParcelGrids, ProgressShowsInTheDialogWhileTheGridIsWorkedOut) {
    openUnstableColumn();
    const size_t n = gridPoints();
    struct Case {
        const char* what;
        bool refuse;  // the dialog cannot be shown
    } cases[] = {{"dialog shown", false}, {"dialog that cannot be shown", true}};
    for (const auto& c : cases) {
        test::ProgressDialogRecorder dialog;
        dialog.refuseShow = c.refuse;
        const size_t logBefore = core::logContents().size();
        int32_t status = 0;
        const auto cape = request("CPOS", " 500", status);
        ASSERT_EQ(status, 0) << c.what;
        EXPECT_GT(cape[0], 100.0f) << c.what;  // the calculation runs either way
        EXPECT_EQ(dialog.shows, 1) << c.what;
        EXPECT_EQ(dialog.number, 118);
        EXPECT_EQ(dialog.title, "Convective Parameter Progress");
        EXPECT_EQ(dialog.text, "Calculating Convective Parameters...Please Wait");
        EXPECT_EQ(dialog.minimum, 1);
        EXPECT_EQ(dialog.maximum, 100);
        EXPECT_EQ(dialog.hides, 1) << c.what;
        EXPECT_FALSE(dialog.open) << c.what;
        const std::string log = core::logContents().substr(logBefore);
        if (c.refuse) {
            EXPECT_TRUE(dialog.values.empty());
            EXPECT_NE(log.find("CALCCAPE: ERROR WDialogPutProgressBar = NOT SHOWN"), std::string::npos);
        } else {
            // Each new percent once, in order, from the first point's
            // int(100/n + 0.1) to 100 at the last point.
            ASSERT_FALSE(dialog.values.empty());
            EXPECT_EQ(dialog.values.front(), int(100.0 / double(n) + 0.1));
            EXPECT_EQ(dialog.values.back(), 100);
            for (size_t k = 1; k < dialog.values.size(); ++k)
                EXPECT_GT(dialog.values[k], dialog.values[k - 1]);
            EXPECT_EQ(log.find("WDialogPutProgressBar"), std::string::npos);
        }
    }
}

TEST(ParcelGrids, GivenLevelUnderTheGroundIsMissing) {
    openUnstableColumn();
    thermoState().parcelSettings.ParcelChoice = 3;
    int32_t status = 0;
    for (float v : request("PLPL", "1000", status)) EXPECT_EQ(v, kMissing);
    thermoState().parcelSettings.ParcelChoice = 3;
    for (float v : request("PLPL", " 850", status)) EXPECT_EQ(v, 850.0f);
}

TEST(ParcelGrids, FourLevelsAreNotEnoughButTheIndicesStillWork) {
    // Four levels at hour 12 (the latitudes at the surface are at hour 0).
    test::openConstantFile({{"TEMP", " 850", 293.15f},
                            {"DWPT", " 850", 288.16f},
                            {"TEMP", " 700", 283.15f},
                            {"TEMP", " 500", 263.15f},
                            {"TEMP", " 300", 233.15f}},
                           "FOUR.QAV", 12);
    int32_t status = 0;
    const auto cape = request("CPOS", " 500", status);
    EXPECT_NE(status, 0);
    for (float v : cape) EXPECT_EQ(v, -7.0f);
    EXPECT_NE(core::logContents().find("UNABLE TO CALCULATE PARAMETER - "), std::string::npos);
    EXPECT_NE(core::logContents().find("NOT ENOUGH LEVELS"), std::string::npos);
    EXPECT_NE(core::logContents().find("CPOS  500  12 NOT FOUND"), std::string::npos);
    const auto totl = request("TOTL", " 500", status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(totl[0], 55.0f, 1e-3f);
}

TEST(ParcelGrids, SampleColumnsMatchTheEngine) {
    // The bundled sample: no surface height (the surface gets the
    // hypsometric height down from 1000 hPa, heights stay above sea level)
    // and no surface moisture (saturated air at the skin temperature).
    test::installShipped("GRIB/GRID.DAT");
    test::installShipped("DATA/MAPTYPE.DAT");
    test::installShipped("SAMPLE.QAV");
    ASSERT_EQ(test::openNew("SAMPLE.QAV"), 0);
    auto& fs = griddataState().fieldSelection;
    fs.ForecastHour = 0;
    const int32_t nx = gridNx(), ny = gridNy();
    const size_t n = gridPoints();
    // The fields of each level through the field request.
    const char* levels[] = {" SFC", "1000", " 850", " 700", " 500", " 300", " 200", " 100"};
    std::vector<std::vector<float>> P, Z, T, D;
    for (const char* l : levels) {
        int32_t st = 0;
        P.push_back(request("PRES", l, st));
        ASSERT_EQ(st, 0) << l;
        Z.push_back(request("HGHT", l, st));
        if (st != 0) Z.back().assign(n, kMissing);
        T.push_back(request("TEMP", l, st));
        ASSERT_EQ(st, 0) << l;
        D.push_back(request("DWPT", l, st));
        ASSERT_EQ(st, 0) << l;
    }
    struct Grid {
        const char* code;
        int arg;
        std::vector<float> g;
    } grids[] = {{"CPOS", 0, {}},  {"CNEG", 0, {}},  {"PLCL", 17, {}},
                 {"HLCL", 18, {}}, {"PLFC", 29, {}}, {"PEQL", 35, {}}};
    for (auto& gr : grids) {
        int32_t st = 0;
        gr.g = request(gr.code, " 500", st);
        ASSERT_EQ(st, 0) << gr.code;
    }
    EXPECT_EQ(thermoState().parcelSettings.AglHeightFlag, 0);
    int positive = 0;
    for (size_t k = 0; k < n; k += 7) {
        // The surface height: hypsometric from 1000 hPa down to the surface
        // pressure, virtual temperatures of the two levels (deg C).
        const double tv1 = TV(T[0][k], D[0][k], P[0][k]), tv2 = TV(T[1][k], D[1][k], P[1][k]);
        const double zs = Z[1][k] - (14.635 * (tv1 + tv2) + 7995.1006) * std::log(P[0][k] / P[1][k]);
        std::vector<float> p = {P[0][k]}, z = {float(zs)}, t = {T[0][k]}, td = {D[0][k]};
        for (size_t l = 1; l < P.size(); ++l) {
            if (!(P[l][k] < P[0][k])) continue;  // under the ground
            p.push_back(P[l][k]);
            z.push_back(Z[l][k]);
            t.push_back(T[l][k]);
            td.push_back(D[l][k]);
        }
        for (auto& gr : grids) {
            std::vector<float> tt = t, dd = td;
            ParcelResultSet r;
            const int selector = thermo::stabilitySelectorOf(Word(gr.code));
            const int st =
                CALCCONVECT(selector, 0, p.data(), tt.data(), dd.data(), z.data(), int(p.size()), 1, r);
            float expected = gr.arg ? thermo::parcelResult(r, gr.arg) : (selector == 1 ? r.cape : r.cin);
            if (st == 1 && selector == 1) expected = -1.0f;
            if (st == 1 && selector == -1) expected = 1.0f;
            EXPECT_NEAR(gr.g[k], expected, std::fabs(expected) * 1e-3 + 0.05) << gr.code << " point " << k;
        }
        if (grids[0].g[k] > 0.0f) ++positive;
    }
    EXPECT_GT(positive, 10);  // the tropics convect
    (void)nx;
    (void)ny;
}

// ---------------------------------------------------------------------------
// Wet bulb.

TEST(WetBulbZero, CrossingsByHand) {
    // The wet-bulb temperatures come from TW, whose saturated adiabat (TSA)
    // ends its halving at 0.03 K: a crossing fraction within 0.015.
    struct Case {
        std::vector<float> p, z, t, td;
        float start, p0, z0, t0;
    } cases[] = {
        // The lowest level already at or below 0 C (wet bulb): the start.
        {{1000, 850}, {100, 1500}, {-1, -5}, {-1, -5}, 100, 1000, 100, -1},
        // Never reaching 0 C: the same.
        {{1000, 850}, {100, 1500}, {10, 5}, {10, 5}, 0, 1000, 0, 10},
        // Tw 274.15 K and 272.15 K (saturated 1 C and -1 C): halfway.
        {{1000, 850, 700}, {100, 1500, 3000}, {5, 1, -1}, {5, 1, -1}, 0, 775, 2250, 0},
    };
    for (const auto& c : cases) {
        float p0 = 0, z0 = 0, t0 = 0;
        WBZERO(c.start, c.p.data(), c.z.data(), c.t.data(), c.td.data(), int(c.p.size()), p0, z0, t0);
        EXPECT_NEAR(p0, c.p0, 2.3);
        EXPECT_NEAR(z0, c.z0, 23.0);
        EXPECT_NEAR(t0, c.t0, 0.031);
    }
}

TEST(WetBulbZero, GridsAboveTheSurfaceAndTheFirstPressureLevelCounts) {
    // Saturated levels 5, 1, -1 C at 100, 1500, 3000 m over ground at 100 m:
    // the crossing halfway between 850 and 700 hPa, 2250 m, 2150 m above it
    // (to the 0.015 of the crossing fraction that TW's precision leaves).
    test::openConstantFile({{"PRES", " SFC", 1000.0f},
                            {"TEMP", " SFC", 280.0f},
                            {"DWPT", " SFC", 270.0f},
                            {"HGHT", " SFC", 100.0f},
                            {"TEMP", "1000", 278.16f},
                            {"DWPT", "1000", 278.16f},
                            {"HGHT", "1000", 100.0f},
                            {"TEMP", " 850", 274.16f},
                            {"DWPT", " 850", 274.16f},
                            {"HGHT", " 850", 1500.0f},
                            {"TEMP", " 700", 272.16f},
                            {"DWPT", " 700", 272.16f},
                            {"HGHT", " 700", 3000.0f}});
    int32_t st = 0;
    for (float v : request("HWBZ", " 500", st)) EXPECT_NEAR(v, 2150.0f, 23.0f);
    for (float v : request("PWBZ", " 500", st)) EXPECT_NEAR(v, 775.0f, 2.3f);
    for (float v : request("TWBZ", " 500", st)) EXPECT_NEAR(v, 0.0f, 0.04f);
    // Without a surface level the 1000 hPa level is the first of the column:
    // below freezing there, the wet-bulb zero is at the start.
    test::openConstantFile({{"TEMP", "1000", 272.16f},
                            {"DWPT", "1000", 272.16f},
                            {"HGHT", "1000", 100.0f},
                            {"TEMP", " 850", 274.16f},
                            {"DWPT", " 850", 274.16f},
                            {"HGHT", " 850", 1500.0f},
                            {"TEMP", " 700", 272.16f},
                            {"DWPT", " 700", 272.16f},
                            {"HGHT", " 700", 3000.0f}},
                           "NOSF.QAV");
    for (float v : request("PWBZ", " 500", st)) EXPECT_NEAR(v, 1000.0f, 0.01f);
    for (float v : request("HWBZ", " 500", st)) EXPECT_EQ(v, 0.0f);
}

TEST(WetBulb, PointTemperaturesAndTheirLimits) {
    const float p[] = {1000, 1000, 1000, 1000, 1e31f}, t[] = {20, 20, 20, 20, 20},
                rh[] = {100, 0, 1, 120, 50};
    float k[5], c[5], f[5];
    CWBT(p, t, rh, 5, 1, 1, k);
    CWBT(p, t, rh, 5, 1, 2, c);
    CWBT(p, t, rh, 5, 1, 3, f);
    EXPECT_NEAR(k[0], 293.15f, 0.02f);  // saturated: the temperature
    EXPECT_EQ(k[1], k[2]);              // RH 0 computes with 1 %
    EXPECT_EQ(k[3], k[0]);              // RH 120 with 100 %
    EXPECT_NEAR(c[0], k[0] - 273.15f, 1e-4f);
    EXPECT_NEAR(f[0], 1.8f * k[0] - 459.67f, 1e-3f);
    EXPECT_EQ(k[4], kMissing);
    // The psychrometric wet bulb of 20 C, 1 %: below 7 C, above the dew point.
    EXPECT_LT(c[1], 7.0f);
    EXPECT_GT(c[1], -40.0f);
}

TEST(WetBulb, PseudoAdiabaticAscent) {
    float t[101];
    t[0] = 12.0f;
    PSEUDOLIFT(100, 850.0f, 850.0f, t);
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(t[i], 12.0f);
    // 850 hPa to 1000 hPa in 150 Pa steps: the saturated parcel warms to the
    // wet-bulb potential temperature, which the Wobus method gives
    // independently (within 0.3 K).
    t[0] = 10.0f;
    PSEUDOLIFT(100, 850.0f, 1000.0f, t);
    EXPECT_NEAR(t[100], THW(283.16f, 850.0f, 283.16f), 0.3);
    for (int i = 1; i <= 100; ++i) EXPECT_GT(t[i], t[i - 1]);
}

// ---------------------------------------------------------------------------
// Virtual temperature, density, precipitation type.

TEST(VirtualTemperature, EitherScaleAndMissingPoints) {
    const float t[] = {20.0f, 293.16f, 1e31f}, p[] = {1000.0f, 1000.0f, 1000.0f};
    float out[3];
    CALCVTEMP(out, t, p, 3, 1);
    EXPECT_EQ(out[0], out[1]);
    // Tv = T (1 + w/0.62197)/(1 + w) with the saturation mixing ratio of 20 C
    // at 1000 hPa, about 14.9 g/kg: 2.6 K warmer.
    EXPECT_NEAR(out[0] - 293.16f, 2.6f, 0.2f);
    EXPECT_EQ(out[2], kMissing);
}

TEST(Density, OfMoistAirAtALevel) {
    test::openConstantFile({{"TEMP", " 850", 280.0f},
                            {"SPFH", " 850", 0.005f},
                            {"PRES", " SFC", 980.0f},
                            {"TEMP", " SFC", 290.0f},
                            {"SPFH", " SFC", 0.01f}});
    int32_t st = 0;
    // rho = 100 p / (T (287.04 (1 - q) + 462.15048 q)).
    for (float v : request("DENS", " 850", st))
        EXPECT_NEAR(v, 85000.0 / (280.0 * (287.04 * 0.995 + 462.15048 * 0.005)), 1e-5);
    // A level that is no pressure takes its pressure field.
    for (float v : request("DENS", " SFC", st))
        EXPECT_NEAR(v, 98000.0 / (290.0 * (287.04 * 0.99 + 462.15048 * 0.01)), 1e-5);
}

TEST(PrecipitationType, ByTheWetBulbAreas) {
    struct Case {
        std::vector<float> p, z, t, td;
        int type;
    } cases[] = {
        // Warm throughout: rain.
        {{1000, 900, 800, 700}, {0, 900, 1900, 3000}, {10, 8, 6, 4}, {9, 7, 5, 3}, 4},
        // Cold and saturated throughout: snow (no warm area aloft).
        {{1000, 900, 800, 700}, {0, 900, 1900, 3000}, {-10, -12, -14, -16}, {-10, -12, -14, -16}, 1},
        // Saturated layers no colder than 269 K over ground below 273 K: freezing rain.
        {{1000, 900, 800, 700}, {0, 900, 1900, 3000}, {-1, -1, 5, 4}, {-1, -1, 5, 4}, 3},
        // Fewer than two usable levels, and a top within 150 hPa: no type.
        {{1000, 900}, {0, 900}, {10, -9999}, {9, -9999}, 0},
        {{1000, 900}, {0, 900}, {10, 8}, {9, 7}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PRECIPTYPE(int(c.p.size()), c.p.data(), c.z.data(), c.t.data(), c.td.data()), c.type)
            << c.t[0];
}

TEST(PointConversions, KnotsAndSeaLevelPressure) {
    EXPECT_FLOAT_EQ(PR_MSKN(10.0f), 19.425f);
    EXPECT_FLOAT_EQ(PR_PMSL(1000.0f, 15.0f, 10.0f, 0.0f), 1000.0f);
    EXPECT_EQ(PR_PMSL(-9999.0f, 15.0f, 10.0f, 100.0f), -9999.0f);
    EXPECT_EQ(PR_PMSL(1000.0f, 15.0f, 10.0f, -9999.0f), -9999.0f);
    // 500 m of air at about 288 K: p exp(g z/(Rd Tv)), 6 % more.
    EXPECT_NEAR(PR_PMSL(950.0f, 15.0f, 10.0f, 500.0f), 950.0 * std::exp(9.80616 * 500 / (287.04 * 290.7)),
                0.5);
}

}  // namespace
}  // namespace kest

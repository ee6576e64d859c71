// Vertical motion where the file holds none: the estimate's terms on
// analytic winds and potential temperatures, the supply's choice of surface
// wind and time step, and its failures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/textio.h"
#include "dynamics/vertical_motion.h"
#include "dynamics_fixtures.h"
#include "griddata/fixtures.h"
#include "gridmath/state.h"

namespace kest {
namespace {

using test::constant;
using test::StoredField;

constexpr float kDmap = 1.0e5f;  // metres between columns
constexpr int kNx = 5, kNy = 5;

TEST(Fillit, ExtendsTheRectangleToTheEdges) {
    std::vector<float> a(10 * 8);
    for (int j = 1; j <= 8; ++j)
        for (int i = 1; i <= 10; ++i) a[size_t((j - 1) * 10 + (i - 1))] = float(100 * i + j);
    const std::vector<float> before = a;
    FILLIT(a.data(), 10, 8, 1, 10, 8, 2, 8, 2, 6);
    auto v = [&](int i, int j) { return a[size_t((j - 1) * 10 + (i - 1))]; };
    auto was = [&](int i, int j) { return before[size_t((j - 1) * 10 + (i - 1))]; };
    for (int j = 1; j <= 8; ++j) {
        for (int i = 1; i <= 10; ++i) {
            const int si = std::clamp(i, 2, 8), sj = std::clamp(j, 2, 6);
            ASSERT_EQ(v(i, j), was(si, sj)) << i << "," << j;
        }
    }
    // No grids: nothing happens.
    std::vector<float> b = before;
    FILLIT(b.data(), 10, 8, 0, 10, 8, 2, 8, 2, 6);
    EXPECT_EQ(b, before);
}

// A file with the potential temperature and height at 850 and 300 hPa for
// the estimate to fetch.
class Estimate : public test::DynamicsFile {
  protected:
    std::vector<float> f = std::vector<float>(kNx * kNy, 1.0e-4f);
    std::vector<float> dmap = std::vector<float>(kNx * kNy, kDmap);
    std::vector<float> ps = std::vector<float>(kNx * kNy, 1000.0f);
    std::vector<Word> levels = {Word(" SFC"), Word(" 850"), Word(" 500"), Word(" 300")};

    void openWith(std::function<float(int, int)> theta) {
        std::vector<StoredField> fields;
        for (const char* l : {" 850", " 300"}) {
            fields.push_back({"THTA", l, 0, theta});
            fields.push_back(constant("HGHT", l, 3000.0f));
        }
        open(kNx, kNy, fields);
    }
    // The estimate at level ireq of column winds u(x, y), v(x, y) (x, y in
    // metres), the same at every level.
    std::vector<float> estimate(int ireq, int itop, std::function<double(double, double)> u,
                                std::function<double(double, double)> v) {
        const double dy = gridmathState().gridIntervals.ConstantRowInterval;
        std::vector<float> U(n() * 4), V(n() * 4), out(n(), -7.0f);
        for (int l = 0; l < 4; ++l)
            for (int j = 1; j <= ny; ++j)
                for (int i = 1; i <= nx; ++i) {
                    const size_t k = size_t(l) * n() + at(i, j);
                    U[k] = float(u(kDmap * i, dy * j));
                    V[k] = float(v(kDmap * i, dy * j));
                }
        griddataState().fieldSelection.CurrentLevelCode = levels[size_t(ireq - 1)];
        EXPECT_EQ(OMEGAKEST(f.data(), dmap.data(), ps.data(), U.data(), V.data(), 100.0f, nx, ny, 4, itop,
                            ireq, levels, out.data()),
                  0);
        return out;
    }
};

// With uniform potential temperature and heights only the divergence is
// left: a convergent wind (du/dx = -1E-5 /s) gives 100 times -1E-5 at and
// below the reference top (" 500", index 3) and +1E-5 above it; with no
// reference top every level has its sign turned over.
TEST_F(Estimate, DivergenceTurnsOverAboveTheReferenceTop) {
    openWith([](int, int) { return 300.0f; });
    auto u = [](double x, double) { return -1.0e-5 * x; };
    auto v = [](double, double) { return 0.0; };
    struct Case {
        int ireq, itop;
        double expected;
    };
    for (const Case c : {Case{2, 3, -1.0e-3}, Case{4, 3, 1.0e-3}, Case{2, 0, 1.0e-3}}) {
        const auto w = estimate(c.ireq, c.itop, u, v);
        for (float x : w) ASSERT_NEAR(x, c.expected, 1e-7) << c.ireq << " " << c.itop;
    }
}

// Pure stretching along x (u = kx, v = -ky) has its axis of dilatation along
// x. Potential temperature varying along y is then pressed together: the
// frontogenesis term is -10800 |grad theta| (D - 0) with D = 2k; varying
// along x it is drawn apart, +10800 |grad theta| D.
TEST_F(Estimate, AxisOfDilatationOfPureStretching) {
    const double k = 1.0e-5, perStep = 0.02;  // K between neighbouring points
    auto u = [k](double x, double) { return k * x; };
    auto v = [k](double, double y) { return -k * y; };
    struct Case {
        const char* name;
        bool alongX;
        double sign;
    };
    for (const Case c : {Case{"theta along y", false, -1.0}, Case{"theta along x", true, 1.0}}) {
        openWith([&](int i, int j) { return float(300.0 + perStep * (c.alongX ? i : j)); });
        const double dy = gridmathState().gridIntervals.ConstantRowInterval;
        const double grad = perStep / (c.alongX ? kDmap : dy);
        const double expected = 100.0 * c.sign * 10800.0 * grad * 2.0 * k;
        const auto w = estimate(2, 3, u, v);
        for (int j = 2; j < ny; ++j)
            for (int i = 2; i < nx; ++i)
                ASSERT_NEAR(w[at(i, j)] / expected, 1.0, 0.03) << c.name << " " << i << "," << j;
    }
}

// The surface level uses the surface term only: the advection of surface
// pressure by the surface wind, whatever the other levels hold.
TEST_F(Estimate, SurfaceLevelIsTheSurfaceTerm) {
    openWith([](int i, int) { return 300.0f + float(i); });
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i)
            ps[at(i, j)] = float(1000.0 + 0.001 * kDmap * i / 1000.0);  // 0.1 hPa a step
    const auto w = estimate(
        1, 3, [](double, double) { return 10.0; }, [](double, double) { return 0.0; });
    // u dp/dx = 10 * 0.1 / 1E5 hPa/s; the mean of S = 0 and omega_s, times 100.
    for (float x : w) ASSERT_NEAR(x, 100.0 * 0.5 * 10.0 * 1.0e-6, 5e-6);
}

// The supply on a file of two hours a day apart, with the wind only at 10 m.
class Supply : public test::DynamicsFile {
  protected:
    void SetUp() override {
        std::vector<StoredField> fields = {constant("FFFF", " SFC", 1.0e-4f),
                                           constant("DMAP", " SFC", kDmap)};
        for (int16_t h : {int16_t(0), int16_t(24)}) {
            fields.push_back({"PRES", " SFC", h, [](int i, int) { return 1000.0f + float(i); }});
            fields.push_back({"UGRD", " 10M", h, [](int i, int j) { return float(i + j); }});
            fields.push_back({"VGRD", " 10M", h, [](int i, int) { return float(-i); }});
            for (const char* l : {" 850", " 500"}) {
                fields.push_back({"UGRD", l, h, [](int i, int j) { return float(i * i - j); }});
                fields.push_back({"VGRD", l, h, [](int i, int j) { return float(j * j + i); }});
                fields.push_back(
                    {"TEMP", l, h, [](int i, int j) { return 270.0f + float(i) - 0.5f * float(j); }});
                fields.push_back(
                    {"HGHT", l, h, [](int i, int j) { return 3000.0f + float(10 * i + 7 * j * j); }});
            }
        }
        open(kNx, kNy, fields);
    }
};

TEST_F(Supply, OmegaIsTheEstimateTimesTheSecondsToTheNextHour) {
    for (int16_t hour : {int16_t(0), int16_t(24)}) {  // the last hour takes the interval before it
        griddataState().fieldSelection.ForecastHour = hour;
        std::vector<float> omega, w;
        ASSERT_EQ(request("OMGA", " 850", omega), 0);
        ASSERT_EQ(request("VVEL", " 850", w), 0);
        int finite = 0;
        for (size_t k = 0; k < n(); ++k) {
            if (core::isMissing(w[k])) {
                ASSERT_TRUE(core::isMissing(omega[k]));
                continue;
            }
            ++finite;
            ASSERT_NEAR(omega[k], 86400.0 * w[k], 1e-3 * std::fabs(86400.0 * w[k]) + 1e-6) << k;
        }
        EXPECT_GT(finite, 0);
    }
    // The surface wind of this file stands at 10 m: the levels tried before
    // it are no error, and the log says none (a profile export asks at every
    // level and hour, and logged 105 such errors for a good run).
    EXPECT_FALSE(logged("getomegavvel: SFC WIND ERROR"));
    EXPECT_FALSE(logged("getomegavvel: 2M WIND ERROR"));
    EXPECT_FALSE(logged("getomegavvel: 10M WIND ERROR"));
}

TEST_F(Supply, FailuresSayWhy) {
    struct Case {
        const char* level;
        int16_t hour;
        const char* logLine;
    };
    const Case cases[] = {
        {" 10M", 0, "UNABLE TO CALCULATE OMEGA/VVEL ON REQUESTED LEVEL"},
        {" 850", 12, "UNABLE TO CALCULATE OMEGA/VVEL: HOUR 12 IS NOT IN THE FILE"},
    };
    for (const auto& c : cases) {
        std::vector<float> g(n(), -7.0f);
        int32_t st = 0;
        GETOMEGAVVEL(g, 1, nx, ny, Word(c.level), c.hour, 1, st);
        EXPECT_EQ(st, 1) << c.level;
        EXPECT_TRUE(logged(c.logLine)) << c.logLine;
        for (float v : g) ASSERT_EQ(v, -7.0f);
    }
}

// A missing level list, or one left by another file, is written afresh for
// the open file: the vertical motion is the same as with the file's own.
TEST_F(Supply, TheLevelListIsTheOpenFilesOwn) {
    std::vector<float> own;
    ASSERT_EQ(request("VVEL", " 850", own), 0);
    for (bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "a stale list" : "no list");
        const auto list = test::scratchDir() / "CURRLEV.DSP";
        std::filesystem::remove(list);
        if (stale) {
            ASSERT_TRUE(core::writeFileAtomic(list, " SFC 700 300"));
        }
        std::vector<float> g;
        ASSERT_EQ(request("VVEL", " 850", g), 0);
        EXPECT_EQ(g, own);
        EXPECT_FALSE(logged(" ****ERROR OPENING CURRLEV.DSP"));
    }
}

// A file without a surface wind at any of the levels tried: each level tried
// is logged, then the reason, and nothing is computed.
TEST_F(Supply, NoSurfaceWindLogsTheLevelsTried) {
    std::vector<StoredField> fields = {constant("FFFF", " SFC", 1.0e-4f), constant("DMAP", " SFC", kDmap),
                                       constant("PRES", " SFC", 1000.0f)};
    fields.push_back({"UGRD", " 850", 0, [](int i, int j) { return float(i * i - j); }});
    fields.push_back({"VGRD", " 850", 0, [](int i, int j) { return float(j * j + i); }});
    fields.push_back({"TEMP", " 850", 0, [](int i, int j) { return 270.0f + float(i) - 0.5f * float(j); }});
    fields.push_back({"HGHT", " 850", 0, [](int i, int j) { return 1500.0f + float(10 * i + 7 * j * j); }});
    open(kNx, kNy, fields);
    std::vector<float> g(n(), -7.0f);
    int32_t st = 0;
    GETOMEGAVVEL(g, 1, nx, ny, Word(" 850"), 0, 1, st);
    EXPECT_EQ(st, 1);
    for (const char* line :
         {"getomegavvel: SFC WIND ERROR!!!!!!!!!!!!!!!!!", "getomegavvel: 2M WIND ERROR!!!!!!!!!!!!!!!!!!!",
          "getomegavvel: 10M WIND ERROR!!!!!!!!!!!!!!!!!!", "NO SURFACE WINDS FOUND...UNABLE TO CALCULATE "})
        EXPECT_TRUE(logged(line)) << line;
    for (float v : g) ASSERT_EQ(v, -7.0f);
}

// A file of one hour: omega is the estimate itself (a time step of 1).
TEST_F(Supply, OneHourFileHasATimeStepOfOne) {
    std::vector<StoredField> fields = {constant("FFFF", " SFC", 1.0e-4f), constant("DMAP", " SFC", kDmap),
                                       constant("PRES", " SFC", 1000.0f), constant("UGRD", " SFC", 3.0f),
                                       constant("VGRD", " SFC", 1.0f)};
    fields.push_back({"UGRD", " 850", 0, [](int i, int j) { return float(i * i - j); }});
    fields.push_back({"VGRD", " 850", 0, [](int i, int j) { return float(j * j + i); }});
    fields.push_back({"TEMP", " 850", 0, [](int i, int j) { return 270.0f + float(i) - 0.5f * float(j); }});
    fields.push_back({"HGHT", " 850", 0, [](int i, int j) { return 1500.0f + float(10 * i + 7 * j * j); }});
    open(kNx, kNy, fields);
    std::vector<float> omega, w;
    ASSERT_EQ(request("OMGA", " 850", omega), 0);
    ASSERT_EQ(request("VVEL", " 850", w), 0);
    EXPECT_EQ(omega, w);
    EXPECT_FALSE(logged("getomegavvel: SFC WIND ERROR"));
}

// Without a potential temperature at the level there is no estimate.
TEST_F(Supply, NoPotentialTemperatureNoEstimate) {
    std::vector<StoredField> fields = {constant("FFFF", " SFC", 1.0e-4f), constant("DMAP", " SFC", kDmap),
                                       constant("PRES", " SFC", 1000.0f), constant("UGRD", " SFC", 3.0f),
                                       constant("VGRD", " SFC", 1.0f),    constant("UGRD", " 850", 3.0f),
                                       constant("VGRD", " 850", 3.0f)};
    open(kNx, kNy, fields);
    std::vector<float> g(n(), -7.0f);
    int32_t st = 0;
    GETOMEGAVVEL(g, 1, nx, ny, Word(" 850"), 0, 2, st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(logged("OMEGAKEST: NO POTENTIAL TEMPERATURE AT  850"));
    for (float v : g) ASSERT_EQ(v, -7.0f);
}

// The sample has no surface wind at all.
TEST_F(Supply, SampleWithoutSurfaceWinds) {
    test::installShipped("SAMPLE.QAV");
    ASSERT_EQ(test::openNew("SAMPLE.QAV"), 0);
    nx = griddata::retrievedColumns();
    ny = griddata::retrievedRows();
    char written = ' ';
    SAVLVTM(written);
    std::vector<float> g;
    EXPECT_NE(request("OMGA", " 500", g), 0);
    EXPECT_TRUE(logged("NO SURFACE WINDS FOUND...UNABLE TO CALCULATE OMEGA/VVEL"));
    EXPECT_TRUE(anyRowHas("OMGA  500   0 NOT FOUND - TRY AGAIN"));
}

}  // namespace
}  // namespace kest

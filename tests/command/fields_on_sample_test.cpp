// Words of a typed line on the bundled sample whose results are checked
// against the fields themselves: the logarithm, the deformation words, the
// distance from a section's end point, the level list of the open file and
// the last pixel row of the panel.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "command/sample_fixture.h"
#include "command/state.h"
#include "common/test_support.h"
#include "core/textio.h"
#include "griddata/field_request.h"
#include "griddata/retrieval_fixtures.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "platform/draw_surface.h"
#include "settings/state.h"

namespace kest {
namespace {

class FieldsOnSample : public test::SampleOnPanel {
  protected:
    void SetUp() override {
        test::SampleOnPanel::SetUp();
        if (HasFatalFailure()) return;
        nx = mapsState().gridGeometry.NX;
        ny = mapsState().gridGeometry.NY;
    }
    static void at(const char* level) {
        auto& sel = griddataState().fieldSelection;
        sel.CurrentLevelCode = Word(level);
        sel.ForecastHour = 0;
        sel.LevelMode = 0;
        sel.HourMode = 0;
    }
    // A field as the request gives it alone.
    std::vector<float> field(const char* code, const char* level) {
        const auto saved = griddataState().fieldSelection;
        at(level);
        std::vector<float> g(size_t(nx * ny) * 6);
        int32_t st = 0;
        GRDGET(Word(code), g, nx, ny, st);
        EXPECT_EQ(st, 0) << code << " " << level;
        griddataState().fieldSelection = saved;
        g.resize(size_t(nx * ny));
        return g;
    }
    std::vector<float> slot(int k) const {
        return std::vector<float>(stack.begin() + (k - 1) * nx * ny, stack.begin() + k * nx * ny);
    }
    size_t point(int i, int j) const { return size_t((j - 1) * nx + (i - 1)); }

    int nx = 0, ny = 0;
};

// "LG10" is the base-10 logarithm of the stack commands, not a level: the
// set's level stays " 850", and the next set at that level finds its field.
TEST_F(FieldsOnSample, Lg10IsTheLogarithmNotALevel) {
    const auto z = field("HGHT", " 850"), t = field("TEMP", " 850");
    ASSERT_EQ(run("LG10 HGHT  850"), 0);
    EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(" 850"));
    auto r = slot(1);
    for (size_t k = 0; k < r.size(); ++k) ASSERT_NEAR(r[k], std::log10(z[k]), 1e-5) << k;
    // Values at or below 1E-29 have no logarithm.
    ASSERT_EQ(run("LG10 TEMP  850"), 0);
    r = slot(1);
    int none = 0;
    for (size_t k = 0; k < r.size(); ++k) {
        if (t[k] <= 1e-29f) {
            ++none;
            ASSERT_GE(r[k], 1e30f) << k;
        } else {
            ASSERT_NEAR(r[k], std::log10(t[k]), 1e-5) << k;
        }
    }
    EXPECT_GT(none, 0);
    ASSERT_EQ(run("TEMP"), 0);
    EXPECT_EQ(slot(1), t);
}

// The total deformation is the length of the deformation-axis vector; both
// words leave their results on the stack, the vector as the top vector, and
// only the border, which the routines do not compute, is missing.
TEST_F(FieldsOnSample, DeformationWordsLeaveTheirResultsOnTheStack) {
    ASSERT_EQ(run("DFRM VGRD UGRD  500"), 0);
    EXPECT_EQ(commandState().evaluator.LastStackCount, 1);
    const auto total = slot(1);
    ASSERT_EQ(run("DFCP VGRD UGRD  500"), 0);
    EXPECT_EQ(commandState().evaluator.LastStackCount, 2);
    const auto x = slot(1), y = slot(2);
    const auto u = field("UGRD", " 500");
    int inside = 0;
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            const size_t k = point(i, j);
            if (i == 1 || j == 1 || i == nx || j == ny) {
                EXPECT_GT(total[k], 1e30f);
                continue;
            }
            if (j == 2 || j == ny - 1) continue;  // next to the poles
            ++inside;
            ASSERT_LT(total[k], 1e30f) << i << "," << j;
            ASSERT_NEAR(std::hypot(x[k], y[k]), total[k], 1e-3f * total[k] + 1e-9f) << i << "," << j;
            ASSERT_NE(x[k], u[k]);
        }
    EXPECT_GT(inside, 2000);
}

// "DIST" in a set measures from the first end point of the cross-section
// path, whose longitudes are west-positive, whatever the settings' longitude
// convention (line 95 of the settings file).
TEST_F(FieldsOnSample, DistanceFromTheSectionsFirstEndPoint) {
    mapsState().sectionAndDisplayState.CrossSectionEndPoints = {40.0f, 125.0f, 40.0f, 70.0f};
    // Column 1 at 0 E going east in 5 degree steps, row 1 at 90S: 125W is
    // column 48, 70W column 59, 40N row 27, 45N row 28.
    for (bool eastPositive : {false, true}) {
        SCOPED_TRACE(eastPositive ? "east positive" : "west positive");
        settingsState().settingsStore.LongitudeSignFlag = eastPositive;
        at(" 500");
        ASSERT_EQ(run("DIST"), 0);
        const auto d = slot(1);
        EXPECT_NEAR(d[point(48, 27)], 0.0f, 10.0f);
        EXPECT_NEAR(d[point(48, 28)], 555556.0f, 10.0f);
        EXPECT_NEAR(d[point(59, 27)], 55.0 * std::cos(40.0 * M_PI / 180.0) * 111111.1, 100.0);
    }
}

// The level list is the open file's from the moment it opens: the height
// and sigma levels have values on the first request, and a list left by
// another file is not read.
TEST_F(FieldsOnSample, LevelListIsTheOpenFilesOwn) {
    const auto list = test::scratchDir() / "CURRLEV.DSP";
    ASSERT_TRUE(std::filesystem::exists(list));
    std::vector<std::string> lines;
    ASSERT_TRUE(core::readLines(list, lines));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(" 700"), std::string::npos) << lines[0];
    for (const char* line : {"TEMP H050", "UGRD S982"}) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(core::writeFileAtomic(list, " SFC 850 500"));
        at(" 500");
        ASSERT_EQ(run(line), 0);
        int values = 0;
        for (float v : slot(1)) values += v < 1e30f;
        EXPECT_GT(values, nx * ny / 2);
    }
}

// A set that ends without drawing leaves the last pixel row as it was.
TEST_F(FieldsOnSample, TheBottomPixelRowKeepsItsColour) {
    ASSERT_EQ(run("HGHT  500 F000"), 0);
    std::vector<Colour> row;
    for (int x = 0; x < surface->width(); x += 7) row.push_back(surface->pixel(x, 0));
    for (const char* line : {"SAVS SA", "SAVS SB", "SAVS SC"}) {
        ASSERT_EQ(run(line), 0) << line;
        for (int x = 0, k = 0; x < surface->width(); x += 7, ++k)
            ASSERT_EQ(surface->pixel(x, 0), row[size_t(k)]) << line << " pixel " << x;
    }
}

// On a field of pure stretching, u = A i and v = -A j (m/s, i and j the
// column and row of a 5-degree latitude/longitude grid), "DFRM" gives the
// total deformation sqrt((du/dx - dv/dy)^2 + (dv/dx + du/dy)^2) =
// A (1/dx + 1/dy), dx = R cos(lat) 5 deg and dy = R 5 deg (R = 6371.2 km),
// and "DFCP" a vector of that length along x, the axis of dilatation.
TEST_F(FieldsOnSample, DeformationWordsGiveTheTotalDeformationOfAStretchingFlow) {
    const double A = 2.0;
    const double dy = 6371200.0 * 5.0 * M_PI / 180.0;
    auto dx = [dy](int j) { return dy * std::cos((-90.0 + 5.0 * (j - 1)) * M_PI / 180.0); };
    // The file's map constants: the grid distance along a row and the
    // Coriolis parameter, as a latitude/longitude file stores them.
    std::vector<test::StoredField> f = {
        {"UGRD", " 500", 0, [A](int i, int) { return float(A * i); }},
        {"VGRD", " 500", 0, [A](int, int j) { return float(-A * j); }},
        {"DMAP", " SFC", 0, [dx](int, int j) { return float(std::max(dx(j), 1000.0)); }},
        {"FFFF", " SFC", 0,
         [](int, int j) { return float(1.4584e-4 * std::sin((-90.0 + 5.0 * (j - 1)) * M_PI / 180.0)); }},
    };
    test::openRetrievalFile(test::retrievalFile(72, 37, f), "STRETCH.QAV");
    nx = mapsState().gridGeometry.NX;
    ny = mapsState().gridGeometry.NY;
    ASSERT_EQ(nx, 72);
    at(" 500");
    ASSERT_EQ(run("DFRM VGRD UGRD  500"), 0);
    const auto total = slot(1);
    ASSERT_EQ(run("DFCP VGRD UGRD  500"), 0);
    const auto x = slot(1), y = slot(2);
    int checked = 0;
    for (int j = 2; j < ny; ++j) {
        const double lat = -90.0 + 5.0 * (j - 1);
        if (std::fabs(lat) > 70.0) continue;
        const double want = A * (1.0 / dx(j) + 1.0 / dy);
        for (int i = 2; i < nx; ++i) {
            const size_t k = point(i, j);
            ASSERT_NEAR(total[k], want, 0.02 * want) << i << "," << j;
            ASSERT_NEAR(x[k], want, 0.02 * want) << i << "," << j;
            ASSERT_NEAR(y[k], 0.0, 0.02 * want) << i << "," << j;
            ++checked;
        }
    }
    EXPECT_GT(checked, 500);
}

}  // namespace
}  // namespace kest

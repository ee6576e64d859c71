// Winds through the whole chain: the command line, the wind fetch, the
// hemisphere marks and the vector display on a recording panel. On the
// bundled sample the display leaves the stack as evaluated and its speed
// statistics; on polar stereographic and Lambert grids written with the QAV
// writer, the grid-relative components of a uniform westerly (placed with
// PROJ) draw every barb staff and arrow shaft across the line to the pole.
#include <gtest/gtest.h>
#include <proj.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "command/history.h"
#include "command/sample_fixture.h"
#include "graphics/state.h"
#include "griddata/field_request.h"
#include "griddata/fixtures.h"
#include "griddata/subset.h"
#include "maps/plan_area.h"
#include "maps/standard_grids.h"
#include "maps/state.h"
#include "planview/state.h"
#include "qavwrite.h"
#include "settings/state.h"

namespace kest {
namespace {

class WindOnGrids : public test::SampleOnPanel {
  protected:
    static Colour plotColour(int k) {
        return Colour(uint32_t(settingsState().colourTable.PlotColourTable[size_t(k - 1)]) & 0xFFFFFFu);
    }
    // The polylines of plot colour 1 in absolute grid coordinates of the
    // open grid: the pixels back to plot units, and the plot units back
    // through the plan window.
    std::vector<std::vector<std::array<double, 2>>> symbolsInGrid() {
        double fx1, fy1, fx2, fy2, ux1, uy1, ux2, uy2;
        surface->area(fx1, fy1, fx2, fy2);
        surface->units(ux1, uy1, ux2, uy2);
        const auto& w = mapsState().planWindow;
        EXPECT_LT(w.XLLFT, 1e29f);
        std::vector<std::vector<std::array<double, 2>>> out;
        for (const auto& p : surface->recorded()) {
            if (p.kind != DrawnPrimitive::Polyline || p.colour != plotColour(1)) continue;
            std::vector<std::array<double, 2>> s;
            for (size_t k = 0; k < p.x.size(); ++k) {
                const double ax1 = fx1 * surface->width() - 0.5, ax2 = fx2 * surface->width() - 0.5;
                const double ay1 = fy1 * surface->height() - 0.5, ay2 = fy2 * surface->height() - 0.5;
                const double ux = ux1 + (p.x[k] - ax1) / (ax2 - ax1) * (ux2 - ux1);
                const double uy = uy1 + (p.y[k] - ay1) / (ay2 - ay1) * (uy2 - uy1);
                s.push_back({w.XLLFT + ux * (w.XURHT - w.XLLFT), w.YLLFT + uy * (w.YURHT - w.YLLFT)});
            }
            out.push_back(s);
        }
        return out;
    }
};

// "BARB WIND  850" on the sample: the statistics of the speeds are those of
// the winds of the real atmosphere, and the stack holds the components as
// fetched, without hemisphere marks or the display's own marks.
TEST_F(WindOnGrids, SampleBarbsLeaveTheStackAndTheirStatistics) {
    ASSERT_EQ(run("BARB WIND  850"), 0);
    const auto& c = planviewState().contourControlBlock;
    EXPECT_GT(c.GridMaximum, 15.0f);
    EXPECT_LT(c.GridMaximum, 80.0f);
    EXPECT_GE(c.GridMinimum, 0.0f);
    EXPECT_LT(c.GridMinimum, 2.0f);
    EXPECT_GT(c.GridStdDev, c.GridMean);
    EXPECT_LT(c.GridStdDev, c.GridMaximum);
    EXPECT_GT(surface->recorded().size(), 500u);

    const int nx = mapsState().gridGeometry.NX, ny = mapsState().gridGeometry.NY;
    const size_t n = size_t(nx) * size_t(ny);
    std::vector<float> u(n), v(n);
    int32_t status = 0;
    GRDGET(Word("UGRD"), u, nx, ny, status);
    ASSERT_EQ(status, 0);
    GRDGET(Word("VGRD"), v, nx, ny, status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(std::equal(u.begin(), u.end(), stack.begin()));
    EXPECT_TRUE(std::equal(v.begin(), v.end(), stack.begin() + std::ptrdiff_t(n)));
}

// A PROJ projection in metres, degrees east-positive on the earth side.
class Proj {
  public:
    explicit Proj(const std::string& def) : pj_(proj_create(PJ_DEFAULT_CTX, def.c_str())) {}
    ~Proj() { proj_destroy(pj_); }
    Proj(const Proj&) = delete;
    Proj& operator=(const Proj&) = delete;
    bool ok() const { return pj_ != nullptr; }
    std::array<double, 2> forward(double lat, double lonEast) const {
        const PJ_COORD r = proj_trans(pj_, PJ_FWD, proj_coord(proj_torad(lonEast), proj_torad(lat), 0, 0));
        return {r.xy.x, r.xy.y};
    }
    std::array<double, 2> inverse(double x, double y) const {
        const PJ_COORD r = proj_trans(pj_, PJ_INV, proj_coord(x, y, 0, 0));
        return {proj_todeg(r.lp.phi), proj_todeg(r.lp.lam)};
    }

  private:
    PJ* pj_;
};

struct ProjectedCase {
    int grid;          // standard grid number
    std::string proj;  // the same projection for PROJ
};

class WindOnProjectedGrids : public WindOnGrids, public ::testing::WithParamInterface<ProjectedCase> {};

TEST_P(WindOnProjectedGrids, WesterlyCrossesTheLineToThePole) {
    const ProjectedCase& pc = GetParam();
    std::array<int32_t, 100> gds{};
    int32_t err = 1;
    W3FI71(pc.grid, gds, err);
    ASSERT_EQ(err, 0);
    const int nx = gds[1], ny = gds[2];
    const double lat1 = gds[3] / 1000.0, lon1 = gds[4] / 1000.0, dx = gds[7];
    const Proj proj(pc.proj);
    ASSERT_TRUE(proj.ok()) << pc.proj;
    const auto first = proj.forward(lat1, lon1);
    auto earth = [&](double i, double j) {
        return proj.inverse(first[0] + (i - 1) * dx, first[1] + (j - 1) * dx);
    };
    // The pole (the cone's apex) in grid coordinates.
    const auto poleXY = proj.forward(90.0, 0.0);
    const double poleI = 1 + (poleXY[0] - first[0]) / dx, poleJ = 1 + (poleXY[1] - first[1]) / dx;

    qav::QavFile f;
    f.version = 2;
    f.modelId = qav::modelWord("TST", uint8_t(pc.grid));
    f.ixest = int16_t(nx);
    f.iynth = int16_t(ny);
    f.gds = gds;
    for (const char* p : {"ALAT", "UGRD", "VGRD"}) {
        qav::Field fl;
        fl.param = Word(p);
        fl.level = Word(p[0] == 'A' ? " SFC" : " 500");
        fl.values.resize(size_t(nx * ny));
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) {
                const auto ll = earth(i, j);
                // East on the grid: the step of a small move east.
                const auto a = proj.forward(ll[0], ll[1]), b = proj.forward(ll[0], ll[1] + 0.01);
                const double ex = b[0] - a[0], ey = b[1] - a[1], e = std::hypot(ex, ey);
                // At the pole itself east has no direction: missing there.
                float value = p[0] == 'U' ? float(20 * ex / e) : float(20 * ey / e);
                if (p[0] == 'A')
                    value = float(ll[0]);
                else if (!(e > 1e-3))
                    value = 9.9E31f;
                fl.values[size_t((j - 1) * nx + i - 1)] = value;
            }
        f.fields.push_back(std::move(fl));
    }
    test::writeFixture(f, "WEST.QAV");
    ASSERT_EQ(test::openNew("WEST.QAV"), -1);
    int status = 0;
    SETQCN(0.0f, 0.0f, 0.0f, status);             // the plan area over the whole grid
    griddataState().subsetControl.ThinFlag = -1;  // full resolution
    SUBSET();
    platform::setCurrentSurface(surface.get());  // opening chose the program's own panel
    for (const char* word : {"BARB", "AROW"}) {
        SCOPED_TRACE(word);
        surface->clearRecorded();
        ASSERT_EQ(run(std::string(word) + " WIND  500"), 0);
        int checked = 0;
        for (const auto& s : symbolsInGrid()) {
            if (s.size() < 2) continue;
            // The barb's staff runs from the point into the wind; the arrow's
            // shaft from its tail to its tip, centred on the point. (The map
            // lines, in the same colour, start elsewhere.)
            const bool barb = word[0] == 'B';
            const double px = barb ? s[0][0] : (s[0][0] + s[1][0]) / 2,
                         py = barb ? s[0][1] : (s[0][1] + s[1][1]) / 2;
            if (std::fabs(px - std::round(px)) > 1e-3 || std::fabs(py - std::round(py)) > 1e-3 || px < 0.5 ||
                py < 0.5 || px > nx + 0.5 || py > ny + 0.5 || (!barb && s.size() != 3))
                continue;
            const double sx = s[1][0] - s[0][0], sy = s[1][1] - s[0][1];
            const double tx = poleI - px, ty = poleJ - py;
            const double angle = std::atan2(tx * sy - ty * sx, tx * sx + ty * sy) * 180.0 / M_PI;
            // A westerly blows anticlockwise about the north pole: the staff
            // points to its left (upwind), the shaft to its right.
            EXPECT_NEAR(angle, barb ? 90.0 : -90.0, 0.5) << px << " " << py;
            ++checked;
        }
        // Every point of the plotted window but the pole, whose wind is
        // missing; the window covers nearly the whole grid.
        const auto& ps = graphicsState().plotState;
        const int window = (ps.IXEST - ps.IXWST + 1) * (ps.IYNTH - ps.IYSTH + 1);
        EXPECT_GE(window, nx * ny * 9 / 10);
        EXPECT_GE(checked, window - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, WindOnProjectedGrids,
    ::testing::Values(
        ProjectedCase{27, "+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-80 +R=6371200 +units=m +no_defs"},
        ProjectedCase{211,
                      "+proj=lcc +lat_0=25 +lat_1=25 +lat_2=25 +lon_0=-95 +R=6371200 +units=m +no_defs"}),
    [](const ::testing::TestParamInfo<ProjectedCase>& i) {
        return i.param.grid == 27 ? "Polar" : "Lambert";
    });

}  // namespace
}  // namespace kest

// Kit contouring on analytic fields: the band geometry against the exact
// crossings, saddles, holes, and the saved pictures of every display mode
// read back pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/paths.h"
#include "graphics/state.h"
#include "maps/state.h"
#include "planview/contour_key.h"
#include "planview/contour_kit.h"
#include "planview/display_dispatcher.h"
#include "planview/state.h"
#include "planview_support.h"
#include "settings/state.h"

namespace kest {
namespace {

using planview::GridPath;
using planview::KitGrid;
using test::analyticGrid;

constexpr int kN = 21;
const Colour kCleared = platform::rgbColour(255, 255, 255);

double paraboloid(double i, double j) { return (i - 11) * (i - 11) + 0.5 * (j - 9) * (j - 9); }
double saddle(double i, double j) { return (i - 11) * (j - 11); }
double rampField(double i, double) { return 10.0 * i; }
// The paraboloid with a block of missing values: cells touching columns
// 4..6 of rows 14..16 are holes.
double withHole(double i, double j) {
    return (i >= 4 && i <= 6 && j >= 14 && j <= 16) ? 9.9E31 : paraboloid(i, j);
}

struct Field {
    const char* name;
    double (*f)(double, double);
};
const Field kFields[] = {
    {"paraboloid", paraboloid}, {"saddle", saddle}, {"ramp", rampField}, {"hole", withHole}};

// Every vertex of a band polygon that is not a grid point lies on a cell
// side where the side's linear interpolation crosses a level.
TEST(KitGeometry, EdgeVerticesSitOnTheExactCrossing) {
    for (const Field& fd : kFields) {
        SCOPED_TRACE(fd.name);
        const auto g = analyticGrid(kN, kN, fd.f);
        const KitGrid kg{g.data(), kN, kN};
        const std::vector<double> levels{-50.0, 3.3, 17.7, 42.5, 71.1, 120.9};
        int checked = 0;
        std::vector<GridPath> pieces;
        for (size_t k = 0; k < levels.size(); ++k)
            for (int j = 1; j < kN; ++j)
                for (int i = 1; i < kN; ++i) {
                    if (!kg.cellValid(i, j)) continue;
                    pieces.clear();
                    planview::cellRegionAtOrAbove(kg, i, j, levels[k], pieces);
                    for (const GridPath& p : pieces) {
                        for (size_t v = 0; v < p.x.size(); ++v) {
                            const double x = p.x[v], y = p.y[v];
                            // Inside the cell.
                            ASSERT_TRUE(x >= i && x <= i + 1 && y >= j && y <= j + 1) << x << " " << y;
                            const bool xWhole = x == std::floor(x), yWhole = y == std::floor(y);
                            if (xWhole && yWhole) {
                                EXPECT_GE(kg.at(int(x), int(y)), levels[k]);  // a corner in the region
                                continue;
                            }
                            ASSERT_TRUE(xWhole || yWhole) << x << " " << y;
                            // The exact crossing on that side, worked out here.
                            const int ia = int(std::floor(x)), ja = int(std::floor(y));
                            const double a = kg.at(ia, ja);
                            const double b = yWhole ? kg.at(ia + 1, ja) : kg.at(ia, ja + 1);
                            const double t = yWhole ? x - ia : y - ja;
                            EXPECT_NEAR(t, (levels[k] - a) / (b - a), 1e-4);
                            ++checked;
                        }
                    }
                }
        EXPECT_GT(checked, 10);
    }
}

TEST(KitGeometry, SaddlesHolesAndLines) {
    // One saddle cell: corners 1, 0, 1, 0 (counterclockwise from the lower
    // left), mean 0.5: joined above a level of 0.4, apart above 0.6.
    const std::vector<float> s{1.0f, 0.0f, 0.0f, 1.0f};
    const KitGrid sg{s.data(), 2, 2};
    std::vector<GridPath> out;
    planview::cellRegionAtOrAbove(sg, 1, 1, 0.4, out);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x.size(), 6u);
    out.clear();
    planview::cellRegionAtOrAbove(sg, 1, 1, 0.6, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].x.size(), 3u);

    // Holes: no region and no line enters a cell with a missing corner.
    const auto g = analyticGrid(kN, kN, withHole);
    const KitGrid kg{g.data(), kN, kN};
    auto inHole = [&](double x, double y) {
        const int i = std::min(int(x), kN - 1), j = std::min(int(y), kN - 1);
        return !kg.cellValid(i, j);
    };
    int lines = 0;
    for (double level : {10.0, 40.0, 60.0}) {
        planview::levelLines(kg, level, [&](const GridPath& l) {
            ++lines;
            for (size_t v = 1; v < l.x.size(); ++v)
                EXPECT_FALSE(inHole(0.5 * (l.x[v - 1] + l.x[v]), 0.5 * (l.y[v - 1] + l.y[v])));
        });
    }
    EXPECT_GT(lines, 3);
}

TEST(KitGeometry, KeyLabelsThinEvenly) {
    // 20 labels 40 pixels wide every 15 pixels: every third fits; the last
    // stays and the one before it gives way.
    std::vector<double> xs, widths(20, 40.0);
    for (int i = 0; i < 20; ++i) xs.push_back(100.0 + 15.0 * i);
    const auto chosen = planview::thinnedLabels(xs, widths, 800);
    ASSERT_GE(chosen.size(), 2u);
    EXPECT_EQ(chosen.front(), 0);
    EXPECT_EQ(chosen.back(), 19);
    for (size_t k = 1; k < chosen.size(); ++k)
        EXPECT_GE(xs[size_t(chosen[k])] - xs[size_t(chosen[k - 1])], 40.0 + 4.0);
    // Labels at the window's edges are moved inside.
    std::vector<double> edge{2.0, 797.0}, w2{30.0, 30.0};
    planview::thinnedLabels(edge, w2, 800);
    EXPECT_GE(edge[0] - 15.0, 0.0);
    EXPECT_LE(edge[1] + 15.0, 799.0);
}

// Whole displays through the dispatcher on a 400 x 300 panel whose plan
// window leaves a margin round the grid, saved and read back.
class KitPictures : public test::PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        test::plotWholeGrid(kN, kN);
        // The grid fills the middle two thirds of the window.
        mapsState().planWindow = PlanWindow{-9.0f, -9.0f, 31.0f, 31.0f};
        auto& cs = settingsState().contourColourSettings;
        const RgbColour keys[4] = {{0, 0, 200}, {0, 180, 0}, {220, 200, 0}, {200, 0, 0}};
        for (int k = 0; k < 4; ++k) cs.KeyColourTable[size_t(k)] = keys[k];
        cs.KeyColourCount = 4;
        cs.ContourSchemeName = "NULL";
        auto& st = settingsState().settingsStore;
        st.FillGradientMinColour = {0, 0, 255};
        st.FillGradientMaxColour = {255, 0, 0};
        st.LineGradientMinColour = {0, 0, 255};
        st.LineGradientMaxColour = {255, 0, 0};
    }
    // Draws the field in the mode on an n x n grid (the field's coordinates
    // 1..21 spread over it), saves the picture and loads it back. The plan
    // window puts the grid in the middle two thirds of the window whatever n.
    std::unique_ptr<DrawSurface> picture(double (*f)(double, double), int mode, int n = kN) {
        const double scale = 20.0 / (n - 1);
        h = scale;
        auto g = analyticGrid(
            n, n, [&](double i, double j) { return f(1 + (i - 1) * scale, 1 + (j - 1) * scale); });
        test::plotWholeGrid(n, n);
        const float lo = float(1 - (n - 1) / 2.0), hi = float(lo + 2 * (n - 1));
        mapsState().planWindow = PlanWindow{lo, lo, hi, hi};
        settingsState().contourColourSettings.ContourDisplayMode = mode;
        surface->clear(kCleared);
        graphicsState().plotState.PlotCount = 0;
        DOQCON(g.data(), n, n, 0.0f, 0.0f, Word("MXN "), Word("    "), 1, 'M');
        const auto file = core::mapPathExact("KIT.PNG");
        EXPECT_EQ(surface->save(file), 0);
        auto back =
            std::make_unique<DrawSurface>(surface->width(), surface->height(), platform::rgbColour(1, 2, 3));
        EXPECT_EQ(back->load(file), 0);
        // The map's background, as it shows in the margin left of the grid.
        background = back->pixel(20, surface->height() / 2);
        return back;
    }
    // Grid coordinates (of the field, 1..21) of a pixel centre.
    void gridOf(int px, int py, double& gi, double& gj) const {
        const double ux = (px + 0.5) / surface->width(), uy = (py + 0.5) / surface->height();
        gi = -9.0 + 40.0 * ux;
        gj = -9.0 + 40.0 * uy;
    }
    // Pixels well inside the grid, away from its edge by a pixel.
    template <class Visit>
    void forDataPixels(Visit visit) const {
        for (int py = 0; py < surface->height(); ++py)
            for (int px = 0; px < surface->width(); ++px) {
                double gi = 0, gj = 0;
                gridOf(px, py, gi, gj);
                if (gi > 1.1 && gi < kN - 0.1 && gj > 1.1 && gj < kN - 0.1) visit(px, py, gi, gj);
            }
    }
    Colour background = 0;
    // The hole: the cells with a missing corner, in the field's coordinates
    // (cells of h = 20 / (n - 1)); inside it by a quarter of a cell, and
    // within a fifth of a field unit of it.
    double h = 1.0;
    bool inHole(double gi, double gj) const {
        const double m = 0.75 * h;
        return gi > 4 - m && gi < 6 + m && gj > 14 - m && gj < 16 + m;
    }
    bool nearHole(double gi, double gj) const {
        const double m = h + 0.2;
        return gi > 4 - m && gi < 6 + m && gj > 14 - m && gj < 16 + m;
    }
};

TEST_F(KitPictures, FillsCoverTheDataAreaButTheHoles) {
    // 21 points: cells of 10 pixels, filled as polygons; 201 points: cells
    // of one pixel, filled pixel by pixel.
    for (int n : {kN, 201})
        for (int mode : {4, 5}) {
            for (const Field& fd : kFields) {
                SCOPED_TRACE(std::string(fd.name) + " mode " + std::to_string(mode) + " points " +
                             std::to_string(n));
                const auto pic = picture(fd.f, mode, n);
                int bare = 0, holes = 0, holePixels = 0;
                forDataPixels([&](int px, int py, double gi, double gj) {
                    const bool hole = fd.f == withHole && inHole(gi, gj);
                    const bool edge = fd.f == withHole && nearHole(gi, gj) && !hole;
                    if (edge) return;
                    const bool bg = pic->pixel(px, py) == background;
                    if (hole) {
                        ++holePixels;
                        holes += bg;
                    } else {
                        bare += bg;
                    }
                });
                EXPECT_EQ(bare, 0);
                EXPECT_EQ(holes, holePixels);  // the map shows through the holes
                EXPECT_GT(map.mapRedraws, 0);  // the map drawn again over the fill
            }
        }
}

TEST_F(KitPictures, GradientRampIsMonotoneAndSmooth) {
    const auto pic = picture(rampField, 5);
    const int py = surface->height() / 2;
    int lastRed = -1, lastBlue = 256, compared = 0;
    forDataPixels([&](int px, int y, double, double) {
        if (y != py) return;
        const Colour c = pic->pixel(px, py);
        if (lastRed >= 0) {
            EXPECT_GE(platform::colourRed(c), lastRed) << px;
            EXPECT_LE(platform::colourBlue(c), lastBlue) << px;
            EXPECT_LE(platform::colourRed(c) - lastRed, 4) << px;
            EXPECT_LE(lastBlue - platform::colourBlue(c), 4) << px;
            ++compared;
        }
        lastRed = platform::colourRed(c);
        lastBlue = platform::colourBlue(c);
    });
    EXPECT_GT(compared, 190);  // the grid spans 200 pixels
}

TEST_F(KitPictures, LineAndPatternModesStayOutOfHoles) {
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        const auto pic = picture(withHole, mode);
        int drawnPixels = 0, inHoles = 0;
        forDataPixels([&](int px, int py, double gi, double gj) {
            if (pic->pixel(px, py) == background) return;
            ++drawnPixels;
            if (inHole(gi, gj)) ++inHoles;
        });
        EXPECT_GT(drawnPixels, 100);
        EXPECT_EQ(inHoles, 0);
    }
}

TEST_F(KitPictures, KeyBelowThePlot) {
    surface->clearRecorded();
    picture(paraboloid, 4);
    int labels = 0;
    double plotBottom = 0, x = 0;
    surface->unitsToPixels(0.0, 10.0 / 40.0, x, plotBottom);  // grid row 1
    for (const auto& p : surface->recorded()) {
        if (p.kind != DrawnPrimitive::Text) continue;
        ++labels;
        EXPECT_LT(p.y[0] + 10.0, plotBottom) << p.text;
        EXPECT_GE(p.x[0], 0.0);
        EXPECT_LE(p.x[0], surface->width());
    }
    EXPECT_GE(labels, 2);
}

// Hatch angles are counted anticlockwise from east: 45 degrees rises to the
// right, 135 degrees falls to the right. On a band that covers the surface
// every hatch pixel inside it has its neighbour along the named diagonal.
TEST(KitHatching, LinesFollowTheAngleTheyName) {
    const Colour ink = platform::rgbColour(200, 0, 0);
    const std::vector<float> g(4, 5.0f);
    const KitGrid kg{g.data(), 2, 2};
    struct Case {
        int angle;
        int dx, dy;  // the neighbour along the line, device pixels (y up)
    };
    const Case cases[] = {{1, 1, 1}, {2, 1, -1}, {3, 1, 0}, {4, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        DrawSurface s(48, 48, kCleared);
        planview::paintHatching(s, kg, planview::GridPlacement{0.0, 0.0, 47.0, 47.0}, {0.0},
                                {planview::HatchStyle{1, 5, c.angle}}, ink);
        int on = 0;
        for (int py = 2; py < 46; ++py)
            for (int px = 2; px < 46; ++px) {
                if (s.pixel(px, py) != ink) continue;
                ++on;
                ASSERT_EQ(s.pixel(px + c.dx, py + c.dy), ink) << px << "," << py;
                ASSERT_EQ(s.pixel(px - c.dx, py - c.dy), ink) << px << "," << py;
            }
        EXPECT_GT(on, 100);
    }
}

}  // namespace
}  // namespace kest

// Contour tracer: cell walking on analytic fields whose contours are known,
// and the smoothed, labelled lines it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/log.h"
#include "planview/contour_tracer.h"
#include "planview_support.h"

namespace kest {
namespace {

using test::analyticGrid;

constexpr float kMiss = 9.9E31f;

std::vector<TracedLine> traceAll(const std::vector<float>& g, int nx, int ny, double level) {
    int missing = 0;
    for (float v : g)
        if (v >= 9.8E29f) ++missing;
    std::vector<TracedLine> lines;
    planview::traceContourLevel(g.data(), nx, ny, level, 1e-6, missing,
                                [&](TracedLine& l) { lines.push_back(l); });
    return lines;
}

// Edges the level crosses, counted independently of the tracer (a value
// equal to the level counts as above it).
int crossedEdges(const std::vector<float>& g, int nx, int ny, double L) {
    auto v = [&](int i, int j) { return g[size_t(j - 1) * nx + size_t(i - 1)]; };
    auto cross = [&](float a, float b) { return a < 9.8E29f && b < 9.8E29f && (a < L) != (b < L); };
    int n = 0;
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            if (i < nx && cross(v(i, j), v(i + 1, j))) ++n;
            if (j > 1 && cross(v(i, j), v(i, j - 1))) ++n;
        }
    return n;
}

TEST(CellWalk, ConeGivesClosedCirclesOfTheLevelsRadius) {
    const double cx = 21.3, cy = 20.6;
    const auto g = analyticGrid(41, 41, [&](double i, double j) { return std::hypot(i - cx, j - cy); });
    for (double r : {2.5, 7.5, 12.5, 17.5}) {
        SCOPED_TRACE(r);
        const auto lines = traceAll(g, 41, 41, r);
        ASSERT_EQ(lines.size(), 1u);
        const TracedLine& l = lines[0];
        EXPECT_EQ(l.origin, LineOrigin::Interior);
        // closed: back at its first crossing, every crossing used once
        EXPECT_FLOAT_EQ(l.x.front(), l.x.back());
        EXPECT_FLOAT_EQ(l.y.front(), l.y.back());
        EXPECT_EQ(int(l.x.size()), crossedEdges(g, 41, 41, r) + 1);
        // Linear interpolation along an edge of the cone cuts the circle by
        // less than h^2 / (8 r) of a grid length.
        for (size_t k = 0; k < l.x.size(); ++k) EXPECT_NEAR(std::hypot(l.x[k] - cx, l.y[k] - cy), r, 0.06);
        // neighbouring points are neighbouring crossings: at most a cell apart
        for (size_t k = 1; k < l.x.size(); ++k)
            EXPECT_LE(std::abs(l.x[k] - l.x[k - 1]) + std::abs(l.y[k] - l.y[k - 1]), 2.0f);
    }
}

TEST(CellWalk, PlaneGivesOneStraightLineFromTheFirstBorderCrossing) {
    const auto g = analyticGrid(30, 20, [](double i, double j) { return 2.1 * i + 3.3 * j; });
    for (double L : {20.5, 55.5, 80.5, 120.5}) {
        SCOPED_TRACE(L);
        const auto lines = traceAll(g, 30, 20, L);
        ASSERT_EQ(lines.size(), 1u);
        const TracedLine& l = lines[0];
        EXPECT_EQ(l.origin, LineOrigin::Border);
        EXPECT_EQ(int(l.x.size()), crossedEdges(g, 30, 20, L));
        for (size_t k = 0; k < l.x.size(); ++k) EXPECT_NEAR(2.1 * l.x[k] + 3.3 * l.y[k], L, 1e-4);
        auto onBorder = [](float x, float y) { return x == 1 || x == 30 || y == 1 || y == 20; };
        EXPECT_TRUE(onBorder(l.x.front(), l.y.front()));
        EXPECT_TRUE(onBorder(l.x.back(), l.y.back()));
    }
    // Level 80.5 crosses the top row and the right column: the line starts
    // on the top row (first in the border order).
    const auto l = traceAll(g, 30, 20, 80.5)[0];
    EXPECT_NEAR(l.x.front(), (80.5 - 66.0) / 2.1, 1e-4);
    EXPECT_EQ(l.y.front(), 20.0f);
    EXPECT_EQ(l.x.back(), 30.0f);
    EXPECT_NEAR(l.y.back(), (80.5 - 63.0) / 3.3, 1e-4);
}

// f = (x - 5.5)(y - 5.5): every level is a hyperbola of two branches, each
// inside one quadrant around (5.5, 5.5). The cell in the middle has all four
// edges crossed; the saddle rule must keep each branch in its quadrant.
TEST(CellWalk, SaddleCellsKeepEachHyperbolaBranchApart) {
    const auto g = analyticGrid(10, 10, [](double i, double j) { return (i - 5.5) * (j - 5.5); });
    for (double L : {0.1, -0.1, 2.3, -2.3}) {
        SCOPED_TRACE(L);
        const auto lines = traceAll(g, 10, 10, L);
        ASSERT_EQ(lines.size(), 2u);
        int points = 0;
        for (const TracedLine& l : lines) {
            points += int(l.x.size());
            const bool right = l.x[0] > 5.5f, up = l.y[0] > 5.5f;
            for (size_t k = 0; k < l.x.size(); ++k) {
                EXPECT_NEAR((l.x[k] - 5.5) * (l.y[k] - 5.5), L, 1e-4);
                EXPECT_EQ(l.x[k] > 5.5f, right);
                EXPECT_EQ(l.y[k] > 5.5f, up);
            }
        }
        EXPECT_EQ(points, crossedEdges(g, 10, 10, L));
    }
}

TEST(CellWalk, SaddleRuleOnOneCell) {
    // top-left 1, top-right -1, bottom-left -1, bottom-right 1; centre 0.
    const std::vector<float> g = {-1, 1, 1, -1};  // row 1 (bottom) then row 2 (top)
    // 0.2 lies between the top-left corner and the centre: top joins left.
    // (The two crossings left over are too few for another line.)
    auto lines = traceAll(g, 2, 2, 0.2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].x[0], 1.4, 1e-6);
    EXPECT_EQ(lines[0].y[0], 2.0f);
    EXPECT_EQ(lines[0].x[1], 1.0f);
    EXPECT_NEAR(lines[0].y[1], 1.6, 1e-6);
    // -0.2 does not: top joins right.
    lines = traceAll(g, 2, 2, -0.2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].x[0], 1.6, 1e-6);
    EXPECT_EQ(lines[0].x[1], 2.0f);
    EXPECT_NEAR(lines[0].y[1], 1.6, 1e-6);
}

TEST(CellWalk, LinesStopAtMissingDataAndNeverCrossIt) {
    auto g = analyticGrid(30, 30, [](double i, double j) { return i + 0.5 * j; });
    auto at = [&](int i, int j) -> float& { return g[size_t(j - 1) * 30 + size_t(i - 1)]; };
    auto valid = [&](int i, int j) { return at(i, j) < 9.8E29f; };
    for (int j = 12; j <= 16; ++j)
        for (int i = 12; i <= 16; ++i) at(i, j) = kMiss;
    at(5, 25) = kMiss;  // a single hole too
    for (double L : {10.3, 17.3, 20.3, 25.3}) {
        SCOPED_TRACE(L);
        const auto lines = traceAll(g, 30, 30, L);
        ASSERT_FALSE(lines.empty());
        int points = 0;
        for (const TracedLine& l : lines) {
            points += int(l.x.size());
            for (size_t k = 0; k < l.x.size(); ++k) {
                EXPECT_NEAR(l.x[k] + 0.5 * l.y[k], L, 1e-4);
                // every point lies on an edge between two valid points
                const float x = l.x[k], y = l.y[k];
                if (y == std::floor(y)) {
                    EXPECT_TRUE(valid(int(x), int(y)) && valid(int(x) + 1, int(y)));
                } else {
                    ASSERT_EQ(x, std::floor(x));
                    EXPECT_TRUE(valid(int(x), int(y)) && valid(int(x), int(y) + 1));
                }
            }
            // and no segment passes a cell with more than one missing corner
            for (size_t k = 1; k < l.x.size(); ++k) {
                const int ci = int(std::floor(0.5 * (l.x[k] + l.x[k - 1])));
                const int cj = int(std::floor(0.5 * (l.y[k] + l.y[k - 1])));
                const int missing =
                    !valid(ci, cj) + !valid(ci + 1, cj) + !valid(ci, cj + 1) + !valid(ci + 1, cj + 1);
                EXPECT_LE(missing, 1);
            }
        }
        // every crossing is drawn exactly once
        EXPECT_EQ(points, crossedEdges(g, 30, 30, L));
    }
    // Level 20.3 runs into the block from both sides: two lines.
    EXPECT_EQ(traceAll(g, 30, 30, 20.3).size(), 2u);
}

TEST(CellWalk, ContourBetweenTwoHolesStartsAtAHole) {
    // A valley between two walls of missing data: the level runs from the
    // left wall to the right wall, touching no border.
    auto g = analyticGrid(20, 12, [](double, double j) { return std::abs(j - 6.3); });
    for (int j = 1; j <= 12; ++j) {
        g[size_t(j - 1) * 20 + 2] = kMiss;   // column 3
        g[size_t(j - 1) * 20 + 16] = kMiss;  // column 17
    }
    const auto lines = traceAll(g, 20, 12, 2.5);
    int fromHole = 0;
    for (const auto& l : lines)
        if (l.origin == LineOrigin::Hole && l.x.front() > 3 && l.x.front() < 17) ++fromHole;
    EXPECT_EQ(fromHole, 2);  // the two contours (above and below the valley floor)
}

TEST(CellWalk, LongContoursComeInPiecesOf500Points) {
    const auto g = analyticGrid(700, 3, [](double i, double j) { return j + 1e-5 * i; });
    const auto lines = traceAll(g, 700, 3, 2.5);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].x.size(), 500u);
    EXPECT_EQ(lines[1].x.size(), 201u);
    // the 500th crossing of the first piece is the last of the second
    EXPECT_EQ(lines[0].x.back(), lines[1].x.back());
}

TEST(CellWalk, FewerThanThreeCrossingsDrawNothing) {
    const std::vector<float> g = {0, 0, 1, 0};
    EXPECT_TRUE(traceAll(g, 2, 2, 0.5).empty());
}

TEST(CellWalk, LabelPlaces) {
    struct Case {
        int n;
        long long points;
        int first, second;
    };
    const Case cases[] = {{3, 1000, 2, 0},   {3, 100, 3, 0},    {4, 100, 4, 0},     {10, 1000, 5, 0},
                          {19, 1000, 10, 0}, {20, 1000, 6, 12}, {30, 1000, 10, 20}, {31, 50, 11, 20}};
    for (const Case& c : cases) {
        const LabelPlaces p = planview::labelPlaces(c.n, c.points);
        EXPECT_EQ(p.first, c.first) << c.n;
        EXPECT_EQ(p.second, c.second) << c.n;
    }
}

// Drawing through the pen layer.
class TracerDrawing : public test::PanelTest {
  protected:
    void noLabels() { planviewState().contourControlBlock.TracerInterval = 9.9E31f; }
    void singleLevel(int level) {
        planviewState().contourOverride.Flag = -1;
        planviewState().contourOverride.Level = level;
    }
};

TEST_F(TracerDrawing, OpenLineRunsFromItsFirstToItsLastCrossing) {
    const auto g = analyticGrid(30, 20, [](double i, double j) { return 2.1 * i + 3.3 * j; });
    noLabels();
    singleLevel(80);
    float ci = 0.0f;
    test::plotWholeGrid(30, 20);
    CTOUR(g.data(), 30, 20, ci);
    EXPECT_FALSE(planviewState().contourOverride.on());
    const auto& d = drawn();
    ASSERT_EQ(d.size(), 1u);
    const auto& p = d[0];
    // plot units: the window's first column and row at 0, its last at 1
    const double x0 = ((80.0 - 66.0) / 2.1 - 1) / 29, y1 = ((80.0 - 63.0) / 3.3 - 1) / 19;
    EXPECT_NEAR(p.x.front(), px(x0), 1e-3);
    EXPECT_NEAR(p.y.front(), py(1.0), 1e-3);
    EXPECT_NEAR(p.x.back(), px(1.0), 1e-3);
    EXPECT_NEAR(p.y.back(), py(y1), 1e-3);
    // smoothing a straight line keeps it straight
    for (size_t k = 0; k < p.x.size(); ++k) {
        const double ux = (p.x[k] + 0.5) / 400, uy = (p.y[k] + 0.5) / 300;
        EXPECT_NEAR(2.1 * (1 + 29 * ux) + 3.3 * (1 + 19 * uy), 80.0, 1e-3);
    }
}

TEST_F(TracerDrawing, ClosedRingIsSmoothedShutAndSmallRingsNeedEnoughSubsteps) {
    const auto g = analyticGrid(41, 41, [](double i, double j) { return std::hypot(i - 21.3, j - 20.6); });
    noLabels();
    singleLevel(10);
    float ci = 0.0f;
    test::plotWholeGrid(41, 41);
    CTOUR(g.data(), 41, 41, ci);
    ASSERT_EQ(drawn().size(), 1u);
    const auto& ring = drawn()[0];
    EXPECT_NEAR(ring.x.front(), ring.x.back(), 1e-6);
    EXPECT_NEAR(ring.y.front(), ring.y.back(), 1e-6);
    // the smoothed ring stays near the circle (radius 10 grid lengths = 0.25 of the window)
    for (size_t k = 0; k < ring.x.size(); ++k) {
        const double gx = 1 + 40 * (ring.x[k] + 0.5) / 400, gy = 1 + 40 * (ring.y[k] + 0.5) / 300;
        EXPECT_NEAR(std::hypot(gx - 21.3, gy - 20.6), 10.0, 0.3);
    }
    // A ring of 8 crossings has 16 sub-steps: enough for a window of 5, not of 21.
    surface->clearRecorded();
    noLabels();
    singleLevel(1);
    CTOUR(g.data(), 41, 41, ci);
    EXPECT_EQ(drawn().size(), 1u);
    surface->clearRecorded();
    noLabels();
    singleLevel(1);
    planviewState().contourControlBlock.ContourSmoothing = 10;
    CTOUR(g.data(), 41, 41, ci);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(TracerDrawing, LabelsSitInGapsOfTheirLines) {
    makeSurface(1000, 1000);
    const auto g =
        analyticGrid(41, 41, [](double i, double j) { return 100.0 * std::hypot(i - 21.3, j - 20.6); });
    singleLevel(1000);
    float ci = 0.0f;
    CTOUR(g.data(), 41, 41, ci);
    // The digits of 1000 (each glyph at most 6 x 14 pixels here) and the
    // pieces of the ring between the labels.
    std::vector<const DrawnPrimitive*> ring, digits;
    for (const auto& p : drawn()) {
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (size_t k = 0; k < p.x.size(); ++k) {
            x0 = std::min(x0, p.x[k]);
            x1 = std::max(x1, p.x[k]);
            y0 = std::min(y0, p.y[k]);
            y1 = std::max(y1, p.y[k]);
        }
        (x1 - x0 <= 16 && y1 - y0 <= 16 ? digits : ring).push_back(&p);
    }
    ASSERT_GE(ring.size(), 2u);  // the ring is broken where labels go
    ASSERT_GE(digits.size(), 4u);
    EXPECT_EQ(digits.size() % 4, 0u);  // whole labels of four digits
    for (const auto* d : digits) {
        double nearest = 1e9;
        for (const auto* r : ring) {
            nearest = std::min(nearest, std::hypot(d->x[0] - r->x.front(), d->y[0] - r->y.front()));
            nearest = std::min(nearest, std::hypot(d->x[0] - r->x.back(), d->y[0] - r->y.back()));
        }
        EXPECT_LT(nearest, 70.0);  // inside a gap of the ring
    }
    // Without labels the ring is whole and nothing else is drawn.
    surface->clearRecorded();
    noLabels();
    singleLevel(1000);
    CTOUR(g.data(), 41, 41, ci);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_NEAR(drawn()[0].x.front(), drawn()[0].x.back(), 1e-6);
}

// Many lines close together (a tight gradient, contoured every 20 where the
// field rises 40 to 60 a column: ten pixels or less between lines) and lines that leave
// the plot area: no label may overprint another or stand partly outside the
// plot area, and the digits drawn lie inside the boxes of the labels placed.
TEST_F(TracerDrawing, LabelsNeverOverlapAndStayInsideThePlotArea) {
    makeSurface(1000, 1000);
    const auto g = analyticGrid(41, 41, [](double i, double j) { return 40.0 * i + 10.0 * j + 0.5 * i * j; });
    planviewState().contourControlBlock.MaxContourLevels = 200;  // about 140 levels
    float ci = 20.0f;
    CTOUR(g.data(), 41, 41, ci);
    const auto& labels = planviewState().contourLabels;
    ASSERT_GE(labels.size(), 10u);
    for (size_t a = 0; a < labels.size(); ++a) {
        const LabelBox& A = labels[a];
        EXPECT_GE(A.x0, 0.0);
        EXPECT_GE(A.y0, 0.0);
        EXPECT_LE(A.x1, 1.0);
        EXPECT_LE(A.y1, 1.0);
        for (size_t b = a + 1; b < labels.size(); ++b) {
            const LabelBox& B = labels[b];
            const bool apart = A.x1 <= B.x0 || B.x1 <= A.x0 || A.y1 <= B.y0 || B.y1 <= A.y0;
            EXPECT_TRUE(apart) << "labels " << a << " and " << b;
        }
    }
    // The digit strokes (short pieces off the contour lines) lie in a box.
    int digitStrokes = 0;
    for (const auto& p : drawn()) {
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (size_t k = 0; k < p.x.size(); ++k) {
            x0 = std::min(x0, p.x[k]);
            x1 = std::max(x1, p.x[k]);
            y0 = std::min(y0, p.y[k]);
            y1 = std::max(y1, p.y[k]);
        }
        if (x1 - x0 > 16 || y1 - y0 > 16) continue;
        bool inside = false;
        for (const LabelBox& b : labels)
            inside = inside ||
                     (x0 >= px(b.x0) - 1 && x1 <= px(b.x1) + 1 && y0 >= py(b.y0) - 1 && y1 <= py(b.y1) + 1);
        digitStrokes += inside;
    }
    EXPECT_GE(digitStrokes, int(labels.size()));
}

TEST_F(TracerDrawing, StatisticsAndTheLabelCodeAfterACall) {
    const auto g = analyticGrid(31, 3, [](double i, double) { return 5400 + 10 * (i - 1); });
    auto& ccb = planviewState().contourControlBlock;
    ccb.LabelDigitsCode = 20;
    noLabels();
    float ci = 0.0f;
    test::plotWholeGrid(31, 3);
    CTOUR(g.data(), 31, 3, ci);
    EXPECT_EQ(ccb.GridMinimum, 5400.0f);
    EXPECT_EQ(ccb.GridMaximum, 5700.0f);
    EXPECT_NEAR(ccb.GridMean, 5550.0, 1e-3);
    EXPECT_EQ(ccb.TracerInterval, 40.0f);
    EXPECT_EQ(ccb.LabelDigitsCode, 0);
    // seven vertical lines, one per level
    int lines = 0;
    for (const auto& p : drawn())
        if (std::abs(p.y.front() - p.y.back()) > 100) ++lines;
    EXPECT_EQ(lines, 7);
}

}  // namespace
}  // namespace kest

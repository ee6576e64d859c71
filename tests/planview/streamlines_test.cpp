// Streamlines: seeding, tracing, arrowheads along the lines, stops at
// missing data and near older points, and the settings file with its
// defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "core/log.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "planview/state.h"
#include "planview/streamlines.h"
#include "planview/wind_vectors.h"
#include "planview_support.h"
#include "wind_support.h"

namespace kest {
namespace {

using test::Polyline;

// Arrowheads (three points, two arms of the arrowhead size meeting at the
// tip) and the lines, joined where one piece goes on from the end of the
// last; positions in the 1-based grid coordinates of the tracer.
struct Drawing {
    std::vector<Polyline> lines;
    std::vector<std::pair<double, double>> tips;
};

Drawing split(const std::vector<Polyline>& drawn, double arm) {
    Drawing d;
    for (Polyline p : drawn) {
        for (auto& x : p.x) x += 1.0;
        for (auto& y : p.y) y += 1.0;
        if (p.size() == 3 && std::fabs(std::hypot(p.x[0] - p.x[1], p.y[0] - p.y[1]) - arm) < 1e-3 &&
            std::fabs(std::hypot(p.x[2] - p.x[1], p.y[2] - p.y[1]) - arm) < 1e-3) {
            d.tips.push_back({p.x[1], p.y[1]});
            continue;
        }
        if (!d.lines.empty()) {
            auto& last = d.lines.back();
            // The backward half of a line starts at its seed, as the forward
            // half did: it is put in front, reversed.
            if (std::fabs(last.x.front() - p.x[0]) < 1e-4 && std::fabs(last.y.front() - p.y[0]) < 1e-4) {
                last.x.insert(last.x.begin(), p.x.rbegin(), p.x.rend() - 1);
                last.y.insert(last.y.begin(), p.y.rbegin(), p.y.rend() - 1);
                continue;
            }
            if (std::fabs(last.x.back() - p.x[0]) < 1e-4 && std::fabs(last.y.back() - p.y[0]) < 1e-4) {
                last.x.insert(last.x.end(), p.x.begin() + 1, p.x.end());
                last.y.insert(last.y.end(), p.y.begin() + 1, p.y.end());
                continue;
            }
        }
        d.lines.push_back(p);
    }
    return d;
}

class Streamlines : public test::PanelTest {
  protected:
    static constexpr int kNx = 20, kNy = 9;
    void SetUp() override {
        PanelTest::SetUp();
        makeSurface(1000, 1000);
        graphicsState().plotState.VectorDisplayMode = 2;
    }
    Drawing draw(std::vector<float> u, std::vector<float> v, int nx, int ny, double arm = 0.25) {
        test::plotWholeGrid(nx, ny);
        SETCOLR(1);
        STRMLN(u.data(), v.data(), nx, ny);
        return split(test::drawnInGrid(*surface, nx, ny), arm);
    }
    static std::vector<float> uniform(int nx, int ny, float value) {
        return std::vector<float>(size_t(nx * ny), value);
    }
};

// A flow along the rows: a line in every second row (the next row lies
// within the seed separation of the line's points), each across the grid.
// The first line has an arrowhead at its start and then one every 4
// columns (the box blocks round(2 x 1.5) = 3 columns each side).
TEST_F(Streamlines, UniformFlowAlongTheRows) {
    test::installShipped("USER/STREAMLN.DAT");
    const Drawing d = draw(uniform(kNx, kNy, 10.0f), uniform(kNx, kNy, 0.0f), kNx, kNy);
    std::vector<double> rows;
    for (const auto& l : d.lines) {
        ASSERT_GE(l.size(), 2u);
        const auto [lo, hi] = std::minmax_element(l.y.begin(), l.y.end());
        EXPECT_NEAR(*lo, *hi, 1e-4) << "a line along a row";
        rows.push_back(l.y[0]);
        EXPECT_LT(l.x.front(), 1.0);
        EXPECT_GE(l.x.back(), double(kNx));
    }
    EXPECT_EQ(rows, (std::vector<double>{1.5, 3.5, 5.5, 7.5}));
    // On the first line, from its seed on (the backward half stops at the
    // west edge with an arrowhead of its own): one at the start, the next
    // where the line leaves the box (4.5 columns on), then every 4 columns,
    // and one where the line leaves the grid.
    std::vector<double> first;
    for (const auto& t : d.tips)
        if (std::fabs(t.second - 1.5) < 1e-4 && t.first > 1.5) first.push_back(t.first);
    std::sort(first.begin(), first.end());
    // Tips stand 0.1624 (0.649519 x 0.25) ahead of the position.
    ASSERT_EQ(first.size(), 6u);
    EXPECT_NEAR(first[0], 1.5 + 0.1624, 1e-3);
    EXPECT_NEAR(first[1] - first[0], 4.5, 0.34);
    for (size_t k = 2; k + 1 < first.size(); ++k) EXPECT_NEAR(first[k] - first[k - 1], 4.0, 0.34) << k;
    EXPECT_GE(first.back() - 0.1624, double(kNx));
    // Every arrowhead points downstream: its tip is the point furthest east.
    for (const auto& t : d.tips) EXPECT_GT(t.first, 1.0);
}

// A missing point: the line coming along the row stops where it enters a
// cell with that corner, with an arrowhead; no line crosses the cells
// around it. The grid's own missing value is missing too, and its square
// does not overflow.
TEST_F(Streamlines, MissingCornerStopsTheLineWithAnArrowhead) {
    test::installShipped("USER/STREAMLN.DAT");
    for (float missing : {-9999.0f, 9.9E31f}) {
        surface->clearRecorded();
        auto u = uniform(kNx, kNy, 10.0f), v = uniform(kNx, kNy, 0.0f);
        u[size_t((2 - 1) * kNx + 10 - 1)] = missing;  // point (10, 2)
        const Drawing d = draw(u, v, kNx, kNy);
        ASSERT_FALSE(d.lines.empty());
        const Polyline& l = d.lines.front();
        EXPECT_NEAR(l.y.back(), 1.5, 1e-4) << missing;
        EXPECT_GE(l.x.back(), 9.0) << missing;
        EXPECT_LT(l.x.back(), 9.34) << missing;
        bool arrowAtEnd = false;
        for (const auto& t : d.tips)
            arrowAtEnd |=
                std::fabs(t.first - (l.x.back() + 0.1624)) < 1e-3 && std::fabs(t.second - 1.5) < 1e-4;
        EXPECT_TRUE(arrowAtEnd) << missing;
        for (const auto& line : d.lines)
            for (size_t k = 0; k < line.size(); ++k) {
                ASSERT_TRUE(std::isfinite(line.x[k]) && std::isfinite(line.y[k]));
                // A line stops one step into a cell with the missing corner.
                EXPECT_FALSE(std::fabs(line.x[k] - 10.0) < 0.75 && std::fabs(line.y[k] - 2.0) < 0.75)
                    << missing << " at " << line.x[k] << " " << line.y[k];
            }
    }
}

// Solid rotation about the centre of a 21 x 21 grid: every line that
// closes comes back to its own older points and stops there, instead of
// going round again.
TEST_F(Streamlines, ClosedCirculationStopsNearItsOwnOlderPoints) {
    test::installShipped("USER/STREAMLN.DAT");
    const int n = 21;
    const double c = 11.0;
    auto u = test::analyticGrid(n, n, [&](double, double j) { return -(j - c); });
    auto v = test::analyticGrid(n, n, [&](double i, double) { return i - c; });
    const Drawing d = draw(u, v, n, n);
    int closed = 0;
    for (const auto& l : d.lines) {
        // The angle swept about the centre.
        double swept = 0;
        for (size_t k = 1; k < l.size(); ++k) {
            const double a0 = std::atan2(l.y[k - 1] - c, l.x[k - 1] - c);
            const double a1 = std::atan2(l.y[k] - c, l.x[k] - c);
            double da = a1 - a0;
            if (da > M_PI) da -= 2 * M_PI;
            if (da < -M_PI) da += 2 * M_PI;
            swept += da;
        }
        double nearest = 1e9;
        for (size_t k = 0; k < l.size(); ++k) nearest = std::min(nearest, std::hypot(l.x[k] - c, l.y[k] - c));
        // Round once, and on by no more than its last few protected cells
        // (the innermost rings, a few steps round, aside).
        if (nearest > 2.0) {
            EXPECT_LT(std::fabs(swept), 2 * M_PI + 1.5) << "a line goes round more than once";
        }
        if (std::fabs(swept) > 1.5 * M_PI) ++closed;
    }
    EXPECT_GE(closed, 3);
}

// A first settings line of 2.0: the lines stand three rows apart (the next
// seeds lie within 2 of the line), and the arrowheads of the first line
// every 7 columns (the box is round(2 x 2.0 x 1.5) = 6 columns each side).
TEST_F(Streamlines, SeedSeparationFromTheSettingsFile) {
    test::writeText("USER/STREAMLN.DAT", "2.0\n1.5\n0.5\n0.67\n0.33\n0.25\n");
    const int nx = 40;
    const Drawing d = draw(uniform(nx, kNy, 10.0f), uniform(nx, kNy, 0.0f), nx, kNy);
    std::vector<double> rows;
    for (const auto& l : d.lines) rows.push_back(l.y[0]);
    EXPECT_EQ(rows, (std::vector<double>{1.5, 4.5, 7.5}));
    std::vector<double> first;
    for (const auto& t : d.tips)
        if (std::fabs(t.second - 1.5) < 1e-4 && t.first > 1.5) first.push_back(t.first);
    std::sort(first.begin(), first.end());
    ASSERT_GE(first.size(), 5u);
    EXPECT_NEAR(first[1] - first[0], 7.5, 0.34);
    for (size_t k = 2; k + 1 < first.size(); ++k) EXPECT_NEAR(first[k] - first[k - 1], 7.0, 0.34) << k;
}

TEST(StreamlineSettings, MissingFileUsesTheDefaultsAndSaysSo) {
    StreamlineWorkArea w;
    w.SeedSeparation = 9.0f;
    EXPECT_FALSE(planview::readStreamlineSettings(w));
    EXPECT_EQ(w.SeedSeparation, 1.0f);
    EXPECT_EQ(w.ArrowSpacing, 1.5f);
    EXPECT_EQ(w.LineSeparation, 0.5f);
    EXPECT_EQ(w.StallDistance, 0.67f);
    EXPECT_EQ(w.StepLength, 0.33f);
    EXPECT_EQ(w.ArrowSize, 0.25f);
    const std::string log = core::logContents();
    EXPECT_NE(log.find("UNABLE TO OPEN STREAMLN.DAT...USING DEFAULT SETTINGS"), std::string::npos);
    // The message box, answered by its default where nobody can answer: a
    // warning, as the streamlines are drawn with the default settings.
    EXPECT_NE(log.find("MESSAGE BOX (Warning): UNABLE TO OPEN STREAMLN.DAT"), std::string::npos) << log;
}

// Each setting from columns 1-4 of its line; a line that does not read as a
// number, or one the file lacks, keeps its default and is logged.
TEST(StreamlineSettings, UnreadableOrMissingLinesKeepTheirDefaults) {
    struct Case {
        std::string file;
        std::array<float, 6> expected;
        int logged;
    };
    const Case cases[] = {
        {"1.0\n1.5\n0.5\n0.67\n0.33\n0.25\n", {1.0f, 1.5f, 0.5f, 0.67f, 0.33f, 0.25f}, 0},
        {"2.0 seed\n3   \n0.4\n0.9\n0.2\n0.5\n", {2.0f, 3.0f, 0.4f, 0.9f, 0.2f, 0.5f}, 0},
        {"2.0\nxx\n", {2.0f, 1.5f, 0.5f, 0.67f, 0.33f, 0.25f}, 5},
        {"\n0.75\n", {1.0f, 0.75f, 0.5f, 0.67f, 0.33f, 0.25f}, 5},
    };
    for (const auto& c : cases) {
        test::writeText("USER/STREAMLN.DAT", c.file);
        const size_t before = core::logContents().size();
        StreamlineWorkArea w;
        EXPECT_TRUE(planview::readStreamlineSettings(w));
        const std::array<float, 6> got = {w.SeedSeparation, w.ArrowSpacing, w.LineSeparation,
                                          w.StallDistance,  w.StepLength,   w.ArrowSize};
        EXPECT_EQ(got, c.expected) << c.file;
        const std::string added = core::logContents().substr(before);
        int lines = 0;
        for (size_t at = 0; (at = added.find("STRMLN: STREAMLN.DAT", at)) != std::string::npos; ++at) ++lines;
        EXPECT_EQ(lines, c.logged) << c.file << added;
    }
}

// Through the vector display: the streamline mode hands the pair over, and
// the shipped settings file reads as its six defaults.
TEST_F(Streamlines, ShippedSettingsAreTheDefaults) {
    test::installShipped("USER/STREAMLN.DAT");
    StreamlineWorkArea w;
    w.StepLength = 0.0f;
    EXPECT_TRUE(planview::readStreamlineSettings(w));
    EXPECT_EQ(w.StepLength, 0.33f);
    EXPECT_EQ(w.StallDistance, 0.67f);
    test::plotWholeGrid(kNx, kNy);
    auto u = uniform(kNx, kNy, 10.0f), v = uniform(kNx, kNy, 0.0f);
    SETCOLR(1);
    ARROW(u.data(), v.data(), kNx, kNy, 0.0f);
    const Drawing d = split(test::drawnInGrid(*surface, kNx, kNy), 0.25);
    EXPECT_EQ(d.lines.size(), 4u);
}

}  // namespace
}  // namespace kest

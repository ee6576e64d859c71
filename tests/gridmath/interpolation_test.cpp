// Vertical interpolation of a column profile and the neighbour alignment
// measure, on profiles and winds worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "gridmath/neighbour_alignment.h"
#include "gridmath/vertical_interpolation.h"

namespace kest {
namespace {

TEST(Linint, BracketingPairAndEndSlopes) {
    // One column: pressure 1000, 850, 700, 500 holding 10, 20, 40, 80.
    //  800: pair 850/700, slope 20 / -150: 20 + (-50)(-0.13333) = 26.6667
    // 1050: below the bottom, pair 1000/850: 10 + 50 (10 / -150) = 6.6667
    //  400: above the top, pair 700/500: 40 + (-300)(40 / -200) = 100
    //  850: on a level: 20
    const std::vector<float> p{1000, 850, 700, 500}, f{10, 20, 40, 80}, x{800, 1050, 400, 850};
    std::vector<float> slope(4), out(4, -1.0f);
    int32_t status = -1;
    LININT(p.data(), f.data(), slope.data(), 1, 1, 4, out.data(), 4, x.data(), status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(out[0], 26.6667f, 1e-3);
    EXPECT_NEAR(out[1], 6.6667f, 1e-3);
    EXPECT_NEAR(out[2], 100.0f, 1e-3);
    EXPECT_NEAR(out[3], 20.0f, 1e-4);
    EXPECT_FLOAT_EQ(slope[3], slope[2]);  // the top repeats the slope below it
}

TEST(Linint, MissingInputsStayMissingAndTooManyLevelsAreRefused) {
    // Two points; the second has a missing value at 700.
    const std::vector<float> p{1000, 1000, 850, 850, 700, 700}, f{10, 10, 20, 20, 40, 9.9e31f}, x{800, 900};
    std::vector<float> slope(6), out(4, -1.0f);
    int32_t status = -1;
    LININT(p.data(), f.data(), slope.data(), 2, 1, 3, out.data(), 2, x.data(), status);
    EXPECT_NEAR(out[0], 26.6667f, 1e-3);
    EXPECT_EQ(out[1], kMissing);  // 800 lies in the pair with the missing value
    EXPECT_NEAR(out[2], 16.6667f, 1e-3);
    EXPECT_NEAR(out[3], 16.6667f, 1e-3);  // 900 does not

    for (int32_t nk : {1, 51}) {
        std::vector<float> c(static_cast<size_t>(nk)), v = c, s = c, o(1, -1.0f);
        for (int k = 0; k < nk; ++k) c[size_t(k)] = 1000.0f - 10.0f * float(k);
        const float at = 995.0f;
        LININT(c.data(), v.data(), s.data(), 1, 1, nk, o.data(), 1, &at, status);
        EXPECT_EQ(status, 1) << nk;
        EXPECT_EQ(o[0], -1.0f) << nk;
    }
}

TEST(G2g17, LargestAlignmentWithTheNeighbours) {
    // Uniform (3, 4): every neighbour gives 25, root 5. One neighbour of
    // (2, 2) holds (6, 8): 50, root 7.0711. A missing centre gives 1e37;
    // the border holds 1e37, never what was there before.
    const int nx = 4, ny = 4;
    Grid u(16, 3.0f), v(16, 4.0f), out(16, -2.0f);
    core::at(u, nx, 1, 1) = 6.0f;
    core::at(v, nx, 1, 1) = 8.0f;
    core::at(u, nx, 3, 3) = 9.9e31f;
    G2G17(u.data(), v.data(), nx, ny, out.data());
    EXPECT_NEAR(core::at(out, nx, 2, 2), std::sqrt(50.0f), 1e-5);
    EXPECT_FLOAT_EQ(core::at(out, nx, 3, 2), 5.0f);
    EXPECT_FLOAT_EQ(core::at(out, nx, 2, 3), 5.0f);  // its missing neighbour (3, 3) is passed over
    EXPECT_EQ(core::at(out, nx, 3, 3), 1.0e37f);
    EXPECT_EQ(core::at(out, nx, 1, 1), 1.0e37f);
    EXPECT_EQ(core::at(out, nx, 4, 4), 1.0e37f);
}

TEST(G2g17, PointLinesOnlyUnderTheTraceSwitch) {
    const int n = 12;
    Grid u(size_t(n * n), 1.0f), v(size_t(n * n), 0.0f), out(size_t(n * n), 0.0f);
    auto count = [](const std::string& text) {
        size_t c = 0;
        for (size_t p = text.find("G2G: U/V = "); p != std::string::npos; p = text.find("G2G: U/V = ", p + 1))
            ++c;
        return c;
    };
    const size_t before = core::logContents().size();
    G2G17(u.data(), v.data(), n, n, out.data());
    const std::string quiet = core::logContents().substr(before);
    EXPECT_EQ(count(quiet), 0u);
    EXPECT_NE(quiet.find("G2G: UDX = "), std::string::npos);
    EXPECT_NE(quiet.find("G2G: VDY = "), std::string::npos);
    EXPECT_NE(quiet.find("G2G: SCALAR = "), std::string::npos);

    core::setTraceFlag(1);
    const size_t mark = core::logContents().size();
    G2G17(u.data(), v.data(), n, n, out.data());
    core::setTraceFlag(0);
    EXPECT_EQ(count(core::logContents().substr(mark)), size_t((n - 2) * (n - 2)));
}

}  // namespace
}  // namespace kest

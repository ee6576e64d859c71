// The standard grid table: its telling rows, the rows with per-row point
// counts, unknown numbers, and the published geometry of its grids.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "maps/map_fixtures.h"
#include "maps/projections.h"
#include "maps/standard_grids.h"

namespace kest {
namespace {

std::array<int32_t, 100> grid(int n, int32_t& err) {
    std::array<int32_t, 100> w;
    w.fill(-1);
    W3FI71(n, w, err);
    return w;
}

TEST(StandardGrids, TellingRows) {
    const std::vector<std::pair<int, std::vector<int32_t>>> rows = {
        {1, {1, 73, 23, -48090, 0, 128, 48090, 0, 513669, 513669, 22500, 64}},
        {2, {0, 144, 73, 90000, 0, 128, -90000, -2500, 2500, 2500, 0}},
        {3, {0, 360, 181, 90000, 0, 128, -90000, -1000, 1000, 1000, 0}},
        {5, {5, 53, 57, 7647, -133443, 8, -105000, 190500, 190500, 0, 64}},
        {98, {4, 192, 94, 88542, 0, 128, -88542, -1875, 47, 1875, 0}},
        {190, {203, 92, 141, 182, -149887, 136, 52000, -111000, 577, 538, 64}},
        {211, {3, 93, 65, 12190, -133459, 8, -95000, 81271, 81271, 0, 64, 25000, 25000}},
        {212, {3, 185, 129, 12190, -133459, 8, -95000, 40635, 40635, 0, 64, 25000, 25000}},
    };
    for (const auto& [n, expect] : rows) {
        SCOPED_TRACE("grid " + std::to_string(n));
        int32_t err = 5;
        auto w = grid(n, err);
        EXPECT_EQ(err, 0);
        for (size_t k = 0; k < expect.size(); ++k) EXPECT_EQ(w[k], expect[k]) << "word " << k + 1;
        // The rest of words 1 to 18 is zero; the words after the row keep
        // what they held.
        for (size_t k = expect.size(); k < 18; ++k) EXPECT_EQ(w[k], 0) << "word " << k + 1;
        EXPECT_EQ(w[18], -1);
    }
}

TEST(StandardGrids, EveryListedNumberIsKnownWithItsType) {
    const std::vector<std::pair<int32_t, std::vector<int>>> byType = {
        {0, {2,   3,   4,   21,  22,  23,  24,  25,  26,  29,  30,  33,  34,  37,  38,
             39,  40,  41,  42,  43,  44,  45,  61,  62,  63,  64,  85,  86,  228, 229,
             230, 231, 232, 233, 234, 235, 238, 239, 243, 244, 248, 250, 251, 253}},
        {1, {1, 8, 53, 204, 208, 210, 225}},
        {3, {206, 209, 211, 212, 215, 218, 221, 222, 226, 227, 236, 237, 241, 245, 246, 247, 252}},
        {4, {98, 126, 170}},
        {5, {5,   6,   27,  28,  55,  56,  87,  100, 101, 103, 104, 105, 106, 107, 201,
             202, 203, 205, 207, 213, 214, 216, 217, 219, 220, 223, 224, 240, 242, 249}},
        {201, {90, 92, 94, 96, 196}},
        {202, {91, 93, 95, 97}},
        {203, {190, 192}},
    };
    int count = 0;
    for (const auto& [type, numbers] : byType) {
        for (int n : numbers) {
            int32_t err = 5;
            auto w = grid(n, err);
            EXPECT_EQ(err, 0) << n;
            EXPECT_EQ(w[0], type) << n;
            ++count;
        }
    }
    EXPECT_EQ(count, 112);
}

TEST(StandardGrids, RowsWithPointCountsPerRow) {
    int32_t err = 5;
    auto w = grid(21, err);
    EXPECT_EQ(err, 0);
    for (int k = 17; k <= 52; ++k) EXPECT_EQ(w[size_t(k - 1)], 37) << k;
    EXPECT_EQ(w[52], 1);  // element 53: the pole row, last
    EXPECT_EQ(w[53], 0);
    EXPECT_EQ(w[54], 0);
    EXPECT_EQ(w[55], -1);  // element 56 is beyond the row and the cleared range

    // The pole row comes first on the southern grids.
    w = grid(26, err);
    EXPECT_EQ(w[16], 1);
    for (int k = 18; k <= 35; ++k) EXPECT_EQ(w[size_t(k - 1)], 72) << k;
    EXPECT_EQ(w[36], 0);
    w = grid(63, err);
    EXPECT_EQ(w[16], 1);
    EXPECT_EQ(w[61], 91);

    // The thinned octants: 73 points at the equator, 2 next to the pole,
    // never more towards the pole.
    for (int n : {37, 41}) {
        w = grid(n, err);
        std::vector<int32_t> rows(w.begin() + 16, w.begin() + 89);
        if (n == 41) std::reverse(rows.begin(), rows.end());
        EXPECT_EQ(rows.front(), 73) << n;
        EXPECT_EQ(rows.back(), 2) << n;
        for (size_t k = 1; k < rows.size(); ++k) EXPECT_LE(rows[k], rows[k - 1]) << n << " row " << k;
        EXPECT_EQ(w[89], 0);
        EXPECT_EQ(w[90], 0);
    }
}

TEST(StandardGrids, UnknownNumbers) {
    for (int n : {7, 0, 254}) {
        int32_t err = 0;
        std::array<int32_t, 100> w;
        w.fill(0);
        W3FI71(21, w, err);  // row counts beyond word 18
        w[3] = 77;
        W3FI71(n, w, err);
        EXPECT_EQ(err, 1) << n;
        for (int k = 0; k < 18; ++k) EXPECT_EQ(w[size_t(k)], 0) << n << " word " << k + 1;
        EXPECT_EQ(w[16 + 20], 37) << "row counts of the previous grid survive";
        EXPECT_EQ(w[52], 1);
    }
}

// Latitude/longitude and Mercator rows: the last point follows from the
// first, the increments and the point counts.
TEST(StandardGrids, RegularRowsAreSelfConsistent) {
    const double kRad = M_PI / 180.0;
    for (int n : {2,   3,   4,   29,  30,  33,  34,  45,  85,  86,  228, 229, 230,
                  231, 232, 233, 234, 235, 238, 239, 243, 244, 248, 250, 251, 253}) {
        SCOPED_TRACE("grid " + std::to_string(n));
        int32_t err = 0;
        auto w = grid(n, err);
        double span = std::fmod(w[7] - w[4] + 720000.0, 360000.0);
        if (span == 0.0) span = 360000.0;  // a whole circle, the first column repeated
        EXPECT_NEAR(span, double(w[1] - 1) * w[8], 1.0);
        EXPECT_NEAR(std::fabs(w[6] - w[3]), double(w[2] - 1) * w[9], 1.0);
        EXPECT_EQ(w[10], w[3] > w[6] ? 0 : 64) << "scanning mode follows the row order";
    }
    for (int n : {1, 8, 53, 204, 208, 210, 225}) {
        SCOPED_TRACE("grid " + std::to_string(n));
        int32_t err = 0;
        auto w = grid(n, err);
        double dlon = (std::fmod(w[7] / 1000.0 - w[4] / 1000.0 + 3599.0, 360.0) + 1.0) / (w[1] - 1);
        double k = test::kEarthM * std::cos(w[10] / 1000.0 * kRad);
        EXPECT_NEAR(w[8], k * dlon * kRad, 3.0) << "DX at the cut latitude (whole metres)";
        auto y = [](double lat) { return std::log(std::tan((45.0 + lat / 2.0) * M_PI / 180.0)); };
        EXPECT_NEAR((y(w[6] / 1000.0) - y(w[3] / 1000.0)) * k, double(w[2] - 1) * w[9], 2e-4 * w[2] * w[9]);
    }
}

// The grids the tests use lie where they are published: the first point is
// grid point (1, 1), and the corners of the Lambert grids 211 and 212 are
// those of the published grid.
TEST(StandardGrids, PublishedCornerPoints) {
    struct Corner {
        int grid;
        float i, j, lat, lonWest;
    };
    const std::vector<Corner> corners = {
        {211, 1, 1, 12.190f, 133.459f},   {211, 93, 1, 14.335f, 65.091f},    {211, 1, 65, 54.536f, 152.856f},
        {211, 93, 65, 57.290f, 49.385f},  {212, 185, 129, 57.290f, 49.385f}, {212, 1, 1, 12.190f, 133.459f},
        {104, 1, 1, -0.268f, 139.475f},   {5, 1, 1, 7.647f, 133.443f},       {27, 1, 1, -20.826f, 125.0f},
        {213, 1, 1, 7.838f, 141.028f},    {218, 1, 1, 12.190f, 133.459f},    {221, 1, 1, 1.0f, 145.5f},
        {1, 1, 1, -48.090f, 0.0f},        {1, 37, 1, -48.090f, 180.0f},      {204, 1, 1, -25.0f, -110.0f},
        {204, 93, 68, 60.644f, 109.129f}, {208, 29, 27, 28.092f, 145.878f},  {3, 1, 1, -90.0f, 0.0f},
        {3, 360, 181, 90.0f, -359.0f},    {234, 133, 121, 45.0f, 65.0f},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE("grid " + std::to_string(c.grid) + " point " + std::to_string(c.i) + "," +
                     std::to_string(c.j));
        test::useStandardGrid(c.grid);
        float lat = 0, lon = 0;
        test::gridToEarth(c.i, c.j, lat, lon);
        EXPECT_NEAR(lat, c.lat, 2e-3);
        EXPECT_NEAR(test::lonDiff(lon, c.lonWest), 0.0, 2e-3);
        float xi = 0, yj = 0;
        test::earthToGrid(c.lat, c.lonWest, xi, yj);
        EXPECT_NEAR(xi, c.i, 0.01);
        EXPECT_NEAR(yj, c.j, 0.01);
    }
}

}  // namespace
}  // namespace kest

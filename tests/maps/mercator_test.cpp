// The Mercator kernel keeps points where they are: a round trip from the grid
// to the earth and back returns every corner, and points half the grid's
// length outside each edge, to the same column and row (no jump across the
// date line or to the far edge of the grid).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>

#include "maps/projections.h"

namespace kest {
namespace {

// NCEP grid 208 (Hawaii, Mercator 29 x 27, 80 km true at 20N) in the layout
// the kernel reads: first point 9.343N 167.315W, last point 28.092N 145.878W.
std::array<int32_t, 100> grid208() {
    std::array<int32_t, 100> gds{};
    const int32_t words[] = {1, 29, 27, 9343, -167315, 128, 28092, -145878, 20000, 0, 64, 80000, 80000};
    for (size_t k = 0; k < std::size(words); ++k) gds[k] = words[k];
    return gds;
}

TEST(Mercator, GridToEarthToGridKeepsCornersAndPointsOutsideEachEdge) {
    const auto gds = grid208();
    const float nx = float(gds[1]), ny = float(gds[2]);  // 29 x 27
    const float midX = (1 + nx) / 2, midY = (1 + ny) / 2;
    const float halfX = (nx - 1) / 2, halfY = (ny - 1) / 2;
    struct Case {
        const char* what;
        float x, y;
    };
    const Case cases[] = {
        {"south-west corner", 1, 1},
        {"south-east corner", nx, 1},
        {"north-west corner", 1, ny},
        {"north-east corner", nx, ny},
        {"half a grid west", 1 - halfX, midY},
        {"half a grid east", nx + halfX, midY},
        {"half a grid south", midX, 1 - halfY},
        {"half a grid north", midX, ny + halfY},
        {"a column west of the grid", 0, midY},
    };
    for (const auto& c : cases) {
        float x = c.x, y = c.y, lat = 0, lon = 0;
        GDSWIZ01(gds, 1, x, y, lat, lon);
        float x2 = 0, y2 = 0;
        GDSWIZ01(gds, -1, x2, y2, lat, lon);
        EXPECT_NEAR(x2, c.x, 1e-3) << c.what;
        EXPECT_NEAR(y2, c.y, 1e-3) << c.what;
    }
}

TEST(Mercator, PointOneDegreeWestOfTheGridLiesWestOfTheFirstColumn) {
    const auto gds = grid208();
    // Grid 208 starts at 167.315 W; its columns are (145.878 - 167.315 + 360
    // mod 360) / 28 = 0.7656 degrees apart, so a point one degree further west
    // lies 1 / 0.7656 = 1.306 columns west of column 1.
    const double dlon = (167.315 - 145.878) / 28.0;
    float x = 0, y = 0, lat = 20.0f, lon = 168.315f;  // west-positive
    GDSWIZ01(gds, -1, x, y, lat, lon);
    EXPECT_NEAR(x, 1.0 - 1.0 / dlon, 2e-3);
}

}  // namespace
}  // namespace kest

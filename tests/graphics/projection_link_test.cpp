// Latitude/longitude points of the kernel land where the plan view puts the
// grid point at that latitude and longitude.
#include <gtest/gtest.h>

#include <cmath>

#include "app/state.h"
#include "common/test_support.h"
#include "graphics/application.h"
#include "graphics/earth_geometry.h"
#include "graphics/state.h"
#include "griddata/grid_open.h"
#include "griddata/state.h"
#include "maps/grid_to_plot.h"
#include "planview/state.h"
#include "platform/draw_surface.h"

namespace kest {
namespace {

TEST(ProjectionLink, PointsOfTheSampleGridLandOnTheirGridPoints) {
    for (const char* f : {"DATA/MAPTYPE.DAT", "GRIB/GRID.DAT", "DATA/WORLD.MAP", "SAMPLE.QAV"})
        test::installShipped(f);
    DrawSurface s(720, 370);
    s.setUnits(0.0, 0.0, 1.0, 1.0);
    platform::setCurrentSurface(&s);
    griddataState().openFileChoice.SelectedFileName = "SAMPLE.QAV";
    int32_t nx = 0, ny = 0;
    ASSERT_EQ(GRDOPN(true, nx, ny), 0);
    platform::setCurrentSurface(&s);  // the open selects the (absent) panel of the window
    const auto& ps = graphicsState().plotState;
    ASSERT_GT(ps.IXEST, ps.IXWST);

    // The sample's grid: column 1 at 0 E, row 1 at 90 S, 5 degrees apart.
    // Longitudes of the kernel are west-positive.
    struct Case {
        float lat, westLon;
        int column, row;
    } const cases[] = {{40.0f, 100.0f, 53, 27}, {0.0f, 0.0f, 1, 19}, {-30.0f, -150.0f, 31, 13}};
    for (const auto& c : cases) {
        float x = 0, y = 0;
        graphicsState().memory.plotOriginColumn = 0;
        graphicsState().memory.plotOriginRow = 0;
        graphics::earthGeometry().earthToDevice(1, &c.lat, &c.westLon, &x, &y, true);
        float gx = float(c.column - ps.IXWST), gy = float(c.row - ps.IYSTH);
        CTRANS(&gx, &gy, 1, ps.IXEST - ps.IXWST + 1, ps.IYNTH - ps.IYSTH + 1);
        double px = 0, py = 0;
        s.unitsToPixels(gx, gy, px, py);
        EXPECT_NEAR(x, px, 1.0) << c.lat << " " << c.westLon;
        EXPECT_NEAR(y, py, 1.0) << c.lat << " " << c.westLon;
    }
    platform::setCurrentSurface(nullptr);
}

}  // namespace
}  // namespace kest

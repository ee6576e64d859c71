// Pictures of the shipped world map background: the bundled sample's 72 x 37
// latitude/longitude grid and the polar stereographic standard grid 27, each
// for the whole grid and for a regional area, drawn from the segment caches
// with the shipped colours and saved as PNG (in the test's folder, and in the
// folder named by KEST_PICTURE_OUT when that is set, for looking at them).
// Map points of the file must come out dark on the picture where the grid
// puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/state.h"
#include "griddata/grid_open.h"
#include "griddata/state.h"
#include "map_background_support.h"
#include "maps/plan_area.h"
#include "maps/world_map_file.h"
#include "platform/draw_surface.h"
#include "settings/colour_table.h"
#include "settings/settings_loader.h"

namespace kest {
namespace {

LineStyle styleOfPattern(int pattern) {
    switch (pattern) {
        case 1:
            return LineStyle::Dashed;
        case 2:
            return LineStyle::Dotted;
        case 3:
            return LineStyle::LongDash;
        case 4:
            return LineStyle::DashDot;
        default:
            return LineStyle::Solid;
    }
}

class MapPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* f : {"USER/KESTCFG.DAT", "USER/KESTCONTFILLDEF.DAT", "DATA/WORLD.MAP"})
            test::installShipped(f);
        ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
        LOADCOLOR();
    }

    // Draws the caches as the background picture is drawn: outlines, then
    // the net, each in its colour and line pattern.
    DrawSurface render() {
        const auto& t = settingsState().colourTable;
        DrawSurface s(1000, 700);
        s.setUnits(0, 0, 1, 1);
        s.clear(Colour(t.MapBackgroundColour));
        platform::setCurrentSurface(&s);
        s.setLineStyle(styleOfPattern(t.BoundaryLinePattern));
        DMPMAP(1, t.BoundaryColour);
        s.setLineStyle(styleOfPattern(t.LatLonLinePattern));
        DMPMAP(0, t.LatLonLineColour);
        s.setLineStyle(LineStyle::Solid);
        s.flush();
        platform::setCurrentSurface(nullptr);
        return s;
    }

    void save(DrawSurface& s, const std::string& name) {
        EXPECT_EQ(s.save(test::scratchDir() / name), 0);
        if (const char* out = std::getenv("KEST_PICTURE_OUT")) {
            std::filesystem::create_directories(out);
            EXPECT_EQ(s.save(std::filesystem::path(out) / name), 0);
        }
    }

    // Every 97th point of the map file that falls well inside the picture is
    // drawn: a pixel within one of it is darker than the background.
    void expectMapPointsDrawn(DrawSurface& s) {
        const GridWindow& w = mapsState().planWindow;
        MapFileReader r;
        ASSERT_TRUE(r.open("DATA\\WORLD.MAP", MapFileForm::World));
        std::vector<MapFilePoint> pts;
        int checked = 0, drawn = 0, k = 0;
        while (r.nextRecord(pts)) {
            for (const auto& p : pts) {
                if (++k % 97 != 0) continue;
                float lon = p.lon;
                const float flon = mapsState().planArea.FLON;
                if (lon - flon > 180.0f) lon -= 360.0f;
                if (lon - flon < -180.0f) lon += 360.0f;
                float gi = 0, gj = 0;
                test::earthToGrid(p.lat, lon, gi, gj);
                const double x = (gi - w.XLLFT) / (w.XURHT - w.XLLFT) * s.width() - 0.5;
                const double y = (gj - w.YLLFT) / (w.YURHT - w.YLLFT) * s.height() - 0.5;
                if (x < 5 || y < 5 || x > s.width() - 6 || y > s.height() - 6) continue;
                ++checked;
                bool dark = false;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        const Colour c = s.pixel(int(std::lround(x)) + dx, int(std::lround(y)) + dy);
                        if (platform::colourRed(c) + platform::colourGreen(c) + platform::colourBlue(c) <
                            3 * 230)
                            dark = true;
                    }
                if (dark) ++drawn;
            }
        }
        EXPECT_GT(checked, 20);
        EXPECT_EQ(drawn, checked);
    }
};

TEST_F(MapPicture, SampleLatLonGrid) {
    for (const char* f : {"DATA/MAPTYPE.DAT", "GRIB/GRID.DAT", "SAMPLE.QAV"}) test::installShipped(f);
    griddataState().openFileChoice.SelectedFileName = "SAMPLE.QAV";
    int32_t nx = 0, ny = 0;
    ASSERT_EQ(GRDOPN(true, nx, ny), 0);
    ASSERT_EQ(mapsState().mapProjection.ProjectionCode, Word("LTLN"));
    int st = 0;
    SETQCN(999.0f, 999.0f, 999.0f, st);  // no "INITMAP.CRD": the whole grid
    DrawSurface whole = render();
    save(whole, "world_latlon.png");
    expectMapPointsDrawn(whole);

    SETQCN(50.0f, -10.0f, 40.0f, st);  // Europe
    DrawSurface europe = render();
    save(europe, "europe_latlon.png");
    expectMapPointsDrawn(europe);
}

TEST_F(MapPicture, PolarStereographicGrid) {
    test::useStandardGrid(27);
    int st = 0;
    SETQCN(0.0f, 0.0f, 0.0f, st);  // the grid's middle (the pole), the whole grid
    DrawSurface hemisphere = render();
    save(hemisphere, "hemisphere_polar.png");
    expectMapPointsDrawn(hemisphere);

    SETQCN(45.0f, 95.0f, 40.0f, st);  // North America
    DrawSurface america = render();
    save(america, "america_polar.png");
    expectMapPointsDrawn(america);
}

}  // namespace
}  // namespace kest

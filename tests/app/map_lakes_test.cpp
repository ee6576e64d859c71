// The lakes of the shipped world map on zoomed charts of the bundled sample:
// an unattended run of a macro that sets the plan area with AREA, draws the
// 500 hPa heights and saves the picture. The map lines are drawn magenta (the
// map line colour of the settings file) so that they stand apart from the
// black contours and the grey labels. Where a lake's shore lies (towns on
// the shore, positions from the atlas), the saved picture has a map line
// pixel close by; in the open water of the lake it has none. Each of the
// twenty largest lakes has its shore drawn beside a town on it.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/sample_pictures.h"
#include "app/startup.h"
#include "common/test_support.h"
#include "maps/state.h"
#include "platform/window/main_window.h"

namespace kest {
namespace {

struct Place {
    const char* name;
    double lat, lonEast;
};

struct LakeChart {
    const char* name;
    const char* area;  // the AREA line: latitude, west-positive longitude, extent
    std::vector<Place> shore;
    std::vector<Place> openWater;
};

// Failures name the chart.
void PrintTo(const LakeChart& chart, std::ostream* os) { *os << chart.name; }

// Town positions to a hundredth of a degree; the 1:50m shore lies within
// 0.07 degree of each.
const LakeChart kCharts[] = {
    {"GreatLakes", "AREA 45 84 10",
     {{"Chicago (Michigan)", 41.88, -87.62},
      {"Milwaukee (Michigan)", 43.04, -87.90},
      {"Thunder Bay (Superior)", 48.38, -89.25},
      {"Marquette (Superior)", 46.55, -87.39},
      {"Alpena (Huron)", 45.06, -83.43},
      {"Cleveland (Erie)", 41.50, -81.69},
      {"Rochester (Ontario)", 43.26, -77.60}},
     {{"Lake Michigan", 43.50, -87.00}}},
    {"LakeVictoria", "AREA -1 -33 6",
     {{"Entebbe", 0.05, 32.46}, {"Mwanza", -2.52, 32.90}, {"Musoma", -1.50, 33.80}, {"Kisumu", -0.10, 34.75}},
     {{"Lake Victoria", -1.60, 33.00}}},
    {"CaspianSea", "AREA 42 -51 14",
     {{"Baku", 40.37, 49.85},
      {"Aktau", 43.65, 51.17},
      {"Turkmenbashi", 40.02, 52.97},
      {"Bandar Anzali", 37.47, 49.46},
      {"Makhachkala", 42.98, 47.50}},
     {{"Caspian Sea", 41.50, 50.50}}},
};

// Runs the macro "LAKE" on the sample without a display; true when the run
// ended as a finished macro.
bool runLakeMacro(const std::string& area) {
    test::installSample();
    // Line 40 of the settings file: the map line colour.
    const std::string settings = test::readText(test::scratchDir() / "USER" / "KESTCFG.DAT");
    size_t at = 0;
    for (int line = 1; line < 40; ++line) at = settings.find('\n', at) + 1;
    const size_t end = settings.find('\n', at);
    std::string magenta = " 255   0 255";
    magenta.resize(end - at, ' ');
    test::writeText("USER/KESTCFG.DAT", settings.substr(0, at) + magenta + settings.substr(end));
    test::writeText("MACROS/LAKE.CMD", area + "\nHGHT  500\nSAVS LAKE\n");
    MainLoop loop;
    std::unique_ptr<platform::MainWindow> window;
    ProgramStart start;
    start.arguments = {"SAMPLE.QAV", "LAKE."};
    const int status = test::startInMainWindow(start, loop, window, false);
    app::releasePanels();
    return status == kExitDone;
}

// Where a place lies on the saved picture (pixels, rows from the top): the
// sample's grid is 5 degrees from 90 S and 0 E, point (1, 1) at 90 S 0 E,
// and the plan window fills the picture.
struct PixelPosition {
    double x, y;
};
PixelPosition pixelOf(const Place& p, const QImage& img) {
    const GridWindow& w = mapsState().planWindow;
    const double lon = p.lonEast < 0 ? p.lonEast + 360.0 : p.lonEast;
    const double gi = lon / 5.0 + 1.0;
    const double gj = (p.lat + 90.0) / 5.0 + 1.0;
    const double x = (gi - w.XLLFT) / (w.XURHT - w.XLLFT) * img.width() - 0.5;
    const double y = img.height() - (gj - w.YLLFT) / (w.YURHT - w.YLLFT) * img.height() - 0.5;
    return {x, y};
}

// A map line pixel: magenta over the white background, the line covering
// at least about 40 percent of the pixel.
bool mapLinePixel(QRgb p) { return std::min(qRed(p), qBlue(p)) - qGreen(p) >= 100; }

// Whether a map line pixel lies within radius pixels of the position.
bool mapLineNear(const QImage& img, PixelPosition at, double radius) {
    const int r = int(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy > radius * radius) continue;
            const int x = int(std::lround(at.x)) + dx, y = int(std::lround(at.y)) + dy;
            if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) continue;
            if (mapLinePixel(img.pixel(x, y))) return true;
        }
    return false;
}

class MapLakes : public ::testing::TestWithParam<LakeChart> {};

TEST_P(MapLakes, ZoomedChartDrawsTheShore) {
    const LakeChart& chart = GetParam();
    ASSERT_TRUE(runLakeMacro(chart.area));
    const QImage img(QString::fromStdString((test::scratchDir() / "PRTFIL" / "LAKE.PNG").string()));
    ASSERT_FALSE(img.isNull());
    // A tenth and a half of a degree of latitude, in pixels (at least 3).
    const GridWindow& w = mapsState().planWindow;
    const double radius = std::max(3.0, 0.15 / 5.0 / (w.YURHT - w.YLLFT) * img.height());
    for (const Place& p : chart.shore) {
        const PixelPosition at = pixelOf(p, img);
        ASSERT_GT(at.x, radius) << p.name;
        ASSERT_LT(at.x, img.width() - radius) << p.name;
        ASSERT_GT(at.y, radius) << p.name;
        ASSERT_LT(at.y, img.height() - radius) << p.name;
        EXPECT_TRUE(mapLineNear(img, at, radius)) << p.name << " at pixel " << at.x << ", " << at.y;
    }
    for (const Place& p : chart.openWater) EXPECT_FALSE(mapLineNear(img, pixelOf(p, img), radius)) << p.name;
}

INSTANTIATE_TEST_SUITE_P(Shores, MapLakes, ::testing::ValuesIn(kCharts),
                         [](const ::testing::TestParamInfo<LakeChart>& param) { return std::string(param.param.name); });

// The twenty largest lakes of the world by surface, after the list "List of
// lakes by area" of the English Wikipedia (the Caspian Sea, drawn as a sea,
// and Lake Vostok, under the Antarctic ice, left out), with a town on the
// shore of each. Positions to a hundredth of a degree after the GeoNames
// gazetteer. Lake Taymyr has no town on its shore: its place is the
// gazetteer's position of the lake (74 30 N, 102 30 E), which lies on the
// shore of its narrow middle reach.
struct LakeTown {
    const char* test;
    const char* lake;
    Place town;
};

void PrintTo(const LakeTown& t, std::ostream* os) { *os << t.lake << " at " << t.town.name; }

const LakeTown kLargestLakes[] = {
    {"Superior", "Lake Superior", {"Marquette", 46.55, -87.39}},
    {"Victoria", "Lake Victoria", {"Entebbe", 0.05, 32.46}},
    {"Huron", "Lake Huron", {"Alpena", 45.06, -83.43}},
    {"Michigan", "Lake Michigan", {"Milwaukee", 43.04, -87.90}},
    {"Tanganyika", "Lake Tanganyika", {"Kigoma", -4.88, 29.63}},
    {"Baikal", "Lake Baikal", {"Listvyanka", 51.85, 104.87}},
    {"GreatBear", "Great Bear Lake", {"Deline", 65.19, -123.42}},
    {"Malawi", "Lake Malawi", {"Nkhata Bay", -11.61, 34.30}},
    {"GreatSlave", "Great Slave Lake", {"Yellowknife", 62.45, -114.37}},
    {"Erie", "Lake Erie", {"Cleveland", 41.50, -81.69}},
    {"Winnipeg", "Lake Winnipeg", {"Gimli", 50.63, -96.99}},
    {"Ontario", "Lake Ontario", {"Kingston", 44.23, -76.48}},
    {"Ladoga", "Lake Ladoga", {"Shlisselburg", 59.94, 31.03}},
    {"Balkhash", "Lake Balkhash", {"Balkhash", 46.84, 74.98}},
    {"Onega", "Lake Onega", {"Petrozavodsk", 61.79, 34.35}},
    {"Titicaca", "Lake Titicaca", {"Puno", -15.84, -70.02}},
    {"Nicaragua", "Lake Nicaragua", {"Granada", 11.93, -85.96}},
    {"Athabasca", "Lake Athabasca", {"Fort Chipewyan", 58.71, -111.15}},
    {"Taymyr", "Lake Taymyr", {"Lake Taymyr", 74.50, 102.50}},
    {"Turkana", "Lake Turkana", {"Loiyangalani", 2.76, 36.72}},
};

// Whether a map line pixel lies within the given distance, in degrees of a
// great circle, of the place on a chart whose picture spans xDegrees of
// longitude and yDegrees of latitude.
bool mapLineWithin(const QImage& img, const Place& p, double degrees, double xDegrees, double yDegrees) {
    const PixelPosition at = pixelOf(p, img);
    const double perLon = img.width() / xDegrees, perLat = img.height() / yDegrees;
    const double coslat = std::cos(p.lat * M_PI / 180.0);
    const int rx = int(std::ceil(degrees / coslat * perLon)), ry = int(std::ceil(degrees * perLat));
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx) {
            const int x = int(std::lround(at.x)) + dx, y = int(std::lround(at.y)) + dy;
            if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) continue;
            const double north = (at.y - y) / perLat, east = (x - at.x) / perLon * coslat;
            if (north * north + east * east > degrees * degrees) continue;
            if (mapLinePixel(img.pixel(x, y))) return true;
        }
    return false;
}

class LargestLakes : public ::testing::TestWithParam<LakeTown> {};

TEST_P(LargestLakes, ZoomedChartDrawsTheShoreBesideATown) {
    const Place& town = GetParam().town;
    char area[64];
    std::snprintf(area, sizeof area, "AREA %.2f %.2f 4", town.lat, -town.lonEast);
    ASSERT_TRUE(runLakeMacro(area));
    const QImage img(QString::fromStdString((test::scratchDir() / "PRTFIL" / "LAKE.PNG").string()));
    ASSERT_FALSE(img.isNull());
    const GridWindow& w = mapsState().planWindow;
    const double xDegrees = (w.XURHT - w.XLLFT) * 5.0, yDegrees = (w.YURHT - w.YLLFT) * 5.0;
    ASSERT_GT(yDegrees, 3.0);
    ASSERT_LT(yDegrees, 5.0);
    EXPECT_TRUE(mapLineWithin(img, town, 0.2, xDegrees, yDegrees));
}

INSTANTIATE_TEST_SUITE_P(Shores, LargestLakes, ::testing::ValuesIn(kLargestLakes),
                         [](const ::testing::TestParamInfo<LakeTown>& param) { return std::string(param.param.test); });

}  // namespace
}  // namespace kest

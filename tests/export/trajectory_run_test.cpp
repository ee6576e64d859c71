// The program itself, unattended: a trajectory that starts at the north pole
// of a global grid, drawn and saved as a picture.
//
// The winds are those of a rotation of the atmosphere about the axis through
// 0 N 35 E, 10 m/s at the equator of that rotation: u = -10 sin(lat)
// cos(lon - 35), v = 10 sin(lon - 35) (east longitudes). A parcel at the pole
// moves along the great circle of that rotation through the pole, the
// meridian 55 W, and over the three intervals of 24 hours (hours 0, 24, 48
// and one interval beyond) covers 10 m/s x 72 h = 2592 km, 23.33 degrees: it
// runs down 55 W from 90 N to 66.67 N.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_run.h"
#include "common/test_support.h"
#include "griddata/fixtures.h"
#include "platform/process.h"
#include "qavwrite.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

TEST(TrajectoryRun, ATrajectoryFromThePoleFollowsItsWind) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    installFreshFolder();

    qav::QavFile f;
    f.version = 2;
    f.modelId = qav::modelWord("TST", 255);
    f.ixest = 73;
    f.iynth = 37;
    f.gds = latLonDescription(73, 37, -90000, 0, 5000, 5000);
    constexpr double kDeg = M_PI / 180.0;
    qav::Field latitudes;  // every map needs its latitudes
    latitudes.param = Word("ALAT");
    latitudes.level = Word(" SFC");
    for (int j = 1; j <= 37; ++j)
        for (int i = 1; i <= 73; ++i) latitudes.values.push_back(float(-90.0 + 5.0 * (j - 1)));
    f.fields.push_back(std::move(latitudes));
    for (int16_t hour : {0, 24, 48})
        for (const char* p : {"UGRD", "VGRD"}) {
            qav::Field fl;
            fl.param = Word(p);
            fl.level = Word(" 500");
            fl.hour = hour;
            for (int j = 1; j <= 37; ++j)
                for (int i = 1; i <= 73; ++i) {
                    const double lat = -90.0 + 5.0 * (j - 1), lon = 5.0 * (i - 1);
                    const double u = -10.0 * std::sin(lat * kDeg) * std::cos((lon - 35.0) * kDeg);
                    const double v = 10.0 * std::sin((lon - 35.0) * kDeg);
                    fl.values.push_back(float(p[0] == 'U' ? u : v));
                }
            f.fields.push_back(std::move(fl));
        }
    writeFixture(f, "POLE.QAV");
    writeText("MACROS/POLE.CMD", "LOOP\nTRAJ LAT90.00N LON100.00W FWD\nSAVS POLE\nENDL\n");

    const auto r = runProgramUnattended({"POLE.QAV", "POLE."});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.output;

    // The plotted window, as the log gives it; the picture spans it.
    const std::string log = readText(scratchDir() / "KESTOVARN.LOG");
    const size_t at = log.rfind("XLLFT,YLLFT,XURHT,YURHT");
    ASSERT_NE(at, std::string::npos) << log;
    std::istringstream in(log.substr(at + 23));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(in >> x0 >> y0 >> x1 >> y1);
    QImage img;
    ASSERT_TRUE(img.load(QString::fromStdString((scratchDir() / "PRTFIL" / "POLE.PNG").string())));
    const QRgb background = img.pixel(img.width() / 2, 2);

    // The share of the rows between two latitudes in which a pixel within 2
    // pixels of the meridian 55 W is drawn.
    const double x = ((305.0 / 5.0 + 1.0) - x0) / (x1 - x0) * img.width() - 0.5;
    auto drawnAlong = [&](double south, double north) {
        int rows = 0, drawn = 0;
        for (int y = 0; y < img.height(); ++y) {
            const double lat = (y0 + (img.height() - 0.5 - y) / img.height() * (y1 - y0) - 1.0) * 5.0 - 90.0;
            if (lat < south || lat > north) continue;
            ++rows;
            bool found = false;
            for (int dx = -2; dx <= 2 && !found; ++dx)
                found = img.pixel(int(std::lround(x)) + dx, y) != background;
            drawn += found;
        }
        return rows > 0 ? double(drawn) / rows : -1.0;
    };
    EXPECT_GT(drawnAlong(68.0, 88.0), 0.9) << "the track does not run down 55 W from the pole";
    EXPECT_LT(drawnAlong(30.0, 45.0), 0.5) << "the track goes on beyond 66.67 N";
}

}  // namespace
}  // namespace kest::test

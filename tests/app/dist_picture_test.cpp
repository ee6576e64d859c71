// The whole program on the bundled sample: the unattended run of a macro
// whose loop asks for the distance from 40N 100W and dumps it, then draws
// it in kilometres and saves the picture. The dumped grid holds the
// distances worked out by hand, and the picture rings around the point.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/startup.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "planview/state.h"
#include "platform/window/main_window.h"

namespace kest {
namespace {

// The values of the first grid of GRIDS.OUT and its NX, NY.
bool readDump(std::vector<float>& values, int& nx, int& ny) {
    std::vector<std::string> lines;
    if (!core::readLines(test::scratchDir() / "GRIDS.OUT", lines) || lines.size() < 4) return false;
    const std::string& sizes = lines[2];
    const size_t eq = sizes.find('=');
    if (eq == std::string::npos) return false;
    nx = int(core::readI(sizes, int(eq) + 2, int(eq) + 6).value_or(0));
    ny = int(core::readI(sizes, int(eq) + 7, int(eq) + 11).value_or(0));
    for (size_t k = 3; k < lines.size() && lines[k].find("----END GRID----") == std::string::npos; ++k)
        for (size_t c = 0; c + 11 <= lines[k].size(); c += 11)
            values.push_back(std::stof(lines[k].substr(c, 11)));
    return nx > 0 && ny > 0 && values.size() == size_t(nx) * size_t(ny);
}

TEST(DistPicture, DistanceFromAPointIsDumpedAndDrawnAsRings) {
    for (const char* f : {"DATA/MESSAGES.FTN", "DATA/MAPTYPE.DAT", "DATA/WORLD.MAP", "DATA/ALIAS.DAT",
                          "GRIB/GRID.DAT", "GRIB/GRIBLEVL.DAT", "USER/KESTCFG.DAT",
                          "USER/KESTCONTFILLDEF.DAT", "USER/INITGRID.SPC", "USER/KESTLBL.USR", "SAMPLE.QAV"})
        test::installShipped(f);
    // Longitudes typed west-positive: the longitude polarity of the settings
    // (line 95) set to 0, so that "100." is 100W.
    std::vector<std::string> settings;
    ASSERT_TRUE(core::readLines(test::scratchDir() / "USER" / "KESTCFG.DAT", settings));
    ASSERT_GE(settings.size(), 95u);
    settings[94] = "0";
    std::string text;
    for (const auto& line : settings) text += line + "\n";
    test::writeText("USER/KESTCFG.DAT", text);
    test::writeText("MACROS/DIST.CMD",
                    "LOOP\nDIST 40.0 100.\nSMLC .001 DIST 40.0 100. DUMP\nSAVS DIST\nENDL\n");
    MainLoop loop;
    std::unique_ptr<platform::MainWindow> window;
    ProgramStart start;
    start.arguments = {"SAMPLE.QAV", "DIST."};
    const int status = test::startInMainWindow(start, loop, window, false);
    if (const char* path = std::getenv("KEST_SCREENSHOT")) window->grab().save(path);
    app::releasePanels();
    // The first line draws nothing (its range in metres is too large to
    // contour): its set fails, and with it the run; the second draws.
    ASSERT_EQ(status, kExitMacroFailed);

    // The sample's grid: 5 degrees, column 1 at 0 longitude going east, row
    // 1 at 90S. 100W is column 53, 95W column 54; 40N row 27, 45N row 28.
    // The dump holds the retrieved window of it, in kilometres (the
    // second line's: a failed set writes no dump).
    std::vector<float> d;
    int nx = 0, ny = 0;
    ASSERT_TRUE(readDump(d, nx, ny));
    const auto& w = griddataState().retrievalWindow;
    auto value = [&](int column, int row) {
        const int i = (column - w.i1) / w.step + 1, j = (row - w.j1) / w.step + 1;
        if (i < 1 || i > nx || j < 1 || j > ny) {
            ADD_FAILURE() << "point " << column << "," << row << " outside the retrieved window";
            return NAN;
        }
        return d[size_t(j - 1) * size_t(nx) + size_t(i - 1)];
    };
    // 5 degrees of latitude: 555.556 km; 5 degrees of longitude at 40N:
    // 5 x cos 40 x 111.1111 = 425.580 km, 425.583 with the stored
    // longitudes 3E-5 degrees off. The dump keeps five digits.
    EXPECT_NEAR(value(53, 28), 555.556f, 0.005f);
    EXPECT_NEAR(value(54, 27), 425.583f, 0.005f);
    EXPECT_NEAR(value(53, 27), 0.0f, 0.001f);  // the point itself
    // 170E (column 35) lies 90 degrees west of 100W the short way round.
    EXPECT_NEAR(value(35, 27), 7660.444f, 0.05f);

    // The smallest value of the dumped grid is at the point: the rings
    // centre there.
    const size_t least = size_t(std::min_element(d.begin(), d.end()) - d.begin());
    EXPECT_NEAR(d[least], 0.0f, 0.001f);
    EXPECT_EQ(value(53, 27), d[least]);

    // In metres the range (some 23,000 km) is far beyond what the contour
    // tracer draws; in kilometres it draws rings every 2000 km, the
    // smallest of them around 40N 100W (the picture of the second line).
    const std::string& log = core::logContents();
    EXPECT_NE(log.find("CONTOUR INTERVAL TOO LARGE TO PLOT"), std::string::npos);
    const size_t plot = log.find(" CTOUR PLOT");
    ASSERT_NE(plot, std::string::npos);
    EXPECT_NE(log.substr(plot, log.find('\n', plot) - plot).find("0.20000E+04"), std::string::npos);
    const auto& ccb = planviewState().contourControlBlock;
    EXPECT_LT(ccb.GridMinimum, 1.0f);
    EXPECT_GT(ccb.GridMaximum, 20000.0f);
    EXPECT_LT(ccb.GridMaximum, 25000.0f);
    QImage img(QString::fromStdString((test::scratchDir() / "PRTFIL" / "DIST.PNG").string()));
    EXPECT_FALSE(img.isNull());
}

}  // namespace
}  // namespace kest

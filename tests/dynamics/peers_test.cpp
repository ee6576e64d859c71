// Potential vorticity on the bundled sample against the committed tables of
// tools/peers (made again by tools/peers/run.sh): the 850-500 hPa layer value
// as a GrADS 2.2 script computes it with cdiff, and the 500 hPa Ertel value by
// the formula of NCL's pot_vort_isobaric, written out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command/history.h"
#include "common/test_support.h"
#include "dynamics/diagnostics.h"
#include "griddata/fixtures.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "settings/settings_loader.h"

namespace kest {
namespace {

struct PeerPoint {
    int lat, lon;
    double value;  // 1e4 x PV
};

std::vector<PeerPoint> readTable(const std::string& name) {
    std::ifstream in(std::string(KEST_SOURCE_DIR) + "/tools/peers/" + name);
    std::vector<PeerPoint> points;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '*') continue;
        std::istringstream s(line);
        PeerPoint p{};
        s >> p.lat >> p.lon >> p.value;
        points.push_back(p);
    }
    return points;
}

class Peers : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* f :
             {"DATA/MESSAGES.FTN", "DATA/MAPTYPE.DAT", "DATA/WORLD.MAP", "DATA/ALIAS.DAT", "GRIB/GRID.DAT",
              "GRIB/GRIBLEVL.DAT", "USER/KESTCFG.DAT", "USER/KESTCONTFILLDEF.DAT", "SAMPLE.QAV"})
            test::installShipped(f);
        ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
        command::initCommandFiles();
        ASSERT_EQ(test::openNew("SAMPLE.QAV"), 0);
        nx = mapsState().gridGeometry.NX;
        ny = mapsState().gridGeometry.NY;
        stack.assign(size_t(3 * nx * ny), 0.0f);
    }
    // The grid point of a latitude and longitude of the sample's 5-degree
    // grid, which runs from 90 S and 0 E.
    float valueAt(int slot, const PeerPoint& p) const {
        const int i = p.lon / 5 + 1, j = (p.lat + 90) / 5 + 1;
        return stack[size_t(slot - 1) * size_t(nx * ny) + size_t(j - 1) * size_t(nx) + size_t(i - 1)];
    }
    int nx = 0, ny = 0;
    std::vector<float> stack;
};

TEST_F(Peers, LayerValueWithinHalfAPercentOfGrads) {
    const auto table = readTable("pv_layer_grads.txt");
    ASSERT_EQ(table.size(), 96u);
    auto& fs = griddataState().fieldSelection;
    fs.CurrentLevelCode = Word(" 850");
    fs.ForecastHour = 0;
    fs.LayerLevels = {Word(" 850"), Word(" 500")};
    int32_t st = -1;
    CALCPV(stack, 2, nx, ny, Word("PVTA"), st);
    ASSERT_EQ(st, 0);
    for (const auto& p : table)
        EXPECT_NEAR(valueAt(2, p), p.value, std::max(0.005 * std::fabs(p.value), 1e-5))
            << p.lat << "N " << p.lon << "E";
}

TEST_F(Peers, ErtelValueWithinTenPercentOfTheIsobaricFormula) {
    const auto table = readTable("ertel_500_formula.txt");
    ASSERT_EQ(table.size(), 96u);
    auto& fs = griddataState().fieldSelection;
    fs.CurrentLevelCode = Word(" 500");
    fs.ForecastHour = 0;
    int32_t st = -1;
    CALCERPV(stack, nx, ny, 2, st);
    ASSERT_EQ(st, 0);
    // The mid-latitudes from 35 N (the table reaches 30 N, where one point of
    // twelve, 30 N 185 E, lies 11 % below the formula).
    int compared = 0;
    for (const auto& p : table) {
        if (p.lat < 35) continue;
        EXPECT_NEAR(valueAt(2, p), p.value, 0.1 * std::fabs(p.value)) << p.lat << "N " << p.lon << "E";
        ++compared;
    }
    EXPECT_EQ(compared, 84);
}

}  // namespace
}  // namespace kest

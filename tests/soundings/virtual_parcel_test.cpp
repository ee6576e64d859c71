// The parcel of the Skew-T and hodograph panels on three columns of the
// bundled sample grid file: the most unstable parcel lifted from its
// temperature and dew point, its buoyancy reckoned on the virtual
// temperatures of parcel and environment. The panels' CAPE and CIN and the
// LCL and LFC markers are checked against the integration worked in
// common/virtual_parcel_reference.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/test_support.h"
#include "common/virtual_parcel_reference.h"
#include "diagram_pane.h"
#include "griddata/fixtures.h"
#include "griddata/level_lists.h"
#include "soundings/skewt_diagram.h"
#include "soundings/sounding_commands.h"
#include "soundings/state.h"

namespace kest {
namespace {

using namespace test::virtual_parcel;

std::string lineBuffer(90, ' ');

// The number after a panel label, and the row of a level marker.
double panelValue(test::DiagramPane& pane, const std::string& label) {
    for (const auto& d : pane.drawn(DrawnPrimitive::Text))
        if (d.text.rfind(label, 0) == 0) return std::stod(d.text.substr(label.size()));
    ADD_FAILURE() << "no " << label;
    return 0.0;
}
double markerRow(test::DiagramPane& pane, const std::string& label) {
    for (const auto& d : pane.drawn(DrawnPrimitive::Text))
        if (d.text == label) return d.y[0];
    ADD_FAILURE() << "no " << label;
    return 0.0;
}

TEST(SampleParcels, SkewTPanelsAgreeWithAVirtualTemperatureIntegration) {
    test::installShipped("SAMPLE.QAV");
    test::installShipped("GRIB/GRID.DAT");
    test::installShipped("DATA/MAPTYPE.DAT");
    test::installShipped("DATA/STNID.DAT");
    ASSERT_EQ(test::openNew("SAMPLE.QAV"), 0);
    char done = ' ';
    SAVLVTM(done);

    // A deep moist column with its LFC just above the LCL, and two with a
    // capped layer between them.
    for (const char* where :
         {"SKEW LAT5.00S LON60.00W", "SKEW LAT15.00S LON50.00W", "SKEW LAT0.00N LON70.00W"}) {
        SCOPED_TRACE(where);
        std::string text = where;
        text.resize(90, ' ');
        SoundingCommandStore store;
        int32_t status = 0;
        ASSERT_TRUE(soundings::buildSoundingProfile(store, text, "SKEW", "SKEW", status));
        const SoundingProfile& pr = store.profile;
        Column c;
        for (int k = 0; k < pr.N; ++k) {
            c.p.push_back(pr.P[size_t(k)]);
            c.t.push_back(pr.T[size_t(k)]);
            c.td.push_back(pr.TDX[size_t(k)]);
        }
        const Analysis want = analyse(c);
        ASSERT_GT(want.lfcP, 0.0);
        ASSERT_GT(want.cape, 100.0);

        test::DiagramPane pane;
        soundings::drawSoundingDisplay(store, 1, lineBuffer, status);
        ASSERT_EQ(status, 0);
        EXPECT_NEAR(panelValue(pane, "CAPE:      "), want.cape, 0.02 * want.cape);
        EXPECT_NEAR(panelValue(pane, "CIN:       "), want.cin, 5.0);
        // The LCL and LFC markers stand on the rows of pressures within 2 %
        // of the worked ones.
        for (const auto& [label, p] :
             {std::pair<std::string, double>{"--MULCL", want.lclP}, {"--MULFC", want.lfcP}}) {
            const double row = markerRow(pane, label);
            const double a = PRES_TO_PIX(float(p * 1.02)), b = PRES_TO_PIX(float(p / 1.02));
            EXPECT_GE(row, std::min(a, b) - 0.5) << label << " " << p;
            EXPECT_LE(row, std::max(a, b) + 0.5) << label << " " << p;
        }
        // The hodograph panel shows the same parcel.
        test::DiagramPane hodo;
        soundings::drawHodographDisplay(store, lineBuffer, status);
        EXPECT_NEAR(panelValue(hodo, "CAPE:      "), want.cape, 0.02 * want.cape);
        EXPECT_NEAR(panelValue(hodo, "CIN:       "), want.cin, 5.0);
    }
}

}  // namespace
}  // namespace kest

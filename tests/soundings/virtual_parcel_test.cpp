// The parcel of the Skew-T and hodograph panels on three columns of the
// bundled sample grid file: the most unstable parcel lifted from its
// temperature and dew point, its buoyancy reckoned on the virtual
// temperatures of parcel and environment. The panels' CAPE and CIN and the
// LCL, LFC and top markers and the drawn parcel curves of the Skew-T, Stuve
// and tephigram are checked against the integration worked in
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
#include "soundings/tephigram.h"

namespace kest {
namespace {

using namespace test::virtual_parcel;

std::string parcelLineBuffer(90, ' ');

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
        soundings::drawSoundingDisplay(store, 1, parcelLineBuffer, status);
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
        soundings::drawHodographDisplay(store, parcelLineBuffer, status);
        EXPECT_NEAR(panelValue(hodo, "CAPE:      "), want.cape, 0.02 * want.cape);
        EXPECT_NEAR(panelValue(hodo, "CIN:       "), want.cin, 5.0);
    }
}

// The sample's column at a place, with its reference analysis.
struct SampleColumn {
    SoundingCommandStore store;
    Analysis want;
};
void openSample() {
    test::installShipped("SAMPLE.QAV");
    test::installShipped("GRIB/GRID.DAT");
    test::installShipped("DATA/MAPTYPE.DAT");
    test::installShipped("DATA/STNID.DAT");
    ASSERT_EQ(test::openNew("SAMPLE.QAV"), 0);
    char done = ' ';
    SAVLVTM(done);
}
void sampleColumn(const char* where, SampleColumn& out) {
    std::string text = where;
    text.resize(90, ' ');
    int32_t status = 0;
    ASSERT_TRUE(soundings::buildSoundingProfile(out.store, text, "SKEW", "SKEW", status));
    const SoundingProfile& pr = out.store.profile;
    Column c;
    for (int k = 0; k < pr.N; ++k) {
        c.p.push_back(pr.P[size_t(k)]);
        c.t.push_back(pr.T[size_t(k)]);
        c.td.push_back(pr.TDX[size_t(k)]);
    }
    out.want = analyse(c);
}

// The pressure in the middle (in ln p) of the pressures drawn on pixel row y.
double pressureOfRow(double y) {
    auto first = [&](double row) {  // the highest pressure drawn at or above the row
        double lo = 10.0, hi = 1100.0;
        for (int i = 0; i < 60; ++i) {
            const double mid = std::sqrt(lo * hi);
            (PRES_TO_PIX(float(mid)) >= row ? lo : hi) = mid;
        }
        return lo;
    };
    return std::sqrt(first(y) * first(y + 1.0));
}

// The drawn parcel curve above the LCL follows the pseudo-adiabat through the
// LCL. Every point of it from the first above the LCL up to 100 hPa is read
// back from its pixel row and column on a diagram 1850 pixels wide for its
// 100 K (18.5 pixels a kelvin) and compared with the reference integration at
// that pressure. Allowed: 0.1 K for the two LCLs (Bolton's formula against
// the program's) and the two saturation vapour pressure formulas (1.9
// pixels), one pixel for the column cut to a whole pixel and one for the
// row (the curve runs about one pixel across for a pixel up): 4 pixels,
// 0.22 K. The saturated adiabat drawn before ran 0.3 to 0.5 K colder aloft.
TEST(SampleParcels, DrawnParcelCurveFollowsThePseudoAdiabatOfTheAnalysis) {
    ASSERT_NO_FATAL_FAILURE(openSample());
    for (const char* where :
         {"SKEW LAT5.00S LON60.00W", "SKEW LAT15.00S LON50.00W", "SKEW LAT0.00N LON70.00W"})
        for (int kind : {1, 2}) {  // Skew-T and Stuve
            SCOPED_TRACE(std::string(where) + (kind == 1 ? " SKEW" : " STUV"));
            SampleColumn col;
            ASSERT_NO_FATAL_FAILURE(sampleColumn(where, col));
            const Analysis& want = col.want;
            test::DiagramPane pane(2000, 2000);
            int32_t status = -1;
            soundings::drawSoundingDisplay(col.store, kind, parcelLineBuffer, status);
            ASSERT_EQ(status, 0);
            const DiagramFrame& f = soundingsState().diagramFrame;
            ASSERT_EQ(f.right - f.left, 1850);
            // The frame's span, 100; the Stuve's widens to hold a sounding
            // that would leave it.
            if (kind == 1)
                ASSERT_EQ(f.temperatureSpan, 100.0f);
            else
                ASSERT_GE(f.temperatureSpan, 100.0f);
            const auto curves = pane.drawn(DrawnPrimitive::Polyline, test::packed(test::elementColour(9)));
            ASSERT_EQ(curves.size(), 1u);
            const auto& curve = curves[0];
            ASSERT_GE(curve.x.size(), 10u);
            int checked = 0;
            double worst = 0.0;
            for (size_t i = 2; i < curve.x.size(); ++i) {
                const double p = pressureOfRow(curve.y[i]);
                ASSERT_LT(p, want.lclP);
                const double t = moistAdiabat(want.lclP, want.lclT, p) - 273.15;
                const double expected = TEMP_TO_PIX(float(t), float(p));
                EXPECT_NEAR(curve.x[i], expected, 4.0) << "at " << p << " hPa, reference " << t << " C";
                worst = std::max(worst, std::fabs(curve.x[i] - expected));
                ++checked;
            }
            EXPECT_GE(checked, 15);
            RecordProperty("worst", std::to_string(worst));
        }
}

// The marker of the parcel's top stands at the pressure where the negative
// area above the EL uses up the CAPE, both reckoned on virtual temperatures
// (parcel on its pseudo-adiabat); where the CAPE lasts to the top of the
// column there is no marker. The program finds the top to the middle of its
// integration layer (a twenty-fifth of the depth above the EL, under 200 m,
// 1.5 % in pressure) from a CAPE that may differ by 2 % (some 10 J/kg,
// which the negative area above the EL uses up within 50 m): 3 %.
TEST(SampleParcels, ParcelTopMarkerStandsWhereTheCapeIsUsedUp) {
    ASSERT_NO_FATAL_FAILURE(openSample());
    for (const char* where :
         {"SKEW LAT5.00S LON60.00W", "SKEW LAT15.00S LON50.00W", "SKEW LAT0.00N LON70.00W"}) {
        SCOPED_TRACE(where);
        SampleColumn col;
        ASSERT_NO_FATAL_FAILURE(sampleColumn(where, col));
        const Analysis& want = col.want;
        ASSERT_GT(want.elP, 0.0);
        test::DiagramPane pane(2000, 2000);
        int32_t status = -1;
        soundings::drawSoundingDisplay(col.store, 1, parcelLineBuffer, status);
        ASSERT_EQ(status, 0);
        bool drawn = false;
        for (const auto& d : pane.drawn(DrawnPrimitive::Text)) {
            if (d.text != "--MUCTOP") continue;
            drawn = true;
            ASSERT_GT(want.topP, 0.0) << "a top drawn at row " << d.y[0];
            const double a = PRES_TO_PIX(float(want.topP * 1.03)), b = PRES_TO_PIX(float(want.topP / 1.03));
            EXPECT_GE(d.y[0], std::min(a, b) - 0.5) << want.topP;
            EXPECT_LE(d.y[0], std::max(a, b) + 0.5) << want.topP;
            RecordProperty("row",
                           std::to_string(d.y[0]) + " ref " + std::to_string(PRES_TO_PIX(float(want.topP))));
        }
        EXPECT_EQ(drawn, want.topP > 0.0) << want.topP;
    }
}

// The tephigram's parcel curve: its start at the parcel's temperature and
// its points above the LCL, every 50 hPa from it, on the pseudo-adiabat
// through the LCL, each within 3.0 of where the reference integration
// puts it (the pixel distance of 0.1 K, about 1.5 pixels here, and one
// pixel each way for the cut to whole pixels).
TEST(SampleParcels, TephigramParcelCurveFollowsTheAscentOfTheAnalysis) {
    ASSERT_NO_FATAL_FAILURE(openSample());
    for (const char* where :
         {"TEPH LAT5.00S LON60.00W", "TEPH LAT15.00S LON50.00W", "TEPH LAT0.00N LON70.00W"}) {
        SCOPED_TRACE(where);
        SampleColumn col;
        ASSERT_NO_FATAL_FAILURE(sampleColumn(where, col));
        const Analysis& want = col.want;
        test::DiagramPane pane(2000, 2000);
        int32_t status = -1;
        soundings::drawTephigramDisplay(col.store, parcelLineBuffer, status);
        ASSERT_EQ(status, 0);
        const auto curves = pane.drawn(DrawnPrimitive::Polyline, test::packed(test::elementColour(9)));
        ASSERT_EQ(curves.size(), 1u);
        const auto& curve = curves[0];
        ASSERT_GE(curve.x.size(), 10u);
        auto pixelOf = [](double tk, double p, double& x, double& y) {
            int32_t px, py;
            XYCM2PIX(XTEPH(float(tk), float(p)), YTEPH(float(tk), float(p)), px, py);
            x = px;
            y = py;
        };
        double x, y, worst = 0.0;
        pixelOf(want.parcelT, want.parcelP, x, y);
        EXPECT_NEAR(std::hypot(curve.x[0] - x, curve.y[0] - y), 0.0, 1.5) << "start";
        // The points of the moist part, without the last segment back to 200 hPa.
        for (size_t i = 2; i + 1 < curve.x.size(); ++i) {
            const double p = want.lclP - 50.0 * double(i - 1);
            pixelOf(moistAdiabat(want.lclP, want.lclT, p), p, x, y);
            const double d = std::hypot(curve.x[i] - x, curve.y[i] - y);
            EXPECT_LE(d, 3.0) << "at " << p << " hPa";
            worst = std::max(worst, d);
        }
        RecordProperty("worst", std::to_string(worst));
    }
}

// A strong cap is shown as it is: at 25 S 125 E the negative area below the
// LFC passes 500 J/kg, and the Skew-T and hodograph panels give it, not a
// moderate stand-in, checked against the reference integration.
TEST(SampleParcels, AStrongCapShowsItsWholeInhibition) {
    ASSERT_NO_FATAL_FAILURE(openSample());
    SampleColumn col;
    ASSERT_NO_FATAL_FAILURE(sampleColumn("SKEW LAT25.00S LON125.00E", col));
    const Analysis& want = col.want;
    ASSERT_GT(want.lfcP, 0.0);
    ASSERT_LT(want.cin, -500.0);
    int32_t status = -1;
    test::DiagramPane pane;
    soundings::drawSoundingDisplay(col.store, 1, parcelLineBuffer, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(panelValue(pane, "CIN:       "), want.cin, 0.02 * -want.cin);
    test::DiagramPane hodo;
    soundings::drawHodographDisplay(col.store, parcelLineBuffer, status);
    EXPECT_NEAR(panelValue(hodo, "CIN:       "), want.cin, 0.02 * -want.cin);
}

// The lifted index of the panel: the first-level parcel taken up the dry
// adiabat to its LCL and then up the pseudo-adiabat, the ascent of the drawn
// parcel curve, its virtual temperature (saturated) against the
// environment's at 500 hPa. Worked here with the Bolton LCL and the RK4
// pseudo-adiabat of the reference; the two LCLs and saturation formulas
// differ by under 0.1 K, where a parcel on another moist adiabat lands
// 0.3 to 0.4 K off.
TEST(SampleParcels, LiftedIndexFollowsTheAscentOfTheParcelCurve) {
    ASSERT_NO_FATAL_FAILURE(openSample());
    for (const char* where :
         {"SKEW LAT5.00S LON60.00W", "SKEW LAT15.00S LON50.00W", "SKEW LAT0.00N LON70.00W"}) {
        SCOPED_TRACE(where);
        SampleColumn col;
        ASSERT_NO_FATAL_FAILURE(sampleColumn(where, col));
        const SoundingProfile& pr = col.store.profile;
        int i500 = -1;
        for (int k = 0; k < pr.N; ++k)
            if (pr.P[size_t(k)] == 500.0f) i500 = k;
        ASSERT_GE(i500, 0);
        const double T0 = pr.T[0] + 273.15, Td0 = pr.TDX[0] + 273.15;
        double tl = 0.0, pl = 0.0;
        boltonLcl(pr.P[0], T0, Td0, tl, pl);
        ASSERT_GT(pl, 500.0);
        const double tp = moistAdiabat(pl, tl, 500.0);
        const double te = pr.T[size_t(i500)] + 273.15, tde = pr.TDX[size_t(i500)] + 273.15;
        const double want = virtualT(te, ws(tde, 500.0)) - virtualT(tp, ws(tp, 500.0));
        int32_t status = -1;
        test::DiagramPane pane;
        soundings::drawSoundingDisplay(col.store, 1, parcelLineBuffer, status);
        ASSERT_EQ(status, 0);
        EXPECT_NEAR(panelValue(pane, "LIFTED:    "), want, 0.1);
    }
}

}  // namespace
}  // namespace kest

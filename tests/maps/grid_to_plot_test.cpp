// Grid-to-plot transforms, longitude ranges and degree texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "maps/grid_to_plot.h"
#include "maps/state.h"
#include "messages/degree_text.h"
#include "planview/state.h"

namespace kest {
namespace {

// Transforms one point with the other coordinate pinned at 1 and keeps only x; ctransY below does
// the same for y.
float ctransX(float x, int nc, int nr) {
    float y = 1.0f;
    CTRANS(&x, &y, 1, nc, nr);
    return x;
}
float ctransY(float y, int nc, int nr) {
    float x = 1.0f;
    CTRANS(&x, &y, 1, nc, nr);
    return y;
}

TEST(GridToPlot, UnsetWindowFillsTheAreaKeepingItsShape) {
    // A square grid fills the full height and two thirds of the width.
    EXPECT_NEAR(ctransX(1.0f, 30, 30), 1.0 / 90 + 1.0 / 45, 1e-6);
    // Both axes add half a grid length before scaling: column 30 gives (30 + 0.5) / 45 and row 30
    // gives (30 + 0.5) / 30, just above 1, so 45 columns span the width and 30 rows span the
    // height.
    EXPECT_NEAR(ctransX(30.0f, 30, 30), 1.0 / 90 + 30.0 / 45, 1e-6);
    EXPECT_NEAR(ctransY(30.0f, 30, 30), 1.0 / 60 + 1.0, 1e-6);
    // NR 40, NC 60: 40/60 is below 0.667, so M = 40.02 and W = 60.03.
    EXPECT_NEAR(ctransY(1.0f, 60, 40), 0.5 / 40.02 + 1.0 / 40.02, 1e-6);
    // W is 1.5 M (40.02 x 1.5 = 60.03), the same ratio as 45 to 30 in the square case, so column 1
    // maps to (1 + 0.5) / 60.03.
    EXPECT_NEAR(ctransX(1.0f, 60, 40), 0.5 / 60.03 + 1.0 / 60.03, 1e-6);
    // NR 10, NC 60: the grid takes the lower quarter of the height.
    EXPECT_NEAR(ctransY(10.0f, 60, 10), (0.5 + 10.0) / 40.02, 1e-6);
}

TEST(GridToPlot, SetWindowMapsItsCornersToTheUnitSquare) {
    mapsState().planWindow = GridWindow{12.5f, 20.25f, 40.5f, 41.0f};
    graphicsState().plotState.IXWST = 12;
    graphicsState().plotState.IYSTH = 20;
    // The inputs are relative to IXWST and IYSTH, so each is the absolute grid value less 12 or
    // 20; the midpoint (26.5, 30.625) gives (26.5 - 12.5) / 28 = 0.5 and (30.625 - 20.25) / 20.75
    // = 0.5.
    std::vector<float> x = {12.5f - 12, 40.5f - 12, 26.5f - 12}, y = {20.25f - 20, 41.0f - 20, 30.625f - 20};
    CTRANS(x.data(), y.data(), 3, 29, 22);
    EXPECT_NEAR(x[0], 0.0f, 1e-6);
    EXPECT_NEAR(y[0], 0.0f, 1e-6);
    EXPECT_NEAR(x[1], 1.0f, 1e-6);
    EXPECT_NEAR(y[1], 1.0f, 1e-6);
    EXPECT_NEAR(x[2], 0.5f, 1e-6);
    EXPECT_NEAR(y[2], 0.5f, 1e-6);
    // A new window takes effect on the next call.
    mapsState().planWindow = GridWindow{0.0f, 0.0f, 10.0f, 10.0f};
    graphicsState().plotState.IXWST = 0;
    graphicsState().plotState.IYSTH = 0;
    EXPECT_NEAR(ctransX(5.0f, 29, 22), 0.5f, 1e-6);
}

TEST(GridToPlot, SelectionPaneAndOverlayWindows) {
    auto& m = mapsState().mapSelectTransform;
    m.ctrans1Window = GridWindow{2.0f, 2.0f, 6.0f, 10.0f};
    m.ctrans1IXWST = 2;
    m.ctrans1IYSTH = 2;
    float x = 2.0f, y = 4.0f;  // absolute (4, 6)
    // Scaled by the CTRANS1 window: (4 - 2) / (6 - 2) = 0.5 and (6 - 2) / (10 - 2) = 0.5.
    CTRANS1(&x, &y, 1, 5, 9);
    EXPECT_NEAR(x, 0.5f, 1e-6);
    EXPECT_NEAR(y, 0.5f, 1e-6);

    // Mode 1 reads the plot subset window; any other mode turns plot units
    // back into grid coordinates with the selection panel's overlay window.
    // Switching modes with different windows recomputes the factors.
    auto& s = mapsState().plotSubsetWindow;
    s.XLLFT = 10.0f;
    s.YLLFT = 10.0f;
    s.XURHT = 20.0f;
    s.YURHT = 30.0f;
    s.IXWST = 10;
    s.IYSTH = 10;
    m.ctransoWindow = GridWindow{0.0f, 0.0f, 100.0f, 50.0f};
    m.ctransoIXWST = 0;
    m.ctransoIYSTH = 0;
    x = 5.0f;
    y = 10.0f;
    // x 5 plus IXWST 10 is 15, and (15 - 10) / (20 - 10) = 0.5; y 10 plus 10 is 20, and (20 - 10)
    // / (30 - 10) = 0.5.
    CTRANSO(&x, &y, 1, 11, 21, 1);
    EXPECT_NEAR(x, 0.5f, 1e-6);
    EXPECT_NEAR(y, 0.5f, 1e-6);
    x = 0.25f;
    y = 0.5f;
    // Back to grid coordinates through the 100 by 50 overlay window: 0.25 x 100 = 25 and 0.5 x 50
    // = 25.
    CTRANSO(&x, &y, 1, 11, 21, 2);
    EXPECT_NEAR(x, 25.0f, 1e-4);
    EXPECT_NEAR(y, 25.0f, 1e-4);
    x = 5.0f;
    y = 10.0f;
    // The same mode 1 call, repeated after mode 2, must give 0.5 again; it would not if the
    // overlay window's factors were kept.
    CTRANSO(&x, &y, 1, 11, 21, 1);
    EXPECT_NEAR(x, 0.5f, 1e-6);
}

TEST(GridToPlot, TraceLinesAndTheSwitchIsCleared) {
    // One call writes the traced values to the log and resets the switch to 0, so tracing covers a
    // single call.
    mapsState().ConversionTraceSwitch = 1;
    float x = 3.0f, y = 4.0f;
    CTRANS(&x, &y, 1, 30, 30);
    EXPECT_EQ(mapsState().ConversionTraceSwitch, 0);
    const std::string& log = core::logContents();
    EXPECT_NE(log.find("CTRANS: NC    = "), std::string::npos);
    EXPECT_NE(log.find("CTRANS: XFCTR = "), std::string::npos);
    EXPECT_NE(log.find("CTRANS: XA OUT = "), std::string::npos);
}

TEST(GridToPlot, LongitudeRanges) {
    auto& mp = mapsState().mapProjection;
    float out = 0;
    ADJLON(999.0f, out);
    EXPECT_EQ(out, 999.0f);
    mp.ProjectionCode = Word("NPST");
    mp.ORIENT = 105.0f;
    // Under NPST and MERC a value is brought into 0..360: -100 + 360 = 260 and 400 - 360 = 40.
    ADJLON(-100.0f, out);
    EXPECT_EQ(out, 260.0f);
    ADJLON(400.0f, out);
    EXPECT_EQ(out, 40.0f);
    mp.ProjectionCode = Word("MERC");
    ADJLON(-30.0f, out);
    EXPECT_EQ(out, 330.0f);
    mp.ProjectionCode = Word("LTLN");
    mp.ORIENT = -88.0f;  // reference 1 W
    mapsState().WafsLatLonFlag = 0;
    // Here -400 + 360 = -40 is not moved on into 0..360, and 370 - 360 = 10.
    ADJLON(-400.0f, out);
    EXPECT_EQ(out, -40.0f);
    ADJLON(370.0f, out);
    EXPECT_EQ(out, 10.0f);
    ADJLON(120.0f, out);  // inside 0..360: left alone
    EXPECT_EQ(out, 120.0f);

    // LONGLIM folds values into -180..180 by whole turns: 190 - 360 = -170, and 540 - 360 = 180,
    // which stays 180 rather than becoming -180; 995 comes back unchanged.
    const std::vector<std::pair<float, float>> lim = {
        {540, 180}, {-540, -180}, {995, 995}, {190, -170}, {-10, -10}};
    for (auto [in, expect] : lim) {
        LONGLIM(in, out);
        EXPECT_EQ(out, expect) << in;
    }
}

TEST(DegreeTexts, FormatAsTheTablesSay) {
    struct Case {
        float value;
        int16_t len;
        int32_t kind;
        std::string text;
        char hemi;
    };
    // Length 5 reads as latitude and 6 as longitude: latitudes above 90 and longitudes beyond 180
    // are clipped, near-whole values such as 45.004 print without decimals, and a negative length
    // prints the signed value one place wider with a blank hemisphere.
    const std::vector<Case> cases = {
        {45.0f, 5, 1, "   45", 'N'},   {-45.0f, 5, 1, "   45", 'S'},  {-100.0f, 6, 1, "   100", 'E'},
        {100.0f, 6, 1, "   100", 'W'}, {37.5f, 5, 1, "37.50", 'N'},   {95.0f, 5, 1, "   90", 'N'},
        {-5.0f, -5, 1, "    -5", ' '}, {100.0f, 6, 2, "   100", 'E'}, {-100.0f, 6, 2, "   100", 'W'},
        {200.0f, 6, 1, "   180", 'W'}, {45.004f, 5, 1, "   45", 'N'}, {122.25f, 6, 1, "122.25", 'W'},
    };
    for (const Case& c : cases) {
        std::string text;
        char hemi = '?';
        RL2DEG(c.value, c.len, c.kind, text, hemi);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_EQ(hemi, c.hemi) << c.value;
    }
}

TEST(DegreeTexts, ParseWestAndNorthPositive) {
    struct Case {
        int16_t len;
        std::string text;
        char hemi;
        int32_t kind;
        float value;
        char err;
    };
    // A hemisphere letter of the wrong axis for the length, N with 6 or W with 5, gives error '1'
    // and value 0.
    const std::vector<Case> cases = {
        {5, "   45", 'S', 1, -45.0f, '0'},
        {5, "   45", 'N', 1, 45.0f, '0'},
        {6, "   100", 'E', 1, -100.0f, '0'},
        {6, "   100", 'W', 1, 100.0f, '0'},
        // East longitudes are negative under the second kind too.
        {6, "   100", 'E', 2, -100.0f, '0'},
        {6, "   100", 'W', 2, 100.0f, '0'},
        {5, "37.50", 'N', 1, 37.5f, '0'},
        {6, " 12.25", 'E', 1, -12.25f, '0'},
        {6, "   100", 'N', 1, 0.0f, '1'},
        {5, "   45", 'W', 2, 0.0f, '1'},
        {-6, "    -5", ' ', 1, -5.0f, '0'},
        {-6, "    15", ' ', 1, 15.0f, '0'},
    };
    for (const Case& c : cases) {
        float value = 77.0f;
        char err = '?';
        DEG2RL(c.len, c.text, c.hemi, c.kind, value, err);
        EXPECT_EQ(value, c.value) << c.text << c.hemi << c.kind;
        EXPECT_EQ(err, c.err) << c.text << c.hemi << c.kind;
    }
    // An unreadable number changes nothing.
    float value = 77.0f;
    char err = '?';
    DEG2RL(5, "  4x5", 'N', 1, value, err);
    EXPECT_EQ(value, 77.0f);
    EXPECT_EQ(err, '?');
    // Text and parser agree on every hemisphere under both kinds.
    for (int32_t kind : {1, 2}) {
        for (float v : {-170.5f, -3.0f, 0.0f, 64.25f, 179.0f}) {
            std::string text;
            char hemi = ' ';
            // For example, -170.5 under kind 1 prints with E and reads back as -170.5, but under
            // kind 2 it prints with W and reads back as +170.5.
            RL2DEG(v, 6, kind, text, hemi);
            float back = 0;
            DEG2RL(6, text, hemi, kind, back, err);
            // Under kind 2 the text holds an east-positive value.
            EXPECT_EQ(back, kind == 1 ? v : -v) << kind << " " << v;
        }
    }
}

}  // namespace
}  // namespace kest

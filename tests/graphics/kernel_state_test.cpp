// Kernel initialisation, the special-line pattern table, attribute
// forwarding and the hardware layer.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "canvas.h"
#include "common/test_support.h"
#include "core/log.h"
#include "graphics/application.h"
#include "graphics/device.h"
#include "graphics/state.h"

namespace kest::test {
namespace {

TEST(Init, HardwareInitRestoresFullSizeUnits) {
    auto& k = kernel();
    graphicsState().windowGeometry = {800, -600};
    // the window layout scales the units for four panels
    k.SymbolUnit = 0.25f;
    k.ArrowUnit = 1.25f;
    k.BarbUnit = 5.0f;
    k.DashScale = 1.0f;
    k.FrontCode = 425;  // not an initialised field
    HINIT();
    EXPECT_EQ(k.SymbolUnit, 1.0f);
    EXPECT_EQ(k.ArrowUnit, 5.0f);
    EXPECT_EQ(k.ArrowHeadUnit, 25.0f);
    EXPECT_EQ(k.BarbUnit, 20.0f);
    EXPECT_EQ(k.WeatherUnit, 2.0f);
    EXPECT_EQ(k.PatternScale, 2.0f);
    EXPECT_EQ(k.DashScale, 4.0f);
    EXPECT_EQ(k.CurveScale, 30.0f);
    EXPECT_EQ(k.BarbSize, 1.0f);
    EXPECT_EQ(k.DevLineType, 1);
    EXPECT_EQ(k.ColourCount, 32);
    EXPECT_EQ(k.clip.sx, 1);
    EXPECT_EQ(k.clip.sy, -1);  // the sign of the window height
    EXPECT_EQ(k.FrontCode, 425);

    GINIT();
    const auto& a = graphicsState().attributes;
    EXPECT_EQ((std::vector<int>{a.MajorColour, a.MinorColour, a.AppLineType, a.AppLineTypeMode,
                                a.AppLineWidth, a.AppLineWidthMode}),
              (std::vector<int>{1, 1, 1, 1, 1, 2}));
}

const char* kPatternFile =
    "* a comment before the first entry\n"
    "TYPE 1400\n"
    "10 6\n"
    "1 205\n"
    "0 0\n"
    "comment lines between entries are skipped\n"
    "\n"
    "TYPE     1200   \n"
    "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22\n"
    "1205\n"
    "1\n"
    "TYPE X\n"
    "5\n"
    "1\n"
    "0\n";

TEST(PatternTable, LoadsEntriesInFileOrder) {
    writeText("DATA/spclpatntbl.dat", kPatternFile);
    DINIT();
    const auto& t = kernel().SpecialLinePatternTable;
    EXPECT_EQ(t[0].type, 1400);
    EXPECT_EQ(t[0].lengths[0], 10);
    EXPECT_EQ(t[0].lengths[1], 6);
    EXPECT_EQ(t[0].lengths[2], 0);  // elements not given stay 0
    EXPECT_EQ(t[0].codes[1], 205);
    EXPECT_EQ(t[1].type, 1200);
    EXPECT_EQ(t[1].lengths[19], 20);  // only 20 elements are held
    EXPECT_EQ(t[1].attributes[0], 1);
    EXPECT_EQ(t[2].type, -9999);  // a type that is no number
    EXPECT_EQ(t[3].type, 0);
    // the built-in dash patterns are copied
    EXPECT_EQ(kernel().LinePatternTable[7][0], 8);
    EXPECT_EQ(kernel().LinePatternTable[7][1], -4);

    // the same entries without the comment lines load the same table
    const auto withComments = t;
    writeText("DATA/spclpatntbl.dat",
              "TYPE 1400\n10 6\n1 205\n0 0\nTYPE 1200\n"
              "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22\n1205\n1\nTYPE X\n5\n1\n0\n");
    DINIT();
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].type, withComments[i].type) << i;
        EXPECT_EQ(t[i].lengths, withComments[i].lengths) << i;
        EXPECT_EQ(t[i].codes, withComments[i].codes) << i;
        EXPECT_EQ(t[i].attributes, withComments[i].attributes) << i;
    }
}

TEST(PatternTable, MissingTruncatedAndOverfullFiles) {
    DINIT();
    EXPECT_NE(core::logContents().find("DINIT - UNABLE TO OPEN spclpatntbl.dat"), std::string::npos);
    EXPECT_EQ(kernel().SpecialLinePatternTable[0].type, 0);

    // an entry cut short keeps what it read
    writeText("DATA/spclpatntbl.dat", "TYPE 7\n3 4\n");
    DINIT();
    EXPECT_EQ(kernel().SpecialLinePatternTable[0].type, 7);
    EXPECT_EQ(kernel().SpecialLinePatternTable[0].lengths[1], 4);
    EXPECT_EQ(kernel().SpecialLinePatternTable[0].codes[0], 0);

    // more entries than the table holds: the first 50 are kept
    std::string many;
    for (int i = 1; i <= 60; ++i) many += "TYPE " + std::to_string(i) + "\n1\n1\n0\n";
    writeText("DATA/spclpatntbl.dat", many);
    DINIT();
    EXPECT_EQ(kernel().SpecialLinePatternTable[0].type, 1);
    EXPECT_EQ(kernel().SpecialLinePatternTable[49].type, 50);
    EXPECT_NE(core::logContents().find("MORE THAN 50"), std::string::npos);
}

// The special-line type the front plot asks for, for front code c.
int frontType(int c) {
    int h = c / 100 % 10;
    const int u = c % 10;
    if (h == 1 || h == 3 || h == 5) --h;
    if (h == 7) return 1700;
    if (h == 8) return u == 9 ? 1809 : 1800;
    if (h == 9) return 1900;
    return 1000 + 100 * h + ((u == 5 || u == 8) ? u : 0);
}

TEST(PatternTable, ShippedTableHoldsEveryFrontType) {
    installShipped("DATA/spclpatntbl.dat");
    DINIT();
    const auto& t = kernel().SpecialLinePatternTable;
    std::set<int> types;
    for (const auto& row : t) {
        if (row.type == 0) continue;
        EXPECT_TRUE(types.insert(row.type).second) << "type " << row.type << " twice";
        EXPECT_NE(row.lengths[0], 0) << row.type;
    }
    for (int c = 0; c < 1000; ++c) EXPECT_TRUE(types.count(frontType(c))) << "front code " << c;
    // the fronts whose colours go with their rows
    EXPECT_EQ(t[24].type, 1000);  // stationary, row 25
    EXPECT_EQ(t[27].type, 1200);  // warm, row 28
    EXPECT_EQ(t[30].type, 1400);  // cold, row 31
    EXPECT_EQ(t[33].type, 1600);  // occluded, row 34
    // the stationary front alternates cold and warm elements
    EXPECT_EQ(t[24].attributes[0], 0);
    EXPECT_EQ(t[24].attributes[2], 1);
}

TEST(Attributes, LineTypesDecodeIntoDashPatterns) {
    HINIT();
    DINIT();
    int32_t a, b, c, d;
    DSLINE(12, 1, 0, 0, a, b, c, d);  // pattern 2 at half scale
    auto& k = kernel();
    EXPECT_EQ(k.DashLengths[0], 1.0f);
    EXPECT_EQ(k.DashLengths[1], 1.5f);
    EXPECT_EQ(k.DashCount, 2);
    DSLINE(7, 1, 0, 0, a, b, c, d);
    EXPECT_EQ(k.DashLengths[0], 8.0f);
    EXPECT_EQ(k.DashLengths[1], -4.0f);
    EXPECT_TRUE(k.DashPenDown);
    EXPECT_FALSE(k.DashDot);
    EXPECT_EQ(k.DashRemaining, 8.0f);
    DSLINE(30, 1, 0, 0, a, b, c, d);  // pattern 0 at scale 2: starts with a dot
    EXPECT_TRUE(k.DashDot);
    EXPECT_EQ(k.DashRemaining, 3.0f);
    EXPECT_EQ(a, 30);
    // in software mode a type above 99 becomes 1; a width of 0 keeps the width
    DSLINE(150, 1, 4, 1, a, b, c, d);
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{1, 1, 4, 1}));
    DSLINE(0, 2, 0, 2, a, b, c, d);
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{1, 2, 4, 2}));
}

TEST(Attributes, ApplicationForwardsOnlyChanges) {
    HINIT();
    DINIT();
    GINIT();
    auto& k = kernel();
    GSLINE(5, 1, 2, 1);
    EXPECT_EQ(k.DevLineType, 5);
    EXPECT_EQ(k.DevLineWidth, 2);
    // the same request again does not reach the device layer
    k.DevLineType = 9;
    GSLINE(5, 1, 2, 1);
    EXPECT_EQ(k.DevLineType, 9);
    // invalid values are ignored, valid new ones forwarded
    GSLINE(100, 3, -1, 0);
    EXPECT_EQ(k.DevLineType, 9);
    GSLINE(6, 0, 0, 0);
    EXPECT_EQ(k.DevLineType, 6);
    EXPECT_EQ(graphicsState().attributes.AppLineWidth, 2);

    GSSPCL(1.5f, 3);
    EXPECT_EQ(k.SpecialSymbolSize, 1.5f);
    EXPECT_EQ(k.SpecialSymbolWidth, 3);
    k.SpecialSymbolWidth = 7;
    GSSPCL(1.5f, 3);
    EXPECT_EQ(k.SpecialSymbolWidth, 7);

    int32_t t, s, dir, w;
    float size;
    DSSPLN(1400, 0, -1, 0.0f, 3, t, s, dir, size, w);
    EXPECT_EQ((std::vector<int>{t, s, dir, w}), (std::vector<int>{1400, 0, -1, 3}));
    EXPECT_EQ(size, 1.0f);
    float fs;
    int32_t ft;
    DSFILL(2.0f, 0, fs, ft);
    EXPECT_EQ(fs, 2.0f);
    EXPECT_EQ(ft, 0);
}

TEST(Hardware, MoveOnlyAndWidthsOfTheHardwareLine) {
    Canvas cv;
    const float x[] = {10, 50, 90}, y[] = {10, 50, 10};
    HLINE(3, x, y, 0);  // moves to the first point only
    EXPECT_TRUE(cv.surface.recorded().empty());
    kernel().DevLineWidth = 4;
    kernel().DevLineWidthMode = 2;
    HLINE(2, x + 1, y + 1, 1);  // draws on from the first point
    const auto& rec = cv.surface.recorded();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].width, 4);
    EXPECT_EQ(cv.strokes(), (std::vector<Stroke>{{{10, 10}, {50, 50}, {90, 10}}}));
    EXPECT_EQ(cv.surface.lineWidth(), 1);  // set back afterwards

    // a fill in pixels through plot units of another scale
    cv.surface.setUnits(0.0, 0.0, 1.0, 1.0);
    const int32_t px[] = {20, 80, 80}, py[] = {20, 20, 80};
    HFILL(3, px, py);
    EXPECT_EQ(cv.strokes(DrawnPrimitive::Polygon), (std::vector<Stroke>{{{20, 20}, {80, 20}, {80, 80}}}));
}

}  // namespace
}  // namespace kest::test

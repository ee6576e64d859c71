// The display steps of the sounding commands on a hand-made profile: level
// markers, the panel, the parcel choice, thicknesses between soundings, and
// the hodograph display drawn twice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/log.h"
#include "diagram_pane.h"
#include "soundings/skewt_diagram.h"
#include "soundings/sounding_commands.h"
#include "soundings/state.h"
#include "thermo/state.h"

namespace kest {
namespace {

using test::DiagramPane;

constexpr float kDisplayM = kProfileMissing;

// The command's argument text, which the display steps use as their line
// buffer.
std::string lineBuffer(90, ' ');

// A moist tropical column (deg C, m, knots); `dry` makes it a cold, dry,
// stable one without a level of free convection.
SoundingCommandStore column(bool dry, bool with500 = true) {
    struct Level {
        float p, z, t, td, dir, spd;
    };
    std::vector<Level> levels = {
        {1000, 110, 27, 24, 120, 10},    {925, 800, 23, 21, 140, 15},     {850, 1500, 19, 17, 160, 20},
        {700, 3150, 10, 6, 200, 25},     {600, 4400, 3, -3, 230, 30},     {500, 5850, -6, -15, 250, 40},
        {400, 7550, -17, -30, 260, 50},  {300, 9650, -32, -45, 270, 60},  {250, 10900, -42, -55, 270, 65},
        {200, 12400, -54, -65, 270, 55}, {150, 14200, -66, -75, 270, 40}, {100, 16600, -75, -85, 270, 25}};
    SoundingCommandStore s;
    int n = 0;
    for (const Level& l : levels) {
        if (!with500 && l.p == 500) continue;
        const size_t k = size_t(n++);
        s.profile.P[k] = l.p;
        s.profile.Z[k] = l.z;
        s.profile.T[k] = dry ? l.t - 40.0f : l.t;
        s.profile.TD[k] = dry ? l.td - 70.0f : l.td;
        s.profile.TDX[k] = s.profile.TD[k];
        s.profile.TVIR[k] = s.profile.T[k];
        s.profile.DIR[k] = l.dir;
        s.profile.SPD[k] = l.spd;
    }
    s.profile.N = n;
    s.point.latitude = -5.0f;
    s.point.longitude = 60.0f;
    return s;
}

std::vector<DrawnPrimitive> textsStarting(DiagramPane& pane, const std::string& start) {
    std::vector<DrawnPrimitive> out;
    for (const auto& p : pane.drawn(DrawnPrimitive::Text))
        if (p.text.rfind(start, 0) == 0) out.push_back(p);
    return out;
}

TEST(SoundingDisplay, MostUnstableParcelThenTheUsersChoiceAgain) {
    DiagramPane pane;
    thermoState().parcelSettings.ParcelChoice = 2;
    SoundingCommandStore s = column(false);
    int32_t status = -1;
    soundings::drawSoundingDisplay(s, 1, lineBuffer, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(thermoState().parcelSettings.ParcelChoice, 2);
    EXPECT_EQ(textsStarting(pane, "--MULPL").size(), 1u);
    EXPECT_EQ(textsStarting(pane, "--MULFC").size(), 1u);
    EXPECT_EQ(textsStarting(pane, "--MUEQL").size(), 1u);
    EXPECT_TRUE(textsStarting(pane, "--TROP").empty());  // a model column has none
    // The markers stand 30 pixels left of the frame's right edge (600), or,
    // where the wind column's barbs reach them there, further left.
    for (const auto& t : textsStarting(pane, "--MU")) EXPECT_LE(std::lround(t.x[0]), 570);
}

TEST(SoundingDisplay, MarkersOfMissingLevelsAreLeftOut) {
    DiagramPane pane;
    SoundingCommandStore s = column(true);
    s.point.tropopausePressure = 200.0f;  // an observed report's tropopause
    int32_t status = -1;
    soundings::drawSoundingDisplay(s, 1, lineBuffer, status);
    EXPECT_TRUE(textsStarting(pane, "--MULFC").empty());
    EXPECT_TRUE(textsStarting(pane, "--MUEQL").empty());
    const auto trop = textsStarting(pane, "--TROP");
    ASSERT_EQ(trop.size(), 1u);
    EXPECT_EQ(std::lround(trop[0].y[0]), 469);  // the row of 200 hPa
}

TEST(SoundingDisplay, AThicknessOfAnAbsentLevelIsMissingNotTheLastOne) {
    DiagramPane pane;
    int32_t status = -1;
    SoundingCommandStore first = column(false);
    soundings::drawSoundingDisplay(first, 2, lineBuffer, status);
    ASSERT_EQ(textsStarting(pane, "1000-500 THKNS:").size(), 1u);
    EXPECT_EQ(textsStarting(pane, "1000-500 THKNS:")[0].text, "1000-500 THKNS:    5740.00");
    pane.surface.clearRecorded();
    SoundingCommandStore second = column(false, false);
    soundings::drawSoundingDisplay(second, 2, lineBuffer, status);
    EXPECT_EQ(textsStarting(pane, "1000-500 THKNS:")[0].text, "1000-500 THKNS:   -9999.00");
    EXPECT_EQ(textsStarting(pane, "1000-700 THKNS:")[0].text, "1000-700 THKNS:    3040.00");
}

TEST(SoundingDisplay, SkewTAndStuveShareRowsAndPanel) {
    auto draw = [](int kind, std::vector<DrawnPrimitive>& temperature, std::vector<std::string>& panel) {
        DiagramPane pane;
        SoundingCommandStore s = column(false);
        int32_t status = -1;
        soundings::drawSoundingDisplay(s, kind, lineBuffer, status);
        temperature = pane.drawn(DrawnPrimitive::Polyline, test::packed(test::elementColour(5)));
        // The index panel's texts; the isotherm labels of the same colour
        // before it follow each diagram's own temperature axis.
        bool inPanel = false;
        for (const auto& t : pane.drawn(DrawnPrimitive::Text, test::packed(RgbColour{200, 1, 1}))) {
            inPanel = inPanel || t.text == "MODEL DATA";
            if (inPanel) panel.push_back(t.text);
        }
    };
    std::vector<DrawnPrimitive> skew, stuve;
    std::vector<std::string> skewPanel, stuvePanel;
    draw(1, skew, skewPanel);
    draw(2, stuve, stuvePanel);
    ASSERT_EQ(skew.size(), 1u);
    ASSERT_EQ(stuve.size(), 1u);
    EXPECT_EQ(skew[0].y, stuve[0].y);  // the same rows
    EXPECT_NE(skew[0].x, stuve[0].x);  // other columns
    EXPECT_EQ(skewPanel, stuvePanel);
    EXPECT_GT(skewPanel.size(), 35u);
}

TEST(SoundingDisplay, TephigramPanelStartsALineLower) {
    DiagramPane pane;
    settingsState().graphicsParameters.cellHeight = 0.02f;
    int32_t status = -1;
    SoundingCommandStore s = column(false);
    soundings::drawSoundingDisplay(s, 1, lineBuffer, status);
    const double skewTop = textsStarting(pane, "MODEL DATA")[0].y[0];
    pane.surface.clearRecorded();
    soundings::drawTephigramDisplay(s, lineBuffer, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(soundingsState().DiagramKind, 0);
    const double tephiTop = textsStarting(pane, "MODEL DATA")[0].y[0];
    EXPECT_NEAR(skewTop - tephiTop, 0.02 * 699.0, 1.0);  // one line height of the 700-pixel window
}

TEST(HodographDisplay, TwiceGivesTheSamePicture) {
    DiagramPane pane;
    pane.surface.setUnits(0.0, 0.0, 1.0, 1.0);  // the units a panel has, as the display leaves them
    SoundingCommandStore s = column(false);
    core::setTraceFlag(0);
    int32_t status = -1;
    soundings::drawHodographDisplay(s, lineBuffer, status);
    EXPECT_EQ(status, 0);
    const std::vector<DrawnPrimitive> first = pane.surface.recorded();
    pane.surface.clearRecorded();
    soundings::drawHodographDisplay(s, lineBuffer, status);
    const std::vector<DrawnPrimitive>& second = pane.surface.recorded();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].kind, second[i].kind) << i;
        EXPECT_EQ(first[i].colour, second[i].colour) << i;
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_EQ(first[i].text, second[i].text) << i;
    }
    EXPECT_EQ(core::traceFlag(), 0);
    const auto texts = pane.drawn(DrawnPrimitive::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text.substr(0, 11), "STP:       ");
}

TEST(HodographDisplay, PanelColumnBesideTheFrame) {
    struct Case {
        int height;  // the pane's: frame top = height - 50, right = top - 50
        int column;
    } const cases[] = {{951, 851 + 70}, {950, 850 + 45}, {550, 450 + 20}};
    for (const Case& c : cases) {
        DiagramPane pane(1200, c.height);
        SoundingCommandStore s = column(false);
        int32_t status = -1;
        soundings::drawHodographDisplay(s, lineBuffer, status);
        const auto header = textsStarting(pane, "MODEL DATA");
        ASSERT_EQ(header.size(), 1u) << c.height;
        EXPECT_EQ(std::lround(header[0].x[0]), c.column) << c.height;
    }
}

}  // namespace
}  // namespace kest

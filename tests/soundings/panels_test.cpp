// The text panels of the sounding displays and the hodograph, composed from
// a point, the parcel results and an index set whose values are set by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "griddata/state.h"
#include "soundings/sounding_panels.h"

namespace kest {
namespace {

using soundings::PanelFacts;
using soundings::PanelLine;

// Builds the point shared by both panel tests. The longitude is stored west-positive, so the
// panels print 60 as -60.00. The station fields are all blanks, and GRDX/GRDY are five-character
// right-aligned strings that the GRDX/GRDY line prints as they stand.
SoundingPointRequest point() {
    SoundingPointRequest p;
    p.latitude = -5.0f;
    p.longitude = 60.0f;  // west-positive inside: shown as -60.00
    p.stationId = "     ";
    p.stationWmo = "      ";
    p.GRDX = "  121";
    p.GRDY = "   43";
    return p;
}

// Keeps only each line's text so that rows can be compared by index. Column and marker are
// dropped.
std::vector<std::string> texts(const std::vector<PanelLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
}

// rfind with position 0 is a prefix test, so this returns the first line whose text starts with
// `start`, or nullptr when none does. The pointer points into `lines` and is only usable while
// that vector lives.
const PanelLine* find(const std::vector<PanelLine>& lines, const std::string& start) {
    for (const auto& l : lines)
        if (l.text.rfind(start, 0) == 0) return &l;
    return nullptr;
}

TEST(SoundingPanel, LinesAsPrinted) {
    // The header line reads the model word from the shared griddata state, not from the facts, so
    // it has to be set before the lines are built.
    griddataState().currentGridFile.modelId = Word("GFS\x04");
    PanelFacts facts;
    facts.title = "12Z THU 15 DEC 2005";
    facts.cape = 1234.5f;
    facts.precipitationType = 2;
    SoundingIndexSet idx;
    idx.STP = 0.25f;
    const auto lines = soundingPanelLines(point(), facts, idx);
    const auto all = texts(lines);
    // The grid number byte of the model word shows as a blank.
    EXPECT_EQ(all[0], "MODEL DATA GFS  12Z THU 15 DEC 2005");
    // The separator is 58 dashes; all[2] is not checked.
    EXPECT_EQ(all[1], std::string(58, '-'));
    EXPECT_EQ(all[3], "LAT/LON:      -5.00 /    -60.00");
    EXPECT_EQ(all[4], "GRDX/GRDY:   121/   43");
    ASSERT_NE(find(lines, "CAPE:"), nullptr);
    EXPECT_EQ(find(lines, "CAPE:")->text, "CAPE:         1234.50");
    // CIN is never set in the facts, yet it prints as -9999.00, so values left unset print as
    // missing.
    EXPECT_EQ(find(lines, "CIN:")->text, "CIN:         -9999.00");
    // Type 2 prints as SLEET padded to ten characters. This line sits in column 1, apart from the
    // main column.
    EXPECT_EQ(find(lines, "PRECIP TYPE:")->text, "PRECIP TYPE: SLEET     ");
    EXPECT_EQ(find(lines, "PRECIP TYPE:")->column, 1);
    EXPECT_EQ(find(lines, "1000-500 THKNS:")->text, "1000-500 THKNS:   -9999.00");
    EXPECT_EQ(lines.back().text, "STP:             0.25");
    // Exactly 35 lines fall in column 0; PRECIP TYPE, in column 1, is not among them.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const PanelLine& l) { return l.column == 0; }),
              35);

    facts.precipitationType = 0;
    // Type 0 prints blanks of the same width, so the line stays 23 characters long either way.
    EXPECT_EQ(find(soundingPanelLines(point(), facts, idx), "PRECIP TYPE:")->text, "PRECIP TYPE:           ");
}

// Levels are 1000, 850, 700 and 600 hPa with no 500. Slot 0 (1000-500), slot 3 and slot 4 come out
// missing; the others are differences of heights that are present.
TEST(SoundingPanel, ThicknessesOfTheLevelsPresentOnly) {
    SoundingProfile pr;
    const float p[] = {1000, 850, 700, 600}, z[] = {110, 1500, 3100, 4400};
    for (int i = 0; i < 4; ++i) {
        pr.P[size_t(i)] = p[i];
        pr.Z[size_t(i)] = z[i];
    }
    pr.N = 4;
    float t[6];
    soundings::standardThicknesses(pr, t);
    EXPECT_EQ(t[0],
              -9999.0f);  // no 500 hPa level: never an earlier sounding's height
    // 3100 - 110 = 2990 for 1000-700.
    EXPECT_EQ(t[1], 2990.0f);
    // 1500 - 110 = 1390 for 1000-850.
    EXPECT_EQ(t[2], 1390.0f);
    EXPECT_EQ(t[3], -9999.0f);
    EXPECT_EQ(t[4], -9999.0f);
    // 3100 - 1500 = 1600 for 850-700.
    EXPECT_EQ(t[5], 1600.0f);
}

TEST(HodographPanel, LinesAsPrinted) {
    PanelFacts facts;
    facts.title = "12Z THU 15 DEC 2005";
    SoundingIndexSet idx;
    idx.AVGDIR = 999.0f;  // the mean wind below 10 km cannot be made
    idx.AVGSPD = 99.0f;
    HodographScale scale;
    scale.meanDir = 250.0f;
    scale.meanSpd = 35.5f;
    const auto lines = hodographPanelLines(point(), facts, idx, scale);
    // The hodograph prints the longitude left-aligned in its field, unlike the sounding panel.
    EXPECT_EQ(lines[3].text, "LAT/LON:      -5.00 /-60.00    ");
    // 999 and 99 print as given; they are not replaced by -9999.
    EXPECT_EQ(find(lines, "AVG DIR/SPD:")->text, "AVG DIR/SPD:     999.00 /99.00");
    EXPECT_EQ(find(lines, "MEAN WIND DIR/SPD:")->text, "MEAN WIND DIR/SPD:     250.00 /35.50");
    // Lines tied to a plotted symbol carry a marker number, and the test pins the number of each
    // such line.
    EXPECT_EQ(find(lines, "MEAN WIND DIR/SPD:")->marker, 40);
    EXPECT_EQ(find(lines, "STORM MOTION 30/75")->marker, 28);
    EXPECT_EQ(find(lines, "STORM MOTION 15/85")->marker, 27);
    EXPECT_EQ(find(lines, "BUNKERS RM")->marker, 31);
    EXPECT_EQ(find(lines, "BUNKERS LM")->marker, 32);
    EXPECT_EQ(find(lines, "CORFIDI")->marker, 39);
    EXPECT_EQ(find(lines, "CAPE:")->text, "CAPE:        -9999.00 ");
    EXPECT_EQ(lines.back().text.substr(0, 11), "STP:       ");
    EXPECT_EQ(lines.size(), 6u + 30u);
}

// Cases straddle 900/901 and 500/501 to pin where the offset steps from 20 to 45 to 70.
TEST(Panels, ColumnBesideTheFrame) {
    const struct {
        int top;
        int offset;
    } cases[] = {{901, 70}, {900, 45}, {501, 45}, {500, 20}};
    for (const auto& c : cases) EXPECT_EQ(soundings::panelLeftPixel(600, c.top), 600 + c.offset) << c.top;
    // The right column is the left column plus a width that also grows with the top: 169, 143 and
    // 117.
    EXPECT_EQ(soundings::panelRightPixel(600, 901), 670 + 169);
    EXPECT_EQ(soundings::panelRightPixel(600, 650), 645 + 143);
    EXPECT_EQ(soundings::panelRightPixel(600, 500), 620 + 117);
}

}  // namespace
}  // namespace kest

// The section set-ups and the section words on the bundled sample (a 5-degree
// latitude/longitude grid, levels 1000 850 700 500 300 200 100, hours 0 to 96
// by 24), through the whole command chain as the program runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

#include "app/menu_states.h"
#include "command/history.h"
#include "command/sample_fixture.h"
#include "command/state.h"
#include "common/platform_fakes.h"
#include "core/grid.h"
#include "core/log.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "output/label_inputs.h"
#include "platform/user_input.h"
#include "sections/sampling.h"
#include "sections/section_files.h"
#include "sections/section_setup.h"
#include "sections/state.h"
#include "settings/state.h"

namespace kest::test {
namespace {

class SectionsOnSample : public SampleOnPanel {
  protected:
    void SetUp() override {
        SampleOnPanel::SetUp();
        // The points below are west positive, also under the shipped
        // longitude polarity "W-/E+" (line 95 of the settings 1).
        settingsState().settingsStore.LongitudeSignFlag = true;
        installShipped("USER/INITGRID.SPC");
        installShipped("USER/SMPL.LVL");
        installShipped("USER/SMPL.HRS");
        installShipped("DATA/STNID.DAT");
        fakeCommandBar([this]() -> std::optional<platform::BarMessage> {
            if (answers.empty()) return platform::BarMessage{platform::BarEvent::Go, ""};
            auto a = answers.front();
            answers.pop_front();
            return platform::BarMessage{platform::BarEvent::Go, a};
        });
        mark = core::logContents().size();
    }
    void TearDown() override {
        fakeCommandBar({});
        SampleOnPanel::TearDown();
    }
    std::string logSince() const { return core::logContents().substr(mark); }
    bool logged(const std::string& text) const { return logSince().find(text) != std::string::npos; }
    SectionAndDisplayState& sd() { return mapsState().sectionAndDisplayState; }
    // Cell (i, j) of the first (k = 0) or second component of the section field.
    float cell(int i, int j, int k = 0) {
        const int C = sd().SectionColumns;
        return commandState().evaluator.SectionValues[size_t(1000 * k + (i - 1) + C * (j - 1))];
    }
    // The columns that hold path points.
    int firstColumn() { return (sd().SectionColumns - sectionsState().PathPointCount) / 2 + 1; }
    int lastColumn() { return firstColumn() + sectionsState().PathPointCount - 1; }

    std::deque<std::string> answers;
    size_t mark = 0;
};

TEST_F(SectionsOnSample, ACancelOrImpossibleEndsLeaveThePlanView) {
    struct Case {
        const char* line;
        bool cancelled;  // 99.99 stored and the button disabled
    };
    const Case cases[] = {
        {"XSCT 9999", true},
        {"XSCT  40.00 -100.00  40.00 -100.00", false},
        {"TSCT 9999", true},
    };
    for (const auto& c : cases) {
        WMenuSetState(40109, kMenuEnabled, 1);
        WMenuSetState(40110, kMenuEnabled, 1);
        run(c.line);
        EXPECT_EQ(sd().CrossSectionMode, 1) << c.line;
        EXPECT_EQ(sd().TimeSectionMode, 1) << c.line;
        EXPECT_EQ(sd().DisplayModeChar, 'M') << c.line;
        EXPECT_FALSE(sd().CrossSectionDefined) << c.line;
        if (c.cancelled) {
            const bool cross = std::string(c.line)[0] == 'X';
            EXPECT_EQ(WMenuGetState(cross ? 40109 : 40110, kMenuEnabled), 0) << c.line;
            EXPECT_FLOAT_EQ(cross ? sd().CrossSectionEndPoints[0] : sd().TimeSectionPoint[0], 99.99f);
        }
    }
}

TEST_F(SectionsOnSample, ReentryWithoutADefinitionSaysSo) {
    CommandSet set = sections::setFromRecord("CROS");
    CommandLineWords line;
    int last = 0;
    EXPECT_EQ(CRSSCTNSETUP(set, line, last), 2);
    EXPECT_TRUE(logged("CAN NOT SWITCH TO CROSS MODE - \nCROSS SECTION NOT DEFINED"));
    set = sections::setFromRecord("TIME");
    EXPECT_EQ(TIMSCTNSETUP(set, line, last), 2);
    // Identical ends are no section: refused.
    set = sections::setFromRecord("XSCT  40.00 -100.00  40.00 -100.00");
    EXPECT_EQ(CRSSCTNSETUP(set, line, last), kSetUpRefused);
    EXPECT_FALSE(sd().CrossSectionDefined);
    EXPECT_TRUE(logged("CAN NOT SWITCH TO TIME MODE - \nTIME SECTION NOT DEFINED"));
}

TEST_F(SectionsOnSample, SavedEndsOffTheGridGiveUpInsteadOfAsking) {
    // A saved section south of the sample's grid would be refused by a
    // prompt; the re-entry words ask nothing and give up.
    sections::CrossDefinition d;
    d.ends = {-95.5f, 10.0f, 95.0f, 20.0f};
    ASSERT_TRUE(sections::writeCrossDefinition(d));
    answers = {"40 100 40 70"};  // would be taken if anything asked
    CommandSet set = sections::setFromRecord("CROS");
    CommandLineWords line;
    int last = 0;
    sd().CrossSectionDefined = true;
    EXPECT_EQ(CRSSCTNSETUP(set, line, last), kSetUpRefused);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(SectionsOnSample, ACrossSectionIsDrawnAndSaved) {
    run("XLVL SMPL");
    EXPECT_EQ(sectionsState().SectionLevelChoice, kLevelsUser);
    EXPECT_EQ(run("XSCT  40.00  125.00  40.00   70.00"), 0);
    EXPECT_EQ(sd().CrossSectionMode, 7);
    EXPECT_EQ(sd().DisplayModeChar, 'X');
    EXPECT_TRUE(sd().CrossSectionDefined);
    // 55 degrees of longitude: 11 grid lengths, 12 points; 7 levels: 8 rows,
    // max(11, 12) + 1 = 13 columns.
    EXPECT_EQ(sectionsState().PathPointCount, 12);
    EXPECT_EQ(sd().SectionColumns, 13);
    EXPECT_EQ(sd().SectionRows, 8);
    EXPECT_TRUE(logged("MSG 1:   PROCESSING LEVEL  500 -- FOR TIME   0"));
    sections::CrossDefinition saved;
    EXPECT_EQ(sections::readCrossDefinition(saved), 3);
    // Saved as entered after the wrap to the plan centre (180 degrees).
    EXPECT_FLOAT_EQ(saved.ends[1], 125.0f - 360.0f);
    EXPECT_EQ(saved.levelListWord, Word("SMPL"));
    EXPECT_EQ(saved.stations[0], Word("    "));

    // A field along the path: temperatures (Celsius) at every point of
    // every level.
    EXPECT_EQ(run("TEMP"), 0);
    for (int j = 2; j <= 8; ++j)
        for (int i = firstColumn(); i <= lastColumn(); ++i) {
            EXPECT_GT(cell(i, j), -90.0f) << i << "," << j;
            EXPECT_LT(cell(i, j), 50.0f) << i << "," << j;
        }
    // The pressure of each level is its label at the left; "LAST" draws the
    // field again without sampling anything.
    EXPECT_EQ(run("PRES"), 0);
    EXPECT_EQ(run("NLBL LAST"), 0);
    {
        auto labels = commandState().evaluator.SectionValues;
        XLFTCL(labels.data(), 13, 12, 8);
        const float pressures[] = {1000, 850, 700, 500, 300, 200, 100};
        for (int j = 2; j <= 8; ++j) {
            EXPECT_NEAR(labels[size_t(13 * (j - 1))], pressures[j - 2], 0.05f) << j;
            for (int i = 2; i <= 13; ++i) EXPECT_GT(labels[size_t(i - 1 + 13 * (j - 1))], 1.0e30f);
        }
    }
    // The path runs along 40 N: the latitude under every point is 40.
    EXPECT_EQ(run("ALAT"), 0);
    for (int i = firstColumn(); i <= lastColumn(); ++i) EXPECT_NEAR(cell(i, 2), 40.0f, 0.02f);
    // "XLTN" on an east-west path is the longitude: it spans the 55 degrees.
    EXPECT_EQ(run("XLTN"), 0);
    EXPECT_NEAR(std::fabs(cell(lastColumn(), 2) - cell(firstColumn(), 2)), 55.0f, 0.1f);
}

// The sample goes round the globe with its seam at 0 E: a section from 10 W to
// 10 E takes the 20 degrees across the seam, not the 340 the other way.
TEST_F(SectionsOnSample, ASectionAcrossTheSeamTakesTheShorterWay) {
    run("XLVL SMPL");
    ASSERT_EQ(run("XSCT  40.00   10.00  40.00  -10.00"), 0);
    // 20 degrees: 4 grid lengths, 5 points.
    EXPECT_EQ(sectionsState().PathPointCount, 5);
    EXPECT_EQ(run("ALAT"), 0);
    for (int i = firstColumn(); i <= lastColumn(); ++i) EXPECT_NEAR(cell(i, 2), 40.0f, 0.02f);
    EXPECT_EQ(run("XLTN"), 0);
    EXPECT_NEAR(std::fabs(cell(lastColumn(), 2) - cell(firstColumn(), 2)), 20.0f, 0.1f);
    EXPECT_EQ(run("TEMP"), 0);
    for (int j = 2; j <= 8; ++j)
        for (int i = firstColumn(); i <= lastColumn(); ++i) {
            EXPECT_GT(cell(i, j), -90.0f) << i << "," << j;
            EXPECT_LT(cell(i, j), 50.0f) << i << "," << j;
        }
}

TEST_F(SectionsOnSample, IsentropicSectionsTakeTheirLevelValueAsPressure) {
    // From a macro, as the set-up dialog starts it (a typed line of this word
    // is reformatted word by word).
    writeText("MACROS/XISN.CMD", "XSCI  40.00  125.00  40.00   70.00\n");
    EXPECT_EQ(run("XISN."), 0);
    ASSERT_EQ(sd().CrossSectionMode, 14);
    ASSERT_EQ(griddataState().sectionLevelList.levels[3], Word("I300"));
    struct Case {
        const char* line;
        float atI300, atI270, atI400;
    };
    const float M = kMissing;
    const Case cases[] = {
        {"PRES", 300.0f, 270.0f, 400.0f},          {"SSBC 2.5 PRES", 297.5f, 267.5f, 397.5f},
        {"RGTN 350 PRES", 300.0f, 270.0f, 350.0f}, {"RLTN 300 PRES", 300.0f, 300.0f, 400.0f},
        {"MGTN 350 PRES", 300.0f, 270.0f, M},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.line), 0) << c.line;
        for (int i = firstColumn(); i <= lastColumn(); ++i) {
            EXPECT_FLOAT_EQ(cell(i, 5), c.atI300) << c.line;
            EXPECT_FLOAT_EQ(cell(i, 2), c.atI270) << c.line;
            if (c.atI400 > 1.0e30f) {
                EXPECT_GT(cell(i, 15), 1.0e29f) << c.line;
            } else {
                EXPECT_FLOAT_EQ(cell(i, 15), c.atI400) << c.line;
            }
        }
    }
}

TEST_F(SectionsOnSample, AConstantThatCannotBeUsedEndsEachLevelSayingSo) {
    writeText("MACROS/XISN.CMD", "XSCI  40.00  125.00  40.00   70.00\n");
    ASSERT_EQ(run("XISN."), 0);
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"SDVC 0 PRES", "DIVISION BY 0 FOR SDVC - LEVEL I300 NOT EVALUATED"},
        {"SDVC PRES", "NO CONSTANT GIVEN FOR SDVC - LEVEL I300 NOT EVALUATED"},  // a blank answer
    };
    for (const auto& c : cases) {
        run(c.line);
        EXPECT_TRUE(logged(c.message)) << c.line;
        for (int j = 2; j <= 15; ++j) EXPECT_GT(cell(firstColumn(), j), 1.0e30f) << c.line << " row " << j;
    }
}

TEST_F(SectionsOnSample, SectionWindsNeedTwoGrids) {
    run("XLVL SMPL");
    ASSERT_EQ(run("XSCT  40.00  125.00  40.00   70.00"), 0);
    run("XREL TEMP");
    EXPECT_TRUE(logged("---  TOO FEW ARRAY FOR XREL ---"));
    run("TANG TEMP");
    EXPECT_TRUE(logged("---  TOO FEW ARRAY FOR TANG/VTNG  ---"));
    run("NORM TEMP");
    EXPECT_TRUE(logged("---  TOO FEW ARRAY FOR NORM/VNRM  ---"));
    // Along an east-west path the along component is u and the across one v
    // (positive to the left of the path, which runs from 125 W to 70 W,
    // eastward: to the north).
    ASSERT_EQ(run("UGRD"), 0);
    const int i = firstColumn() + 5;
    const float u = cell(i, 4);
    ASSERT_EQ(run("VGRD"), 0);
    const float v = cell(i, 4);
    ASSERT_EQ(run("XREL WIND"), 0);
    EXPECT_NEAR(cell(i, 4, 0), u, 0.05f + 0.01f * std::fabs(u));
    EXPECT_NEAR(cell(i, 4, 1), v, 0.05f + 0.01f * std::fabs(v));
}

TEST_F(SectionsOnSample, VerticalMotionThatCannotBeHadLeavesTheAcrossComponentMissing) {
    // The sample has no surface winds, from which the vertical motion would
    // be built: "VCR5" keeps the wind along the path (u on this east-west
    // path) and has nothing across it.
    run("XLVL SMPL");
    ASSERT_EQ(run("XSCT  40.00  125.00  40.00   70.00"), 0);
    ASSERT_EQ(run("UGRD"), 0);
    const int i = firstColumn() + 4;
    std::vector<float> u;
    for (int j = 2; j <= 8; ++j) u.push_back(cell(i, j));
    run("VCR5 WIND");
    for (int j = 2; j <= 8; ++j) {
        EXPECT_NEAR(cell(i, j, 0), u[size_t(j - 2)], 0.05f + 0.01f * std::fabs(u[size_t(j - 2)])) << j;
        EXPECT_GT(cell(i, j, 1), 1.0e30f) << j;
    }
}

TEST_F(SectionsOnSample, AFrameSetThatCannotBeDrawnGivesStatus11) {
    writeText("USER/CROSSSECTION.DAT", "NCLB NLBL PRES&\nNLBL NOPE&\n");
    run("XLVL SMPL");
    CommandSet set = sections::setFromRecord("XSCT  40.00  125.00  40.00   70.00");
    CommandLineWords line;
    int last = 0;
    EXPECT_EQ(CRSSCTNSETUP(set, line, last), 11);
    EXPECT_TRUE(sd().CrossSectionDefined);
    EXPECT_EQ(sd().DisplayModeChar, 'X');
}

TEST_F(SectionsOnSample, PromptsAreAnsweredFromTheCommandBar) {
    answers = {" 40.0 125.0 40.0 70.0"};
    run("XLVL SMPL");
    EXPECT_EQ(run("XSCT"), 0);
    EXPECT_TRUE(logged("Input XSCT left, right lat/lon"));
    EXPECT_TRUE(sd().CrossSectionDefined);
    // The sample's plan view is centred on 180 degrees: 125 W is kept as
    // -235, the same meridian.
    EXPECT_NEAR(std::fmod(sd().CrossSectionEndPoints[1] + 360.0f, 360.0f), 125.01f, 1e-3f);
}

// A section's point that cannot be read is asked for again in the command
// bar: good ends typed there draw the section, and a blank answer cancels as
// the user asked; neither fails. Where nobody answers, the set fails saying
// what was wrong with the point.
TEST_F(SectionsOnSample, ABadPointIsAskedForAgainAndACancelTypedIsNoFailure) {
    run("XLVL SMPL");
    answers = {" 40.0 125.0 40.0 70.0"};
    EXPECT_EQ(run("XSCT ABC"), 0);
    EXPECT_TRUE(logged("Input XSCT left, right lat/lon"));
    EXPECT_TRUE(sd().CrossSectionDefined);
    EXPECT_TRUE(commandState().processor.failedSets.empty());
    run("PLAN");

    answers = {""};
    EXPECT_EQ(run("TSCT QQQQ"), 0);
    EXPECT_TRUE(logged("Input TIME SECTION lat/lon"));
    EXPECT_FALSE(sd().TimeSectionDefined);
    EXPECT_TRUE(commandState().processor.failedSets.empty());

    fakeCommandBar([]() -> std::optional<platform::BarMessage> { return std::nullopt; });
    EXPECT_NE(run("TSCT QQQQ"), 0);
    ASSERT_EQ(commandState().processor.failedSets.size(), 1u);
    EXPECT_EQ(commandState().processor.failedSets[0].reason,
              "TIME SECTION POINT REFUSED: QQQQ IS NOT A NUMBER (TSCT LAT LON)");
}

// A time section at the North Pole, on the sample's last row: the point
// lies on the grid and its section is drawn from the pole's values.
TEST_F(SectionsOnSample, ATimeSectionAtThePoleOnTheLastRow) {
    run("XLVL SMPL");
    run("THRS SMPL");
    EXPECT_EQ(run("TSCT  90.00  0.00"), 0);
    EXPECT_FALSE(logged("POINT IS OFF THE GRID"));
    EXPECT_TRUE(sd().TimeSectionDefined);
    EXPECT_EQ(sd().DisplayModeChar, 'T');
    // The point on the held window's last row.
    const auto& g = mapsState().gridGeometry;
    ASSERT_GT(sectionsState().PathPointCount, 0);
    EXPECT_EQ(sectionsState().PathY[0], float(37 - g.firstRow + 1));
    EXPECT_EQ(run("HGHT"), 0);
    for (int h = 1; h <= 5; ++h) {
        // 500 hPa heights, level 4 of the list: between 4.5 and 6 km.
        EXPECT_GT(cell(3 + h, 5), 4500.0f) << h;
        EXPECT_LT(cell(3 + h, 5), 6000.0f) << h;
    }
}

TEST_F(SectionsOnSample, ATimeSectionOverTheSampleHours) {
    run("XLVL SMPL");
    run("THRS SMPL");
    EXPECT_EQ(run("TSCT  40.00  100.00"), 0);
    EXPECT_EQ(sd().TimeSectionMode, 5);
    EXPECT_EQ(sd().CrossSectionMode, 7);
    EXPECT_EQ(sd().DisplayModeChar, 'T');
    EXPECT_EQ(griddataState().forecastHourList.hours, (std::vector<int16_t>{0, 24, 48, 72, 96}));
    // 5 hours, 7 levels: max(11, 5) + 1 = 12 columns, the hours from column 4.
    EXPECT_EQ(sd().SectionColumns, 12);
    EXPECT_EQ(run("HGHT"), 0);
    for (int h = 1; h <= 5; ++h) {
        // 500 hPa heights, level 4 of the list: between 5 and 6 km.
        EXPECT_GT(cell(3 + h, 5), 5000.0f) << h;
        EXPECT_LT(cell(3 + h, 5), 6000.0f) << h;
    }
    EXPECT_GT(cell(3, 5), 1.0e30f);

    // After a restart "TIME" reads TSCT.INF back, station id and lists too.
    sections::TimeDefinition d;
    ASSERT_EQ(sections::readTimeDefinition(d), 3);
    d.station = Word("KDEN");
    ASSERT_TRUE(sections::writeTimeDefinition(d));
    run("PLAN");
    sd().TimeSectionDefined = false;
    sectionsState() = SectionsState();
    EXPECT_EQ(run("TIME"), 0);
    EXPECT_TRUE(sd().TimeSectionDefined);
    EXPECT_EQ(mapsState().sectionAndDisplayState.SectionStationIds[0], Word("KDEN"));
    EXPECT_EQ(sectionsState().SectionHourChoice, kHoursUser);
    EXPECT_EQ(sd().TimeSectionMode, 5);
}

TEST_F(SectionsOnSample, ListNamesThatAreNoNamesAreRefused) {
    writeText("USER/X.LVL", " 1 500\n");
    run("XLVL ..\\X");
    EXPECT_TRUE(logged("IS NO LIST NAME"));
    EXPECT_EQ(sectionsState().SectionLevelChoice, kLevelsPreset);
    EXPECT_FALSE(logged("RESET FILE="));
}

// A list name of fewer than four characters is a name: the command line
// sets it to the right of its place, and the name is read wherever it
// stands.
TEST_F(SectionsOnSample, ShortListNamesAreNames) {
    std::string hours = readText(scratchDir() / "USER/SMPL.HRS");
    hours.replace(0, 22, " 3  24  48  72   0   0");
    writeText("USER/HR6.HRS", hours);
    writeText("USER/L7.LVL", readText(scratchDir() / "USER/SMPL.LVL"));
    run("THRS HR6");
    run("XLVL L7");
    EXPECT_FALSE(logged("IS NO LIST NAME"));
    EXPECT_TRUE(logged("THRS RESET FILE=USER\\HR6.HRS"));
    EXPECT_TRUE(logged("XLVL RESET FILE=USER\\L7.LVL"));
    EXPECT_EQ(sectionsState().HourListWord, Word("HR6"));
    EXPECT_EQ(sectionsState().LevelListWord, Word("L7"));
    EXPECT_EQ(run("TSCT  40.00 100.00"), 0);
    EXPECT_EQ(griddataState().forecastHourList.hours, (std::vector<int16_t>{24, 48, 72}));
}

// The label lines of a section given by stations read the stations where
// the section keeps them: the definition line takes its station form.
TEST_F(SectionsOnSample, TheSectionLabelNamesItsStations) {
    installShipped("USER/KESTLBL.USR");
    run("ALVL");
    ASSERT_EQ(run("XSTN KOUN KDEN"), 0);
    const LabelSectionState sec = labelSectionState();
    EXPECT_EQ(sec.station1, Word("KOUN"));
    EXPECT_EQ(sec.station2, Word("KDEN"));
    run("LSN1 LLL2 TEMP");
    EXPECT_TRUE(logged("WRTDEF: 2")) << logSince();
}

}  // namespace
}  // namespace kest::test

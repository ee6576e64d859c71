// The toolbar's level steps, its Plan View button and the Vertical Level
// dialog in the window, as a forecaster uses them through an afternoon: the steps walk the levels the
// open file holds (the sample: SFC 1000 850 700 500 300 200 100) whatever
// came before (the settings confirmed with OK, a product macro and hour
// steps, a cross section left for the plan view), each step draws its level
// and the status bar names the level drawn; the Plan View button after a
// section shows the plan view's map; the dialog refuses a level the
// file does not hold and names the ones it does.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/menu_table.h"
#include "app/panels.h"
#include "app/polar_files.h"
#include "app/sample_window.h"
#include "app/state.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/fixtures.h"
#include "griddata/state.h"
#include "settings/properties_dialog.h"

namespace kest::test {
namespace {

class GuiLevelSteps : public SampleMenuWindowTest {
  protected:
    GuiLevelSteps() { waitsTakeNoTime = true; }

    // The level the status bar names ("1000", "SFC", "850").
    std::string statusLevel() const {
        const std::string s = status();
        const size_t at = s.find("LEVEL=");
        if (at == std::string::npos) return "(none)";
        return core::trim(s.substr(at + 6, 4));
    }
    // The level of the chart the panel shows: the level its lines ran at.
    std::string chartLevel() const {
        const auto lines = app::panelLines(app::currentPanel());
        if (lines.empty()) return "(no chart)";
        return core::trim(lines.back().at.selection.CurrentLevelCode.str());
    }
    std::string chartText() const {
        const auto lines = app::panelLines(app::currentPanel());
        return lines.empty() ? std::string("(no chart)") : core::trim(lines.back().text);
    }

    // From TEMP 850: down to 1000, SFC and the first level's notice; then up
    // through 1000, 850 and 700. Each step shows its level's chart, and the
    // status bar says that level.
    void stepsWalkTheFileLevels() {
        type("TEMP 850");
        ASSERT_EQ(statusLevel(), "850") << status();
        struct LevelStep {
            int button;
            const char* level;
        } const steps[] = {{kLevelDown, "1000"}, {kLevelDown, "SFC"}, {kLevelDown, "SFC"},
                           {kLevelUp, "1000"},   {kLevelUp, "850"},   {kLevelUp, "700"}};
        int n = 0;
        for (const LevelStep& s : steps) {
            SCOPED_TRACE(std::to_string(++n) + ": " + s.level);
            press(s.button);
            EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
            EXPECT_EQ(statusLevel(), s.level) << status();
            EXPECT_EQ(chartLevel(), s.level) << chartText();
            if (n == 3) {
                EXPECT_NE(rows().find("LEVEL SFC IS THE FIRST LEVEL OF THE FILE"), std::string::npos) << rows();
            }
        }
    }
};

// Through an afternoon: from the start; after the settings confirmed with
// OK, the 850 hPa colour-filled temperatures of the Products menu and two
// hour steps; and after a cross section (whose levels are the preset list
// of the set-up file, 1000 925 850 700 ...) left by the Plan View button.
// Each time the steps walk the file's levels, not the section's.
TEST_F(GuiLevelSteps, TheStepsWalkTheFileLevelsThroughAnAfternoon) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    {
        SCOPED_TRACE("from the start");
        stepsWalkTheFileLevels();
    }
    {
        SCOPED_TRACE("after the settings, a product and hour steps");
        withDialogs(kProperties, {{"dialog125", [](QWidget& d) { click(d, "button1466"); }}});
        type("T8FC.");
        press(kHourForward);
        press(kHourForward);
        ASSERT_NE(status().find("FHR= 48"), std::string::npos) << status();
        stepsWalkTheFileLevels();
    }
    {
        SCOPED_TRACE("after a cross section and the plan view");
        type("XSCT 40.00 110.00 45.00 90.00");
        type("TEMP");
        ASSERT_EQ(rows().find("ERROR"), std::string::npos) << rows();
        press(kChoosePlan);
        stepsWalkTheFileLevels();
        ASSERT_NE(status().find("FHR= 48"), std::string::npos) << status();
    }
}

// The Plan View button after a section shows the plan view's map at once
// (the status bar says the plan view, "M/"), not the section's empty panel.
TEST_F(GuiLevelSteps, ThePlanViewButtonAfterASectionShowsTheMap) {
    type("XSCT 40.00 110.00 45.00 90.00");
    type("TEMP");
    ASSERT_NE(status().find(" X/"), std::string::npos) << status();
    press(kChoosePlan);
    EXPECT_NE(status().find(" M/"), std::string::npos) << status();
    // The map's coast lines and grid dots: a good part of the panel is not
    // its background.
    DrawSurface* s = app::panelSurface(1);
    ASSERT_NE(s, nullptr);
    const Colour background = s->pixel(0, 0);
    long drawn = 0;
    for (int y = 0; y < s->height(); y += 2)
        for (int x = 0; x < s->width(); x += 2) drawn += s->pixel(x, y) != background;
    EXPECT_GT(drawn, 2000) << "of " << s->width() * s->height() / 4 << " pixels looked at";
    // The plan view's next chart is drawn on that map.
    type("HGHT 500");
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
}

// The previous-file button, from the observation file DEC1505S12.QAV back to
// the sample: the other file's chart leaves the panel at once (it is gone
// at the step's first message wait), and the panel then shows the chart
// drawn from the sample, its label naming the sample, with the status bar.
TEST_F(GuiLevelSteps, ThePreviousFileButtonShowsThatFilesChart) {
    type("OPEN DEC1505S12.QAV");
    type("HGHT 500");
    ASSERT_NE(status().find(" DEC1505S12.QAV"), std::string::npos) << status();
    DrawSurface* s = app::panelSurface(1);
    ASSERT_NE(s, nullptr);
    auto drawnPixels = [s] {
        const Colour background = s->pixel(0, 0);
        long n = 0;
        for (int y = 0; y < s->height(); y += 2)
            for (int x = 0; x < s->width(); x += 2) n += s->pixel(x, y) != background;
        return n;
    };
    const long chartBefore = drawnPixels();
    ASSERT_GT(chartBefore, 2000);
    long atFirstWait = -1;
    std::vector<std::string> barAtWaits;
    fakeSleeper([&](double) {
        if (atFirstWait < 0) atFirstWait = drawnPixels();
        barAtWaits.push_back(status());
    });
    s->setRecording(true);
    s->clearRecorded();
    press(kFileBack);
    fakeSleeper([](double) {});
    EXPECT_GE(atFirstWait, 0) << "the step said nothing that waits";
    EXPECT_LT(atFirstWait, chartBefore / 10) << "the other file's chart stayed during the step";
    EXPECT_NE(status().find(" SAMPLE.QAV"), std::string::npos) << status();
    // The bar names the sample, its model and its run from the step's first
    // message on (the change of grid, the map's pause), not after them.
    ASSERT_FALSE(barAtWaits.empty());
    for (const std::string& bar : barAtWaits) {
        EXPECT_NE(bar.find(" SAMPLE.QAV"), std::string::npos) << bar;
        EXPECT_NE(bar.find("MODEL=GLB"), std::string::npos) << bar;
        EXPECT_NE(bar.find(" 2 JAN 1987"), std::string::npos) << bar;
    }
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
    EXPECT_EQ(chartText(), "HGHT 500");
    bool labelled = false;
    for (const DrawnPrimitive& p : s->recorded())
        labelled = labelled || (p.kind == DrawnPrimitive::Text && p.text.find("FIL1=SAMPLE.QAV") != std::string::npos);
    s->setRecording(false);
    EXPECT_TRUE(labelled) << "no label of the sample's chart";
    EXPECT_GT(drawnPixels(), 2000);
}

// A version-1 file gives its run in its directory, not in its header: a
// step to one opened before names its model and run from the step's first
// message on, as it names a version-2 file's. The typed FIL1 that went back
// to the sample drew no chart: the step does not run it again (which went
// back to the sample at once).
TEST_F(GuiLevelSteps, TheBarNamesAVersionOneFileSteppedTo) {
    qav::QavFile polar = polarFile(1);
    polar.year = 2003;
    polar.month = 3;
    polar.day = 4;
    polar.hour = 12;
    writeFixture(polar, "NPOLE1.QAV");
    type("OPEN NPOLE1.QAV");
    ASSERT_NE(status().find(" NPOLE1.QAV"), std::string::npos) << status() << rows();
    const std::string opened = status().substr(status().find("MODEL="));
    EXPECT_NE(opened.find("MODEL=GLB"), std::string::npos) << opened;
    EXPECT_NE(opened.find(" 4 MAR 2003"), std::string::npos) << opened;
    type("FIL1");
    ASSERT_NE(status().find(" SAMPLE.QAV"), std::string::npos) << status();
    std::vector<std::string> barAtWaits;
    fakeSleeper([&](double) { barAtWaits.push_back(status()); });
    press(kFileForward);
    fakeSleeper([](double) {});
    ASSERT_FALSE(barAtWaits.empty());
    for (const std::string& bar : barAtWaits) EXPECT_NE(bar.find(opened), std::string::npos) << bar;
    EXPECT_NE(status().find(opened), std::string::npos) << status();
    EXPECT_EQ(griddataState().currentGridFile.CurrentFileNumber, 2);
}

// A file that fails to open after the bar has named it (its grids cut
// short) leaves the bar naming the file still in use.
TEST_F(GuiLevelSteps, AFailedOpenLeavesTheBarOnTheFileInUse) {
    type("OPEN DEC1505S12.QAV");
    const auto sample = core::installRoot() / "SAMPLE.QAV";
    std::vector<char> bytes(std::filesystem::file_size(sample));
    std::ifstream(sample, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    std::ofstream(core::installRoot() / "CUT.QAV", std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size() / 2));
    std::vector<std::string> barAtWaits;
    fakeSleeper([&](double) { barAtWaits.push_back(status()); });
    type("OPEN CUT.QAV");
    fakeSleeper([](double) {});
    EXPECT_NE(rows().find("IS CUT SHORT"), std::string::npos) << rows();
    EXPECT_NE(status().find(" DEC1505S12.QAV"), std::string::npos) << status();
    EXPECT_NE(status().find("MODEL=OBS"), std::string::npos) << status();
    EXPECT_NE(status().find("15 DEC 2005"), std::string::npos) << status();
    bool namedWhileOpening = false;
    for (const std::string& bar : barAtWaits) namedWhileOpening = namedWhileOpening || bar.find(" CUT.QAV") != std::string::npos;
    EXPECT_TRUE(namedWhileOpening) << "the bar never named the file being opened";
}

// The Vertical Level dialog refuses a level the file does not hold: it
// stays up, the rows name the file's levels, and the level in use stays;
// a level the file holds is then taken.
TEST_F(GuiLevelSteps, TheLevelDialogRefusesALevelTheFileDoesNotHold) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    type("TEMP 850");
    auto answer = [](const char* level) {
        return [level](QWidget& d) {
            auto* field = d.findChild<QLineEdit*>("field1018");
            ASSERT_NE(field, nullptr);
            field->setText(level);
            click(d, "button1027");  // OK
        };
    };
    std::string refusedRows, stayed;
    withDialogs(kSpecsVerticalLevel, {{"dialog106", answer("925")},
                                      {"dialog106",
                                       [&](QWidget& d) {
                                           refusedRows = rows();
                                           stayed = griddataState().fieldSelection.CurrentLevelCode.str();
                                           answer("700")(d);
                                       }}});
    EXPECT_NE(refusedRows.find("LEVEL 925 IS NOT IN THE FILE: ITS LEVELS ARE 1000 850 700 500 300 200 100 SFC"),
              std::string::npos)
        << refusedRows;
    EXPECT_EQ(stayed, " 850");
    EXPECT_EQ(shownWindow("dialog106"), nullptr);
    EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(" 700"));
    EXPECT_EQ(rows().find("IS NOT IN THE FILE"), std::string::npos) << rows();
    type("TEMP");
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
    EXPECT_EQ(statusLevel(), "700") << status();
}

}  // namespace
}  // namespace kest::test

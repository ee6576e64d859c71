// Hour, level and layer steps inside a set and as whole sets, on the bundled
// sample through the whole chain: the results are checked against the
// fields the request gives for each level and hour on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/history.h"
#include "command/sample_fixture.h"
#include "command/state.h"
#include "common/label_rows_recorder.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/textio.h"
#include "griddata/field_request.h"
#include "griddata/fixtures.h"
#include "griddata/state.h"
#include "maps/map_constants.h"
#include "maps/state.h"
#include "platform/draw_surface.h"
#include "settings/colour_table.h"
#include "settings/graphics_parameters.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest {
namespace {

class AnalysisOnSample : public test::SampleOnPanel {
  protected:
    void SetUp() override {
        test::SampleOnPanel::SetUp();
        if (HasFatalFailure()) return;
        at(" 500", 0);
        nx = mapsState().gridGeometry.NX;
        ny = mapsState().gridGeometry.NY;
    }

    static void at(const char* level, int hour) {
        auto& sel = griddataState().fieldSelection;
        sel.CurrentLevelCode = Word(level);
        sel.ForecastHour = int16_t(hour);
        sel.LevelMode = 0;
        sel.HourMode = 0;
    }
    // The height at a level and hour, as the request gives it alone.
    std::vector<float> height(const char* level, int hour) {
        const auto saved = griddataState().fieldSelection;
        at(level, hour);
        std::vector<float> g(size_t(nx * ny) * 3);
        int32_t st = 0;
        GRDGET(Word("HGHT"), g, nx, ny, st);
        EXPECT_EQ(st, 0) << level << " " << hour;
        griddataState().fieldSelection = saved;
        g.resize(size_t(nx * ny));
        return g;
    }
    std::vector<float> slot1() const { return std::vector<float>(stack.begin(), stack.begin() + nx * ny); }
    void expectDifference(const std::vector<float>& a, const std::vector<float>& b, const std::string& what) {
        const auto r = slot1();
        for (size_t k = 0; k < r.size(); ++k) ASSERT_NEAR(r[k], a[k] - b[k], 0.01f) << what << " point " << k;
    }

    int nx = 0, ny = 0;
};

TEST_F(AnalysisOnSample, HourStepInsideASetGivesTheTendencyAndRewritesTheLists) {
    const auto z0 = height(" 500", 0), z24 = height(" 500", 24);
    std::filesystem::remove(test::scratchDir() / "CURRTIM.DSP");
    std::filesystem::remove(test::scratchDir() / "CURRLEV.DSP");
    ASSERT_EQ(run("SDIF HGHT FH+1 HGHT  500 F000"), 0);
    expectDifference(z24, z0, "SDIF over FH+1");
    EXPECT_EQ(griddataState().fieldSelection.ForecastHour, 24);
    EXPECT_EQ(mapsState().sectionAndDisplayState.PlanHourCopy, 24);
    EXPECT_TRUE(std::filesystem::exists(test::scratchDir() / "CURRTIM.DSP"));
    EXPECT_TRUE(std::filesystem::exists(test::scratchDir() / "CURRLEV.DSP"));

    // The time operator over the hour pair gives the same.
    at(" 500", 0);
    ASSERT_EQ(run("TMDF HGHT FHRS F000 F024"), 0);
    expectDifference(z24, z0, "TMDF");
}

TEST_F(AnalysisOnSample, LevelStepInsideASetAndLayerThickness) {
    const auto z500 = height(" 500", 0), z300 = height(" 300", 0), z1000 = height("1000", 0);
    ASSERT_EQ(run("SDIF HGHT LV+1 HGHT  500 F000"), 0);
    expectDifference(z300, z500, "SDIF over LV+1");
    EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(" 300"));
    at(" 500", 0);
    ASSERT_EQ(run("THCK LAYR 1000  500 F000"), 0);
    expectDifference(z500, z1000, "THCK");
}

TEST_F(AnalysisOnSample, WholeSetStepsDrawNothing) {
    ASSERT_EQ(run("HGHT  500 F000"), 0);
    surface->clearRecorded();
    test::LabelRowsRecorder labelRows;
    ASSERT_EQ(run("FH+1"), 0);
    EXPECT_EQ(griddataState().fieldSelection.ForecastHour, 24);
    EXPECT_EQ(mapsState().sectionAndDisplayState.PlanHourCopy, 24);
    EXPECT_TRUE(surface->recorded().empty());
    EXPECT_TRUE(labelRows.rows.empty()) << labelRows.rows.front().second;

    // "LV+1" steps up from the level the last walk began at; "LVL0" returns.
    at(" 500", 0);
    ASSERT_EQ(run("HGHT  500"), 0);
    ASSERT_EQ(run("HGHT"), 0);
    ASSERT_EQ(run("LV+1"), 0);
    EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(" 300"));
    ASSERT_EQ(run("LVL0"), 0);
    EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(" 500"));
    // The dump that follows is of the 500 hPa heights: its heading names
    // the level and its values are the field's.
    const auto z500 = height(" 500", 0);
    ASSERT_EQ(run("HGHT DUMP"), 0);
    std::vector<std::string> lines;
    core::readLines(test::scratchDir() / "GRIDS.OUT", lines);
    size_t head = lines.size();
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k].starts_with(" NX,NY,PARAM")) head = k;
    ASSERT_LT(head + 1, lines.size());
    ASSERT_GE(head, 1u);
    EXPECT_NE(lines[head - 1].find("--HGHT DUMP"), std::string::npos) << lines[head - 1];
    // NX, NY, then PARAM (the word after "DUMP": none) and LV1.
    EXPECT_EQ(lines[head].substr(lines[head].find('=') + 1, 21), "   73   37        500") << lines[head];
    const std::string& first = lines[head + 1];
    for (size_t k = 0; k + 11 <= first.size(); k += 11)
        EXPECT_NEAR(std::stof(first.substr(k, 11)), z500[k / 11], 0.5f) << "dumped value " << k / 11;

    // "LY+1": the layer around the level, which stays.
    ASSERT_EQ(run("LY+1"), 0);
    const auto& layer = griddataState().fieldSelection.LayerLevels;
    EXPECT_EQ(layer[0], Word(" 700"));
    EXPECT_EQ(layer[1], Word(" 300"));
    EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(" 500"));
}

}  // namespace
}  // namespace kest

namespace kest {
namespace {

// Every analysis line of the end-to-end check runs on the sample and leaves
// the grid it draws on the stack.
TEST_F(AnalysisOnSample, AnalysisLinesRunOnTheSample) {
    const char* lines[] = {"RVRT WIND  500 F000",      "DVRG WIND  850 F000", "ADVT TEMP WIND  850 F000",
                           "MAGN GEOS  500 F000",      "DRCT WIND  500 F000", "DDFF WIND  300 F000",
                           "SMT3 HGHT  500 F000",      "GMAX HGHT  500 F000", "QUAD HGHT  500 F000",
                           "UCMP GRAD HGHT  500 F000", "IPVO HGHT  500 F000"};
    for (const char* line : lines) {
        at(" 500", 0);
        EXPECT_EQ(run(line), 0) << line;
        EXPECT_EQ(commandState().evaluator.LastStackCount, 1) << line;
    }
}

// The x component of the height gradient: centred differences over the
// grid distance of the file's own map constants.
TEST_F(AnalysisOnSample, GradientXComponentIsTheCentredDifference) {
    const auto z = height(" 500", 0);
    std::vector<float> dmap(size_t(nx * ny));
    int32_t st = 0;
    MPFLTN(dmap, Word("DMAP"), st);
    ASSERT_EQ(st, 0);
    at(" 500", 0);
    ASSERT_EQ(run("UCMP GRAD HGHT  500 F000"), 0);
    const auto r = slot1();
    for (int j = 2; j < ny; j += 7)
        for (int i = 2; i < nx; i += 9) {
            const size_t k = size_t((j - 1) * nx + (i - 1));
            EXPECT_NEAR(r[k], (z[k + 1] - z[k - 1]) / (2.0f * dmap[k]), 1e-6f) << i << "," << j;
        }
}

}  // namespace
}  // namespace kest

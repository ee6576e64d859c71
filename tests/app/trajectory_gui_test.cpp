// Trajectories typed into the window on the bundled global sample: each
// lands where a program started afresh puts it (as the unattended run of
// the same lines alone does), whatever
// chart the window drew before, and a path that crosses 0 E is broken at the
// chart's edge, never drawn across the chart.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/all_state.h"
#include "app/bindings.h"
#include "app/main_loop.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/sample_pictures.h"
#include "app/startup.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "platform/dialogs.h"
#include "platform/draw_surface.h"
#include "platform/draw_surface_qt.h"
#include "platform/window/main_window.h"

namespace kest::test {
namespace {

struct Chart {
    const char* name;
    const char* area;
    const char* trajectory;
};

// The whole globe, Europe (across 0 E: the sample is read turned) and Asia.
const Chart kTrajectoryCharts[] = {
    {"GLOB", "AREA 0 0 0", "TRAJ LAT35.00N LON97.50W FWD"},
    {"EURO", "AREA 45 -10 40", "TRAJ LAT50.00N LON10.00W FWD"},
    {"ASIA", "AREA 40 -110 40", "TRAJ LAT40.00N LON100.00E FWD"},
};

QImage rgb(const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); }

class GuiTrajectory : public ::testing::Test {
  protected:
    void SetUp() override {
        installSample();
        fakeSleeper([](double) {});
    }
    void TearDown() override {
        platform::setInteractive(false);
        clearPlatformFakes();
        app::releasePanels();
        main.reset();
    }
    // A fresh program with its window, as "--open SAMPLE.QAV" starts it.
    void startWindow() {
        app::releasePanels();
        main.reset();
        core::closeLog();
        app::resetGlobals();
        app::bindInterfaces();
        core::openLog();
        ProgramStart s;
        s.displayAvailable = true;
        s.openFirst = {"SAMPLE.QAV"};
        ASSERT_EQ(startInMainWindow(s, loop, main, true), kEnterMainLoop);
        settle();
    }
    static void settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    void type(const std::string& text) {
        main->findChild<QLineEdit*>("field1001")->setText(QString::fromStdString(text));
        main->findChild<QPushButton*>("button1")->click();
        settle();
    }
    void showChart(const Chart& c) {
        type(c.area);
        type("HGHT  500");
        type(c.trajectory);
    }
    QImage panel() const { return rgb(platform::surfaceImage(*app::panelSurface(1))); }

    MainLoop loop;
    std::unique_ptr<platform::MainWindow> main;
};

TEST_F(GuiTrajectory, LandsWhereAFreshProgramPutsItAfterAnyChart) {
    // Each chart's lines alone in a program started afresh, as the
    // unattended run draws them.
    std::vector<QImage> expected;
    for (const Chart& c : kTrajectoryCharts) {
        startWindow();
        showChart(c);
        expected.push_back(panel());
    }
    startWindow();
    // Each chart after another one, the one across 0 E and the whole globe
    // among them.
    for (size_t k : {size_t(0), size_t(1), size_t(2), size_t(0), size_t(1)}) {
        const Chart& c = kTrajectoryCharts[k];
        SCOPED_TRACE(c.name);
        showChart(c);
        EXPECT_TRUE(panel() == expected[k]) << "the trajectory is not where a fresh program draws it";
    }
}

// On the sample's whole-globe chart a parcel at 45 N 20 W at 300 hPa runs
// east across 0 E, the chart's edge: no step of the path may cross the
// chart (a step of ten minutes moves less than a degree).
TEST_F(GuiTrajectory, APathAcrossTheChartsEdgeIsBrokenThere) {
    startWindow();
    type("HGHT  300");
    DrawSurface& s = *app::panelSurface(1);
    s.setRecording(true);
    type("TRAJ LAT45.00N LON20.00W FWD");
    double west = 1e30, east = -1e30, widest = 0.0;
    int steps = 0;  // the steps of every line drawn
    for (const DrawnPrimitive& p : s.recorded()) {
        for (double x : p.x) {
            west = std::min(west, x);
            east = std::max(east, x);
        }
        if (p.kind != DrawnPrimitive::Polyline) continue;
        for (size_t i = 1; i < p.x.size(); ++i) {
            ++steps;
            widest = std::max(widest, std::fabs(p.x[i] - p.x[i - 1]));
        }
    }
    s.setRecording(false);
    ASSERT_GT(steps, 100) << core::logContents();
    EXPECT_LT(widest, 0.05 * (east - west)) << "a step is drawn across the chart";
}

}  // namespace
}  // namespace kest::test

// A test installation with the bundled sample open, the settings and colours
// loaded, and a recording panel of 1000 x 700 as the current surface: the
// whole command chain runs on it as in the program, at " 500" and hour 0.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/history.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/textio.h"
#include "griddata/fixtures.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "platform/draw_surface.h"
#include "settings/colour_table.h"
#include "settings/graphics_parameters.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest::test {

class SampleOnPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* f :
             {"DATA/MESSAGES.FTN", "DATA/MAPTYPE.DAT", "DATA/WORLD.MAP", "DATA/ALIAS.DAT", "GRIB/GRID.DAT",
              "GRIB/GRIBLEVL.DAT", "USER/KESTCFG.DAT", "USER/KESTCONTFILLDEF.DAT", "SAMPLE.QAV"})
            installShipped(f);
        ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
        LOADCOLOR();
        command::initCommandFiles();
        fakeSleeper([](double) {});
        ASSERT_EQ(openNew("SAMPLE.QAV"), 0);
        // The panel: opening the file chose the program's own panel, of
        // which a test without a window has none.
        surface = std::make_unique<DrawSurface>(1000, 700);
        surface->setUnits(0.0, 0.0, 1.0, 1.0);
        surface->setRecording(true);
        platform::setCurrentSurface(surface.get());
        auto& m = settingsState().windowMetrics;
        m.width = surface->width();
        m.height = surface->height();
        SETGRAPHICSPARMS();
        auto& sel = griddataState().fieldSelection;
        sel.CurrentLevelCode = Word(" 500");
        sel.ForecastHour = 0;
    }
    void TearDown() override {
        platform::setCurrentSurface(nullptr);
        fakeSleeper({});
    }

    // Runs one typed line through the command processor; its status.
    int run(const std::string& typed) {
        std::string line = core::fmtA(typed, 90);
        int nx = mapsState().gridGeometry.NX, ny = mapsState().gridGeometry.NY;
        int status = 0;
        DUFELMAR32(stack, nx, ny, line, status);
        return status;
    }

    std::unique_ptr<DrawSurface> surface;
    std::vector<float> stack = std::vector<float>(20 * 72 * 37, 0.0f);
};

}  // namespace kest::test

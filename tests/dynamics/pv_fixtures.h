// Fixture grid files of the dynamic diagnostics: a small polar-stereographic
// file with the stored map constants "DMAP" (100 km everywhere) and "FFFF",
// and fields given as functions of the distances x = 100 km (i - 1) and
// y = 100 km (j - 1), the second index running north. Centred differences
// of fields linear in x and y are exact, so the diagnostics have closed-form
// values. The installation carries what the whole command chain needs, so
// that a test can run typed lines on the file.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/history.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/fixtures.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "platform/draw_surface.h"
#include "qavwrite.h"
#include "settings/colour_table.h"
#include "settings/graphics_parameters.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest::test {

inline constexpr double kMesh = 100000.0;       // m
inline constexpr double kCoriolis = 1.0312e-4;  // s-1, the stored "FFFF"
inline constexpr double kGravity = 9.80616;     // m s-2

// A field of the fixture: its value at x, y (metres).
struct AnalyticField {
    std::string param;
    std::string level;
    int16_t hour = 0;
    std::function<double(double x, double y)> value;
};

class PolarFile : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* f :
             {"DATA/MESSAGES.FTN", "DATA/MAPTYPE.DAT", "DATA/WORLD.MAP", "DATA/ALIAS.DAT", "GRIB/GRID.DAT",
              "GRIB/GRIBLEVL.DAT", "USER/KESTCFG.DAT", "USER/KESTCONTFILLDEF.DAT"})
            installShipped(f);
        ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
        LOADCOLOR();
        command::initCommandFiles();
        fakeSleeper([](double) {});
    }
    void TearDown() override {
        platform::setCurrentSurface(nullptr);
        fakeSleeper({});
    }

    // Writes and opens the file of the fields (nx x ny points, the map
    // constants added); the current level " 850", hour 0.
    void open(const std::vector<AnalyticField>& fields, double coriolis = kCoriolis, int columns = 9,
              int rows = 9) {
        qav::QavFile f;
        f.version = 2;
        f.modelId = qav::modelWord("TST", 255);
        nx = columns;
        ny = rows;
        f.ixest = int16_t(nx);
        f.iynth = int16_t(ny);
        f.year = 2026;
        f.month = 1;
        f.day = 2;
        f.gds = {};
        f.gds[0] = 5;
        f.gds[1] = nx;
        f.gds[2] = ny;
        f.gds[6] = -105000;
        f.gds[7] = int32_t(kMesh);
        auto add = [&](const std::string& p, const std::string& l, int16_t h,
                       const std::function<double(double, double)>& v) {
            qav::Field fl;
            fl.param = Word(p);
            fl.level = Word(l);
            fl.hour = h;
            fl.values.resize(size_t(nx) * size_t(ny));
            for (int j = 1; j <= ny; ++j)
                for (int i = 1; i <= nx; ++i)
                    fl.values[size_t(j - 1) * size_t(nx) + size_t(i - 1)] =
                        float(v(kMesh * (i - 1), kMesh * (j - 1)));
            f.fields.push_back(std::move(fl));
        };
        add("ALAT", " SFC", 0, [](double, double) { return 45.0; });
        add("DMAP", " SFC", 0, [](double, double) { return kMesh; });
        add("FFFF", " SFC", 0, [coriolis](double, double) { return coriolis; });
        for (const auto& a : fields) add(a.param, a.level, a.hour, a.value);
        installShipped("GRIB/GRID.DAT");
        installShipped("DATA/MAPTYPE.DAT");
        // A new name for every file: the opener keeps a file it has open.
        const std::string name = "DYN" + std::to_string(++files) + ".QAV";
        writeFixture(f, name);
        ASSERT_EQ(openNew(name), 0);
        ASSERT_EQ(mapsState().gridGeometry.NX, columns);
        ASSERT_EQ(mapsState().gridGeometry.NY, rows);
        stack.assign(size_t(20 * columns * rows), 0.0f);
        at(" 850", 0);
    }

    static void at(const char* level, int hour) {
        auto& sel = griddataState().fieldSelection;
        sel.CurrentLevelCode = Word(level);
        sel.ForecastHour = int16_t(hour);
        sel.LevelMode = 0;
        sel.HourMode = 0;
    }

    // Runs one typed line through the command processor on a recording
    // panel; its status.
    int run(const std::string& typed) {
        if (!surface) {
            surface = std::make_unique<DrawSurface>(600, 400);
            surface->setUnits(0.0, 0.0, 1.0, 1.0);
            surface->setRecording(true);
            platform::setCurrentSurface(surface.get());
            auto& m = settingsState().windowMetrics;
            m.width = surface->width();
            m.height = surface->height();
            SETGRAPHICSPARMS();
        }
        std::string line = core::fmtA(typed, 90);
        int status = 0;
        DUFELMAR32(stack, nx, ny, line, status);
        return status;
    }

    size_t at(int i, int j) const { return size_t(j - 1) * size_t(nx) + size_t(i - 1); }
    // Slot k (from 1) of the stack.
    float* slot(int k) { return stack.data() + size_t(k - 1) * size_t(nx) * size_t(ny); }
    size_t points() const { return size_t(nx) * size_t(ny); }

    std::unique_ptr<DrawSurface> surface;
    std::vector<float> stack;
    int nx = 0, ny = 0;
    int files = 0;
};

inline double xOf(int i) { return kMesh * (i - 1); }
inline double yOf(int j) { return kMesh * (j - 1); }

}  // namespace kest::test

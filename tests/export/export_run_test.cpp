// "BUFK" and "TRAJ" through the whole command chain on the uniform-field
// grid file of the fixtures (0.5-degree grid 30-55 N, 110-85 W, model ETA,
// hours 0, 6, 12, 18) and on the bundled sample.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "command/command_line.h"
#include "command/evaluator.h"
#include "command/history.h"
#include "command/state.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "common/virtual_parcel_reference.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "griddata/derived_fields.h"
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
namespace {

namespace fs = std::filesystem;

class ExportOnPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* f : {"DATA/MESSAGES.FTN", "DATA/MAPTYPE.DAT", "DATA/WORLD.MAP", "DATA/ALIAS.DAT",
                              "DATA/STNID.DAT", "DATA/spclpatntbl.dat", "GRIB/GRID.DAT", "GRIB/GRIBLEVL.DAT",
                              "USER/KESTCFG.DAT", "USER/KESTCONTFILLDEF.DAT", "SAMPLE.QAV"})
            installShipped(f);
        fs::copy_file(fixtureDir() / "export" / "ETAPOINT.QAV", scratchDir() / "ETAPOINT.QAV");
        fs::create_directories(scratchDir() / "BUFKIT");
        ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
        LOADCOLOR();
        command::initCommandFiles();
        fakeSleeper([](double) {});
    }
    // Where the trajectory of a typed line starts: its start marker.
    std::pair<double, double> trajectoryStart(const std::string& line) {
        surface->clearRecorded();
        run(line);
        for (const auto& p : surface->recorded())
            if (p.kind == DrawnPrimitive::Marker) return std::make_pair(p.x[0], p.y[0]);
        ADD_FAILURE() << line << ": no start marker\n" << core::logContents();
        return std::make_pair(0.0, 0.0);
    }
    void open(const std::string& name) {
        ASSERT_EQ(openNew(name), 0) << core::logContents();
        surface = std::make_unique<DrawSurface>(1000, 700, platform::rgbColour(255, 255, 255));
        surface->setUnits(0.0, 0.0, 1.0, 1.0);
        surface->setRecording(true);
        platform::setCurrentSurface(surface.get());
        auto& m = settingsState().windowMetrics;
        m.width = surface->width();
        m.height = surface->height();
        SETGRAPHICSPARMS();
        graphicsState().windowGeometry = {surface->width(), surface->height()};
        griddataState().fieldSelection.CurrentLevelCode = Word(" 500");
    }
    void TearDown() override {
        platform::setCurrentSurface(nullptr);
        fakeSleeper({});
    }
    int run(const std::string& typed) {
        std::string line = core::fmtA(typed, 90);
        int nx = mapsState().gridGeometry.NX, ny = mapsState().gridGeometry.NY;
        int status = 0;
        DUFELMAR32(stack, nx, ny, line, status);
        return status;
    }
    // A set whose first word is `first` straight to the dispatcher, with the
    // command's argument text as the command processor keeps it.
    int dispatch(const char* first, const std::string& argumentText) {
        commandState().processor.CommandArgumentText = core::fmtA(argumentText, 90);
        CommandSet set;
        set.words[0] = Word(first);
        set.count = 1;
        CommandLineWords line;
        line.words[0] = set.words[0];
        EnsembleAccumulators acc;
        return DOIT(set, line, stack, mapsState().gridGeometry.NX, mapsState().gridGeometry.NY, acc, 0);
    }
    static std::vector<std::string> lines(const fs::path& p) {
        const std::string text = readText(p);
        std::vector<std::string> out;
        size_t b = 0;
        for (size_t k = text.find("\r\n"); k != std::string::npos; b = k + 2, k = text.find("\r\n", b))
            out.push_back(text.substr(b, k - b));
        EXPECT_EQ(b, text.size()) << "every line ends in CR LF";
        return out;
    }
    static std::vector<float> numbers(const std::string& line) {
        std::istringstream in(line);
        std::vector<float> v;
        for (std::string w; in >> w;) v.push_back(std::stof(w));
        return v;
    }
    // The indices of a profile file's first hour (NAME = value) and its
    // column of pressure, temperature and dew point.
    static void readFirstHour(const std::vector<std::string>& l, std::map<std::string, float>& index,
                              virtual_parcel::Column& c) {
        for (size_t k = 8; k < 12; ++k) {
            std::istringstream in(l[k]);
            for (std::string name, eq, value; in >> name >> eq >> value;) index[name] = std::stof(value);
        }
        for (size_t k = 15; k + 1 < l.size() && !l[k].empty(); k += 2) {
            const auto v = numbers(l[k]);
            ASSERT_EQ(v.size(), 8u) << l[k];
            c.p.push_back(v[0]);
            c.t.push_back(v[1]);
            c.td.push_back(v[3]);
        }
    }
    fs::path bufkit(const std::string& name) { return scratchDir() / "BUFKIT" / name; }

    std::unique_ptr<DrawSurface> surface;
    std::vector<float> stack = std::vector<float>(20 * 51 * 51, 0.0f);
};

TEST_F(ExportOnPanel, KounOnTheUniformFileWritesEveryHourWithItsOwnValues) {
    open("ETAPOINT.QAV");
    run("BUFK STIDOUN");
    const auto l = lines(bufkit("ETA_KOUN.buf"));
    // 3 header lines, 4 hours of 12 lines and 6 levels of 2, the surface
    // section's 6 header lines and 6 a hour, 2 closing lines: 131 (101 for
    // the three hours 6, 12 and 18).
    ASSERT_EQ(l.size(), 131u) << core::logContents();
    const char* stamps[] = {"050103/0000", "050103/0600", "050103/1200", "050103/1800"};
    for (size_t h = 0; h < 4; ++h) {
        const size_t b = 4 + 24 * h;
        EXPECT_EQ(l[b], std::string("STID = KOUN STNM = 723570 TIME = ") + stamps[h]);
        EXPECT_EQ(l[b + 1], "SLAT = 35.22 SLON = -97.45 SELV = 110.00");
        EXPECT_EQ(l[b + 2], "STIM = " + std::to_string(6 * h));
        // The 850 hPa line.
        const auto p850 = numbers(l[b + 13]);
        ASSERT_EQ(p850.size(), 8u);
        EXPECT_FLOAT_EQ(p850[0], 850.0f);
        EXPECT_NEAR(p850[1], 15.0f, 0.011f);  // the temperature, not the virtual temperature
        EXPECT_NEAR(p850[3], 10.0f, 0.011f);
        EXPECT_FLOAT_EQ(p850[5], 45.0f);
        EXPECT_FLOAT_EQ(p850[6], 27.47f);
        EXPECT_FLOAT_EQ(p850[7], -180.0f);
        EXPECT_EQ(l[b + 14], "0.00 1457.00");
        // TMWC within 0.2 K of Normand's rule (11.91 by the pseudo-adiabat
        // from Bolton's LCL), THTE within 1.5 K of Bolton's eq. 43 (329.08 K).
        EXPECT_NEAR(p850[2], 11.91f, 0.2f);
        EXPECT_NEAR(p850[4], 329.08f, 1.5f);
        // K index (T850 - T500) + Td850 - (T700 - Td700) = 25 + 10 - 6 and
        // total totals T850 + Td850 - 2 T500 = 15 + 10 + 20 of the profile.
        EXPECT_EQ(l[b + 4].substr(l[b + 4].find("KINX")), "KINX = 29.00") << l[b + 4];
        EXPECT_NE(l[b + 5].find("TOTL = 45.00 "), std::string::npos) << l[b + 5];
    }

    // The surface section: the first record of each hour.
    std::vector<size_t> records;
    for (size_t k = 0; k < l.size(); ++k)
        if (l[k].rfind("723570 0501", 0) == 0) records.push_back(k);
    ASSERT_EQ(records.size(), 4u);
    for (size_t r : records) {
        const auto a = numbers(l[r].substr(19));
        EXPECT_NEAR(a[0], 1013.25f, 0.01f);           // PMSL
        EXPECT_NEAR(a[2], 285.5f - 273.15f, 0.011f);  // SKTC
        const auto b = numbers(l[r + 1]);
        EXPECT_NEAR(b[0], 2.5f, 0.001f);  // P01M: TPC1 0.25 x 10
        const auto c = numbers(l[r + 2]);
        EXPECT_NEAR(c[1], -3.0f, 0.011f);  // UWND from 2 m, not 10 m
        EXPECT_NEAR(c[2], -4.0f, 0.011f);  // VWND from 10 m
        EXPECT_NEAR(c[5], 18.5f, 0.011f);  // T2MS
        const auto d = numbers(l[r + 3]);
        EXPECT_FLOAT_EQ(d[1], 0.0f);                       // WXTS: no "CSNO"
        EXPECT_NEAR(d[5], 5.2f, 0.011f);                   // USTM
        EXPECT_NEAR(numbers(l[r + 5])[0], 11.0f, 0.011f);  // TD2M
    }
    // CDBP is each hour's own LCL pressure.
    for (size_t h = 0; h < 4; ++h) {
        const std::string lclp = l[9 + 24 * h].substr(7, l[9 + 24 * h].find(" PWAT") - 7);
        EXPECT_EQ(numbers(l[records[h] + 4])[4], std::stof(lclp)) << h;
    }
}

TEST_F(ExportOnPanel, PointFormsNameTheirFiles) {
    open("ETAPOINT.QAV");
    struct Case {
        const char* line;
        const char* file;
        const char* stid;
    } cases[] = {
        {"BUFK LAT45.00N LON100.50W", "ETA_45.00N 100.50W.buf", "STID = N/A STNM =  TIME = 050103/0000"},
        {"BUFK LAT45.00NLON100.50W", "ETA_45.00N 100.50W.buf", "STID = N/A STNM =  TIME = 050103/0000"},
        {"BUFK STID72357", "ETA_72357.buf", "STID = KOUN STNM = 723570 TIME = 050103/0000"},
        {"BUFK X35Y41", "ETA_35X 41Y.buf", "STID = N/A STNM =  TIME = 050103/0000"},
    };
    for (const auto& c : cases) {
        run(c.line);
        ASSERT_TRUE(fs::exists(bufkit(c.file))) << c.line;
        const auto l = lines(bufkit(c.file));
        EXPECT_EQ(l[4], core::fmtA(c.stid, 44)) << c.line;
        if (std::string(c.stid).find("N/A") != std::string::npos) {
            EXPECT_EQ(l[l.size() - 8].substr(0, 7), "999999 ") << c.line;
        }
    }
    EXPECT_EQ(lines(bufkit("ETA_45.00N 100.50W.buf"))[5], "SLAT = 45.00 SLON = -100.50 SELV = 110.00");
}

TEST_F(ExportOnPanel, RefusalsWriteNoFileAndKeepAnEarlierOne) {
    open("ETAPOINT.QAV");
    run("BUFK STIDOUN");
    const std::string earlier = readText(bufkit("ETA_KOUN.buf"));
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"BUFK LAT45.00N", "MISSING PROPER LONGITUDE"},
        {"BUFK STID99999", "UNABLE TO LOCATE STATION ID 99999"},
        {"BUFK STID12345", " ---- STATION NOT FOUND - TRY AGAIN  ----"},
        {"BUFK LAT25.00N LON100.00W", " ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----"},
        {"BUFK X-5Y10", " ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----"},
        {"BUFK X10Y-5", " ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----"},
        {"BUFK STIDK_UN", "BUFKIT - INVALID LOCATION TEXT"},
    };
    for (const auto& c : cases) {
        const size_t before = core::logContents().size();
        run(c.line);
        EXPECT_NE(core::logContents().find(c.message, before), std::string::npos) << c.line;
    }
    EXPECT_EQ(readText(bufkit("ETA_KOUN.buf")), earlier);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(scratchDir() / "BUFKIT")) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);

    EXPECT_EQ(readText(bufkit("ETA_KOUN.buf")), earlier);
}

// A small grid file of n forecast hours, 0 to n - 1, with the latitudes at
// hour 0.
void writeFileOfHours(const char* name, int n) {
    qav::QavFile f;
    f.modelId = qav::modelWord("ETA", 255);
    f.ixest = 4;
    f.iynth = 4;
    f.gds[1] = 4;
    f.gds[2] = 4;
    f.gds[3] = 36000;
    f.gds[4] = -99000;
    f.gds[5] = 128;
    f.gds[6] = 34000;
    f.gds[7] = -96000;
    f.gds[8] = 1000;
    f.gds[9] = 1000;
    for (int h = 0; h < n; ++h) {
        qav::Field fl;
        fl.param = Word(h == 0 ? "ALAT" : "HGHT");
        fl.level = Word(h == 0 ? " SFC" : " 500");
        fl.hour = int16_t(h);
        fl.values.assign(16, 35.0f);
        f.fields.push_back(fl);
    }
    std::string error;
    ASSERT_TRUE(qav::writeQav(f, scratchDir() / name, &error)) << error;
}

TEST_F(ExportOnPanel, TwoHoursAreNotEnough) {
    writeFileOfHours("TWOHOURS.QAV", 2);
    open("TWOHOURS.QAV");
    run("BUFK STIDOUN");
    EXPECT_NE(core::logContents().find("NOT ENOUGH TIMES TO CREATE BUFKIT FILE"), std::string::npos);
    EXPECT_FALSE(fs::exists(bufkit("ETA_KOUN.buf")));
    run("TRAJ LAT35.00N LON97.50W FWD");
    EXPECT_NE(core::logContents().find("NOT ENOUGH TIMES TO PLOT TRAJECTORY"), std::string::npos);
}

TEST_F(ExportOnPanel, MoreThanTwoHundredHoursAreRefused) {
    writeFileOfHours("MANYHOURS.QAV", 201);
    open("MANYHOURS.QAV");
    run("BUFK STIDOUN");
    EXPECT_NE(core::logContents().find("TOO MANY TIMES TO CREATE BUFKIT FILE"), std::string::npos);
    EXPECT_FALSE(fs::exists(bufkit("ETA_KOUN.buf")));
}

TEST_F(ExportOnPanel, AMissingDirectoryIsReportedWithThePath) {
    open("ETAPOINT.QAV");
    fs::remove_all(scratchDir() / "BUFKIT");
    run("BUFK STIDOUN");
    EXPECT_NE(core::logContents().find("CANNOT WRITE BUFKIT\\ETA_KOUN.buf: THE FOLDER DOES NOT EXIST"),
              std::string::npos);
}

TEST_F(ExportOnPanel, OutsideThePlanViewNothingIsWritten) {
    open("ETAPOINT.QAV");
    mapsState().sectionAndDisplayState.DisplayModeChar = 'X';
    run("BUFK STIDOUN");
    EXPECT_FALSE(fs::exists(bufkit("ETA_KOUN.buf")));
    EXPECT_NE(core::logContents().find("BUFKIT - PLAN VIEW ONLY"), std::string::npos);
    EXPECT_EQ(core::logContents().find("PROCESSING BUFKIT DATA COMPLETE"), std::string::npos);
}

TEST_F(ExportOnPanel, TheSampleAt35N97W) {
    open("SAMPLE.QAV");
    run("BUFK LAT35.00N LON97.50W");
    const auto l = lines(bufkit("GLB_35.00N 97.50W.buf"));
    ASSERT_EQ(l.size(), 171u) << core::logContents();
    EXPECT_EQ(l[4], core::fmtA("STID = N/A STNM =  TIME = 870102/0000", 44));
    EXPECT_EQ(l[6], "STIM = 0");
    std::vector<int> stims;
    for (const auto& s : l)
        if (s.rfind("STIM = ", 0) == 0) stims.push_back(std::stoi(s.substr(7)));
    EXPECT_EQ(stims.front(), 0);
    EXPECT_EQ(stims.back(), 96);
    // The 500 hPa height at hour 0: the mean of the model output at 260 E and
    // 265 E, each taken linearly between its rows at 34 N and 38 N, from
    // ../shared/data/sample-global/model.dat (grid 18 of time 1, points
    // (52, 31), (52, 32), (53, 31), (53, 32) counted from 0):
    //   (0.75 x 5615.30 + 0.25 x 5508.05 + 0.75 x 5570.68 + 0.25 x 5459.00) / 2 = 5565.63
    ASSERT_EQ(numbers(l[21])[0], 500.0f);
    EXPECT_NEAR(numbers(l[22])[1], 5565.63f, 1.0f);
}

// A wind that does not change with height has no shear: the panel leaves
// the storm motion, the helicity and the composites that rest on them
// missing rather than showing values of the round-off.
TEST_F(ExportOnPanel, AWindWithoutShearHasNoStormMotion) {
    open("ETAPOINT.QAV");
    surface->clearRecorded();
    ASSERT_EQ(run("SKEW LAT40.00N LON100.00W"), 0) << core::logContents();
    std::map<std::string, std::string> panel;
    for (const auto& p : surface->recorded())
        if (p.kind == DrawnPrimitive::Text) {
            const size_t colon = p.text.find(':');
            if (colon != std::string::npos)
                panel[p.text.substr(0, colon)] = core::trim(p.text.substr(colon + 1));
        }
    EXPECT_EQ(panel["BRSHEAR"], "0.00");
    EXPECT_EQ(panel["STORM MOTION (DIR/SPD)"], "-9999.00/  -9999.00");
    EXPECT_EQ(panel["STORM REL HELICITY"], "-9999.00");
    EXPECT_EQ(panel["EHI"], "-9999.00");
}

// The point typed is the point written, in either hemisphere and with a
// longitude of one digit; the file is named as the compact form names it.
// A grid position on the 0-360 sample writes its longitude in -180..180.
TEST_F(ExportOnPanel, ThePointTypedIsThePointWritten) {
    open("SAMPLE.QAV");
    struct Case {
        const char* line;
        const char* file;
        const char* position;  // the start of line 6
    } cases[] = {
        {"BUFK LAT12.25S LON5.00E", "GLB_12.25S 5.00E.buf", "SLAT = -12.25 SLON = 5.00 "},
        {"BUFK LAT12.25SLON5.00E", "GLB_12.25S 5.00E.buf", "SLAT = -12.25 SLON = 5.00 "},
        {"BUFK LAT 5.00N LON 5.00W", "GLB_5.00N 5.00W.buf", "SLAT = 5.00 SLON = -5.00 "},
        {"BUFK LAT0.00N LON0.00E", "GLB_0.00N 0.00E.buf", "SLAT = 0.00 SLON = 0.00 "},
        {"BUFK X55Y19", "GLB_55X 19Y.buf", "SLAT = 0.00 SLON = -90.00 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.line), 0) << c.line;
        ASSERT_TRUE(fs::exists(bufkit(c.file))) << c.line << "\n" << core::logContents();
        const auto l = lines(bufkit(c.file));
        EXPECT_EQ(l[5].substr(0, std::string(c.position).size()), c.position) << c.line;
        fs::remove(bufkit(c.file));
    }
    run("BUFK");
    EXPECT_NE(core::logContents().find("BUFKIT - NO LOCATION INFORMATION ENTERED"), std::string::npos);
}

// While the sample is read turned round the globe (an area across 0 E), a
// grid position is still the file's: column 72, row 27 is 40 N 355 E, and a
// trajectory typed there starts where the one typed by latitude starts.
TEST_F(ExportOnPanel, AGridPositionIsTheFilesWhileTheGridIsReadTurned) {
    open("SAMPLE.QAV");
    run("AREA 40N 10E 20");
    platform::setCurrentSurface(surface.get());
    ASSERT_NE(mapsState().mapProjection.seamTurn, 0);
    EXPECT_EQ(run("BUFK X72Y27"), 0);
    ASSERT_TRUE(fs::exists(bufkit("GLB_72X 27Y.buf"))) << core::logContents();
    const auto l = lines(bufkit("GLB_72X 27Y.buf"));
    EXPECT_EQ(l[5].substr(0, 26), "SLAT = 40.00 SLON = -5.00 ");
    EXPECT_EQ(trajectoryStart("TRAJ X72Y27"), trajectoryStart("TRAJ LAT40.00N LON5.00W FWD"));
}

// A trajectory starts where it was asked to: the southern and eastern point
// typed with blanks starts where the compact form starts, not at its mirror
// in the north.
TEST_F(ExportOnPanel, ATrajectoryStartsAtThePointTyped) {
    open("SAMPLE.QAV");
    const auto spaced = trajectoryStart("TRAJ LAT12.25S LON5.00E FWD");
    const auto compact = trajectoryStart("TRAJ LAT12.25SLON5.00E FWD");
    const auto north = trajectoryStart("TRAJ LAT12.25N LON5.00E FWD");
    EXPECT_EQ(spaced, compact);
    EXPECT_NE(spaced.second, north.second);
}

TEST_F(ExportOnPanel, TrajectoryRunsOnTheUniformWindAndLeavesTheSelectionAsItWas) {
    open("ETAPOINT.QAV");
    griddataState().fieldSelection.CurrentLevelCode = Word(" 850");
    griddataState().fieldSelection.ForecastHour = 6;
    run("TRAJ LAT40.00N LON100.00W FWD");
    // u = v = -10 m/s: the point drifts south-west; three intervals of six
    // hours, each 36 steps; an arrowhead labelled at hours 6, 12 and 18.
    EXPECT_NE(core::logContents().find("PLOTTRAJECTORY: FHR = 18"), std::string::npos);
    EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(" 850"));
    EXPECT_EQ(griddataState().fieldSelection.ForecastHour, 6);
    int drawn = 0;
    for (int y = 0; y < surface->height(); ++y)
        for (int x = 0; x < surface->width(); ++x)
            drawn += surface->pixel(x, y) != platform::rgbColour(255, 255, 255);
    EXPECT_GT(drawn, 100);
}

TEST_F(ExportOnPanel, ATrajectoryEndsWhereItsWindCannotBeHad) {
    open("ETAPOINT.QAV");
    struct Case {
        const char* level;
        const char* logged;
    } cases[] = {
        {"  2M", "PLOTTRAJECTORY: VGRD NOT FETCHED - TRAJECTORY ENDS"},  // the fixture has no 2 m "VGRD"
        {" 400", "PLOTTRAJECTORY: UGRD NOT FETCHED - TRAJECTORY ENDS"},
    };
    for (const auto& c : cases) {
        griddataState().fieldSelection.CurrentLevelCode = Word(c.level);
        const size_t before = core::logContents().size();
        run("TRAJ LAT40.00N LON100.00W FWD");
        EXPECT_NE(core::logContents().find(c.logged, before), std::string::npos) << c.level;
        EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(c.level));
    }
}

// What "BUFK" leaves for the other parts: its argument text upper-cased and
// cut at "&" in place, the level and the last hour copied aside, the hour
// count of the forecast-hour list, its profile levels in the first entries
// of the section level list (whose count stays), the last hour selected, and
// the plan window (the selected point) as it was, though no point is selected
// while a hour is sampled.
TEST_F(ExportOnPanel, BufkitLeavesItsValuesForTheOtherParts) {
    open("ETAPOINT.QAV");
    auto& fsel = griddataState().fieldSelection;
    fsel.ForecastHour = 6;
    auto& cmd = commandState();
    cmd.settingWords.SavedLevelCode = Word("XXXX");
    cmd.processor.forecastHourCopy = -1;
    griddataState().forecastHourList.hours = {0, 3};
    griddataState().sectionLevelList.levels = {Word("AAAA"), Word("BBBB"), Word("CCCC")};
    const GridWindow selected{2.5f, 3.5f, 40.5f, 45.5f};
    mapsState().planWindow = selected;
    std::vector<float> windowWhileSampled;
    // The fields the fixture does not hold go to the builders of derived
    // fields: these note the plan window they are asked under.
    for (int r = 0; r < int(DerivedRoutine::Count); ++r)
        griddata::registerDerivedField(DerivedRoutine(r), [&](const DerivedFieldCall&) {
            windowWhileSampled.push_back(mapsState().planWindow.XLLFT);
            return 301;
        });

    dispatch("BUFK", "bufk stidoun&hght");
    ASSERT_TRUE(fs::exists(bufkit("ETA_KOUN.buf"))) << core::logContents();
    EXPECT_EQ(cmd.processor.CommandArgumentText, core::fmtA("BUFK STIDOUN", 90));
    EXPECT_EQ(cmd.settingWords.SavedLevelCode, Word(" 500"));
    EXPECT_EQ(cmd.processor.forecastHourCopy, 18);  // hours 0, 6, 12, 18
    EXPECT_EQ(fsel.ForecastHour, 18);
    EXPECT_EQ(fsel.CurrentLevelCode, Word(" 500"));
    EXPECT_EQ(griddataState().forecastHourList.hours.size(), 4u);
    // The fixture's pressure levels 1000, 850, 700, 500, 300, 200, highest
    // pressure first.
    EXPECT_EQ(griddataState().sectionLevelList.levels,
              (std::vector<Word>{Word("1000"), Word(" 850"), Word(" 700")}));
    const GridWindow& w = mapsState().planWindow;
    EXPECT_EQ(w.XLLFT, selected.XLLFT);
    EXPECT_EQ(w.YLLFT, selected.YLLFT);
    EXPECT_EQ(w.XURHT, selected.XURHT);
    EXPECT_EQ(w.YURHT, selected.YURHT);
    ASSERT_FALSE(windowWhileSampled.empty());
    for (float x : windowWhileSampled) EXPECT_GE(x, 1.0e29f);

    // A refused export, and one outside the plan view, copy nothing aside.
    for (const char* line : {"BUFK LAT45.00N", "BUFK STIDOUN"}) {
        cmd.settingWords.SavedLevelCode = Word("XXXX");
        cmd.processor.forecastHourCopy = -1;
        if (std::string(line) == "BUFK STIDOUN") mapsState().sectionAndDisplayState.DisplayModeChar = 'X';
        dispatch("BUFK", line);
        EXPECT_EQ(cmd.processor.CommandArgumentText, core::fmtA(line, 90));
        EXPECT_EQ(cmd.settingWords.SavedLevelCode, Word("XXXX")) << line;
        EXPECT_EQ(cmd.processor.forecastHourCopy, -1) << line;
    }
}

// "TRAJ" and the overlay: with "Overlay with Previous Display" pressed the
// trajectory takes the next overlay colour, the plot count goes up and the
// toggle is used up; without it the plot starts afresh. Its argument text is
// left upper-cased and cut at "&"; the plan window is as it was.
TEST_F(ExportOnPanel, TrajectoryTakesTheOverlayToggleAndLeavesItsTextCut) {
    open("ETAPOINT.QAV");
    griddataState().fieldSelection.CurrentLevelCode = Word(" 850");
    auto& plot = graphicsState().plotState;
    auto& cmd = commandState();
    const GridWindow selected{2.5f, 3.5f, 40.5f, 45.5f};
    struct Case {
        bool toggle;
        int countBefore;
        int overlayAfter, countAfter;
    } cases[] = {{true, 2, 1, 3}, {false, 2, 0, 1}, {true, 5, 1, 6}};
    for (const Case& c : cases) {
        cmd.OverlayToggle = c.toggle;
        plot.PlotCount = c.countBefore;
        mapsState().planWindow = selected;
        dispatch("TRAJ", "traj lat40.00n lon100.00w fwd & hght");
        EXPECT_EQ(plot.OverlayColourIndex, c.overlayAfter) << c.toggle;
        EXPECT_EQ(plot.PlotCount, c.countAfter) << c.toggle;
        EXPECT_FALSE(cmd.OverlayToggle);
        EXPECT_EQ(cmd.processor.CommandArgumentText, core::fmtA("TRAJ LAT40.00N LON100.00W FWD", 90));
        EXPECT_EQ(mapsState().planWindow.XLLFT, selected.XLLFT);
        EXPECT_EQ(mapsState().planWindow.YURHT, selected.YURHT);
    }
    EXPECT_NE(core::logContents().find("PLOTTRAJECTORY: FHR = 18"), std::string::npos);
}

// The parcel indices of the first hour at 5 S 60 W of the bundled sample: the
// most unstable parcel lifted from its temperature, its buoyancy on virtual
// temperatures, as the sounding panels have it, checked against the
// integration worked in common/virtual_parcel_reference.h on the file's own
// profile.
TEST_F(ExportOnPanel, BufkitParcelOnVirtualTemperaturesOfItsOwnProfile) {
    open("SAMPLE.QAV");
    run("BUFK LAT5.00S LON60.00W");
    const auto l = lines(bufkit("GLB_5.00S 60.00W.buf"));
    ASSERT_GT(l.size(), 30u) << core::logContents();
    std::map<std::string, float> index;
    virtual_parcel::Column c;
    ASSERT_NO_FATAL_FAILURE(readFirstHour(l, index, c));
    ASSERT_EQ(c.p.size(), 7u);
    const auto want = virtual_parcel::analyse(c);
    ASSERT_GT(want.cape, 1000.0);
    EXPECT_NEAR(index["CAPE"], want.cape, 0.02 * want.cape);
    EXPECT_NEAR(index["CINS"], want.cin, 5.0);
    EXPECT_NEAR(index["LCLP"], want.lclP, 0.02 * want.lclP);
    EXPECT_NEAR(index["LFCT"], want.lfcP, 0.02 * want.lfcP);
    EXPECT_NEAR(index["EQLV"], want.elP, 0.02 * want.elP);
}

// A strong cap keeps its whole inhibition in the profile file: at 25 S
// 125 E of the bundled sample the CIN passes 500 J/kg.
TEST_F(ExportOnPanel, BufkitWritesAStrongCapAsItIs) {
    open("SAMPLE.QAV");
    run("BUFK LAT25.00S LON125.00E");
    const auto l = lines(bufkit("GLB_25.00S 125.00E.buf"));
    ASSERT_GT(l.size(), 30u) << core::logContents();
    std::map<std::string, float> index;
    virtual_parcel::Column c;
    ASSERT_NO_FATAL_FAILURE(readFirstHour(l, index, c));
    const auto want = virtual_parcel::analyse(c);
    ASSERT_LT(want.cin, -500.0);
    EXPECT_NEAR(index["CINS"], want.cin, 0.02 * -want.cin);
}

}  // namespace
}  // namespace kest::test

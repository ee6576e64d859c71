// The program itself, unattended, on global grids that do not repeat their
// first column, as the real global files are: 72 columns of 5 degrees (0 to
// 355 E) and 360 of 1 degree (0 to 359 E). Every word that takes a point
// reads across the strip between the last column and the first, also in an
// installation folder where another grid (the sample's, which repeats its
// first column) was drawn before.
//
// The fields are analytic: at a pressure level p, at longitude L (east) and
// latitude B,
//   temperature  T = T0(p) + 8 sin(3 L) - 0.3 (B - 50)   (K)
//   height       Z = Z0(p) + 30 cos(2 L)                 (m)
//   wind         u = 10 m/s, v = 0
// so that a point between two columns has the values of the two columns
// weighted by its distance from them, worked out here by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_run.h"
#include "common/test_support.h"
#include "griddata/fixtures.h"
#include "platform/process.h"
#include "qavwrite.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

constexpr double kSeamDeg = M_PI / 180.0;

struct Level {
    const char* code;
    double p, z0, t0;
};
constexpr Level kLevels[] = {
    {"1000", 1000.0, 110.0, 288.0},  {" 850", 850.0, 1457.0, 278.4}, {" 700", 700.0, 3012.0, 268.6},
    {" 500", 500.0, 5574.0, 252.1},  {" 300", 300.0, 9164.0, 228.7}, {" 200", 200.0, 11784.0, 216.7},
    {" 100", 100.0, 16180.0, 216.7},
};

double temperature(const Level& l, double lat, double lon) {
    return l.t0 + 8.0 * std::sin(3.0 * lon * kSeamDeg) - 0.3 * (lat - 50.0);
}
double height(const Level& l, double lon) { return l.z0 + 30.0 * std::cos(2.0 * lon * kSeamDeg); }

// The global grid of the given columns and spacing in degrees, its first
// column at 0 E (72 of 5 degrees: 0 to 355 E).
void writeGlobe(int columns, const std::string& name, double spacing = 5.0) {
    const int rows = int(std::lround(180.0 / spacing)) + 1;
    const auto thousandths = int32_t(std::lround(spacing * 1000.0));
    qav::QavFile f;
    f.version = 2;
    f.modelId = qav::modelWord("GLB", 255);
    f.ixest = int16_t(columns);
    f.iynth = int16_t(rows);
    f.gds = latLonDescription(columns, rows, -90000, 0, thousandths, thousandths);
    auto field = [&](const char* param, const char* level, int16_t hour, auto value) {
        qav::Field fl;
        fl.param = Word(param);
        fl.level = Word(level);
        fl.hour = hour;
        for (int j = 1; j <= rows; ++j)
            for (int i = 1; i <= columns; ++i)
                fl.values.push_back(float(value(-90.0 + spacing * (j - 1), spacing * (i - 1))));
        f.fields.push_back(std::move(fl));
    };
    field("ALAT", " SFC", 0, [](double lat, double) { return lat; });
    field("ALON", " SFC", 0, [](double, double lon) { return lon > 180.0 ? 360.0 - lon : -lon; });
    for (int16_t hour : {0, 24, 48}) {
        for (const Level& l : kLevels) {
            field("HGHT", l.code, hour, [&](double, double lon) { return height(l, lon); });
            field("TEMP", l.code, hour, [&](double lat, double lon) { return temperature(l, lat, lon); });
            field("UGRD", l.code, hour, [](double, double) { return 10.0; });
            field("VGRD", l.code, hour, [](double, double) { return 0.0; });
            field("SPFH", l.code, hour, [&](double, double) { return 0.004 * std::pow(l.p / 1000.0, 3.0); });
        }
        field("PRES", " SFC", hour, [](double, double) { return 1013.0; });
        field("TEMP", " SFC", hour, [](double, double) { return 288.0; });
    }
    writeFixture(f, name);
}

// The value of an analytic field at an east longitude as bilinear
// interpolation gives it: weighted between the columns either side.
template <typename F>
double betweenColumns(F field, double lon, double spacing = 5.0) {
    const double west = spacing * std::floor(lon / spacing), fx = (lon - west) / spacing;
    return (1.0 - fx) * field(west) + fx * field(west + spacing);
}

struct MacroRun {
    int exitStatus = -1;
    std::string log;
};

// Runs the lines as the macro "SEAM." on the grid file; the exit status and
// the log of the run.
MacroRun runSeamMacro(const std::string& file, const std::string& lines) {
    writeText("MACROS/SEAM.CMD", "LOOP\n" + lines + "ENDL\n");
    const auto r = runProgramUnattended({file, "SEAM."});
    MacroRun out;
    out.exitStatus = r.started ? r.exitCode : -1;
    out.log = readText(scratchDir() / "KESTOVARN.LOG");
    return out;
}

// The folders the words are tried in: a fresh installation, and one where
// another grid (the sample's, which repeats its first column) was drawn
// before, so that its plan area is left in "INITMAP.CRD". The tests run
// each folder's checks in a lambda of their own, so that a failed assertion
// in one still lets the other be tried.
const char* const kDrawnBefore[] = {"", "SAMPLE.QAV"};

// A fresh installation holding the 72-column file (nothing left from an
// earlier case), and the other grid drawn there first when one is named.
void prepareFolder(const std::string& drawnBefore) {
    for (const auto& entry : fs::directory_iterator(scratchDir())) fs::remove_all(entry.path());
    installFreshFolder();
    writeGlobe(72, "GLOBE72.QAV");
    if (!drawnBefore.empty()) {
        const MacroRun r = runSeamMacro(drawnBefore, "HGHT  500\n");
        ASSERT_EQ(r.exitStatus, 0) << r.log;
    }
}

// The profiles the soundings wrote to the log: per sounding, its levels
// (pressure, height, temperature, dew point, direction, speed).
std::vector<std::vector<std::vector<double>>> loggedProfiles(const std::string& log) {
    std::vector<std::vector<std::vector<double>>> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find(": PROFILE OF ");
        if (at == std::string::npos) continue;
        const int n = std::atoi(line.c_str() + at + 13);
        std::vector<std::vector<double>> levels;
        for (int k = 0; k < n && std::getline(in, line); ++k) {
            std::istringstream values(line);
            std::vector<double> v(6, 0.0);
            for (double& x : v) values >> x;
            levels.push_back(v);
        }
        out.push_back(levels);
    }
    return out;
}

// How many times a trajectory read its wind (once a step).
size_t windsRead(const std::string& log) {
    size_t steps = 0;
    for (size_t at = log.find("PLOTTRAJECTORY: VALID DATA POINTS"); at != std::string::npos;
         at = log.find("PLOTTRAJECTORY: VALID DATA POINTS", at + 1))
        ++steps;
    return steps;
}

const Level* levelAt(double p) {
    for (const Level& l : kLevels)
        if (std::fabs(l.p - p) < 0.01) return &l;
    return nullptr;
}

// Soundings in the strip between 355 E and 360 E (typed by latitude and
// longitude, or at a station there), and one just east of 0 E, read from
// both sides of the seam: heights and temperatures are those of the
// analytic fields between the two columns.
TEST(GridSeamRun, SoundingsReadAcrossTheSeam) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    for (const char* before : kDrawnBefore)
        [&] {
            SCOPED_TRACE(std::string("drawn before: ") + before);
            prepareFolder(before);
            struct Case {
                const char* line;
                double latitude, longitude;  // the point, east longitude
            } const cases[] = {
                // First, while the grid is read as the plan area left it.
                {"SKEW LAT50.00N LON2.50E\n", 50.0, 2.5},
                {"SKEW LAT50.00N LON2.50W\n", 50.0, 357.5},
                {"HODO LAT50.00N LON2.50W\n", 50.0, 357.5},
                {"TEPH LAT50.00N LON2.50W\n", 50.0, 357.5},
                // London Gatwick, 51.15 N 0.18 W in the station table.
                {"SKEW STIDEGKK\n", 51.15, 359.82},
            };
            std::string lines;
            for (const Case& c : cases) lines += c.line;
            const MacroRun r = runSeamMacro("GLOBE72.QAV", lines);
            EXPECT_EQ(r.exitStatus, 0) << r.log;
            const auto profiles = loggedProfiles(r.log);
            ASSERT_EQ(profiles.size(), std::size(cases)) << r.log;
            for (size_t k = 0; k < profiles.size(); ++k) {
                SCOPED_TRACE(cases[k].line);
                ASSERT_EQ(profiles[k].size(), std::size(kLevels));
                for (const auto& level : profiles[k]) {
                    const Level* l = levelAt(level[0]);
                    ASSERT_NE(l, nullptr) << level[0];
                    const Case& c = cases[k];
                    EXPECT_NEAR(level[1],
                                betweenColumns([&](double lon) { return height(*l, lon); }, c.longitude), 0.2)
                        << l->p;
                    EXPECT_NEAR(level[2],
                                betweenColumns([&](double lon) { return temperature(*l, c.latitude, lon); },
                                               c.longitude) -
                                    273.15,
                                0.1)
                        << l->p;
                }
            }
        }();
}

// The profile export at a point in the strip, and at one just east of 0 E,
// writes the profile of the analytic fields there, hour after hour.
TEST(GridSeamRun, AProfileExportReadsAcrossTheSeam) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    struct Case {
        const char* line;
        const char* file;
        double longitude;  // east
    } const cases[] = {
        {"BUFK LAT50.00N LON2.50W\n", "GLB_50.00N 2.50W.buf", 357.5},
        {"BUFK LAT50.00N LON2.50E\n", "GLB_50.00N 2.50E.buf", 2.5},
    };
    for (const char* before : kDrawnBefore)
        for (const Case& c : cases)
            [&] {
                SCOPED_TRACE(std::string("drawn before: ") + before + ", " + c.line);
                prepareFolder(before);
                const MacroRun r = runSeamMacro("GLOBE72.QAV", c.line);
                EXPECT_EQ(r.exitStatus, 0) << r.log;
                const fs::path file = scratchDir() / "BUFKIT" / c.file;
                ASSERT_TRUE(fs::exists(file)) << r.log;
                std::istringstream in(readText(file));
                std::string line;
                int hours = 0;
                while (std::getline(in, line)) {
                    if (line.rfind("CFRL HGHT", 0) != 0) continue;
                    ++hours;
                    for (const Level& l : kLevels) {
                        // PRES TMPC TMWC DWPC THTE DRCT SKNT OMEG, then CFRL HGHT.
                        double p = 0, t = 0, cloud = 0, z = 0;
                        ASSERT_TRUE(std::getline(in, line));
                        std::istringstream(line) >> p >> t;
                        ASSERT_TRUE(std::getline(in, line));
                        std::istringstream(line) >> cloud >> z;
                        EXPECT_NEAR(p, l.p, 0.01);
                        EXPECT_NEAR(t,
                                    betweenColumns([&](double lon) { return temperature(l, 50.0, lon); },
                                                   c.longitude) -
                                        273.15,
                                    0.1)
                            << l.p;
                        EXPECT_NEAR(
                            z, betweenColumns([&](double lon) { return height(l, lon); }, c.longitude), 0.2)
                            << l.p;
                    }
                }
                EXPECT_EQ(hours, 3);
            }();
}

// The statistics of the field drawn last, as its label line gives them after
// "N/X/MN/SD=": minimum, maximum, mean and standard deviation.
std::vector<double> lastStatistics() {
    const std::string labels = readText(scratchDir() / "KESTLBL.DAT");
    const size_t at = labels.rfind("N/X/MN/SD=");
    std::vector<double> v;
    if (at == std::string::npos) return v;
    std::istringstream in(labels.substr(at + 10, 60));
    double x = 0;
    while (v.size() < 4 && in >> x) v.push_back(x);
    return v;
}

// A time section at a point in the strip, and a cross section between two
// points in it, are set up (not asked for again) and show the temperatures
// of the analytic field there. Along the cross section from 50 N 2.5 W to
// 40 N 1 W the temperature rises eastward and southward: the coldest is at
// its first end at 100 hPa, the warmest at its second at 1000 hPa.
TEST(GridSeamRun, SectionsStandInTheStrip) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    const Level& bottom = kLevels[0];
    const Level& top = kLevels[std::size(kLevels) - 1];
    struct Case {
        const char* lines;
        const char* prompt;
        const char* placed;  // the log's line of the point on the whole grid (the file's column 72.5)
        double coldest[2], warmest[2];  // latitude, east longitude
    } const cases[] = {
        {"TSCT 50.00 2.50\nTEMP\n",
         "Input TIME SECTION",
         " XTSPNT,YTSPNT=    72.500    29.000",
         {50.0, 357.5},
         {50.0, 357.5}},
        {"XSCT 50.00 2.50 40.00 1.00\nTEMP\n", "Input XSCT", nullptr, {50.0, 357.5}, {40.0, 359.0}},
    };
    for (const char* before : kDrawnBefore)
        for (const Case& c : cases)
            [&] {
                SCOPED_TRACE(std::string("drawn before: ") + before + ", " + c.lines);
                prepareFolder(before);
                const MacroRun r = runSeamMacro("GLOBE72.QAV", c.lines);
                EXPECT_EQ(r.exitStatus, 0) << r.log;
                EXPECT_EQ(r.log.find(c.prompt), std::string::npos) << r.log;
                if (c.placed) {
                    EXPECT_NE(r.log.find(c.placed), std::string::npos) << r.log;
                }
                const auto stats = lastStatistics();
                ASSERT_EQ(stats.size(), 4u) << r.log;
                auto celsius = [](const Level& l, const double* place) {
                    return betweenColumns([&](double lon) { return temperature(l, place[0], lon); },
                                          place[1]) -
                           273.15;
                };
                EXPECT_NEAR(stats[0], celsius(top, c.coldest), 0.1);
                EXPECT_NEAR(stats[1], celsius(bottom, c.warmest), 0.1);
            }();
}

// A trajectory in the steady westerly of 10 m/s from 20 W at 45 N runs
// across the seam at 0 E to about 13 E: every one of its steps is taken
// (three intervals of 24 hours in steps of ten minutes: 432 winds read).
TEST(GridSeamRun, ATrajectoryCrossesTheSeam) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    for (const char* before : kDrawnBefore)
        [&] {
            SCOPED_TRACE(std::string("drawn before: ") + before);
            prepareFolder(before);
            const MacroRun r = runSeamMacro("GLOBE72.QAV", "TRAJ LAT45.00N LON20.00W FWD\n");
            EXPECT_EQ(r.exitStatus, 0) << r.log;
            EXPECT_EQ(windsRead(r.log), 432u);
            EXPECT_EQ(r.log.find("TRAJECTORY ENDS"), std::string::npos) << r.log;
        }();
}

// On a 1-degree global file of 360 columns (0 to 359 E, as the global
// models write them) a sounding, a profile export and a time section at
// 0.5 W, between the last column and the first, read the analytic fields
// there, and a trajectory from 20 W runs on across 0 E: in a fresh
// installation and in one where the sample was drawn before.
TEST(GridSeamRun, OneDegreeGlobe) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    auto expectedHeight = [](const Level& l) {
        return betweenColumns([&](double lon) { return height(l, lon); }, 359.5, 1.0);
    };
    auto expectedCelsius = [](const Level& l) {
        return betweenColumns([&](double lon) { return temperature(l, 51.0, lon); }, 359.5, 1.0) - 273.15;
    };
    for (const char* before : kDrawnBefore)
        [&] {
            SCOPED_TRACE(std::string("drawn before: ") + before);
            prepareFolder(before);
            writeGlobe(360, "GLOBE360.QAV", 1.0);

            MacroRun r = runSeamMacro("GLOBE360.QAV", "SKEW LAT51.00N LON0.50W\nBUFK LAT51.00N LON0.50W\n");
            EXPECT_EQ(r.exitStatus, 0) << r.log;
            const auto profiles = loggedProfiles(r.log);
            ASSERT_EQ(profiles.size(), 1u) << r.log;
            for (const auto& level : profiles[0]) {
                const Level* l = levelAt(level[0]);
                ASSERT_NE(l, nullptr) << level[0];
                EXPECT_NEAR(level[1], expectedHeight(*l), 0.2) << l->p;
                EXPECT_NEAR(level[2], expectedCelsius(*l), 0.1) << l->p;
            }
            const fs::path file = scratchDir() / "BUFKIT" / "GLB_51.00N 0.50W.buf";
            ASSERT_TRUE(fs::exists(file)) << r.log;
            std::istringstream in(readText(file));
            std::string line;
            while (std::getline(in, line) && line.rfind("CFRL HGHT", 0) != 0) {
            }
            double p = 0, t = 0, cloud = 0, z = 0;
            ASSERT_TRUE(std::getline(in, line));
            std::istringstream(line) >> p >> t;
            ASSERT_TRUE(std::getline(in, line));
            std::istringstream(line) >> cloud >> z;
            EXPECT_NEAR(p, kLevels[0].p, 0.01);
            EXPECT_NEAR(t, expectedCelsius(kLevels[0]), 0.1);
            EXPECT_NEAR(z, expectedHeight(kLevels[0]), 0.2);

            // The time section's field runs from the top's temperature (the
            // coldest) to the bottom's (the warmest) at the point.
            r = runSeamMacro("GLOBE360.QAV", "TSCT 51.00 0.50\nTEMP\n");
            EXPECT_EQ(r.exitStatus, 0) << r.log;
            EXPECT_EQ(r.log.find("Input TIME SECTION"), std::string::npos) << r.log;
            const auto stats = lastStatistics();
            ASSERT_EQ(stats.size(), 4u) << r.log;
            EXPECT_NEAR(stats[0], expectedCelsius(kLevels[std::size(kLevels) - 1]), 0.1);
            EXPECT_NEAR(stats[1], expectedCelsius(kLevels[0]), 0.1);

            r = runSeamMacro("GLOBE360.QAV", "TRAJ LAT45.00N LON20.00W FWD\n");
            EXPECT_EQ(r.exitStatus, 0) << r.log;
            EXPECT_EQ(windsRead(r.log), 432u);
        }();
}

}  // namespace
}  // namespace kest::test

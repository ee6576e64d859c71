// Runs a forecaster puts together, each as the unattended program run as a
// process in a fresh installation folder with the shipped files: two grid
// files and the hour, a map background inside a macro, sections and areas
// by typed points, overlays, soundings, polar and version-1 files, a macro
// called with ':'. The first tests check what each mend must give against
// values worked out by hand; the last one holds the table of recorded
// outcomes (exit status, the failed sets as the terminal names them, the
// numbers of a DUMP, the pixel checksums of the saved pictures), so that a
// change that alters any of them is seen and named with its reason.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/polar_files.h"
#include "app/sample_pictures.h"
#include "common/program_run.h"
#include "common/test_support.h"
#include "core/textio.h"
#include "griddata/fixtures.h"
#include "qavwrite.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

class UserRuns : public ProgramRunTest {
  protected:
    // Runs the grid files with the macro MACROS/RUN.CMD of the given lines,
    // called as given ("RUN." or "RUN:"); the exit status.
    int runMacro(const std::vector<std::string>& files, const std::string& lines, const std::string& call = "RUN.") {
        writeText("MACROS/RUN.CMD", lines);
        std::vector<std::string> args = files;
        args.push_back(call);
        fs::remove(scratchDir() / "GRIDS.OUT");
        return run(args);
    }
    // The lines of the log that hold the text.
    std::vector<std::string> logLines(const std::string& text) const {
        std::vector<std::string> out;
        std::istringstream in(log);
        for (std::string l; std::getline(in, l);)
            if (l.find(text) != std::string::npos) out.push_back(l);
        return out;
    }
    // The failed sets as the terminal names them ("KESTOVARN: set: why"),
    // one a line.
    std::string failedSets() const {
        std::string out;
        std::istringstream in(terminal);
        for (std::string l; std::getline(in, l);)
            if (l.rfind("KESTOVARN: ", 0) == 0) out += l.substr(11) + "\n";
        return out;
    }
    // The values of the first grid of GRIDS.OUT (DUMP), with its NX and NY.
    bool dumped(std::vector<float>& values, int& nx, int& ny) const {
        std::vector<std::string> lines;
        values.clear();
        if (!core::readLines(scratchDir() / "GRIDS.OUT", lines) || lines.size() < 4) return false;
        const std::string& sizes = lines[2];
        const size_t eq = sizes.find('=');
        if (eq == std::string::npos) return false;
        nx = int(core::readI(sizes, int(eq) + 2, int(eq) + 6).value_or(0));
        ny = int(core::readI(sizes, int(eq) + 7, int(eq) + 11).value_or(0));
        for (size_t k = 3; k < lines.size() && lines[k].find("----END GRID----") == std::string::npos; ++k)
            for (size_t c = 0; c + 11 <= lines[k].size(); c += 11) values.push_back(std::stof(lines[k].substr(c, 11)));
        return nx > 0 && ny > 0 && values.size() == size_t(nx) * size_t(ny);
    }
    // The dump in short: "NXxNY min max mean".
    std::string dumpSummary() const {
        std::vector<float> v;
        int nx = 0, ny = 0;
        if (!dumped(v, nx, ny)) return "";
        double sum = 0.0;
        for (float x : v) sum += x;
        char text[96];
        std::snprintf(text, sizeof text, "%dx%d %.2f %.2f %.2f", nx, ny, double(*std::min_element(v.begin(), v.end())),
                      double(*std::max_element(v.begin(), v.end())), sum / double(v.size()));
        return text;
    }
    // The picture PRTFIL/<name>.PNG, decoded.
    static QImage picture(const std::string& name) {
        return QImage(QString::fromStdString((scratchDir() / "PRTFIL" / (name + ".PNG")).string()));
    }
    static std::string checksum(const std::string& name) {
        const QImage p = picture(name);
        if (p.isNull()) return "(none)";
        char text[24];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(pixelChecksum(p)));
        return text;
    }
    // Line 95 of the settings (the longitude polarity): '1' as shipped
    // ("W-/E+"), '0' ("W+/E-").
    static void setPolarity(char polarity) {
        std::string text = readText(scratchDir() / "USER" / "KESTCFG.DAT");
        size_t at = 0;
        for (int line = 1; line < 95; ++line) at = text.find('\n', at) + 1;
        text[at] = polarity;
        writeText("USER/KESTCFG.DAT", text);
    }
    // The numbers of the first line of a file of the folder.
    static std::vector<double> firstNumbers(const std::string& file) {
        std::istringstream in(readText(scratchDir() / file));
        std::string line;
        std::getline(in, line);
        std::istringstream l(line);
        std::vector<double> out;
        for (double v; l >> v;) out.push_back(v);
        return out;
    }
};

// A west-positive longitude as degrees west, 0 to 360 (the sections keep a
// point within 180 degrees of the plan view's centre, 360 degrees apart).
double westOf(double lon) { return std::fmod(std::fmod(lon, 360.0) + 360.0, 360.0); }

// ---------------------------------------------------------------------------
// Typed longitudes are west positive whatever line 95 of the settings says:
// the points of XSCT and TSCT (typed, and in the shipped XSEC macro) land in
// XSCT.INF and TSCT.INF as latitude and west-positive longitude. Line 95
// turns only the map constants' longitude field.

TEST_F(UserRuns, SectionPointsAreWestPositiveWhateverTheSettingsSay) {
    for (const char polarity : {'1', '0'}) {
        SCOPED_TRACE(std::string("line 95: ") + polarity);
        setPolarity(polarity);
        ASSERT_EQ(runMacro({"SAMPLE.QAV"}, "XSCT 40.00 125.00 40.00 70.00\nTEMP\nPLAN\nTSCT 40.00 -10.00\nTEMP\n"),
                  kDone)
            << log << terminal;
        const auto cross = firstNumbers("XSCT.INF");
        ASSERT_EQ(cross.size(), 4u);
        EXPECT_NEAR(cross[0], 40.0, 0.01);
        EXPECT_NEAR(westOf(cross[1]), 125.0, 0.01);  // 125 W
        EXPECT_NEAR(cross[2], 40.0, 0.01);
        EXPECT_NEAR(westOf(cross[3]), 70.0, 0.01);  // 70 W
        const auto time = firstNumbers("TSCT.INF");
        ASSERT_EQ(time.size(), 2u);
        EXPECT_NEAR(time[0], 40.0, 0.01);
        EXPECT_NEAR(westOf(time[1]), 350.0, 0.01);  // 10 E

        // The shipped macro: from 40 N 125 W to 40 N 70 W, and 40 N 100 W.
        ASSERT_EQ(runMacro({"SAMPLE.QAV"}, "", "XSEC."), kDone) << log << terminal;
        const auto shipped = firstNumbers("XSCT.INF");
        ASSERT_EQ(shipped.size(), 4u);
        EXPECT_NEAR(westOf(shipped[1]), 125.0, 0.01);
        EXPECT_NEAR(westOf(shipped[3]), 70.0, 0.01);
        const auto shippedTime = firstNumbers("TSCT.INF");
        ASSERT_EQ(shippedTime.size(), 2u);
        EXPECT_NEAR(westOf(shippedTime[1]), 100.0, 0.01);
    }
}

// The README's area example draws around 40 N 100 W, whatever line 95 says.
TEST_F(UserRuns, TheAreaOfTheReadmeLiesAt40North100West) {
    for (const char polarity : {'1', '0'}) {
        SCOPED_TRACE(std::string("line 95: ") + polarity);
        setPolarity(polarity);
        ASSERT_EQ(runMacro({"SAMPLE.QAV"}, "HGHT 500&AREA 40 100 30\n"), kDone) << log << terminal;
        EXPECT_TRUE(logHas(" SETQCN - FLAT,FLON,BLOWUP 40 100 30")) << log;
        EXPECT_TRUE(logHas("FLAT,FLON,YJ,XI 40 100 ")) << log;
    }
}

// ---------------------------------------------------------------------------
// The point examples of the README run on the bundled sample as written:
// each form of the BUFK paragraph, and each grid point the README names. On
// the sample's 73 x 37 grid of 5 degrees from 90 S and 0 E, column 53 and
// row 26 stand at 35 N, 100 W (-90 + 25 x 5 and 52 x 5 - 360), as the
// README says.

TEST_F(UserRuns, ThePointExamplesOfTheReadmeRunOnTheSample) {
    std::string readme = readText(sourceDir() / "README.md");
    for (char& c : readme)
        if (c == '\n') c = ' ';
    // The quoted texts, with runs of blanks as one.
    auto quoted = [](const std::string& text) {
        std::vector<std::string> out;
        for (size_t at = text.find('`'); at != std::string::npos;) {
            const size_t end = text.find('`', at + 1);
            if (end == std::string::npos) break;
            std::string t;
            for (char c : text.substr(at + 1, end - at - 1))
                if (c != ' ' || (!t.empty() && t.back() != ' ')) t.push_back(c);
            out.push_back(t);
            at = text.find('`', end + 1);
        }
        return out;
    };
    auto gridPoint = [](const std::string& t) {
        const size_t y = t.find('Y');
        return t.size() > 3 && t[0] == 'X' && y != std::string::npos && y > 1 && y + 1 < t.size() &&
               t.find_first_not_of("0123456789", 1) == y && t.find_first_not_of("0123456789", y + 1) == std::string::npos;
    };
    const size_t from = readme.find("- `BUFK` and a point");
    ASSERT_NE(from, std::string::npos);
    const std::string paragraph = readme.substr(from, readme.find(" - ", from + 1) - from);
    std::vector<std::string> examples;
    for (const std::string& t : quoted(paragraph)) {
        if (t.rfind("BUFK ", 0) == 0 || t.rfind("SKEW ", 0) == 0)
            examples.push_back(t);
        else if ((t.rfind("LAT", 0) == 0 || t.rfind("STID", 0) == 0) && t.size() > 4)
            examples.push_back("BUFK " + t);
    }
    std::vector<std::string> gridPoints;
    for (const std::string& t : quoted(readme))
        if (gridPoint(t)) gridPoints.push_back(t);
    for (const std::string& t : quoted(paragraph))
        if (t.rfind("BUFK X", 0) == 0) gridPoints.push_back(t.substr(5));
    ASSERT_FALSE(gridPoints.empty());
    for (const std::string& g : gridPoints) examples.push_back("BUFK " + g);
    EXPECT_GE(examples.size(), 8u);
    for (const std::string& e : examples) {
        SCOPED_TRACE(e);
        EXPECT_EQ(run({"SAMPLE.QAV", e}), kDone) << log;
        EXPECT_EQ(failedSets(), "");
    }
    // The grid point of the examples is the point the README names.
    const std::string file = readText(scratchDir() / "BUFKIT" / ("GLB_53X 26Y.buf"));
    EXPECT_NE(file.find("SLAT = 35.00 SLON = -100.00"), std::string::npos) << file.substr(0, 300);
}

// ---------------------------------------------------------------------------
// A negative contour interval is the guess of the automatic choice. On a
// field of 2000 + 0.5 i - 0.25 j over 73 x 37 points (range 1991.25 to
// 2036.25, R = 45): C-30 guesses 30, whose multiplier 3 becomes 4: every 40;
// C-20 guesses 20: every 20; C030 is asked for as it is: every 30. (The
// automatic interval stays, as it is at least a twentieth of R.)

TEST_F(UserRuns, ANegativeIntervalIsTheGuessOfTheAutomaticChoice) {
    writeFixture(fixtureFile(2, 73, 37, {{"HGHT", " 500", 0}}), "PLANE.QAV");
    struct Case {
        const char* line;
        double interval;
    };
    const Case cases[] = {{"HGHT 500 C-30", 40.0}, {"HGHT 500 C-20", 20.0}, {"HGHT 500 C030", 30.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(runMacro({"PLANE.QAV"}, std::string(c.line) + "\n"), kDone) << log << terminal;
        EXPECT_EQ(failedSets(), "");
        const auto plotted = logLines(" CTOUR PLOT");
        ASSERT_EQ(plotted.size(), 1u) << log;
        // " CTOUR PLOT  n MN/MX/CINT=" and three numbers.
        std::istringstream in(plotted[0].substr(plotted[0].find('=') + 1));
        double mn = 0, mx = 0, ci = 0;
        in >> mn >> mx >> ci;
        EXPECT_NEAR(mn, 1991.25, 0.2);
        EXPECT_NEAR(mx, 2036.25, 0.2);
        EXPECT_NEAR(ci, c.interval, 1e-3);
    }
}

// ---------------------------------------------------------------------------
// SFHR refuses only an hour that no open grid file holds, and lists the hours
// they hold. THREE.QAV holds the 500 hPa heights at hours 0, 24 and 48 (the
// fields 2000 + ..., 3000 + ..., 4000 + ...), ONE.QAV at hour 0 only.

TEST_F(UserRuns, SfhrTakesAnHourThatAnyOpenFileHolds) {
    writeFixture(fixtureFile(2, 73, 37, combinations({"HGHT"}, {" 500"}, {0, 24, 48})), "THREE.QAV");
    writeFixture(fixtureFile(2, 73, 37, {{"HGHT", " 500", 0}}), "ONE.QAV");

    // With ONE.QAV in use, hour 48 is taken for THREE.QAV: FI-1 dumps its
    // heights of hour 48, 4000 + 0.5 i - 0.25 j (3991.25 to 4036.25).
    EXPECT_EQ(runMacro({"THREE.QAV", "ONE.QAV"}, "SFHR 48\nFI-1\nDUMP HGHT 500\n"), kDone) << log << terminal;
    std::vector<float> v;
    int nx = 0, ny = 0;
    ASSERT_TRUE(dumped(v, nx, ny)) << log;
    EXPECT_GE(*std::min_element(v.begin(), v.end()), 3991.0);
    EXPECT_LE(*std::max_element(v.begin(), v.end()), 4036.5);

    struct Case {
        std::vector<std::string> files;
        const char* hour;
        const char* said;
    };
    const Case cases[] = {
        {{"THREE.QAV", "ONE.QAV"}, "SFHR 12",
         "SFHR 12: SFHR REFUSED: NO OPEN GRID FILE HOLDS HOUR 12 (THEIR HOURS: 0, 24, 48)\n"},
        {{"THREE.QAV", "ONE.QAV"}, "SFHR 999",
         "SFHR 999: SFHR REFUSED: NO OPEN GRID FILE HOLDS HOUR 999 (THEIR HOURS: 0, 24, 48)\n"},
        {{"THREE.QAV"}, "SFHR 12", "SFHR 12: SFHR REFUSED: THE GRID FILE HOLDS NO HOUR 12 (ITS HOURS: 0, 24, 48)\n"},
        {{"ONE.QAV"}, "SFHR -24", "SFHR -24: SFHR REFUSED: THE GRID FILE HOLDS NO HOUR -24 (ITS HOURS: 0)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        EXPECT_EQ(runMacro(c.files, std::string(c.hour) + "\n"), kMacroFailed) << log;
        EXPECT_EQ(failedSets(), c.said);
    }
}

// ---------------------------------------------------------------------------
// After SAVS a word is the picture's name, as after TEXT: "C20" names a
// picture, the same picture another name saves.

TEST_F(UserRuns, SavsTakesANameThatLooksLikeAnInterval) {
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "HGHT 500\nSAVS Z500\nSAVS C20\nSAVS C5+3\n"), kDone) << log << terminal;
    EXPECT_EQ(failedSets(), "");
    const QImage named = picture("Z500");
    ASSERT_FALSE(named.isNull());
    for (const char* name : {"C20", "C5+3"}) {
        SCOPED_TRACE(name);
        const QImage p = picture(name);
        ASSERT_FALSE(p.isNull());
        EXPECT_TRUE(p == named);
    }
}

// ---------------------------------------------------------------------------
// BSMP in a macro takes the map named on its own line, whatever the newest
// line of the history is (the run's OPEN of the grid file): USA.MAP holds
// the borders of the states, so its picture differs from the world map's;
// WORLD gives the world map's picture.

TEST_F(UserRuns, BsmpInAMacroTakesItsOwnMapName) {
    for (const char* file : {"SAMPLE.QAV", "./SAMPLE.QAV", "DEC1505S12.QAV"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(runMacro({file}, "TEMP SFC\nSAVS WO\nBSMP USA\nTEMP SFC\nSAVS BU\nBSMP WORLD\nTEMP SFC\nSAVS BW\n"),
                  kDone)
            << log << terminal;
        EXPECT_EQ(failedSets(), "");
        EXPECT_TRUE(logHas("BSMP: map background DATA\\USA.MAP")) << log;
        EXPECT_TRUE(logHas("BSMP: map background DATA\\WORLD.MAP")) << log;
        const QImage world = picture("WO"), usa = picture("BU"), back = picture("BW");
        ASSERT_FALSE(world.isNull() || usa.isNull() || back.isNull());
        EXPECT_FALSE(usa == world);
        EXPECT_TRUE(back == world);
    }
}

// ---------------------------------------------------------------------------
// A new area is a new chart, also when a set of setting words alone stands
// between the area and the field: the README's line drawn after another
// chart gives the picture it gives as the first chart of a run (the heights
// in the first colour, with their own label and no other).

TEST_F(UserRuns, AChartOnANewAreaIsANewChartWithItsOwnLabel) {
    for (const char* line : {"HGHT 500&NS10&ASTN KOUN", "HGHT 500&ASTN KOUN", "HGHT 500&AREA 40 100 30"}) {
        SCOPED_TRACE(line);
        installFreshFolder();
        fs::remove(scratchDir() / "INITMAP.CRD");
        ASSERT_EQ(runMacro({"SAMPLE.QAV"}, std::string(line) + "\nSAVS FIRST\n"), kDone) << log << terminal;
        const QImage first = picture("FIRST");
        fs::remove(scratchDir() / "INITMAP.CRD");
        ASSERT_EQ(runMacro({"SAMPLE.QAV"}, "TEMP 850 C004\nSAVS PRE\n" + std::string(line) + "\nSAVS FRM\n"), kDone)
            << log << terminal;
        EXPECT_FALSE(logHas("LABEL LINE NOT SHOWN")) << log;
        ASSERT_FALSE(first.isNull());
        EXPECT_TRUE(picture("FRM") == first);
    }
}

// ---------------------------------------------------------------------------
// Overlaid label groups: on a map that fills the frame the first group lies
// over the map's top, and the others stand below it, as far as the label
// rows reach (30 rows: ten groups of three lines); on the global chart of
// the sample, which leaves twelve rows above the map, four groups of three
// lines stand above it and the lines of the others go to the log: each of
// the eight sets draws the groups of the sets under it with its own, so the
// fifth to the eighth leave out one to four groups, 3 x (1 + 2 + 3 + 4) =
// 30 lines.

TEST_F(UserRuns, OverlayLabelGroupsStandOverAMapThatFillsTheFrame) {
    fs::copy_file(fixtureDir() / "export" / "ETAPOINT.QAV", scratchDir() / "ETAPOINT.QAV",
                  fs::copy_options::overwrite_existing);
    const char* eight = "HGHT 500&TEMP 850&HGHT 200&TEMP 500&HGHT 850&TEMP 200&HGHT 700&TEMP 700\n";
    struct Case {
        std::vector<std::string> files;
        std::string lines;
        size_t hidden;  // label lines that go to the log
    };
    const Case cases[] = {
        {{"SAMPLE.QAV"}, "ASTN EGLL\nBARB WIND 300&HGHT 300\n", 0},
        {{"SAMPLE.QAV"}, "AREA -40 -150 40\nHGHT 500&BARB WIND 300\n", 0},
        {{"ETAPOINT.QAV"}, "TEMP 850&BARB WIND 850\n", 0},
        {{"DEC1505S12.QAV"}, "TEMP  850 C004 DASH&HGHT  500 C060\n", 0},
        {{"SAMPLE.QAV"}, std::string("AREA -40 -150 40\n") + eight, 0},
        {{"SAMPLE.QAV"}, std::string("AREA 0 0 0\n") + eight, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(runMacro(c.files, c.lines), kDone) << log << terminal;
        EXPECT_EQ(logLines("LABEL LINE NOT SHOWN").size(), c.hidden) << log;
    }
}

// ---------------------------------------------------------------------------
// BSMP leaves its map on the screen: the picture saved after it shows the
// new map, not one colour, and no longer the chart drawn on the old one. A
// map file cut short (USA.MAP at 151,000 bytes: 151 whole records of 1,000
// bytes and no end mark) is refused, and the map stays as it was.

TEST_F(UserRuns, BsmpLeavesThePictureOfItsMap) {
    const auto colours = [](const QImage& p) {
        std::vector<QRgb> seen;
        for (int y = 0; y < p.height() && seen.size() < 3; y += 3)
            for (int x = 0; x < p.width() && seen.size() < 3; x += 3)
                if (std::find(seen.begin(), seen.end(), p.pixel(x, y)) == seen.end()) seen.push_back(p.pixel(x, y));
        return seen.size();
    };
    std::vector<QImage> maps;
    for (const char* name : {"USA", "WORLD", "ALASKA"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runMacro({"SAMPLE.QAV"}, std::string("TEMP 850 C004\nSAVS PRE\nBSMP ") + name + "\nSAVS FRM\n"),
                  kDone)
            << log << terminal;
        const QImage before = picture("PRE"), after = picture("FRM");
        ASSERT_FALSE(before.isNull() || after.isNull());
        EXPECT_GE(colours(after), 3u);
        EXPECT_FALSE(after == before);
        maps.push_back(after);
    }
    EXPECT_FALSE(maps[0] == maps[1]);
    EXPECT_FALSE(maps[2] == maps[1]);
}

TEST_F(UserRuns, ARefusedBackgroundLeavesTheMapAsItWas) {
    ASSERT_EQ(runMacro({"SAMPLE.QAV"}, "HGHT 500\nSAVS WHOLE\n"), kDone) << log << terminal;
    const std::string whole = readText(scratchDir() / "DATA" / "USA.MAP");
    ASSERT_GT(whole.size(), 151000u);
    writeText("DATA/USA.MAP", whole.substr(0, 151000));
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "BSMP USA\nHGHT 500\nSAVS BUSA\n"), kMacroFailed) << log;
    EXPECT_EQ(failedSets(),
              "BSMP USA: MAP BACKGROUND NOT CHANGED: MAP FILE DATA\\USA.MAP IS DAMAGED: THE FILE ENDS AFTER RECORD 151 "
              "WITHOUT ITS END MARK - IT IS CUT SHORT\n");
    const QImage kept = picture("BUSA");
    ASSERT_FALSE(kept.isNull());
    EXPECT_TRUE(kept == picture("WHOLE"));
}

// ---------------------------------------------------------------------------
// Every failure names what is missing, never a status number alone: the
// winds of a section word the file does not hold, a DUMP whose set names no
// field, a mean-sea-level pressure no file holds (not the pressure of the
// level under its name: 500 everywhere at 500 hPa), as DUMP PMSL SFC always
// said. PRES keeps its computation: at 500 hPa every value is 500.

TEST_F(UserRuns, EveryFailureNamesWhatIsMissing) {
    struct Case {
        const char* file;
        const char* lines;
        const char* failed;
    };
    const Case cases[] = {
        {"DEC1505S12.QAV", "XSCT 40.00 100.00 40.00 90.00\nTANG WIND\n",
         "TANG WIND: ---- UGRD NOT FOUND AT ANY LEVEL OR HOUR OF THE SECTION  ----\n"},
        {"SAMPLE.QAV", "DUMP\n", "DUMP: DUMP: THE SET NAMES NO FIELD TO WRITE (DUMP HGHT 500)\n"},
        {"SAMPLE.QAV", "DUMP TTOT 500\n", "DUMP TTOT 500: DUMP: THE SET NAMES NO FIELD TO WRITE (DUMP HGHT 500)\n"},
        {"SAMPLE.QAV", "DUMP KSMO 500\n", "DUMP KSMO 500: DUMP: THE SET NAMES NO FIELD TO WRITE (DUMP HGHT 500)\n"},
        {"SAMPLE.QAV", "DUMP PMSV 500\n", "DUMP PMSV 500: DUMP: THE SET NAMES NO FIELD TO WRITE (DUMP HGHT 500)\n"},
        {"SAMPLE.QAV", "DUMP PMSL\n", "DUMP PMSL: ---- PMSL  500   0 NOT FOUND - TRY AGAIN  ----\n"},
        {"SAMPLE.QAV", "DUMP PMSL 850\n", "DUMP PMSL 850: ---- PMSL  850   0 NOT FOUND - TRY AGAIN  ----\n"},
        {"SAMPLE.QAV", "PMSL\n", "PMSL: ---- PMSL  500   0 NOT FOUND - TRY AGAIN  ----\n"},
        {"SAMPLE.QAV", "PMSL 500 F024\n", "PMSL 500 F024: ---- PMSL  500  24 NOT FOUND - TRY AGAIN  ----\n"},
        {"SAMPLE.QAV", "DUMP PMSL SFC\n", "DUMP PMSL SFC: ---- PMSL  SFC   0 NOT FOUND - TRY AGAIN  ----\n"},
        {"DEC1505S12.QAV", "DUMP PMSL\n", "DUMP PMSL: ---- PMSL  500   0 NOT FOUND - TRY AGAIN  ----\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(runMacro({c.file}, c.lines), kMacroFailed) << log;
        EXPECT_EQ(failedSets(), c.failed);
        EXPECT_FALSE(fs::exists(scratchDir() / "GRIDS.OUT"));
    }
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "DUMP PRES 500\n"), kDone) << log << terminal;
    std::vector<float> v;
    int nx = 0, ny = 0;
    ASSERT_TRUE(dumped(v, nx, ny)) << log;
    EXPECT_EQ(*std::min_element(v.begin(), v.end()), 500.0f);
    EXPECT_EQ(*std::max_element(v.begin(), v.end()), 500.0f);
}

// ---------------------------------------------------------------------------
// An area kept from another file (the sample's global area, as the run
// script leaves it in INITMAP.CRD) of which a polar grid holds no window
// gives way to the file's whole grid, map and field alike: the pictures are
// those of the run without the kept area, and the dump is the whole grid,
// the bowl from 5200 at the pole to 5200 + 0.6 (32^2 + 32^2) = 6428.8 at
// the corners.

TEST_F(UserRuns, AKeptAreaThatAPolarGridDoesNotHoldGivesWayToTheWholeGrid) {
    for (const bool south : {false, true}) {
        SCOPED_TRACE(south ? "south" : "north");
        writeFixture(polarFile(2, south), "POLE.QAV");
        const std::string lines = "HGHT 500\nSAVS WG1\nBARB WIND 300\nSAVS WG2\nDUMP HGHT 500\n";
        fs::remove(scratchDir() / "INITMAP.CRD");
        ASSERT_EQ(runMacro({"POLE.QAV"}, lines), kDone) << log << terminal;
        const QImage heights = picture("WG1"), winds = picture("WG2");
        writeText("INITMAP.CRD", "   -0.0000160 -179.9999695 236.1701660\n");
        ASSERT_EQ(runMacro({"POLE.QAV"}, lines), kDone) << log << terminal;
        std::vector<float> v;
        int nx = 0, ny = 0;
        ASSERT_TRUE(dumped(v, nx, ny)) << log;
        EXPECT_EQ(nx, kPolarSize);
        EXPECT_EQ(ny, kPolarSize);
        EXPECT_NEAR(*std::min_element(v.begin(), v.end()), 5200.0, 0.5);
        EXPECT_NEAR(*std::max_element(v.begin(), v.end()), 6428.8, 0.5);
        ASSERT_FALSE(heights.isNull() || winds.isNull());
        EXPECT_TRUE(picture("WG1") == heights);
        EXPECT_TRUE(picture("WG2") == winds);
    }
}

// ---------------------------------------------------------------------------
// DIST gives metres. Over the sample's globe the distances from 40 N 100 W
// span some 23,000 km, so the first guess of the interval (0.13 of the
// range) passes the tracer's limit of 100,000: nothing can be drawn and the
// set fails, saying so. In kilometres (SDVC 1000, the README's example) the
// rings are drawn; the values by the flat-earth distance of 111,111.1 m a
// degree: 0 at the point (column 53, row 27: 260 E, 40 N), 1111.111 km 10
// degrees north of it, cos(40) x 10 x 111.1111 = 851.17 km 10 degrees east.

TEST_F(UserRuns, DistanceRingsAreDrawnInKilometresOrTheSetSaysWhyNot) {
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "DIST 40 -100\n"), kMacroFailed) << log;
    EXPECT_EQ(failedSets(), "DIST 40 -100: CONTOUR INTERVAL TOO LARGE TO PLOT\n");
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "DUMP SDVC 1000 DIST 40 -100\n"), kDone) << log << terminal;
    EXPECT_EQ(logLines(" CTOUR PLOT").size(), 1u) << log;
    std::vector<float> v;
    int nx = 0, ny = 0;
    ASSERT_TRUE(dumped(v, nx, ny)) << log;
    ASSERT_EQ(nx, 73);
    ASSERT_EQ(ny, 37);
    auto at = [&](int i, int j) { return double(v[size_t(j - 1) * size_t(nx) + size_t(i - 1)]); };
    EXPECT_NEAR(at(53, 27), 0.0, 0.05);
    EXPECT_NEAR(at(53, 29), 1111.111, 0.5);
    EXPECT_NEAR(at(55, 27), std::cos(40.0 * std::numbers::pi / 180.0) * 10.0 * 111.1111, 0.5);
}

// ---------------------------------------------------------------------------
// STID on a model file labels every station of the table; on an observation
// file, at a level, every upper-air station of the file, whatever the level.
// A set that labels nothing fails, as an STWX that draws nothing does.

TEST_F(UserRuns, StationIdentifiersFollowTheRuleOfTheStationModels) {
    std::vector<std::string> table;
    ASSERT_TRUE(core::readLines(scratchDir() / "DATA" / "STNID.DAT", table));
    while (!table.empty() && core::trim(table.back()).empty()) table.pop_back();
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "STID\n"), kDone) << log << terminal;
    EXPECT_TRUE(logHas("STATIONID: " + std::to_string(table.size()) + " STATIONS OF DATA\\STNID.DAT LABELLED")) << log;

    // DEC1505S12.DAT holds three upper-air stations (OUN, AMA, DDC): each is
    // labelled at every pressure level, whether or not it reports there.
    // STWX draws only the stations that report at the level: none at 300.
    struct Case {
        const char* line;
        int labelled;  // -1: nothing drawn, the set fails
    };
    const Case cases[] = {{"STID 925", 3}, {"STID 850", 3}, {"STID 700", 3}, {"STID", 3},
                          {"STID 500", 3}, {"STID 300", 3}, {"STWX 300", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const int status = runMacro({"DEC1505S12.QAV"}, std::string(c.line) + "\n");
        if (c.labelled < 0) {
            EXPECT_EQ(status, kMacroFailed) << log;
            EXPECT_EQ(failedSets(), std::string(c.line) + ": NO STATION REPORTS AT " + std::string(c.line).substr(5) +
                                        " HPA IN .\\OBS\\DEC1505S12.DAT\n");
        } else {
            EXPECT_EQ(status, kDone) << log << terminal;
            EXPECT_TRUE(logHas("STATIONID: " + std::to_string(c.labelled) + " STATIONS LABELLED")) << log;
        }
    }

    // An observation file that holds no upper-air station: STID at a level
    // labels none and fails as STWX does.
    const std::string whole = readText(scratchDir() / "OBS" / "DEC1505S12.DAT");
    const size_t surfaceEnd = whole.find('\n', whole.find('\n', whole.find(" **** 99999")) + 1) + 1;
    writeText("OBS/DEC1505S12.DAT", whole.substr(0, surfaceEnd));
    for (const char* line : {"STID 500", "STWX 500"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(runMacro({"DEC1505S12.QAV"}, std::string(line) + "\n"), kMacroFailed) << log;
        EXPECT_EQ(failedSets(), std::string(line) + ": NO STATION REPORTS AT 500 HPA IN .\\OBS\\DEC1505S12.DAT\n");
    }
}

// ---------------------------------------------------------------------------
// A diagram of a point is a picture of its own. A field on the line of a
// diagram, whichever of the two sets runs first, or laid over a diagram a
// line before left on the panel, is not drawn: its set fails saying so and
// what to do, and the panel keeps the picture the user asked for. The
// pictures are checked against the same pictures drawn alone: the diagram
// where it ran first, the chart of the line before where the field's set
// ran first and stopped the line.

TEST_F(UserRuns, NoFieldIsLaidOverADiagram) {
    struct Diagram {
        const char* set;
        const char* reason;  // on the line of the diagram
        const char* over;    // laid over it a line later
    };
    const Diagram diagrams[] = {
        {"SKEW LAT35.00N LON100.00W", "FIELD NOT DRAWN OVER A SOUNDING: PUT SKEW ON A LINE OF ITS OWN",
         "FIELD NOT DRAWN OVER A SOUNDING: DRAW IT AS A NEW CHART, NOT AS AN OVERLAY"},
        {"SKEW STIDKOUN", "FIELD NOT DRAWN OVER A SOUNDING: PUT SKEW ON A LINE OF ITS OWN",
         "FIELD NOT DRAWN OVER A SOUNDING: DRAW IT AS A NEW CHART, NOT AS AN OVERLAY"},
        {"STUV LAT35.00N LON100.00W", "FIELD NOT DRAWN OVER A SOUNDING: PUT STUV ON A LINE OF ITS OWN",
         "FIELD NOT DRAWN OVER A SOUNDING: DRAW IT AS A NEW CHART, NOT AS AN OVERLAY"},
        {"TEPH STIDKOUN", "FIELD NOT DRAWN OVER A SOUNDING: PUT TEPH ON A LINE OF ITS OWN",
         "FIELD NOT DRAWN OVER A SOUNDING: DRAW IT AS A NEW CHART, NOT AS AN OVERLAY"},
        {"HODO LAT35.00N LON100.00W", "FIELD NOT DRAWN OVER A HODOGRAPH: PUT HODO ON A LINE OF ITS OWN",
         "FIELD NOT DRAWN OVER A HODOGRAPH: DRAW IT AS A NEW CHART, NOT AS AN OVERLAY"},
    };
    for (const Diagram& d : diagrams) {
        SCOPED_TRACE(d.set);
        const std::string set = d.set;
        ASSERT_EQ(runMacro({"SAMPLE.QAV"}, "TEMP 850\nSAVS CHART\n" + set + "\nSAVS ALONE\n"), kDone) << log;
        const std::string chart = checksum("CHART"), alone = checksum("ALONE");
        ASSERT_NE(alone, "(none)");
        ASSERT_NE(alone, chart);

        // The diagram runs first; the field would be laid over it.
        EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "TEMP 850\nHGHT 500&" + set + "\nSAVS AFTER\n"), kMacroFailed) << log;
        EXPECT_EQ(failedSets(), std::string("HGHT 500: ") + d.reason + "\n");
        EXPECT_EQ(checksum("AFTER"), alone);
        // The field runs first, as a new chart, and the diagram replaces it:
        // nothing is laid over the diagram, which stands alone.
        EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "TEMP 850\n" + set + "&HGHT 500\nSAVS BEFORE\n"), kDone) << log;
        EXPECT_EQ(failedSets(), "");
        EXPECT_EQ(checksum("BEFORE"), alone);
        // The same line as the command line's argument.
        EXPECT_EQ(run({"SAMPLE.QAV", "HGHT 500&" + set}), kMacroFailed) << log;
        EXPECT_EQ(failedSets(), std::string("HGHT 500: ") + d.reason + "\n");
        // A field laid over the diagram of the line before, by an "&" at the
        // end of its line or by a macro called with ':'.
        EXPECT_EQ(runMacro({"SAMPLE.QAV"}, set + "\nHGHT 500&\nSAVS OVER\n"), kMacroFailed) << log;
        EXPECT_EQ(failedSets(), std::string("HGHT 500: ") + d.over + "\n");
        EXPECT_EQ(checksum("OVER"), alone);
        EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "TEMP 850\n" + set + "\nHGHT 500\nSAVS COLON\n", "RUN:"), kMacroFailed)
            << log;
        EXPECT_EQ(failedSets(), std::string("HGHT 500: ") + d.over + "\n");
        EXPECT_EQ(checksum("COLON"), alone);
    }

    // What draws no field on the diagram works as before: a profile file
    // in a set of the diagram's line, a trajectory on its map, and a field
    // drawn as a new chart, or laid over a chart, after a diagram.
    ASSERT_EQ(runMacro({"SAMPLE.QAV"}, "SKEW LAT35.00N LON100.00W\nSAVS ALONE\n"), kDone) << log;
    const std::string sounding = checksum("ALONE");
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "BUFK STIDKOUN&SKEW LAT35.00N LON100.00W\nSAVS BS\n"), kDone) << log;
    EXPECT_TRUE(fs::exists(scratchDir() / "BUFKIT" / "GLB_KOUN.buf"));
    EXPECT_EQ(checksum("BS"), sounding);
    fs::remove(scratchDir() / "BUFKIT" / "GLB_KOUN.buf");
    EXPECT_EQ(run({"SAMPLE.QAV", "HGHT 500&BUFK STIDKOUN"}), kDone) << log;
    EXPECT_TRUE(fs::exists(scratchDir() / "BUFKIT" / "GLB_KOUN.buf"));
    EXPECT_EQ(run({"SAMPLE.QAV", "HGHT 500&TRAJ LAT40.00N LON100.00W"}), kDone) << log;
    ASSERT_EQ(runMacro({"SAMPLE.QAV"}, "HGHT 500\nTEMP 850&\nSAVS HT\n"), kDone) << log;
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "SKEW LAT35.00N LON100.00W\nHGHT 500\nTEMP 850&\nSAVS SHT\n"), kDone) << log;
    EXPECT_EQ(checksum("SHT"), checksum("HT"));
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "HODO STIDKOUN\nTRAJ LAT40.00N LON100.00W\nHGHT 500&\n"), kDone) << log;
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "HGHT 500\nSKEW STIDKOUN\nMAP\nHGHT 500&\n"), kDone) << log;
}

// ---------------------------------------------------------------------------
// A station is a station whatever letters its identifier holds: Los Angeles
// (KLAX), Syracuse (KSYR), Phoenix (KPHX) and St Athan (EGSY) were taken for
// grid positions and refused. Each gives what its place in DATA/STNID.DAT,
// typed as a latitude and longitude, gives: the position finds the same
// station in the table, so the pictures and the profile file are the same.

TEST_F(UserRuns, StationsWhoseIdentifiersHoldAnXOrAYAreStations) {
    struct Case {
        const char* station;
        const char* place;
    } cases[] = {
        {"SKEW STIDKLAX", "SKEW LAT33.93N LON118.38W"},
        {"HODO STIDKSYR", "HODO LAT43.12N LON76.10W"},
        {"TRAJ STIDKPHX", "TRAJ LAT33.43N LON112.05W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        EXPECT_EQ(run({"SAMPLE.QAV", c.station}), kDone) << log;
        EXPECT_EQ(failedSets(), "");
        EXPECT_EQ(runMacro({"SAMPLE.QAV"}, std::string(c.station) + "\nSAVS STN\n" + c.place + "\nSAVS PLACE\n"), kDone)
            << log;
        EXPECT_NE(checksum("STN"), "(none)");
        EXPECT_EQ(checksum("STN"), checksum("PLACE"));
    }
    EXPECT_EQ(run({"SAMPLE.QAV", "BUFK STIDEGSY"}), kDone) << log;
    EXPECT_EQ(failedSets(), "");
    const fs::path station = scratchDir() / "BUFKIT" / "GLB_EGSY.buf";
    ASSERT_TRUE(fs::exists(station));
    EXPECT_EQ(run({"SAMPLE.QAV", "BUFK LAT51.41N LON3.43W"}), kDone) << log;
    EXPECT_EQ(readText(station), readText(scratchDir() / "BUFKIT" / "GLB_51.41N 3.43W.buf"));
}

// ---------------------------------------------------------------------------
// The table of recorded outcomes (tests/app/README.md). A row's expected
// values were recorded from the program after its mends: they catch a
// change, not a fault. Before a changed checksum or number is recorded
// again, the picture or value that changed is looked at and found right;
// the change is named, with its reason, in the message of the change that
// makes it.

struct Picture {
    const char* name;
    const char* checksum;
};

struct RecordedRun {
    const char* what;
    std::vector<std::string> files;  // grid files on the command line
    const char* lines;               // MACROS/RUN.CMD
    const char* call;                // how the macro is called
    int status;
    const char* failed;  // the failed sets as the terminal names them
    const char* dump;    // the DUMP: "NXxNY min max mean" ("" none)
    std::vector<Picture> pictures;
    // What the installation holds besides the shipped files, made before
    // the run (none when empty).
    std::function<void()> prepare = {};
};

// The area the run script leaves in INITMAP.CRD after the sample's global
// chart.
void keepTheSamplesGlobalArea() { writeText("INITMAP.CRD", "   -0.0000160 -179.9999695 236.1701660\n"); }

// The map of the states cut at 151,000 bytes: 151 whole records, no end mark.
void cutTheMapOfTheStates() {
    const std::string whole = readText(scratchDir() / "DATA" / "USA.MAP");
    writeText("DATA/USA.MAP", whole.substr(0, 151000));
}

const RecordedRun kRecordedRuns[] = {
    {"negative interval", {"SAMPLE.QAV"}, "HGHT 500 C-20\nSAVS C20N\n", "RUN.", 0, "", "", {{"C20N", "e2a58ee8fe96619c"}}},
    {"SFHR for another open file",
     {"SAMPLE.QAV", "DEC1505S12.QAV"},
     "SFHR 48\nFI-1\nDUMP HGHT 500\n",
     "RUN.",
     0,
     "",
     "15x11 4994.50 5877.00 5544.33",
     {}},
    {"SFHR of an hour no file holds", {"SAMPLE.QAV"}, "SFHR 12\nHGHT 500\n", "RUN.", 3,
     "SFHR 12: SFHR REFUSED: THE GRID FILE HOLDS NO HOUR 12 (ITS HOURS: 0, 24, 48, 72, 96)\n", "", {}},
    {"SAVS of a name like an interval", {"SAMPLE.QAV"}, "HGHT 500\nSAVS C20\n", "RUN.", 0, "", "", {{"C20", "7e8cd20f147bdbe7"}}},
    {"BSMP in a macro", {"SAMPLE.QAV"}, "BSMP USA\nHGHT 500\nSAVS BU1\n", "RUN.", 0, "", "", {{"BU1", "669bdbd4c8d6166d"}}},
    {"BSMP in a macro, the observation file", {"DEC1505S12.QAV"}, "BSMP USA\nTEMP SFC\nSAVS BU2\n", "RUN.", 0, "", "",
     {{"BU2", "cb3ce98931290355"}}},
    {"section winds of the edge columns",
     {"SAMPLE.QAV"},
     "ALVL\nXSCT 30 100 50 100\nBARB WIND\nSAVS XW\n",
     "RUN.",
     0,
     "",
     "",
     {{"XW", "b4c0c06b878c470d"}}},
    {"section and time section by typed points",
     {"SAMPLE.QAV"},
     "XSCT 40.00 125.00 40.00 70.00\nTEMP\nSAVS XT\nPLAN\nTSCT 40.00 100.00\nTEMP\nSAVS TT\n",
     "RUN.",
     0,
     "",
     "",
     {{"XT", "c02906f4610614e0"}, {"TT", "01e51cb7e2ecede0"}}},
    {"area by typed points",
     {"SAMPLE.QAV"},
     "HGHT 500&AREA 40 100 30\nSAVS AR1\nAREA 40.00 100.00 30.00&HGHT 500\nSAVS AR2\nAREA 0 0 0\nDUMP HGHT 500\n",
     "RUN.",
     0,
     "",
     "73x37 4794.90 5922.20 5475.48",
     {{"AR1", "a83b3a894ef0d38c"}, {"AR2", "5009611644193291"}}},
    {"overlay of four fields",
     {"SAMPLE.QAV"},
     "HGHT 500 C060&TEMP 850 C004 DASH&PRES SFC C020&SPFH 850\nSAVS OV4\n",
     "RUN.",
     0,
     "",
     "",
     {{"OV4", "ded39c3e3321d4ec"}}},
    {"overlay of eight fields: the label groups that fit above the map",
     {"SAMPLE.QAV"},
     "HGHT 500&TEMP 850&HGHT 200&TEMP 500&HGHT 850&TEMP 200&HGHT 700&TEMP 700\nSAVS OV8\n",
     "RUN.",
     0,
     "",
     "",
     {{"OV8", "aa5c6f809d857782"}}},
    {"soundings at a tropical and a polar point",
     {"SAMPLE.QAV"},
     "SKEW LAT5.00S LON60.00W\nSAVS SKT\nSKEW LAT80.00N LON100.00W\nSAVS SKP\n",
     "RUN.",
     0,
     "",
     "",
     {{"SKT", "7bdd064846703f94"}, {"SKP", "11c40ef9e49c04aa"}}},
    // The polar files are drawn over an area around the pole, 60 degrees
    // from north to south: the bowl's circles and the turning winds around
    // the pole of the map. The dump is the window of columns 19 to 47 and
    // rows 18 to 39: from 5200 at the pole (33, 33) to 5200 + 0.6 (14^2 +
    // 15^2) = 5452.6 at its corners.
    {"northern polar file",
     {"NPOLE.QAV"},
     "AREA 70 80 60\nHGHT 500\nSAVS NP1\nBARB WIND 300\nSAVS NP2\nDUMP HGHT 500\n",
     "RUN.",
     0,
     "",
     "29x22 5200.20 5452.70 5278.32",
     {{"NP1", "3e6c039e9fbd386e"}, {"NP2", "11ff7f4ae6de3531"}}},
    // The southern polar files (a version-2 file of a south-pole grid, and a
    // version-1 file of grid 28) as the northern one; the window of the
    // southern area reaches 14 points from the pole each way, 5200 + 0.6
    // (14^2 + 14^2) = 5435.2. Each polar file at its whole grid: the bowl
    // from 5200 at the pole to 5200 + 0.6 (32^2 + 32^2) = 6428.8 at the
    // corners.
    {"southern polar file",
     {"SPOLE.QAV"},
     "AREA -70 -100 60\nHGHT 500\nSAVS SP1\nBARB WIND 300\nSAVS SP2\nDUMP HGHT 500\n",
     "RUN.",
     0,
     "",
     "29x23 5200.20 5435.20 5273.82",
     {{"SP1", "41190e39db7cd19d"}, {"SP2", "95b3ad4cf2bdbfb4"}}},
    {"polar files at their whole grid",
     {"NPOLE.QAV", "SPOLE.QAV", "SPOLE1.QAV"},
     "HGHT 500\nSAVS WG1\nFI-1\nHGHT 500\nSAVS WG2\nFI-1\nAREA 0 0 0\nHGHT 500\nSAVS WG3\nBARB WIND 300\nSAVS WG4\nDUMP HGHT 500\n",
     "RUN.",
     0,
     "",
     "65x65 5200.20 6428.80 5622.41",
     {{"WG1", "a46e2b7602bea6be"}, {"WG2", "dcf67c100fd4de8e"}, {"WG3", "87c97b9fedfb2dbb"}, {"WG4", "03d1685d501a313c"}}},
    {"version-1 file (grid 27)",
     {"NPOLE1.QAV"},
     "AREA 70 80 60\nHGHT 500\nSAVS V11\nBARB WIND 300\nSAVS V12\n",
     "RUN.",
     0,
     "",
     "",
     {{"V11", "2b790123c48bd139"}, {"V12", "bfa98578dd1da0d0"}}},
    // Each set ends as what it made.
    {"limits of three characters", {"SAMPLE.QAV"}, "SAVS G20&TEMP 850 G20 L-30\nTEMP 850 G-20 L020\nSAVS LIM\n", "RUN.", 3,
     "SAVS G20&TEMP 850 G20 L-30: LOWER LIMIT G20 IS UNUSABLE: A LIMIT HAS 4 CHARACTERS (G020 FOR 20)\n", "",
     {{"LIM", "df952d6f2d5e837b"}}},
    {"a dump of a vector and a dump of a failed set", {"SAMPLE.QAV"},
     "DUMP WIND 500\nDUMP HGHT 500 C020\n", "RUN.", 3,
     "DUMP HGHT 500 C020: CONTOUR: PLOT NOT DONE DUE TO SPEC ERROR: 57 LINES 20 APART, LIMIT 50\n",
     "73x37 -26.11 48.91 6.82", {}},
    {"a picture name ended by & beside another delimiter", {"SAMPLE.QAV"}, "SAVS X;&HGHT 500\n", "RUN.", 0, "", "",
     {{"X", "44a6b4252b6c03a2"}}},
    {"two point words on a line, and words the sets could not read", {"SAMPLE.QAV"},
     "BUFK LAT35.00N LON100.00W&BUFK STIDKOUN\nDCMP 99999\nCNUM 1.5\nHGHT 500 CABC\nSFHR ABC\nENDS X\n", "RUN.", 3,
     "DCMP 99999: DCMP REFUSED: GRID 99999 IS NOT IN THE GRID TABLE (DCMP 211)\n"
     "CNUM 1.5: CNUM REFUSED: 1.5 IS NO WHOLE NUMBER: THE COUNT OF CONTOUR LEVELS IS UNCHANGED (CNUM 100)\n"
     "HGHT 500 CABC: WORD CABC NOT READ: NO FIELD CABC, AND NO CONTOUR INTERVAL (C060)\n"
     "SFHR ABC: SFHR REFUSED: ABC IS NO FORECAST HOUR (SFHR 24)\n"
     "ENDS X: WORD X NOT READ: ENDS TAKES NO WORD AFTER IT\n",
     "", {}},
    {"a surface wind that no level near the ground holds", {"SAMPLE.QAV"}, "WIND SFC\nFVCT SFC\n", "RUN.", 3,
     "WIND SFC: NO SURFACE WIND AT HOUR 0: UGRD AND VGRD ARE AT NONE OF SFC, 2M, 10M, B015\n"
     "FVCT SFC: NO SURFACE WIND AT HOUR 0: UGRD AND VGRD ARE AT NONE OF SFC, 2M, 10M, B015\n",
     "", {}},
    {"macro called with ':' (each line laid over the one before)",
     {"SAMPLE.QAV"},
     "HGHT 500 C060\nTEMP 850 C004 DASH\nSAVS COL\n",
     "RUN:",
     0,
     "",
     "",
     {{"COL", "ac7f321b701332a6"}}},
    // The forms of the charts that must tell the truth: a new area after
    // another chart, overlay labels over maps that fill the frame, BSMP's
    // picture, failures that name what is missing, a kept area on a polar
    // grid, DIST, a refused background, the station identifiers.
    {"a new area after another chart, a setting set between",
     {"SAMPLE.QAV"},
     "TEMP 850 C004\nSAVS PRE\nHGHT 500&NS10&ASTN KOUN\nSAVS FRM\n",
     "RUN.",
     0,
     "",
     "",
     {{"PRE", "2227106ce443698a"}, {"FRM", "7873a18c7a08f840"}}},
    {"overlay labels on a station's area", {"SAMPLE.QAV"}, "ASTN EGLL\nBARB WIND 300&HGHT 300\nSAVS AS3\n", "RUN.", 0,
     "", "", {{"AS3", "fd1b0f31409fd901"}}},
    {"overlay labels on a typed area", {"SAMPLE.QAV"}, "AREA -40 -150 40\nHGHT 500&BARB WIND 300\nSAVS AS4\n", "RUN.",
     0, "", "", {{"AS4", "6c5adf1ea140698c"}}},
    {"overlay labels on a regional file", {"ETAPOINT.QAV"}, "TEMP 850&BARB WIND 850\nSAVS ET1\n", "RUN.", 0, "", "",
     {{"ET1", "13d3bdf621dc2265"}}},
    {"overlay labels of the shipped ZT85's line", {"DEC1505S12.QAV"}, "TEMP  850 C004 DASH&HGHT  500 C060\nSAVS ZT\n",
     "RUN.", 0, "", "", {{"ZT", "9e1fa1fb3b185fbf"}}},
    {"BSMP after a chart",
     {"SAMPLE.QAV"},
     "TEMP 850 C004\nSAVS PRE\nBSMP USA\nSAVS BM1\nBSMP WORLD\nSAVS BM2\nBSMP ALASKA\nSAVS BM3\n",
     "RUN.",
     0,
     "",
     "",
     {{"BM1", "2651d51a8c2ab30a"}, {"BM2", "2de7032804a87e78"}, {"BM3", "b144aa55a6297e47"}}},
    {"a section word without its winds", {"DEC1505S12.QAV"}, "XSCT 40.00 100.00 40.00 90.00\nTANG WIND\n", "RUN.", 3,
     "TANG WIND: ---- UGRD NOT FOUND AT ANY LEVEL OR HOUR OF THE SECTION  ----\n", "", {}},
    {"DUMP alone", {"SAMPLE.QAV"}, "DUMP\n", "RUN.", 3, "DUMP: DUMP: THE SET NAMES NO FIELD TO WRITE (DUMP HGHT 500)\n", "", {}},
    {"DUMP of a setting word", {"SAMPLE.QAV"}, "DUMP TTOT 500\n", "RUN.", 3, "DUMP TTOT 500: DUMP: THE SET NAMES NO FIELD TO WRITE (DUMP HGHT 500)\n", "", {}},
    {"DUMP of a smoothing word", {"SAMPLE.QAV"}, "DUMP KSMO 500\n", "RUN.", 3, "DUMP KSMO 500: DUMP: THE SET NAMES NO FIELD TO WRITE (DUMP HGHT 500)\n", "", {}},
    {"DUMP of an area word", {"SAMPLE.QAV"}, "DUMP PMSV 500\n", "RUN.", 3, "DUMP PMSV 500: DUMP: THE SET NAMES NO FIELD TO WRITE (DUMP HGHT 500)\n", "", {}},
    {"PMSL no file holds", {"SAMPLE.QAV"}, "DUMP PMSL\n", "RUN.", 3, "DUMP PMSL: ---- PMSL  500   0 NOT FOUND - TRY AGAIN  ----\n", "", {}},
    {"PMSL at 850", {"SAMPLE.QAV"}, "DUMP PMSL 850\n", "RUN.", 3, "DUMP PMSL 850: ---- PMSL  850   0 NOT FOUND - TRY AGAIN  ----\n", "", {}},
    {"PMSL drawn", {"SAMPLE.QAV"}, "PMSL\n", "RUN.", 3, "PMSL: ---- PMSL  500   0 NOT FOUND - TRY AGAIN  ----\n", "", {}},
    {"PMSL of another hour", {"SAMPLE.QAV"}, "PMSL 500 F012\n", "RUN.", 3, "PMSL 500 F012: ---- PMSL  500  12 NOT FOUND - TRY AGAIN  ----\n", "", {}},
    {"PMSL of the observation file", {"DEC1505S12.QAV"}, "DUMP PMSL\n", "RUN.", 3, "DUMP PMSL: ---- PMSL  500   0 NOT FOUND - TRY AGAIN  ----\n", "", {}},
    {"PRES computed", {"SAMPLE.QAV"}, "DUMP PRES 500\n", "RUN.", 0, "", "73x37 500.00 500.00 500.00", {}},
    {"a polar file under the sample's kept area",
     {"NPOLE.QAV"},
     "HGHT 500\nSAVS KA1\nBARB WIND 300\nSAVS KA2\nDUMP HGHT 500\n",
     "RUN.",
     0,
     "",
     "65x65 5200.20 6428.80 5622.41",
     {{"KA1", "87c97b9fedfb2dbb"}, {"KA2", "03d1685d501a313c"}},
     keepTheSamplesGlobalArea},
    {"a southern polar file under the sample's kept area",
     {"SPOLE.QAV"},
     "HGHT 500\nSAVS KA3\nBARB WIND 300\nSAVS KA4\n",
     "RUN.",
     0,
     "",
     "",
     {{"KA3", "b5cc24fa4b5691f5"}, {"KA4", "e8f750d6aa07ebde"}},
     keepTheSamplesGlobalArea},
    {"DIST in metres", {"SAMPLE.QAV"}, "DIST 40 100\n", "RUN.", 3, "DIST 40 100: CONTOUR INTERVAL TOO LARGE TO PLOT\n", "", {}},
    {"DIST in kilometres", {"SAMPLE.QAV"}, "SDVC 1000 DIST 40 -100\nSAVS DK\n", "RUN.", 0, "", "", {{"DK", "698a63674e081748"}}},
    {"a refused background", {"SAMPLE.QAV"}, "BSMP USA\nHGHT 500\nSAVS BUSA\n", "RUN.", 3, "BSMP USA: MAP BACKGROUND NOT CHANGED: MAP FILE DATA\\USA.MAP IS DAMAGED: THE FILE ENDS AFTER RECORD 151 WITHOUT ITS END MARK - IT IS CUT SHORT\n", "",
     {{"BUSA", "7e8cd20f147bdbe7"}}, cutTheMapOfTheStates},
    {"station identifiers of a model file", {"SAMPLE.QAV"}, "STID\nSAVS SI1\n", "RUN.", 0, "", "", {{"SI1", "d3224114291d91bb"}}},
    // No field over a diagram: the diagram stays, and a field that runs
    // before the diagram of its line is replaced by it; the README's point
    // forms; stations with an X or a Y.
    {"a field on the line of a sounding",
     {"SAMPLE.QAV"},
     "TEMP 850\nHGHT 500&SKEW LAT35.00N LON100.00W\nSAVS ETSK\nTEMP 850\nSKEW LAT35.00N LON100.00W&HGHT 500\nSAVS ETSB\n",
     "RUN.",
     3,
     "HGHT 500: FIELD NOT DRAWN OVER A SOUNDING: PUT SKEW ON A LINE OF ITS OWN\n",
     "",
     {{"ETSK", "f53bd806fc8b4edf"}, {"ETSB", "f53bd806fc8b4edf"}}},
    {"a field laid over a hodograph a line before", {"SAMPLE.QAV"}, "HODO STIDKOUN\nHGHT 500&\nSAVS HOV\n", "RUN.", 3,
     "HGHT 500: FIELD NOT DRAWN OVER A HODOGRAPH: DRAW IT AS A NEW CHART, NOT AS AN OVERLAY\n", "", {{"HOV", "5c93dc92cce0c684"}}},
    {"stations whose identifiers hold an X or a Y",
     {"SAMPLE.QAV"},
     "SKEW STIDKLAX\nSAVS KLAX\nHODO STIDKSYR\nSAVS KSYR\nTRAJ STIDKPHX\nSAVS KPHX\nBUFK STIDEGSY\n",
     "RUN.",
     0,
     "",
     "",
     {{"KLAX", "a9e1671d5130f785"}, {"KSYR", "94fe6511922b0ab5"}, {"KPHX", "78e6fa849b926739"}}},
    {"the point forms of the README",
     {"SAMPLE.QAV"},
     "BUFK LAT35.00N LON100.00W\nBUFK LAT35.00NLON100.00W\nBUFK STIDOUN\nBUFK STIDKOUN\nBUFK STID72357\nBUFK X53Y26\n"
     "TRAJ LAT40.00N LON100.00W BKW\nSAVS TRB\nSKEW LAT5.00S LON60.00W\nSAVS SKR\n",
     "RUN.",
     0,
     "",
     "",
     {{"TRB", "29d1ab75f70e487e"}, {"SKR", "c99e08a9184c438a"}}},
    {"station identifiers at a level without reports", {"DEC1505S12.QAV"}, "STID 300\n", "RUN.", 0, "", "", {}},
    {"station identifiers at a level with reports", {"DEC1505S12.QAV"}, "STID 850\nSAVS SI2\n", "RUN.", 0, "", "",
     {{"SI2", "06f6b4d8619cbf9e"}}},
};

TEST_F(UserRuns, RecordedOutcomesStayAsRecorded) {
    std::string record;  // what this run gave, in the table's form
    for (const RecordedRun& r : kRecordedRuns) {
        SCOPED_TRACE(r.what);
        // Each run in a fresh installation, as a user's first run: nothing
        // a run before it left (map caches, the plan area, the label store)
        // changes its outcome.
        for (const auto& entry : fs::directory_iterator(scratchDir())) fs::remove_all(entry.path());
        installFreshFolder();
        writeFixture(polarFile(2), "NPOLE.QAV");
        writeFixture(polarFile(1), "NPOLE1.QAV");
        writeFixture(polarFile(2, true), "SPOLE.QAV");
        writeFixture(polarFile(1, true), "SPOLE1.QAV");
        fs::copy_file(fixtureDir() / "export" / "ETAPOINT.QAV", scratchDir() / "ETAPOINT.QAV",
                      fs::copy_options::overwrite_existing);
        if (r.prepare) r.prepare();
        const int status = runMacro(r.files, r.lines, r.call);
        const std::string failed = failedSets(), dump = dumpSummary();
        EXPECT_EQ(status, r.status) << log;
        EXPECT_EQ(failed, r.failed);
        EXPECT_EQ(dump, r.dump);
        record += std::string("// ") + r.what + ": status " + std::to_string(status) + ", failed \"" + failed +
                  "\", dump \"" + dump + "\"";
        for (const Picture& p : r.pictures) {
            const std::string sum = checksum(p.name);
            EXPECT_EQ(sum, p.checksum) << p.name;
            record += std::string(", ") + p.name + " " + sum;
        }
        record += "\n";
    }
    if (HasFailure()) std::printf("The outcomes of this run:\n%s", record.c_str());
}

}  // namespace
}  // namespace kest::test

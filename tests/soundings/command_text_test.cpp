// The sounding words through the command processor on the bundled sample:
// the command's argument text is the buffer the commands compose their
// panel lines and messages in, so after a drawn diagram it holds the last
// panel line and after a refusal the message; and the fixed diagnostic lines
// each command writes while it builds the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/sample_fixture.h"
#include "command/history.h"
#include "command/state.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "soundings/state.h"
#include "graphics/state.h"
#include "griddata/fixtures.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "messages/state.h"
#include "platform/draw_surface.h"
#include "settings/colour_table.h"
#include "settings/graphics_parameters.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest::test {
namespace {

class SoundingCommandText : public SampleOnPanel {
  protected:
    void SetUp() override {
        // The station table and the special patterns, besides the sample.
        for (const char* f : {"DATA/STNID.DAT", "DATA/spclpatntbl.dat"}) installShipped(f);
        SampleOnPanel::SetUp();
        if (HasFatalFailure()) return;
        surface->setRecording(false);
        graphicsState().windowGeometry = {surface->width(), surface->height()};
    }
    static const std::string& argumentText() { return commandState().processor.CommandArgumentText; }
    // The log written since `from`, line by line.
    static std::vector<std::string> logLines(size_t from) {
        std::vector<std::string> out;
        const std::string log = core::logContents().substr(from);
        size_t b = 0;
        for (size_t e = log.find('\n'); e != std::string::npos; b = e + 1, e = log.find('\n', b))
            out.push_back(log.substr(b, e - b));
        return out;
    }
    // The first logged line that starts with `start`, from the position
    // `at` on (at moves past it); empty when there is none.
    static std::string next(const std::vector<std::string>& lines, size_t& at, const std::string& start) {
        for (; at < lines.size(); ++at)
            if (lines[at].rfind(start, 0) == 0) return lines[at++];
        return std::string();
    }

};

// A number in the form (F10.2): ten characters, right-justified, two
// decimals.
bool isF10_2(const std::string& s) {
    if (s.size() != 10) return false;
    const std::string t = core::trim(s);
    if (t.empty() || t.size() < 4 || t[t.size() - 3] != '.') return false;
    for (size_t k = 0; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k])) && k != t.size() - 3 && !(k == 0 && t[k] == '-'))
            return false;
    return s.substr(0, 10 - t.size()) == std::string(10 - t.size(), ' ');
}

// The last panel line of each diagram is its "STP:" line: the label, the
// value in the form (F10.2) (the hodograph's with one blank after it), blanks
// to 90 characters. A refusal leaves its message instead (95 N is off the
// sample's grid).
TEST_F(SoundingCommandText, TheArgumentTextEndsAsTheLastPanelLineOrTheMessage) {
    struct Case {
        const char* line;
        const char* message;  // the refusal's message; nullptr for a drawn diagram
    } cases[] = {
        {"SKEW LAT5.00S LON60.00W", nullptr},
        {"STUV LAT5.00S LON60.00W", nullptr},
        {"TEPH LAT5.00S LON60.00W", nullptr},
        {"HODO LAT35.00N LON100.00W", nullptr},
        {"SKEW LAT45.00N", "MISSING PROPER LONGITUDE"},
        {"HODO", "HODO - NO LOCATION INFORMATION ENTERED"},
        {"TEPH X 45", "MISSING PROPER Y GRID POINT"},
        {"HODO LAT95.00N LON10.00W", " ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----  "},
    };
    for (const Case& c : cases) {
        run(c.line);
        const std::string& t = argumentText();
        ASSERT_EQ(t.size(), 90u) << c.line;
        if (c.message) {
            EXPECT_EQ(t, core::fmtA(c.message, 90)) << c.line;
            continue;
        }
        EXPECT_EQ(t.substr(0, 11), "STP:       ") << c.line << ": " << t;
        EXPECT_TRUE(isF10_2(t.substr(11, 10))) << c.line << ": " << t;
        EXPECT_EQ(t.substr(21), std::string(69, ' ')) << c.line << ": " << t;
    }
}

// The tephigram and the hodograph log fixed lines while they read the point
// and build the profile; the Skew-T logs none of them but names its fetch
// window.
TEST_F(SoundingCommandText, TheProfileStepsWriteTheirFixedLogLines) {
    size_t from = core::logContents().size();
    run("TEPH LAT5.00S LON60.00W");
    auto l = logLines(from);
    size_t at = 0;
    // The fields of the typed point, as typed; the flags of the point forms.
    EXPECT_EQ(next(l, at, "TEPHIGRAM: CLAT"), "TEPHIGRAM: CLAT = 5.00");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: CLON"), "TEPHIGRAM: CLON = 60.00");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: INDXLAT"), "TEPHIGRAM: INDXLAT = 1");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: INDXSTD"), "TEPHIGRAM: INDXSTD = 0");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: INDXGRD"), "TEPHIGRAM: INDXGRD = 0");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: FILE IS"), "TEPHIGRAM: FILE IS REGULAR GRIDDED FILE");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: CALL STNIDINFO"), "TEPHIGRAM: CALL STNIDINFO 4");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: RLAT"), "TEPHIGRAM: RLAT = -5");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: RLON"), "TEPHIGRAM: RLON = 60");
    EXPECT_NE(next(l, at, "TEPHIGRAM: XTSPNT = "), "");
    EXPECT_NE(next(l, at, "TEPHIGRAM: YTSPNT = "), "");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: COLLECT"), "TEPHIGRAM: COLLECT ALL (FULL) MODEL PRESSURE LEVELS");
    EXPECT_NE(next(l, at, "TEPHIGRAM: ITNREC = "), "");
    EXPECT_NE(next(l, at, "TEPHIGRAM: IXSCT = "), "");
    EXPECT_NE(next(l, at, "TEPHIGRAM: IXWST,IXEST,IYSTH,IYNTH "), "");
    // A latitude/longitude grid turns no wind: each level's map and earth
    // directions agree.
    const std::string map = next(l, at, "TEPHIGRAM: MAP COORD DIR = ");
    const std::string earth = next(l, at, "TEPHIGRAM: EARTH COORD DIR = ");
    ASSERT_FALSE(map.empty());
    ASSERT_FALSE(earth.empty());
    EXPECT_NEAR(std::stod(map.substr(27)), std::stod(earth.substr(29)), 0.01);
    EXPECT_EQ(next(l, at, "TEPHIGRAM: GOING TO 666"), "TEPHIGRAM: GOING TO 666 #1");

    from = core::logContents().size();
    run("HODO LAT35.00N LON100.00W");
    l = logLines(from);
    at = 0;
    EXPECT_EQ(next(l, at, "HODOGRAPH: CLAT"), "HODOGRAPH: CLAT = 35.00");
    EXPECT_EQ(next(l, at, "HODOGRAPH: CLON"), "HODOGRAPH: CLON = 100.00");
    EXPECT_EQ(next(l, at, "HODOGRAPH: INDXLAT"), "HODOGRAPH: INDXLAT = 1");
    EXPECT_EQ(next(l, at, "HODOGRAPH: FILE IS"), "HODOGRAPH: FILE IS REGULAR GRIDDED FILE");
    EXPECT_EQ(next(l, at, "HODOGRAPH: RLAT"), "HODOGRAPH: RLAT = 35");
    EXPECT_EQ(next(l, at, "HODOGRAPH: RLON"), "HODOGRAPH: RLON = 100");
    EXPECT_NE(next(l, at, "HODOGRAPH: IXWST,IXEST,IYSTH,IYNTH "), "");
    // Lines of the tephigram's own table only.
    for (const char* only : {"HODOGRAPH: XTSPNT", "HODOGRAPH: ITNREC", "HODOGRAPH: MAP COORD DIR",
                             "HODOGRAPH: GOING TO 666", "HODOGRAPH: COLLECT ALL"}) {
        size_t a = 0;
        EXPECT_EQ(next(l, a, only), "") << only;
    }

    from = core::logContents().size();
    run("SKEW LAT5.00S LON60.00W");
    l = logLines(from);
    at = 0;
    EXPECT_NE(next(l, at, "SUBSET: IXWST,IXEST,IYSTH,IYNTH "), "");
    for (const char* none : {"SKEWT: CLAT", "SKEWT: INDXLAT", "SKEWT: FILE IS", "SKEWT: RLAT"}) {
        size_t a = 0;
        EXPECT_EQ(next(l, a, none), "") << none;
    }
}

// Every form of point names the point typed, wherever the command line puts
// its blanks: the hemisphere letters and the station text are read from the
// text itself. Longitudes of one, two and three digits in both hemispheres.
TEST_F(SoundingCommandText, EveryFormOfPointIsThePointTyped) {
    struct LatLon {
        const char* text;
        float latitude, longitude;  // north positive, west positive
    } latLon[] = {
        {"LAT12.25S LON5.00E", -12.25f, -5.0f},     {"LAT5.00N LON5.00W", 5.0f, 5.0f},
        {"LAT0.00N LON0.00E", 0.0f, 0.0f},          {"LAT12.25SLON5.00E", -12.25f, -5.0f},
        {"LAT 35.25N LON 97.50W", 35.25f, 97.5f},   {"LAT 12.25S LON 5.00E", -12.25f, -5.0f},
        {"LAT35.25S LON97.50E", -35.25f, -97.5f},   {"LAT12.25N LON175.00W", 12.25f, 175.0f},
        {"LAT 40.00S LON 175.00E", -40.0f, -175.0f}, {"LAT40.00SLON175.00E", -40.0f, -175.0f},
    };
    struct Word {
        const char* word;
        SoundingCommandStore& store;
    } words[] = {{"SKEW", soundingsState().skewt},
                 {"STUV", soundingsState().skewt},
                 {"TEPH", soundingsState().tephigram},
                 {"HODO", soundingsState().hodograph}};
    for (const Word& w : words) {
        for (const LatLon& c : latLon) {
            const std::string line = std::string(w.word) + " " + c.text;
            EXPECT_EQ(run(line), 0) << line << ": " << argumentText();
            EXPECT_EQ(w.store.point.locationKind, 1) << line;
            EXPECT_FLOAT_EQ(w.store.point.latitude, c.latitude) << line;
            EXPECT_FLOAT_EQ(w.store.point.longitude, c.longitude) << line;
        }
        struct Station {
            const char* text;
            const char* identifier;  // "" for a WMO number
            const char* wmo;
        } stations[] = {{"STIDOUN", "KOUN ", "      "},
                        {"STID OKC", "KOKC ", "      "},
                        {"STID  KOKC", "KOKC ", "      "},
                        {"STID 72357", "     ", "72357 "}};
        for (const Station& c : stations) {
            const std::string line = std::string(w.word) + " " + c.text;
            run(line);
            const bool byIdentifier = *c.identifier != ' ';
            EXPECT_EQ(w.store.point.locationKind, byIdentifier ? 2 : 3) << line;
            if (byIdentifier) {
                EXPECT_EQ(w.store.point.identifier, c.identifier) << line;
            } else {
                EXPECT_EQ(w.store.point.wmo, c.wmo) << line;
            }
        }
        for (const char* grid : {"X10Y20", "X 10 Y 20"}) {
            const std::string line = std::string(w.word) + " " + grid;
            EXPECT_EQ(run(line), 0) << line << ": " << argumentText();
            EXPECT_FLOAT_EQ(w.store.point.x, 10.0f) << line;
            EXPECT_FLOAT_EQ(w.store.point.y, 20.0f) << line;
        }
    }
}

// The panel's stability indices are those of the temperature, worked out
// here by their definitions from the profile the command logs: Vertical
// Totals T850 - T500, Total Totals T850 + Td850 - 2 T500, K index
// (T850 - T500) + Td850 - (T700 - Td700).
TEST_F(SoundingCommandText, ThePanelShowsTheIndicesOfTheTemperature) {
    surface->setRecording(true);
    const size_t from = core::logContents().size();
    ASSERT_EQ(run("SKEW LAT5.00S LON60.00W"), 0);
    const auto l = logLines(from);
    struct Level {
        float t, td;
    };
    std::map<int, Level> levels;
    size_t at = 0;
    ASSERT_NE(next(l, at, "SKEWT: PROFILE OF"), "");
    for (; at < l.size() && l[at].size() >= 54 && l[at][0] == ' '; ++at) {
        const std::string& r = l[at];
        levels[int(std::lround(std::stod(r.substr(0, 9))))] = {std::stof(r.substr(18, 9)),
                                                                std::stof(r.substr(27, 9))};
    }
    ASSERT_TRUE(levels.count(850) && levels.count(700) && levels.count(500));
    const Level a = levels[850], b = levels[700], c = levels[500];
    // The virtual temperature differs from the temperature by a degree or
    // more in this moist column: the check tells the two apart.
    auto panel = [&](const std::string& label) {
        for (const auto& p : surface->recorded())
            if (p.kind == DrawnPrimitive::Text && p.text.rfind(label, 0) == 0)
                return std::stof(p.text.substr(label.size()));
        ADD_FAILURE() << label;
        return 0.0f;
    };
    EXPECT_NEAR(panel("VERTOT:    "), a.t - c.t, 0.02f);
    EXPECT_NEAR(panel("TOTAL:     "), a.t + a.td - 2.0f * c.t, 0.02f);
    EXPECT_NEAR(panel("KINDEX:    "), (a.t - c.t) + a.td - (b.t - b.td), 0.02f);
}

// The observed soundings of the shipped observation file: its level lines
// are read in the file's own layout, so each station's report gives a
// profile; a report without usable levels is refused on the message rows.
TEST_F(SoundingCommandText, ObservedSoundingsOfTheShippedObservationFile) {
    installShipped("DEC1505S12.QAV");
    installShipped("OBS/DEC1505S12.DAT");
    ASSERT_EQ(openNew("DEC1505S12.QAV"), -1);  // opened, on a grid other than the sample's
    ASSERT_GT(griddataState().flags.ProfileSourceMode, 1);
    struct Case {
        const char* line;
        const char* routine;
    } cases[] = {{"SKEW STIDOUN", "SKEWT"}, {"HODO STID72357", "HODOGRAPH"}, {"TEPH STIDOUN", "TEPHIGRAM"}};
    for (const Case& c : cases) {
        const size_t from = core::logContents().size();
        EXPECT_EQ(run(c.line), 0) << c.line;
        const auto l = logLines(from);
        size_t at = 0;
        const std::string profile = next(l, at, std::string(c.routine) + ": PROFILE OF ");
        ASSERT_FALSE(profile.empty()) << c.line;
        // TTAA gives the surface (970 hPa) and 925, 850 and 700 hPa; TTBB 800.
        EXPECT_GE(std::stoi(profile.substr(std::strlen(c.routine) + 12)), 5) << profile;
        const std::string first = next(l, at, "   970.00");
        EXPECT_FALSE(first.empty()) << c.line;
    }

    // The same report without its surface line keeps no level.
    std::string text = readText(scratchDir() / "OBS/DEC1505S12.DAT");
    const std::string surfaceLine = "  64      970.00   357.00   -10.00   -14.00   200.00     5.00";
    const size_t p = text.find(surfaceLine);
    ASSERT_NE(p, std::string::npos);
    text.replace(p, 4, "  32");
    writeText("OBS/DEC1505S12.DAT", text);
    EXPECT_NE(run("SKEW STIDOUN"), 0);
    const auto& rows = messagesState().messageArea.rows;
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(core::trim(rows[1]), "---- NO USABLE LEVELS IN THE REPORT OF KOUN ----");
}

// In a 1024 x 661 window the diagram frame lies 50 pixels in from the
// window's corner (0, 0) and 50 below its top: left 50, bottom 50, top 611,
// right 611 - 50 = 561. With x-left exactly 50 and x-right from 501 to 600 the
// temperature range is span 90, skew 80, Tr 70: the frame's bottom edge runs
// from Tr - B span / W = -35.5 C to Tr - (B - W) span / W = 54.5 C, with
// B = 611 (1 - 0.02006018) = 598.743 and W = 511. The Skew-T at 5 S 60 W fits
// it. Its Stuve does not: the sounding runs from a dew point of -79.45 C at
// 100 hPa to a virtual temperature of about 29.2 C at 1000 hPa (25.82 C,
// dew point 23.86 C), 108.65 C and a 2 C margin on either side, so the span
// widens to 120. Tr may then lie from 29.2 + 87.743 x 120 / 511 + 2 = 51.8 to
// -79.45 + 598.743 x 120 / 511 - 2 = 59.16; 70 less 20 (whole tens) is
// below it, so Tr is its middle, 55.48. The Stuve's 0 C isotherm stands at
// column x-left + B - W Tr / span = 50 + 598.743 - 236.26 = 412 (truncated),
// -10 and 10 C at 369 and 455.
TEST_F(SoundingCommandText, TheDiagramFrameAndItsTemperatureAxisWhereTheyBelong) {
    surface = std::make_unique<DrawSurface>(1024, 661);
    surface->setUnits(0.0, 0.0, 1.0, 1.0);
    surface->setRecording(true);
    platform::setCurrentSurface(surface.get());
    auto& m = settingsState().windowMetrics;
    m.width = 1024;
    m.height = 661;
    SETGRAPHICSPARMS();
    graphicsState().windowGeometry = {1024, 661};
    struct Case {
        const char* line;
        float span, tr;
    };
    for (const Case& c : {Case{"SKEW LAT5.00S LON60.00W", 90.0f, 70.0f}, Case{"STUV LAT5.00S LON60.00W", 120.0f, 55.48f}}) {
        ASSERT_EQ(run(c.line), 0) << c.line;
        const DiagramFrame& f = soundingsState().diagramFrame;
        EXPECT_EQ(f.left, 50) << c.line;
        EXPECT_EQ(f.bottom, 50) << c.line;
        EXPECT_EQ(f.top, 611) << c.line;
        EXPECT_EQ(f.right, 561) << c.line;
        EXPECT_EQ(f.temperatureSpan, c.span) << c.line;
        EXPECT_NEAR(f.rightEdgeTemperature, c.tr, 0.02f) << c.line;
    }
    // The Stuve's isotherms are upright lines from the row of 1050 hPa to
    // the frame's top.
    std::vector<int> columns;
    for (const auto& p : surface->recorded())
        if (p.kind == DrawnPrimitive::Polyline && p.x.size() == 2 && p.x[0] == p.x[1] &&
            std::fabs(p.y[1] - p.y[0]) > 400.0)
            columns.push_back(int(std::lround(p.x[0])));
    for (int column : {412, 369, 455}) {
        const bool found = std::find(columns.begin(), columns.end(), column) != columns.end() ||
                           std::find(columns.begin(), columns.end(), column + 1) != columns.end();
        EXPECT_TRUE(found) << column;
    }
}

}  // namespace
}  // namespace kest::test

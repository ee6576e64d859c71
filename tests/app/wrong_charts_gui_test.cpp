// The chart on the screen is the file and hour in use: the window driven as
// a forecaster drives it (lines typed into the command bar, toolbar buttons,
// menu entries and their dialogs, a resize), from the interactive start on
// the bundled sample. With KEST_SCREENSHOT_CHARTS set to a folder, the
// window is saved there at the points a person would look at it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/dialog_steps.h"
#include "app/menu_table.h"
#include "app/panels.h"
#include "app/sample_window.h"
#include "app/state.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "platform/draw_surface_qt.h"
#include "platform/user_input.h"
#include "soundings/skewt_diagram.h"
#include "soundings/state.h"
#include "griddata/fixtures.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

class GuiCharts : public SampleMenuWindowTest {
  protected:
    GuiCharts() { waitsTakeNoTime = true; }
    void shot(const char* name) {
        if (const char* dir = std::getenv("KEST_SCREENSHOT_CHARTS"))
            main->grab().save(QString("%1/%2.png").arg(dir, name));
    }
    static int hour() { return griddataState().fieldSelection.ForecastHour; }
    // The hour and level of the last field fetched from the file since
    // `from`, as the log records it ("P-IFH/ILV/IPRFL/IER=      4      5"):
    // the indices in the sample's hours (0, 24, 48, 72, 96) and levels (1000,
    // 850, 700, 500, 300, 200, 100 hPa), turned into the hour and the level.
    // Hour -999 when nothing was fetched.
    struct Fetch {
        int hour = -999;
        int level = -999;
    };
    static Fetch lastFetch(size_t from = 0) {
        static const int kLevels[] = {1000, 850, 700, 500, 300, 200, 100};
        const std::string log = core::logContents();
        const std::string key = "P-IFH/ILV/IPRFL/IER=";
        Fetch f;
        for (size_t at = log.find(key, from); at != std::string::npos; at = log.find(key, at + 1)) {
            int hourIndex = 0, levelIndex = 0;
            if (std::sscanf(log.c_str() + at + key.size(), "%d %d", &hourIndex, &levelIndex) != 2) continue;
            f.hour = 24 * (hourIndex - 1);
            f.level = levelIndex >= 1 && levelIndex <= 7 ? kLevels[levelIndex - 1] : -1;
        }
        return f;
    }
    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

// ---------------------------------------------------------------------------
// A resize draws again what the panel shows: of a macro stopped at its second
// pause, the chart on the screen, from what was drawn; no line of the macro
// runs again, and its pauses are not met again.

TEST_F(GuiCharts, AResizeDrawsTheMacroLineOnTheScreenNotTheWholeMacro) {
    int asked = 0;
    fakeCommandBar([&]() -> std::optional<platform::BarMessage> {
        ++asked;
        platform::BarMessage m;
        m.event = asked == 1 ? platform::BarEvent::Go : platform::BarEvent::Stop;  // Enter once, then STOP
        return m;
    });
    type("Z5SQ.");
    ASSERT_EQ(asked, 2);
    ASSERT_EQ(hour(), 24);
    const std::string shown = status();
    const size_t logAt = core::logContents().size();

    main->resize(main->width() + 120, main->height() + 90);
    settle();
    shot("resized-after-z5sq");
    const std::string log = core::logContents().substr(logAt);
    EXPECT_EQ(asked, 2) << "the resize met the macro's pauses again";
    EXPECT_EQ(count(log, "DUFELMAR32: DO THE LOOP"), 0u) << log;
    EXPECT_EQ(count(log, "F096"), 0u) << log;
    EXPECT_EQ(hour(), 24);
    EXPECT_EQ(status(), shown);
    EXPECT_EQ(lastFetch(logAt).hour, -999) << "the resize fetched a field";
    const auto lines = app::panelLines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(core::trim(lines[0].text), "HGHT  500 C060 F024");
}

// ---------------------------------------------------------------------------
// The hour and level steps draw the chart again at the new hour or level
// (the sample's hours are 0, 24, 48, 72, 96; its levels 1000 ... 100 hPa); at
// the last hour a step forward says so.

TEST_F(GuiCharts, TheStepButtonsDrawTheChartAtTheNewHourAndLevel) {
    type("HGHT 500 C060 F096");
    ASSERT_EQ(lastFetch().hour, 96);
    struct ChartStep {
        int button;
        int hour;
        int level;
    };
    for (const ChartStep& s : {ChartStep{kHourBack, 72, 500}, ChartStep{kLevelUp, 72, 300}, ChartStep{kHourForward, 96, 300},
                          ChartStep{kLevelDown, 96, 500}}) {
        SCOPED_TRACE(s.button);
        const size_t logAt = core::logContents().size();
        press(s.button);
        EXPECT_EQ(hour(), s.hour);
        EXPECT_EQ(core::trim(griddataState().fieldSelection.CurrentLevelCode.str()), std::to_string(s.level));
        const Fetch f = lastFetch(logAt);
        EXPECT_EQ(f.hour, s.hour) << "the chart was not drawn at the new hour";
        EXPECT_EQ(f.level, s.level) << "the chart was not drawn at the new level";
    }
    shot("stepped-to-96h-500");
    // At 96 h, the last hour: nothing to step to, and the rows say so.
    press(kHourForward);
    EXPECT_EQ(hour(), 96);
    EXPECT_NE(rows().find("FORECAST HOUR 96 IS THE LAST HOUR OF THE FILE"), std::string::npos) << rows();
    shot("last-hour");
}

// ---------------------------------------------------------------------------
// After a change back from the observation file to the sample, neither the
// buttons nor FRNT offer the other day's fronts.

TEST_F(GuiCharts, FrontsOfAnotherFileAreNotDrawnAfterAChangeOfFile) {
    type("OPEN DEC1505S12.QAV");
    ASSERT_EQ(rows().find("FILE"), std::string::npos) << rows();
    EXPECT_TRUE(main->commandAction(kSurfaceFronts)->isEnabled());
    EXPECT_TRUE(main->commandAction(kStationPlot)->isEnabled());
    type("FIL1");  // back to SAMPLE.QAV, as File > Change Processed Data File does
    ASSERT_EQ(griddataState().currentGridFile.CurrentFileNumber, 1);
    EXPECT_FALSE(main->commandAction(kSurfaceFronts)->isEnabled());
    EXPECT_FALSE(main->commandAction(kStationPlot)->isEnabled());
    type("HGHT 500");
    const size_t logAt = core::logContents().size();
    type("FRNT");
    const std::string log = core::logContents().substr(logAt);
    EXPECT_EQ(log.find("ASUS FILE"), std::string::npos) << log;
    EXPECT_NE(rows().find("NO FRONT BULLETIN FOR THIS FILE"), std::string::npos) << rows();
    shot("frnt-on-sample");
}

// ---------------------------------------------------------------------------
// Section points are typed west positive whatever the settings' longitude
// polarity (line 95) says: that line turns only the map constants' ALON
// field. 110 W is typed 110, 10 E is typed -10.

TEST_F(GuiCharts, SectionLongitudesAreWestPositiveWhateverTheSettingsSay) {
    // A west-positive longitude as degrees west, 0 to 360 (the sections
    // bring a point within 180 degrees of the plan view's centre).
    auto westOf = [](double lon) { return std::fmod(std::fmod(lon, 360.0) + 360.0, 360.0); };
    const fs::path settings = scratchDir() / "USER" / "KESTCFG.DAT";
    const std::string shipped = readText(settings);
    for (const char polarity : {'1', '0'}) {  // "W-/E+" as shipped, "W+/E-"
        SCOPED_TRACE(polarity);
        std::string text = shipped;
        size_t at = 0;
        for (int line = 1; line < 95; ++line) at = text.find('\n', at) + 1;
        text[at] = polarity;
        writeText("USER/KESTCFG.DAT", text);
        type("PLAN");  // the settings are read again before each message
        type("XSCT 40.00 110.00 45.00 90.00");
        const auto& ends = mapsState().sectionAndDisplayState.CrossSectionEndPoints;
        EXPECT_NEAR(ends[0], 40.0, 0.05);
        EXPECT_NEAR(westOf(ends[1]), 110.0, 0.05);
        EXPECT_NEAR(ends[2], 45.0, 0.05);
        EXPECT_NEAR(westOf(ends[3]), 90.0, 0.05);
        if (polarity == '1') shot("section-over-north-america");
        type("PLAN");
        type("TSCT 40.00 -10.00");
        const auto& point = mapsState().sectionAndDisplayState.TimeSectionPoint;
        EXPECT_NEAR(point[0], 40.0, 0.05);
        EXPECT_NEAR(westOf(point[1]), 350.0, 0.05);  // 10 E
        type("PLAN");
    }
}

// ---------------------------------------------------------------------------
// OPEN keeps the hour in use where the file holds it; a file that does not
// hold it starts at its first hour and says so.

TEST_F(GuiCharts, OpeningAFileKeepsTheHourInUse) {
    fs::copy_file(scratchDir() / "SAMPLE.QAV", scratchDir() / "SECOND.QAV");
    type("SFHR 48");
    type("OPEN SECOND.QAV");
    EXPECT_EQ(hour(), 48);
    EXPECT_EQ(rows().find("IS NOT IN THIS FILE"), std::string::npos) << rows();
    type("OPEN DEC1505S12.QAV");
    EXPECT_EQ(hour(), 0);
    EXPECT_NE(rows().find("FORECAST HOUR 48 IS NOT IN THIS FILE"), std::string::npos) << rows();
}

// ---------------------------------------------------------------------------
// A grid file written anew while open is read again: a line typed after it
// draws the new file's fields, and OPEN of it reads it again in place of
// refusing it as opened already.

TEST_F(GuiCharts, AGridFileWrittenAnewIsReadAgain) {
    const fs::path file = scratchDir() / "DEC1505S12.QAV";
    auto writeAnew = [&](const fs::path& from) {
        // As the converter writes it: a temporary beside it, renamed over it.
        fs::copy_file(from, scratchDir() / "DEC1505S12.QAV.NEW", fs::copy_options::overwrite_existing);
        fs::rename(scratchDir() / "DEC1505S12.QAV.NEW", file);
    };
    type("OPEN DEC1505S12.QAV");
    ASSERT_EQ(griddataState().fieldInventory.hourCount, 1);
    type("TEMP SFC");

    // The sample's content (hours 0 to 96) under the observation file's name.
    writeAnew(scratchDir() / "SAMPLE.QAV");
    const size_t logAt = core::logContents().size();
    type("HGHT 500 F048");
    EXPECT_NE(rows().find("GRID FILE DEC1505S12.QAV WAS WRITTEN ANEW: READ AGAIN"), std::string::npos) << rows();
    EXPECT_EQ(griddataState().fieldInventory.hourCount, 5);
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
    EXPECT_EQ(lastFetch(logAt).hour, 48);

    // Written anew once more, then opened by name.
    writeAnew(sourceDir() / "data" / "DEC1505S12.QAV");
    type("OPEN DEC1505S12.QAV");
    EXPECT_EQ(rows().find("FILE ALREADY OPENED"), std::string::npos) << rows();
    EXPECT_NE(rows().find("WAS WRITTEN ANEW: READ AGAIN"), std::string::npos) << rows();
    EXPECT_EQ(griddataState().fieldInventory.hourCount, 1);
    EXPECT_EQ(hour(), 0);
    // Not written anew since: a second OPEN is refused as the table says.
    type("OPEN DEC1505S12.QAV");
    EXPECT_NE(rows().find("FILE ALREADY OPENED"), std::string::npos) << rows();
}

// File > Convert Observation Files with "Reanalyse Edited Observation Data"
// replaces the open observation file (here a converter that writes the
// sample's content under its name): it is read again when the converter
// returns, and the message rows say so.
TEST_F(GuiCharts, TheObservationConverterReplacingTheOpenFileIsReadAgain) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    const std::string dir = scratchDir().string();
    writeText("BIN/BRELLOK", "#!/bin/sh\ncp \"" + dir + "/SAMPLE.QAV\" \"" + dir + "/DEC1505S12.QAV.NEW\" && mv \"" +
                                 dir + "/DEC1505S12.QAV.NEW\" \"" + dir +
                                 "/DEC1505S12.QAV\"\necho \"BRELLOK: REPLACED DEC1505S12.QAV\"\n");
    fs::permissions(scratchDir() / "BIN" / "BRELLOK", fs::perms::owner_all);
    type("OPEN DEC1505S12.QAV");
    type("TEMP SFC");
    ASSERT_EQ(griddataState().fieldInventory.hourCount, 1);
    withDialogs(kConvertObservations, {{"dialog121", [](QWidget& d) {
                                            click(d, "field1103");  // NWS grid
                                            click(d, "field1109");  // Reanalyse Edited Observation Data
                                            click(d, "button1111");
                                        }}});
    EXPECT_NE(rows().find("WAS WRITTEN ANEW: READ AGAIN"), std::string::npos) << rows();
    EXPECT_EQ(griddataState().fieldInventory.hourCount, 5);
    shot("after-reanalyse");
    const size_t logAt = core::logContents().size();
    type("HGHT 500 F048");
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
    EXPECT_EQ(lastFetch(logAt).hour, 48);
}

// ---------------------------------------------------------------------------
// The Stuve and Skew-T axes take the sounding they draw: at 35 N 100 W at
// hour 48 every temperature and dew point between 1050 and 100 hPa lies
// inside the frame, in one panel and in four.

TEST_F(GuiCharts, TheStuveAndSkewTAxesHoldTheSounding) {
    type("SFHR 48");
    struct Case {
        const char* name;
        const char* layout;
        const char* word;
    };
    const Case cases[] = {
        {"Stuve, one panel", "1PNL", "STUV"},
        {"Skew-T, one panel", "1PNL", "SKEW"},
        {"Stuve, panel 2 of four", "4PNL", "STUV"},
        {"Skew-T, panel 2 of four", "4PNL", "SKEW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(c.layout);
        if (std::string(c.layout) == "4PNL") type("WIN2");
        type(QString(c.word) + " LAT35.00N LON100.00W");
        const auto& f = soundingsState().diagramFrame;
        const auto& pr = soundingsState().skewt.profile;
        ASSERT_GT(pr.N, 5);
        int inside = 0;
        for (int i = 0; i < pr.N; ++i) {
            const float p = pr.P[size_t(i)];
            if (p < 100.0f || p > 1050.0f) continue;
            for (float t : {pr.T[size_t(i)], pr.TD[size_t(i)]}) {
                if (t == -9999.0f) continue;
                const float x = TEMP_TO_PIX(t, p);
                EXPECT_GE(x, float(f.left)) << t << " C at " << p << " hPa";
                EXPECT_LE(x, float(f.right)) << t << " C at " << p << " hPa";
                ++inside;
            }
        }
        EXPECT_GT(inside, 10);
        shot(c.name[0] == 'S' && c.name[1] == 't' ? "stuve" : "skewt");
    }
}

// ---------------------------------------------------------------------------
// A grid file rewritten in place at the same size (a copy over it keeps its
// inode and, from one run of a model to the next, its size) is read again:
// the next chart is the new file's. The two files here hold the analytic
// fields of the fixture writer (field k is 1000 k + 0.5 i - 0.25 j), the
// second with the next day's date and HGHT 500 and HGHT 1000 swapped.

TEST_F(GuiCharts, AGridFileRewrittenInPlaceAtTheSameSizeIsReadAgain) {
    const std::vector<FieldKey> keys = {{"HGHT", " 500", 0}, {"HGHT", "1000", 0}};
    const qav::QavFile first = fixtureFile(2, 73, 37, keys);
    qav::QavFile second = first;
    second.day = 3;
    std::swap(second.fields[1].values, second.fields[2].values);
    writeFixture(first, "SAME.QAV");
    writeFixture(second, "NEXT.QAV");
    const fs::path file = scratchDir() / "SAME.QAV";
    ASSERT_EQ(fs::file_size(file), fs::file_size(scratchDir() / "NEXT.QAV"));
    // The thousands of the first value the log gives of the HGHT 500 fetched
    // since `from` ("HGHT/ 500/    0    2 V,GN/X= 0.2004E+04 ..."): the field
    // number k of the fixture.
    auto fieldOf500 = [](size_t from) {
        const std::string log = core::logContents();
        const std::string key = "HGHT/ 500/";
        int k = -1;
        for (size_t at = log.find(key, from); at != std::string::npos; at = log.find(key, at + 1)) {
            const size_t v = log.find("V,GN/X=", at);
            if (v == std::string::npos || log.find('\n', at) < v) continue;
            k = int(std::lround(std::strtod(log.c_str() + v + 7, nullptr) / 1000.0));
        }
        return k;
    };
    type("OPEN SAME.QAV");
    size_t logAt = core::logContents().size();
    type("HGHT 500");
    ASSERT_EQ(fieldOf500(logAt), 2) << core::logContents().substr(logAt);
    ASSERT_NE(status().find("2 JAN 1987"), std::string::npos) << status();

    // As "cp NEXT.QAV SAME.QAV" writes it: the same file, truncated and
    // written again, a moment later than it was read.
    const auto read = fs::last_write_time(file);
    {
        const std::string bytes = readText(scratchDir() / "NEXT.QAV");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    fs::last_write_time(file, read + std::chrono::seconds(1));
    logAt = core::logContents().size();
    type("HGHT 500");
    EXPECT_NE(rows().find("GRID FILE SAME.QAV WAS WRITTEN ANEW: READ AGAIN"), std::string::npos) << rows();
    EXPECT_EQ(fieldOf500(logAt), 3) << "HGHT 500 read from the old directory";
    EXPECT_NE(status().find("3 JAN 1987"), std::string::npos) << status();

    // Rewritten once more, then opened by name: read again, not refused.
    {
        const std::string bytes = readText(scratchDir() / "NEXT.QAV");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    fs::last_write_time(file, read + std::chrono::seconds(2));
    type("OPEN SAME.QAV");
    EXPECT_EQ(rows().find("FILE ALREADY OPENED"), std::string::npos) << rows();
    // Not written since: a second OPEN is refused as the table says.
    type("OPEN SAME.QAV");
    EXPECT_NE(rows().find("FILE ALREADY OPENED"), std::string::npos) << rows();
}

// ---------------------------------------------------------------------------
// A plan area set in a line is a new chart on the new area's map, wherever
// the area's set stands in the line and whatever was drawn before: the
// same picture as the area set on a line of its own and the chart typed
// after it. An area set alone shows its map.

TEST_F(GuiCharts, ANewPlanAreaIsANewChartWithItsMap) {
    auto panel = [] { return platform::surfaceImage(*app::panelSurface(1)).convertToFormat(QImage::Format_RGB32); };
    // The picture below the label blocks (which name the line typed).
    auto chart = [&] {
        const QImage p = panel();
        return p.copy(0, p.height() / 6, p.width(), p.height() - p.height() / 6);
    };
    auto drawnShare = [&] {
        const QImage p = panel();
        const QRgb background = p.pixel(p.width() - 1, p.height() / 2);
        long drawn = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) drawn += p.pixel(x, y) != background;
        return double(drawn) / double(p.width() * p.height());
    };
    struct Case {
        std::vector<const char*> before;  // lines typed first
        const char* line;                 // the line with the area
        std::vector<const char*> apart;   // the same chart, the area on a line of its own
    };
    const Case cases[] = {
        {{"HGHT 500"}, "HGHT 500&ASTN KOUN", {"ASTN KOUN", "HGHT 500"}},
        {{"HGHT 500"}, "HGHT 500&AREA 40 100 30", {"AREA 40 100 30", "HGHT 500"}},
        {{"TEMP 850"}, "AREA 40.00 100.00 40.00&HGHT 500", {"AREA 40.00 100.00 40.00", "HGHT 500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        type("AREA 0 0 0");
        for (const char* l : c.before) type(l);
        type(c.line);
        EXPECT_EQ(appState().CommandStatus, 0) << rows();
        const QImage inLine = chart();
        type("AREA 0 0 0");
        type(c.before.front());
        type(c.apart[0]);
        // The area alone: its map on a cleared panel.
        EXPECT_GT(drawnShare(), 0.005) << "the panel shows no map after " << c.apart[0];
        type(c.apart[1]);
        EXPECT_TRUE(chart() == inLine) << "the line's chart differs from the area and the chart typed apart";
    }
    // An area alone after a chart shows its map without the chart: the
    // panel is as after the area alone on a panel with no chart.
    type("AREA 0 0 0");
    type("ASTN KOUN");
    const QImage mapAlone = panel();
    type("HGHT 500");
    type("ASTN KOUN");
    EXPECT_TRUE(panel() == mapAlone) << "the chart drawn before the area stays on its map";
}

// ---------------------------------------------------------------------------
// A cross section of winds where the file lacks a level of the section: the
// level is a hole in the section, no error, and nothing on the rows says
// NOT FOUND.

TEST_F(GuiCharts, AWindSectionWithAMissingLevelLeavesAHoleAndNoError) {
    type("XSCT 40.00 100.00 45.00 90.00");
    ASSERT_EQ(appState().CommandStatus, 0) << rows();
    for (const char* line : {"WIND", "BARB WIND", "TEMP"}) {
        SCOPED_TRACE(line);
        const size_t logAt = core::logContents().size();
        type(line);
        EXPECT_EQ(appState().CommandStatus, 0) << rows();
        EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
        EXPECT_EQ(core::logContents().find("NOT FOUND - TRY AGAIN", logAt), std::string::npos);
    }
    type("PLAN");
}


}  // namespace
}  // namespace kest::test

// "STID", "STWX" and "FRNT" through the whole command chain on the
// observation grid file of the fixtures, drawn on a recording panel.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "command/command_line.h"
#include "command/history.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/earth_geometry.h"
#include "graphics/state.h"
#include "griddata/fixtures.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "messages/state.h"
#include "observations/state.h"
#include "platform/draw_surface.h"
#include "settings/colour_table.h"
#include "settings/graphics_parameters.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest::test {
namespace {

// Copies one file from the observations fixture folder into the scratch folder, under another
// relative name when one is given. Parent folders are made first because copy_file does not create
// them. An existing copy is overwritten, so each test starts from the fixture's bytes.
void installFixture(const std::string& relative, const std::string& as = "") {
    const auto from = fixtureDir() / "observations" / relative;
    const auto to = scratchDir() / (as.empty() ? relative : as);
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// Each test installs the shipped data and the observation fixtures, then calls open() to get a
// recording panel. It then sends typed commands through run() and checks the recorded primitives,
// the pixels, the log, or the placed-station lists.
class ObservationsOnPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        // These shipped data, grid and user configuration files are copied in before
        // PROPERTIESLOAD runs below.
        for (const char* f :
             {"DATA/MESSAGES.FTN", "DATA/MAPTYPE.DAT", "DATA/WORLD.MAP", "DATA/ALIAS.DAT", "DATA/STNID.DAT",
              "DATA/STNID-PRIME.DAT", "DATA/spclpatntbl.dat", "GRIB/GRID.DAT", "GRIB/GRIBLEVL.DAT",
              "USER/KESTCFG.DAT", "USER/KESTCONTFILLDEF.DAT"})
            installShipped(f);
        // The bulletin goes under OBS/RAW, the folder the log shows as INDIR when the observation
        // grid file is opened. The first test checks that opening DEC1505S12.QAV picks exactly
        // this file.
        installFixture("DEC1505S12.QAV");
        installFixture("DEC1505S12.SFC.QAV");
        installFixture("OBS/DEC1505S12.DAT");
        installFixture("OBS/RAW/Surface/Front/CODSUS_2005121512.TXT");
        // A fatal failure here skips the test body. LOADCOLOR and the command files are only set
        // up after the settings have loaded.
        ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
        LOADCOLOR();
        command::initCommandFiles();
        // Any sleep during drawing becomes a no-op. TearDown clears it again with an empty
        // function.
        fakeSleeper([](double) {});
    }
    // The grid file must open with status 0 before the panel is built. The panel is white and
    // records each drawn primitive, so tests can read back text, colours and counts.
    void open(const std::string& name, int width = 1000, int height = 700) {
        ASSERT_EQ(openNew(name), 0);
        surface = std::make_unique<DrawSurface>(width, height, platform::rgbColour(255, 255, 255));
        surface->setUnits(0.0, 0.0, 1.0, 1.0);
        surface->setRecording(true);
        platform::setCurrentSurface(surface.get());
        // The window metrics are set from the surface's size before SETGRAPHICSPARMS is called.
        auto& m = settingsState().windowMetrics;
        m.width = surface->width();
        m.height = surface->height();
        SETGRAPHICSPARMS();
        // As the program's panel selection leaves them.
        graphicsState().windowGeometry = {surface->width(), surface->height()};
        auto& k = graphicsState().kernel;
        // Clipping covers the whole panel, so no station near an edge is cut off by a smaller box
        // left from elsewhere.
        k.clip = {0, 0, surface->width(), surface->height(), 1, 1};
        k.TextSize = 1.0f;
        k.TextFont = 31;
        k.TextMode = 1;
        griddataState().fieldSelection.ForecastHour = 0;
    }
    // The current surface is detached before the fixture's unique_ptr destroys the panel, so no
    // current-surface pointer outlives it.
    void TearDown() override {
        platform::setCurrentSurface(nullptr);
        fakeSleeper({});
    }
    // The typed words are fitted to a 90-character line. They then go to DUFELMAR32 with the
    // current grid's NX and NY and the fixture's shared work stack, and the status it sets is
    // returned. "&" joins commands on one line, as in "FRNT&FRNT".
    int run(const std::string& typed) {
        std::string line = core::fmtA(typed, 90);
        int nx = mapsState().gridGeometry.NX, ny = mapsState().gridGeometry.NY;
        int status = 0;
        DUFELMAR32(stack, nx, ny, line, status);
        return status;
    }
    // Level codes are four characters with a leading blank, such as " SFC" or " 850".
    void level(const char* code) { griddataState().fieldSelection.CurrentLevelCode = Word(code); }
    // Pixels of exactly this colour on the panel.
    int pixels(int r, int g, int b) const {
        int n = 0;
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x)
                n += surface->pixel(x, y) == platform::rgbColour(r, g, b);
        return n;
    }
    // The device pixel of a station.
    std::pair<float, float> at(float latitude, float eastLongitude) {
        float lon = -eastLongitude, x = 0, y = 0;
        graphics::earthGeometry().earthToDevice(1, &latitude, &lon, &x, &y, false);
        return {x, y};
    }

    // The panel is created by open(), which every test calls before drawing.
    std::unique_ptr<DrawSurface> surface;
    // A work buffer of 20*61*26 = 31,720 zeros. It is handed to DUFELMAR32 on every run().
    std::vector<float> stack = std::vector<float>(20 * 61 * 26, 0.0f);
};

// The observation file sets source mode 3 and a bulletin flag of -1, and picks the bulletin
// installed in SetUp.
TEST_F(ObservationsOnPanel, OpeningTheFileChoosesItsBulletin) {
    open("DEC1505S12.QAV");
    EXPECT_EQ(griddataState().flags.ProfileSourceMode, 3);
    EXPECT_NE(core::logContents().find("grddrx2: KESTCFG.DAT INDIR = OBS\\RAW\\\n"), std::string::npos);
    EXPECT_EQ(griddataState().flags.FrontBulletinFlag, -1);
    EXPECT_EQ(griddataState().frontBulletinChoice.name, "CODSUS_2005121512.TXT");
}

// A model grid file leaves both flags at 0 and logs no INDIR line.
TEST_F(ObservationsOnPanel, AModelGridFileHasNoBulletin) {
    installShipped("SAMPLE.QAV");
    open("SAMPLE.QAV");
    EXPECT_EQ(griddataState().flags.ProfileSourceMode, 0);
    EXPECT_EQ(griddataState().flags.FrontBulletinFlag, 0);
    EXPECT_EQ(core::logContents().find("grddrx2: KESTCFG.DAT INDIR"), std::string::npos);
}

TEST_F(ObservationsOnPanel, FrntDrawsEveryKindInItsColourAndLogsTheCounts) {
    open("DEC1505S12.QAV");
    level(" SFC");
    run("FRNT");
    // This is a reference to the log, so after the later run it also sees the lines that run
    // appends; the count of three below depends on that.
    const std::string& log = core::logContents();
    const char* lines[] = {
        "PLOTFRONT: REGULAR ASUS FILE\n",
        "TOTAL FRONTAL FINDINGS\nWARM = 1\nCOLD = 2\nOCLD = 1\nSTNR = 1\nTROF = 1\nHIGH = 3\n"
        "LOWS = 2\n"};
    // On failure, the missing line and the whole log are printed.
    for (const char* l : lines) EXPECT_NE(log.find(l), std::string::npos) << l << log;
    // Highs and cold fronts blue, lows and warm fronts red, occluded purple,
    // troughs brown.
    const int blue = pixels(0, 0, 255), red = pixels(255, 0, 0), purple = pixels(145, 44, 238),
              brown = pixels(139, 71, 38);
    EXPECT_GT(blue, 50);
    EXPECT_GT(red, 50);
    EXPECT_GT(purple, 20);
    EXPECT_GT(brown, 20);
    // Twice more, the second over the first: each plot starts from empty lists.
    run("FRNT&FRNT");
    // Counts the occurrences by searching again from one past each hit. Three means the first FRNT
    // plus both from the joined line.
    size_t plots = 0;
    for (size_t k = log.find("TOTAL FRONTAL FINDINGS"); k != std::string::npos;
         k = log.find("TOTAL FRONTAL FINDINGS", k + 1))
        ++plots;
    EXPECT_EQ(plots, 3u);
    // After three plots the counts are still 2 and 3, not 6 and 9.
    EXPECT_EQ(observationsState().frontPositionTable.fronts[kColdFront].count, 2);
    EXPECT_EQ(observationsState().frontPositionTable.highs.count, 3);
}

// The bulletin is removed before opening, so the open finds none and sets the flag to 0.
TEST_F(ObservationsOnPanel, FrntWithoutABulletinDrawsNothingAndSaysWhy) {
    std::filesystem::remove(scratchDir() / "OBS/RAW/Surface/Front/CODSUS_2005121512.TXT");
    open("DEC1505S12.QAV");
    EXPECT_EQ(griddataState().flags.FrontBulletinFlag, 0);
    run("FRNT");
    EXPECT_NE(core::logContents().find("PLOTFRONT: NO BULLETIN FOR THIS FILE"), std::string::npos);
    // No purple pixels means no occluded front was drawn.
    EXPECT_EQ(pixels(145, 44, 238), 0);
    EXPECT_EQ(core::logContents().find("TOTAL FRONTAL FINDINGS"), std::string::npos);
}

TEST_F(ObservationsOnPanel, StwxAtTheSurfacePlacesThePriorityStationFirst) {
    open("DEC1505S12.QAV");
    level(" SFC");
    run("STWX");
    const auto& lists = observationsState().stationPlotLists;
    ASSERT_GE(lists.placed.count, 1);
    // KOUN (on the priority list) comes after its neighbour KOKC in the file
    // but is placed first; KOKC, a few pixels away, is then rejected.
    const auto [ox, oy] = at(35.22f, -97.45f);
    EXPECT_NEAR(lists.placed.column[0], ox, 0.5f);
    EXPECT_NEAR(lists.placed.row[0], oy, 0.5f);
    const auto [kx, ky] = at(35.38f, -97.60f);
    // No placed station may lie within half a pixel of KOKC in both column and row.
    for (int i = 0; i < lists.placed.count; ++i)
        EXPECT_FALSE(std::abs(lists.placed.column[size_t(i)] - kx) < 0.5f &&
                     std::abs(lists.placed.row[size_t(i)] - ky) < 0.5f);
    // The priority pass hands over the listed stations (the radiosonde sites
    // KOUN, KAMA and KDDC, at their table positions), the full pass all seven.
    const std::vector<std::string> handed = {"KOUN", "KAMA", "KDDC", "KOKC", "KOUN",
                                             "KDFW", "KAMA", "KDDC", "KICT", "KTUL"};
    EXPECT_EQ(lists.PlottedStationList, handed);  // " ICT" shown with a K
    // The log records the observation file that STWX read.
    EXPECT_NE(core::logContents().find("STATIONWX: = .\\OBS\\DEC1505S12.DAT"), std::string::npos);
}

TEST_F(ObservationsOnPanel, StwxAfterFulgDrawsWithoutOverlapRejection) {
    open("DEC1505S12.QAV");
    level(" SFC");
    run("STWX");
    // The number of primitives drawn by the thinned plot, taken before the panel's record is
    // cleared.
    const size_t thinned = surface->recorded().size();
    surface->clearRecorded();
    run("FULG");
    run("STWX");
    // After FULG no station is kept as placed, and more is drawn than when overlapping plots were
    // rejected.
    EXPECT_EQ(observationsState().stationPlotLists.placed.count, 0);
    EXPECT_GT(surface->recorded().size(), thinned);
}

TEST_F(ObservationsOnPanel, StwxAt850DrawsTheSoundingsWithAn850Line) {
    open("DEC1505S12.QAV");
    level(" 850");
    run("STWX");
    // OUN and AMA have an 850 line; DDC has none and is not drawn.
    const auto& placed = observationsState().stationPlotLists.placed;
    // Only two soundings are placed, so index 1 is the second, AMA.
    ASSERT_EQ(placed.count, 2);
    const auto [ax, ay] = at(35.23f, -101.70f);
    EXPECT_NEAR(placed.column[1], ax, 0.5f);
    EXPECT_NEAR(placed.row[1], ay, 0.5f);
}

TEST_F(ObservationsOnPanel, StwxAtTheSurfaceOfUpperAirDataTakesTheSurfaceLines) {
    open("DEC1505S12.QAV");
    // The mode is overridden after open, which had set it to 3.
    griddataState().flags.ProfileSourceMode = 2;  // as a file of soundings only
    level(" SFC");
    run("STWX");
    // The lines of flag 64 of OUN, AMA and DDC; DDC lies within AMA's box.
    const auto& placed = observationsState().stationPlotLists.placed;
    ASSERT_EQ(placed.count, 2);
    // OUN at 35.18, -97.44 is not KOUN's table position (35.22, -97.45), so this checks placement
    // from the sounding lines.
    const auto [ox, oy] = at(35.18f, -97.44f);
    EXPECT_NEAR(placed.column[0], ox, 0.5f);
    EXPECT_NEAR(placed.row[0], oy, 0.5f);
    // No surface section is read: nothing is handed over by identifier.
    EXPECT_TRUE(observationsState().stationPlotLists.PlottedStationList.empty());
}

TEST_F(ObservationsOnPanel, StidOfSurfaceOnlyDataAt500DrawsNothing) {
    // The surface-only file gives mode 1, against 3 for the full file.
    open("DEC1505S12.SFC.QAV");
    EXPECT_EQ(griddataState().flags.ProfileSourceMode, 1);
    level(" 500");
    // The record is cleared only once. Because the first STID draws no text, every text counted
    // after the second STID is its own.
    surface->clearRecorded();
    run("STID");
    for (const auto& p : surface->recorded()) EXPECT_NE(p.kind, DrawnPrimitive::Text);
    level(" SFC");
    run("STID");
    std::vector<std::string> texts;
    for (const auto& p : surface->recorded())
        if (p.kind == DrawnPrimitive::Text) texts.push_back(p.text);
    // Seven labels, each identifier followed by a blank.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], "KOKC ");
    EXPECT_EQ(texts[5], "KICT ");
}

TEST_F(ObservationsOnPanel, StidLabelsShowOnTheMapBackground) {
    open("DEC1505S12.QAV");
    level(" SFC");
    struct Case {
        int32_t background;
        // A white background gives black labels. Black and dark blue both give white labels.
        Colour label;
    } cases[] = {{settings::packRgb(255, 255, 255), platform::rgbColour(0, 0, 0)},
                 {settings::packRgb(0, 0, 0), platform::rgbColour(255, 255, 255)},
                 {settings::packRgb(0, 0, 120), platform::rgbColour(255, 255, 255)}};
    for (const Case& c : cases) {
        // The colour table is loaded again from the settings before each line.
        settingsState().settingsStore.MapBackgroundColour = settings::unpackRgb(c.background);
        LOADCOLOR();
        surface->clearRecorded();
        run("STID");
        int labels = 0;
        for (const auto& p : surface->recorded())
            if (p.kind == DrawnPrimitive::Text) {
                ++labels;
                EXPECT_EQ(p.colour, c.label) << c.background;
            }
        EXPECT_EQ(labels, 7);
    }
}

// The observation file is removed while the grid file stays, so opening still succeeds.
TEST_F(ObservationsOnPanel, WithoutTheObservationFileTheMessageRowSaysSo) {
    std::filesystem::remove(scratchDir() / "OBS/DEC1505S12.DAT");
    open("DEC1505S12.QAV");
    level(" SFC");
    for (const char* word : {"STWX", "STID"}) {
        // The rows are cleared before each word, so row 1 holds the message from that word alone.
        messagesState().messageArea.rows.clear();
        run(word);
        const auto& rows = messagesState().messageArea.rows;
        ASSERT_GE(rows.size(), 2u) << word;
        // Rows are padded, so trailing blanks are trimmed before comparing.
        EXPECT_EQ(core::trimRight(rows[1]), "NO OBSERVATION FILE .\\OBS\\DEC1505S12.DAT") << word;
    }
}

}  // namespace
}  // namespace kest::test

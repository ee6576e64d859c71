// The observation file and the pieces of a station model that do not need a
// picture: names, missing values, the readers, units, numbers and overlap.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/application.h"
#include "graphics/hardware.h"
#include "griddata/state.h"
#include "observations/observation_file.h"
#include "observations/station_models.h"
#include "settings/state.h"

namespace kest::test {
namespace {

using namespace kest::observations;

// The name is the grid data directory, then OBS\\, then the grid name up to its first dot and
// ".DAT". A long stem is cut to 25 characters, A to Y in this case.
TEST(ObservationFileName, IsTheGridNameUpToItsFirstDot) {
    struct Case {
        const char* grid;
        const char* name;
    } cases[] = {
        {"DEC1505S12.QAV", "C:\\KV\\OBS\\DEC1505S12.DAT"},
        {"GFS.12Z.GRD", "C:\\KV\\OBS\\GFS.DAT"},
        {"NODOTNAME", "C:\\KV\\OBS\\NODOTNAME.DAT"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123.QAV", "C:\\KV\\OBS\\ABCDEFGHIJKLMNOPQRSTUVWXY.DAT"},
    };
    settingsState().settingsStore.GridDataDirectory = "C:\\KV\\";
    for (const Case& c : cases) {
        griddataState().currentGridFile.name = c.grid;
        EXPECT_EQ(observationFileName(), c.name);
    }
}

TEST(ObservationValues, MissingIsWithinATenthOfMinus9999) {
    struct Case {
        float v;
        bool missing;
    } cases[] = {{-9999.0f, true}, {-9998.95f, true}, {-9999.05f, true}, {-9998.8f, false}, {0.0f, false}};
    for (const Case& c : cases) EXPECT_EQ(obsMissing(c.v), c.missing) << c.v;
}

class ObservationFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fixture file is copied into OBS before each test, so every test reads the same data.
        writeText("OBS/DEC1505S12.DAT", readText(fixtureDir() / "observations/OBS/DEC1505S12.DAT"));
    }
};

TEST_F(ObservationFixture, SurfaceStationsUpToTheEndLine) {
    ObservationFile f;
    ASSERT_TRUE(f.open("OBS\\DEC1505S12.DAT"));
    std::vector<SurfaceStation> st;
    SurfaceStation s;
    while (f.nextSurfaceStation(s)) st.push_back(s);
    ASSERT_EQ(st.size(), 7u);
    EXPECT_EQ(st[0].identifier, "KOKC");
    // Three-letter identifiers keep a leading blank to fill four characters.
    EXPECT_EQ(st[5].identifier, " ICT");
    EXPECT_EQ(st[5].wmo, "72450");
    EXPECT_FLOAT_EQ(st[0].values[0], 35.38f);
    EXPECT_FLOAT_EQ(st[0].values[1], -97.60f);
    EXPECT_FLOAT_EQ(st[0].values[3], 12.5f);
    EXPECT_FLOAT_EQ(st[1].values[3], -12.5f);
    EXPECT_TRUE(obsMissing(st[1].values[4]));
    EXPECT_TRUE(obsMissing(st[2].values[3]));   // -9998.95
    EXPECT_FALSE(obsMissing(st[2].values[4]));  // -9998.80
    EXPECT_TRUE(obsMissing(st[3].values[12]));  // sky
    EXPECT_TRUE(obsMissing(st[4].values[8]));   // direction
    EXPECT_FLOAT_EQ(st[4].values[9], 7.0f);     // speed
}

TEST_F(ObservationFixture, UpperAirBlocksAfterTheSurfaceSection) {
    ObservationFile f;
    ASSERT_TRUE(f.open("OBS\\DEC1505S12.DAT"));
    // The surface section must be skipped before upper-air stations can be read.
    ASSERT_TRUE(f.skipSurfaceSection());
    std::vector<UpperAirStation> st;
    UpperAirStation u;
    while (f.nextUpperAirStation(u, true)) st.push_back(u);
    ASSERT_EQ(st.size(), 3u);
    EXPECT_EQ(st[0].identifier, " OUN");
    EXPECT_FLOAT_EQ(st[0].latitude, 35.18f);
    EXPECT_FLOAT_EQ(st[0].longitude, -97.44f);
    ASSERT_EQ(st[0].ttaa.size(), 4u);
    EXPECT_EQ(st[0].ttaa[0].flag, 64);
    EXPECT_FLOAT_EQ(st[0].ttaa[2].pressure, 850.0f);
    EXPECT_FLOAT_EQ(st[0].ttaa[2].temperature, -5.5f);
    EXPECT_EQ(st[2].identifier, " DDC");
    EXPECT_EQ(st[2].ttaa.size(), 2u);
}

TEST(ObservationFileShapes, WithoutTheEndLineOrStartingWithIt) {
    // A.DAT starts with the end line, so it has no surface stations. It has one upper-air station
    // whose TTAA count is 0.
    writeText("OBS/A.DAT",
              " **** 99999\n FOUND\n MESSAGE\n  OUN 72357\n       35.18    -97.44    357.00\n"
              " TTAA\n           0\n TTBB\n           0\n PPBB\n           0\n");
    ObservationFile f;
    ASSERT_TRUE(f.open("OBS\\A.DAT"));
    SurfaceStation s;
    EXPECT_FALSE(f.nextSurfaceStation(s));
    // The file is rewound after the failed surface read so that skipSurfaceSection starts from the
    // top.
    f.rewind();
    ASSERT_TRUE(f.skipSurfaceSection());
    UpperAirStation u;
    ASSERT_TRUE(f.nextUpperAirStation(u, false));
    EXPECT_TRUE(u.hasTtaa);
    EXPECT_TRUE(u.ttaa.empty());  // a count of 0: no mandatory levels

    // B.DAT has one surface station spread over two lines and no end line. It is still read, and
    // the end of the file ends the section.
    writeText("OBS/B.DAT",
              " KOKC 72353    35.38   -97.60   397.00    12.50     5.00     0.00     0.00\n"
              "     123.00   180.00     5.00     0.00  2015.00     4.00     6.00    61.00\n");
    // The same ObservationFile is reopened on another file, and the failed open of a missing file
    // returns false.
    ASSERT_TRUE(f.open("OBS\\B.DAT"));
    EXPECT_TRUE(f.nextSurfaceStation(s));
    EXPECT_FALSE(f.nextSurfaceStation(s));
    f.rewind();
    EXPECT_FALSE(f.skipSurfaceSection());  // no upper-air section
    EXPECT_FALSE(f.open("OBS\\MISSING.DAT"));
}

// Unit names match without regard to case, and unknown names leave the value unchanged. Speeds go
// through knots: 10 m/s is 19.425 kt, and KLM is 19.425 × 1.852 = 35.9751. Missing values stay
// missing in every unit.
TEST(StationUnits, FollowTheSettings) {
    auto& s = settingsState().settingsStore;
    struct Case {
        const char* wind;
        const char* temperature;
        float speed, temp;  // from 10 m/s and 20 C
    } cases[] = {
        {"KTS", "F", 19.425f, 68.0f},  {"kts", "f", 19.425f, 68.0f}, {"MPH", "K", 22.36f, 293.15f},
        {"KLM", "C", 35.9751f, 20.0f}, {"MPS", "C", 10.0f, 20.0f},   {"XYZ", "X", 10.0f, 20.0f},
    };
    for (const Case& c : cases) {
        s.StationWindSpeedUnit = c.wind;
        s.StationTemperatureUnit = c.temperature;
        EXPECT_FLOAT_EQ(stationWindSpeed(10.0f), c.speed) << c.wind;
        EXPECT_FLOAT_EQ(stationTemperature(20.0f), c.temp) << c.temperature;
        EXPECT_TRUE(obsMissing(stationTemperature(-9999.0f)));
        EXPECT_TRUE(obsMissing(stationWindSpeed(-9999.0f)));
    }
}

TEST(StationNumbers, RoundHalvesAwayFromZero) {
    struct Case {
        float v;
        const char* text;
    } cases[] = {{12.5f, "13"}, {-12.5f, "-13"}, {12.4f, "12"}, {0.0f, "0"}, {-0.4f, "0"}, {1013.0f, "1013"}};
    for (const Case& c : cases) EXPECT_EQ(stationNumberText(c.v), c.text) << c.v;
}

// The box reaches 10 left and right and 5 up and down. Two models overlap when their columns
// differ by at most 20 and their rows by at most 10. For example, 119,109 differs by 19 and 9, so
// it overlaps. Status 1 means overlap, and 0 means free.
TEST(Sfmovr, BoxesThatTouchOverlap) {
    OverlapBox box{10.0f, 10.0f, 5.0f, 5.0f};
    PlacedModelList placed;
    placed.column = {100.0f};
    placed.row = {100.0f};
    placed.count = 1;
    struct Case {
        float column, row;
        int32_t status;
    } cases[] = {
        {100.0f, 100.0f, 1},  // on top
        {120.0f, 100.0f, 1},  // the edges meet at column 110
        {121.0f, 100.0f, 0},  // one pixel beyond
        {100.0f, 110.0f, 1},  // rows meet at 105
        {100.0f, 111.0f, 0}, {119.0f, 109.0f, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SFMOVR(c.column, c.row, placed, box), c.status) << c.column << " " << c.row;
    placed.count = 0;
    // With a count of 0, nothing is checked, so any position is free.
    EXPECT_EQ(SFMOVR(100.0f, 100.0f, placed, box), 0);
}

TEST(Sfmovr, TheCellsOfTheWindowFindTheSameOverlapsAsTheWholeList) {
    const OverlapBox box{18.9f, 18.9f, 22.5f, 22.5f};
    PlacedModelList cells, whole;
    // cells is set up by clearPlacedModels with the box, while whole holds plain full-size arrays.
    // Both must give the same answer for every probe.
    clearPlacedModels(cells, box);
    whole.column.assign(size_t(kPlacedModels), 0.0f);
    whole.row.assign(size_t(kPlacedModels), 0.0f);
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        // The generator uses unsigned wraparound, so the 3000 probes are the same on every run.
        // Each probe is in tenths: columns 0 to 999.9 and rows 0 to 699.9.
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) % uint32_t(range * 10)) / 10.0f;
    };
    int placedCount = 0;
    for (int k = 0; k < 3000; ++k) {
        const float x = next(1000), y = next(700);
        const int32_t a = SFMOVR(x, y, cells, box), b = SFMOVR(x, y, whole, box);
        ASSERT_EQ(a, b) << x << " " << y;
        // Only free positions are placed, in both lists, so the two lists stay identical.
        if (a == 0) {
            placeModel(cells, x, y);
            placeModel(whole, x, y);
            ++placedCount;
        }
    }
    EXPECT_EQ(cells.count, placedCount);
    // More than 100 placements shows that the comparison covered lists with real content.
    EXPECT_GT(placedCount, 100);
}

TEST(PlaceModel, StopsRecordingAtTheRoomOfTheListAndSaysSoOnce) {
    PlacedModelList placed;
    clearPlacedModels(placed, OverlapBox{1.0f, 1.0f, 1.0f, 1.0f});
    // The positions are spread over a 1000-column grid so that many are placed before the room
    // runs out.
    for (int k = 0; k < kPlacedModels + 5; ++k) placeModel(placed, float(k % 1000), float(k / 1000));
    EXPECT_EQ(placed.count, kPlacedModels);
    size_t n = 0;
    const std::string& log = core::logContents();
    for (size_t at = log.find("29700 STATION MODELS"); at != std::string::npos;
         at = log.find("29700 STATION MODELS", at + 1))
        ++n;
    EXPECT_EQ(n, 1u);
}

TEST(Sfmcof, TheBoxOfTwelvePositionsInTextCellsAndAQuarterInFourPanels) {
    // HINIT comes first so that GQSYSZ reports the sizes used by SFMCOF.
    HINIT();
    float mw, mh, tw, th, bw, bh;
    GQSYSZ(mw, mh, tw, th, bw, bh);
    OverlapBox one, four, text;
    int32_t status = -1;
    // Twelve positions in mode 0 give a box of 2.7 text-cell widths and 2.5 text-cell heights each
    // way, with status 0.
    SFMCOF(12, 0, 2000.0f, text, status);
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(text.left, 2.7f * tw);
    EXPECT_FLOAT_EQ(text.right, 2.7f * tw);
    EXPECT_FLOAT_EQ(text.upper, 2.5f * th);
    EXPECT_FLOAT_EQ(text.lower, 2.5f * th);
    // Only the first row in use: half a cell each way.
    OverlapBox first;
    SFMCOF(1, 0, 2000.0f, first, status);
    EXPECT_FLOAT_EQ(first.left, 0.5f * 2.7f * tw);
    EXPECT_FLOAT_EQ(first.upper, 0.5f * th);
    SFMCOF(12, 1, 2000.0f, one, status);
    // 500 against 2000 gives a box exactly a quarter the size, as for four panels.
    SFMCOF(12, 1, 500.0f, four, status);
    // Mode 1 keeps the box at least half the size that GQSYSZ reports.
    EXPECT_GE(one.left, 0.5f * bw);
    EXPECT_FLOAT_EQ(four.left, one.left / 4.0f);
    EXPECT_FLOAT_EQ(four.upper, one.upper / 4.0f);
}

}  // namespace
}  // namespace kest::test

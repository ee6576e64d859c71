// The map background file reader on small hand-made files of both forms:
// records, lines across record boundaries, pen-up marks, the end mark, and
// files that are missing, cut short or not map files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "map_background_support.h"
#include "maps/world_map_file.h"

namespace kest {
namespace {

using test::RawPair;

std::vector<std::vector<MapFilePoint>> readAll(const std::string& name, MapFileForm form,
                                               std::string* problem = nullptr) {
    MapFileReader r;
    EXPECT_TRUE(r.open(name, form));
    std::vector<std::vector<MapFilePoint>> records;
    std::vector<MapFilePoint> pts;
    while (r.nextRecord(pts)) records.push_back(pts);
    if (problem) *problem = r.problem();
    return records;
}

TEST(MapFileReader, WorldFormPointsPenUpMarksAndEndMark) {
    // Two lines: 10.5N 20.3W -> 11N 21W (pen up), 45S 100E -> 0 0 (pen up),
    // then the end mark and a pair after it that is not read.
    test::writeMapPairs("DATA/T.MAP",
                        {{105, 203}, {5110, 210}, {-450, -1000}, {5000, 0}, {6666, 0}, {123, 456}});
    const auto recs = readAll("DATA\\T.MAP", MapFileForm::World);
    ASSERT_EQ(recs.size(), 1u);
    const auto& p = recs[0];
    ASSERT_EQ(p.size(), 4u);
    struct Want {
        float lat, lon;
        bool ends;
    };
    const Want want[] = {
        {10.5f, 20.3f, false}, {11.0f, 21.0f, true}, {-45.0f, -100.0f, false}, {0.0f, 0.0f, true}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(p[i].lat, want[i].lat, 1e-5) << i;
        EXPECT_NEAR(p[i].lon, want[i].lon, 1e-5) << i;
        EXPECT_EQ(p[i].endsLine, want[i].ends) << i;
    }
}

TEST(MapFileReader, NegativePenUpLatitudeAndListForm) {
    // List form: hundredths, offset 50000, end mark 666666.
    test::writeMapPairs("DATA/L.MAP", {{-1234, 17999}, {-51234, -17999}, {666666, 0}}, true);
    const auto recs = readAll("DATA\\L.MAP", MapFileForm::List);
    ASSERT_EQ(recs.size(), 1u);
    ASSERT_EQ(recs[0].size(), 2u);
    EXPECT_NEAR(recs[0][0].lat, -12.34f, 1e-5);
    EXPECT_NEAR(recs[0][0].lon, 179.99f, 1e-4);
    EXPECT_FALSE(recs[0][0].endsLine);
    EXPECT_NEAR(recs[0][1].lat, -12.34f, 1e-5);
    EXPECT_NEAR(recs[0][1].lon, -179.99f, 1e-4);
    EXPECT_TRUE(recs[0][1].endsLine);
}

TEST(MapFileReader, FullRecordsRunOnAndAnEndMarkFirstEndsTheFile) {
    // 250 + 250 points, then a record that begins with the end mark, then a
    // record that must not be read.
    std::vector<RawPair> pairs;
    for (int k = 0; k < 500; ++k) pairs.push_back({k % 900, k});
    pairs.push_back({6666, 0});
    for (int k = 1; k < 250; ++k) pairs.push_back({0, 0});
    pairs.push_back({10, 10});
    test::writeMapPairs("DATA/F.MAP", pairs);
    std::string problem = "x";
    const auto recs = readAll("DATA\\F.MAP", MapFileForm::World, &problem);
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].size(), 250u);
    EXPECT_EQ(recs[1].size(), 250u);
    EXPECT_NEAR(recs[1][249].lon, 49.9f, 1e-4);
    EXPECT_EQ(problem, "");
}

// A map ends with its end mark: one that ends without it at a record
// boundary has lost the records after the cut. Its records are read, and
// the reader says it is cut short.
TEST(MapFileReader, AFileWithoutEndMarkIsCutShort) {
    std::vector<RawPair> pairs(250, RawPair{100, 100});
    test::writeMapPairs("DATA/N.MAP", pairs);
    std::string problem;
    EXPECT_EQ(readAll("DATA\\N.MAP", MapFileForm::World, &problem).size(), 1u);
    EXPECT_EQ(problem, "THE FILE ENDS AFTER RECORD 1 WITHOUT ITS END MARK - IT IS CUT SHORT");
    // The end mark within the last record ends the map whole.
    pairs.back() = RawPair{6666, 0};
    test::writeMapPairs("DATA/N.MAP", pairs);
    problem = "x";
    EXPECT_EQ(readAll("DATA\\N.MAP", MapFileForm::World, &problem).size(), 1u);
    EXPECT_EQ(problem, "");
}

TEST(MapFileReader, BadFilesEndWithAClearMessageAndKeepWhatCameBefore) {
    // A record cut short: the first whole record is read, the rest is not.
    std::vector<RawPair> pairs(300, RawPair{100, 100});
    test::writeMapPairs("DATA/C.MAP", pairs);
    {
        std::string bytes = test::readText(test::scratchDir() / "DATA/C.MAP");
        test::writeText("DATA/C.MAP", bytes.substr(0, 1500));
    }
    std::string problem;
    auto recs = readAll("DATA\\C.MAP", MapFileForm::World, &problem);
    EXPECT_EQ(recs.size(), 1u);
    EXPECT_NE(problem.find("RECORD 2 IS CUT SHORT (500 OF 1000 BYTES)"), std::string::npos) << problem;
    EXPECT_NE(core::logContents().find("MAPFILE DATA\\C.MAP: RECORD 2 IS CUT SHORT"), std::string::npos);

    // A value that is no latitude (200 degrees): the points before it stay.
    test::writeMapPairs("DATA/B.MAP", {{100, 100}, {110, 110}, {2000, 120}, {120, 130}, {6666, 0}});
    recs = readAll("DATA\\B.MAP", MapFileForm::World, &problem);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].size(), 2u);
    EXPECT_NE(problem.find("RECORD 1 POINT 3 IS NOT A MAP POINT"), std::string::npos) << problem;

    // A text file read as a list-form map: no crash, a message.
    test::writeText("DATA/TEXT.MAP", std::string(2000, 'A'));
    recs = readAll("DATA\\TEXT.MAP", MapFileForm::List, &problem);
    EXPECT_TRUE(recs.empty());
    EXPECT_NE(problem.find("IS NOT A MAP POINT"), std::string::npos);

    // An empty file has no records: no map is in it.
    test::writeText("DATA/E.MAP", "");
    recs = readAll("DATA\\E.MAP", MapFileForm::World, &problem);
    EXPECT_TRUE(recs.empty());
    EXPECT_EQ(problem, "THE FILE HOLDS NO RECORD");

    MapFileReader r;
    EXPECT_FALSE(r.open("DATA\\MISSING.MAP", MapFileForm::World));
    std::vector<MapFilePoint> pts;
    EXPECT_FALSE(r.nextRecord(pts));
}

TEST(MapFileReader, TheShippedWorldMapsAreWholeFilesOfLinesOnTheEarth) {
    for (const char* name : {"WORLD.MAP", "WRLD1.MAP"}) {
        SCOPED_TRACE(name);
        test::installShipped(std::string("DATA/") + name);
        std::string problem = "x";
        const auto recs = readAll(std::string("DATA\\") + name, MapFileForm::World, &problem);
        EXPECT_EQ(problem, "");
        size_t points = 0, lines = 0;
        bool inLine = false;
        for (const auto& rec : recs)
            for (const MapFilePoint& p : rec) {
                ++points;
                EXPECT_LE(std::fabs(p.lat), 90.0f);
                EXPECT_LE(std::fabs(p.lon), 180.0f);
                inLine = !p.endsLine;
                if (p.endsLine) ++lines;
            }
        EXPECT_FALSE(inLine);  // the last line ends with a pen-up mark
        EXPECT_GT(lines, 500u);
        EXPECT_GT(points, 5000u);
    }
}

}  // namespace
}  // namespace kest

// Reading the point of "BUFK" and "TRAJ".
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "core/textio.h"
#include "export/point_arguments.h"
#include "soundings/sounding_point.h"

namespace kest::test {
namespace {

using namespace exports;

TEST(PointArguments, FormsOfTheExport) {
    struct Case {
        const char* text;
        PointForm form;
        float latitude, longitude;
        const char* location;
        const char* identifier;
        const char* number;
    } cases[] = {
        {"BUFK LAT45.00N LON100.50W", PointForm::LatitudeLongitude, 45.0f, 100.5f, "45.00N 100.50W", "", ""},
        {"BUFK LAT45.00NLON100.50W", PointForm::LatitudeLongitude, 45.0f, 100.5f, "45.00N 100.50W", "", ""},
        {"bufk lat12.25s lon30.00e", PointForm::LatitudeLongitude, -12.25f, -30.0f, "12.25S 30.00E", "", ""},
        {"BUFK LAT35.00N LON97.50W&", PointForm::LatitudeLongitude, 35.0f, 97.5f, "35.00N 97.50W", "", ""},
        {"BUFK STIDOUN", PointForm::Station, 0, 0, "KOUN", "KOUN", ""},
        {"BUFK STIDKOUN", PointForm::Station, 0, 0, "KOUN", "KOUN", ""},
        {"BUFK STID72357", PointForm::Station, 0, 0, "72357", "", "72357"},
        {"BUFK STID KOUN", PointForm::Station, 0, 0, "KOUN", "KOUN", ""},
        // A station is a station whatever letters it holds.
        {"BUFK STIDXOUN", PointForm::Station, 0, 0, "XOUN", "XOUN", ""},
        {"BUFK STID LATI", PointForm::Station, 0, 0, "LATI", "LATI", ""},
        {"BUFK  STID   OKC", PointForm::Station, 0, 0, "KOKC", "KOKC", ""},
        {"BUFK LAT    12.25S  LON     5.00E", PointForm::LatitudeLongitude, -12.25f, -5.0f, "12.25S 5.00E", "",
         ""},
        {"BUFK LAT 5.00N LON 175.00E", PointForm::LatitudeLongitude, 5.0f, -175.0f, "5.00N 175.00E", "", ""},
        {"BUFK X35Y21", PointForm::GridPosition, 0, 0, "35X 21Y", "", ""},
    };
    for (const auto& c : cases) {
        const PointArguments a = readPointArguments(cutArgumentText(c.text), false);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(a.refusal, "");
        EXPECT_EQ(a.form, c.form);
        EXPECT_FLOAT_EQ(a.latitude, c.latitude);
        EXPECT_FLOAT_EQ(a.longitude, c.longitude);
        if (c.form != PointForm::Station || *c.identifier) {
            EXPECT_EQ(locationText(a), c.location);
        }
        EXPECT_EQ(a.identifier, c.identifier);
        EXPECT_EQ(a.number, c.number);
    }
}

TEST(PointArguments, GridPositionNumbers) {
    const PointArguments a = readPointArguments("BUFK X35Y21", false);
    EXPECT_EQ(a.column, 35);
    EXPECT_EQ(a.row, 21);
    // No keyword at all names no point: said as such, not as a point off
    // the grid.
    EXPECT_EQ(readPointArguments("BUFK ABC", false).refusal, "BUFKIT - NO LOCATION INFORMATION ENTERED");
    EXPECT_EQ(readPointArguments("TRAJ BKW", true).refusal, "PLOTTRAJECTORY - NO LOCATION INFORMATION ENTERED");
}

TEST(PointArguments, Refusals) {
    struct Case {
        const char* text;
        bool trajectory;
        const char* refusal;
    } cases[] = {
        {"BUFK ", false, "BUFKIT - NO LOCATION INFORMATION ENTERED"},
        {"TRAJ", true, "PLOTTRAJECTORY - NO LOCATION INFORMATION ENTERED"},
        {"BUFK LAT12.25Q LON5.00E", false, "MISSING PROPER LATITUDE"},
        {"BUFK LAT12.25S LON5.00N", false, "MISSING PROPER LONGITUDE"},
        {"BUFK1", false, "BUFKIT - NO LOCATION INFORMATION ENTERED"},
        {"TRAJ1", true, "PLOTTRAJECTORY - NO LOCATION INFORMATION ENTERED"},
        {"BUFK LAT45.00N", false, "MISSING PROPER LONGITUDE"},
        {"BUFK LON100.50W", false, "MISSING PROPER LATITUDE"},
        {"BUFK X35", false, "MISSING PROPER Y GRID POINT"},
        {"BUFK Y41", false, "MISSING PROPER X GRID POINT"},
        {"BUFK STID99999", false, "UNABLE TO LOCATE STATION ID 99999"},
        {"TRAJ STID99999", true, "UNABLE TO LOCATE STATION ID 99999"},
        // A latitude or longitude that is no number is refused, not taken as 0.
        {"BUFK LATAB.CDN LON100.50W", false, "MISSING PROPER LATITUDE"},
        {"BUFK LATN LON100.50W", false, "MISSING PROPER LATITUDE"},
        {"BUFK LAT45.00N LON1O0.50W", false, "MISSING PROPER LONGITUDE"},
        {"BUFK LAT95.00N LON100.50W", false, "MISSING PROPER LATITUDE"},
        // A trajectory goes one way: a word that is no direction, or both
        // directions, drew a forward path or named the longitude.
        {"TRAJ LAT40.00N LON100.00W SIDE", true, "TRAJ REFUSED: SIDE IS NO DIRECTION: WRITE FWD OR BKW"},
        {"TRAJ LAT40.00N LON100.00W BAK", true, "TRAJ REFUSED: BAK IS NO DIRECTION: WRITE FWD OR BKW"},
        {"TRAJ FWD LAT40.00N LON100.00W BKW", true, "TRAJ REFUSED: ONE DIRECTION ONLY: WRITE FWD OR BKW, NOT BOTH"},
        {"TRAJ LAT40.00N LON100.00W BKW BKW", true, "TRAJ REFUSED: ONE DIRECTION ONLY: WRITE FWD OR BKW, NOT BOTH"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readPointArguments(cutArgumentText(c.text), c.trajectory).refusal, c.refusal) << c.text;
}

TEST(PointArguments, TrajectoryDirectionWords) {
    struct Case {
        const char* text;
        float latitude, longitude;
        bool backward;
    } cases[] = {
        {"TRAJ LAT45.00N LON100.50W BKW", 45.0f, 100.5f, true},
        {"TRAJ LAT12.25S LON30.00E FWD", -12.25f, -30.0f, false},
        {"TRAJ LAT40.00NLON100.00W", 40.0f, 100.0f, false},
        {"TRAJ BKW LAT40.00NLON100.00W", 40.0f, 100.0f, true},
        // As the line layout leaves them: the direction word in its own slot.
        {"TRAJ LAT35.00N LON97.50W  FWD", 35.0f, 97.5f, false},
        {"TRAJ LAT40.00NLON100.00W  BKW", 40.0f, 100.0f, true},
        {"TRAJ LAT40.00NLON100.00E  FWD", 40.0f, -100.0f, false},
    };
    for (const auto& c : cases) {
        const PointArguments a = readPointArguments(cutArgumentText(c.text), true);
        EXPECT_EQ(a.refusal, "") << c.text;
        EXPECT_FLOAT_EQ(a.latitude, c.latitude) << c.text;
        EXPECT_FLOAT_EQ(a.longitude, c.longitude) << c.text;
        EXPECT_EQ(a.backward, c.backward) << c.text;
    }
}

// Every identifier of the shipped station table whose letters could be
// taken for another word of a point (an X or a Y of a grid position, "LAT"
// or "LON") is read as that station by every point word: the sounding
// diagrams, the export and the trajectory. A three-letter identifier
// (written right-justified in the table) is typed with or without its "K".
TEST(PointArguments, EveryStationOfTheTableIsAStation) {
    std::ifstream table(sourceDir() / "data" / "DATA" / "STNID.DAT");
    ASSERT_TRUE(table);
    std::vector<std::string> identifiers;
    for (std::string line; std::getline(table, line);) {
        const std::string id = line.substr(0, 4);
        if (id.find_first_of("XY") != std::string::npos || id.find("LAT") != std::string::npos ||
            id.find("LON") != std::string::npos)
            identifiers.push_back(id);
    }
    // The table holds 862 identifiers with an X or a Y (KLAX, EGSY, CYYZ)
    // and one with "LAT" (LATI, Tirana).
    EXPECT_EQ(identifiers.size(), 863u);
    for (const std::string& id : identifiers) {
        const bool threeLetters = id[0] == ' ';
        const std::string wanted = threeLetters ? "K" + id.substr(1) : id;
        std::vector<std::string> typed{wanted};
        if (threeLetters) typed.push_back(id.substr(1));
        for (const std::string& t : typed) {
            SCOPED_TRACE("STID" + t);
            for (const char* word : {"SKEW ", "STUV ", "TEPH ", "HODO "}) {
                std::string text = core::fmtA(word + ("STID" + t), 90);
                SoundingPointRequest p;
                EXPECT_EQ(soundings::readPointText(text, "SKEW", p).message, "") << word;
                EXPECT_EQ(p.locationKind, 2) << word;
                EXPECT_EQ(p.identifier, wanted + " ") << word;
            }
            const PointArguments b = readPointArguments(cutArgumentText("BUFK STID" + t), false);
            EXPECT_EQ(b.refusal, "");
            EXPECT_EQ(b.form, PointForm::Station);
            EXPECT_EQ(b.identifier, wanted);
            const PointArguments j = readPointArguments(cutArgumentText("TRAJ STID " + t + " BKW"), true);
            EXPECT_EQ(j.refusal, "");
            EXPECT_EQ(j.form, PointForm::Station);
            EXPECT_EQ(j.identifier, wanted);
            EXPECT_TRUE(j.backward);
        }
    }
}

}  // namespace
}  // namespace kest::test

// Reading the point of "BUFK" and "TRAJ".
#include <gtest/gtest.h>

#include "export/point_arguments.h"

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
        {"BUFK  STID   OKC", PointForm::Station, 0, 0, "KOKC", "KOKC", ""},
        {"BUFK LAT    12.25S  LON     5.00E", PointForm::LatitudeLongitude, -12.25f, -5.0f, "12.25S 5.00E", "",
         ""},
        {"BUFK LAT 5.00N LON 175.00E", PointForm::LatitudeLongitude, 5.0f, -175.0f, "5.00N 175.00E", "", ""},
        {"BUFK X35Y41", PointForm::GridPosition, 0, 0, "35X 41Y", "", ""},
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
    const PointArguments a = readPointArguments("BUFK X35Y41", false);
    EXPECT_EQ(a.column, 35);
    EXPECT_EQ(a.row, 41);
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
        {"BUFK STIDXOUN", false, "MISSING PROPER Y GRID POINT"},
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

}  // namespace
}  // namespace kest::test

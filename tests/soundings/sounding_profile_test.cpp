// The front half of the sounding commands: the point read from the argument
// text, the model profile of an analytic fixture grid, the refusals and their
// statuses, and the observed profile of the OUN fixture report.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "core/log.h"
#include "griddata/level_lists.h"
#include "griddata/retrieval_fixtures.h"
#include "griddata/state.h"
#include "maps/projections.h"
#include "maps/state.h"
#include "soundings/sounding_commands.h"
#include "soundings/sounding_indices.h"
#include "soundings/sounding_point.h"
#include "soundings/state.h"

namespace kest {
namespace {

constexpr float kProfileM = kProfileMissing;

// ---- The argument text ----

TEST(SoundingPointText, Forms) {
    struct Case {
        const char* text;
        const char* routine;
        const char* message;  // empty: read
        int kind;
        float lat, lon, x, y;
        const char* identifier;
        const char* wmo;
    } cases[] = {
        {"SKEW LAT 35.50N LON 97.50W", "SKEW", "", 1, 35.5f, 97.5f, 0, 0, "", ""},
        {"SKEW LAT 35.50N LON 97.50E", "SKEW", "", 1, 35.5f, -97.5f, 0, 0, "", ""},
        {"SKEW LAT 35.50S LON 97.50W", "SKEW", "", 1, -35.5f, 97.5f, 0, 0, "", ""},
        {"SKEW LAT35.50NLON97.50W", "SKEW", "", 1, 35.5f, 97.5f, 0, 0, "", ""},
        {"SKEW LAT 35.25N LON 97.50W", "SKEW", "", 1, 35.25f, 97.5f, 0, 0, "", ""},
        {"SKEW LAT 35.25N LON 102.125W", "SKEW", "", 1, 35.25f, 102.125f, 0, 0, "", ""},
        {"skew lat 35.50n lon 97.50w", "SKEW", "", 1, 35.5f, 97.5f, 0, 0, "", ""},
        {"SKEW LAT 35.50N LON 97.50W & STID OKC", "SKEW", "", 1, 35.5f, 97.5f, 0, 0, "", ""},
        {"SKEW STIDOKC", "SKEW", "", 2, 0, 0, 0, 0, "KOKC ", ""},
        {"SKEW STID OKC", "SKEW", "", 2, 0, 0, 0, 0, "KOKC ", ""},
        {"SKEW STIDKOKC", "SKEW", "", 2, 0, 0, 0, 0, "KOKC ", ""},
        {"SKEW STID72357", "SKEW", "", 3, 0, 0, 0, 0, "", "72357 "},
        {"SKEW STID99999", "SKEW", "UNABLE TO LOCATE STATION ID 99999", 0, 0, 0, 0, 0, "", ""},
        {"SKEW X 45 Y 60", "SKEW", "", 1, 0, 0, 45.0f, 60.0f, "", ""},
        {"SKEW X 45", "SKEW", "MISSING PROPER Y GRID POINT", 0, 0, 0, 0, 0, "", ""},
        {"SKEW Y 60", "SKEW", "MISSING PROPER X GRID POINT", 0, 0, 0, 0, 0, "", ""},
        // A station is a station whatever letters it holds.
        {"SKEW STIDKXNA", "SKEW", "", 2, 0, 0, 0, 0, "KXNA ", ""},
        {"SKEW STIDLATI", "SKEW", "", 2, 0, 0, 0, 0, "LATI ", ""},
        {"SKEW LAT 35N", "SKEW", "MISSING PROPER LONGITUDE", 0, 0, 0, 0, 0, "", ""},
        {"SKEW LON 97W", "SKEW", "MISSING PROPER LATITUDE", 0, 0, 0, 0, 0, "", ""},
        {"SKEW", "SKEW", "SKEW - NO LOCATION INFORMATION ENTERED", 0, 0, 0, 0, 0, "", ""},
        {"STUV", "SKEW", "SKEW - NO LOCATION INFORMATION ENTERED", 0, 0, 0, 0, 0, "", ""},
        {"TEPH", "TEPH", "TEPH - NO LOCATION INFORMATION ENTERED", 0, 0, 0, 0, 0, "", ""},
        {"HODO &LAT 35.50N LON 97.50W", "HODO", "HODO - NO LOCATION INFORMATION ENTERED", 0, 0, 0, 0, 0, "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        text.resize(90, ' ');
        SoundingPointRequest p;
        const soundings::PointText r = soundings::readPointText(text, c.routine, p);
        EXPECT_EQ(r.message, c.message);
        if (*c.message) continue;
        EXPECT_EQ(p.locationKind, c.kind);
        if (p.byLatLon) {
            EXPECT_FLOAT_EQ(p.latitude, c.lat);
            EXPECT_FLOAT_EQ(p.longitude, c.lon);
        }
        if (p.byGridPoint) {
            EXPECT_EQ(p.x, c.x);
            EXPECT_EQ(p.y, c.y);
        }
        if (*c.identifier) {
            EXPECT_EQ(p.identifier, c.identifier);
        }
        if (*c.wmo) {
            EXPECT_EQ(p.wmo, c.wmo);
        }
    }
}

// ---- Analysis columns and virtual temperature ----

TEST(SoundingAnalysisColumns, FillInLnP) {
    ProfileColumn P{}, c{};
    P.fill(kProfileM);
    c.fill(kProfileM);
    const float p[] = {1000.0f, 900.0f, 800.0f, 700.0f, 600.0f, 500.0f, 400.0f, 300.0f, 200.0f};
    const float v[] = {20.0f, kProfileM, 10.0f, 5.0f, kProfileM, kProfileM, kProfileM, kProfileM, -40.0f};
    for (size_t k = 0; k < 9; ++k) {
        P[k] = p[k];
        c[k] = v[k];
    }
    soundings::fillAnalysisColumn(P, c, 9);
    // 900 between 1000 and 800 in ln p.
    const double f = std::log(900.0 / 1000.0) / std::log(800.0 / 1000.0);
    EXPECT_NEAR(c[1], 20.0 - 10.0 * f, 1e-4);
    // 600: nothing within three levels above: the level below + 1. 500: from
    // the filled 600 value to 200 hPa, three levels up; 400 from 500 likewise.
    EXPECT_NEAR(c[4], 6.0f, 1e-5f);
    const double c5 = 6.0 + (-40.0 - 6.0) * std::log(500.0 / 600.0) / std::log(200.0 / 600.0);
    EXPECT_NEAR(c[5], c5, 1e-3);
    EXPECT_NEAR(c[6], c5 + (-40.0 - c5) * std::log(400.0 / 500.0) / std::log(200.0 / 500.0), 1e-3);
    // Beyond N nothing is read or written.
    EXPECT_EQ(c[9], kProfileM);

    // A level without a dew point counts as dry air.
    EXPECT_EQ(soundings::levelVirtualTemperature(-50.0f, kProfileM, 200.0f), -50.0f);
    EXPECT_EQ(soundings::levelVirtualTemperature(kProfileM, -10.0f, 500.0f), kProfileM);
    // With moisture: Tv = T (1 + w/eps)/(1 + w), w = 622 e/(p - e) (Bolton e).
    const double e = 6.112 * std::exp(17.67 * 20.0 / (20.0 + 243.5));
    const double w = 0.622 * e / (1000.0 - e);
    EXPECT_NEAR(soundings::levelVirtualTemperature(25.0f, 20.0f, 1000.0f),
                (25.0 + 273.15) * (1.0 + w / 0.622) / (1.0 + w) - 273.15, 0.1);
}

// ---- The wind turned to the earth ----

// A wind blowing to the north, and one to the east, given in the grid's
// components (found by stepping north and east through the projection
// itself), come back as earth-relative winds.
TEST(SoundingWinds, TurnedByTheProjection) {
    auto& mp = mapsState().mapProjection;
    struct Case {
        const char* projection;
        float orient, trulat, lat, lon;
    } cases[] = {
        {"NPST", 105.0f, 60.0f, 40.0f, 105.0f}, {"NPST", 105.0f, 60.0f, 40.0f, 75.0f},
        {"NPST", 105.0f, 60.0f, 50.0f, 135.0f}, {"NLCC", 95.0f, 25.0f, 35.0f, 75.0f},
        {"NLCC", 95.0f, 25.0f, 30.0f, 120.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.projection) + " " + std::to_string(c.lon));
        mp.ProjectionCode = Word(c.projection);
        mp.workOrient = c.orient;
        mp.workTrulat = c.trulat;
        mp.workXmeshl = 60.0f;
        mp.LAT1 = 20.0f;
        mp.LON1 = 120.0f;
        auto grid = [&](double lat, double lon, double& x, double& y) {
            float xi = 0.0f, yj = 0.0f;
            W3FB04(float(lat), float(lon), mp.workXmeshl, mp.workOrient, mp.LAT1, mp.LON1, mp.workTrulat,
                   mp.ProjectionCode, xi, yj);
            x = xi;
            y = yj;
        };
        double x0, y0, xn, yn, xe, ye;
        grid(c.lat, c.lon, x0, y0);
        grid(c.lat + 0.01, c.lon, xn, yn);
        grid(c.lat, c.lon - 0.01, xe, ye);  // longitudes are west-positive
        const double ln = std::hypot(xn - x0, yn - y0), le = std::hypot(xe - x0, ye - y0);
        float u = float(10.0 * (xn - x0) / ln), v = float(10.0 * (yn - y0) / ln);
        soundings::earthRelativeWind(c.lon, u, v);
        EXPECT_NEAR(u, 0.0, 0.01);
        EXPECT_NEAR(v, 10.0, 0.01);
        u = float(10.0 * (xe - x0) / le);
        v = float(10.0 * (ye - y0) / le);
        soundings::earthRelativeWind(c.lon, u, v);
        EXPECT_NEAR(u, 10.0, 0.01);
        EXPECT_NEAR(v, 0.0, 0.01);
    }
    // Latitude/longitude grids are not turned.
    mp.ProjectionCode = Word("LTLN");
    float u = 3.0f, v = 4.0f;
    soundings::earthRelativeWind(75.0f, u, v);
    EXPECT_EQ(u, 3.0f);
    EXPECT_EQ(v, 4.0f);
}

// ---- The OUN report ----

std::filesystem::path ounFile() { return test::fixtureDir() / "soundings" / "OUN.DAT"; }

// Standard atmosphere (ICAO): pressure at height z and height of pressure p.
double saPressure(double z) { return 1013.25 * std::pow(1.0 - 0.0065 * z / 288.15, 5.25588); }
double saHeight(double p) { return 288.15 / 0.0065 * (1.0 - std::pow(p / 1013.25, 1.0 / 5.25588)); }

TEST(ObservedSounding, LevelsOfTheOunReport) {
    test::installShipped("DATA/STNID.DAT");
    SoundingPointRequest pt;
    pt.locationKind = 2;
    pt.identifier = "KOUN ";
    SoundingProfile pr;
    for (ProfileColumn* c : {&pr.P, &pr.Z, &pr.TD, &pr.TDX, &pr.TVIR, &pr.T, &pr.DIR, &pr.SPD}) c->fill(kProfileM);
    ASSERT_TRUE(soundings::readObservedProfile(ounFile(), pt, 2, pr));
    EXPECT_EQ(pt.wmo, "72357 ");
    EXPECT_FLOAT_EQ(pt.tropopausePressure, 180.0f);

    // Surface, mandatory levels above it, TTBB levels (850 not again), PPBB
    // winds at their standard-atmosphere pressures, 70 hPa on top.
    const double p3000 = saPressure(3000.0), p9000 = saPressure(9000.0);
    const double want[] = {965, 925, 900, 850, p3000, 700, 600, 500, p9000, 300, 100, 70};
    ASSERT_EQ(pr.N, 12);
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(pr.P[size_t(k)], want[k], 0.3) << k;

    // The TTBB level at 900 hPa: its standard-atmosphere height.
    EXPECT_NEAR(pr.Z[2], saHeight(900.0), 1.0);
    EXPECT_FLOAT_EQ(pr.T[2], 19.0f);
    EXPECT_EQ(pr.DIR[2], kProfileM);
    // 850 keeps its mandatory values.
    EXPECT_FLOAT_EQ(pr.T[3], 17.0f);
    // The PPBB level at 3000 m: wind, no temperature or dew point.
    EXPECT_FLOAT_EQ(pr.Z[4], 3000.0f);
    EXPECT_FLOAT_EQ(pr.DIR[4], 235.0f);
    EXPECT_NEAR(pr.SPD[4], 17.0 * 1.9425, 1e-3);
    EXPECT_EQ(pr.T[4], kProfileM);
    EXPECT_EQ(pr.TD[4], kProfileM);
    // Surface speed in knots.
    EXPECT_NEAR(pr.SPD[0], 5.0 * 1.9425, 1e-4);

    // TDX filled in ln p: at the PPBB level between 850 (12) and 700 (-2),
    // at 600 between 700 (-2) and 500 (-25); TD stays missing.
    auto lnp = [&](double p, double p0, double y0, double p1, double y1) {
        return y0 + (y1 - y0) * std::log(p / p0) / std::log(p1 / p0);
    };
    EXPECT_NEAR(pr.TDX[4], lnp(pr.P[4], 850, 12, 700, -2), 1e-3);
    EXPECT_NEAR(pr.TDX[6], lnp(600, 700, -2, 500, -25), 1e-3);
    EXPECT_EQ(pr.TD[6], kProfileM);
    // The TTBB level without a dew point: TVIR is its temperature (dry air).
    EXPECT_FLOAT_EQ(pr.TVIR[6], -2.0f);

    // Mode 3: level 1 from the surface section; its dew point and TVIR stay.
    const float tvir1 = pr.TVIR[0];
    SoundingProfile p3 = pr;
    ASSERT_TRUE(soundings::readObservedProfile(ounFile(), pt, 3, p3));
    EXPECT_FLOAT_EQ(p3.Z[0], 357.0f);
    EXPECT_FLOAT_EQ(p3.T[0], 24.0f);
    EXPECT_FLOAT_EQ(p3.DIR[0], 170.0f);
    EXPECT_NEAR(p3.SPD[0], 6.0 * 1.9425, 1e-4);
    EXPECT_FLOAT_EQ(p3.P[0], 968.0f);
    EXPECT_FLOAT_EQ(p3.TD[0], 18.0f);
    EXPECT_FLOAT_EQ(p3.TVIR[0], tvir1);

    // By WMO number; a station the file does not hold.
    SoundingPointRequest byWmo;
    byWmo.locationKind = 3;
    byWmo.wmo = "72357 ";
    SoundingProfile p2;
    ASSERT_TRUE(soundings::readObservedProfile(ounFile(), byWmo, 2, p2));
    EXPECT_EQ(byWmo.identifier, "KOUN ");
    EXPECT_EQ(p2.N, 12);
    SoundingPointRequest other;
    other.locationKind = 2;
    other.identifier = "KAMA ";
    EXPECT_FALSE(soundings::readObservedProfile(ounFile(), other, 2, p2));
}

// A report of 250 significant levels: the profile stops at 200.
TEST(ObservedSounding, AtMostTwoHundredLevels) {
    std::string text = " **** 99999\n FOUND\n MESSAGE\n  OUN 72357\n       35.2     -97.4     357.0\n TTAA\n";
    char line[128];
    std::snprintf(line, sizeof line, " %11d\n", 2);
    text += line;
    std::snprintf(line, sizeof line, " %3d   %9.2f%9.2f%9.2f%9.2f%9.2f%9.2f\n", 64, 1000.0, 100.0, 20.0, 10.0,
                  180.0, 5.0);
    text += line;
    std::snprintf(line, sizeof line, " %3d   %9.2f%9.2f%9.2f%9.2f%9.2f%9.2f\n", 32, 100.0, 16000.0, -60.0,
                  -80.0, 270.0, 20.0);
    text += line;
    text += " TTBB\n";
    std::snprintf(line, sizeof line, " %11d\n", 250);
    text += line;
    for (int k = 0; k < 250; ++k) {
        std::snprintf(line, sizeof line, " %3d   %9.2f%9.2f%9.2f%9.2f%9.2f%9.2f\n", 4, 999.0 - 3.5 * k,
                      -9999.0, 10.0, 0.0, -9999.0, -9999.0);
        text += line;
    }
    text += " PPBB\n           0\n";
    test::writeText("BIG.DAT", text);
    SoundingPointRequest pt;
    pt.locationKind = 2;
    pt.identifier = "KOUN ";
    SoundingProfile pr;
    ASSERT_TRUE(soundings::readObservedProfile(test::scratchDir() / "BIG.DAT", pt, 2, pr));
    EXPECT_EQ(pr.N, 200);
    // Pressures keep decreasing upward.
    for (int k = 1; k < pr.N; ++k) EXPECT_LT(pr.P[size_t(k)], pr.P[size_t(k - 1)]) << k;
}

// A TTAA section without its surface line keeps no level at all.
TEST(ObservedSounding, NoSurfaceLineNoLevels) {
    test::writeText("NOSFC.DAT",
                    " **** 99999\n FOUND\n MESSAGE\n  OUN 72357\n       35.2     -97.4     357.0\n TTAA\n"
                    "           2\n"
                    "  32      850.00  1500.00    17.00    12.00   220.00    15.00\n"
                    "  32      700.00  3120.00     6.00    -2.00   240.00    18.00\n"
                    " TTBB\n           1\n"
                    "   4      800.00 -9999.00    12.00     2.00 -9999.00 -9999.00\n"
                    " PPBB\n           0\n");
    SoundingPointRequest pt;
    pt.locationKind = 2;
    pt.identifier = "KOUN ";
    SoundingProfile pr;
    pr.N = 9;
    ASSERT_TRUE(soundings::readObservedProfile(test::scratchDir() / "NOSFC.DAT", pt, 2, pr));
    EXPECT_EQ(pr.N, 0);
}

// ---- The command on an analytic grid ----

// A 12 x 12 latitude/longitude grid of 5 degrees (row 1 at 90 S, column 1 at
// 0 E) with fields quadratic in the grid indices, where the interpolation is
// exact, at the given pressure levels; no dew point above 300 hPa.
double height(int p, double i, double j) {
    return 44330.8 * (1 - std::pow(p / 1013.25, 0.190263)) + 2 * i + 3 * j;
}
double tempC(int p, double i, double j) { return 15.0 - 0.05 * (1000 - p) + 0.1 * i * i - 0.2 * j; }
double dewC(int p, double i, double j) { return tempC(p, i, j) - 5.0 - 0.01 * i * j; }
double uWind(int p, double i, double j) { return 5.0 + 0.02 * (1000 - p) + 0.5 * i - 0.1 * j * j; }
double vWind(int p, double i, double j) { return -3.0 + 0.3 * j + 0.05 * i * j + 0.001 * p; }

void openAnalyticGrid(const std::vector<int>& levels, const std::string& name = "SND.QAV") {
    test::installShipped("DATA/STNID.DAT");
    std::vector<test::StoredField> f;
    static std::vector<std::string> names;
    names.clear();
    names.reserve(levels.size());
    for (int p : levels) {
        char code[8];
        std::snprintf(code, sizeof code, "%4d", p);
        names.emplace_back(code);
    }
    for (size_t k = 0; k < levels.size(); ++k) {
        const int p = levels[k];
        const char* l = names[k].c_str();
        f.push_back({"HGHT", l, 0, [p](int i, int j) { return float(height(p, i, j)); }});
        f.push_back({"TEMP", l, 0, [p](int i, int j) { return float(tempC(p, i, j) + 273.16); }});
        if (p >= 300)
            f.push_back({"DWPT", l, 0, [p](int i, int j) { return float(dewC(p, i, j) + 273.16); }});
        f.push_back({"UGRD", l, 0, [p](int i, int j) { return float(uWind(p, i, j)); }});
        f.push_back({"VGRD", l, 0, [p](int i, int j) { return float(vWind(p, i, j)); }});
    }
    test::openRetrievalFile(test::retrievalFile(12, 12, f), name);
    char done = ' ';
    SAVLVTM(done);
    auto& fs = griddataState().fieldSelection;
    fs.CurrentLevelCode = Word(" 500");
    fs.ForecastHour = 0;
}

std::string argument(const char* text) {
    std::string s = text;
    s.resize(90, ' ');
    return s;
}

TEST(SoundingCommand, ModelProfileEqualsTheAnalyticFields) {
    openAnalyticGrid({1000, 925, 850, 700, 500, 300, 200, 100, 70, 50});
    const auto selection = griddataState().fieldSelection;
    const auto window = griddataState().retrievalWindow;
    struct Case {
        const char* text;
        double i, j;
    } cases[] = {{"SKEW X 5 Y 6", 5.0, 6.0}, {"SKEW LAT 62.50S LON 17.50E", 4.5, 6.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = argument(c.text);
        int32_t status = 0;
        SoundingCommandStore store;
        ASSERT_TRUE(soundings::buildSoundingProfile(store, text, "SKEW", "SKEW", status));
        const SoundingProfile& pr = store.profile;
        const int want[] = {1000, 925, 850, 700, 500, 300, 200, 100};
        ASSERT_EQ(pr.N, 8);  // 70 and 50 hPa left out
        for (int k = 0; k < 8; ++k) {
            const size_t s = size_t(k);
            const int p = want[k];
            SCOPED_TRACE(p);
            EXPECT_EQ(pr.P[s], float(p));
            EXPECT_NEAR(pr.Z[s], height(p, c.i, c.j), 0.5);
            EXPECT_NEAR(pr.T[s], tempC(p, c.i, c.j), 0.05);
            if (p >= 300) {
                EXPECT_NEAR(pr.TD[s], dewC(p, c.i, c.j), 0.05);
            }
            EXPECT_EQ(pr.TVIR[s], soundings::levelVirtualTemperature(pr.T[s], pr.TD[s], pr.P[s]));
            EXPECT_EQ(pr.TDX[s], pr.TD[s]);
            const double u = uWind(p, c.i, c.j), v = vWind(p, c.i, c.j);
            EXPECT_NEAR(pr.SPD[s], std::hypot(u, v) * 1.9425, 0.05);
            EXPECT_NEAR(pr.DIR[s], std::atan2(u, v) * 180.0 / M_PI + 180.0, 0.2);
        }
        EXPECT_EQ(store.point.GRDX, c.i == 5.0 ? "    5" : "    4");
        // The field selection and the retrieval window are as before.
        EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, selection.CurrentLevelCode);
        EXPECT_EQ(griddataState().retrievalWindow.i1, window.i1);
        EXPECT_EQ(griddataState().retrievalWindow.i2, window.i2);
    }
}

TEST(SoundingCommand, RefusalsAndTheirStatuses) {
    openAnalyticGrid({1000, 925, 850, 700, 500, 300});
    struct Case {
        const char* text;
        int32_t status;
        const char* message;
    } cases[] = {
        {"SKEW X 12 Y 12", 0, ""},  // last column and row: inside
        {"SKEW X 13 Y 12", 1, " ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----  "},
        {"SKEW X 12 Y 13", 1, " ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----  "},
        {"SKEW LAT 95.00N LON 10.00W", 1, " ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----  "},
        {"SKEW STIDZZZZ", 2, " ---- STATION NOT FOUND - TRY AGAIN  ----  "},
        {"SKEW STID99999", 3, "UNABLE TO LOCATE STATION ID 99999"},
        {"SKEW X 45", 3, "MISSING PROPER Y GRID POINT"},
        {"SKEW", 3, "SKEW - NO LOCATION INFORMATION ENTERED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = argument(c.text);
        int32_t status = 0;
        SoundingCommandStore store;
        store.profile.N = 77;
        const bool built = soundings::buildSoundingProfile(store, text, "SKEW", "SKEW", status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(built, c.status == 0);
        if (c.status != 0) {
            EXPECT_EQ(text, c.message);
            EXPECT_EQ(store.profile.N, 0);  // no stale level count
        } else {
            EXPECT_EQ(store.profile.N, 6);
        }
    }
}

TEST(SoundingCommand, OutsidePlanView) {
    openAnalyticGrid({1000, 925, 850, 700, 500, 300});
    mapsState().sectionAndDisplayState.DisplayModeChar = 'X';
    std::string text = argument("STUV X 5 Y 5");
    int32_t status = 0;
    SoundingCommandStore store;
    store.profile.N = 6;
    EXPECT_FALSE(soundings::buildSoundingProfile(store, text, "SKEW", "STUV", status));
    EXPECT_EQ(status, 3);
    EXPECT_EQ(text, "STUV - RETURN TO PLAN VIEW FIRST");
    EXPECT_EQ(store.profile.N, 0);
}

TEST(SoundingCommand, LevelCountOfTheLevelList) {
    struct Case {
        std::vector<int> levels;
        bool built;
    } cases[] = {{{1000, 850, 700, 500}, false}, {{1000, 850, 700, 500, 300}, true}};  // and " SFC"
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels.size());
        openAnalyticGrid(c.levels, "LEV" + std::to_string(c.levels.size()) + ".QAV");
        std::string text = argument("HODO X 5 Y 5");
        int32_t status = 0;
        SoundingCommandStore store;
        EXPECT_EQ(soundings::buildSoundingProfile(store, text, "HODO", "HODO", status), c.built);
        if (!c.built) {
            EXPECT_EQ(status, 3);
            EXPECT_EQ(text, "NOT ENOUGH LEVELS TO PLOT DISPLAY");
        } else {
            EXPECT_EQ(store.profile.N, 5);
        }
    }
}

// A station of the table on the model path: its position's column and row,
// and its texts.
TEST(SoundingCommand, StationOnTheModelPath) {
    openAnalyticGrid({1000, 925, 850, 700, 500, 300});
    std::string text = argument("SKEW STIDKOKC");
    int32_t status = 0;
    SoundingCommandStore store;
    // KOKC lies at 35.38 N: far north of this southern grid.
    EXPECT_FALSE(soundings::buildSoundingProfile(store, text, "SKEW", "SKEW", status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(store.point.stationId, "KOKC ");
    EXPECT_NEAR(store.point.latitude, 35.38f, 1e-4f);
    EXPECT_NEAR(store.point.longitude, 97.60f, 1e-4f);
}

// With observed profiles chosen, a station is read from the observation file
// of the open grid file, and its panel says so.
TEST(SoundingCommand, StationFromTheObservationFile) {
    openAnalyticGrid({1000, 925, 850, 700, 500, 300});
    griddataState().flags.ProfileSourceMode = 2;
    std::filesystem::create_directories(test::scratchDir() / "OBS");
    std::filesystem::copy_file(ounFile(), test::scratchDir() / "OBS" / "SND.DAT");
    std::string text = argument("SKEW STID72357");
    int32_t status = 0;
    SoundingCommandStore store;
    ASSERT_TRUE(soundings::buildSoundingProfile(store, text, "SKEW", "SKEW", status));
    EXPECT_EQ(store.profile.N, 12);
    EXPECT_EQ(store.point.stationKnown, 1);
    EXPECT_EQ(store.point.stationId, "KOUN ");
    EXPECT_EQ(store.point.GRDX, "N/A  ");
    // A position still comes from the model grids.
    text = argument("SKEW X 5 Y 5");
    ASSERT_TRUE(soundings::buildSoundingProfile(store, text, "SKEW", "SKEW", status));
    EXPECT_EQ(store.profile.N, 6);
    EXPECT_EQ(store.point.GRDX, "    5");
    EXPECT_EQ(store.point.stationId, "N/A  ");
}

// The observed path's diagnostic lines: the hodograph logs each section's
// line count (10, 5 and 4 in the KOUN report) and the built profile's level
// count (12, as the reading above gives); the tephigram a line per section
// line (counter, pressure, height) and a line per level (count, pressure,
// height, temperature, dew point). With the surface section the update is
// logged.
TEST(SoundingCommand, ObservedPathDiagnosticLines) {
    openAnalyticGrid({1000, 925, 850, 700, 500, 300});
    griddataState().flags.ProfileSourceMode = 3;
    std::filesystem::create_directories(test::scratchDir() / "OBS");
    std::filesystem::copy_file(ounFile(), test::scratchDir() / "OBS" / "SND.DAT");
    auto logSince = [](size_t from) { return core::logContents().substr(from); };
    auto has = [](const std::string& log, const std::string& line) {
        return log.find("\n" + line + "\n") != std::string::npos || log.rfind(line + "\n", 0) == 0;
    };

    size_t from = core::logContents().size();
    std::string text = argument("HODO STIDOUN");
    int32_t status = 0;
    SoundingCommandStore store;
    ASSERT_TRUE(soundings::buildSoundingProfile(store, text, "HODO", "HODO", status));
    std::string log = logSince(from);
    for (const char* line : {"HODOGRAPH: CSTID = KOUN ", "HODOGRAPH: INDXLAT = 0", "HODOGRAPH: INDXSTD = 1",
                             "HODOGRAPH: INDXGRD = 0", "HODOGRAPH: LOOKING FOR UPPER AIR DATA KOUN ",
                             "HODOGRAPH: TTAA LOOP = 10", "HODOGRAPH: TTBB LOOP = 5",
                             "HODOGRAPH: PPBB LOOP = 4", "HODOGRAPH: IFNLCNT 3 = 12",
                             "HODOGRAPH: GOT SURFACE STATION UPDATE!!", "HODOGRAPH: CALL STNIDINFO 2"})
        EXPECT_TRUE(has(log, line)) << line << "\n" << log;
    EXPECT_EQ(log.find("HODOGRAPH: FILE IS REGULAR GRIDDED FILE"), std::string::npos);

    from = core::logContents().size();
    text = argument("TEPH STIDOUN");
    ASSERT_TRUE(soundings::buildSoundingProfile(store, text, "TEPH", "TEPH", status));
    log = logSince(from);
    for (const char* line : {"TEPHIGRAM: TTAA LOOP = 1 965 357", "TEPHIGRAM: TTAA LOOP = 10 100 16500",
                             "TEPHIGRAM: TTBB LOOP = 2 900 -9999", "TEPHIGRAM: PPBB LOOP = 4 -9999 9000",
                             "TEPHIGRAM: IFNLCNT 3 = 12 968 357 24 18", "TEPHIGRAM: CALL STNIDINFO 3",
                             "TEPHIGRAM: GOT SURFACE STATION UPDATE!!"})
        EXPECT_TRUE(has(log, line)) << line << "\n" << log;
}

// A model profile writes its levels into the entries the section level list
// already holds, from the first on; the list keeps its count.
TEST(SoundingCommand, SectionLevelListKeepsItsCount) {
    openAnalyticGrid({1000, 925, 850, 700, 500, 300});
    struct Case {
        std::vector<Word> before, after;
    } cases[] = {
        {{Word("AAAA"), Word("BBBB")}, {Word("1000"), Word(" 925")}},
        {{}, {}},
        {std::vector<Word>(8, Word("CCCC")),
         {Word("1000"), Word(" 925"), Word(" 850"), Word(" 700"), Word(" 500"), Word(" 300"), Word("CCCC"),
          Word("CCCC")}},
    };
    for (const Case& c : cases) {
        griddataState().sectionLevelList.levels = c.before;
        std::string text = argument("SKEW X 5 Y 5");
        int32_t status = 0;
        SoundingCommandStore store;
        ASSERT_TRUE(soundings::buildSoundingProfile(store, text, "SKEW", "SKEW", status));
        EXPECT_EQ(griddataState().sectionLevelList.levels, c.after) << c.before.size();
    }
}

// A damaged report: a mandatory level of pressure 0, one of a negative
// pressure among the significant levels, and a mandatory level out of order.
// They are passed over with a log line naming the station and the level; the
// profile keeps decreasing pressures and its precipitable water is that of
// its own levels with their gap-filled dew points (q dp / g by trapezoids,
// Bolton's vapour pressure).
TEST(SoundingCommand, DamagedLevelsOfAnObservedReportArePassedOver) {
    openAnalyticGrid({1000, 925, 850, 700, 500, 300});
    griddataState().flags.ProfileSourceMode = 2;
    std::filesystem::create_directories(test::scratchDir() / "OBS");
    std::string text = test::readText(ounFile());
    auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("  32      500.00  5800.00", "  32        0.00  5800.00");
    replace("  32      100.00 16500.00", "  32      700.00 16500.00");
    replace("   4      900.00 -9999.00", "   4      -90.00 -9999.00");
    test::writeText("OBS/SND.DAT", text);
    const size_t from = core::logContents().size();
    std::string line = argument("SKEW STIDOUN");
    int32_t status = 0;
    SoundingCommandStore store;
    ASSERT_TRUE(soundings::buildSoundingProfile(store, line, "SKEW", "SKEW", status));
    const std::string log = core::logContents().substr(from);
    for (const char* said :
         {"SOUNDING KOUN 72357: TTAA LEVEL 0.00 HPA PASSED OVER - PRESSURE AT OR BELOW 0",
          "SOUNDING KOUN 72357: TTAA LEVEL 700.00 HPA PASSED OVER - OUT OF ORDER",
          "SOUNDING KOUN 72357: TTBB LEVEL -90.00 HPA PASSED OVER - PRESSURE AT OR BELOW 0"})
        EXPECT_NE(log.find(said), std::string::npos) << said << "\n" << log;
    const SoundingProfile& pr = store.profile;
    ASSERT_GE(pr.N, 5);
    EXPECT_GT(pr.P[size_t(pr.N - 1)], 0.0f);
    for (int k = 1; k < pr.N; ++k) EXPECT_LT(pr.P[size_t(k)], pr.P[size_t(k - 1)]) << k;

    SoundingIndexSet idx;
    ParcelResultSet parcel;
    SOUNDINGPARMS(pr.P.data(), pr.T.data(), pr.TDX.data(), pr.DIR.data(), pr.SPD.data(), pr.Z.data(), pr.N,
                  parcel, idx);
    double pw = 0.0;
    for (int k = 0; k + 1 < pr.N && pr.TDX[size_t(k + 1)] != kProfileMissing; ++k) {
        auto q = [&](int i) {
            const double tdc = pr.TDX[size_t(i)], e = 6.112 * std::exp(17.67 * tdc / (tdc + 243.5));
            const double w = 0.622 * e / (pr.P[size_t(i)] - e);
            return w / (1.0 + w);
        };
        pw += 0.5 * (q(k) + q(k + 1)) * (pr.P[size_t(k)] - pr.P[size_t(k + 1)]) * 1000.0 / 980.616;
    }
    ASSERT_GT(pw, 0.5);
    EXPECT_NEAR(idx.PWATER, pw, 0.03 * pw);
}

}  // namespace
}  // namespace kest

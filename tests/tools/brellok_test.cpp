// BRELLOK, the observation converter (outside/brellok): METAR and TEMP reports
// decoded against values worked out by hand from the code forms, the
// observation file read back by the program's own reader, the Barnes
// analysis on a field of known shape, and the program run on the bundled
// reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <array>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "analysis.h"
#include "app/download_menus.h"
#include "app/observation_conversion.h"
#include "common/dialog_fakes.h"
#include "common/program_run.h"
#include "common/test_support.h"
#include "conversion.h"
#include "maps/earth.h"
#include "messages/state.h"
#include "observation_writer.h"
#include "observations/observation_file.h"
#include "observations/station_lookup.h"
#include "platform/dialogs.h"
#include "platform/draw_surface.h"
#include "platform/process.h"
#include "reports.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;
using namespace kest::brellok;

constexpr float M = kMissing;
constexpr float kt = 0.514444f;

void expectValue(float want, float got, const std::string& what) {
    if (missing(want))
        EXPECT_TRUE(missing(got)) << what << ": " << got;
    else
        EXPECT_NEAR(got, want, 0.01f) << what;
}

// ---------------------------------------------------------------- METAR

TEST(BrellokMetar, DecodesEachGroupAsWorkedOutByHand) {
    struct Case {
        const char* text;
        float t, td, dir, speed, gust, vis, alt, slp, tendency, change, sky, ww;
        const char* note;  // a group named in the notes, or ""
    };
    const Case cases[] = {
        // Tenths group T01100103 overrides 11/10; 29.80 inHg = 1009.14 hPa; SLP092 = 1009.2;
        // 57006: falling (7), 0.6 hPa; BKN = 6 oktas; BR = ww 10; 3 mi = 4.83 km.
        {"METAR KOKC 151153Z 29010KT 3SM BR BKN012 11/10 A2980 RMK AO2 SLP092 T01100103 57006", 11.0f, 10.3f,
         290, 10 * kt, M, 4.828f, 1009.144f, 1009.2f, 7006, -0.6f, 6, 10, ""},
        // "M" for minus, a gust, no remarks: no sea-level pressure, no tendency.
        {"KMSP 151153Z 07026G35KT 10SM OVC025 M07/M07 A3026", -7, -7, 70, 26 * kt, 35 * kt, 16.093f,
         1024.722f, M, M, M, 8, M, ""},
        // Variable wind: no direction; the variation group is passed over.
        {"KPHX 151153Z VRB03KT 280V350 10SM FEW250 09/M01 A2993", 9, -1, M, 3 * kt, M, 16.093f, 1013.546f, M,
         M, M, 2, M, ""},
        // Calm; dew point group missing; SLP982 = 998.2 hPa; 52004: rising 0.4 hPa.
        {"KABQ 151153Z 00000KT 10SM CLR M01/ A2995 RMK SLP982 52004", -1, M, 0, 0, M, 16.093f, 1014.224f, 998.2f,
         2004, 0.4f, 0, M, ""},
        // 1 1/2 mi = 2.41 km; -SN (71) outranks BR (10); SLP012 = 1001.2; T10331044.
        {"KORD 151153Z 09020KT 1 1/2SM -SN BR OVC008 M03/M04 A3008 RMK SLP012 T10331044", -3.3f, -4.4f, 90,
         20 * kt, M, 2.414f, 1018.626f, 1001.2f, M, M, 8, 71, ""},
        // Metres a second, visibility in metres, QNH in hectopascals; freezing rain 66.
        {"CYWG 151200Z 05005MPS 9999 -FZRA OVC010 M15/M18 Q1031", -15, -18, 50, 5, M, 9.999f, 1031, M, M, M, 8,
         66, ""},
        // A corrupt temperature group is passed over and named; the rest stands.
        {"METAR KCOS 151154Z 34006KT 10SM FEW200 1X/M12 A3024 RMK AO2 SLP248", M, M, 340, 6 * kt, M, 16.093f,
         1024.045f, 1024.8f, M, M, 2, M, "1X/M12"},
        // Kilometres an hour; vertical visibility = sky obscured (9); heavy snow 75.
        {"SPECI ENGM 151220Z 36018KMH 0400 +SN VV002 M02/M03 Q0998", -2, -3, 360, 5.0f, M, 0.4f, 998, M, M, M, 9,
         75, ""},
    };
    for (const auto& c : cases) {
        const MetarResult r = decodeMetar(c.text);
        ASSERT_TRUE(r.ok) << c.text << ": " << r.reason;
        const SurfaceReport& s = r.report;
        expectValue(c.t, s.temperature, std::string(c.text) + " temperature");
        expectValue(c.td, s.dewPoint, std::string(c.text) + " dew point");
        expectValue(c.dir, s.windDirection, std::string(c.text) + " direction");
        expectValue(c.speed, s.windSpeed, std::string(c.text) + " speed");
        expectValue(c.gust, s.gust, std::string(c.text) + " gust");
        expectValue(c.vis, s.visibility, std::string(c.text) + " visibility");
        expectValue(c.alt, s.altimeter, std::string(c.text) + " altimeter");
        expectValue(c.slp, s.seaLevelPressure, std::string(c.text) + " sea-level pressure");
        expectValue(c.tendency, s.tendencyCode, std::string(c.text) + " tendency");
        expectValue(c.change, s.pressureChange, std::string(c.text) + " change");
        expectValue(c.sky, s.skyCover, std::string(c.text) + " sky");
        expectValue(c.ww, s.presentWeather, std::string(c.text) + " weather");
        bool named = std::string(c.note).empty() ? r.notes.empty() : false;
        for (const auto& n : r.notes) named = named || n.find(c.note) != std::string::npos;
        EXPECT_TRUE(named) << c.text;
    }
    const MetarResult a = decodeMetar("METAR KOKC 151153Z 29010KT 10SM CLR 11/10 A2980");
    EXPECT_EQ(a.report.station, "KOKC");
    EXPECT_EQ(a.report.day, 15);
    EXPECT_EQ(a.report.hour, 11);
    EXPECT_EQ(a.report.minute, 53);
    EXPECT_FALSE(a.report.special);
    EXPECT_TRUE(decodeMetar("SPECI KOKC 151153Z 29010KT 10SM CLR 11/10 A2980").report.special);
}

TEST(BrellokMetar, RefusesReportsWithoutStationTimeOrValues) {
    const std::pair<const char*, const char*> cases[] = {
        {"METAR KTOP 35008KT 10SM SCT060 02/M06 A3020", "NO DAY AND TIME GROUP"},
        {"METAR KTOP 153308Z 35008KT", "BAD DAY AND TIME GROUP"},
        {"KXYZ 151153Z 25006K RMK AO2", "NO OBSERVED VALUE"},
        {"DNAK 091555Z 0918/1024 14005 5000 HZ FEW011 BECMG 0922/1000 VRB03KT 6000 NSW", "A FORECAST (TAF)"},
        {"12345 151153Z 35008KT", "NO STATION IDENTIFIER"},
        {"", "NO STATION IDENTIFIER"},
    };
    for (const auto& [text, reason] : cases) {
        const MetarResult r = decodeMetar(text);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_EQ(r.reason.substr(0, std::string(reason).size()), reason) << text;
    }
}

TEST(BrellokMetar, SplitsBulletinsIntoReports) {
    const auto r = splitReports("# a comment = with an equals sign\nSAUS70 KWBC 151200\nMETAR KOKC 151153Z\n"
                                "  29010KT=\nKTUL 151153Z 27007KT=\n\n");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], "METAR KOKC 151153Z 29010KT");
    EXPECT_EQ(r[1], "KTUL 151153Z 27007KT");
}

// How the bulletin framing ends a report: ETX or "NNNN" close the last
// report of a bulletin whether it has its "=" or not; a new SOH before the
// "=" means the bulletin was cut off; a bulletin after ETX without a heading
// is named and its reports read.
TEST(BrellokMetar, BulletinFramingEndsReports) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> reports;  // text, why cut off
        int headings;
        const char* problem;
    };
    const Case cases[] = {
        {"\x01\r\r\n001\r\r\nSAUS70 KWBC 010000\r\r\nKOKC 010000Z 29010KT\r\r\n\x03",
         {{"KOKC 010000Z 29010KT", ""}}, 1, ""},
        {"\x01\n12345\nSAUS70 KWBC 010000 CCA\nMETAR\nKOKC 010000Z=KTUL 010000Z\n\x01\n002\nSAUS70 KWBC 010000\n"
         "SPECI KDFW 010005Z=\nKAMA 010005Z=\nNNNN\n",
         {{"METAR KOKC 010000Z", ""},
          {"METAR KTUL 010000Z", "CUT OFF BY THE NEXT BULLETIN (NO \"=\")"},
          {"SPECI KDFW 010005Z", ""},
          {"KAMA 010005Z", ""}},
         2, ""},
        {"\x01\n001\nSAUS70 KWBC 010000\nKOKC 010000Z=\n\x03\nKTUL 010000Z 29010KT=\n",
         {{"KOKC 010000Z", ""}, {"KTUL 010000Z 29010KT", ""}}, 1, "BULLETIN AT LINE 6 HAS NO HEADING"},
    };
    for (const auto& c : cases) {
        const RawFile f = readBulletins(c.text);
        ASSERT_EQ(f.reports.size(), c.reports.size()) << c.text;
        for (size_t k = 0; k < c.reports.size(); ++k) {
            EXPECT_EQ(f.reports[k].text, c.reports[k].first) << c.text;
            EXPECT_EQ(f.reports[k].cutOff, c.reports[k].second) << c.text;
        }
        EXPECT_EQ(f.bulletins, c.headings) << c.text;
        if (*c.problem) {
            ASSERT_EQ(f.problems.size(), 1u) << c.text;
            EXPECT_NE(f.problems[0].find(c.problem), std::string::npos) << f.problems[0];
        } else {
            EXPECT_TRUE(f.problems.empty()) << c.text;
        }
    }
}

// Debian's METAR decoder "metar" (when installed; it is not a dependency of
// the program) on one report a station: it reads each from a file named
// after its station when METARURL points at their folder, and prints
// "Station : KOKC", then "Name : value" lines. Its values by station and
// name; false when it is not installed.
using DebianValues = std::map<std::string, std::map<std::string, std::string>>;
bool debianMetar(const std::map<std::string, std::string>& reports, DebianValues& theirs, std::string& output) {
    fs::path metar;
    if (const char* path = std::getenv("PATH")) {
        std::istringstream dirs(path);
        for (std::string d; std::getline(dirs, d, ':');)
            if (!d.empty() && fs::exists(fs::path(d) / "metar")) {
                metar = fs::path(d) / "metar";
                break;
            }
    }
    if (metar.empty()) return false;
    const fs::path folder = scratchDir() / "METAR";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Fifty stations a run: the output read back is bounded.
    std::vector<std::vector<std::string>> runs;
    for (const auto& [id, text] : reports) {
        std::ofstream(folder / (id + ".TXT")) << "2005/12/15 11:53\n" << text << "\n";
        if (runs.empty() || runs.back().size() > 50) runs.push_back({"-d"});
        runs.back().push_back(id);
    }
    setenv("METARURL", ("file://" + folder.string() + "/").c_str(), 1);
    output.clear();
    for (const auto& args : runs) {
        const auto run = platform::runProgram(metar.string(), args, scratchDir());
        EXPECT_TRUE(run.started);
        output += run.output;
    }
    unsetenv("METARURL");
    std::istringstream out(output);
    std::string station;
    for (std::string line; std::getline(out, line);) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || line.find("UTC") != std::string::npos) continue;
        std::string name = line.substr(0, colon), value = line.substr(colon + 1);
        name.erase(name.find_last_not_of(' ') + 1);
        value.erase(0, value.find_first_not_of(' '));
        if (name == "Station") station = value;
        if (!station.empty()) theirs[station][name] = value;
    }
    return true;
}

// Debian's decoder's values of every bundled report agree with ours.
TEST(BrellokMetar, AgreesWithDebiansMetarDecoder) {
    std::vector<std::string> ids;
    std::map<std::string, SurfaceReport> ours;
    std::map<std::string, std::string> reports;
    for (const auto& text :
         splitReports(readText(sourceDir() / "data/OBS/RAW/Surface/METAR_2005121512.TXT"))) {
        const MetarResult r = decodeMetar(text);
        if (!r.ok || !r.notes.empty() || ours.count(r.report.station)) continue;
        ours[r.report.station] = r.report;
        ids.push_back(r.report.station);
        reports[r.report.station] = text.substr(text.find(r.report.station));
    }
    ASSERT_GE(ids.size(), 50u);
    DebianValues theirs;
    std::string output;
    if (!debianMetar(reports, theirs, output)) GTEST_SKIP() << "metar is not installed";
    int compared = 0;
    for (const auto& id : ids) {
        ASSERT_TRUE(theirs.count(id)) << id << "\n" << output;
        auto& t = theirs[id];
        const SurfaceReport& s = ours[id];
        auto number = [&](const char* name) { return std::atof(t[name].c_str()); };
        EXPECT_EQ(std::atoi(t["Day"].c_str()), s.day) << id;
        if (!missing(s.temperature)) {
            EXPECT_NEAR(number("Temperature"), s.temperature, 0.5) << id;
        }
        if (!missing(s.dewPoint)) {
            EXPECT_NEAR(number("Dewpoint"), s.dewPoint, 0.5) << id;
        }
        if (!missing(s.windDirection) && s.windSpeed > 0.0f) {
            EXPECT_NEAR(number("Wind direction"), s.windDirection, 0.01) << id;
        }
        EXPECT_NEAR(number("Wind speed"), s.windSpeed / kt, 0.01) << id;
        if (!missing(s.gust)) {
            EXPECT_NEAR(number("Wind gust"), s.gust / kt, 0.01) << id;
        }
        const double pressure = number("Pressure") * (t["Pressure"].find("Hg") != std::string::npos ? 33.8639 : 1.0);
        EXPECT_NEAR(pressure, s.altimeter, 0.01) << id;
        if (t["Visibility"].find("SM") != std::string::npos && t["Visibility"].find('/') == std::string::npos) {
            EXPECT_NEAR(number("Visibility") * 1.609344, s.visibility, 0.01) << id;
        }
        ++compared;
    }
    EXPECT_EQ(compared, int(ids.size()));
}

// ---------------------------------------------------------------- TEMP

void expectLevel(const Level& want, const Level& got, const std::string& what) {
    EXPECT_EQ(got.flag, want.flag) << what;
    expectValue(want.pressure, got.pressure, what + " pressure");
    expectValue(want.height, got.height, what + " height");
    expectValue(want.temperature, got.temperature, what + " temperature");
    expectValue(want.dewPoint, got.dewPoint, what + " dew point");
    expectValue(want.direction, got.direction, what + " direction");
    expectValue(want.speed, got.speed, what + " speed");
}

TEST(BrellokTemp, PartAAsWorkedOutByHand) {
    // YY 65: day 15, knots; Id 1: winds to 100 hPa. 1000 hPa lies below the
    // 968 hPa surface and is left out. TTT tenths even = positive, odd =
    // negative; DD 00-50 tenths, 56-99 less 50. 26615: 265 degrees, 115 kt.
    const char* text =
        "TTAA 65121 72357 99968 11409 28510 00077 ///// ///// 92729 11830 26534 85428 06656 25048 70986 04762 "
        "24062 50552 25768 23072 40710 36770 22079 30904 49775 26615 25022 557// 22097 20164 567// ///// "
        "15346 557// 22058 10606 537// 22058 88225 567// 22097 77225 22109 31313 58708 81103";
    const TempResult r = decodeTemp(text);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.part.part, 'A');
    EXPECT_EQ(r.part.wmo, "72357");
    EXPECT_EQ(r.part.day, 15);
    EXPECT_EQ(r.part.hour, 12);
    const Level want[] = {
        {64, 968, M, 11.4f, 10.5f, 285, 10 * kt},     {32, 925, 729, 11.8f, 8.8f, 265, 34 * kt},
        {32, 850, 1428, 6.6f, 0.6f, 250, 48 * kt},    {32, 700, 2986, -4.7f, -16.7f, 240, 62 * kt},
        {32, 500, 5520, -25.7f, -43.7f, 230, 72 * kt}, {32, 400, 7100, -36.7f, -56.7f, 220, 79 * kt},
        {32, 300, 9040, -49.7f, -74.7f, 265, 115 * kt}, {32, 250, 10220, -55.7f, M, 220, 97 * kt},
        {32, 200, 11640, -56.7f, M, M, M},            {32, 150, 13460, -55.7f, M, 220, 58 * kt},
        {32, 100, 16060, -53.7f, M, 220, 58 * kt},    {16, 225, M, -56.7f, M, 220, 97 * kt},
    };
    ASSERT_EQ(r.part.levels.size(), std::size(want));
    for (size_t k = 0; k < std::size(want); ++k)
        expectLevel(want[k], r.part.levels[k], "level " + std::to_string(k));
}

TEST(BrellokTemp, PartBAndTheOddCases) {
    const TempResult b = decodeTemp(
        "TTBB 6512/ 72357 00968 11420 11928 13045 22800 04057 33640 10959 21212 00968 28510 11900 26534 "
        "31313 58708 81103");
    ASSERT_TRUE(b.ok) << b.reason;
    const Level want[] = {{64, 968, M, 11.4f, 9.4f, M, M}, {4, 928, M, 13.0f, 8.5f, M, M},
                          {4, 800, M, 4.0f, -3.0f, M, M},   {4, 640, M, -10.9f, -19.9f, M, M},
                          {2, 968, M, M, M, 285, 10 * kt},  {2, 900, M, M, M, 265, 34 * kt}};
    ASSERT_EQ(b.part.levels.size(), std::size(want));
    for (size_t k = 0; k < std::size(want); ++k)
        expectLevel(want[k], b.part.levels[k], "TTBB level " + std::to_string(k));

    // Winds in metres a second (YY 15), no winds above the surface (Id /),
    // a 1000 hPa height below sea level (500 + 20), 1015 hPa at the surface.
    const TempResult ms = decodeTemp("TTAA 1512/ 72201 99015 21462 12005 00520 21262 92650 18660");
    ASSERT_TRUE(ms.ok);
    ASSERT_EQ(ms.part.levels.size(), 3u);
    expectLevel({64, 1015, M, 21.4f, 9.4f, 120, 5}, ms.part.levels[0], "surface");
    expectLevel({32, 1000, -20, 21.2f, 9.2f, M, M}, ms.part.levels[1], "1000");
    expectLevel({32, 925, 650, 18.6f, 8.6f, M, M}, ms.part.levels[2], "925");

    // A corrupt group ends the report where it stands; what came before stays.
    const TempResult bad = decodeTemp("TTAA 6512/ 72201 99015 21462 12005 00123 2A4// 13010");
    ASSERT_TRUE(bad.ok);
    EXPECT_EQ(bad.part.levels.size(), 1u);
    ASSERT_EQ(bad.notes.size(), 1u);
    EXPECT_NE(bad.notes[0].find("2A4//"), std::string::npos);

    const std::pair<const char*, const char*> refused[] = {
        {"TTCC 65120 72357 70880 558// 27545", "PART C IS NOT USED"},
        {"TTAA 65121 7235X 99968 11409 28510", "NO STATION NUMBER"},
        {"TTAA 95121 72357 99968 11409 28510", "BAD DAY AND HOUR GROUP"},
        {"TTAA 65121 72357 99A68 11409 28510", "BAD SURFACE GROUP"},
        {"TTBB 6512/ 72357 11968 11420", "NO LEVEL DECODED"},
        {"SAUS70 KWBC 151200", "NOT A TEMP REPORT"},
    };
    for (const auto& [text, reason] : refused) {
        const TempResult r = decodeTemp(text);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_EQ(r.reason.substr(0, std::string(reason).size()), reason) << text;
    }
}

// ---------------------------------------------------------------- file

TEST(BrellokObservationFile, TheProgramsReaderReadsWhatIsWritten) {
    ObservationContents c;
    SurfaceLine s;
    s.identifier = "KOKC";
    s.wmo = "72353";
    for (size_t k = 0; k < 15; ++k) s.values[k] = float(k) * 1.5f - 3.25f;
    s.values[6] = M;
    c.surface.push_back(s);
    s.identifier = "OUN";
    s.wmo = "";
    c.surface.push_back(s);
    UpperAirBlock u;
    u.identifier = " OUN";
    u.wmo = "72357";
    u.latitude = 35.18f;
    u.longitude = -97.44f;
    u.elevation = 357.0f;
    u.ttaa = {{64, 968, 357, 11.4f, 10.5f, 285, 5.14f}, {32, 850, 1428, 6.6f, 0.6f, 250, 24.69f}};
    u.ttbb = {{4, 800, M, 4.0f, -3.0f, M, M}};
    c.upperAir.push_back(u);
    writeText("OBS/BRELLOK.DAT", observationText(c));

    observations::ObservationFile f;
    ASSERT_TRUE(f.open("OBS\\BRELLOK.DAT"));
    observations::SurfaceStation st;
    ASSERT_TRUE(f.nextSurfaceStation(st));
    EXPECT_EQ(st.identifier, "KOKC");
    EXPECT_EQ(st.wmo, "72353");
    for (size_t k = 0; k < 15; ++k) EXPECT_FLOAT_EQ(st.values[k], s.values[k]) << "value " << k + 1;
    ASSERT_TRUE(f.nextSurfaceStation(st));
    EXPECT_EQ(st.identifier, " OUN");
    EXPECT_FALSE(f.nextSurfaceStation(st));  // the end line
    f.rewind();
    ASSERT_TRUE(f.skipSurfaceSection());
    observations::UpperAirStation ua;
    ASSERT_TRUE(f.nextUpperAirStation(ua, true));
    EXPECT_EQ(ua.identifier, " OUN");
    EXPECT_EQ(ua.wmo, "72357");
    EXPECT_FLOAT_EQ(ua.latitude, 35.18f);
    EXPECT_FLOAT_EQ(ua.longitude, -97.44f);
    ASSERT_EQ(ua.ttaa.size(), 2u);
    EXPECT_EQ(ua.ttaa[1].flag, 32);
    EXPECT_FLOAT_EQ(ua.ttaa[1].pressure, 850.0f);
    EXPECT_FLOAT_EQ(ua.ttaa[1].height, 1428.0f);
    EXPECT_FLOAT_EQ(ua.ttaa[1].speed, 24.69f);
    EXPECT_FALSE(f.nextUpperAirStation(ua, true));

    // The converter reads an edited file of this layout back with the same
    // reader: an upper-air station with its TTAA alone too, and a line that
    // cannot be read is named.
    ObservationContents back;
    std::string why;
    ASSERT_TRUE(readObservationFile(scratchDir() / "OBS/BRELLOK.DAT", back, why)) << why;
    ASSERT_EQ(back.surface.size(), 2u);
    ASSERT_EQ(back.upperAir.size(), 1u);
    EXPECT_EQ(back.upperAir[0].ttaa.size(), 2u);
    std::string text = readText(scratchDir() / "OBS/BRELLOK.DAT");
    text = text.substr(0, text.find(" TTBB"));
    writeText("OBS/TTAA.DAT", text);
    ASSERT_TRUE(readObservationFile(scratchDir() / "OBS/TTAA.DAT", back, why)) << why;
    ASSERT_EQ(back.upperAir.size(), 1u);
    EXPECT_FLOAT_EQ(back.upperAir[0].ttaa[1].height, 1428.0f);
    writeText("OBS/BAD.DAT", " KOKC 72353    35.38\n");
    EXPECT_FALSE(readObservationFile(scratchDir() / "OBS/BAD.DAT", back, why));
    EXPECT_NE(why.find("LINE 1"), std::string::npos) << why;
}

// ---------------------------------------------------------------- analysis

TEST(BrellokAnalysis, APlaneComesBackWithinATenthOfAKelvin) {
    // Stations every 1.5 degrees over 28-50 N, 120-70 W; a plane of 1 K a
    // degree of latitude and 0.4 K a degree of longitude. At points at least
    // 4 degrees inside the network the analysis lies within 0.1 K of the
    // plane (the weights are symmetric there; only the sphere's curvature
    // and the station lattice's ends tilt them).
    auto plane = [](double lat, double lon) { return 280.0 - 1.0 * (lat - 40.0) + 0.4 * (lon + 95.0); };
    std::vector<Sample> s;
    for (double la = 28.0; la <= 50.0; la += 1.5)
        for (double lo = -120.0; lo <= -70.0; lo += 1.5) s.push_back({la, lo, plane(la, lo)});
    std::vector<double> lat, lon;
    for (double la = 33.0; la <= 45.0; la += 0.5)
        for (double lo = -114.0; lo <= -76.0; lo += 0.5) lat.push_back(la), lon.push_back(lo);
    const double kappa = barnesKappa(s);
    // The mean nearest-neighbour distance is 1.5 degrees of latitude
    // (166.8 km) or less: kappa0 = 5.052 (2 * dn / pi)^2.
    EXPECT_LT(kappa, 5.052 * std::pow(2.0 * 166.8 / 3.14159265358979, 2) * 1.001);
    EXPECT_GT(kappa, 5.052 * std::pow(2.0 * 100.0 / 3.14159265358979, 2));
    const auto a = barnesAnalysis(s, lat, lon, kappa);
    double worst = 0.0;
    for (size_t k = 0; k < a.size(); ++k) worst = std::max(worst, std::fabs(a[k] - plane(lat[k], lon[k])));
    EXPECT_LT(worst, 0.1);

    // Far from every station the analysis does not run away: it stays
    // within the observed range (258 to 302 K) widened by the corner
    // stations' first-pass residuals (well below 1 K).
    const auto far = barnesAnalysis(s, {-60.0, 10.0}, {100.0, -10.0}, kappa);
    for (float v : far) {
        EXPECT_GE(v, plane(50.0, -120.0) - 1.0);
        EXPECT_LE(v, plane(28.0, -70.0) + 1.0);
    }
}

// The influence radius changes no value: the two passes of Koch, DesJardins
// and Kocin summed over every station, written out here from the published
// formulas (weights exp(-(r^2 - rn^2) / kappa) relative to the nearest
// station, great-circle r), agree with the analysis within 1e-4 K at every
// point of a global 5-degree grid, near the stations and far from them.
TEST(BrellokAnalysis, TheInfluenceRadiusChangesNoValue) {
    std::vector<Sample> s;
    for (int k = 0; k < 600; ++k) {
        const double la = 25.0 + 30.0 * std::fmod(k * 0.6180339887, 1.0);
        const double lo = -125.0 + 60.0 * std::fmod(k * 0.7548776662, 1.0);
        s.push_back({la, lo, 280.0 + 0.7 * (la - 40.0) + 3.0 * std::sin(lo / 7.0)});
    }
    std::vector<double> lat, lon;
    for (double la = -90.0; la <= 90.0; la += 5.0)
        for (double lo = -180.0; lo < 180.0; lo += 5.0) lat.push_back(la), lon.push_back(lo);
    for (double la = 30.0; la <= 50.0; la += 0.5)
        for (double lo = -120.0; lo <= -70.0; lo += 0.5) lat.push_back(la), lon.push_back(lo);
    const double kappa = barnesKappa(s);
    auto pass = [&](const std::vector<double>& v, double la, double lo, double k) {
        std::vector<double> r2(s.size());
        double nearest = 1e300;
        for (size_t j = 0; j < s.size(); ++j) {
            const double d = maps::greatCircleKm(la, lo, s[j].lat, s[j].lon);
            r2[j] = d * d;
            nearest = std::min(nearest, r2[j]);
        }
        double sw = 0, swv = 0;
        for (size_t j = 0; j < s.size(); ++j) {
            const double w = std::exp(-(r2[j] - nearest) / k);
            sw += w;
            swv += w * v[j];
        }
        return swv / sw;
    };
    double mean = 0;
    for (const auto& x : s) mean += x.value;
    mean /= double(s.size());
    std::vector<double> dep(s.size()), residual(s.size());
    for (size_t j = 0; j < s.size(); ++j) dep[j] = s[j].value - mean;
    for (size_t j = 0; j < s.size(); ++j) residual[j] = s[j].value - (mean + pass(dep, s[j].lat, s[j].lon, kappa));
    const auto a = barnesAnalysis(s, lat, lon, kappa);
    double worst = 0.0;
    for (size_t p = 0; p < lat.size(); ++p) {
        const double whole = mean + pass(dep, lat[p], lon[p], kappa) + pass(residual, lat[p], lon[p], 0.3 * kappa);
        worst = std::max(worst, std::fabs(double(a[p]) - whole));
    }
    EXPECT_LT(worst, 1e-4);
}

TEST(BrellokAnalysis, GridsByNumberAndOctants) {
    AnalysisGrid g;
    std::string why;
    // Grid 211: 93 x 65 Lambert points from 12.19 N 133.459 W.
    ASSERT_TRUE(nwsGrid(211, g, why)) << why;
    EXPECT_EQ(g.nx, 93);
    EXPECT_EQ(g.ny, 65);
    EXPECT_EQ(g.gridNumber, 211);
    EXPECT_NEAR(g.lat[0], 12.19, 0.01);
    EXPECT_NEAR(g.lon[0], -133.459, 0.01);
    // Neighbouring points lie 81.27 km apart at the true latitude's scale
    // (at 25 N the map factor is 1).
    double best = 1e9;
    size_t at = 0;
    for (size_t k = 0; k < g.lat.size(); ++k)
        if (std::fabs(g.lat[k] - 25.0) < best && k % size_t(g.nx) + 1 < size_t(g.nx)) best = std::fabs(g.lat[k] - 25.0), at = k;
    EXPECT_NEAR(maps::greatCircleKm(g.lat[at], g.lon[at], g.lat[at + 1], g.lon[at + 1]), 81.27, 0.5);
    // Grid 3: one degree from the south pole.
    ASSERT_TRUE(nwsGrid(3, g, why));
    EXPECT_EQ(g.nx, 360);
    EXPECT_EQ(g.ny, 181);
    EXPECT_DOUBLE_EQ(g.lat[0], -90.0);
    EXPECT_DOUBLE_EQ(g.lat.back(), 90.0);
    EXPECT_DOUBLE_EQ(g.lon[1], 1.0);
    EXPECT_EQ(g.gds[6], -90000);
    EXPECT_FALSE(nwsGrid(5, g, why));  // polar stereographic
    EXPECT_NE(why.find("NEITHER"), std::string::npos);
    EXPECT_FALSE(nwsGrid(99, g, why));
    // WAFS: K and L north of the equator from 150 E; with O and P below.
    ASSERT_TRUE(wafsGrid("KL", g, why)) << why;
    EXPECT_EQ(g.nx, 145);
    EXPECT_EQ(g.ny, 73);
    EXPECT_DOUBLE_EQ(g.lat[0], 0.0);
    EXPECT_DOUBLE_EQ(g.lon[0], 150.0);
    EXPECT_DOUBLE_EQ(g.lat.back(), 90.0);
    ASSERT_TRUE(wafsGrid("OPKL", g, why));
    EXPECT_EQ(g.ny, 145);
    EXPECT_DOUBLE_EQ(g.lat[0], -90.0);
    for (const char* bad : {"LK", "KP", "OL", "IK", "OPK"}) EXPECT_FALSE(wafsGrid(bad, g, why)) << bad;
}

// ---------------------------------------------------------------- the program

class BrellokRun : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* f : {"DATA/STNID.DAT", "USER/KESTCFG.DAT", "OBS/RAW/Surface/METAR_2005121512.TXT",
                              "OBS/RAW/Upper/TEMP_2005121512.TXT"}) {
            fs::create_directories((scratchDir() / f).parent_path());
            fs::copy_file(sourceDir() / "data" / f, scratchDir() / f, fs::copy_options::overwrite_existing);
        }
    }
    int run(const std::vector<std::string>& args) {
        log.clear();
        return convertObservations(scratchDir(), args, [&](const std::string& l) { log += l + "\n"; });
    }
    bool logHas(const std::string& s) const { return log.find(s) != std::string::npos; }
    std::string log;
};

TEST_F(BrellokRun, ConvertsTheBundledReportsAndNamesEveryBadOne) {
    ASSERT_EQ(run({"D15", "S12", "U12", "N211"}), 0) << log;
    const fs::path qav = scratchDir() / "DEC1505S12.QAV", dat = scratchDir() / "OBS/DEC1505S12.DAT";
    ASSERT_TRUE(fs::exists(qav)) << log;
    ASSERT_TRUE(fs::exists(dat)) << log;
    for (const char* bad : {"KZZZ: NOT DECODED, STATION NOT IN DATA\\STNID.DAT",
                            "KTOP: NOT DECODED, NO DAY AND TIME GROUP", "KCOS: GROUP 1X/M12 NOT DECODED",
                            "KOKC: 151053Z IS NOT OF DAY 15 HOUR 12, PASSED OVER",
                            "72357: NOT DECODED, PART C IS NOT USED", "72201: GROUP 2A4// NOT DECODED"})
        EXPECT_TRUE(logHas(bad)) << bad << "\n" << log;
    EXPECT_TRUE(logHas("71 SURFACE REPORTS IN METAR_2005121512.TXT: 67 WRITTEN, 4 PASSED OVER (1 NOT DECODED, "
                       "1 STATION NOT IN DATA\\STNID.DAT, 2 NOT OF THE HOUR)"))
        << log;
    // 27 parts A and 26 parts B written; the one part C named, not used.
    EXPECT_TRUE(logHas("54 UPPER-AIR REPORTS IN TEMP_2005121512.TXT: 53 WRITTEN FOR 27 STATIONS, 1 PASSED OVER "
                       "(1 PARTS NOT USED)"))
        << log;
    for (const char* field : {"TEMP SFC", "TEMP 850", "HGHT 850", "HGHT 500"})
        EXPECT_TRUE(logHas(std::string(field) + " ANALYSED")) << field;

    // The observation file as the program reads it: KOKC's report
    // "29010KT 3SM BR BKN012 11/10 A2980 RMK AO2 SLP092 T01100103 57006".
    observations::ObservationFile f;
    ASSERT_TRUE(f.open("OBS\\DEC1505S12.DAT"));
    observations::SurfaceStation st;
    ASSERT_TRUE(f.nextSurfaceStation(st));
    EXPECT_EQ(st.identifier, "KOKC");
    const float want[15] = {35.38f, -97.60f, M, 11.0f, 10.3f, 4.83f, 1009.14f, 92, 290, 5.14f, -0.6f, 7006, 6, M,
                            10};
    for (size_t k = 0; k < 15; ++k) expectValue(want[k], st.values[k], "KOKC value " + std::to_string(k + 1));
    int stations = 1;
    while (f.nextSurfaceStation(st)) ++stations;
    EXPECT_EQ(stations, 67);
    f.rewind();
    ASSERT_TRUE(f.skipSurfaceSection());
    observations::UpperAirStation ua;
    int soundings = 0;
    bool oun = false;
    while (f.nextUpperAirStation(ua, true)) {
        ++soundings;
        if (ua.wmo != "72357") continue;
        oun = true;
        EXPECT_EQ(ua.identifier, "KOUN");
        ASSERT_GE(ua.ttaa.size(), 10u);
        EXPECT_EQ(ua.ttaa[0].flag, 64);
        EXPECT_FLOAT_EQ(ua.ttaa[0].height, 345.0f);  // the station's elevation
        EXPECT_FLOAT_EQ(ua.ttaa[1].pressure, 925.0f);
    }
    EXPECT_EQ(soundings, 27);
    EXPECT_TRUE(oun);
}

TEST_F(BrellokRun, FailsWithoutReportsAndReplacesNothing) {
    writeText("DEC1505S12.QAV", "kept");
    writeText("OBS/DEC1505S12.DAT", "kept");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"D14", "S12", "N211"}, 1, "NO REPORT DECODED: NO FILE WRITTEN"},
        {{"D15", "S12", "N005"}, 1, "NEITHER A LATITUDE/LONGITUDE NOR A LAMBERT GRID"},
        {{"D15", "S12", "WLK"}, 1, "OCTANTS LK DO NOT MAKE ONE AREA"},
        {{"D15", "N211"}, 2, "NEITHER SURFACE (Shh) NOR UPPER-AIR (Uhh) HOUR GIVEN"},
        {{"D15", "S12"}, 2, "NO GRID"},
        {{"D15", "S1", "N211"}, 2, "UNREADABLE ARGUMENT S1"},
        {{"D15", "S12", "N211", "R"}, 1, "NO OBSERVATION FILE OF DAY 15 HOUR 12"},
    };
    fs::remove(scratchDir() / "OBS/DEC1505S12.DAT");
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.message;
        EXPECT_TRUE(logHas(c.message)) << log;
    }
    writeText("OBS/DEC1505S12.DAT", "kept");
    // Only the surface reports of another hour: nothing decodes.
    fs::rename(scratchDir() / "OBS/RAW/Surface/METAR_2005121512.TXT",
               scratchDir() / "OBS/RAW/Surface/METAR_2005121518.TXT");
    EXPECT_EQ(run({"D15", "S18", "N211"}), 1);
    EXPECT_TRUE(logHas("NO REPORT DECODED")) << log;
    EXPECT_EQ(readText(scratchDir() / "DEC1505S12.QAV"), "kept");
    EXPECT_EQ(readText(scratchDir() / "OBS/DEC1505S12.DAT"), "kept");
}

TEST_F(BrellokRun, ReanalysesTheEditedObservationFile) {
    ASSERT_EQ(run({"D15", "S12", "U12", "N211"}), 0) << log;
    // The user removes every upper-air station: the grid holds the surface
    // only, and the edited file stays as the user left it.
    std::string text = readText(scratchDir() / "OBS/DEC1505S12.DAT");
    text = text.substr(0, text.find(" FOUND"));
    writeText("OBS/DEC1505S12.DAT", text);
    // The reanalysis is asked for by name: it replaces the grid file of the
    // first conversion and its last line says so; once the user has renamed
    // that file, the reanalysis writes a new one.
    const std::string first = readText(scratchDir() / "DEC1505S12.QAV");
    ASSERT_EQ(run({"D15", "S12", "U12", "N211", "R"}), 0) << log;
    EXPECT_EQ(log.substr(log.rfind('\n', log.size() - 2) + 1),
              "REPLACED DEC1505S12.QAV WITH THE ANALYSIS OF THE EDITED OBS\\DEC1505S12.DAT\n")
        << log;
    EXPECT_NE(readText(scratchDir() / "DEC1505S12.QAV"), first);
    EXPECT_EQ(readText(scratchDir() / "OBS/DEC1505S12.DAT"), text);
    fs::rename(scratchDir() / "DEC1505S12.QAV", scratchDir() / "FIRST.QAV");
    ASSERT_EQ(run({"D15", "S12", "U12", "N211", "R"}), 0) << log;
    EXPECT_TRUE(logHas("REANALYSING DEC1505S12.DAT")) << log;
    EXPECT_TRUE(logHas("TEMP SFC ANALYSED FROM 66 OBSERVATIONS")) << log;
    EXPECT_TRUE(logHas("HGHT 500 NOT ANALYSED: 0 OBSERVATIONS")) << log;
    EXPECT_TRUE(logHas("WROTE " + (scratchDir() / "DEC1505S12.QAV").string())) << log;
    EXPECT_EQ(readText(scratchDir() / "OBS/DEC1505S12.DAT"), text);
}

// A grid file or an observation file that exists already (the user's, or
// the installation's demonstration files) is never replaced: nothing is
// written and the last line says which file is in the way.
TEST_F(BrellokRun, NeverReplacesAGridOrObservationFile) {
    struct Case {
        std::vector<const char*> existing;
        const char* said;
    };
    const Case cases[] = {
        {{"DEC1505S12.QAV"}, "DEC1505S12.QAV EXISTS ALREADY - DELETE OR RENAME IT: NO FILE WRITTEN"},
        {{"OBS/DEC1505S12.DAT"}, "OBS\\DEC1505S12.DAT EXISTS ALREADY - DELETE OR RENAME IT: NO FILE WRITTEN"},
        {{"DEC1505S12.QAV", "OBS/DEC1505S12.DAT"}, "DEC1505S12.QAV EXISTS ALREADY"},
    };
    for (const auto& c : cases) {
        fs::remove(scratchDir() / "DEC1505S12.QAV");
        fs::remove(scratchDir() / "OBS/DEC1505S12.DAT");
        for (const char* f : c.existing) writeText(f, "the user's own");
        EXPECT_EQ(run({"D15", "S12", "U12", "N211"}), 1) << c.said;
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.substr(log.rfind('\n', log.size() - 2) + 1).find(c.said), std::string::npos) << log;
        for (const char* f : {"DEC1505S12.QAV", "OBS/DEC1505S12.DAT"}) {
            const bool was = std::find_if(c.existing.begin(), c.existing.end(),
                                          [&](const char* e) { return std::string(e) == f; }) != c.existing.end();
            EXPECT_EQ(fs::exists(scratchDir() / f), was) << f << " " << c.said;
            if (was) {
                EXPECT_EQ(readText(scratchDir() / f), "the user's own") << f;
            }
        }
        EXPECT_FALSE(fs::exists(scratchDir() / "DEC1505S12.QAV.PART"));
    }
}

#ifdef KEST_BIN_DIR
// The user's path: File > Convert Observation Files with the bundled raw
// reports of 15 December 2005 12 UTC (day 15, surface and upper-air hour 12,
// WAFS octant L, typed in lower case) starts BIN/BRELLOK; the program then opens the grid file it
// wrote and plots the stations (STWX), the fronts (FRNT) and the sounding of
// Norman (SKEW STIDOUN).
platform::ProcessResult runKestovarn(const std::vector<std::string>& args) {
    return runProgramUnattended(args);
}

// ---------------------------------------------------------------- BRELLOK run as the menu starts it

// BIN/BRELLOK run in the installation folder on raw report files written
// here; what it says is read from BRELLOK.LOG, what it decoded from the
// observation file through the program's reader.
class BrellokProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* f : {"DATA/STNID.DAT", "USER/KESTCFG.DAT"}) installShipped(f);
    }
    // Runs BRELLOK; `log` is what this run added to BRELLOK.LOG.
    int run(const std::vector<std::string>& args) {
        const fs::path file = scratchDir() / "BRELLOK.LOG";
        const size_t before = readText(file).size();
        const auto r = platform::runProgram(std::string(KEST_BIN_DIR) + "/BRELLOK", args, scratchDir());
        const std::string all = readText(file);
        log = all.size() >= before ? all.substr(before) : all;
        EXPECT_TRUE(r.started);
        return r.exitCode;
    }
    bool logHas(const std::string& s) const { return log.find(s) != std::string::npos; }
    // The surface stations of an observation file in OBS\, by identifier.
    std::map<std::string, std::array<float, 15>> surface(const std::string& name) {
        std::map<std::string, std::array<float, 15>> out;
        observations::ObservationFile f;
        if (!f.open("OBS\\" + name)) return out;
        observations::SurfaceStation st;
        while (f.nextSurfaceStation(st)) out[st.identifier] = st.values;
        return out;
    }
    std::string log;
};

// A METAR with temperature t (hand-picked so that each report can be told
// apart in the observation file).
std::string metar(const std::string& id, const std::string& time, int t, const std::string& weather = "") {
    return id + " " + time + " 29010KT 10SM " + (weather.empty() ? "" : weather + " ") + "OVC020 " +
           (t < 0 ? "M" : "") + (std::abs(t) < 10 ? "0" : "") + std::to_string(std::abs(t)) + "/M10 A2992";
}

// WMO bulletins as they arrive on the circuit: SOH, the sequence number,
// the abbreviated heading (with and without a correction indicator), the
// line "METAR" or "SPECI", reports each ended by "=", ETX or "NNNN", and
// CR CR LF line ends; one bulletin's heading is garbled.
TEST_F(BrellokProgram, FramedBulletinsLoseNoReport) {
    const std::string e = "\r\r\n";
    std::string text;
    text += "\x01" + e + "001" + e + "SAUS70 KWBC 150000" + e + "METAR" + e;    // lines 1-4
    text += metar("KOKC", "142353Z", 1) + "=" + e;                            // 5
    text += metar("KTUL", "142353Z", 2) + "=" + e;                            // 6
    text += metar("KDFW", "142353Z", 3) + "=" + e;                            // 7
    text += "\x03\x01" + e + "002" + e + "SAUS70 KWBC 150000 RRA" + e + "METAR" + e;  // 8-11
    text += metar("KAMA", "142353Z", 4) + "=" + e + metar("KDDC", "142353Z", 5) + "=" + e;  // 12-13
    text += "\x03\x01" + e + "003" + e + "SAUS7 KWBC" + e + "METAR" + e;      // 14-17: 16 unreadable
    text += metar("KMCI", "142353Z", 6) + "=" + e;                            // 18
    text += "\x03" + e + "SAUS44 KWBC 150000" + e + "SPECI" + e;              // 19-21
    text += metar("KICT", "150010Z", 7) + "= " + e;                           // 22
    // One report over two lines.
    const std::string stl = metar("KSTL", "150011Z", 8);
    text += stl.substr(0, 20) + e + "      " + stl.substr(20) + "=" + e + "NNNN" + e;
    writeText("OBS/RAW/Surface/METAR_2025011500.TXT", text);

    // The upper air in the same framing: each station's part A in one
    // bulletin, its part B in the corrected one.
    const std::string oun_a =
        "TTAA 65001 72357 99968 11409 28510 00077 ///// ///// 92729 11830" + e +
        "26534 85428 06656 25048 70986 04762 24062 50552 25768 23072 40710" + e +
        "36770 22079 30904 49775 22097 25022 557// 22097 20164 567// 22097" + e +
        "15346 557// 22058 10606 537// 22058 88225 567// 22097 77225 22109" + e + "31313 58708 81103=" + e;
    const std::string shv_a =
        "TTAA 65001 72248 99988 14816 26509 00093 ///// ///// 92750 14230" + e +
        "25033 85455 09256 24046 70027 02362 23060 50558 24368 22570 40717=" + e;
    const std::string oun_b = "TTBB 6500/ 72357 00968 11409 11928 13045 22800 04057 33640 10959" + e +
                              "44470 28362 55225 567// 21212 00968 28510 11900 26534=" + e;
    const std::string shv_b = "TTBB 6500/ 72248 00988 14816 11948 16445 22800 06457=" + e;
    writeText("OBS/RAW/Upper/TEMP_2025011500.TXT", "\x01" + e + "001" + e + "USUS70 KWBC 150000" + e + oun_a +
                                                      shv_a + "\x03\x01" + e + "002" + e +
                                                      "USUS70 KWBC 150000 RRA" + e + oun_b + shv_b + "\x03" + e);

    ASSERT_EQ(run({"D15", "S00", "U00", "N211"}), 0) << log;
    EXPECT_TRUE(logHas("METAR_2025011500.TXT: BULLETIN AT LINE 16: HEADING \"SAUS7 KWBC\" CANNOT BE READ")) << log;
    EXPECT_TRUE(logHas("8 SURFACE REPORTS IN METAR_2025011500.TXT: 8 WRITTEN, 0 PASSED OVER; 3 BULLETIN HEADINGS READ"))
        << log;
    EXPECT_TRUE(logHas("4 UPPER-AIR REPORTS IN TEMP_2025011500.TXT: 4 WRITTEN FOR 2 STATIONS, 0 PASSED OVER; "
                       "2 BULLETIN HEADINGS READ"))
        << log;
    const auto st = surface("JAN1525S00.DAT");
    int t = 0;
    for (const char* id : {"KOKC", "KTUL", "KDFW", "KAMA", "KDDC", "KMCI", "KICT", "KSTL"}) {
        ++t;
        ASSERT_TRUE(st.count(id)) << id << "\n" << log;
        EXPECT_FLOAT_EQ(st.at(id)[3], float(t)) << id;
    }
    EXPECT_EQ(st.size(), 8u);
    // Norman's part A: surface at 968 hPa, then 925 hPa.
    observations::ObservationFile f;
    ASSERT_TRUE(f.open("OBS\\JAN1525S00.DAT"));
    ASSERT_TRUE(f.skipSurfaceSection());
    observations::UpperAirStation ua;
    std::set<std::string> soundings;
    while (f.nextUpperAirStation(ua, true)) {
        soundings.insert(ua.wmo);
        if (ua.wmo != "72357") continue;
        ASSERT_GE(ua.ttaa.size(), 3u);
        EXPECT_FLOAT_EQ(ua.ttaa[0].pressure, 968.0f);
        EXPECT_FLOAT_EQ(ua.ttaa[1].pressure, 925.0f);
    }
    EXPECT_EQ(soundings, (std::set<std::string>{"72248", "72357"}));
}

// A report is of the hour when it lies within 30 minutes of it, both ends
// included. On day 1 a report stamped with the day before is of the
// evening of the last day of the month before, the month being the file's:
// 29 days in February 2024, 28 in 2025, 30 in April, 31 in December.
TEST_F(BrellokProgram, ReportsOfTheHourAndTheDayBefore) {
    struct Case {
        const char* station;
        const char* stamp;
        bool kept;
    };
    struct File {
        const char* name;
        std::vector<std::string> args;
        const char* written;
        std::vector<Case> cases;
    };
    const File files[] = {
        {"METAR_2025011500.TXT", {"D15", "S00", "N211"}, "JAN1525S00.DAT",
         {{"KOKC", "142330Z", true}, {"KTUL", "150030Z", true}, {"KDFW", "150031Z", false},
          {"KAMA", "142329Z", false}, {"KDDC", "150000Z", true}}},
        {"METAR_2024030100.TXT", {"D01", "S00", "N211"}, "MAR0124S00.DAT",
         {{"KOKC", "292354Z", true}, {"KTUL", "282354Z", false}, {"KDFW", "302351Z", false},
          {"KAMA", "312350Z", false}, {"KDDC", "010030Z", true}}},
        {"METAR_2025030100.TXT", {"D01", "S00", "N211"}, "MAR0125S00.DAT",
         {{"KOKC", "282354Z", true}, {"KTUL", "292354Z", false}, {"KDFW", "302351Z", false}}},
        {"METAR_2025050100.TXT", {"D01", "S00", "N211"}, "MAY0125S00.DAT",
         {{"KOKC", "302335Z", true}, {"KTUL", "312350Z", false}}},
        {"METAR_2026010100.TXT", {"D01", "S00", "N211"}, "JAN0126S00.DAT",
         {{"KOKC", "312350Z", true}, {"KTUL", "302350Z", false}}},
    };
    for (const auto& f : files) {
        // Three reports of the very hour besides, to make the grid.
        std::string text;
        for (const char* id : {"KLIT", "KSHV", "KSTL"}) text += metar(id, f.args[0].substr(1) + "0000Z", 10) + "=\n";
        for (const auto& c : f.cases) text += metar(c.station, c.stamp, 10) + "=\n";
        writeText(std::string("OBS/RAW/Surface/") + f.name, text);
        ASSERT_EQ(run(f.args), 0) << f.name << "\n" << log;
        const auto st = surface(f.written);
        for (const auto& c : f.cases) {
            EXPECT_EQ(st.count(c.station) == 1, c.kept) << f.name << " " << c.stamp << "\n" << log;
            if (!c.kept) {
                EXPECT_TRUE(logHas(std::string(c.station) + ": " + c.stamp + " IS NOT OF DAY " +
                                   f.args[0].substr(1) + " HOUR 00, PASSED OVER"))
                    << c.stamp << "\n" << log;
            }
        }
    }
}

// A report that the end of its file cuts off (no "=") is named in the log
// with its station, surface and upper air alike.
TEST_F(BrellokProgram, AReportCutOffByTheEndOfItsFileIsNamed) {
    writeText("OBS/RAW/Surface/METAR_2025011500.TXT",
              metar("KOKC", "150000Z", 1) + "=\n" + metar("KTUL", "150000Z", 2) + "=\n" +
                  metar("KDFW", "150000Z", 3) + "=\nKAMA 150000Z 29010KT 10SM OVC0");
    writeText("OBS/RAW/Upper/TEMP_2025011500.TXT",
              "TTAA 65001 72248 99988 14816 26509 00093 ///// ///// 92750 14230\n"
              "25033 85455 09256 24046 70027 02362 23060 50558 24368 22570 40717=\n"
              "TTAA 65001 72357 99968 11409 28510 00077 ///// ///// 92729 11830\n");
    ASSERT_EQ(run({"D15", "S00", "U00", "N211"}), 0) << log;
    EXPECT_TRUE(logHas("KAMA: NOT DECODED, CUT OFF BY THE END OF THE FILE (NO \"=\"): KAMA 150000Z")) << log;
    EXPECT_TRUE(logHas("4 SURFACE REPORTS IN METAR_2025011500.TXT: 3 WRITTEN, 1 PASSED OVER (1 NOT DECODED)")) << log;
    EXPECT_TRUE(logHas("72357: NOT DECODED, CUT OFF BY THE END OF THE FILE (NO \"=\"): TTAA 65001 72357")) << log;
    EXPECT_TRUE(logHas("2 UPPER-AIR REPORTS IN TEMP_2025011500.TXT: 1 WRITTEN FOR 1 STATIONS, 1 PASSED OVER "
                       "(1 NOT DECODED)"))
        << log;
    EXPECT_EQ(surface("JAN1525S00.DAT").count("KAMA"), 0u);
}

// A file that is not text (NUL, ESC, bell, bytes that are no UTF-8) leaves
// a log of text: each such byte written as a blank (SOH and ETX frame
// bulletins and are not part of a report); and the log stays
// bounded, its older part moved to BRELLOK.LOG.OLD.
TEST_F(BrellokProgram, TheLogStaysTextAndBounded) {
    std::string binary = metar("KOKC", "150000Z", 1) + "=\n" + metar("KDFW", "150000Z", 2) + "=\n" +
                         metar("KAMA", "150000Z", 3) + "=\n";
    binary += std::string("KTUL\x00\x1b[31m\x07", 11) + " 150000Z\xff\xfe=\n";
    for (int k = 0; k < 256; ++k) binary += char(k);
    binary += "=\n";
    writeText("OBS/RAW/Surface/METAR_2025011500.TXT", binary);
    // An earlier log of 1.5 MB.
    std::string earlier;
    while (earlier.size() < 1500000) earlier += "AN EARLIER RUN'S LINE\n";
    writeText("BRELLOK.LOG", earlier);

    ASSERT_EQ(run({"D15", "S00", "N211"}), 0) << log;
    const std::string now = readText(scratchDir() / "BRELLOK.LOG");
    const std::string old = readText(scratchDir() / "BRELLOK.LOG.OLD");
    EXPECT_EQ(old, earlier);
    EXPECT_EQ(now.find("AN EARLIER RUN"), std::string::npos);
    EXPECT_NE(now.find("ARGUMENTS D15 S00 N211"), std::string::npos) << now;
    EXPECT_NE(now.find("WROTE "), std::string::npos) << now;
    // Each byte outside printable ASCII parts the groups as a blank: NUL,
    // ESC, BEL, 0xFF, 0xFE.
    EXPECT_NE(now.find("KTUL [31m 150000Z"), std::string::npos) << now;
    EXPECT_NE(now.find(" !\"#$%&"), std::string::npos) << now;
    EXPECT_NE(now.find("|}~"), std::string::npos) << now;
    for (unsigned char c : now) {
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << int(c);
        if (!(c == '\n' || (c >= 0x20 && c < 0x7f))) break;
    }
    // An argument of bytes that are not ASCII (a UTF-8 letter, a bell) is
    // written with a blank for each byte.
    EXPECT_EQ(run({"D15", "S00", "N211", "X\xc3\xa9\x07Y"}), 2);
    EXPECT_TRUE(logHas("UNREADABLE ARGUMENT X   Y\n")) << log;
    for (unsigned char c : log) {
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << int(c);
        if (!(c == '\n' || (c >= 0x20 && c < 0x7f))) break;
    }
    // A run that says more than 1 MiB (4000 refused reports of 300
    // characters): the log and its older part each stay within 1 MiB, and
    // the run's last lines are in the log.
    std::string refused = metar("KOKC", "150600Z", 1) + "=\n" + metar("KDFW", "150600Z", 2) + "=\n" +
                          metar("KAMA", "150600Z", 3) + "=\n";
    for (int k = 0; k < 4000; ++k) refused += "KOKC " + std::string(295, 'X') + "=\n";
    writeText("OBS/RAW/Surface/METAR_2025011506.TXT", refused);
    for (int k = 0; k < 2; ++k) {
        // The files of the run before are moved out of the way: a converter
        // never replaces them.
        fs::remove(scratchDir() / "JAN1525S06.QAV");
        fs::remove(scratchDir() / "OBS" / "JAN1525S06.DAT");
        ASSERT_EQ(run({"D15", "S06", "N211"}), 0) << readText(scratchDir() / "BRELLOK.LOG").substr(0, 2000);
        EXPECT_LE(fs::file_size(scratchDir() / "BRELLOK.LOG"), 1u << 20);
        EXPECT_LE(fs::file_size(scratchDir() / "BRELLOK.LOG.OLD"), 1u << 20);
        const std::string last = readText(scratchDir() / "BRELLOK.LOG");
        EXPECT_NE(last.find("4003 SURFACE REPORTS IN METAR_2025011506.TXT: 3 WRITTEN, 4000 PASSED OVER (4000 NOT DECODED)"),
                  std::string::npos);
        EXPECT_NE(last.find("WROTE " + (scratchDir() / "JAN1525S06.QAV").string()), std::string::npos);
    }
}

// Present weather by WMO code table 4677: heavy rain showers are 81
// ("moderate or heavy"; 82 is "violent"), light 80; shallow fog 12 (more
// or less continuous), fog patches 11; drizzle and rain 58/59; hail
// showers 89/90, small hail or snow pellet showers 87/88; unknown
// precipitation (UP) has no entry and gives no code.
TEST_F(BrellokProgram, PresentWeatherFollowsCodeTable4677) {
    const std::pair<const char*, float> cases[] = {
        {"+SHRA", 81}, {"SHRA", 81}, {"-SHRA", 80}, {"MIFG", 12}, {"BCFG", 11}, {"-DZRA", 58},
        {"+SHGR", 90}, {"SHGS", 88}, {"UP", M},     {"-SN", 71},  {"FG", 45},   {"+TSRA", 97},
    };
    const char* ids[] = {"KOKC", "KTUL", "KDFW", "KAMA", "KDDC", "KICT",
                         "KMCI", "KSTL", "KLIT", "KSHV", "KABQ", "KDEN"};
    std::string text;
    for (size_t k = 0; k < std::size(cases); ++k) text += metar(ids[k], "150000Z", 5, cases[k].first) + "=\n";
    writeText("OBS/RAW/Surface/METAR_2025011500.TXT", text);
    ASSERT_EQ(run({"D15", "S00", "N211"}), 0) << log;
    EXPECT_EQ(log.find("NOT DECODED"), std::string::npos) << log;
    const auto st = surface("JAN1525S00.DAT");
    for (size_t k = 0; k < std::size(cases); ++k) {
        ASSERT_TRUE(st.count(ids[k])) << ids[k];
        expectValue(cases[k].second, st.at(ids[k])[14], cases[k].first);
    }
}

// The trend at the end of a report (BECMG, TEMPO, NOSIG, with FM/TL/AT
// times) forecasts the next two hours: the station's values are those of
// the body, worked out by hand (7 SM = 11.27 km, 6 kt = 3.09 m/s), and the
// remarks after a trend are still read.
TEST_F(BrellokProgram, TrendGroupsAreForecastsNotObservations) {
    struct Case {
        const char* report;
        float t, vis, slpCode, dir, speed, sky, ww;
    };
    const Case cases[] = {
        // 7 SM = 11.27 km; -SHRA 80; 8 kt = 4.12 m/s; SLP132 after the trend.
        {"KMSY 150000Z 18008KT 7SM -SHRA BKN025 22/19 A2992 TEMPO 2SM +SHRA RMK AO2 SLP132", 22, 11.27f, 132, 180,
         4.12f, 6, 80},
        // 6 kt = 3.09 m/s, not the 250 degrees and 15 kt that are to come.
        {"KLIT 150000Z 19006KT 10SM FEW050 15/08 A3001 BECMG 25015KT", 15, 16.09f, M, 190, 3.09f, 2, M},
        // 10 kt = 5.14 m/s; 9999 m; scattered 4 oktas; no weather.
        {"LFPG 150000Z 20010KT 9999 SCT040 10/05 Q1012 BECMG FM0100 TL0200 27020G35KT 4000 RA BKN010", 10, 10.0f,
         M, 200, 5.14f, 4, M},
        // 4 kt = 2.06 m/s; 3000 m of mist (10), not the fog to come (45).
        {"EDDF 150020Z 05004KT 3000 BR OVC004 M02/M03 Q1030 TEMPO AT0045 0800 FG", -2, 3.0f, M, 50, 2.06f, 8,
         10},
        // 12 kt = 6.17 m/s.
        {"EGLL 142350Z 24012KT 9999 FEW030 09/04 Q1015 NOSIG", 9, 10.0f, M, 240, 6.17f, 2, M},
    };
    std::string text;
    for (const auto& c : cases) text += std::string(c.report) + "=\n";
    writeText("OBS/RAW/Surface/METAR_2025011500.TXT", text);
    ASSERT_EQ(run({"D15", "S00", "N211"}), 0) << log;
    EXPECT_EQ(log.find("NOT DECODED"), std::string::npos) << log;
    const auto st = surface("JAN1525S00.DAT");
    for (const auto& c : cases) {
        const std::string id = std::string(c.report).substr(0, 4);
        ASSERT_TRUE(st.count(id)) << id << "\n" << log;
        const auto& v = st.at(id);
        expectValue(c.t, v[3], id + " temperature");
        EXPECT_NEAR(v[5], c.vis, 0.01f) << id << " visibility";
        expectValue(c.slpCode, v[7], id + " sea-level pressure");
        expectValue(c.dir, v[8], id + " wind direction");
        EXPECT_NEAR(v[9], c.speed, 0.01f) << id << " wind speed";
        expectValue(c.sky, v[12], id + " sky cover");
        expectValue(c.ww, v[14], id + " present weather");
    }
}

// Bulletins off a teleprinter circuit are framed by the line "ZCZC" with
// the channel's sequence number and the line "NNNN"; others begin with
// their sequence number where the start-of-message byte is missing. Every
// report of every bulletin is read, the first ones too.
TEST_F(BrellokProgram, TeleprinterFramingLosesNoReport) {
    const std::string e = "\r\r\n";
    const std::string shv = "TTAA 65001 72248 99988 14816 26509 00093 ///// ///// 92750 14230" + e +
                            "25033 85455 09256 24046 70027 02362 23060 50558 24368 22570 40717=" + e;
    const std::string oun = "TTAA 65001 72357 99968 11409 28510 00077 ///// ///// 92729 11830" + e +
                            "26534 85428 06656 25048 70986 04762 24062 50552 25768 23072 40710=" + e;
    struct Case {
        const char* framing;
        std::string surface, upper;
    };
    const Case cases[] = {
        {"ZCZC and NNNN",
         "ZCZC 123" + e + "SAUS70 KWBC 150000" + e + "METAR" + e + metar("KOKC", "142353Z", 1) + "=" + e +
             metar("KTUL", "142353Z", 2) + "=" + e + e + e + "NNNN" + e + "ZCZC 124" + e +
             "SAUS70 KWBC 150000 RRA" + e + "METAR" + e + metar("KDFW", "142353Z", 3) + "=" + e + "NNNN" + e,
         "ZCZC 125" + e + "USUS70 KWBC 150000" + e + shv + "NNNN" + e + "ZCZC 126" + e + "USUS70 KWBC 150000 RRA" +
             e + oun + "NNNN" + e},
        {"a sequence number and no start-of-message byte",
         "001" + e + "SAUS70 KWBC 150000" + e + "METAR" + e + metar("KOKC", "142353Z", 1) + "=" + e +
             metar("KTUL", "142353Z", 2) + "=" + e + "\x03" + e + "002" + e + "SAUS70 KWBC 150000 RRA" + e +
             metar("KDFW", "142353Z", 3) + "=" + e + "NNNN" + e,
         "001" + e + "USUS70 KWBC 150000" + e + shv + "NNNN" + e + "002" + e + "USUS70 KWBC 150000 RRA" + e + oun +
             "\x03" + e},
    };
    for (const auto& c : cases) {
        writeText("OBS/RAW/Surface/METAR_2025011500.TXT", c.surface);
        writeText("OBS/RAW/Upper/TEMP_2025011500.TXT", c.upper);
        fs::remove(scratchDir() / "JAN1525S00.QAV");
        fs::remove(scratchDir() / "OBS/JAN1525S00.DAT");
        ASSERT_EQ(run({"D15", "S00", "U00", "N211"}), 0) << c.framing << "\n" << log;
        EXPECT_EQ(log.find("NOT DECODED"), std::string::npos) << c.framing << "\n" << log;
        EXPECT_EQ(log.find("BULLETIN AT LINE"), std::string::npos) << c.framing << "\n" << log;
        EXPECT_TRUE(logHas("3 SURFACE REPORTS IN METAR_2025011500.TXT: 3 WRITTEN, 0 PASSED OVER; "
                           "2 BULLETIN HEADINGS READ"))
            << c.framing << "\n" << log;
        EXPECT_TRUE(logHas("2 UPPER-AIR REPORTS IN TEMP_2025011500.TXT: 2 WRITTEN FOR 2 STATIONS, 0 PASSED OVER; "
                           "2 BULLETIN HEADINGS READ"))
            << c.framing << "\n" << log;
        const auto st = surface("JAN1525S00.DAT");
        EXPECT_EQ(st.size(), 3u) << c.framing;
        int t = 0;
        for (const char* id : {"KOKC", "KTUL", "KDFW"}) {
            ++t;
            ASSERT_TRUE(st.count(id)) << c.framing << " " << id;
            EXPECT_FLOAT_EQ(st.at(id)[3], float(t)) << c.framing << " " << id;
        }
        observations::ObservationFile f;
        ASSERT_TRUE(f.open("OBS\\JAN1525S00.DAT"));
        ASSERT_TRUE(f.skipSurfaceSection());
        observations::UpperAirStation ua;
        std::set<std::string> soundings;
        while (f.nextUpperAirStation(ua, true)) soundings.insert(ua.wmo);
        EXPECT_EQ(soundings, (std::set<std::string>{"72248", "72357"})) << c.framing;
    }
}

// Real report shapes (from bulletins of stations worldwide) whose values
// stand where a decoder could look in the wrong place. Worked out by hand:
// the wind is the group after the time (and AUTO); the Australian INTER
// period, like TEMPO, is a forecast; national appendices after the pressure
// group (the Norwegian wind at 1119 ft, runway winds RS and RWY, the colour
// state with a wind) and winds in the trend or the remarks are not the
// observed wind. Visibility in every form: 2 1/2 SM run together as
// "21/2SM" is 4.02 km, 1 1/2 SM 2.41 km, P6SM at least 6 SM (9.66 km),
// 9999NDV 10 km, P4000 at least 4 km, M0200 at most 0.2 km, 6000M, 40KM, a
// direction after the metres, and a second group (the lowest visibility,
// 4500S, 1500SW) beside the prevailing one. 1 kt = 0.514444 m/s; A3011 is
// 30.11 inHg = 1019.64 hPa.
TEST_F(BrellokProgram, EachValueComesFromTheBodysOwnGroup) {
    struct Case {
        const char* report;
        float dir, speed, vis, t, sky, ww, pressure;
    };
    const Case cases[] = {
        {"YMML 171200Z 24016KT CAVOK 11/08 Q1010 INTER 1200/1500 23025G40KT 5000 SHRA BKN030 FM1200 MOD TURB BLW "
         "5000FT",
         240, 8.23f, 10.0f, 11, 0, M, 1010},
        {"YBCS 171200Z 29005KT 9999 FEW018 BKN140 OVC160 26/22 Q1007 INTER 1200/1500 3000 SHRA BKN010", 290, 2.57f,
         10.0f, 26, 8, M, 1007},
        {"ENSR 171150Z 35005KT 9999 FEW030 M05/M08 Q1003 WIND 1119FT 07003KT", 350, 2.57f, 10.0f, -5, 2, M, 1003},
        {"ENNA 171150Z 180191T CAVOK M10/M14 Q1018 WIND AT 1800FT 20019KT", M, M, 10.0f, -10, 0, M, 1018},
        {"LPMA 171200Z 04008KT 9999 FEW020 18/12 Q1019 RS3306KT 050210KT 230409KT", 40, 4.12f, 10.0f, 18, 2, M, 1019},
        {"LGSM 171150Z 34011G21KT 9999 FEW018 SCT025 14/11 Q1017 RWY09 35015KT", 340, 5.66f, 10.0f, 14, 4, M, 1017},
        {"EHKD 171155Z 26017KT 9999 FEW020 07/03 Q1002 WHT 26015G25KT", 260, 8.75f, 10.0f, 7, 2, M, 1002},
        {"LTBQ 171150Z 00000KT 6000 SCT010 BKN015 OVC080 07/06 Q1023 TEMPO 03012KT RMK RWY09 13001KT", 0, 0, 6.0f, 7, 8,
         M, 1023},
        {"KJFK 171151Z 06006KT 21/2SM BR BKN140 OVC250 02/M03 A3011", 60, 3.09f, 4.02f, 2, 8, 10, 1019.64f},
        {"KLGA 171151Z 05007KT 11/2SM BR FEW090 02/M01 A3010", 50, 3.60f, 2.41f, 2, 2, 10, 1019.30f},
        {"KSEA 171153Z 24010KT P6SM FEW020 08/05 A3002", 240, 5.14f, 9.66f, 8, 2, M, 1016.59f},
        {"BGJN 171150Z AUTO 13006KT 9999NDV NCD M16/M19 Q0991", 130, 3.09f, 10.0f, -16, 0, M, 991},
        {"EDDF 171150Z 25010KT P4000 -SN BKN010 M01/M02 Q1014", 250, 5.14f, 4.0f, -1, 6, 71, 1014},
        {"EGLL 171150Z 00000KT M0200 FG VV001 01/01 Q1030", 0, 0, 0.2f, 1, 9, 45, 1030},
        {"LFPG 171200Z 26010KT 6000M BR SCT015 08/05 Q1021", 260, 5.14f, 6.0f, 8, 4, 10, 1021},
        {"LOWW 171200Z 14009KT 40KM FEW030 05/01 Q1020", 140, 4.63f, 40.0f, 5, 2, M, 1020},
        {"EDDM 171150Z 25016KT 2500W -SN BKN010 M01/M02 Q1014", 250, 8.23f, 2.5f, -1, 6, 71, 1014},
        {"GCRR 171130Z 00000KT 9999 4500S FEW006 20/19 Q1024", 0, 0, 10.0f, 20, 2, M, 1024},
        {"LEAO 171130Z 20008KT 170V230 3500 1500SW BR FEW011 BKN021 08/06 Q1016", 200, 4.12f, 3.5f, 8, 6, 10, 1016},
    };
    std::string text;
    for (const auto& c : cases) text += std::string(c.report) + "=\n";
    writeText("OBS/RAW/Surface/METAR_2010011712.TXT", text);
    ASSERT_EQ(run({"D17", "S12", "N211"}), 0) << log;
    const auto st = surface("JAN1710S12.DAT");
    EXPECT_EQ(st.size(), std::size(cases)) << log;
    for (const auto& c : cases) {
        const std::string id = std::string(c.report).substr(0, 4);
        ASSERT_TRUE(st.count(id)) << id << "\n" << log;
        const auto& v = st.at(id);
        expectValue(c.dir, v[8], id + " wind direction");
        expectValue(c.speed, v[9], id + " wind speed");
        EXPECT_NEAR(v[5], c.vis, 0.01f) << id << " visibility";
        expectValue(c.t, v[3], id + " temperature");
        expectValue(c.sky, v[12], id + " sky cover");
        expectValue(c.ww, v[14], id + " present weather");
        expectValue(c.pressure, v[6], id + " pressure");
    }
    // What is not read is named.
    for (const char* said : {"ENSR: GROUPS AFTER THE PRESSURE GROUP PASSED OVER: WIND 1119FT 07003KT",
                             "ENNA: GROUP 180191T NOT DECODED", "LGSM: GROUPS AFTER THE PRESSURE GROUP PASSED OVER: RWY09 35015KT",
                             "EHKD: GROUPS AFTER THE PRESSURE GROUP PASSED OVER: WHT 26015G25KT"})
        EXPECT_TRUE(logHas(said)) << said << "\n" << log;
    EXPECT_EQ(log.find("INTER NOT DECODED"), std::string::npos) << log;
    EXPECT_EQ(log.find("VISIBILITY GROUP"), std::string::npos) << log;
}

// A visibility group that cannot be read is named and gives no value: a
// fraction that is no reportable one, or "21/2SM" after whole miles.
TEST_F(BrellokProgram, AnUnreadableVisibilityIsNamed) {
    writeText("OBS/RAW/Surface/METAR_2010011712.TXT",
              "KJFK 171151Z 06006KT 1 21/2SM BR BKN140 02/M03 A3011=\nKLGA 171151Z 05007KT 3/5SM BR 02/M01 A3010=\n"
              "KEWR 171151Z 05007KT 10SM BR 02/M01 A3010=\n");
    ASSERT_EQ(run({"D17", "S12", "N211"}), 0) << log;
    const auto st = surface("JAN1710S12.DAT");
    for (const char* id : {"KJFK", "KLGA"}) {
        ASSERT_TRUE(st.count(id)) << log;
        expectValue(M, st.at(id)[5], std::string(id) + " visibility");
    }
    EXPECT_TRUE(logHas("KJFK: VISIBILITY GROUP 21/2SM NOT DECODED")) << log;
    EXPECT_TRUE(logHas("KLGA: VISIBILITY GROUP 3/5SM NOT DECODED")) << log;
}

// Reports that come without their "=", one a line as NOAA's station files
// hold them, or two on one line: each begins at its station identifier and
// day-time group and keeps its own values (from its tenths temperature
// group, SLPppp and 5appp, decoded by hand: T00171028 is 1.7, SLP195 is
// 1019.5 hPa, 56008 falling 0.8 hPa). A line with a second report on it
// (real: RPLC sent its heading twice; two Iranian stations on one line)
// gives the second report its own values.
TEST_F(BrellokProgram, ReportsWithoutTheirEndAreReadEachByItself) {
    struct Station {
        const char* id;
        float t, pressure, slpCode, tendency, dir, speed, sky;
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<Station> stations;
        const char* refused;  // a piece that is no report, or ""
        const char* counted;
    };
    const std::string e = "\r\r\n";
    const Case cases[] = {
        {"American reports, \"=\" after the last only",
         "KJFK 171151Z 06006KT 10SM BKN140 OVC250 02/M03 A3011 RMK AO2 SLP195 T00171028 10022 21006 56008" + e +
             "KMCO 171153Z 21010KT 10SM FEW015 BKN070 OVC110 21/18 A2990 RMK AO2 SLP123 60006 70018 T02060183 10206 "
             "20194 51010" + e +
             "PHNL 171153Z 32006KT 10SM FEW028 20/15 A3003 RMK AO2 SLP169 T02000150 10228 20200 58003" + e +
             "KLGA 171151Z 05007KT 9SM FEW090 SCT150 BKN250 02/M01 A3010 RMK AO2 SLP193 T00171006 10072 20017 "
             "56007=" + e,
         {{"KJFK", 1.7f, 1019.64f, 195, 6008, 60, 3.09f, 8},
          {"KMCO", 20.6f, 1012.53f, 123, 1010, 210, 5.14f, 8},
          {"PHNL", 20.0f, 1016.93f, 169, 8003, 320, 3.09f, 2},
          {"KLGA", 1.7f, 1019.30f, 193, 6007, 50, 3.60f, 6}},
         "", "4 SURFACE REPORTS IN METAR_2010011712.TXT: 4 WRITTEN, 0 PASSED OVER; 0 BULLETIN"},
        {"European reports in a bulletin without \"=\"",
         "\x01" + e + "001" + e + "SAFR31 LFPW 171200" + e + "METAR" + e +
             "LFPG 171200Z 26010KT 9999 VCSH FEW013 SCT015 08/05 Q1021 NOSIG" + e +
             "LFLL 171200Z 34004KT 280V020 9999 SCT020 SCT046 09/03 Q1024 NOSIG" + e +
             "LFML 171200Z 31016KT CAVOK 12/M01 Q1019 NOSIG" + e + "\x03",
         {{"LFPG", 8, 1021, M, M, 260, 5.14f, 4}, {"LFLL", 9, 1024, M, M, 340, 2.06f, 4},
          {"LFML", 12, 1019, M, M, 310, 8.23f, 0}},
         "", "3 SURFACE REPORTS IN METAR_2010011712.TXT: 3 WRITTEN, 0 PASSED OVER; 1 BULLETIN"},
        {"two reports on one line",
         "RPLC 171200Z METAR RPLC 171200Z 36006KT 9999 SCT036 BKN090 24/19 Q1016 A3002 NOSIG" + e +
             "OIII 171150Z 25006K METAR OICC 171150Z 28006KT 7000 SKC 14/08 Q1017 A3006 868.8" + e +
             "OIMM 171150Z 00000KT CAVOK 17/07 Q1015 A2998=" + e,
         {{"RPLC", 24, 1016, M, M, 360, 3.09f, 6}, {"OICC", 14, 1017, M, M, 280, 3.09f, 0},
          {"OIMM", 17, 1015, M, M, 0, 0, 0}},
         "OIII: NOT DECODED, NO OBSERVED VALUE: OIII 171150Z 25006K",
         "5 SURFACE REPORTS IN METAR_2010011712.TXT: 3 WRITTEN, 2 PASSED OVER (2 NOT DECODED); 0 BULLETIN"},
    };
    for (const auto& c : cases) {
        writeText("OBS/RAW/Surface/METAR_2010011712.TXT", c.text);
        fs::remove(scratchDir() / "JAN1710S12.QAV");
        fs::remove(scratchDir() / "OBS/JAN1710S12.DAT");
        ASSERT_EQ(run({"D17", "S12", "N211"}), 0) << c.what << "\n" << log;
        const auto st = surface("JAN1710S12.DAT");
        EXPECT_EQ(st.size(), c.stations.size()) << c.what << "\n" << log;
        for (const auto& s : c.stations) {
            ASSERT_TRUE(st.count(s.id)) << c.what << " " << s.id << "\n" << log;
            const auto& v = st.at(s.id);
            const std::string what = std::string(c.what) + " " + s.id;
            expectValue(s.t, v[3], what + " temperature");
            expectValue(s.pressure, v[6], what + " pressure");
            expectValue(s.slpCode, v[7], what + " sea-level pressure");
            expectValue(s.tendency, v[11], what + " tendency");
            expectValue(s.dir, v[8], what + " wind direction");
            expectValue(s.speed, v[9], what + " wind speed");
            expectValue(s.sky, v[12], what + " sky cover");
        }
        if (*c.refused) {
            EXPECT_TRUE(logHas(c.refused)) << c.what << "\n" << log;
        }
        EXPECT_TRUE(logHas(c.counted)) << c.what << "\n" << log;
    }
}

// ---------------------------------------------------------------- how a file is cut into reports

// Real reports of AWC's cache of 26 September 2014 21 UTC; AWC's own
// decodings give the values expected of each (temperature and dew point
// from the tenths group, SLPppp as its three figures, 5appp as
// characteristic * 1000 + tenths of hPa, An inches * 33.8639 hPa).
const std::string kEgll = "EGLL 262120Z VRB03KT 9999 FEW041 17/12 Q1026 NOSIG";
const std::string kLfpg = "LFPG 262130Z 01005KT CAVOK 15/11 Q1027 NOSIG";
const std::string kKtcm =
    "KTCM 262058Z AUTO 20013G18KT 10SM FEW024 SCT032 BKN060 19/14 A3003 RMK AO2 SLP172 T01940136 51008 CHINO RWY34 $";
const std::string kKsan = "KSAN 262051Z 30009KT 10SM FEW060 25/17 A2989 RMK AO2 SLP120 T02500167 58007";
const std::string kKjfk = "KJFK 262051Z 01008KT 10SM FEW060 26/11 A3016 RMK AO2 SLP212 T02560106 56015";
const std::string kKbos = "KBOS 262054Z 12005KT 10SM FEW050 SCT200 18/13 A3015 RMK AO2 SLP208 T01830128 56017";
const std::string kKden = "KDEN 262053Z 07008G15KT 10SM FEW110 32/04 A3003 RMK AO2 SLP082 T03170044 56016";
const std::string kKsea = "KSEA 262053Z 20011KT 10SM FEW015 BKN023 BKN200 18/13 A3003 RMK AO2 SLP173 T01830133 51008";
const std::string kKokc = "KOKC 262052Z 16008G15KT 10SM FEW065 SCT250 29/12 A3008 RMK AO2 SLP175 T02890122 57021";
const std::string kKord = "KORD 262051Z 08009KT 10SM SCT250 25/11 A3022 RMK AO2 SLP230 T02500106 56013";
const std::string kKgfa = "KGFA 262056Z AUTO 24013KT 10SM BKN085 20/07 A2998 RMK AO2 SLP137 T02000073 53004";

// A report wrapped as bulletins wrap them: at a blank before the 40th
// column, the lines after it not indented.
std::string wrapped(const std::string& report, const std::string& end) {
    std::string out, line;
    std::istringstream in(report);
    for (std::string w; in >> w;) {
        if (!line.empty() && line.size() + 1 + w.size() > 40) out += line + end, line.clear();
        line += (line.empty() ? "" : " ") + w;
    }
    return out + line;
}

// Values of one written station: index into the observation file's values
// (3 temperature, 4 dew point, 6 altimeter, 7 SLP figures, 11 tendency,
// 12 sky cover, 14 present weather, 5 visibility) and the value.
struct Written {
    std::string id;
    std::vector<std::pair<int, float>> values;
};

// How a file is cut into its reports, whatever its line ends and framing:
// a CR, a CR LF and an LF each end a line; several reports on one line
// without "=" are each read; a report appended inside another's remarks is
// a report of its own; an indented line, and a line of remarks (NEXT,
// LAST), goes on with the report before; bulletins with headings and no
// "=" run their reports over lines; a last whole line without its line
// end is read; one "=" inside a group of a file of one report a line
// ends its report and changes no other (the "3D" after it, the rest of an
// encoded "=", is named); a report with any value (cloud, visibility or weather
// alone) is written. Every report is written with its own values and
// counted.
TEST_F(BrellokProgram, EveryFramingCutsTheFileIntoItsReports) {
    struct Case {
        const char* what;
        const char* file;  // METAR_<yyyymmddhh>.TXT
        std::vector<std::string> args;
        std::string text;
        std::vector<Written> written;
        std::vector<std::string> said, notSaid;
    };
    const float inch = 33.8639f;
    const std::vector<std::pair<int, float>> noSlp = {{7, M}};
    const std::string crlf = "\r\n";
    const Case cases[] = {
        {"CR-only line ends, no line end after the last",
         "METAR_2014092621.TXT",
         {"D26", "S21", "N211"},
         kEgll + "\r" + kKtcm + "\r" + kLfpg + "\r" + kKsan,
         {{"EGLL", {{3, 17}, {4, 12}, {6, 1026}, {7, M}}},
          {"KTCM", {{3, 19.4f}, {4, 13.6f}, {6, 30.03f * inch}, {7, 172}, {11, 1008}}},
          {"LFPG", {{3, 15}, {4, 11}, {6, 1027}, {7, M}, {11, M}}},
          {"KSAN", {{3, 25.0f}, {4, 16.7f}, {6, 29.89f * inch}, {7, 120}, {11, 8007}}}},
         {"4 SURFACE REPORTS IN METAR_2014092621.TXT: 4 WRITTEN, 0 PASSED OVER; 0 BULLETIN"},
         {"CUT OFF"}},
        {"SOH/ETX bulletins with CR-only line ends, the second a correction (CCA)",
         "METAR_2014092621.TXT",
         {"D26", "S21", "N211"},
         "\x01\r001\rSAUS70 KWBC 262100\rMETAR\r" + kKsan + "=\r" + kKjfk + "=\r" + kKden + "=\r\x03" +
             "\x01\r002\rSAUS70 KWBC 262100 CCA\rMETAR\r"
             "KSAN 262051Z 30009KT 10SM FEW060 25/17 A2991 RMK AO2 SLP127 T02500167 58007=\r\x03",
         {{"KSAN", {{3, 25.0f}, {6, 29.91f * inch}, {7, 127}}},
          {"KJFK", {{3, 25.6f}, {7, 212}}},
          {"KDEN", {{3, 31.7f}, {7, 82}}}},
         {"KSAN: 262051Z REPLACED BY ITS CORRECTION",
          "4 SURFACE REPORTS IN METAR_2014092621.TXT: 3 WRITTEN, 1 PASSED OVER (1 REPLACED BY A CORRECTION); 2 "
          "BULLETIN HEADINGS READ"},
         {}},
        {"several reports on one line without \"=\"",
         "METAR_2014092621.TXT",
         {"D26", "S21", "N211"},
         kKbos + " " + kKden + " " + kKsea + " " + kKokc + " " + kKord + "\n",
         {{"KBOS", {{3, 18.3f}, {7, 208}, {11, 6017}}},
          {"KDEN", {{3, 31.7f}, {7, 82}, {11, 6016}}},
          {"KSEA", {{3, 18.3f}, {7, 173}, {11, 1008}}},
          {"KOKC", {{3, 28.9f}, {7, 175}, {11, 7021}}},
          {"KORD", {{3, 25.0f}, {7, 230}, {11, 6013}}}},
         {"5 SURFACE REPORTS IN METAR_2014092621.TXT: 5 WRITTEN, 0 PASSED OVER"},
         {}},
        {"a report appended inside the remarks of a later one",
         "METAR_2014092621.TXT",
         {"D26", "S21", "N211"},
         "KGFA 262100Z AUTO 25012KT 10SM BKN090 19/06 A2999 RMK AO2 SLP141 T01890061 RTX FIBI METAR " + kKgfa +
             " RTX\n" + kKjfk + "\n" + kKden + "\n",
         {{"KGFA", {{3, 18.9f}, {4, 6.1f}, {7, 141}, {11, M}}}, {"KJFK", {{11, 6015}}}, {"KDEN", {{11, 6016}}}},
         {"KGFA: 262056Z PASSED OVER, 262100Z IS NEARER THE HOUR",
          "4 SURFACE REPORTS IN METAR_2014092621.TXT: 3 WRITTEN, 1 PASSED OVER (1 A CLOSER REPORT KEPT)"},
         {}},
        {"remarks wrapped onto a line of their own, indented or not (NEXT, LAST)",
         "METAR_2014092621.TXT",
         {"D26", "S21", "N211"},
         "METAR CYMU 262100Z 33015KT 15SM VCFG FEW003 BKN006 OVC015 06/06 A2985 RMK SF2SC5SC1 VIS NE 1 PRESRR LAST "
         "OBS/" + crlf + "     NEXT 271200UTC SLP114=" + crlf +
             "METAR CYHA 262100Z 32010G15KT 15SM FEW012 OVC025 01/M03 A2984 RMK SF1SC8 LAST OBS/" + crlf +
             "NEXT 271200 UTC SLP107=" + crlf + "METAR " + kKjfk + "=" + crlf,
         {{"CYMU", {{3, 6}, {7, 114}}}, {"CYHA", {{3, 1}, {7, 107}}}, {"KJFK", {{7, 212}}}},
         {"3 SURFACE REPORTS IN METAR_2014092621.TXT: 3 WRITTEN, 0 PASSED OVER"},
         {"NEXT:", "LAST:"}},
        {"ZCZC bulletins with headings and no \"=\", their reports wrapped without indent",
         "METAR_2014092621.TXT",
         {"D26", "S21", "N211"},
         "ZCZC 001\nSAUS70 KWBC 262100\nMETAR\n" + wrapped(kKjfk, "\n") + "\n" + wrapped(kKokc, "\n") +
             "\nNNNN\nZCZC 002\nSAXX99 KAWC 262100\nMETAR\n" + wrapped(kKsea, "\n") + "\n" + wrapped(kKden, "\n") +
             "\nNNNN\n",
         {{"KJFK", {{3, 25.6f}, {4, 10.6f}, {6, 30.16f * inch}, {7, 212}, {11, 6015}}},
          {"KOKC", {{3, 28.9f}, {4, 12.2f}, {6, 30.08f * inch}, {7, 175}, {11, 7021}}},
          {"KSEA", {{3, 18.3f}, {4, 13.3f}, {6, 30.03f * inch}, {7, 173}, {11, 1008}}},
          {"KDEN", {{3, 31.7f}, {4, 4.4f}, {6, 30.03f * inch}, {7, 82}, {11, 6016}}}},
         {"4 SURFACE REPORTS IN METAR_2014092621.TXT: 4 WRITTEN, 0 PASSED OVER; 2 BULLETIN HEADINGS READ"},
         {"NO IDENTIFIER"}},
        {"one report a line (NOAA's), a stray \"=\" inside a group, no line end after the last",
         "METAR_2010011712.TXT",
         {"D17", "S12", "N211"},
         "TKPK 171200Z 09016KT 1000 -RA FEW007 SCT014 BKN040 24/23 Q1019=3D\n"
         "LFPG 171200Z 26010KT 9999 VCSH FEW013 SCT015 08/05 Q1021 NOSIG\n"
         "RJTT 171200Z 33010KT 9999 FEW030 06/M08 Q1027",
         {{"TKPK", {{3, 24}, {4, 23}, {6, 1019}}}, {"LFPG", {{3, 8}, {6, 1021}}}, {"RJTT", {{3, 6}, {4, -8}, {6, 1027}}}},
         {"(NO IDENTIFIER): NOT DECODED, NO STATION IDENTIFIER: 3D",
          "4 SURFACE REPORTS IN METAR_2010011712.TXT: 3 WRITTEN, 1 PASSED OVER (1 NOT DECODED)"},
         {"CUT OFF"}},
        {"reports with cloud, visibility or weather alone",
         "METAR_2014092621.TXT",
         {"D26", "S21", "N211"},
         "CWIL 262100Z AUTO FEW004 OVC012 RMK SLPNO\nPASY 262056Z 7SM BKN015 OVC029 RMK AO2\n"
         "KMRH 262058Z AUTO VCTS RMK AO2\n" + kKbos + "\n" + kKsea + "\n" + kKord + "\n",
         {{"CWIL", {{3, M}, {12, 8}}},
          {"PASY", {{5, 7 * 1.609344f}, {12, 8}}},
          {"KMRH", {{3, M}, {14, 17}}},
          {"KBOS", {{3, 18.3f}}},
          {"KSEA", {{3, 18.3f}}},
          {"KORD", {{3, 25.0f}}}},
         {"6 SURFACE REPORTS IN METAR_2014092621.TXT: 6 WRITTEN, 0 PASSED OVER"},
         {"NO OBSERVED VALUE"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(scratchDir() / "OBS");
        for (const auto& f : fs::directory_iterator(scratchDir()))
            if (f.path().extension() == ".QAV") fs::remove(f.path());
        writeText(std::string("OBS/RAW/Surface/") + c.file, c.text);
        if (run(c.args) != 0) {
            ADD_FAILURE() << c.what << ": NOTHING WRITTEN\n" << log;
            continue;
        }
        std::string obs;
        for (const auto& f : fs::directory_iterator(scratchDir() / "OBS"))
            if (f.path().extension() == ".DAT") obs = f.path().filename().string();
        const auto st = surface(obs);
        EXPECT_EQ(st.size(), c.written.size()) << c.what << "\n" << log;
        for (const auto& w : c.written) {
            if (!st.count(w.id)) {
                ADD_FAILURE() << c.what << ": " << w.id << " NOT WRITTEN\n" << log;
                continue;
            }
            for (const auto& [at, want] : w.values)
                expectValue(want, st.at(w.id)[size_t(at)], std::string(c.what) + " " + w.id + " value " +
                                                                std::to_string(at + 1));
        }
        for (const auto& s : c.said) EXPECT_TRUE(logHas(s)) << c.what << ": " << s << "\n" << log;
        for (const auto& s : c.notSaid) EXPECT_FALSE(logHas(s)) << c.what << ": " << s << "\n" << log;
    }
}

// The levels of the TTBB section of each upper-air station of an
// observation file, by WMO number, as the file's counts give them.
std::map<std::string, int> ttbbCounts(const fs::path& file) {
    std::map<std::string, int> out;
    std::istringstream in(readText(file));
    std::string wmo;
    for (std::string line; std::getline(in, line);) {
        if (line.size() == 11 && line[0] == ' ' && line.find_first_not_of("0123456789", 6) == std::string::npos &&
            line[5] == ' ')
            wmo = line.substr(6, 5);
        if (line == " TTBB" && std::getline(in, line)) out[wmo] = std::atoi(line.c_str());
    }
    return out;
}

// A part of an upper-air report begins at its TTAA, TTBB or PPBB line, "="
// before it or not: a TTAA without its "=" does not swallow the TTBB after
// it, and parts one a line without any "=" are each read, the last too.
// The TTBB of 72357 holds 11 levels by hand: the surface and five
// significant temperature levels (00 to 55), five wind levels after 21212.
TEST_F(BrellokProgram, EachUpperAirPartBeginsAtItsOwnLine) {
    const std::string ttaa72357 =
        "TTAA 65121 72357 99968 11409 28510 00077 ///// ///// 92729 11830 26534 85428 06656 25048 70986 04762 "
        "24062 50552 25768 23072 40710 36770 22079 30904 49775 22097 25022 557// 22097 20164 567// 22097 15346 "
        "557// 22058 10606 537// 22058 88225 567// 22097 77225 22109 31313 58708 81103";
    const std::string ttbb72357 =
        "TTBB 6512/ 72357 00968 11409 11928 13045 22800 04057 33640 10959 44470 28362 55225 567// 21212 00968 "
        "28510 11900 26534 22750 24062 33600 24062 44400 22079 31313 58708 81103";
    const std::string ttaa72249 =
        "TTAA 65121 72249 99988 14816 26509 00093 ///// ///// 92750 14230 25033 85455 09256 24046 70027 02362 "
        "23060 50558 24368 22570 40717 35370 22077 30912 48375 22095 25031 543// 22095 20173 553// 22095 15357 "
        "543// 22057 10618 523// 22057 88240 553// 22095 77240 22107 31313 58708 81103";
    const std::string ttbb72249 =
        "TTBB 6512/ 72249 00988 14816 11948 16445 22800 06457 33640 08759 44470 26962 55240 553// 21212 00988 "
        "26509 11900 25033 22750 23060 33600 22570 44400 22077 31313 58708 81103";
    // A third station, so that the levels can be analysed.
    const std::string ttaa72451 =
        "TTAA 65121 72451 99916 03945 35515 00088 ///// ///// 92706 ///// ///// 85362 10556 28054 70822 22362 "
        "25068 50526 27968 23079 40683 38970 21586 30875 51975 21604 25991 579// 21604 20131 589// 21604 15312 "
        "579// 21562 10569 559// 21562 88215 589// 21604 77215 21616 31313 58708 81103";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a TTAA without \"=\" before its TTBB, wrapped",
         "USUS70 KWBC 151200\n" + wrapped(ttaa72357, "\n") + "\n" + wrapped(ttbb72357, "\n") + "=\n" +
             wrapped(ttaa72249, "\n") + "=\n" + wrapped(ttbb72249, "\n") + "=\n" + wrapped(ttaa72451, "\n") + "=\n"},
        {"one part a line, no \"=\" anywhere, no line end after the last",
         ttaa72357 + "\n" + ttbb72357 + "\n" + ttaa72451 + "\n" + ttaa72249 + "\n" + ttbb72249},
    };
    for (const auto& c : cases) {
        fs::remove_all(scratchDir() / "OBS");
        fs::remove(scratchDir() / "DEC1505S12.QAV");
        writeText("OBS/RAW/Upper/TEMP_2005121512.TXT", c.text);
        ASSERT_EQ(run({"D15", "U12", "N211"}), 0) << c.what << "\n" << log;
        EXPECT_TRUE(logHas("5 UPPER-AIR REPORTS IN TEMP_2005121512.TXT: 5 WRITTEN FOR 3 STATIONS, 0 PASSED OVER"))
            << c.what << "\n"
            << log;
        const auto counts = ttbbCounts(scratchDir() / "OBS" / "DEC1505S12.DAT");
        EXPECT_EQ(counts.count("72357") ? counts.at("72357") : -1, 11) << c.what << "\n" << log;
        EXPECT_EQ(counts.count("72249") ? counts.at("72249") : -1, 11) << c.what << "\n" << log;
        EXPECT_FALSE(logHas("CUT OFF")) << c.what << "\n" << log;
    }
}

// BRELLOK places a station where the program's lookup (STLTLN) places it,
// from the same table read the same way: numbers without a decimal point
// have two implied decimals (" OKC  3539  -9760" is 35.39 N 97.60 W), a K
// identifier's three-letter line stands for it, and of two lines of one
// identifier the last counts (KTUL at 36.20 N 95.89 W).
TEST_F(BrellokProgram, AStationIsPlacedAsTheProgramPlacesIt) {
    writeText("DATA/STNID.DAT",
              "KOKC 35.00 -97.00\n"
              " OKC  3539  -9760  397\n"
              "KTUL 36.00 -95.00\n"
              "KTUL 36.20 -95.89  206\n"
              "EGLL 51.48  -0.45   25\n");
    writeText("OBS/RAW/Surface/METAR_2014092621.TXT", metar("KOKC", "262100Z", 1) + "\n" +
                                                          metar("KTUL", "262100Z", 2) + "\n" +
                                                          metar("EGLL", "262100Z", 3) + "\n");
    ASSERT_EQ(run({"D26", "S21", "N211"}), 0) << log;
    const auto st = surface("SEP2614S21.DAT");
    const std::tuple<const char*, float, float, float> want[] = {
        {"KOKC", 35.39f, -97.60f, 397}, {"KTUL", 36.20f, -95.89f, 206}, {"EGLL", 51.48f, -0.45f, 25}};
    for (const auto& [id, lat, lon, elevation] : want) {
        ASSERT_TRUE(st.count(id)) << id << "\n" << log;
        const auto& v = st.at(id);
        EXPECT_NEAR(v[0], lat, 1e-4) << id;
        EXPECT_NEAR(v[1], lon, 1e-4) << id;
        EXPECT_NEAR(v[2], elevation, 1e-4) << id;
        float programLat = 0, programLon = 0;
        int32_t status = -1;
        STLTLN(Word(id), programLat, programLon, status);
        EXPECT_EQ(status, 0) << id;
        EXPECT_FLOAT_EQ(v[0], programLat) << id;
        EXPECT_FLOAT_EQ(v[1], -programLon) << id;  // the lookup gives west positive
    }
}

// Every station of DATA\STNID.DAT that AWC's METAR caches place lies where
// AWC places it: one report of each station, converted by BRELLOK, is
// written within 20 km of AWC's position, and at AWC's elevation within
// 100 m where the table gives one (docs/station_table_mends.txt names the
// lines mended: PAOR at 141.93 W, not E; KFHU at 31.58 N, not 47.63). Three
// airports moved after the caches were made, and the table follows them:
// Medan's WIMM to Kualanamu (2013), Kunming's ZPPP to Changshui (2012, at
// 2,100 m), Qingdao's ZSQD to Jiaodong (2021); each lies 20 to 35 km from
// where the caches place it.
TEST_F(BrellokProgram, TheStationTableAgreesWithAwcsPositions) {
    struct Placed {
        float lat = 0, lon = 0, elevation = M;
    };
    std::map<std::string, Placed> awc;
    {
        std::istringstream in(readText(fixtureDir() / "observations" / "awc-station-positions.csv"));
        std::string line;
        std::getline(in, line);
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream f(line);
            std::string id, lat, lon, elevation;
            std::getline(f, id, ',');
            std::getline(f, lat, ',');
            std::getline(f, lon, ',');
            std::getline(f, elevation, ',');
            awc[id] = {std::stof(lat), std::stof(lon), elevation.empty() ? M : std::stof(elevation)};
        }
    }
    ASSERT_GT(awc.size(), 5000u);
    std::string reports;
    for (const auto& [id, p] : awc) reports += id + " 262100Z 00000KT 10/05 A3000\n";
    writeText("OBS/RAW/Surface/METAR_2014092621.TXT", reports);
    ASSERT_EQ(run({"D26", "S21", "N211"}), 0) << log.substr(0, 2000);
    const auto written = surface("SEP2614S21.DAT");
    EXPECT_GT(written.size(), 4500u) << log.substr(log.size() - 500);
    const std::set<std::string> moved = {"WIMM", "ZPPP", "ZSQD"};
    for (const auto& id : moved) {
        ASSERT_TRUE(written.count(id)) << id;
        const auto& v = written.at(id);
        const Placed& a = awc.at(id);
        const double d = maps::greatCircleKm(v[0], v[1], a.lat, a.lon);
        EXPECT_GT(d, 20.0) << id;
        EXPECT_LT(d, 35.0) << id;
    }
    for (const auto& [id, v] : written) {
        ASSERT_TRUE(awc.count(id)) << id;
        if (moved.count(id)) continue;
        const Placed& a = awc.at(id);
        EXPECT_LE(maps::greatCircleKm(v[0], v[1], a.lat, a.lon), 20.0)
            << id << " AT " << v[0] << " " << v[1] << ", AWC " << a.lat << " " << a.lon;
        if (!missing(v[2]) && !missing(a.elevation)) {
            EXPECT_LE(std::abs(v[2] - a.elevation), 100.0f)
                << id << " ELEVATION " << v[2] << ", AWC " << a.elevation;
        }
    }
}

// Identifiers given to other places since the table's sources were made
// stand where AWC places their reports today: KGVW, an offshore platform in
// the Gulf of Mexico (its 13 degrees once went into the Missouri analysis
// from Grandview), EGSY at St Athan (not Sheffield), HETR, SPNC, OIHR. The
// positions are AWC's; each report is written within 2 km of them.
TEST_F(BrellokProgram, StationsStandWhereAwcPlacesTheirReportsToday) {
    const std::tuple<const char*, float, float> awc[] = {{"KGVW", 29.13f, -94.55f},
                                                         {"EGSY", 51.41f, -3.43f},
                                                         {"HETR", 28.21f, 33.65f},
                                                         {"SPNC", -9.88f, -76.21f},
                                                         {"OIHR", 34.14f, 49.85f}};
    writeText("OBS/RAW/Surface/METAR_2025112722.TXT",
              "KGVW 272215Z AUTO 05007KT 10SM OVC018 13/11 A3016\n"
              "EGSY 272150Z 24012KT 9999 BKN020 11/08 Q1009\n"
              "HETR 272200Z 33010KT CAVOK 24/12 Q1014\n"
              "SPNC 272200Z 36004KT 9999 SCT030 24/16 Q1022\n"
              "OIHR 272200Z 29006KT CAVOK 08/M03 Q1021\n");
    ASSERT_EQ(run({"D27", "S22", "N211"}), 0) << log;
    const auto st = surface("NOV2725S22.DAT");
    for (const auto& [id, lat, lon] : awc) {
        ASSERT_TRUE(st.count(id)) << id << "\n" << log;
        const auto& v = st.at(id);
        EXPECT_LE(maps::greatCircleKm(v[0], v[1], lat, lon), 2.0)
            << id << " AT " << v[0] << " " << v[1] << ", AWC " << lat << " " << lon;
    }
}

// A correction (COR before the identifier or after the time, or a bulletin
// whose heading ends in CCx) replaces the report of its station and time
// that came before it, and the log says so: KJFK's 13/07 with T01330072 is
// 13.3 degrees, not the original's 1.7.
TEST_F(BrellokProgram, ACorrectionReplacesTheReportItCorrects) {
    const std::string e = "\r\r\n";
    const std::string original = "\x01" + e + "001" + e + "SAUS70 KWBC 171200" + e + "METAR" + e +
                                 "KJFK 171151Z 06006KT 10SM BKN140 OVC250 02/M03 A3011 RMK AO2 SLP195 T00171028=" + e +
                                 "KLGA 171151Z 05007KT 9SM FEW090 02/M01 A3010 RMK AO2 SLP193 T00171006=" + e +
                                 "CYUL 171200Z 05013KT 15SM OVC016 M06/M11 A3016 RMK ST8 SLP214=" + e + "\x03";
    const std::string corrections =
        "\x01" + e + "002" + e + "SAUS70 KWBC 171200 CCA" + e +
        "METAR COR KJFK 171151Z 06006KT 10SM BKN140 OVC250 13/07 A3011 RMK AO2 SLP195 T01330072=" + e +
        "METAR KLGA 171151Z 05007KT 9SM FEW090 12/M01 A3010 RMK AO2 SLP193 T01221006=" + e + "\x03" + e +
        "\x01" + e + "003" + e + "SACN31 CWAO 171200" + e + "METAR" + e +
        "CYUL 171200Z CCA 05013KT 15SM OVC016 M05/M11 A3016 RMK ST8 SLP214=" + e + "\x03";
    writeText("OBS/RAW/Surface/METAR_2010011712.TXT", original + corrections);
    ASSERT_EQ(run({"D17", "S12", "N211"}), 0) << log;
    const auto st = surface("JAN1710S12.DAT");
    const std::pair<const char*, float> want[] = {{"KJFK", 13.3f}, {"KLGA", 12.2f}, {"CYUL", -5}};
    for (const auto& [id, t] : want) {
        ASSERT_TRUE(st.count(id)) << id << "\n" << log;
        expectValue(t, st.at(id)[3], std::string(id) + " temperature");
        EXPECT_TRUE(logHas(std::string(id) + ": " + (id[0] == 'C' ? "171200Z" : "171151Z") +
                           " REPLACED BY ITS CORRECTION"))
            << id << "\n" << log;
    }
    EXPECT_TRUE(logHas("6 SURFACE REPORTS IN METAR_2010011712.TXT: 3 WRITTEN, 3 PASSED OVER (3 REPLACED BY A "
                       "CORRECTION); 3 BULLETIN HEADINGS READ"))
        << log;
}

// Several reports of one station in the hour: one is written, and every
// other is named with why: the original of a correction, a SPECI beside a
// routine report, a report farther from the hour (or as near and read
// later). The last line counts them: reports in = written + passed over.
TEST_F(BrellokProgram, EveryReportOfAStationIsWrittenOrNamed) {
    writeText("OBS/RAW/Surface/METAR_2010011712.TXT",
              "METAR KJFK 171151Z 06006KT 10SM BKN140 02/M03 A3011 RMK AO2 SLP195 T00171028=\n"
              "METAR COR KJFK 171151Z 06006KT 10SM BKN140 03/M03 A3011 RMK AO2 SLP195 T00281028=\n"
              "SPECI KJFK 171210Z 06008KT 3SM BR OVC008 03/M02 A3010=\n"
              "METAR KJFK 171209Z 06008KT 5SM BR OVC010 03/M02 A3010=\n"
              "METAR KLGA 171151Z 05007KT 9SM FEW090 02/M01 A3010 RMK AO2 SLP193 T00171006=\n"
              "METAR KLGA 171156Z 05007KT 9SM FEW090 04/M01 A3010 RMK AO2 SLP193 T00391006=\n"
              "SPECI KEWR 171210Z 36010KT 10SM BKN050 05/M04 A3011=\n");
    ASSERT_EQ(run({"D17", "S12", "N211"}), 0) << log;
    const auto st = surface("JAN1710S12.DAT");
    EXPECT_EQ(st.size(), 3u) << log;
    const std::pair<const char*, float> want[] = {{"KJFK", 2.8f}, {"KLGA", 3.9f}, {"KEWR", 5}};
    for (const auto& [id, t] : want) {
        ASSERT_TRUE(st.count(id)) << id << "\n" << log;
        expectValue(t, st.at(id)[3], std::string(id) + " temperature");
    }
    for (const char* said : {"KJFK: 171151Z REPLACED BY ITS CORRECTION",
                             "KJFK: SPECI 171210Z PASSED OVER BESIDE A ROUTINE REPORT OF THE HOUR",
                             "KJFK: 171209Z PASSED OVER, 171151Z IS AS NEAR THE HOUR AND CAME FIRST",
                             "KLGA: 171151Z PASSED OVER, 171156Z IS NEARER THE HOUR"})
        EXPECT_TRUE(logHas(said)) << said << "\n" << log;
    EXPECT_TRUE(logHas("7 SURFACE REPORTS IN METAR_2010011712.TXT: 3 WRITTEN, 4 PASSED OVER (1 REPLACED BY A "
                       "CORRECTION, 1 SPECI BESIDE A ROUTINE REPORT, 2 A CLOSER REPORT KEPT); 0 BULLETIN HEADINGS "
                       "READ"))
        << log;
}

// A line of 1,500 printable bytes without "=" is no report: it is passed
// over by itself, named, and the report after it (KBOS, T00111028 = 1.1
// degrees) is read, whether the report before it was ended by "=" or not.
TEST_F(BrellokProgram, AGarbageLineIsPassedOverByItself) {
    std::string garbage;
    for (int k = 0; garbage.size() < 1500; ++k) {
        const char c = char(0x21 + (k * 7) % 94);
        garbage += c == '=' ? '+' : c;
        if (k % 97 == 96) garbage += ' ';
    }
    const std::string jfk = "KJFK 171151Z 06006KT 10SM BKN140 OVC250 02/M03 A3011 RMK AO2 SLP195 T00171028 56008";
    const std::string bos = "KBOS 171154Z 00000KT 10SM OVC025 01/M03 A3017 RMK AO2 SLP216 T00111028 51013";
    const std::string lga = "KLGA 171151Z 05007KT 9SM FEW090 02/M01 A3010 RMK AO2 SLP193 T00171006";
    const std::string e = "\r\r\n";
    const std::pair<const char*, std::string> cases[] = {
        {"after a report's \"=\"", jfk + "=" + e + garbage + e + bos + "=" + e + lga + "=" + e},
        {"after a report without \"=\"",
         "\x01" + e + "001" + e + "SAUS70 KWBC 171200" + e + "METAR" + e + jfk + e + garbage + e + bos + e + lga + e +
             "\x03"},
        {"first in a bulletin", "\x01" + e + "001" + e + "SAUS70 KWBC 171200" + e + garbage + e + bos + e + jfk + e +
                                    lga + e + "\x03"},
    };
    for (const auto& [what, text] : cases) {
        writeText("OBS/RAW/Surface/METAR_2010011712.TXT", text);
        fs::remove(scratchDir() / "JAN1710S12.QAV");
        fs::remove(scratchDir() / "OBS/JAN1710S12.DAT");
        ASSERT_EQ(run({"D17", "S12", "N211"}), 0) << what << "\n" << log;
        const auto st = surface("JAN1710S12.DAT");
        EXPECT_EQ(st.size(), 3u) << what << "\n" << log;
        for (const auto& [id, t] : {std::pair<const char*, float>{"KJFK", 1.7f}, {"KBOS", 1.1f}, {"KLGA", 1.7f}}) {
            ASSERT_TRUE(st.count(id)) << what << " " << id << "\n" << log;
            expectValue(t, st.at(id)[3], std::string(what) + " " + id);
        }
        EXPECT_TRUE(logHas("(NO IDENTIFIER): NOT DECODED, NO STATION IDENTIFIER: ")) << what << "\n" << log;
        EXPECT_TRUE(logHas("4 SURFACE REPORTS IN METAR_2010011712.TXT: 3 WRITTEN, 1 PASSED OVER (1 NOT DECODED)"))
            << what << "\n" << log;
        EXPECT_EQ(log.find("KBOS:"), std::string::npos) << what << "\n" << log;
        EXPECT_EQ(log.find("KJFK:"), std::string::npos) << what << "\n" << log;
    }
}

// A day of real reports from stations worldwide (a cut of one NOAA set,
// one report a line without "=", framed here as bulletins of 40 lines):
// every station is either written or named in the log, the last line
// counts every report (in = written + passed over, the reasons adding up),
// and the values written agree with Debian's decoder reading each
// station's report by itself (its whole degrees against our tenths).
TEST_F(BrellokProgram, ADayOfRealReportsIsEachWrittenOrNamed) {
    std::vector<std::string> lines;
    {
        std::istringstream in(readText(fixtureDir() / "observations/noaa-2010-01-17-cut.txt"));
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '#') lines.push_back(l);
    }
    ASSERT_GT(lines.size(), 800u);
    const std::string e = "\r\r\n";
    std::string text;
    int bulletins = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k % 40 == 0) {
            char head[64];
            std::snprintf(head, sizeof head, "\x01%s%03d%sSAXX01 KWBC 171200%sMETAR%s", e.c_str(), ++bulletins,
                          e.c_str(), e.c_str(), e.c_str());
            text += head;
        }
        text += lines[k] + e;
        if (k % 40 == 39 || k + 1 == lines.size()) text += "\x03";
    }
    writeText("OBS/RAW/Surface/METAR_2010011712.TXT", text);
    ASSERT_EQ(run({"D17", "S12", "N211"}), 0) << log.substr(0, 3000);
    const auto st = surface("JAN1710S12.DAT");

    // Every station: each line's first group, and an identifier followed
    // by a day-time group anywhere on a line.
    static const std::regex start("(^|\\s)([A-Z][A-Z0-9]{3}) ([0-9]{2})([0-9]{2})([0-9]{2})Z");
    std::set<std::string> stations;
    std::map<std::string, std::vector<std::string>> ofTheHour;  // text from the identifier on
    for (const auto& l : lines) {
        stations.insert(l.substr(0, l.find(' ')));
        for (std::sregex_iterator m(l.begin(), l.end(), start), end; m != end; ++m) {
            const std::string id = (*m)[2];
            stations.insert(id);
            const int off = ((std::stoi((*m)[3]) - 17) * 24 + std::stoi((*m)[4]) - 12) * 60 + std::stoi((*m)[5]);
            if (off >= -30 && off <= 30) ofTheHour[id].push_back(l.substr(size_t(m->position(2))));
        }
    }
    for (const auto& id : stations)
        EXPECT_TRUE(st.count(id) || logHas("\n" + id + ": ")) << id << " is neither written nor named";

    // The counts.
    static const std::regex last("([0-9]+) SURFACE REPORTS IN METAR_2010011712.TXT: ([0-9]+) WRITTEN, ([0-9]+) PASSED "
                                 "OVER \\(([^)]*)\\); ([0-9]+) BULLETIN HEADINGS READ\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, last)) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    const int in = std::stoi(m[1]), written = std::stoi(m[2]), passed = std::stoi(m[3]);
    EXPECT_EQ(in, written + passed);
    EXPECT_EQ(written, int(st.size()));
    EXPECT_GE(in, int(lines.size()));
    EXPECT_EQ(std::stoi(m[5]), bulletins);
    int reasons = 0;
    const std::string why = m[4];
    static const std::regex count("([0-9]+) [A-Z]");
    for (std::sregex_iterator n(why.begin(), why.end(), count), end; n != end; ++n)
        reasons += std::stoi((*n)[1]);
    EXPECT_EQ(reasons, passed) << why;

    // The values, against Debian's decoder, of every station written whose
    // report of the hour stands once in the file: the text from its
    // identifier to the next report or "=".
    std::map<std::string, std::string> reports;
    for (const auto& [id, texts] : ofTheHour) {
        if (texts.size() != 1 || !st.count(id)) continue;
        std::string r = texts[0].substr(0, texts[0].find('='));
        std::smatch next;
        const std::string rest = r.substr(5);
        if (std::regex_search(rest, next, start)) r = r.substr(0, 5 + size_t(next.position(0)));
        reports[id] = r;
    }
    ASSERT_GT(reports.size(), 250u);
    DebianValues theirs;
    std::string output;
    if (!debianMetar(reports, theirs, output)) GTEST_SKIP() << "metar is not installed";
    for (const auto& [id, r] : reports) {
        ASSERT_TRUE(theirs.count(id)) << id << "\n" << output;
        auto& t = theirs[id];
        const auto& v = st.at(id);
        auto number = [&](const char* name) { return std::atof(t[name].c_str()); };
        if (!missing(v[3])) {
            EXPECT_NEAR(number("Temperature"), v[3], 0.51) << r;
        }
        if (!missing(v[4])) {
            EXPECT_NEAR(number("Dewpoint"), v[4], 0.51) << r;
        }
        if (!missing(v[9])) {
            const double unit = t["Wind speed"].find("MPS") != std::string::npos ? 1.0 : kt;
            EXPECT_NEAR(number("Wind speed") * unit, v[9], 0.01) << r;
            if (!missing(v[8]) && v[9] > 0.0f) {
                EXPECT_NEAR(std::fmod(number("Wind direction") + 360.0, 360.0), std::fmod(v[8], 360.0f), 0.01) << r;
            }
        }
        if (!missing(v[6])) {
            const double pressure =
                number("Pressure") * (t["Pressure"].find("Hg") != std::string::npos ? 33.8639 : 1.0);
            EXPECT_NEAR(pressure, v[6], 0.05) << r;
        }
    }
}

// Stations the shipped table lacks, added to the installation's table:
// identifier, latitude, longitude (east positive) as DATA\STNID.DAT holds them.
void addStations(const std::vector<std::tuple<std::string, float, float>>& stations) {
    std::string table = readText(scratchDir() / "DATA/STNID.DAT");
    for (const auto& [id, lat, lon] : stations) {
        char line[64];
        std::snprintf(line, sizeof line, "%-4s%6.2f%7.2f%5d\n", id.c_str(), lat, lon, 0);
        table += line;
    }
    writeText("DATA/STNID.DAT", table);
}

// Real reports (AWC's caches, the times set to the hour asked for): an
// automatic station's "AUTO NIL" is a NIL report; a tenths group whose
// dew point lies more than a degree from the body's ("15/12 ... T01451272",
// -27.2 against 12) gives its temperature (14.5) and not that dew point,
// and the log says so; "T0171////" gives the temperature 17.1 without a
// dew point; the groups of values not measured ("//", "R///////",
// "Q////", "A////") are passed over without a word.
TEST_F(BrellokProgram, NotMeasuredAndGarbledGroupsAreReadForWhatTheyAre) {
    addStations({{"SCSN", -33.63f, -71.62f}});
    writeText("OBS/RAW/Surface/METAR_2014092621.TXT",
              "SVMC 262100Z AUTO NIL\n"
              "ETOU 262128Z AUTO 02005KT 9999 BKN024 OVC060 15/12 A3032 RMK AO2 T01451272\n"
              "KDEN 262053Z 07008G15KT 10SM FEW110 17/ A3003 RMK AO2 SLP082 T0171////\n"
              "SCSN 262100Z AUTO 29005KT //// R/////// // OVC004 12/12 Q1017\n"
              "MSSM 262050Z 22004KT 9999 SCT033 FEW040CB 30/28 Q//// A//// RMK SCT130 TSRA N DST N\n"
              "GOOG 262100Z 32008KT CAVOK 34/18 Q////\n");
    ASSERT_EQ(run({"D26", "S21", "N211"}), 0) << log;
    const auto st = surface("SEP2614S21.DAT");
    const std::tuple<const char*, float, float> want[] = {
        {"ETOU", 14.5f, 12.0f}, {"KDEN", 17.1f, M}, {"SCSN", 12, 12}, {"MSSM", 30, 28}, {"GOOG", 34, 18}};
    for (const auto& [id, t, td] : want) {
        ASSERT_TRUE(st.count(id)) << id << "\n" << log;
        expectValue(t, st.at(id)[3], std::string(id) + " temperature");
        expectValue(td, st.at(id)[4], std::string(id) + " dew point");
    }
    EXPECT_TRUE(logHas("SVMC: NOT DECODED, NIL REPORT")) << log;
    EXPECT_TRUE(logHas("ETOU: TENTHS GROUP T01451272 GIVES THE DEW POINT -27.2 AGAINST THE BODY'S 12, NOT TAKEN"))
        << log;
    EXPECT_TRUE(logHas("6 SURFACE REPORTS IN METAR_2014092621.TXT: 5 WRITTEN, 1 PASSED OVER (1 NIL REPORT)")) << log;
    EXPECT_FALSE(logHas("NOT DECODED\n") || logHas("GROUP // ") || logHas("GROUP R/") || logHas("GROUP Q////") ||
                 logHas("GROUP A////"))
        << log;
}

// Text as UTF-16, little- or big-endian, with or without its byte-order mark.
std::string utf16Text(std::string_view text, bool mark, bool bigEndian) {
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : text) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

constexpr const char* kUtf16Reports =
    "METAR KOKC 262053Z 29010KT 10SM CLR 21/10 A2980\r\n"
    "METAR KTUL 262053Z 18008KT 10SM FEW250 24/12 A2985\r\n";

// A raw report file that cannot be read is named with the reason, and
// nothing waits: a named pipe in its place (which would wait for a writer
// for ever), a folder, a link to a file that does not exist; and a
// Surface folder that is none; a file that is not ASCII text.
TEST_F(BrellokProgram, AReportFileThatCannotBeReadIsNamedWithTheReason) {
    const fs::path raw = scratchDir() / "OBS/RAW/Surface", file = raw / "METAR_2014092621.TXT";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* said;
    };
    const Case cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         "METAR_2014092621.TXT CANNOT BE READ: IT IS A NAMED PIPE, NOT A FILE: NO SURFACE REPORTS"},
        {"a folder", [&] { fs::create_directories(file); },
         "METAR_2014092621.TXT CANNOT BE READ: IT IS A FOLDER, NOT A FILE: NO SURFACE REPORTS"},
        {"a link to nothing", [&] { fs::create_symlink(raw / "GONE.TXT", file); },
         "METAR_2014092621.TXT CANNOT BE READ: A LINK TO A FILE THAT DOES NOT EXIST: NO SURFACE REPORTS"},
        {"a Surface folder that is a file", [&] { writeText("OBS/RAW/Surface", "not a folder"); },
         "CANNOT BE READ: A PART OF THE PATH IS NOT A FOLDER"},
        // UTF-16 text would be read as reports of letters parted by NULs
        // ("M E T A R"): with its byte-order mark, little-endian, and
        // without it, big-endian; and a file a tenth of whose bytes are NULs.
        {"UTF-16 text with its mark",
         [&] { writeText("OBS/RAW/Surface/METAR_2014092621.TXT", utf16Text(kUtf16Reports, true, false)); },
         "METAR_2014092621.TXT CANNOT BE READ: IT IS UTF-16 TEXT, NOT ASCII TEXT: NO SURFACE REPORTS"},
        {"UTF-16 text without a mark",
         [&] { writeText("OBS/RAW/Surface/METAR_2014092621.TXT", utf16Text(kUtf16Reports, false, true)); },
         "METAR_2014092621.TXT CANNOT BE READ: IT IS UTF-16 TEXT, NOT ASCII TEXT: NO SURFACE REPORTS"},
        {"NULs",
         [&] {
             writeText("OBS/RAW/Surface/METAR_2014092621.TXT",
                       std::string(kUtf16Reports) + std::string(200, '\0'));
         },
         "METAR_2014092621.TXT CANNOT BE READ: IT IS NOT ASCII TEXT: NO SURFACE REPORTS"},
    };
    for (const auto& c : cases) {
        fs::remove_all(raw);
        fs::create_directories(raw);
        if (std::string(c.what).find("Surface") != std::string::npos) fs::remove_all(raw);
        c.make();
        // Should BRELLOK ever wait on the pipe, a writer that comes and goes
        // ends the wait, so that the check fails rather than hangs.
        std::atomic<bool> done{false};
        std::thread unblock([&] {
            for (int k = 0; k < 300 && !done; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (done) return;
            const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
        const int status = run({"D26", "S21", "N211"});
        done = true;
        unblock.join();
        EXPECT_EQ(status, 1) << c.what << "\n" << log;
        EXPECT_TRUE(logHas(c.said)) << c.what << "\n" << log;
        EXPECT_TRUE(logHas("NO REPORT DECODED: NO FILE WRITTEN")) << c.what << "\n" << log;
    }
    fs::remove_all(raw);
}

// Real reports of automatic stations (AWC's caches of 26 September 2014
// and 2 May 2020, NOAA's of 17 January 2010): a group of slashes stands for
// a wind, visibility, weather or cloud not measured and gives no value, so
// the temperature group after it is read; "18/XX" is 18 degrees without a
// dew point. Values as the groups say by hand.
TEST_F(BrellokProgram, SlashGroupsStandForGroupsNotMeasured) {
    struct Case {
        const char* report;
        float t, td;
    };
    const Case cases[] = {
        {"CYAH 171200Z AUTO ///// 9SM CLR M33/M39 A3019 RMK SLP275", -33, -39},
        {"CWUW 171200Z AUTO ///// 5/8SM CLR M30/ A2954", -30, M},
        {"ENQA 171150Z AUTO 27044KT 9999NDV /// 12/06 Q1007", 12, 6},
        {"NCPY 171200Z AUTO 09011KT //// ///// 33/24 Q1012", 33, 24},
        {"CWOB 171158Z AUTO ///// ////SM OVC003 M06/M06 A2970", -6, -6},
        {"LIVC 171206Z AUTO 22018KT 200V270 ///// 10/06 Q1030", 10, 6},
        {"CWCL 171200Z AUTO ///// M03/", -3, M},
        {"SKMZ 171200Z 00000KT 9999 BKN100 18/XX A3023 RMK HZ", 18, M},
    };
    addStations({{"CWCL", 51.13f, -121.5f}});
    std::string text;
    for (const auto& c : cases) text += std::string(c.report) + "=\n";
    writeText("OBS/RAW/Surface/METAR_2010011712.TXT", text);
    ASSERT_EQ(run({"D17", "S12", "N211"}), 0) << log;
    const auto st = surface("JAN1710S12.DAT");
    for (const auto& c : cases) {
        const std::string id = std::string(c.report).substr(0, 4);
        ASSERT_TRUE(st.count(id)) << id << "\n" << log;
        expectValue(c.t, st.at(id)[3], id + " temperature");
        expectValue(c.td, st.at(id)[4], id + " dew point");
    }
    EXPECT_FALSE(logHas("SECOND TEMPERATURE GROUP")) << log;
    EXPECT_TRUE(logHas("8 SURFACE REPORTS IN METAR_2010011712.TXT: 8 WRITTEN, 0 PASSED OVER")) << log;
}

// A wind whose speed was measured but not its direction ("///05KT", real
// reports of Guanare, Capo Mele and Timimoun) keeps its speed, in metres a
// second (1 kt = 0.514444 m/s), with the direction missing; a wind group of
// slashes only ("/////", CYAH) still gives neither; a calm one of unknown
// direction ("///00KT") is calm.
TEST_F(BrellokProgram, AWindOfUnknownDirectionKeepsItsSpeed) {
    struct Case {
        const char* report;
        float speed;
    };
    const Case cases[] = {
        {"SVGU 270703Z AUTO ///01KT 28/22 A2990", 0.514444f},
        {"LIMU 270655Z ///05KT 8000 FEW020 12/08 Q1020", 2.57222f},
        {"DAUT 270700Z ///05KT CAVOK 20/05 Q1015", 2.57222f},
        {"OIHR 270700Z ///00KT CAVOK 08/M03 Q1021", 0.0f},
        {"CYAH 270700Z AUTO ///// 9SM CLR M33/M39 A3019", M},
    };
    std::string text;
    for (const auto& c : cases) text += std::string(c.report) + "\n";
    writeText("OBS/RAW/Surface/METAR_2025112707.TXT", text);
    ASSERT_EQ(run({"D27", "S07", "N211"}), 0) << log;
    const auto st = surface("NOV2725S07.DAT");
    for (const auto& c : cases) {
        const std::string id = std::string(c.report).substr(0, 4);
        ASSERT_TRUE(st.count(id)) << id << "\n" << log;
        expectValue(c.speed, st.at(id)[9], id + " wind speed");
        expectValue(M, st.at(id)[8], id + " wind direction");
    }
    EXPECT_FALSE(logHas("NOT DECODED")) << log;
    EXPECT_TRUE(logHas("5 SURFACE REPORTS IN METAR_2025112707.TXT: 5 WRITTEN, 0 PASSED OVER")) << log;
}

// "MGTU 272200Z32004KT CAVOK 33/23" (AWC's cache): the day-time group run
// into the wind is read as the two groups, and the log says so: 320
// degrees, 4 kt (2.058 m/s), 33/23, CAVOK (10 km, no cloud). Run into
// another group ("272200ZCAVOK") it is read the same way.
TEST_F(BrellokProgram, ADayTimeGroupRunIntoTheWindIsReadAsBoth) {
    addStations({{"MGTU", 14.28f, -91.37f}, {"MGXX", 15.00f, -90.00f}});
    writeText("OBS/RAW/Surface/METAR_2025112722.TXT",
              "MGTU 272200Z32004KT CAVOK 33/23\nMGXX 272200ZCAVOK 30/20 Q1010\n" +
                  metar("MGGT", "272200Z", 25) + "\n");
    ASSERT_EQ(run({"D27", "S22", "N211"}), 0) << log;
    const auto st = surface("NOV2725S22.DAT");
    ASSERT_TRUE(st.count("MGTU")) << log;
    const auto& v = st.at("MGTU");
    expectValue(33, v[3], "temperature");
    expectValue(23, v[4], "dew point");
    expectValue(10, v[5], "visibility");
    expectValue(320, v[8], "wind direction");
    expectValue(4 * kt, v[9], "wind speed");
    expectValue(0, v[12], "sky cover");
    ASSERT_TRUE(st.count("MGXX")) << log;
    expectValue(30, st.at("MGXX")[3], "MGXX temperature");
    expectValue(10, st.at("MGXX")[5], "MGXX visibility");
    EXPECT_TRUE(
        logHas("MGTU: DAY AND TIME GROUP RUN INTO THE NEXT GROUP: 272200Z32004KT READ AS 272200Z 32004KT"))
        << log;
    EXPECT_FALSE(logHas("NO DAY AND TIME GROUP")) << log;
}

// Every upper-air report read is counted as the surface ones are: in =
// written + passed over, with the reasons. Of seven reports for 15 December
// 12 UTC: Norman's parts A and B are written, its part A again replaces the
// first, part C and a PILOT part B (PPBB, winds by height) are named as
// parts not used, a part A of 00 UTC is not of the hour, and one of a
// station the table does not hold is named.
TEST_F(BrellokProgram, TheUpperAirCountsAddUpAsTheSurfaceOnesDo) {
    const std::string ttaa =
        "TTAA 65121 72357 99968 11409 28510 00077 ///// ///// 92729 11830 26534 85428 06656 25048";
    const std::string ttbb = "TTBB 6512/ 72357 00968 11409 11928 13045 22800 04057 33640 10959";
    const std::string ppbb = "PPBB 65120 72357 90012 28510 27014 26534 90346 25048 24562 24062";
    const std::string ttcc = "TTCC 65120 72357 70880 558// 27545";
    const std::string early = "TTAA 65001 72249 99988 14816 26509 00093 ///// ///// 92750 14230 25033";
    const std::string unknown = "TTAA 65121 00001 99988 14816 26509 00093 ///// ///// 92750 14230 25033";
    writeText("OBS/RAW/Upper/TEMP_2005121512.TXT", ttaa + "=\n" + ttbb + "=\n" + ppbb + "=\n" + ttcc + "=\n" +
                                                       early + "=\n" + unknown + "=\n" + ttaa + "=\n");
    run({"D15", "U12", "N211"});
    EXPECT_TRUE(
        logHas("7 UPPER-AIR REPORTS IN TEMP_2005121512.TXT: 2 WRITTEN FOR 1 STATIONS, 5 PASSED OVER "
               "(2 PARTS NOT USED, 1 STATION NOT IN DATA\\STNID.DAT, 1 NOT OF THE HOUR, "
               "1 REPLACED BY A LATER REPORT OF ITS PART)"))
        << log;
    EXPECT_TRUE(logHas("72357: NOT DECODED, PART B OF A PILOT REPORT (PPBB, WINDS ALOFT) IS NOT USED"))
        << log;
    EXPECT_TRUE(logHas("72357: PART A REPLACED BY A LATER REPORT OF IT")) << log;
    EXPECT_FALSE(logHas("NOT A TEMP REPORT")) << log;
}

// One report a line without "=" (AWC's cache of 2 May 2020 and of 26
// September 2014): each report's values come from its own line. CWND's
// line holds no time group: it is named and passed over by itself, and
// YMML keeps its own 11/06. MHNO gives no altimeter, and MRLB's (COR between
// identifier and time) 29.79 inches are 1008.8 hPa. The last line, whole
// and ended by its line end, is written.
TEST_F(BrellokProgram, OneReportALineTakesValuesFromItsOwnLine) {
    writeText("OBS/RAW/Surface/METAR_2014092621.TXT",
              "YMML 262034Z 25021G31KT 9999 BKN021 11/06 Q1006 FM0034 MOD/SEV TURB BLW 5000FT\n"
              "CWND M01/M01 RMK T10081010\n"
              "MHNO 262100Z 19008KT 9999 SCT035TCU 26/21 TCU N NE E SW HZ\n"
              "MRLB COR 262100Z 29005KT 9999 VCSH FEW015 BKN100 27/22 A2979\n"
              "CYMU 262100Z 33015KT 15SM VCFG FEW003 BKN006 OVC015 06/06 A2985 RMK SF2SC5SC1 VIS NE 1 PRESRR "
              "LAST OBS/ NEXT 271200Z SLP114\n");
    ASSERT_EQ(run({"D26", "S21", "N211"}), 0) << log;
    const auto st = surface("SEP2614S21.DAT");
    EXPECT_EQ(st.size(), 4u) << log;
    struct Want {
        const char* id;
        float t, td, altimeter, slpCode, sky;
    };
    for (const Want& w : {Want{"YMML", 11, 6, 1006, M, 6}, Want{"MHNO", 26, 21, M, M, 4},
                          Want{"MRLB", 27, 22, 29.79f * 33.8639f, M, 6}, Want{"CYMU", 6, 6, 29.85f * 33.8639f, 114, 8}}) {
        ASSERT_TRUE(st.count(w.id)) << w.id << "\n" << log;
        const auto& v = st.at(w.id);
        expectValue(w.t, v[3], std::string(w.id) + " temperature");
        expectValue(w.td, v[4], std::string(w.id) + " dew point");
        expectValue(w.altimeter, v[6], std::string(w.id) + " altimeter");
        expectValue(w.slpCode, v[7], std::string(w.id) + " sea-level pressure");
        expectValue(w.sky, v[12], std::string(w.id) + " sky");
    }
    EXPECT_TRUE(logHas("CWND: NOT DECODED, NO DAY AND TIME GROUP: CWND M01/M01 RMK T10081010")) << log;
    EXPECT_FALSE(logHas("NEXT:")) << log;
    EXPECT_TRUE(logHas("5 SURFACE REPORTS IN METAR_2014092621.TXT: 4 WRITTEN, 1 PASSED OVER (1 NOT DECODED)")) << log;
}

// Bulletins of an NWS dump follow each other with only a sequence number
// between them (no start or end of message): each heading is read, a NIL
// report is named, the CCA bulletin's report replaces the one it corrects,
// the routine report is kept beside the SPECI of the bulletin before, and
// the AWIPS line after a heading is no report. Weather in the vicinity with
// an intensity and cloud groups with their genus give their values.
TEST_F(BrellokProgram, BulletinsOfADumpFollowEachOther) {
    addStations({{"HLLT", 32.66f, 13.16f}});
    writeText("OBS/RAW/Surface/METAR_2010011712.TXT",
              "673\n"
              "SAUS70 KWBC 171200\n"
              "METAR\n"
              "KOKC 171152Z 29010KT 10SM OVC020 01/M10 A2992=\n"
              "KTUL 171153Z 29010KT 10SM -VCTSRA OVC020 02/M10 A2992=\n"
              "674\n"
              "SAXX70 KWBC 171200 RRA\n"
              "METAR\n"
              "METAR HLLT NIL=\n"
              "KAMA 171153Z 29010KT 10SM FEW020CU SCT030SC BKN040SC 04/M10 A2992=\n"
              "675\n"
              "SAUS70 KWBC 171200 CCA\n"
              "METAR\n"
              "KOKC 171152Z 29010KT 10SM OVC020 11/M10 A2992=\n"
              "676\n"
              "SAUS44 KWBC 171210\n"
              "SPECI\n"
              "KDFW 171205Z 29010KT 10SM OVC020 05/M10 A2992=\n"
              "677\n"
              "SAUS46 KSGX 171200\n"
              "MTRNZY\n"
              "METAR KNZY 171153Z 29010KT 10SM +VCTSRA OVC020 06/M10 A2992=\n"
              "KDFW 171153Z 29010KT 10SM OVC020 15/M10 A2992=\n");
    ASSERT_EQ(run({"D17", "S12", "N211"}), 0) << log;
    const auto st = surface("JAN1710S12.DAT");
    struct Want {
        const char* id;
        float t, sky, ww;
    };
    for (const Want& w : {Want{"KOKC", 11, 8, M}, Want{"KTUL", 2, 8, 17}, Want{"KAMA", 4, 6, M},
                          Want{"KNZY", 6, 8, 17}, Want{"KDFW", 15, 8, M}}) {
        ASSERT_TRUE(st.count(w.id)) << w.id << "\n" << log;
        expectValue(w.t, st.at(w.id)[3], std::string(w.id) + " temperature");
        expectValue(w.sky, st.at(w.id)[12], std::string(w.id) + " sky");
        expectValue(w.ww, st.at(w.id)[14], std::string(w.id) + " weather");
    }
    EXPECT_EQ(st.size(), 5u) << log;
    for (const char* said : {"HLLT: NOT DECODED, NIL REPORT: METAR HLLT NIL", "KOKC: 171152Z REPLACED BY ITS CORRECTION",
                             "KDFW: SPECI 171205Z PASSED OVER BESIDE A ROUTINE REPORT OF THE HOUR",
                             "8 SURFACE REPORTS IN METAR_2010011712.TXT: 5 WRITTEN, 3 PASSED OVER (1 NIL REPORT, 1 "
                             "REPLACED BY A CORRECTION, 1 SPECI BESIDE A ROUTINE REPORT); 5 BULLETIN HEADINGS READ"})
        EXPECT_TRUE(logHas(said)) << said << "\n" << log;
    EXPECT_FALSE(logHas("(NO IDENTIFIER)")) << log;
    EXPECT_FALSE(logHas("MTRNZY:")) << log;
}

// A group of 50,000 characters (a runway group, a visibility in miles, a
// string of letters) is decoded or named, never a crash: the hour's other
// reports are written.
TEST_F(BrellokProgram, AReportOfAnyLengthIsDecodedOrNamed) {
    const std::string r24 = "R24/" + std::string(50000, 'X');
    const std::string miles = std::string(50000, '1') + "SM";
    writeText("OBS/RAW/Surface/METAR_2025011500.TXT",
              metar("KOKC", "150000Z", 1) + "=\n" + "KTUL 150000Z 29010KT 10SM " + r24 + " OVC020 02/M10 A2992=\n" +
                  "KDFW 150000Z 29010KT " + miles + " OVC020 03/M10 A2992=\n" + "KAMA 150000Z " +
                  std::string(50000, 'A') + "=\n" + metar("KICT", "150000Z", 5) + "=\n");
    ASSERT_EQ(run({"D15", "S00", "N211"}), 0) << log.substr(0, 2000);
    const auto st = surface("JAN1525S00.DAT");
    for (const auto& [id, t] : {std::pair<const char*, float>{"KOKC", 1}, {"KTUL", 2}, {"KDFW", 3}, {"KICT", 5}}) {
        ASSERT_TRUE(st.count(id)) << id;
        expectValue(t, st.at(id)[3], id);
    }
    EXPECT_TRUE(logHas("KDFW: VISIBILITY GROUP 1111")) << log.substr(0, 2000);
    EXPECT_TRUE(logHas("KAMA: NOT DECODED, NO OBSERVED VALUE")) << log.substr(0, 2000);
}

// The command line: an argument given twice (two days, two grids, a grid by
// number and by octants) is refused with a clear message and status 2, and
// nothing is written; a missing raw file is named as it would be found.
TEST_F(BrellokProgram, ArgumentsAreGivenOnceAndAMissingFileIsNamed) {
    writeText("OBS/RAW/Surface/METAR_2025011500.TXT", metar("KOKC", "150000Z", 1) + "=\n" +
                                                           metar("KTUL", "150000Z", 2) + "=\n" +
                                                           metar("KDFW", "150000Z", 3) + "=\n");
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"D15", "D16", "S00", "N211"}, "ARGUMENT D16 REPEATS D15: GIVE EACH ONCE"},
        {{"D15", "S00", "N003", "N211"}, "ARGUMENT N211 REPEATS N003: GIVE EACH ONCE"},
        {{"D15", "S00", "N211", "WKL"}, "ARGUMENT WKL REPEATS N211: GIVE EACH ONCE"},
        {{"D15", "S00", "S12", "N211"}, "ARGUMENT S12 REPEATS S00: GIVE EACH ONCE"},
    };
    for (const auto& [args, said] : refused) {
        EXPECT_EQ(run(args), 2) << said << "\n" << log;
        EXPECT_TRUE(logHas(said)) << said << "\n" << log;
        EXPECT_FALSE(fs::exists(scratchDir() / "JAN1525S00.QAV"));
    }
    EXPECT_EQ(run({"D16", "S12", "N211"}), 1) << log;
    EXPECT_TRUE(logHas("NO SURFACE REPORTS: NO FILE METAR_??????1612.TXT (OF ANY YEAR AND MONTH) IN " +
                       (scratchDir() / "OBS/RAW/Surface").string()))
        << log;
    EXPECT_FALSE(logHas("yyyymm")) << log;
}

// The observation file and the grid file are put in place together: a
// full disk at either leaves neither (and no temporary), the log names the
// file and the reason, and the status is 1; a later run writes both. A
// reanalysis on a full disk keeps the grid file it would replace whole.
TEST_F(BrellokProgram, TheTwoFilesAreWrittenTogetherOrNotAtAll) {
    writeText("OBS/RAW/Surface/METAR_2025011500.TXT", metar("KOKC", "150000Z", 1) + "=\n" +
                                                           metar("KTUL", "150000Z", 2) + "=\n" +
                                                           metar("KDFW", "150000Z", 3) + "=\n");
    const std::string brellok = std::string(KEST_BIN_DIR) + "/BRELLOK";
    auto files = [] {
        std::vector<std::string> out;
        for (const auto& dir : {scratchDir(), scratchDir() / "OBS"})
            for (const auto& e : fs::directory_iterator(dir))
                if (e.is_regular_file() && e.path().filename().string().rfind("JAN1525S00", 0) == 0)
                    out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    fs::create_directories(scratchDir() / "OBS");
    for (const char* ending : {".QAV", ".DAT"}) {
        const auto r = platform::runShellCommand("KEST_WRITE_FAULT=ENOSPC:" + std::string(ending) + " '" + brellok +
                                                     "' D15 S00 N211",
                                                 scratchDir());
        EXPECT_EQ(r.exitCode, 1) << ending << r.output;
        const std::string target = ending == std::string(".QAV") ? (scratchDir() / "JAN1525S00.QAV").string()
                                                                 : (scratchDir() / "OBS/JAN1525S00.DAT").string();
        EXPECT_NE(r.output.find("CANNOT WRITE " + target + ": NO SPACE LEFT ON THE DISK: NO FILE WRITTEN"),
                  std::string::npos)
            << ending << r.output;
        EXPECT_EQ(files(), std::vector<std::string>{}) << ending;
    }
    ASSERT_EQ(run({"D15", "S00", "N211"}), 0) << log;
    EXPECT_EQ(files(), (std::vector<std::string>{"JAN1525S00.DAT", "JAN1525S00.QAV"}));
    const std::string grid = readText(scratchDir() / "JAN1525S00.QAV");
    const auto r = platform::runShellCommand("KEST_WRITE_FAULT=ENOSPC:.QAV '" + brellok + "' D15 S00 N211 R",
                                             scratchDir());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("NO SPACE LEFT ON THE DISK"), std::string::npos) << r.output;
    EXPECT_EQ(readText(scratchDir() / "JAN1525S00.QAV"), grid);
    EXPECT_EQ(files(), (std::vector<std::string>{"JAN1525S00.DAT", "JAN1525S00.QAV"}));
}

// On a disk without hard links and without an atomic "rename unless
// there" (FAT, exFAT, many network shares: the writing routine's seam
// stands for it) the two files are written as on any other, and kept
// afterwards. An observation folder that cannot be made is named with the
// system's reason, and nothing is written.
TEST_F(BrellokProgram, TheTwoFilesAreWrittenOnEveryDiskOrNamedWhyNot) {
    writeText("OBS/RAW/Surface/METAR_2025011500.TXT", metar("KOKC", "150000Z", 1) + "=\n" +
                                                           metar("KTUL", "150000Z", 2) + "=\n" +
                                                           metar("KDFW", "150000Z", 3) + "=\n");
    const std::string brellok = std::string(KEST_BIN_DIR) + "/BRELLOK";
    // OBS/RAW holds the reports: the grid folder is made another one here.
    writeText("USER/KESTCFG.DAT", "GRIB\\WAFS\\\nGRIB\\NWS\\\nGRIB\\MOS\\\nOBS\\RAW\\\nGRIDS\\\n");
    fs::create_directories(scratchDir() / "GRIDS");
    writeText("GRIDS/OBS", "a file where the folder should be");
    auto r = platform::runShellCommand("'" + brellok + "' D15 S00 N211", scratchDir());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("CANNOT MAKE THE FOLDER " + (scratchDir() / "GRIDS/OBS").string() +
                            ": A PART OF THE PATH IS NOT A FOLDER: NO FILE WRITTEN"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(scratchDir() / "GRIDS/JAN1525S00.QAV"));
    fs::remove(scratchDir() / "GRIDS/OBS");
    const std::string fat = "KEST_WRITE_FAULT=EINVAL@RENAMEAT2,EPERM@LINK ";
    r = platform::runShellCommand(fat + "'" + brellok + "' D15 S00 N211", scratchDir());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string obs = readText(scratchDir() / "GRIDS/OBS/JAN1525S00.DAT");
    EXPECT_GT(readText(scratchDir() / "GRIDS/JAN1525S00.QAV").size(), 1000u);
    EXPECT_NE(obs.find("KOKC"), std::string::npos);
    r = platform::runShellCommand(fat + "'" + brellok + "' D15 S00 N211 R", scratchDir());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readText(scratchDir() / "GRIDS/OBS/JAN1525S00.DAT"), obs);
    for (const auto& dir : {scratchDir() / "GRIDS", scratchDir() / "GRIDS/OBS"})
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp~"), std::string::npos) << e.path();
}

// Real NWS collectives (pyIEM's product examples, tests/fixtures/
// observations/nws-collectives): SOH/ETX with CR CR LF, a no-break space
// between two groups, a NUL byte inside the remarks after an AWIPS line, a
// heading ending in RTD and one without the figures of ii ("SAEW"), a
// Canadian collective of the older SA form, a report without "=", repeated
// and garbled reports. Each report is written or named; values as the
// groups say by hand.
TEST_F(BrellokProgram, TheNwsCollectivesAreReadWhole) {
    struct Station {
        const char* id;
        float t, sky;
    };
    struct Case {
        const char* file;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> said;
        std::vector<Station> stations;
    };
    const Case cases[] = {
        {"badchars.txt", {"D03", "S21", "N211"}, 0,
         {"3 SURFACE REPORTS IN METAR_2010010321.TXT: 3 WRITTEN, 0 PASSED OVER; 1 BULLETIN HEADINGS READ"},
         {{"HKJK", 17, 6}, {"HRYR", 21, 4}, {"HUEN", 22, 4}}},
        {"kawn.txt", {"D02", "S01", "N211"}, 0,
         {"3 SURFACE REPORTS IN METAR_2010010201.TXT: 3 WRITTEN, 0 PASSED OVER; 1 BULLETIN HEADINGS READ"},
         {{"LFBA", 17, M}, {"LFBD", 15, 6}, {"LFLL", 16, 4}}},
        {"collective.txt", {"D08", "S14", "N211"}, 0,
         {"QQQQ: NOT DECODED, NO DAY AND TIME GROUP: METAR QQQQ O81354Z",
          "(NO IDENTIFIER): NOT DECODED, NO STATION IDENTIFIER: METAR 1QQQ",
          "14 SURFACE REPORTS IN METAR_2010010814.TXT: 7 WRITTEN, 7 PASSED OVER (3 NOT DECODED, 4 A CLOSER REPORT "
          "KEPT); 1 BULLETIN HEADINGS READ"},
         {{"KSPS", 25, 6}, {"KMIA", 23, 8}, {"KEST", 22, 8}}},
        // Too few stations for a grid: the log still counts them.
        {"kmwn.txt", {"D20", "S04", "N211"}, 1,
         {"1 SURFACE REPORTS IN METAR_2010012004.TXT: 1 WRITTEN, 0 PASSED OVER; 1 BULLETIN HEADINGS READ"}, {}},
        {"nullbyte.txt", {"D23", "S14", "N211"}, 1,
         {"1 SURFACE REPORTS IN METAR_2010012314.TXT: 1 WRITTEN, 0 PASSED OVER; 1 BULLETIN HEADINGS READ"}, {}},
        {"rtd_bbb.txt", {"D09", "S09", "N211"}, 1,
         {"1 SURFACE REPORTS IN METAR_2010010909.TXT: 1 WRITTEN, 0 PASSED OVER; 1 BULLETIN HEADINGS READ"}, {}},
        {"sa.txt", {"D24", "S14", "N211"}, 1,
         {"WZR: NOT DECODED, A REPORT OF THE SA FORM, NOT A METAR: WZR SA 1400",
          "4 SURFACE REPORTS IN METAR_2010012414.TXT: 0 WRITTEN, 4 PASSED OVER (4 NOT DECODED); 1 BULLETIN HEADINGS "
          "READ"},
         {}},
    };
    for (const auto& c : cases) {
        const std::string hour = c.args[0].substr(1) + c.args[1].substr(1);
        std::error_code ec;
        fs::remove_all(scratchDir() / "OBS/RAW/Surface", ec);
        writeText("OBS/RAW/Surface/METAR_201001" + hour + ".TXT",
                  readText(fixtureDir() / "observations/nws-collectives" / c.file));
        EXPECT_EQ(run(c.args), c.status) << c.file << "\n" << log;
        for (const auto& s : c.said) EXPECT_TRUE(logHas(s)) << c.file << ": " << s << "\n" << log;
        EXPECT_FALSE(logHas("GROUP SCT100")) << c.file << "\n" << log;
        EXPECT_FALSE(logHas("MTRNZY")) << c.file << "\n" << log;
        EXPECT_FALSE(logHas("CUT OFF")) << c.file << "\n" << log;
        if (c.stations.empty()) continue;
        const auto st = surface("JAN" + hour.substr(0, 2) + "10S" + hour.substr(2) + ".DAT");
        for (const auto& s : c.stations) {
            ASSERT_TRUE(st.count(s.id)) << c.file << " " << s.id << "\n" << log;
            expectValue(s.t, st.at(s.id)[3], std::string(c.file) + " " + s.id + " temperature");
            expectValue(s.sky, st.at(s.id)[12], std::string(c.file) + " " + s.id + " sky");
        }
    }
}

// ---------------------------------------------------------------- the corpus check

// One report of AWC's cache with AWC's own decoded values (-9999 where AWC
// gives none).
struct AwcReport {
    std::string raw, id, time;  // time "2014-09-26T21:35:00Z"
    float lat = 0, lon = 0, elevation = 0;
    float t = M, td = M, dir = M, knots = M, miles = M, inches = M, slp = M;
    std::string weather;
    int oktas = -1;  // the most of the sky cover groups, -1 for none
    bool special = false;  // AWC's metar_type SPECI
};

float awcValue(const std::string& s) {
    if (s.empty()) return M;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    return end == s.c_str() ? M : v;
}

std::vector<AwcReport> awcCache(const fs::path& file) {
    std::vector<AwcReport> out;
    std::istringstream in(readText(file));
    bool header = false;
    for (std::string line; std::getline(in, line);) {
        if (!header) {
            header = line.rfind("raw_text,", 0) == 0;
            continue;
        }
        std::vector<std::string> f(1);
        for (char c : line) {
            if (c == ',')
                f.emplace_back();
            else
                f.back().push_back(c);
        }
        if (f.size() < 44) continue;
        AwcReport r;
        r.raw = f[0];
        r.id = f[1];
        r.time = f[2];
        r.lat = awcValue(f[3]);
        r.lon = awcValue(f[4]);
        r.elevation = awcValue(f[43]);
        r.t = awcValue(f[5]);
        r.td = awcValue(f[6]);
        r.dir = awcValue(f[7]);
        r.knots = awcValue(f[8]);
        r.miles = awcValue(f[10]);
        r.inches = awcValue(f[11]);
        r.slp = awcValue(f[12]);
        r.weather = f[21];
        r.special = f[42] == "SPECI";
        for (size_t k : {22u, 24u, 26u, 28u}) {
            const std::string& c = f[k];
            const int o = c == "FEW" ? 2 : c == "SCT" ? 4 : c == "BKN" ? 6 : c == "OVC" ? 8 : c == "OVX" ? 9
                          : c.empty()                                                         ? -1
                                                                                              : 0;
            r.oktas = std::max(r.oktas, o);
        }
        out.push_back(r);
    }
    return out;
}

// The first word of a report that is its identifier.
std::string identifierOf(const std::string& raw) {
    std::istringstream in(raw);
    std::string w;
    while (in >> w)
        if (w != "METAR" && w != "SPECI" && w != "COR") return w;
    return {};
}

// Whether the report's identifier is followed by a day-time group (after
// COR perhaps): a report that can begin where the one before it has no end.
bool hasDayTime(const std::string& raw) {
    std::istringstream in(raw);
    std::string w;
    while (in >> w && (w == "METAR" || w == "SPECI" || w == "COR")) {
    }
    in >> w;
    if (w == "COR") in >> w;
    return w.size() == 7 && w[6] == 'Z' && std::all_of(w.begin(), w.begin() + 6, ::isdigit);
}

// The six framings of one hour's reports, the last the reference: WMO
// bulletins of 40 reports between SOH and ETX with CR CR LF, and with CR
// alone; teleprinter bulletins between ZCZC and NNNN; those bulletins with
// no "=" and each report wrapped at 40 columns without indent; every
// report on one line without "="; one report a line without "=". In the
// two framings without "=" or a line end to end a report, a report with
// no day-time group after its identifier is left out: no reader can tell
// where it begins.
const char* const kFramings[] = {"SOH/ETX BULLETINS, CR CR LF", "SOH/ETX BULLETINS, CR ALONE",
                                 "ZCZC/NNNN BULLETINS",         "ZCZC/NNNN BULLETINS WITHOUT \"=\", WRAPPED",
                                 "ALL ON ONE LINE WITHOUT \"=\"", "ONE REPORT A LINE"};
constexpr int kReferenceFraming = 5;

std::string framed(const std::vector<AwcReport>& reports, int framing, const std::string& ddhh) {
    std::string text;
    for (size_t k = 0; k < reports.size(); ++k) {
        const bool first = k % 40 == 0, last = k + 1 == reports.size() || k % 40 == 39;
        char seq[8];
        std::snprintf(seq, sizeof seq, "%03zu", (k / 40) % 1000);
        const std::string& raw = reports[k].raw;
        if (framing == 0 || framing == 1) {
            const std::string e = framing == 0 ? "\r\r\n" : "\r";
            if (first) text += "\x01" + e + std::string(seq) + e + "SAXX99 KAWC " + ddhh + "00" + e + "METAR" + e;
            text += raw + "=" + e;
            if (last) text += "\x03";
        } else if (framing == 2) {
            if (first) text += "ZCZC " + std::string(seq) + "\nSAXX99 KAWC " + ddhh + "00\nMETAR\n";
            text += raw + "=\n";
            if (last) text += "NNNN\n";
        } else if (framing == 3) {
            if (first) text += "ZCZC " + std::string(seq) + "\nSAXX99 KAWC " + ddhh + "00\nMETAR\n";
            if (!hasDayTime(raw)) continue;
            std::string line;
            std::istringstream in(raw);
            for (std::string w; in >> w;) {
                if (!line.empty() && line.size() + 1 + w.size() > 40) text += line + "\n", line.clear();
                line += (line.empty() ? "" : " ") + w;
            }
            text += line + "\n";
            if (last) text += "NNNN\n";
        } else if (framing == 4) {
            if (hasDayTime(raw)) text += (text.empty() ? "" : " ") + raw;
        } else {
            text += raw + "\n";
        }
    }
    return framing == 4 ? text + "\n" : text;
}

// Minutes between an AWC time and the hour asked for.
int minutesOff(const std::string& time, int day, int hour) {
    const int d = std::atoi(time.substr(8, 2).c_str()), h = std::atoi(time.substr(11, 2).c_str()),
              m = std::atoi(time.substr(14, 2).c_str());
    // The hour before midnight of day 2 is of day 1 of the same month.
    return ((d - day) * 24 + (h - hour)) * 60 + m;
}

bool hasGroupStartingWith(const std::string& raw, char letter) {
    std::istringstream in(raw);
    for (std::string w; in >> w;) {
        if (w == "RMK") break;
        if (w.size() == 5 && w[0] == letter && std::all_of(w.begin() + 1, w.end(), ::isdigit)) return true;
    }
    return false;
}

// The altimeter setting of the first pressure group of the body (Qnnnn in
// hPa, Annnn in hundredths of an inch of mercury, 1 inHg = 33.8639 hPa).
float firstPressureGroup(const std::string& raw) {
    std::istringstream in(raw);
    for (std::string w; in >> w;) {
        if (w == "RMK") break;
        if (w.size() == 5 && (w[0] == 'Q' || w[0] == 'A') && std::all_of(w.begin() + 1, w.end(), ::isdigit))
            return w[0] == 'Q' ? float(std::stoi(w.substr(1))) : float(std::stoi(w.substr(1))) / 100.0f * 33.8639f;
    }
    return M;
}

// A group of the body before the remarks for which `is` holds.
template <class Test>
bool bodyHas(const std::string& raw, Test is) {
    std::istringstream in(raw);
    for (std::string w; in >> w;) {
        if (w == "RMK") break;
        if (is(w)) return true;
    }
    return false;
}

bool endsWith(const std::string& w, const std::string& end) {
    return w.size() > end.size() && w.compare(w.size() - end.size(), end.size(), end) == 0;
}

// WMO ww (code table 4677) of the weather groups AWC's wx_string holds, by
// the table's own wording: intensity "-" slight, none moderate, "+" heavy;
// showers of rain 80 slight, 81 moderate or heavy; thunderstorm with rain
// 95; in the vicinity: showers 16, thunderstorm 17, fog 40; fog patches
// (BC) 11; dust raised by wind (DR, BL) 07; a descriptor or a vicinity
// without a phenomenon, and precipitation of unknown type (UP), have no
// entry (-1). The most of the groups is the report's ww.
int awcPresentWeather(const std::string& wx) {
    static const std::map<std::string, int> table = {
        {"-DZ", 51}, {"DZ", 53},   {"+DZ", 55},   {"-RA", 61},   {"RA", 63},   {"+RA", 65},   {"-SN", 71},
        {"SN", 73},  {"+SN", 75},  {"-SHRA", 80}, {"SHRA", 81},  {"+SHRA", 81}, {"-TSRA", 95}, {"TSRA", 95},
        {"TS", 17},  {"VCTS", 17}, {"VCSH", 16},  {"VCFG", 40},  {"FG", 45},   {"BCFG", 11},  {"BR", 10},
        {"HZ", 5},   {"FU", 4},    {"DRDU", 7},   {"SH", -1},    {"VC", -1},   {"UP", -1}};
    int ww = -1;
    std::istringstream in(wx);
    for (std::string g; in >> g;) {
        const auto it = table.find(g);
        if (it == table.end()) return -2;  // a group the check has no code for
        ww = std::max(ww, it->second);
    }
    return ww;
}

// AWC's caches of two hours (a cut of 1,822 reports; see the fixtures'
// first lines), each framed six ways, run through BRELLOK: every report
// read is written or named with a reason that is true of it (in = written
// + passed over); every framing gives the same observation file as one
// report a line; and every written station's values agree with AWC's
// decoding of the one report it came from (the correction of the hour,
// else the routine report nearest the hour, else the SPECI nearest, the
// first of two as near), temperature, dew point, wind, visibility,
// altimeter, sea-level pressure, sky cover and present weather, or differ
// by a rule the README states: of a report that gives its pressure both as
// Qnnnn and Annnn the first is taken (and checked), and AWC gives winds
// reported in metres a second rounded to whole knots.
TEST_F(BrellokProgram, AwcCachesInEveryFramingAgreeWithAwc) {
    struct Hour {
        const char* fixture;
        const char* file;  // METAR_<yyyymmddhh>.TXT
        const char* grid;  // the observation file's name
        int day, hour;
    };
    const Hour hours[] = {{"awc-2014-09-26T21-cut.csv", "METAR_2014092621.TXT", "SEP2614S21.DAT", 26, 21},
                          {"awc-2020-05-02T00-cut.csv", "METAR_2020050200.TXT", "MAY0220S00.DAT", 2, 0}};
    std::map<std::string, std::map<std::string, int>> tally;  // by framing: the counts the closing note gives
    for (const Hour& h : hours) {
        const std::vector<AwcReport> reports = awcCache(fixtureDir() / "observations" / h.fixture);
        ASSERT_GT(reports.size(), 800u) << h.fixture;
        // The station table of the cache's own positions.
        std::string table;
        std::set<std::string> placed;
        for (const auto& r : reports) {
            // A station the cache gives no position is not in the table.
            if (r.id.size() != 4 || missing(r.lat) || missing(r.lon) || !placed.insert(r.id).second) continue;
            char line[64];
            std::snprintf(line, sizeof line, "%-4s%6.2f%7.2f%5.0f\n", r.id.c_str(), r.lat, r.lon, r.elevation);
            table += line;
        }
        writeText("DATA/STNID.DAT", table);
        // The one report each station's values come from.
        std::map<std::string, const AwcReport*> source;
        {
            std::map<std::string, std::vector<const AwcReport*>> byId;
            for (const auto& r : reports)
                if (std::abs(minutesOff(r.time, h.day, h.hour)) <= 30) byId[identifierOf(r.raw)].push_back(&r);
            for (const auto& [id, list] : byId) {
                const AwcReport* best = nullptr;
                auto rank = [&](const AwcReport* r) {
                    const bool cor = r->raw.find(" COR ") != std::string::npos || r->raw.rfind("COR ", 0) == 0;
                    return std::make_tuple(cor ? 0 : 1, r->special ? 1 : 0, std::abs(minutesOff(r->time, h.day, h.hour)));
                };
                for (const AwcReport* r : list)
                    if (!best || rank(r) < rank(best)) best = r;
                source[id] = best;
            }
        }
        char ddhh[8];
        std::snprintf(ddhh, sizeof ddhh, "%02d%02d", h.day, h.hour);
        std::map<int, std::string> files;  // the observation file of each framing
        for (int framing = kReferenceFraming; framing >= 0; --framing) {
            const std::string what = std::string(h.fixture) + " " + kFramings[framing];
            auto& count = tally[kFramings[framing]];
            writeText(std::string("OBS/RAW/Surface/") + h.file, framed(reports, framing, ddhh));
            fs::remove(scratchDir() / (std::string(h.grid).substr(0, 10) + ".QAV"));
            fs::remove(scratchDir() / "OBS" / h.grid);
            char d[8], s[8];
            std::snprintf(d, sizeof d, "D%02d", h.day);
            std::snprintf(s, sizeof s, "S%02d", h.hour);
            ASSERT_EQ(run({d, s, "N211"}), 0) << what << "\n" << log.substr(0, 3000);
            files[framing] = readText(scratchDir() / "OBS" / h.grid);
            if (framing != kReferenceFraming) {
                EXPECT_EQ(files[framing], files[kReferenceFraming])
                    << what << ": THE OBSERVATION FILE DIFFERS FROM ONE REPORT A LINE'S";
            }
            const auto written = surface(h.grid);
            // The accounting of the last line.
            const size_t at = log.find(" SURFACE REPORTS IN " + std::string(h.file));
            ASSERT_NE(at, std::string::npos) << what;
            const size_t lineStart = log.rfind('\n', at) + 1;
            const std::string counts = log.substr(lineStart, log.find('\n', at) - lineStart);
            int in = 0, out = 0, passed = 0;
            ASSERT_EQ(std::sscanf(counts.c_str(), "%d SURFACE REPORTS IN %*s %d WRITTEN, %d PASSED OVER", &in, &out,
                                  &passed),
                      3)
                << counts;
            size_t expectedIn = reports.size();
            if (framing == 3 || framing == 4)
                expectedIn = size_t(std::count_if(reports.begin(), reports.end(),
                                                  [](const AwcReport& r) { return hasDayTime(r.raw); }));
            EXPECT_EQ(size_t(in), expectedIn) << what << ": " << counts;
            EXPECT_EQ(in, out + passed) << what << ": " << counts;
            EXPECT_EQ(size_t(out), written.size()) << what << ": " << counts;
            count["reports in"] += in;
            count["written"] += out;
            count["passed over"] += passed;
            // Every report's identifier is written or named, with a true reason.
            std::map<std::string, std::vector<std::string>> said;
            {
                std::istringstream lines(log);
                for (std::string l; std::getline(lines, l);)
                    if (l.size() > 6 && l[4] == ':') said[l.substr(0, 4)].push_back(l.substr(6));
            }
            for (const auto& r : reports) {
                const std::string id = identifierOf(r.raw);
                if (written.count(id) || ((framing == 3 || framing == 4) && !hasDayTime(r.raw))) continue;
                ASSERT_TRUE(said.count(id)) << what << ": " << id << " NEITHER WRITTEN NOR NAMED: " << r.raw;
                bool reason = false;
                for (const auto& l : said[id]) {
                    if (l.find("IS NOT OF DAY") != std::string::npos) {
                        EXPECT_GT(std::abs(minutesOff(r.time, h.day, h.hour)), 30) << what << ": " << l;
                        reason = true;
                        ++count["passed over: not of the hour"];
                    } else if (l.find("NOT DECODED, NO OBSERVED VALUE") != std::string::npos) {
                        EXPECT_TRUE(missing(r.t) && missing(r.knots) && missing(r.inches) && missing(r.miles) &&
                                    r.weather.empty() && r.oktas < 0)
                            << what << ": " << l;
                        reason = true;
                        ++count["passed over: no observed value"];
                    } else if (l.find("NOT DECODED, NIL REPORT") != std::string::npos) {
                        EXPECT_NE(r.raw.find(" NIL"), std::string::npos) << what << ": " << l;
                        reason = true;
                        ++count["passed over: nil report"];
                    } else if (l.find("NOT DECODED, NO DAY AND TIME GROUP") != std::string::npos) {
                        EXPECT_FALSE(hasDayTime(r.raw)) << what << ": " << l;
                        reason = true;
                        ++count["passed over: no day and time group"];
                    } else if (l.rfind("NOT DECODED, STATION NOT IN", 0) == 0) {
                        EXPECT_TRUE(missing(r.lat) || missing(r.lon)) << what << ": " << l;
                        reason = true;
                        ++count["passed over: station not in the table (AWC gives no position)"];
                    } else if (l.find(" PASSED OVER, ") != std::string::npos ||
                               l.find("PASSED OVER BESIDE A ROUTINE") != std::string::npos ||
                               l.find("REPLACED BY ITS CORRECTION") != std::string::npos) {
                        reason = true;
                    } else if (l.rfind("NOT DECODED, ", 0) == 0) {
                        ADD_FAILURE() << what << ": " << id << " PASSED OVER FOR AN UNEXPECTED REASON: " << l;
                        reason = true;
                    }
                }
                EXPECT_TRUE(reason) << what << ": " << id << " NAMED WITHOUT A REASON: " << r.raw;
            }
            // Every written station's values against AWC's of its one report.
            for (const auto& [id, v] : written) {
                ASSERT_TRUE(source.count(id)) << what << ": " << id << " WRITTEN BUT NO REPORT OF THE HOUR IN THE CACHE";
                const AwcReport& a = *source.at(id);
                std::vector<std::string> differ, rules;
                auto same = [](float awc, float ours, float within) {
                    return missing(awc) ? missing(ours) : !missing(ours) && std::abs(awc - ours) <= within;
                };
                auto check = [&](const char* field, float awc, float ours, float within) {
                    if (!same(awc, ours, within))
                        differ.push_back(std::string(field) + " AWC " + std::to_string(awc) + " BRELLOK " +
                                         std::to_string(ours));
                };
                check("TEMPERATURE", a.t, v[3], 0.051f);
                check("DEW POINT", a.td, v[4], 0.051f);
                if (!same(a.dir, v[8], 0.5f) && a.dir == 0.0f && missing(v[8]) &&
                    bodyHas(a.raw, [](const std::string& w) { return w.rfind("VRB", 0) == 0; }))
                    rules.push_back("AWC GIVES A VARIABLE WIND THE DIRECTION 0");
                else
                    check("WIND DIRECTION", a.dir, v[8], 0.5f);
                const float knots = missing(v[9]) ? M : v[9] / kt;
                if (!same(a.knots, knots, 0.05f) && !missing(knots) &&
                    bodyHas(a.raw, [](const std::string& w) { return endsWith(w, "MPS"); }) &&
                    std::abs(std::round(knots) - a.knots) < 0.01f)
                    rules.push_back("AWC ROUNDS M/S TO KNOTS");
                else
                    check("WIND SPEED (KT)", a.knots, knots, 0.05f);
                const float miles = missing(v[5]) ? M : v[5] / 1.609344f;
                if (!same(a.miles, miles, 0.011f) && missing(a.miles) &&
                    bodyHas(a.raw, [](const std::string& w) { return endsWith(w, "NDV"); }))
                    rules.push_back("AWC GIVES NO VISIBILITY WITH NDV");
                else
                    check("VISIBILITY (MI)", a.miles, miles, 0.011f);
                const float inches = missing(v[6]) ? M : v[6] / 33.8639f;
                if (!same(a.inches, inches, 0.005f) && hasGroupStartingWith(a.raw, 'Q') &&
                    hasGroupStartingWith(a.raw, 'A')) {
                    rules.push_back("FIRST OF Q AND A");
                    check("ALTIMETER (FIRST GROUP, HPA)", firstPressureGroup(a.raw), v[6], 0.05f);
                } else {
                    check("ALTIMETER (IN)", a.inches, inches, 0.005f);
                }
                const float slp = missing(v[7]) ? M : v[7] / 10.0f + (v[7] < 500.0f ? 1000.0f : 900.0f);
                check("SEA-LEVEL PRESSURE", a.slp, slp, 0.051f);
                const float oktas = a.oktas < 0 ? M : float(a.oktas);
                if (!same(oktas, v[12], 0.0f) && missing(oktas) && v[12] == 0.0f &&
                    bodyHas(a.raw, [](const std::string& w) { return w == "NSC" || w == "NCD"; }))
                    rules.push_back("AWC GIVES NO SKY COVER WITH NSC OR NCD");
                else if (!same(oktas, v[12], 0.0f) && (missing(oktas) || oktas < v[12]) &&
                         bodyHas(a.raw, [](const std::string& w) {
                             return w.size() >= 6 && w.find("///") != std::string::npos &&
                                    (w.rfind("FEW", 0) == 0 || w.rfind("SCT", 0) == 0 || w.rfind("BKN", 0) == 0 ||
                                     w.rfind("OVC", 0) == 0);
                         }))
                    rules.push_back("AWC PASSES OVER A CLOUD GROUP WITH ///");
                else
                    check("SKY COVER (OKTAS)", oktas, v[12], 0.0f);
                const int ww = awcPresentWeather(a.weather);
                if (ww == -2)
                    differ.push_back("PRESENT WEATHER: AWC'S \"" + a.weather + "\" HAS NO CODE IN THE CHECK");
                else
                    check("PRESENT WEATHER (WW)", ww < 0 ? M : float(ww), v[14], 0.0f);
                // Reports AWC decodes wrongly, one by one, with why.
                struct Known {
                    const char* id;
                    const char* field;
                    const char* why;
                };
                static const Known known[] = {
                    {"EDNY", "TEMPERATURE", "AWC reads the direction group 0400/ as a temperature; 09/08 stands later"},
                    {"EDNY", "DEW POINT", "AWC reads the direction group 0400/ as a temperature; 09/08 stands later"},
                    {"EKRS", "TEMPERATURE", "AWC passes over 08///, a temperature of 8 without its dew point"},
                    {"KASE", "WIND DIRECTION", "the wind group 20010G19 has no unit: AWC takes knots, BRELLOK guesses nothing"},
                    {"KASE", "WIND SPEED (KT)", "the wind group 20010G19 has no unit: AWC takes knots, BRELLOK guesses nothing"},
                    {"KPSN", "DEW POINT", "the tenths group T03010141 gives 14.1 against the body's 13: BRELLOK takes the body's, AWC the tenths"},
                    {"ENVD", "PRESENT WEATHER (WW)", "AWC gives RADZ as rain alone (63); the code table has rain and drizzle, 59"},
                    {"EPWR", "PRESENT WEATHER (WW)", "AWC gives -RADZ as slight rain alone (61); the code table has slight rain and drizzle, 58"},
                    {"MHPL", "PRESENT WEATHER (WW)", "HZ stands after the pressure group among remarks without RMK (TCU ALL HZ): AWC takes it, BRELLOK takes no value from there"},
                    {"PMDY", "SEA-LEVEL PRESSURE", "SLP511 is 951.1 hPa by the rule (500 and above are 900 hPa and more); AWC says 1051.1 (the report's A3014 says neither)"},
                };
                const std::string& station = id;  // a lambda takes no structured binding in clang 14
                for (auto e = differ.begin(); e != differ.end();) {
                    const Known* k = std::find_if(std::begin(known), std::end(known), [&](const Known& n) {
                        return station == n.id && e->rfind(n.field, 0) == 0 && e->size() > std::strlen(n.field) &&
                               (*e)[std::strlen(n.field)] == ' ' && e->compare(std::strlen(n.field) + 1, 3, "AWC") == 0;
                    });
                    if (k == std::end(known)) {
                        ++e;
                        continue;
                    }
                    rules.push_back(std::string("AWC'S ERROR NAMED IN THE CHECK: ") + k->why);
                    e = differ.erase(e);
                }
                if (!differ.empty()) {
                    std::string all = "\n    " + a.raw;
                    for (const auto& b : differ) all += "\n    " + b;
                    ADD_FAILURE() << what << ": " << id << " DIFFERS FROM AWC:" << all;
                    continue;
                }
                ++count[rules.empty() ? "written: agree with AWC on every field" : "written: differ by a named rule"];
                for (const auto& rule : rules) ++count["rule: " + rule];
            }
            std::cout << what << ": " << counts << "\n";
        }
    }
    for (const auto& [framing, counts] : tally) {
        std::cout << framing << ":\n";
        for (const auto& [what, n] : counts) std::cout << "  " << what << ": " << n << "\n";
    }
}

// A fresh installation with BRELLOK in BIN\.
void installWithBrellok() {
    installFreshFolder();
    fs::copy_file(fs::path(KEST_BIN_DIR) / "BRELLOK", scratchDir() / "BIN/BRELLOK",
                  fs::copy_options::overwrite_existing);
}

// File > Convert Observation Files for 15 December 2005 12 UTC, surface and
// upper air, onto WAFS octant L; with "Reanalyse Edited Observation Data"
// when asked.
void pressConvertObservations(bool reanalyse = false) {
    platform::setInteractive(false);
    FakeDialogPlatform dialogs;
    dialogs.script = {[reanalyse](FakeDialog& d) {
        d.checks[1109] = reanalyse;
        d.ints[1105] = 15;
        d.checks[1119] = true;
        d.ints[1106] = 12;
        d.checks[1120] = true;
        d.ints[1107] = 12;
        d.checks[1104] = true;
        d.texts[1110] = "l";
        return platform::DialogMessage{platform::DialogMessage::Type::Button, 1111};
    }};
    INGESTOBS();
}

// The installation with the converter's files, made through the menu.
void convertThroughTheMenu() {
    installWithBrellok();
    // The shipped demonstration files of that hour go: what is plotted is the
    // converter's.
    fs::remove(scratchDir() / "DEC1505S12.QAV");
    fs::remove(scratchDir() / "OBS/DEC1505S12.DAT");
    pressConvertObservations();
    // The converter runs on its own; its log says when it is done.
    const fs::path log = scratchDir() / "BRELLOK.LOG";
    const std::string done = "WROTE " + (scratchDir() / "DEC1505S12.QAV").string();
    for (int k = 0; k < 200 && readText(log).find(done) == std::string::npos; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string brellok = readText(log);
    ASSERT_NE(brellok.find("ARGUMENTS D15 S12 U12 WL"), std::string::npos) << brellok;
    ASSERT_TRUE(fs::exists(scratchDir() / "DEC1505S12.QAV")) << brellok;
    ASSERT_TRUE(fs::exists(scratchDir() / "OBS/DEC1505S12.DAT")) << brellok;
}

std::string messageRows() {
    std::string text;
    for (const auto& r : messagesState().messageArea.rows) text += r + "\n";
    return text;
}

// The installation's demonstration files of that hour are in the way: the
// converter leaves them and the message rows say so; once the user has
// moved them aside, the conversion is done.
TEST(BrellokMenu, ConvertingOverTheShippedFilesIsRefusedUntilTheyAreMoved) {
    installWithBrellok();
    pressConvertObservations();
    const std::string rows = messageRows();
    EXPECT_NE(rows.find(" BRELLOK FAILED (EXIT STATUS 1)"), std::string::npos) << rows;
    EXPECT_NE(rows.find("DEC1505S12.QAV EXISTS ALREADY - DELETE OR RENAME IT"), std::string::npos) << rows;
    EXPECT_EQ(readText(scratchDir() / "DEC1505S12.QAV"), readText(sourceDir() / "data/DEC1505S12.QAV"));
    EXPECT_EQ(readText(scratchDir() / "OBS/DEC1505S12.DAT"), readText(sourceDir() / "data/OBS/DEC1505S12.DAT"));

    fs::rename(scratchDir() / "DEC1505S12.QAV", scratchDir() / "SHIPPED.QAV");
    pressConvertObservations();
    EXPECT_NE(messageRows().find("OBS\\DEC1505S12.DAT EXISTS ALREADY"), std::string::npos) << messageRows();
    EXPECT_FALSE(fs::exists(scratchDir() / "DEC1505S12.QAV"));

    fs::rename(scratchDir() / "OBS/DEC1505S12.DAT", scratchDir() / "OBS/SHIPPED.DAT");
    pressConvertObservations();
    EXPECT_NE(messageRows().find(" BRELLOK DONE"), std::string::npos) << messageRows();
    EXPECT_TRUE(fs::exists(scratchDir() / "DEC1505S12.QAV"));
    EXPECT_TRUE(fs::exists(scratchDir() / "OBS/DEC1505S12.DAT"));
}

// The user edits the converted observation file (every surface
// temperature made 20 C) and asks for the reanalysis: the grid file is
// replaced by one whose surface temperature is 20 C everywhere (a Barnes
// analysis of equal values), the rows say so, and the edited file stays.
TEST(BrellokMenu, ReanalysingReplacesTheGridOfTheEditedObservations) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    convertThroughTheMenu();
    if (HasFatalFailure()) return;
    // The surface section: two lines a station, the temperature in columns
    // 39-47 of the first, up to the line " **** 99999".
    std::istringstream in(readText(scratchDir() / "OBS/DEC1505S12.DAT"));
    std::string edited;
    bool surface = true;
    int stations = 0, k = 0;
    for (std::string line; std::getline(in, line); ++k) {
        if (line.rfind(" ****", 0) == 0) surface = false;
        if (surface && k % 2 == 0) {
            ASSERT_GE(line.size(), 47u) << line;
            line.replace(38, 9, "    20.00");
            ++stations;
        }
        edited += line + "\n";
    }
    ASSERT_GT(stations, 10);
    writeText("OBS/DEC1505S12.DAT", edited);

    pressConvertObservations(true);
    const std::string rows = messageRows();
    EXPECT_NE(rows.find(" BRELLOK DONE"), std::string::npos) << rows;
    EXPECT_NE(rows.find("REPLACED DEC1505S12.QAV WITH THE ANALYSIS OF THE EDITED OBS\\DEC1505S12.DAT"),
              std::string::npos)
        << rows;
    EXPECT_EQ(readText(scratchDir() / "OBS/DEC1505S12.DAT"), edited);

    writeText("MACROS/DMP.CMD", "LOOP\nTEMP  SFC DUMP\nENDL\n");
    const auto r = runKestovarn({"DEC1505S12.QAV", "DMP."});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The dump: three lines of heading, then the values, seven to a line in
    // columns of 11.
    std::istringstream dump(readText(scratchDir() / "GRIDS.OUT"));
    std::string line;
    for (int h = 0; h < 3; ++h) std::getline(dump, line);
    int values = 0, off = 0;
    while (std::getline(dump, line) && line.find("END GRID") == std::string::npos)
        for (size_t at = 0; at + 11 <= line.size(); at += 11, ++values)
            off += std::abs(std::atof(line.substr(at, 11).c_str()) - 20.0) > 0.05;
    EXPECT_GT(values, 1000);
    EXPECT_EQ(off, 0);

    // Without the reanalysis the rule stands: the grid file is the user's.
    const std::string grid = readText(scratchDir() / "DEC1505S12.QAV");
    pressConvertObservations();
    EXPECT_NE(messageRows().find("DEC1505S12.QAV EXISTS ALREADY - DELETE OR RENAME IT"), std::string::npos)
        << messageRows();
    EXPECT_EQ(readText(scratchDir() / "DEC1505S12.QAV"), grid);
    EXPECT_EQ(readText(scratchDir() / "OBS/DEC1505S12.DAT"), edited);
}

// File > Download Observation Files, "OBS1505": the downloader brings the
// observations of 15 December 2005 12 UTC from ARCHIVE\. An observation
// file the user has edited is kept, in whatever case its name is written,
// and the rows say why the download is not done; a file the same as the
// archive's is simply there already. Once the user has moved the edited
// file aside, the download is done.
TEST(DownloadObservations, AnEditedObservationFileIsKept) {
    installWithBrellok();
    fs::copy_file(fs::path(KEST_BIN_DIR) / "TARVELD", scratchDir() / "BIN/TARVELD",
                  fs::copy_options::overwrite_existing);
    fs::create_directories(scratchDir() / "ARCHIVE");
    for (const char* f : {"DEC1505S12.QAV", "OBS/DEC1505S12.DAT", "OBS/RAW/Surface/METAR_2005121512.TXT",
                          "OBS/RAW/Upper/TEMP_2005121512.TXT"})
        fs::copy_file(sourceDir() / "data" / f, scratchDir() / "ARCHIVE" / fs::path(f).filename(),
                      fs::copy_options::overwrite_existing);
    const std::string archived = readText(sourceDir() / "data/OBS/DEC1505S12.DAT");
    const auto download = [] {
        platform::setInteractive(false);
        FakeDialogPlatform dialogs;
        const auto pick = [](int list, int button) {
            return [=](FakeDialog& d) {
                d.selections[list] = 0;
                return platform::DialogMessage{platform::DialogMessage::Type::Button, button};
            };
        };
        dialogs.script = {pick(1113, 1114), pick(1116, 1117)};
        CREATEDLMENU1(40034);
    };
    for (const char* name : {"OBS/DEC1505S12.DAT", "OBS/dec1505s12.dat"}) {
        fs::remove(scratchDir() / "OBS/DEC1505S12.DAT");
        writeText(name, " KOKC 72353 the user's edit\n");
        download();
        const std::string rows = messageRows();
        EXPECT_NE(rows.find(" TARVELD FAILED (EXIT STATUS 1)"), std::string::npos) << name << "\n" << rows;
        EXPECT_NE(rows.find(std::string("OBS\\") + fs::path(name).filename().string() +
                            " EXISTS ALREADY - DELETE OR RENAME IT"),
                  std::string::npos)
            << name << "\n" << rows;
        EXPECT_EQ(readText(scratchDir() / name), " KOKC 72353 the user's edit\n") << name;
        // Nor is the archive's copy put beside a name of another case.
        EXPECT_EQ(fs::exists(scratchDir() / "OBS/DEC1505S12.DAT"), std::string(name) == "OBS/DEC1505S12.DAT");
        fs::rename(scratchDir() / name, scratchDir() / "OBS/MINE.DAT");
    }
    download();
    EXPECT_NE(messageRows().find(" TARVELD DONE"), std::string::npos) << messageRows();
    EXPECT_EQ(readText(scratchDir() / "OBS/DEC1505S12.DAT"), archived);
    EXPECT_EQ(readText(scratchDir() / "OBS/MINE.DAT"), " KOKC 72353 the user's edit\n");
}

TEST(BrellokMenu, ConvertObservationFilesThenStationsAndFrontsArePlotted) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    convertThroughTheMenu();
    if (HasFatalFailure()) return;
    writeText("MACROS/CNV.CMD", "LOOP\nSTWX  SFC\nSAVS CSFC\nSTWX  850\nSAVS C850\nFRNT\nSAVS CFNT\nENDL\n");
    auto r = runKestovarn({"DEC1505S12.QAV", "CNV."});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string kest = readText(scratchDir() / "KESTOVARN.LOG");
    EXPECT_NE(kest.find("STATIONWX: = "), std::string::npos) << kest;
    EXPECT_NE(kest.find("TOTAL FRONTAL FINDINGS\nWARM = 1\nCOLD = 2\n"), std::string::npos) << kest;
    for (const char* p : {"CSFC.PNG", "C850.PNG", "CFNT.PNG"})
        EXPECT_TRUE(fs::exists(scratchDir() / "PRTFIL" / p)) << p;

    // The same plot with an observation file that holds no station: the
    // plot says there is nothing to draw and fails, and no empty map is
    // saved as the chart.
    fs::rename(scratchDir() / "PRTFIL/CSFC.PNG", scratchDir() / "CSFC.PNG");
    writeText("OBS/DEC1505S12.DAT", " **** 99999\n\n");
    writeText("MACROS/CNV.CMD", "LOOP\nSTWX  SFC\nSAVS CSFC\nENDL\n");
    r = runKestovarn({"DEC1505S12.QAV", "CNV."});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(readText(scratchDir() / "KESTOVARN.LOG").find("NO STATION REPORTS"), std::string::npos);
    EXPECT_FALSE(fs::exists(scratchDir() / "PRTFIL/CSFC.PNG"));
}

// Red pixels (the station models' temperatures) of a saved picture.
std::vector<std::pair<int, int>> redPixels(const fs::path& file) {
    std::vector<std::pair<int, int>> out;
    int w = 0, h = 0;
    if (!DrawSurface::pictureSize(file, w, h)) return out;
    DrawSurface p(w, h);
    if (p.load(file) != 0) return out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Colour c = p.pixel(x, y);
            if (platform::colourRed(c) > 150 && platform::colourGreen(c) < 80 && platform::colourBlue(c) < 80)
                out.push_back({x, y});
        }
    return out;
}

// The whole octant is drawn from every other grid point; the stations must
// lie where they lie on the chart drawn from every point ("FULG"), which
// draws each station the thinned chart draws, and more (no overlap test).
TEST(BrellokMenu, AThinnedChartPlacesTheStationsWhereTheFullOneDoes) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    convertThroughTheMenu();
    if (HasFatalFailure()) return;
    writeText("MACROS/CNV.CMD", "LOOP\nSTWX  SFC\nSAVS THIN\nFULG\nSTWX  SFC\nSAVS FULL\nENDL\n");
    const auto r = runKestovarn({"DEC1505S12.QAV", "CNV."});
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(readText(scratchDir() / "KESTOVARN.LOG").find("SUBSET"), std::string::npos);
    const auto thin = redPixels(scratchDir() / "PRTFIL/THIN.PNG");
    const auto full = redPixels(scratchDir() / "PRTFIL/FULL.PNG");
    ASSERT_GT(thin.size(), 100u);
    const std::set<std::pair<int, int>> fullSet(full.begin(), full.end());
    size_t shared = 0;
    for (const auto& p : thin) shared += fullSet.count(p);
    // Most of them are the very same pixels (about four in five: the edges
    // of a text differ where a full chart's models overlap, or by a fraction
    // of a pixel); stations drawn elsewhere share about one in five.
    EXPECT_GT(double(shared), 0.6 * double(thin.size())) << shared << " of " << thin.size();
}

// The sounding of Norman from the converted file (surface at 968 hPa, the
// standard levels from 925 hPa up, the significant levels between), read by
// the sounding reader in the observation file's own layout.
TEST(BrellokMenu, SkewReadsTheConvertedSoundingOfNorman) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    convertThroughTheMenu();
    if (HasFatalFailure()) return;
    writeText("MACROS/CNV.CMD", "LOOP\nSKEW STIDOUN\nSAVS CSKW\nENDL\n");
    const auto r = runKestovarn({"DEC1505S12.QAV", "CNV."});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::exists(scratchDir() / "PRTFIL/CSKW.PNG"));
    const std::string kest = readText(scratchDir() / "KESTOVARN.LOG");
    const size_t profile = kest.find("SKEWT: PROFILE OF ");
    ASSERT_NE(profile, std::string::npos) << kest;
    EXPECT_GE(std::atoi(kest.c_str() + profile + 18), 10) << kest.substr(profile, 400);
    for (const char* level : {"\n   968.00", "\n   925.00", "\n   500.00"})
        EXPECT_NE(kest.find(level, profile), std::string::npos) << level << kest.substr(profile, 600);
}
#endif

}  // namespace
}  // namespace kest::test

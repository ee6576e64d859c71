// The profile file's lines, number texts and time stamps.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "export/profile_file.h"

namespace kest::test {
namespace {

using namespace exports;

TEST(ProfileValueText, WritesTwoDecimalsAndAsterisksBeyondTenCharacters) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.5f, "0.50"},
        {-9999.0f, "-9999.00"},
        {0.0f, "0.00"},
        {1013.25f, "1013.25"},
        {-0.001f, "0.00"},
        {27.4711f, "27.47"},
        {-180.0f, "-180.00"},
        {1234567.5f, "1234567.50"},
        {12345678.0f, "**********"},
        {-1000000.0f, "**********"},
        {9.9e31f, "**********"},
    };
    for (const auto& c : cases) EXPECT_EQ(valueText(c.value), c.text) << c.value;
}

// The stamp is YYMMDD/HHMM from the valid-time text: 06 UTC MON  3 JAN 2005 gives year 05, month
// 01 from JAN, day 03 and 0600. A one-digit day after two blanks and a zero-padded day read alike;
// an empty text or an unknown month name gives an empty stamp.
TEST(ProfileTimeStamp, TakesHourDayMonthAndYearFromTheValidTimeText) {
    struct Case {
        const char* text;
        const char* stamp;
    } cases[] = {
        {"06 UTC MON  3 JAN 2005", "050103/0600"},
        {"18 UTC THU 25 DEC 2008", "081225/1800"},
        {"00 UTC FRI  2 JAN 1987", "870102/0000"},
        {"12 UTC SAT 09 SEP 2000", "000909/1200"},
        {"", ""},
        {"06 UTC MON  3 XYZ 2005", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(timeStamp(c.text), c.stamp) << c.text;
}

// A trailing blank is dropped before the digits are counted, six digits pass unchanged and an
// empty number stays empty.
TEST(ProfileStationNumber, FiveDigitsGetASixthZero) {
    EXPECT_EQ(stationNumberText("72357"), "723570");
    EXPECT_EQ(stationNumberText("72357 "), "723570");
    EXPECT_EQ(stationNumberText("723570"), "723570");
    EXPECT_EQ(stationNumberText(""), "");
}

// Only the hour, its stamp and the elevation vary; every hour sits at the same point, with a
// negative east longitude.
BufkitHour hourOf(int hour, const char* stamp, float elevation) {
    BufkitHour h;
    h.hour = hour;
    h.timeStamp = stamp;
    h.latitude = 35.22f;
    h.eastLongitude = -97.45f;
    h.elevation = elevation;
    return h;
}

// The values of the three hours of ETA_KOUN.buf.
std::vector<BufkitHour> kounHours() {
    // M is the value the first test shows printed as ten asterisks.
    constexpr float M = 9.9e31f;
    std::vector<BufkitHour> hours{hourOf(6, "050103/0600", 1457.0f), hourOf(12, "050103/1200", 1461.0f),
                                  hourOf(18, "050103/1800", 1465.0f)};
    hours[0].indices = {1.2f, -2.5f, 250.4f, 30.0f,    786.5f,   2.1f, 48.0f,
                        0.5f, 8.9f,  0.0f,   -9999.0f, -9999.0f, 0.0f};
    hours[1].indices = {0.8f,    -3.25f, 262.1f, 31.5f,  776.2f, 2.1f, 49.0f,
                        150.75f, 8.7f,   -12.3f, 250.0f, 700.0f, 3.5f};
    // The third hour mixes in M and 12345678, so its index lines must show asterisks in those
    // columns.
    hours[2].indices = {2.0f,        1.0f, 90.0f, 11.0f,    M,        0.0f,    40.0f,
                        12345678.0f, M,    0.0f,  -9999.0f, -9999.0f, -9999.0f};
    // Every level is put at pressure 850 with no cloud; the other columns come in argument order.
    auto level = [](float t, float tw, float td, float te, float dir, float spd, float om, float z) {
        BufkitProfileLevel l;
        l.pressure = 850.0f;
        l.temperature = t;
        l.wetBulb = tw;
        l.dewPoint = td;
        l.equivalentTheta = te;
        l.direction = dir;
        l.speed = spd;
        l.verticalMotion = om;
        l.cloudFraction = 0.0f;
        l.height = z;
        return l;
    };
    // 45 and 27.47 are the direction and speed levelQuantities gives for u = v = -10, and -180 its
    // vertical motion for omega -0.5 over 360; the third hour's -9999 columns are derived values
    // left missing.
    hours[0].levels = {level(15.0f, 11.52f, 10.0f, 322.61f, 45.0f, 27.47f, -180.0f, 1457.0f)};
    hours[1].levels = {level(16.0f, 12.13f, 10.0f, 325.05f, 45.0f, 27.47f, -90.5f, 1461.0f)};
    hours[2].levels = {level(17.0f, -9999.0f, -9999.0f, -9999.0f, 225.0f, 13.74f, 0.0f, 1465.0f)};
    const float s[3][31] = {
        {1013.25f, 965.5f, 12.35f, -9999,  0,  0.3f,  2.5f,   0,    -9999, 10, 0,
         0,        0,      -7.07f, -7.07f, 0,  0,     18.5f,  8.2f, 0,     0,  0,
         1,        5.2f,   -3.1f,  125,    80, -9999, 786.5f, 16,   11},
        {1012.5f, 964.5f, 13.0f, -9999, 0, 0.3f, 0, 0,    -9999, 5,      0,  0,     0,      -7.07f, -7.07f, 0,
         0,       19.5f,  8.2f,  0,     0, 0,    0, 4.8f, -2.9f, 98.25f, 60, -9999, 776.2f, 16,     11},
        {-9999, 963.0f, M,    -9999, 0, 0.3f, 0, 0, -9999, 0, 0, 0,     0, 0.5f, 0.5f, 0,
         0,     20.5f,  8.0f, 0,     0, 0,    0, 0, 0,     0, 0, -9999, M, 16,   11},
    };
    // The loop reads the first kSurfaceValueCount entries of each 31-value row into that hour's
    // surface values.
    for (int h = 0; h < 3; ++h)
        for (int k = 0; k < kSurfaceValueCount; ++k) hours[size_t(h)].surface.values[size_t(k)] = s[h][k];
    return hours;
}

TEST(ProfileFile, TheThreeHoursOfKounGiveTheFileByteForByte) {
    const std::string text = fileText({"KOUN", "72357"}, kounHours());
    const std::string expected = readText(fixtureDir() / "export" / "ETA_KOUN.buf");
    // Checking the length first stops the test with a short message, not a long difference, when
    // the fixture read is not 2173 bytes.
    ASSERT_EQ(expected.size(), 2173u);
    EXPECT_EQ(text, expected);
}

TEST(ProfileFile, APointWithoutStationWritesNaAndNineSixesInTheSurfaceLines) {
    auto hours = kounHours();
    const std::string text = fileText({"N/A", ""}, hours);
    const std::string stid = "STID = N/A STNM =  TIME = 050103/0600";
    // The STID line is padded with blanks to 44 characters and framed by CRLF on both sides.
    EXPECT_NE(text.find("\r\n" + stid + std::string(44 - stid.size(), ' ') + "\r\n"), std::string::npos);
    // With no station number the surface line starts with 999999, and no surface line may start
    // with a blank in its place.
    EXPECT_NE(text.find("\r\n999999 050103/0600 1013.25 "), std::string::npos);
    EXPECT_EQ(text.find("\r\n 050103"), std::string::npos);
}

// For 3 hours of 1 level this gives 1 + 2 + 3 x 14 + 6 + 18 + 2 = 71 line ends; hours with no
// level still add 12 lines each.
TEST(ProfileFile, LineCountsFollowHoursAndLevels) {
    // 3 header lines and the closing two, per hour 12 lines and two a level,
    // the surface section 6 header lines and 6 a hour.
    struct Case {
        int hours, levels;
    } cases[] = {{3, 1}, {3, 6}, {5, 7}, {3, 0}};
    for (const auto& c : cases) {
        std::vector<BufkitHour> hours;
        for (int h = 0; h < c.hours; ++h) {
            hours.push_back(hourOf(h * 6, "050103/0600", 0.0f));
            // Hours and levels hold default values and one shared stamp, so the count depends only
            // on how many there are.
            hours.back().levels.resize(size_t(c.levels));
        }
        const std::string text = fileText({"KOUN", "72357"}, hours);
        size_t lines = 0;
        // Each CRLF counts as one line end; the search goes on two characters past the pair found.
        for (size_t k = text.find("\r\n"); k != std::string::npos; k = text.find("\r\n", k + 2)) ++lines;
        EXPECT_EQ(lines, size_t(1 + 2 + c.hours * (12 + 2 * c.levels) + 6 + 6 * c.hours + 2))
            << c.hours << " " << c.levels;
        // The first LF must directly follow a CR.
        EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    }
}

}  // namespace
}  // namespace kest::test

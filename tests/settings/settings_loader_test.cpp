// The settings loader on the shipped settings files and on damaged ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "messages/state.h"
#include "settings/settings_file.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest {
namespace {

using test::installShipped;
using test::writeText;

SettingsStore& store() { return settingsState().settingsStore; }
ContourColourSettings& fill() { return settingsState().contourColourSettings; }

std::vector<std::string> loaderShippedLines() {
    std::vector<std::string> lines;
    EXPECT_TRUE(core::readLines(test::sourceDir() / "data/USER/KESTCFG.DAT", lines));
    return lines;
}

std::string join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// The shipped settings file with line n replaced.
void writeLoaderSettingsWith(int n, const std::string& text) {
    std::vector<std::string> lines = loaderShippedLines();
    lines[size_t(n - 1)] = text;
    writeText("USER/KESTCFG.DAT", join(lines));
}

void installDefaults() {
    installShipped("USER/KESTCFG.DAT");
    installShipped("USER/KESTCONTFILLDEF.DAT");
}

bool sameColour(const RgbColour& c, int r, int g, int b) { return c.red == r && c.green == g && c.blue == b; }

TEST(ShippedSettings, HasNinetySevenRecordsOfNinetyCharacters) {
    std::vector<std::string> lines = loaderShippedLines();
    ASSERT_EQ(lines.size(), 97u);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 90u) << "line " << i + 1;
}

TEST(ShippedSettings, LoadsTheValuesAForecasterStartsWith) {
    installDefaults();
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    const SettingsStore& s = store();
    struct TextCase {
        const char* name;
        const std::string& value;
        std::string expected;
    } texts[] = {
        {"WAFS GRIB", s.WafsGribDirectory, core::fmtA("GRIB\\WAFS\\", 55)},
        {"NWS GRIB", s.NwsGribDirectory, core::fmtA("GRIB\\NWS\\", 55)},
        {"MOS GRIB", s.MosGribDirectory, core::fmtA("GRIB\\MOS\\", 55)},
        {"observations", s.ObservationDirectory, core::fmtA("OBS\\RAW\\", 55)},
        {"processed data", s.ProcessedDataDirectory, core::fmtA(".\\", 55)},
        {"grid data", s.GridDataDirectory, core::fmtA(".\\", 55)},
        {"pictures", s.PictureDirectory, core::fmtA("PRTFIL\\", 60)},
        {"BUFKIT", s.BufkitDirectory, core::fmtA("BUFKIT\\", 90)},
        {"height scale", s.HeightScale, "METER   "},
        {"map base", s.MapBaseName, "WORLD   "},
        {"picture type", s.PictureFileType, ".PNG"},
        {"station id", s.StationIdType, "ICAO"},
        {"temperature unit", s.StationTemperatureUnit, "C"},
        {"wind unit", s.StationWindSpeedUnit, "KTS"},
        {"wind symbol", s.WindSymbolType, "BARB"},
        {"panels", s.StartupPanelMode, "1PNL"},
        {"banner", s.FourPanelBannerMode, "BANNER   "},
        {"map file", s.mapFileSelection.MapFileName, core::fmtA("DATA\\WORLD.MAP", 80)},
        {"map name", s.mapFileSelection.MapName, "WORLD   "},
    };
    for (const auto& c : texts) EXPECT_EQ(c.value, c.expected) << c.name;

    struct IntCase {
        const char* name;
        int32_t value, expected;
    } ints[] = {
        {"fill style", s.ContourFillStyle, 1},
        {"obs grid", s.ObsGridId, 3},
        {"lat/lon pattern", s.LatLonLinePattern, 2},
        {"boundary pattern", s.BoundaryLinePattern, 0},
        {"section pattern", s.SectionLinePattern, 0},
        {"longitude polarity", s.LongitudePolarity, 1},
        {"hodograph auto range", s.soundingDisplaySettings.HodoAutoRangeFlag, 1},
        {"hodograph ring", s.soundingDisplaySettings.HodoManualRange, 60},
        {"fill key count", fill().KeyColourCount, 10},
    };
    for (const auto& c : ints) EXPECT_EQ(c.value, c.expected) << c.name;
    for (int32_t sw : s.soundingDisplaySettings.ElementSwitches) EXPECT_EQ(sw, 1);

    EXPECT_TRUE(sameColour(s.LineGradientMinColour, 0, 0, 255));
    EXPECT_TRUE(sameColour(s.PlotColourRgb[0], 0, 0, 0));       // line 23
    EXPECT_TRUE(sameColour(s.PlotColourRgb[1], 200, 0, 0));     // line 24
    EXPECT_TRUE(sameColour(s.PlotColourRgb[15], 40, 40, 120));  // line 38
    EXPECT_TRUE(sameColour(s.MapBackgroundColour, 255, 255, 255));
    EXPECT_TRUE(sameColour(s.StationPartColours[7], 0, 0, 0));                            // line 53
    EXPECT_TRUE(sameColour(s.soundingDisplaySettings.ElementColours[5], 220, 0, 0));      // line 63
    EXPECT_TRUE(sameColour(s.soundingDisplaySettings.WindLayerColours[4], 140, 0, 200));  // line 77
    EXPECT_TRUE(sameColour(s.StatusTextColour, 0, 0, 0));
    EXPECT_TRUE(sameColour(fill().KeyColourTable[9], 150, 20, 30));
    const float streamline[] = {1.0f, 1.5f, 0.5f, 0.67f, 0.33f, 0.25f};
    for (int k = 0; k < 6; ++k)
        EXPECT_FLOAT_EQ(s.StreamlineSettings[size_t(k)], streamline[k]) << "line " << 88 + k;

    EXPECT_FALSE(s.FeetUnitsFlag);
    EXPECT_TRUE(s.mapSourceFlags.WorldMapFlag);
    EXPECT_FALSE(s.mapSourceFlags.HighResolutionMapFlag);
    EXPECT_TRUE(s.LongitudeSignFlag);
}

TEST(SettingsLoader, MissingSettingsFileIsReportedAndNothingIsDerived) {
    EXPECT_EQ(PROPERTIESLOAD(), kSettingsFileMissing);  // no USER folder at all
    EXPECT_NE(core::logContents().find("Unable to open KESTCFG.DAT file"), std::string::npos);
    EXPECT_NE(core::logContents().find("MESSAGE BOX (Error): Unable to open KESTCFG.DAT file"),
              std::string::npos);
    EXPECT_TRUE(store().GridDataDirectory.empty());
    EXPECT_FALSE(store().mapSourceFlags.WorldMapFlag);

    // A folder of that name is no settings file either.
    std::filesystem::create_directories(test::scratchDir() / "USER/KESTCFG.DAT");
    EXPECT_EQ(PROPERTIESLOAD(), kSettingsFileMissing);
}

TEST(SettingsLoader, FileDeletedWhileRunningIsReportedAtTheNextLoad) {
    installDefaults();
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    std::filesystem::remove(test::scratchDir() / "USER/KESTCFG.DAT");
    EXPECT_EQ(PROPERTIESLOAD(), kSettingsFileMissing);
}

TEST(SettingsLoader, MissingContourFillFileStopsBeforeTheDerivedValues) {
    installShipped("USER/KESTCFG.DAT");
    EXPECT_EQ(PROPERTIESLOAD(), kContourFillFileMissing);
    EXPECT_NE(core::logContents().find("Unable to open KESTCONTFILLDEF.DAT file"), std::string::npos);
    EXPECT_EQ(store().HeightScale, "METER   ");  // the settings were read
    EXPECT_TRUE(store().GridDataDirectory.empty());
    EXPECT_FALSE(store().mapSourceFlags.WorldMapFlag);
}

TEST(SettingsLoader, TracesStartAndEndWhenAsked) {
    installDefaults();
    core::setTraceFlag(1);
    PROPERTIESLOAD();
    core::setTraceFlag(0);
    const std::string& log = core::logContents();
    const size_t a = log.find("PROPERTIESLOAD Start"), b = log.find("PROPERTIESLOAD End");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_LT(a, b);
}

// A settings word holding a control byte never reaches a file name: the line
// is refused with a message naming it, and its setting reads as a blank line
// would. A control byte after the word taken does no harm.
TEST(SettingsLoader, RefusesSettingWordsWithControlBytes) {
    installShipped("USER/KESTCONTFILLDEF.DAT");
    using namespace std::string_literals;
    struct Case {
        int line;
        std::string text;
        std::string (*value)();
        std::string expected;
        bool refused;
    } cases[] = {
        // A refused line of a folder, the map or the picture type takes the
        // value of a fresh installation.
        {6, "PR\0TFIL\\"s, [] { return store().PictureDirectory; }, core::fmtA("PRTFIL\\", 60), true},
        {9, "WO\tRLD", [] { return store().MapBaseName; }, "WORLD   ", true},
        {10, ".P\x01G", [] { return store().PictureFileType; }, ".PNG", true},
        {7, "BUF\x7F", [] { return store().BufkitDirectory; }, core::fmtA("BUFKIT\\", 90), true},
        {1, "\x1B[2J", [] { return store().WafsGribDirectory; }, core::fmtA("GRIB\\WAFS\\", 55), true},
        {8, "FEET \0 \x01"s, [] { return store().HeightScale; }, "FEET    ", false},
        {10, ".BMP\0"s, [] { return store().PictureFileType; }, ".BMP", false},
    };
    for (const auto& c : cases) {
        const size_t logStart = core::logContents().size();
        messagesState().messageArea.rows.clear();
        writeLoaderSettingsWith(c.line, c.text);
        ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
        EXPECT_EQ(c.value(), c.expected) << "line " << c.line;
        const std::string said = " LINE " + std::to_string(c.line) + " OF KESTCFG.DAT REFUSED";
        const std::string row =
            messagesState().messageArea.rows.empty() ? "" : messagesState().messageArea.rows[0];
        EXPECT_EQ(core::logContents().find(said, logStart) != std::string::npos, c.refused)
            << "line " << c.line;
        EXPECT_EQ(row.find(said) != std::string::npos, c.refused) << "line " << c.line << ": " << row;
        // The other lines are read as usual.
        EXPECT_EQ(store().StationIdType, "ICAO") << "line " << c.line;
    }
}

// One line of the shipped file replaced by a hand-edited text, and what the
// loader makes of it.
TEST(SettingsLoader, ReadsHandEditedLinesByTheirKind) {
    installShipped("USER/KESTCONTFILLDEF.DAT");
    const std::string seventy(70, 'B');
    // The folders the hand-edited lines name are there: a grid data, picture
    // or BUFKIT folder that is not there is not used.
    for (const char* folder : {"My Data/BUFKIT", "QAV", "QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ"})
        std::filesystem::create_directories(test::scratchDir() / folder);
    struct Case {
        int line;
        std::string text;
        std::string (*value)();
        std::string expected;
    } cases[] = {
        // Directories keep their blanks and commas; trailing blanks are dropped.
        {1, "C:\\My Data\\WAFS\\", [] { return store().WafsGribDirectory; },
         core::fmtA("C:\\My Data\\WAFS\\", 55)},
        // A folder outside the installation folder is not used: the picture
        // folder of a fresh installation is taken.
        {6, "  /home/me/My Pictures/  ", [] { return store().PictureDirectory; }, core::fmtA("PRTFIL\\", 60)},
        // Cut to its 60 characters, a picture folder line without its closing
        // "\\" would put the pictures beside the program as files "PPP...PNAME":
        // the picture folder of a fresh installation is taken.
        {6, std::string(70, 'P'), [] { return store().PictureDirectory; }, core::fmtA("PRTFIL\\", 60)},
        {6, "NOSUCH\\", [] { return store().PictureDirectory; }, core::fmtA("PRTFIL\\", 60)},
        {1, "  'C:\\My Data\\WAFS\\'", [] { return store().WafsGribDirectory; },
         core::fmtA("C:\\My Data\\WAFS\\", 55)},
        {1, "GRIB\\A,GRIB\\B", [] { return store().WafsGribDirectory; }, core::fmtA("GRIB\\A,GRIB\\B", 55)},
        {2, "", [] { return store().NwsGribDirectory; }, core::fmtA("GRIB\\NWS\\", 55)},
        {7, "C:\\My Data\\BUFKIT\\", [] { return store().BufkitDirectory; },
         core::fmtA("C:\\My Data\\BUFKIT\\", 90)},
        {7, seventy, [] { return store().BufkitDirectory; }, core::fmtA("BUFKIT\\", 90)},
        {10, " .BMP", [] { return store().PictureFileType; }, ".PNG"},  // " .BM" is no picture type
        {12, "FAHRENHEIT", [] { return store().StationTemperatureUnit; }, "F"},
        {16, "NOBANNER", [] { return store().FourPanelBannerMode; }, "NOBANNER "},
        {5, "", [] { return store().GridDataDirectory; }, core::fmtA(".\\", 55)},
        {5, "D:\\QAV", [] { return store().ProcessedDataDirectory; }, core::fmtA("D:\\QAV\\", 55)},
        {5, "D:\\QAV\\", [] { return store().GridDataDirectory; }, core::fmtA("D:\\QAV\\", 55)},
        // A directory filling all 55 characters keeps them and gets its "\" as a 56th.
        {5, std::string(55, 'Q'), [] { return store().GridDataDirectory; }, std::string(55, 'Q') + "\\"},
        {9, "USA", [] { return store().mapFileSelection.MapFileName; }, core::fmtA("DATA\\USA.MAP", 80)},
        {9, "usa", [] { return store().mapFileSelection.MapFileName; }, core::fmtA("DATA\\USA.MAP", 80)},
        {9, "usa", [] { return store().mapFileSelection.MapName; }, "usa     "},
        {9, "OTHER", [] { return store().mapFileSelection.MapFileName; }, core::fmtA("DATA\\OTHER.MAP", 80)},
    };
    for (const auto& c : cases) {
        writeLoaderSettingsWith(c.line, c.text);
        ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
        EXPECT_EQ(c.value(), c.expected) << "line " << c.line << " \"" << c.text << "\"";
    }
}

// A number line that holds no number where it is read, or a number out of
// its range, took 0 (or the number) without a word: it takes the value of a
// fresh installation, and the load says so.
TEST(SettingsLoader, NumbersThatAreMissingInvalidOrOutOfRangeTakeTheFreshValue) {
    installShipped("USER/KESTCONTFILLDEF.DAT");
    const std::string blueInColumn91 = core::fmtA(" 255 128", 90) + "255";
    struct Case {
        int line;
        std::string text;
        int r, g, b;
    } colours[] = {
        // Line 39 ships as 150 150 150.
        {39, "255 128 0", 255, 128, 0},    {39, "  0   0   0  junk", 0, 0, 0},
        {39, "255 128", 150, 150, 150},    {39, "255,128,0", 150, 150, 150},  // commas do not separate numbers
        {39, "  +12   -7 3 99", 150, 150, 150},                               // -7 is no colour part
        {39, "12.0 7 x", 150, 150, 150},   {39, "99999999999 1 1", 150, 150, 150},  // beyond 32 bits
        {39, blueInColumn91, 150, 150, 150}, {39, "", 150, 150, 150},
        {39, "\t255 1 1", 150, 150, 150},  // only the space separates
        {39, "999 999 999", 150, 150, 150},
    };
    for (const auto& c : colours) {
        writeLoaderSettingsWith(c.line, c.text);
        ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
        EXPECT_TRUE(sameColour(store().LatLonLineColour, c.r, c.g, c.b)) << '"' << c.text << '"';
    }
    // Line 17, the fill style 0 to 4, ships as 1.
    struct IntCase {
        std::string text;
        int32_t expected;
    } ints[] = {{"3 34", 3}, {"  0", 0}, {"12 34", 1}, {"-5", 1}, {"-2147483648", 1}, {"2147483648", 1},
                {"1.5", 1},  {"", 1},    {"ABC", 1}};
    for (const auto& c : ints) {
        writeLoaderSettingsWith(17, c.text);
        ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
        EXPECT_EQ(store().ContourFillStyle, c.expected) << '"' << c.text << '"';
    }
    // Line 88, a streamline setting above 0 in four characters, ships as 1.0.
    struct RealCase {
        std::string text;
        float expected;
    } reals[] = {{"    1.5000", 1.5f}, {"abc", 1.0f}, {"-.25", 1.0f}, {"2.5E2", 250.0f}, {"1.0D-1", 0.1f},
                 {"1e", 1.0f},         {"inf", 1.0f}, {"1E39", 1.0f},  {"7 8", 7.0f},      {"nan", 1.0f},
                 {"0", 1.0f},          {"-1.0", 1.0f}};
    for (const auto& c : reals) {
        writeLoaderSettingsWith(88, c.text);
        ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
        EXPECT_FLOAT_EQ(store().StreamlineSettings[0], c.expected) << '"' << c.text << '"';
    }
    // The observation grid (line 18, ships as 3) and the hodograph ring
    // (line 97, ships as 60): no longer 0.
    writeLoaderSettingsWith(18, "ABC");
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_EQ(store().ObsGridId, 3);
    writeLoaderSettingsWith(97, "XYZ");
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_EQ(store().soundingDisplaySettings.HodoManualRange, 60);
    EXPECT_NE(core::logContents().find("KESTCFG.DAT LINE 97 \"XYZ\" HOLDS NO NUMBERS WHERE THEY ARE READ: 60 TAKEN "
                                       "INSTEAD"),
              std::string::npos);
}

TEST(SettingsLoader, DerivedSwitchesFollowTheirLines) {
    installDefaults();
    writeLoaderSettingsWith(8, "FEET");
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_TRUE(store().FeetUnitsFlag);
    writeLoaderSettingsWith(8, "feet");  // only capitals select feet
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_FALSE(store().FeetUnitsFlag);

    writeLoaderSettingsWith(9, "OTHER");
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_TRUE(store().mapSourceFlags.HighResolutionMapFlag);
    EXPECT_FALSE(store().mapSourceFlags.WorldMapFlag);
    writeLoaderSettingsWith(9, "USA");
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_FALSE(store().mapSourceFlags.HighResolutionMapFlag);
    EXPECT_TRUE(store().mapSourceFlags.WorldMapFlag);

    // Line 95: 1 sets, 0 clears; anything else is out of its range and takes
    // the value of a fresh installation, 1.
    writeLoaderSettingsWith(95, "1");
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_TRUE(store().LongitudeSignFlag);
    writeLoaderSettingsWith(95, "2");
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_TRUE(store().LongitudeSignFlag);
    writeLoaderSettingsWith(95, "0");
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_FALSE(store().LongitudeSignFlag);
    writeLoaderSettingsWith(95, "-1");
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_TRUE(store().LongitudeSignFlag);
}

TEST(SettingsLoader, ChangesMadeElsewhereLastUntilTheNextLoad) {
    installDefaults();
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    store().ProcessedDataDirectory = core::fmtA("/elsewhere/", 55);
    store().mapFileSelection.MapFileName = core::fmtA("DATA\\WRLD1.MAP", 80);
    store().mapSourceFlags.HighResolutionMapFlag = true;
    fill().KeyColourTable[0] = RgbColour{1, 2, 3};
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_EQ(store().ProcessedDataDirectory, core::fmtA(".\\", 55));
    EXPECT_EQ(store().mapFileSelection.MapFileName, core::fmtA("DATA\\WORLD.MAP", 80));
    EXPECT_FALSE(store().mapSourceFlags.HighResolutionMapFlag);
    EXPECT_TRUE(sameColour(fill().KeyColourTable[0], 120, 40, 160));
}

TEST(SettingsLoader, ShortFileKeepsTheLinesItLacks) {
    installDefaults();
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    std::vector<std::string> lines = loaderShippedLines();
    lines.resize(50);
    lines[7] = "FEET";        // line 8, read
    lines[49] = "  9  9  9";  // line 50, read
    writeText("USER/KESTCFG.DAT", join(lines));
    writeText("USER/KESTCONTFILLDEF.DAT", "1\n1 2 3\n");
    EXPECT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_TRUE(store().FeetUnitsFlag);
    EXPECT_TRUE(sameColour(store().StationPartColours[4], 9, 9, 9));
    EXPECT_TRUE(sameColour(store().StationPartColours[5], 0, 150, 0));  // line 51 kept
    EXPECT_EQ(store().soundingDisplaySettings.HodoManualRange, 60);     // line 97 kept
    EXPECT_EQ(fill().KeyColourCount, 1);                                // contour file still read
    EXPECT_TRUE(sameColour(fill().KeyColourTable[0], 1, 2, 3));

    // An empty file changes nothing and still loads.
    writeText("USER/KESTCFG.DAT", "");
    EXPECT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_TRUE(store().FeetUnitsFlag);
}

TEST(SettingsLoader, ToleratesDamagedText) {
    installShipped("USER/KESTCONTFILLDEF.DAT");
    // CR LF line ends, bytes that are no text, a huge line, no final line end.
    std::vector<std::string> lines = loaderShippedLines();
    lines[0] = std::string("\x01\xff\x00GRIB", 7);
    lines[18] = std::string(100000, '7');
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    text.resize(text.size() - 2);
    writeText("USER/KESTCFG.DAT", text);
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    EXPECT_EQ(store().WafsGribDirectory.size(), 55u);
    // A line of digits only, too long for a number: the shipped colour.
    EXPECT_TRUE(sameColour(store().LineGradientMinColour, 0, 0, 255));
    EXPECT_EQ(store().soundingDisplaySettings.HodoManualRange, 60);  // last line without line end
    EXPECT_EQ(store().HeightScale, "METER   ");                      // no "\r" left on word lines
}

TEST(ContourFillDefaults, ReadsTheCountAndTheEntriesThatArePresent) {
    installShipped("USER/KESTCFG.DAT");
    auto load = [](const std::string& text) {
        writeText("USER/KESTCONTFILLDEF.DAT", text);
        return PROPERTIESLOAD();
    };
    ASSERT_EQ(load("3\n1 1 1\n2 2 2\n3 3 3\n"), kSettingsLoaded);
    EXPECT_EQ(fill().KeyColourCount, 3);
    EXPECT_TRUE(sameColour(fill().KeyColourTable[2], 3, 3, 3));

    // Count 5 with three entries: entries 4 and 5 keep their values.
    fill().KeyColourTable[3] = RgbColour{44, 44, 44};
    ASSERT_EQ(load("5\n7 7 7\n8 8 8\n9 9 9\n"), kSettingsLoaded);
    EXPECT_EQ(fill().KeyColourCount, 5);
    EXPECT_TRUE(sameColour(fill().KeyColourTable[2], 9, 9, 9));
    EXPECT_TRUE(sameColour(fill().KeyColourTable[3], 44, 44, 44));

    ASSERT_EQ(load("2\n10 20\n300 -1 x\n"), kSettingsLoaded);
    EXPECT_TRUE(sameColour(fill().KeyColourTable[0], 10, 20, 0));
    EXPECT_TRUE(sameColour(fill().KeyColourTable[1], 300, -1, 0));  // not range-checked

    ASSERT_EQ(load("-2\n1 1 1\n"), kSettingsLoaded);
    EXPECT_EQ(fill().KeyColourCount, -2);
    EXPECT_TRUE(sameColour(fill().KeyColourTable[0], 10, 20, 0));  // no entry read
    ASSERT_EQ(load("0,\n"), kSettingsLoaded);
    EXPECT_EQ(fill().KeyColourCount, 0);

    // An empty file leaves the table and the count alone.
    ASSERT_EQ(load(""), kSettingsLoaded);
    EXPECT_EQ(fill().KeyColourCount, 0);

    // More entries than the table holds: 50 are read and the count is 50.
    std::string many = "60\n";
    for (int i = 1; i <= 60; ++i) many += std::to_string(i) + " 0 0\n";
    ASSERT_EQ(load(many), kSettingsLoaded);
    EXPECT_EQ(fill().KeyColourCount, 50);
    EXPECT_EQ(fill().KeyColourTable[49].red, 50);
}

TEST(ContourFillDefaults, StandAloneReloadIsSilentWhenTheFileIsMissing) {
    fill().KeyColourCount = 4;
    CONTFILLDEFCOLOR();
    EXPECT_EQ(fill().KeyColourCount, 4);
    EXPECT_EQ(core::logContents().find("KESTCONTFILLDEF"), std::string::npos);
    installShipped("USER/KESTCONTFILLDEF.DAT");
    CONTFILLDEFCOLOR();
    EXPECT_EQ(fill().KeyColourCount, 10);
}

}  // namespace
}  // namespace kest

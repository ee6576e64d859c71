// Label lines, definition block, statistics line and ensemble line, with the
// exact texts worked out by hand from the shipped captions and word tables.
#include <gtest/gtest.h>

#include <cmath>

#include "app/all_state.h"
#include "command/state.h"
#include "core/log.h"
#include "griddata/state.h"
#include "label_support.h"
#include "messages/state.h"
#include "output/date_texts.h"
#include "output/label_commands.h"
#include "output/label_inputs.h"
#include "output/label_lines.h"
#include "output/page_recording.h"
#include "output/page_support.h"
#include "settings/state.h"

namespace kest {
namespace {

using test::readStore;

class LabelLinesTest : public test::LabelFixture {
  protected:
    // What the field request of "HGHT" at " 500", hour 24 leaves behind.
    void logRequest(FieldRequest r = {24, -999, Word(" 500"), Word("-999"), 1}) {
        // The request line goes into KESTLBL.GRD, and the flag marks that a request was logged for
        // this display.
        griddata::appendFieldRequestLine(r);
        output::setLabelRequestLogged(true);
    }
    // Marks the first and last command words of the set that is being labelled.
    void setSet(int first, int last) {
        outputState().labelInputs.setFirstWord = first;
        outputState().labelInputs.setLastWord = last;
    }
    // Stored records are padded on the right, so the comparisons use the trimmed text.
    static std::string line(const test::StoreRecord& r) { return core::trimRight(r.text); }
};

TEST(StatusLine, ValueFormatsAtTheirLimits) {
    struct Case {
        float v;
        const char* text;
    };
    // Values from 0.1 up to 99999.5 take the fixed form in 9 columns. Negatives stay fixed only
    // down to -9999.99, since the sign takes a column. Larger magnitudes and 0.05 or 0.09 take the
    // exponent form. A tiny value such as ±1e-21 prints as 0.00, while 1e-15 still takes the
    // exponent form.
    const Case cases[] = {
        {0.0f, "     0.00"},      {1.0e-21f, "     0.00"},  {-1.0e-21f, "     0.00"},
        {0.1f, "     0.10"},      {-0.5f, "    -0.50"},     {5675.0f, "  5675.00"},
        {99999.5f, " 99999.50"},  {-9999.99f, " -9999.99"}, {100000.0f, " 0.10E+06"},
        {-10000.0f, "-0.10E+05"}, {0.05f, " 0.50E-01"},     {0.09f, " 0.90E-01"},
        {123456.0f, " 0.12E+06"}, {1.0e-15f, " 0.10E-14"},  {9.9e31f, " 0.99E+32"},
    };
    // The streamed value names the failing case.
    for (const auto& c : cases) EXPECT_EQ(output::statisticValueText(c.v), c.text) << c.v;
}

TEST(StatusLine, StatisticsOfAFixtureField) {
    // A 3 x 4 field holding 5400, 5450, ..., 5950: minimum 5400, maximum 5950,
    // mean 5675, population standard deviation 50 * sqrt((12^2 - 1) / 12).
    std::vector<float> field(12);
    // k = 0..11 gives 5400, 5450, …, 5950.
    for (int k = 0; k < 12; ++k) field[size_t(k)] = 5400.0f + 50.0f * float(k);
    // The standard deviation is sqrt(143/12) ≈ 3.4521 times 50, which is ≈ 172.60.
    const double sd = 50.0 * std::sqrt(143.0 / 12.0);
    double sum = 0, sum2 = 0;
    for (float v : field) {
        sum += v;
        sum2 += double(v) * v;
    }
    // These check that the hand-worked mean and deviation agree with the sum and sum-of-squares
    // formulas before they are used as expected text.
    ASSERT_NEAR(sum / 12, 5675.0, 1e-9);
    ASSERT_NEAR(std::sqrt(sum2 / 12 - 5675.0 * 5675.0), sd, 1e-6);
    // The arguments are the tag text, then minimum, maximum, mean and deviation, each printed in a
    // 9-column field after "--N/X/MN/SD=".
    EXPECT_EQ(output::statusLineText("V:KSN-V30", {5400.0f, 5950.0f, 5675.0f, float(sd)}),
              "V:KSN-V30    --N/X/MN/SD=  5400.00  5950.00  5675.00   172.60");
    // Values that need the exponent form follow the text directly.
    EXPECT_EQ(output::statusLineText("V:KSN-V30", {-0.05f, 123456.0f, 0.0f, 1.0e-15f}),
              "V:KSN-V30    --N/X/MN/SD=-0.50E-01 0.12E+06     0.00 0.10E-14");
}

TEST(LabelMode, TableOfRequestedJoinedAndLast) {
    struct Row {
        bool requested, joined, last, carry, same, have;
        int mode;
    };
    const Row rows[] = {
        {false, true, true, true, true, true, 2},     {false, false, false, true, true, true, 2},
        {false, false, true, true, false, false, 1},  {false, false, true, false, false, false, 3},
        {true, true, false, false, true, true, 2},    {true, true, false, false, false, true, 1},
        {true, true, true, false, false, true, 3},    {true, true, false, false, false, false, 3},
        {true, false, false, false, false, false, 3}, {true, false, false, false, false, true, 1},
        {true, false, true, false, true, true, 1},    {true, false, true, false, false, true, 3},
    };
    // On a failure the six flags print as a row of 0/1 digits, so the failing table row can be
    // found.
    for (const auto& r : rows)
        EXPECT_EQ(output::labelLineMode(r.requested, r.joined, r.last, r.carry, r.same, r.have), r.mode)
            << r.requested << r.joined << r.last << r.carry << r.same << r.have;
}

TEST_F(LabelLinesTest, RequestCodeTexts) {
    init();
    RequestTextContext c;
    const char* caps[] = {"",        "VALID", "FLIGHT LEVEL", "LEVEL",         "LAYER",          "FILE",
                          "LAT/LON", "RUN",   "HPA",          "FLIGHT LEVELS", "-HOUR FORECAST", "STATIONS"};
    // The caption index matters: 1 is "VALID", 2 "FLIGHT LEVEL", 3 "LEVEL" and so on, as the
    // expected texts below use them.
    for (int i = 0; i < 12; ++i) c.captions[size_t(i)] = caps[i];
    // Hour 24 with no second hour or second level (-999), level " 500", file 1.
    c.saved = {24, -999, Word(" 500"), Word("-999"), 1};
    c.gridFileName = "SAMPLE.QAV";
    c.modelId = Word("GLB");
    c.userText = "KESTOVARN";
    c.flightLevels = &outputState().labelState;
    c.noFlightLevelText = "FLIGHT LEVEL NOT AVAILABLE FOR THIS LEVEL";
    c.dateText = [](int mode, int hour) { return FMTDAT(mode, hour); };
    auto text = [&](const char* code) { return core::trimRight(output::requestLineText(code, c)); };

    // The untrimmed text is always 90 columns wide; the other checks trim it.
    EXPECT_EQ(output::requestLineText("LTM", c).size(), 90u);
    // Hour 24 from the run at 00 UTC on 2 Jan 1987, the date given by LFD, is 3 Jan.
    EXPECT_EQ(text("LTM"), "VALID 00 UTC SAT  3 JAN 1987");
    EXPECT_EQ(text("LPL"), "LEVEL=500");
    // 500 is looked up in the fixture's flight-level table, which gives 180, followed by the
    // pressure and the "HPA" caption.
    EXPECT_EQ(text("LFL"), "FLIGHT LEVEL 180 (500 HPA)");
    EXPECT_EQ(text("LDN"), "FILE=SAMPLE.QAV");
    EXPECT_EQ(text("LMN"), "GLB");
    EXPECT_EQ(text("LFO"), "KESTOVARN");
    EXPECT_EQ(text("LLN"), " 24-HOUR FORECAST");
    EXPECT_EQ(text("LFD"), "RUN 00 UTC  2 JAN 1987");
    // These codes give no request text of their own.
    for (const char* code : {"LLL", "LSN", "LWT", "LND", "LDE"}) EXPECT_EQ(text(code), "") << code;

    // 925 is not in the flight-level table, so the supplied fallback text is used.
    c.saved.level1 = Word(" 925");
    EXPECT_EQ(text("LFL"), "FLIGHT LEVEL NOT AVAILABLE FOR THIS LEVEL");

    // Hour pair and layer.
    c.saved = {24, 48, Word(" 850"), Word(" 500"), 1};
    // With a second hour the time line names both valid times, 24 and 48 hours after the run.
    EXPECT_EQ(text("LTM"), "VALID 00 UTC SAT  3 JAN 1987-00 UTC SUN  4 JAN 1987");
    EXPECT_EQ(text("LPL"), "LAYER=850/500");
    // Both layer levels are looked up: 850 gives 050 and 500 gives 180.
    EXPECT_EQ(text("LFL"), "FLIGHT LEVELS 050-180");
    // A forecast-length line is given only for a single hour.
    EXPECT_EQ(text("LLN"), "");
    // If either level of the layer is missing from the table, the whole line falls back.
    c.saved.level2 = Word(" 925");
    EXPECT_EQ(text("LFL"), "FLIGHT LEVEL NOT AVAILABLE FOR THIS LEVEL");

    // Cross section from 45N 100W to 30N 90E (longitudes west-positive).
    c.crossSectionMode = 2;
    c.lat1 = 45;
    c.lon1 = 100;
    c.lat2 = 30;
    c.lon2 = -90;
    // The longitudes are west-positive, so -90 is written as " 90E", padded to three digits, and
    // 100 as "100W".
    EXPECT_EQ(text("LLL"), "LAT/LON: 45N/100W=>30N/ 90E");
    // Without stations the station line is empty.
    EXPECT_EQ(text("LSN"), "");
    c.station1 = Word("KDEN");
    c.station2 = Word("KORD");
    EXPECT_EQ(text("LSN"), "STATIONS: KDEN=>KORD");
    EXPECT_EQ(text("LLN"), "");

    // Time section at 45N 100W over hours 0 to 96: the time line names those.
    c.crossSectionMode = 1;
    c.timeSectionMode = 2;
    // In a time section the second point holds hours: 0.2 and 95.6 round to 0 and 96, which is Fri
    // 2 Jan and Tue 6 Jan.
    c.lat2 = 0.2f;
    c.lon2 = 95.6f;
    EXPECT_EQ(text("LTM"), "VALID 00 UTC FRI  2 JAN 1987-00 UTC TUE  6 JAN 1987");
    // Only the first point and the first station are named in a time section.
    EXPECT_EQ(text("LLL"), "LAT/LON: 45N/100W");
    EXPECT_EQ(text("LSN"), "STATIONS: KDEN");
}

TEST_F(LabelLinesTest, DegreeTextsInLabels) {
    init();
    EXPECT_EQ(output::latitudeLabel(45), "45N");
    // Whole-degree latitudes are two characters wide, so 5 becomes " 5".
    EXPECT_EQ(output::latitudeLabel(-5), " 5S");
    // A latitude beyond 90 is written as 90.
    EXPECT_EQ(output::latitudeLabel(95), "90N");
    EXPECT_EQ(output::longitudeLabel(100), "100W");
    EXPECT_EQ(output::longitudeLabel(-100), "100E");
    EXPECT_EQ(output::longitudeLabel(460), "100W");  // brought into -180..180 first
    // A fraction of a degree is shown in full, not as its last digits.
    EXPECT_EQ(output::latitudeLabel(37.5f), "37.50N");
    EXPECT_EQ(output::longitudeLabel(-100.25f), "100.25E");
}

// The field selection comes from the fixture, which supplies the level, layer and hours on the
// plan-view line.
TEST_F(LabelLinesTest, DefinitionLines) {
    init();
    DefinitionLineInputs d;
    d.modelId = Word("GLB");
    d.selection = output::labelFieldSelection();
    d.fileNumber = 1;
    d.fileName = "SAMPLE.QAV";
    auto line1 = [&] { return core::trimRight(output::definitionLine1(d)); };
    EXPECT_EQ(line1(), "GLB :LVL= 500:LYR= 850/ 500 :FHR= 24:FHRS=  0/ 24::FIL1=SAMPLE.QAV");

    d.section.crossSectionMode = 2;
    d.lat1 = 45;
    d.lon1 = 100;
    d.lat2 = 30;
    d.lon2 = -90;
    // Here the second latitude is three characters wide (" 30N"), unlike the "30N" of the request
    // label.
    EXPECT_EQ(line1(), "GLB :Lat/Lon 45N/100W=> 30N/ 90E :FHR= 24:FHRS=  0/ 24::FIL1=SAMPLE.QAV");
    d.section.station1 = Word("KDEN");
    d.section.station2 = Word("KORD");
    // Stations replace the "Lat/Lon" caption, joined by ">" and "@". This form also writes a log
    // line that contains "WRTDEF: 2".
    EXPECT_EQ(line1(), "GLB :KDEN>KORD@45N/100W=>30N/ 90E :FHR= 24:FHRS=  0/ 24::FIL1=SAMPLE.QAV");
    EXPECT_NE(core::logContents().find("WRTDEF: 2"), std::string::npos);

    d.section.crossSectionMode = 1;
    d.section.timeSectionMode = 2;
    d.lat2 = 0;
    d.lon2 = 96;
    // A time section's second point is written as plain numbers, with no hemisphere letters.
    EXPECT_EQ(line1(), "GLB :KDEN@45N/100W=>  0/ 96 :FHR= 24:FHRS=  0/ 24::FIL1=SAMPLE.QAV");
    d.section.station1 = Word();
    EXPECT_EQ(line1(), "GLB :Lat/Lon 45N/100W=>  0/ 96 :FHR= 24:FHRS=  0/ 24::FIL1=SAMPLE.QAV");

    // File characters, the shown part of a long name, and the 90-column cut.
    EXPECT_EQ(output::fileNumberCharacter(9), '9');
    // Numbers 10 to 35 map to the letters A to Z; anything above maps to '*'.
    EXPECT_EQ(output::fileNumberCharacter(10), 'A');
    EXPECT_EQ(output::fileNumberCharacter(35), 'Z');
    EXPECT_EQ(output::fileNumberCharacter(36), '*');
    int start = 0, end = 0;
    GETFNAM(std::string(38, 'N') + "  " + "TAIL", start, end);
    // The start and end are 1-based, and the name ends at the blank after the 38 N's.
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 38);
    d.section = {};
    d.fileNumber = 12;
    d.fileName = std::string(40, 'F');
    std::string full = output::definitionLine1(d);
    EXPECT_EQ(full.size(), 90u);
    // File 12 is 'C'. The 40-character name runs to the 90-column cut, so only its first 34 F's
    // remain.
    EXPECT_EQ(full.substr(49, 11), "::FILC=FFFF");

    // The delimiters fall between words: the ';' at position 4 joins CINT and 60, and blanks join
    // the rest.
    test::CommandLine cl({"HGHT", "LTM1", "LPL1", "CINT", "60"}, "   ;");
    EXPECT_EQ(core::trimRight(output::definitionLine2({1987, 1, 2, 0}, cl.words, cl.delims, 13)),
              "1987/ 1/ 2/ 0--HGHT LTM1 LPL1 CINT;60");
    // The overlay delimiter is not shown.
    test::CommandLine overlay({"TEMP", " 850"}, " &");
    // The "&" after " 850" is dropped. Its blank and the word's own leading blank give two spaces.
    EXPECT_EQ(core::trimRight(output::definitionLine2({1987, 1, 2, 0}, overlay.words, overlay.delims, 2)),
              "1987/ 1/ 2/ 0--TEMP  850");
}

TEST_F(LabelLinesTest, PlanViewOfTheSampleWithTimeAndLevelLabels) {
    init();
    setStats(5400.0f, 5950.0f, 5675.0f, 172.60263f);
    test::CommandLine cl({"HGHT", "LTM1", "LPL1"});
    setSet(1, 3);
    LBLCMD("LTM", 1);
    LBLCMD("LPL", 1);
    logRequest();
    // Store records are read 0-based, so s[k] is record k+1. The new open group at record 6
    // follows the store header, the group header and three lines.
    WRTLBL(true, cl.words, cl.delims, 13, 0, 0, 0, 0);

    auto s = readStore();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].a, 6);  // the new open group
    EXPECT_EQ(s[0].b, 2);
    EXPECT_EQ(s[0].c, 2);
    EXPECT_EQ(s[1].b, 3);  // three lines, row 1
    EXPECT_EQ(s[1].c, 1);
    // Time and level share line 1; definition line 1 is dropped for it.
    EXPECT_EQ(line(s[2]), " VALID 00 UTC SAT  3 JAN 1987    LEVEL=500");
    EXPECT_EQ(line(s[3]), " 1987/ 1/ 2/ 0--HGHT LTM1 LPL1");
    const std::string stats = " V:KSN-V30    --N/X/MN/SD=  5400.00  5950.00  5675.00   172.60";
    EXPECT_EQ(line(s[4]), stats);
    EXPECT_EQ(s[4].length, int(stats.size()));

    auto rows = drawnRows();
    ASSERT_EQ(rows.size(), 3u);
    // Rows are the line number plus 1. The first two rows are padded to 80 columns; the statistics
    // row is drawn at its own length.
    EXPECT_EQ(rows[0],
              (std::pair<int, std::string>{2, core::fmtA(" VALID 00 UTC SAT  3 JAN 1987    LEVEL=500", 80)}));
    EXPECT_EQ(rows[1], (std::pair<int, std::string>{3, core::fmtA(" 1987/ 1/ 2/ 0--HGHT LTM1 LPL1", 80)}));
    EXPECT_EQ(rows[2], (std::pair<int, std::string>{4, stats}));

    // The set's requests and the request log are gone; the labels may carry.
    EXPECT_EQ(outputState().labelState.requestCount, 0);
    EXPECT_EQ(test::readText(test::scratchDir() / "KESTLBL.GRD"), "--START\n");
    EXPECT_FALSE(output::labelRequestLogged());
    EXPECT_TRUE(outputState().labelLines.labelCarry);
    // The log held a single line, so no request is published back.
    EXPECT_EQ(griddataState().requestedFieldRecord.published, FieldRequest{});  // one line: not re-read
}

TEST_F(LabelLinesTest, WithoutRequestsTheDefinitionBlockStands) {
    init();
    setStats(5400.0f, 5950.0f, 5675.0f, 172.60263f);
    test::CommandLine cl({"HGHT"});
    logRequest();
    // DRWPAG starts recording page "TST", so closing the label group also writes it into the page.
    ASSERT_EQ(DRWPAG("TST"), 0);
    WRTLBL(true, cl.words, cl.delims, 13, 0, 0, 0, 0);
    auto s = readStore();
    EXPECT_EQ(line(s[2]), " GLB :LVL= 500:LYR= 850/ 500 :FHR= 24:FHRS=  0/ 24::FIL1=SAMPLE.QAV");
    EXPECT_EQ(line(s[3]), " 1987/ 1/ 2/ 0--HGHT");
    // The closed group went into the page being recorded: a label block of
    // three lines at row 1.
    DRWSTP();
    const auto page = test::readPage("TST");
    ASSERT_EQ(page.size(), 4u);
    // The page starts with a pen record for three lines at row 1, followed by the lines
    // themselves.
    EXPECT_EQ(page[0], test::pen(3, 1, 0, 10));
    EXPECT_EQ(core::trimRight(page[2].text), " 1987/ 1/ 2/ 0--HGHT");
    // The length counts the leading blank: 1 + 19 = 20.
    EXPECT_EQ(page[2].length, 20);

    // Status tag off: no statistics line.
    app::resetGlobals();
    SetUp();
    init();
    outputState().labelInputs.statusTagOn = 0;
    logRequest();
    WRTLBL(true, cl.words, cl.delims, 13, 0, 0, 0, 0);
    // With the tag off the group holds two lines, not three.
    EXPECT_EQ(readStore()[1].b, 2);
}

TEST_F(LabelLinesTest, OverlayOfTheSameFieldAddsNoRequestLines) {
    init();
    // "HGHT LTM1&HGHT LTM1": the right-hand set is drawn first, then the
    // left-hand one, joined to it by "&", over it.
    test::CommandLine cl({"HGHT", "LTM1", "HGHT", "LTM1"}, " &  ");
    setSet(3, 4);
    LBLCMD("LTM", 1);
    logRequest();
    WRTLBL(true, cl.words, cl.delims, 13, 0, 0, 0, 0);
    // After the right-hand set the set's last word is 2.
    EXPECT_EQ(outputState().labelInputs.setLastWord, 2);

    setSet(1, 2);
    LBLCMD("LTM", 1);
    logRequest();
    WRTLBL(true, cl.words, cl.delims, 13, 0, 0, 0, 0);
    auto s = readStore();
    // Two groups are now closed.
    EXPECT_EQ(s[0].c, 3);
    EXPECT_EQ(line(s[2]), " VALID 00 UTC SAT  3 JAN 1987");
    // Second group (header at record 6): its line 1 is the definition line.
    EXPECT_EQ(line(s[6]).substr(0, 10), " GLB :LVL=");
    // Both groups are drawn, each from row 1.
    auto rows = drawnRows();
    int valid = 0;
    for (const auto& r : rows) valid += r.second.find("VALID") != std::string::npos;
    EXPECT_EQ(valid, 2);  // the first display's group, drawn by both calls

    // A different field in the joined set gets its own request lines.
    setSet(1, 2);
    LBLCMD("LTM", 1);
    logRequest({48, -999, Word(" 500"), Word("-999"), 1});
    WRTLBL(true, cl.words, cl.delims, 13, 0, 0, 0, 0);
    s = readStore();
    EXPECT_EQ(line(s[10]), " VALID 00 UTC SUN  4 JAN 1987");
}

TEST_F(LabelLinesTest, RequestsThatCannotBeShownAreNamed) {
    init();
    test::CommandLine cl({"LAST", "LTM1", "LPL1"});
    LBLCMD("LTM", 1);
    LBLCMD("LPL", 1);
    logRequest();
    output::setLabelLastGridUsed(true);
    WRTLBL(true, cl.words, cl.delims, 13, 0, 0, 0, 0);
    // The field is "LAST" and the last grid was used, so the requests are listed by code instead
    // of being shown.
    EXPECT_EQ(line(readStore()[2]), " LABEL REQUESTS NOT SHOWN:  LTM LPL");
}

TEST_F(LabelLinesTest, RowNoDefinitionAndPendingTexts) {
    init();
    test::CommandLine cl({"HGHT", "LTM1", "LWT3", "LNDF"});
    LBLCMD("LTM", 1);
    LBLCMD("LWT", 3);
    LBLCMD("LND", 1);
    logRequest();
    WRTLBL(true, cl.words, cl.delims, 13, 0, 0, 0, 0);
    auto s = readStore();
    // LWT3 puts the group at row 3, and LND leaves the definition block out, so only the time line
    // is stored. It is drawn at row 4.
    EXPECT_EQ(s[1].b, 1);
    EXPECT_EQ(s[1].c, 3);
    auto rows = drawnRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, 4);
    EXPECT_EQ(rows[0].second, " VALID 00 UTC SAT  3 JAN 1987");

    // A pending text for line 2 takes the place of definition line 2.
    forgetDrawnRows();
    // REWLBL empties the store before the next display.
    REWLBL();
    RSETLBL();  // the definition block stays off until reset
    test::CommandLine ltx({"LTX2", "MY", "NOTE"});
    int n = 2;
    SCRNTXT("LTX", n, ltx.words, ltx.delims, 16);
    logRequest();
    WRTLBL(true, cl.words, cl.delims, 13, 0, 0, 0, 0);
    s = readStore();
    EXPECT_EQ(line(s[3]), " MY   NOTE");
    EXPECT_EQ(line(s[4]).substr(0, 11), " V:KSN-V30 ");
}

TEST_F(LabelLinesTest, NoLabelWordSuppressesLinesButClearsRequests) {
    init();
    griddataState().flags.EnsembleProbabilityFlag = true;
    settingsState().graphicsParameters.rows = 30;
    test::writeText("ENSPROB.DSP",
                    "  12 HGHT XXXX 1    0.1000    0.2000\n"
                    "  24 TEMP XXXX 2    0.3000    0.4000\n"
                    "  24 HGHT XXXX 3    0.2500    0.7500\n");
    test::CommandLine cl({"HGHT", "LTM1", "NLBL"});
    LBLCMD("LTM", 1);
    logRequest();
    // The first argument is false, and NLBL is among the words: no group is stored and nothing is
    // drawn. The requests and the request log are still cleared.
    WRTLBL(false, cl.words, cl.delims, 13, 0, 0, 0, 0);
    auto s = readStore();
    EXPECT_EQ(s[0].c, 1);  // nothing stored
    EXPECT_EQ(s[1].b, 0);
    EXPECT_TRUE(drawnRows().empty());
    EXPECT_EQ(outputState().labelState.requestCount, 0);
    EXPECT_EQ(test::readText(test::scratchDir() / "KESTLBL.GRD"), "--START\n");
    // The probability line still appears, two rows above the window's last.
    const auto& rows = messagesState().messageArea.rows;
    ASSERT_GE(rows.size(), 28u);
    // With 30 rows the line is message row index 27. The entry for hour 24 HGHT is kind 3, which
    // prints the second value, 0.750, before the first, 0.250.
    EXPECT_EQ(rows[27], "Probability of event between lower and upper limits       0.750     0.250");

    // Kind 1 prints the second value, kind 2 prints the first, and kind 4 prints no line.
    EXPECT_EQ(output::ensembleLineText(1, 0.3f, 0.4f), "Probability of event below lower limit       0.400");
    EXPECT_EQ(output::ensembleLineText(2, 0.3f, 0.4f), "Probability of event above upper limit       0.300");
    EXPECT_EQ(output::ensembleLineText(4, 0.3f, 0.4f), "");
}

TEST_F(LabelLinesTest, UnreadableCaptionsGiveAnUnlabelledFirstDisplay) {
    std::vector<std::string> lines;
    ASSERT_TRUE(core::readLines(test::scratchDir() / "DATA/MESSAGES.FTN", lines));
    // Index 103 of the 0-based line list is replaced with a caption list that is too short.
    lines[103] = "ONLY,THREE,CAPTIONS";
    std::string all;
    for (auto& l : lines) all += l + "\n";
    test::writeText("DATA/MESSAGES.FTN", all);
    init();
    test::CommandLine cl({"HGHT", "LTM1"});
    LBLCMD("LTM", 1);
    logRequest();
    WRTLBL(true, cl.words, cl.delims, 13, 0, 0, 0, 0);
    EXPECT_EQ(readStore()[0].c, 1);  // the group stayed empty
    // The requests are cleared even though nothing was stored.
    EXPECT_EQ(outputState().labelState.requestCount, 0);
    // Later displays carry their labels, without captions.
    LBLCMD("LTM", 1);
    logRequest();
    WRTLBL(true, cl.words, cl.delims, 13, 0, 0, 0, 0);
    auto s = readStore();
    // The time line now has no "VALID" caption, only its leading blank.
    EXPECT_EQ(line(s[2]), "  00 UTC SAT  3 JAN 1987");
    EXPECT_EQ(line(s[3]), " 1987/ 1/ 2/ 0--HGHT LTM1");
}

}  // namespace
}  // namespace kest

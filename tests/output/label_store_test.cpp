// The label store, the label files and the text words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include "app/all_state.h"
#include "core/log.h"
#include "label_support.h"
#include "messages/state.h"
#include "output/label_commands.h"
#include "output/label_inputs.h"
#include "output/label_lines.h"
#include "output/label_store.h"
#include "output/page_recording.h"
#include "output/page_replay.h"
#include "output/page_support.h"

namespace kest {
namespace {

using test::readStore;

class LabelStoreTest : public test::LabelFixture {};

TEST_F(LabelStoreTest, StartUpReadsTheUserFileAndCreatesTheFiles) {
    init();
    const auto& ls = outputState().labelState;
    EXPECT_EQ(ls.userText, "KESTOVARN");
    EXPECT_EQ(ls.userTextLength, 9);
    ASSERT_EQ(ls.flightLevelCount, 9);
    EXPECT_EQ(ls.pressureTexts[0], " 850");
    EXPECT_EQ(ls.flightLevelTexts[0], "050");
    EXPECT_EQ(ls.pressureTexts[5], " 250");
    EXPECT_EQ(ls.flightLevelTexts[5], "340");
    EXPECT_EQ(ls.pressureTexts[8], " 100");
    EXPECT_EQ(ls.flightLevelTexts[8], "530");
    const auto& letters = messagesState().hemisphereLetters;
    EXPECT_EQ(std::string(letters.begin(), letters.end()), "NSEW");
    EXPECT_EQ(test::readText(test::scratchDir() / "KESTLBL.GRD"), "--START\n");
    auto store = readStore();
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store[0].a, 2);  // CURRENT
    EXPECT_EQ(store[0].b, 0);  // PREVIOUS
    EXPECT_EQ(store[0].c, 1);  // COUNT
    EXPECT_EQ(store[1].a, -1);
    EXPECT_EQ(store[1].b, 0);
}

TEST_F(LabelStoreTest, UserFileVariantsAndAMissingFileReportedOnce) {
    // Quoted text with blanks, commas and a doubled quote; the level lists
    // end at the first -1, and the table is as long as the shorter list.
    test::writeText("USER/KESTLBL.USR", "'MET OFFICE, DESK ''A'''\n\n\n\n\n\n 300, 250 200 -1\n300 340\n");
    init();
    const auto& ls = outputState().labelState;
    EXPECT_EQ(ls.userText, "MET OFFICE, DESK 'A'");
    EXPECT_EQ(ls.flightLevelCount, 2);

    // A missing file: one message, then labelled displays without a store error.
    app::resetGlobals();
    SetUp();
    std::filesystem::remove(test::scratchDir() / "USER/KESTLBL.USR");
    core::closeLog();
    core::openLog();
    ASSERT_EQ(LBINIT(), 0);
    EXPECT_TRUE(outputState().labelState.userText.empty());
    EXPECT_EQ(outputState().labelState.flightLevelCount, 0);
    test::CommandLine cl({"HGHT", "LFO1"});
    for (int display = 0; display < 2; ++display) {
        LBLCMD("LFO", 1);
        output::setLabelRequestLogged(true);
        griddata::appendFieldRequestLine({24, -999, Word(" 500"), Word("-999"), 1});
        WRTLBL(true, cl.words, cl.delims, 13, 0, 0, 0, 0);
    }
    const std::string& log = core::logContents();
    const std::string box = "MESSAGE BOX (Error): USER\\KESTLBL.USR cannot be read";
    size_t first = log.find(box);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(box, first + 1), std::string::npos);
    EXPECT_EQ(log.find("SAVLBL"), std::string::npos) << log;
    EXPECT_EQ(log.find("GETLBL"), std::string::npos) << log;
    // No user label line: line 1 of each group is the definition line.
    EXPECT_EQ(readStore()[2].text.substr(0, 5), " GLB ");
    // Both displays stored their definition lines as closed groups.
    EXPECT_EQ(readStore()[0].c, 3);

    // A line 7 with a value that is no number: reported, the user text kept.
    app::resetGlobals();
    test::writeText("USER/KESTLBL.USR", "TEXT\n\n\n\n\n\n850 abc\n50 100\n");
    ASSERT_EQ(LBINIT(), 0);
    EXPECT_EQ(outputState().labelState.userText, "TEXT");
    EXPECT_EQ(outputState().labelState.flightLevelCount, 0);
}

TEST_F(LabelStoreTest, StoringLinesAppendingDroppingAndCutting) {
    init();
    // Line 3 into an empty group: lines 1 and 2 become empty records.
    ASSERT_EQ(SAVLBL(3, 1, "THIRD", true, false), 0);
    auto s = readStore();
    EXPECT_EQ(s[1].b, 3);  // NLINES
    EXPECT_EQ(s[1].c, 1);  // ROW
    EXPECT_EQ(s[2].length, -3);
    EXPECT_EQ(s[3].length, -3);
    EXPECT_EQ(s[4].length, 6);
    EXPECT_EQ(core::trimRight(s[4].text), " THIRD");

    // Append on: four blanks and the second text; append off: dropped.
    SAVLBL(1, 0, "FIRST", true, false);
    SAVLBL(1, 0, "SECOND", true, false);
    SAVLBL(1, 0, "DROPPED", false, false);
    s = readStore();
    EXPECT_EQ(core::trimRight(s[2].text), " FIRST    SECOND");
    EXPECT_EQ(s[2].length, 16);

    // A text longer than the room left is cut at column 132.
    SAVLBL(2, 0, std::string(140, 'X'), true, false);
    s = readStore();
    EXPECT_EQ(s[3].length, 132);
    EXPECT_EQ(s[3].text, " " + std::string(131, 'X'));
    SAVLBL(2, 0, "MORE", true, false);
    EXPECT_EQ(readStore()[3].text, " " + std::string(131, 'X'));  // no room: unchanged
}

TEST_F(LabelStoreTest, GroupsCloseAndDrawFromTheirOwnRows) {
    init();
    ASSERT_EQ(DRWPAG("TST"), 0);  // a page is recorded (from an empty store)
    // Closing an empty group changes nothing.
    SAVLBL(0, 5, " ", false, true);
    auto s = readStore();
    EXPECT_EQ(s[0].a, 2);
    EXPECT_EQ(s[0].c, 1);
    EXPECT_EQ(s[1].c, 0);

    SAVLBL(3, 1, "A3", true, false);
    SAVLBL(0, 1, " ", false, true);  // group 1: header at 2, lines 3 to 5
    SAVLBL(1, 10, "B1", true, false);
    SAVLBL(0, 10, " ", false, true);  // group 2: header at 6, line 7
    s = readStore();
    EXPECT_EQ(s[0].a, 8);  // open group
    EXPECT_EQ(s[0].b, 6);  // the last closed group
    EXPECT_EQ(s[0].c, 3);
    EXPECT_EQ(s[1].a, 6);
    EXPECT_EQ(s[5].a, 8);
    EXPECT_EQ(s[7].a, -1);

    int line = 0;
    std::vector<Word> none;
    SCRNTXT("WRX", line, none, "", 0);
    auto rows = drawnRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, 4);  // three rows below row 1: lines 1 and 2 are empty
    EXPECT_EQ(rows[0].second, " A3");
    EXPECT_EQ(rows[1].first, 11);
    EXPECT_EQ(rows[1].second, " B1");

    // The last closed group is copied into the page once.
    SVGLBL();
    SVGLBL();
    output::flushPage();
    const auto page = test::readPage("TST");
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0], test::pen(1, 10, 0, 10));
    EXPECT_EQ(page[1], test::labelLine(" B1"));
    EXPECT_EQ(readStore()[0].b, -6);

    // Emptying the store leaves nothing to draw.
    REWLBL();
    forgetDrawnRows();
    SCRNTXT("WRX", line, none, "", 0);
    EXPECT_TRUE(drawnRows().empty());
}

// Two charts laid over one another, each group at the default row 1: the
// second group's lines come below the first one's, which stay readable.
TEST_F(LabelStoreTest, AGroupLaidOverAnotherStartsBelowItsLines) {
    init();
    for (const char* field : {"HGHT", "TEMP"}) {
        SAVLBL(1, 1, std::string("GLB :LVL= 500 ") + field, true, false);
        SAVLBL(2, 1, std::string("1987/ 1/ 2/ 0--") + field, true, false);
        SAVLBL(0, 1, " ", false, true);
    }
    int line = 0;
    std::vector<Word> none;
    SCRNTXT("WRX", line, none, "", 0);
    const auto rows = drawnRows();
    ASSERT_EQ(rows.size(), 4u);
    const int expected[] = {2, 3, 4, 5};
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(rows[k].first, expected[k]) << rows[k].second;
    EXPECT_NE(rows[0].second.find("HGHT"), std::string::npos);
    EXPECT_NE(rows[2].second.find("TEMP"), std::string::npos);
}

// Groups laid over one another: four groups of two lines from row 1 fill
// rows 2 to 9. With five rows above the map the first group fits above it,
// and the groups stack only as far as that room: the first two fill rows 2
// to 5, the other two go to the log and row 6 says so. With no room above
// the map (a map that fills the frame) the first group lies over its top
// anyway, and all four stack, as without a map; so do fifteen groups, whose
// last line stands at row 31, below the 30 label rows: the fifteenth goes to
// the log.
TEST_F(LabelStoreTest, OverlaidGroupsStackAsFarAsTheRoomAboveTheMap) {
    struct Case {
        int room;
        int groups;
        int lastRow;  // of the groups drawn
        std::vector<const char*> hidden;
    };
    const Case cases[] = {
        {5, 4, 5, {"OMEG", "RELH"}},
        {0, 4, 9, {}},
        {-1, 4, 9, {}},
        {0, 15, 29, {"Z14"}},
    };
    const char* fields[] = {"HGHT", "TEMP", "OMEG", "RELH", "Z04", "Z05", "Z06", "Z07",
                            "Z08",  "Z09",  "Z10",  "Z11",  "Z12", "Z13", "Z14"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.room) + " " + std::to_string(c.groups));
        init();
        forgetDrawnRows();
        labelRows.roomAboveTheMap = c.room;
        for (int g = 0; g < c.groups; ++g) {
            SAVLBL(1, 1, std::string("GLB :LVL= 500 ") + fields[g], true, false);
            SAVLBL(2, 1, std::string("1987/ 1/ 2/ 0--") + fields[g], true, false);
            SAVLBL(0, 1, " ", false, true);
        }
        const size_t logAt = core::logContents().size();
        int line = 0;
        std::vector<Word> none;
        SCRNTXT("WRX", line, none, "", 0);
        const std::string log = core::logContents().substr(logAt);
        std::vector<int> rows;
        for (const auto& r : drawnRows()) rows.push_back(r.first);
        std::vector<int> expected;
        for (int r = 2; r <= c.lastRow; ++r) expected.push_back(r);
        if (!c.hidden.empty()) expected.push_back(c.lastRow + 1);
        EXPECT_EQ(rows, expected);
        if (!c.hidden.empty()) {
            ASSERT_FALSE(drawnRows().empty());
            EXPECT_NE(drawnRows().back().second.find("MORE LABEL LINES IN THE LOG"), std::string::npos);
        }
        for (int g = 0; g < c.groups; ++g) {
            const std::string field = fields[g];
            const bool hidden = std::find_if(c.hidden.begin(), c.hidden.end(), [&](const char* h) {
                                    return field == h;
                                }) != c.hidden.end();
            bool said = false;
            std::istringstream lines(log);
            for (std::string l; std::getline(lines, l);)
                said = said || (l.find("LABEL LINE NOT SHOWN, NO ROOM FOR ITS GROUP:") != std::string::npos &&
                                l.find("0--" + field) != std::string::npos);
            EXPECT_EQ(said, hidden) << field << "\n" << log;
        }
    }
}

TEST_F(LabelStoreTest, GroupsRestoredFromAPage) {
    init();
    // A page of one label group of three lines at row 2; replaying it
    // restores the group (RSTLBL) and draws it.
    test::PageRecord empty = test::labelLine("");
    empty.length = -3;
    test::writePage("GRP",
                    {test::pen(3, 2, 0, 10), test::labelLine(" LINE"), empty, test::labelLine(" THIRD")});
    int status = 1;
    SEEPAG("GRP", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(outputState().pages.PageRecordCount, 4);
    auto s = readStore();
    EXPECT_EQ(s[0].c, 2);
    EXPECT_EQ(s[1].b, 3);
    EXPECT_EQ(s[1].c, 2);
    EXPECT_EQ(core::trimRight(s[4].text), " THIRD");
    auto rows = drawnRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::pair<int, std::string>{3, core::fmtA(" LINE", 80)}));
    EXPECT_EQ(rows[1].first, 5);
}

TEST_F(LabelStoreTest, TextWordsDrawNowOrWaitForTheNextDisplay) {
    init();
    // TXT1 RAIN SNOW: "RAIN SNOW" on row 2 over all 80 columns.
    test::CommandLine cl({"TXT1", "RAIN", "SNOW"});
    int line = 1;
    SCRNTXT("TXT", line, cl.words, cl.delims, 16);
    auto rows = drawnRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, 2);
    EXPECT_EQ(rows[0].second, core::fmtA("RAIN SNOW", 80));

    // LTX3 then LTX3 again: two pending lines, moved into the open group (on
    // one label line, appended) by the next transfer.
    test::CommandLine a({"LTX3", "GOOD", "DAY"});
    test::CommandLine b({"LTX3", "MORE"});
    line = 3;
    SCRNTXT("LTX", line, a.words, a.delims, 16);
    SCRNTXT("LTX", line, b.words, b.delims, 16);
    EXPECT_TRUE(outputState().labelState.pendingTextFlag);
    SCRNTXT("TRX", line, a.words, a.delims, 0);
    auto s = readStore();
    EXPECT_EQ(core::trimRight(s[4].text), " GOOD DAY    MORE");
    // The pending file is empty again.
    int status = 1, l = 0;
    std::string t;
    GTMPLBL(status, l, t);
    EXPECT_EQ(status, -2);
}

TEST_F(LabelStoreTest, DamagedFilesNeverHang) {
    init();
    // A pending file that says 3 lines but holds one readable line.
    test::writeText("KESTLBL.TMP",
                    core::fmtA("   3", 136) + "\n" + core::fmtA("   1   2 OK", 136) + "\n" + "garbage\n");
    int line = 0;
    std::vector<Word> none;
    SCRNTXT("TRX", line, none, "", 0);
    EXPECT_EQ(core::trimRight(readStore()[2].text), " OK");
    int status = 1, l = 0;
    std::string t;
    GTMPLBL(status, l, t);
    EXPECT_EQ(status, -2);

    // A store whose groups point at one another in a circle.
    SAVLBL(1, 1, "LOOP", true, false);
    SAVLBL(0, 1, " ", false, true);
    {
        std::fstream f(test::scratchDir() / "KESTLBL.DAT", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(136 + 2);  // group header at record 2: NEXT = 2
        const char two[4] = {2, 0, 0, 0};
        f.write(two, 4);
        f.seekp(2 + 4);  // PREVIOUS = 1000 so that no group counts as the last
        const char big[4] = {char(0xe8), 3, 0, 0};
        f.write(big, 4);
    }
    SCRNTXT("WRX", line, none, "", 0);
    EXPECT_LE(drawnRows().size(), 64u);

    // A store that was never created: failures are reported, nothing drawn.
    std::filesystem::remove(test::scratchDir() / "KESTLBL.DAT");
    forgetDrawnRows();
    EXPECT_EQ(SAVLBL(1, 1, "X", true, false), 1);
    SCRNTXT("WRX", line, none, "", 0);
    EXPECT_TRUE(drawnRows().empty());
    EXPECT_NE(core::logContents().find("UNIT=38"), std::string::npos);
}

// Header values no store the program writes can hold (record numbers,
// counts and rows beyond the largest record number, a group of more lines
// than follow its header) make their record unreadable: the access is
// reported and the store left as it was. Before, sums of them overflowed (a
// closed group's next header, the group count, the text row, the magnitude
// of PREVIOUS), and closing a group of 5000 lines in a store of 5 records
// wrote its successor at record 5005, which every later walk then crossed.
TEST_F(LabelStoreTest, HeaderValuesBeyondAnyStoreAreFailedReads) {
    struct Case {
        const char* what;
        int record;  // 1: the store header; 2: the closed group; 4: the open group
        int field;   // 0, 1, 2: the first, second, third integer
        int32_t value;
        bool store;  // true: a line is stored and its group closed; false: the store is drawn
        const char* routine;
    };
    const Case cases[] = {
        {"open group of INT_MAX lines closed", 4, 1, INT32_MAX, true, "SAVLBL"},
        {"open group of more lines than follow it closed", 4, 1, 5000, true, "SAVLBL"},
        {"group count INT_MAX", 1, 2, INT32_MAX, true, "SAVLBL"},
        {"PREVIOUS INT_MIN", 1, 1, INT32_MIN, false, "GETLBL"},
        {"group row INT_MAX", 2, 2, INT32_MAX, false, "GETLBL"},
    };
    const auto path = test::scratchDir() / "KESTLBL.DAT";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        init();
        // One closed group (header 2, line 3), the open group at 4, and a
        // stale record 5 from before the last emptying.
        SAVLBL(1, 1, "A1", true, false);
        SAVLBL(0, 1, " ", false, true);
        {
            std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(4 * 136);
            f.write(std::string(136, ' ').data(), 136);
            f.seekp((c.record - 1) * 136 + 2 + 4 * c.field);
            const uint32_t v = uint32_t(c.value);
            const char le[4] = {char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff), char(v >> 24)};
            f.write(le, 4);
        }
        const std::string before = test::readText(path);
        const size_t logMark = core::logContents().size();
        forgetDrawnRows();
        if (c.store) {
            EXPECT_EQ(SAVLBL(1, 0, "B1", true, true), 1);
        } else {
            int line = 0;
            std::vector<Word> none;
            SCRNTXT("WRX", line, none, "", 0);
            EXPECT_TRUE(drawnRows().empty());
        }
        EXPECT_EQ(test::readText(path), before);
        EXPECT_NE(core::logContents().find(c.routine, logMark), std::string::npos);
    }
}

TEST(RequestLog, LinesInTheirColumns) {
    FieldRequest r{24, -999, Word(" 500"), Word("-999"), 1};
    EXPECT_EQ(griddata::fieldRequestLineText(r), "  24 -999  500 -999    1");
    FieldRequest layer{12, 24, Word(" 850"), Word(" 500"), 12};
    EXPECT_EQ(griddata::fieldRequestLineText(layer), "  12   24  850  500   12");
    FieldRequest back;
    ASSERT_TRUE(griddata::parseFieldRequestLine(griddata::fieldRequestLineText(layer), back));
    EXPECT_EQ(back, layer);
    EXPECT_FALSE(griddata::parseFieldRequestLine("  xx -999  500 -999    1", back));
    EXPECT_FALSE(griddata::parseFieldRequestLine("  24", back));

    ASSERT_TRUE(griddata::restartRequestLog());
    ASSERT_TRUE(griddata::appendFieldRequestLine(r));
    ASSERT_TRUE(griddata::appendFieldRequestLine(layer));
    EXPECT_EQ(test::readText(test::scratchDir() / "KESTLBL.GRD"),
              "--START\n  24 -999  500 -999    1\n  12   24  850  500   12\n");
    auto lines = output::readRequestLog();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], r);
}

}  // namespace
}  // namespace kest

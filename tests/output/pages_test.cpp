// Saved pages: recording, page names, replay, automatic names and the page
// list; the resolution line.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_writer.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "label_support.h"
#include "maps/state.h"
#include "messages/state.h"
#include "output/display_mode.h"
#include "output/label_store.h"
#include "output/page_recording.h"
#include "output/page_replay.h"
#include "output/page_support.h"
#include "output/state.h"
#include "settings/state.h"

namespace kest {
namespace {

namespace fs = std::filesystem;
using test::pen;
using test::readPage;

std::string row(int r) {
    const auto& rows = messagesState().messageArea.rows;
    return size_t(r) <= rows.size() ? core::trimRight(rows[size_t(r - 1)]) : std::string();
}

bool logged(const std::string& text) { return core::logContents().find(text) != std::string::npos; }

void touchPage(const std::string& name) {
    fs::create_directories(test::scratchDir() / "PRTFIL");
    std::ofstream(test::scratchDir() / "PRTFIL" / (name + ".SVG")) << "x";
}

class Pages : public test::LabelFixture {
  protected:
    void SetUp() override {
        LabelFixture::SetUp();
        auto& gp = settingsState().graphicsParameters;
        gp.width = 1120;
        gp.height = 800;
    }
};

TEST_F(Pages, NewPictureRecordIsItsBytes) {
    ASSERT_EQ(DRWPAG("WX1"), 0);
    PLOTPX(0.0f, 0.0f, 18);
    DRWSTP();
    // 1121 = 0x461 and 801 = 0x321: the window's width and height plus 1.
    const std::vector<unsigned char> expected = {0x08, 0x00, 0x00, 0x00, 0x61, 0x04, 0x21, 0x03,
                                                 0x00, 0x00, 0x12, 0x00, 0x08, 0x00, 0x00, 0x00};
    EXPECT_EQ(test::pageBytes("WX1"), expected);
}

TEST_F(Pages, LabelBlockIsOnePenRecordAndItsLinesAndReplaysAtItsRow) {
    init();
    ASSERT_EQ(DRWPAG("LBL"), 0);
    PLOTPX(10.0f, 20.0f, 3);
    PLOTPX(30.0f, 40.0f, 2);
    SETCOLR(4);
    SAVLBL(1, 3, "FIRST LINE", true, false);
    SAVLBL(2, 3, "SECOND", true, true);
    SVGLBL();
    DRWSTP();
    bool whole = false;
    const auto page = readPage("LBL", &whole);
    EXPECT_TRUE(whole);
    ASSERT_EQ(page.size(), 6u);
    EXPECT_EQ(page[0], pen(10, 20, 0, 3));
    EXPECT_EQ(page[1], pen(30, 40, 0, 2));
    EXPECT_EQ(page[2], pen(0, 4, 0, 5));  // colour 4, no line-type override
    EXPECT_EQ(page[3], pen(2, 3, 0, 10));
    EXPECT_EQ(page[4], test::labelLine(" FIRST LINE"));
    EXPECT_EQ(page[5], test::labelLine(" SECOND"));
    EXPECT_EQ(test::pageBytes("LBL").size(), 4 * 16u + 2 * (134u + 8u));

    // The replay counts every record and restores the group at row 3; the
    // colour record disarms the colour override.
    settingsState().colourTable.ColourOverride = 7;
    int status = 1;
    SEEPAG("LBL", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(outputState().pages.PageRecordCount, 6);
    EXPECT_EQ(settingsState().colourTable.ColourOverride, 0);
    const auto store = test::readStore();
    EXPECT_EQ(store[1].b, 2);  // two lines
    EXPECT_EQ(store[1].c, 3);  // at row 3
    EXPECT_EQ(core::trimRight(store[2].text), " FIRST LINE");
    EXPECT_EQ(core::trimRight(store[3].text), " SECOND");
    EXPECT_EQ(outputState().pages.PageRecordingSwitch, 0);
}

TEST_F(Pages, PageFileNames) {
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {" AB", "PRTFIL\\AB.SVG  "}, {"&PRT", "PRTFIL\\&PRT.SVG"}, {"WX1 ", "PRTFIL\\WX1.SVG "}};
    for (const auto& c : cases) {
        std::string file;
        int status = -1;
        NAM2FIL(c.name, 'U', file, status);
        EXPECT_EQ(file, c.file) << c.name;
        EXPECT_EQ(status, 0) << c.name;
    }
    EXPECT_TRUE(fs::exists(test::scratchDir() / "PRTFIL" / "AB.SVG"));
    EXPECT_EQ(FIL2NAM("PRTFIL\\WX1.SVG"), "WX1 ");
    EXPECT_EQ(FIL2NAM("PRTFIL\\WX1.DAT"), "    ");
    // An existing page only: a missing one does not open.
    std::string file;
    int status = 0;
    NAM2FIL("NONE", 'O', file, status);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(fs::exists(test::scratchDir() / "PRTFIL" / "NONE.SVG"));
}

TEST_F(Pages, NamesAllowed) {
    struct Case {
        const char* name;
        bool allowed;
    };
    const Case cases[] = {{"WX1", true}, {"wx1", true},    {"!AAB", true}, {" AB", true},
                          {"A", true},   {"..\\X", false}, {"A&B", false}, {"&PRT", false},
                          {"", false},   {"ABCDE", false}, {"A.B", false}, {"A/B", false}};
    for (const auto& c : cases) EXPECT_EQ(output::pageNameAllowed(c.name), c.allowed) << c.name;
    EXPECT_FALSE(output::checkPageName("A&B"));
    EXPECT_EQ(row(1), " PAGE NAME A&B NOT ALLOWED");
}

TEST_F(Pages, RecordingTheSamePageAgainGoesOnAndStoppedPagesTakeNothing) {
    ASSERT_EQ(DRWPAG("SAME"), 0);
    PLOTPX(1.0f, 1.0f, 3);
    EXPECT_EQ(outputState().pages.PageContentFlag, -1);
    ASSERT_EQ(DRWPAG("SAME"), 0);
    EXPECT_EQ(outputState().pages.PageContentFlag, 0);
    PLOTPX(2.0f, 2.0f, 2);
    DRWSTP();
    EXPECT_EQ(readPage("SAME"), (std::vector<test::PageRecord>{pen(1, 1, 0, 3), pen(2, 2, 0, 2)}));
    // Stopped: nothing more is written, the content flag stays 0.
    PLOTPX(3.0f, 3.0f, 2);
    EXPECT_EQ(outputState().pages.PageContentFlag, 0);
    EXPECT_EQ(readPage("SAME").size(), 2u);
    // Another page closes the first one with its content.
    ASSERT_EQ(DRWPAG("ONE"), 0);
    PLOTPX(4.0f, 4.0f, 3);
    ASSERT_EQ(DRWPAG("TWO"), 0);
    PLOTPX(5.0f, 5.0f, 3);
    DRWSTP();
    EXPECT_EQ(readPage("ONE"), (std::vector<test::PageRecord>{pen(4, 4, 0, 3)}));
    EXPECT_EQ(readPage("TWO"), (std::vector<test::PageRecord>{pen(5, 5, 0, 3)}));
}

TEST_F(Pages, APageThatCannotBeCreatedLeavesRecordingOff) {
    // PRTFIL is missing: it is made.
    ASSERT_FALSE(fs::exists(test::scratchDir() / "PRTFIL"));
    ASSERT_EQ(DRWPAG("NEW"), 0);
    DRWSTP();
    EXPECT_TRUE(fs::exists(test::scratchDir() / "PRTFIL" / "NEW.SVG"));
    // A folder in the way of the page file.
    fs::create_directories(test::scratchDir() / "PRTFIL" / "BAD.SVG");
    EXPECT_EQ(DRWPAG("BAD"), 1);
    EXPECT_EQ(outputState().pages.PageRecordingSwitch, 0);
    EXPECT_EQ(row(1), " PAGE FILE PRTFIL\\BAD.SVG CANNOT BE WRITTEN: A FOLDER HAS THAT NAME");
    PLOTPX(1.0f, 1.0f, 3);
    EXPECT_EQ(outputState().pages.PageContentFlag, 0);
}

// A page's records go in place at the end of the set that drew them, and
// only when it did what it was asked and the write worked: a failed set or
// a failed write leaves the file byte for byte as it was, with nothing
// beside it. A page the failed set started is not recorded further; one
// recorded by sets before goes on from where they left it.
TEST_F(Pages, APageGoesInPlaceOnlyWhenItsSetSucceededAndItWasWritten) {
    test::writePage("WX1", {pen(9, 9, 0, 3)});
    const std::vector<unsigned char> good = test::pageBytes("WX1");
    auto noTemporary = [] {
        for (const auto& e : fs::directory_iterator(test::scratchDir() / "PRTFIL"))
            if (e.path().filename().string().find(".tmp~") != std::string::npos) return false;
        return true;
    };
    auto& s = outputState().pages;
    // Started by a set that fails: nothing is written, recording stops.
    output::beginPageSet();
    ASSERT_EQ(DRWPAG("WX1"), 0);
    PLOTPX(1.0f, 1.0f, 3);
    EXPECT_EQ(test::pageBytes("WX1"), good) << "the page was written before its set ended";
    EXPECT_TRUE(output::endPageSet(false));
    EXPECT_EQ(test::pageBytes("WX1"), good);
    EXPECT_EQ(s.PageRecordingSwitch, 0);
    // Started by a set that succeeds: in place at its end.
    output::beginPageSet();
    ASSERT_EQ(DRWPAG("WX1"), 0);
    PLOTPX(2.0f, 2.0f, 3);
    EXPECT_TRUE(output::endPageSet(true));
    EXPECT_EQ(readPage("WX1"), (std::vector<test::PageRecord>{pen(2, 2, 0, 3)}));
    // A later set that fails leaves the page as the set before left it, and
    // recording goes on after it.
    output::beginPageSet();
    PLOTPX(3.0f, 3.0f, 3);
    EXPECT_TRUE(output::endPageSet(false));
    EXPECT_EQ(s.PageRecordingSwitch, 1);
    output::beginPageSet();
    PLOTPX(4.0f, 4.0f, 3);
    EXPECT_TRUE(output::endPageSet(true));
    const std::vector<test::PageRecord> two{pen(2, 2, 0, 3), pen(4, 4, 0, 3)};
    EXPECT_EQ(readPage("WX1"), two);
    // A page closed by a set that fails is not put in place either.
    output::beginPageSet();
    PLOTPX(5.0f, 5.0f, 3);
    DRWSTP();
    EXPECT_TRUE(output::endPageSet(false));
    EXPECT_EQ(readPage("WX1"), two);
    // A write that fails: the page stays, the rows name it with the reason,
    // recording stops, nothing is left beside it.
    const struct {
        int error;
        const char* said;
    } failures[] = {{ENOSPC, " CANNOT WRITE PRTFIL\\WX1.SVG: NO SPACE LEFT ON THE DISK"},
                    {EIO, " CANNOT WRITE PRTFIL\\WX1.SVG: INPUT/OUTPUT ERROR"}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.said);
        ASSERT_EQ(DRWPAG("WX1"), 0);
        core::setWriteFault(core::WriteFault{f.error, "WX1.SVG"});
        output::beginPageSet();
        PLOTPX(6.0f, 6.0f, 3);
        EXPECT_FALSE(output::endPageSet(true));
        core::setWriteFault(std::nullopt);
        EXPECT_EQ(readPage("WX1"), two);
        EXPECT_EQ(row(2), f.said);
        EXPECT_EQ(s.PageRecordingSwitch, 0);
        EXPECT_TRUE(noTemporary());
    }
    // A folder that refuses the page: said when the page is started.
    core::setWriteFault(core::WriteFault{EACCES, "WX1.SVG"});
    EXPECT_EQ(DRWPAG("WX1"), 1);
    core::setWriteFault(std::nullopt);
    EXPECT_EQ(row(1), " PAGE FILE PRTFIL\\WX1.SVG CANNOT BE WRITTEN: PERMISSION DENIED");
    EXPECT_EQ(readPage("WX1"), two);
    EXPECT_TRUE(noTemporary());
}

// A page of no record at all has nothing to show: replaying it says so as
// an error.
TEST_F(Pages, AnEmptyPageSaysItHasNothingToShow) {
    init();
    test::writeText("PRTFIL/NIL.SVG", "");
    int status = 0;
    SEEPAG("NIL", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(row(2), " PAGE PRTFIL\\NIL.SVG IS EMPTY: NOTHING TO SHOW");
}

TEST_F(Pages, DamagedPageReplaysToItsLastWholeRecord) {
    init();
    test::writePage("CUT",
                    {pen(1, 1, 0, 3), pen(2, 2, 0, 10), test::labelLine(" ONE"), test::labelLine(" TWO")});
    // Cut the last label line short.
    const fs::path file = test::scratchDir() / "PRTFIL" / "CUT.SVG";
    fs::resize_file(file, fs::file_size(file) - 20);
    int status = 1;
    SEEPAG("CUT", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(logged("SEEPAG: PAGE "));
    EXPECT_TRUE(logged("CUT.SVG IS DAMAGED"));
    // The group holds the line that was whole, and the count only what was
    // read: the stroke, the block and one line.
    EXPECT_EQ(outputState().pages.PageRecordCount, 3);
    const auto store = test::readStore();
    ASSERT_GE(store.size(), 3u);
    EXPECT_EQ(store[1].b, 1);
    EXPECT_EQ(core::trimRight(store[2].text), " ONE");
    // A frame whose two lengths differ ends the replay too.
    test::writePage("BADF", {pen(1, 1, 0, 3), pen(2, 2, 0, 3)});
    {
        std::fstream f(test::scratchDir() / "PRTFIL" / "BADF.SVG",
                       std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(16 + 12);  // the trailing length of the second record
        f.put(9);
    }
    SEEPAG("BADF", status);
    EXPECT_EQ(outputState().pages.PageRecordCount, 1);
}

TEST_F(Pages, ReplayWhileRecordingGoesOnAfterTheLastRecord) {
    init();
    ASSERT_EQ(DRWPAG("REC"), 0);
    PLOTPX(1.0f, 1.0f, 3);
    PLOTPX(2.0f, 2.0f, 2);
    int status = 1;
    SEEPAG("OTHR", status);  // the page being recorded is replayed instead
    EXPECT_EQ(status, 0);
    EXPECT_EQ(outputState().pages.PageRecordCount, 2);
    EXPECT_EQ(outputState().pages.PageRecordingSwitch, 1);
    PLOTPX(3.0f, 3.0f, 2);
    DRWSTP();
    const auto page = readPage("REC");
    ASSERT_EQ(page.size(), 3u);  // the colour record of the replay is not recorded
    EXPECT_EQ(page[2], pen(3, 3, 0, 2));
    EXPECT_FALSE(fs::exists(test::scratchDir() / "PRTFIL" / "OTHR.SVG"));
}

TEST_F(Pages, MissingPageReplaysNothing) {
    int status = 0;
    SEEPAG("NONE", status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(logged("SEEPAG: PAGE PRTFIL\\NONE.SVG CANNOT BE OPENED"));
}

TEST_F(Pages, AppendingReopensAfterTheRecordsOfTheLastReplay) {
    test::writePage("APP", {pen(1, 1, 0, 3), pen(2, 2, 0, 2), pen(3, 3, 0, 2)});
    int status = 1;
    SEEPAG("APP", status);
    SETPAG("APP");
    EXPECT_EQ(outputState().pages.PageRecordingSwitch, 1);
    EXPECT_EQ(outputState().pages.PageContentFlag, -1);
    PLOTPX(4.0f, 4.0f, 2);
    DRWSTP();
    const auto page = readPage("APP");
    ASSERT_EQ(page.size(), 4u);
    EXPECT_EQ(page[3], pen(4, 4, 0, 2));
    // A missing page: nothing changes.
    SETPAG("GONE");
    EXPECT_EQ(outputState().pages.PageRecordingSwitch, 0);
}

TEST_F(Pages, OlderLayoutPagesRestoreTheirLabels) {
    init();
    // Pairs of 32-bit words: 10 x 1000 + 1 line at row 4, then the line.
    std::vector<unsigned char> b;
    auto put32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (8 * k)));
    };
    put32(8);
    put32(3002);
    put32(7);
    put32(8);
    put32(8);
    put32(10001);
    put32(4);
    put32(8);
    put32(134);
    b.push_back(4);
    b.push_back(0);
    std::string t = " OLD";
    t.resize(132, ' ');
    b.insert(b.end(), t.begin(), t.end());
    put32(134);
    fs::create_directories(test::scratchDir() / "PRTFIL");
    std::ofstream(test::scratchDir() / "PRTFIL" / "OLD.SVG", std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    RSTPRT("OLD");
    EXPECT_EQ(outputState().pages.PageRecordingSwitch, 1);
    EXPECT_EQ(outputState().pages.PageContentFlag, -1);
    const auto store = test::readStore();
    EXPECT_EQ(store[1].c, 4);
    EXPECT_EQ(core::trimRight(store[2].text), " OLD");
    DRWSTP();
}

TEST_F(Pages, AutomaticNames) {
    struct Case {
        std::vector<std::string> pages;
        std::string next;
    };
    const Case cases[] = {
        {{}, "!AAB"},       {{"!AAB", "!AAC", "!AAD"}, "!AAE"}, {{"!AAB", "!AAZ"}, "!ABA"},
        {{"!AZZ"}, "!BAA"}, {{"!AAB", "!ZZZ"}, "!AAC"},         {{"WX1", "!AB"}, "!AAB"},
    };
    for (const auto& c : cases) {
        fs::remove_all(test::scratchDir() / "PRTFIL");
        for (const auto& p : c.pages) touchPage(p);
        std::string name;
        int status = 1;
        AUTONAM(name, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(name, c.next) << (c.pages.empty() ? "" : c.pages.back());
        // The first automatic name is kept as a marker.
        EXPECT_TRUE(fs::exists(test::scratchDir() / "PRTFIL" / "!AAA.SVG"));
    }
}

TEST_F(Pages, NoFreeAutomaticName) {
    fs::create_directories(test::scratchDir() / "PRTFIL");
    std::string n = "!AAA";
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b)
            for (char c = 'A'; c <= 'Z'; ++c) {
                n[1] = a;
                n[2] = b;
                n[3] = c;
                std::ofstream(test::scratchDir() / "PRTFIL" / (n + ".SVG"));
            }
    std::string name = "xxxx";
    int status = 0;
    AUTONAM(name, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(name, "    ");
    EXPECT_EQ(row(1), " NO FREE AUTOMATIC PAGE NAME");
}

TEST_F(Pages, PageList) {
    test::installShipped("DATA/MESSAGES.FTN");
    // The heading above the names; row 1 is left to the prompt.
    LSTSVG();
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "SAVED PAGES IN PRTFIL:");
    EXPECT_EQ(row(3), " NO SAVED PAGES");
    for (const char* p : {"WX1", "WX2", "A", "!AAB", "&PRT"}) touchPage(p);
    LSTSVG();
    EXPECT_EQ(row(2), "SAVED PAGES IN PRTFIL:");
    EXPECT_EQ(row(3), "  WX1   WX2");
    EXPECT_EQ(row(4), "");
    // Eleven names a row.
    for (int k = 10; k < 22; ++k) touchPage("P" + std::to_string(k));
    LSTSVG();
    EXPECT_EQ(row(3), "  P10   P11   P12   P13   P14   P15   P16   P17   P18   P19   P20");
    EXPECT_EQ(row(4), "  P21   WX1   WX2");
}

TEST_F(Pages, DisplayModeAndResolutionLetters) {
    test::installShipped("DATA/MESSAGES.FTN");
    struct Case {
        int step;
        char res;
    };
    const Case cases[] = {{1, '1'}, {10, '*'}, {16, 'A'}, {24, 'A'}, {32, 'B'}};
    char modeChar = ' ', resChar = ' ';
    for (const auto& c : cases) {
        griddataState().retrievalWindow.step = int16_t(c.step);
        int mode = 0;
        GETDSRS(mode, modeChar, resChar);
        EXPECT_EQ(mode, 1);
        EXPECT_EQ(modeChar, 'M');
        EXPECT_EQ(resChar, c.res) << c.step;  // 24 leaves the letter of 16
    }
    griddataState().retrievalWindow.step = 1;
    LSTDSRS();
    EXPECT_EQ(row(1), "Display mode/resolution:M/1");
}

TEST_F(Pages, ListingEraseRewindsOrStops) {
    // Printer option: the page is emptied and recording goes on.
    auto& o = outputState().printOptions;
    o.currentOption = 'P';
    ASSERT_EQ(DRWPAG("&PRT"), 0);
    PLOTPX(1.0f, 1.0f, 3);
    ERSCRN();
    EXPECT_EQ(outputState().pages.PageRecordingSwitch, 1);
    PLOTPX(2.0f, 2.0f, 3);
    output::flushPage();
    EXPECT_EQ(readPage("&PRT"), (std::vector<test::PageRecord>{pen(2, 2, 0, 3)}));
    // Named pages: recording stops, the page keeps its content.
    o.currentOption = 'N';
    ERSCRN();
    EXPECT_EQ(outputState().pages.PageRecordingSwitch, 0);
    EXPECT_EQ(readPage("&PRT").size(), 1u);
}

}  // namespace
}  // namespace kest

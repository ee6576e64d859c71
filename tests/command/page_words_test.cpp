// The page words of the setting words ("SAVE", "SAVM", "ENDS", "ENDM", the
// ";" replay, "REST"), the waits, and the plot output word "POPT".
#include <gtest/gtest.h>

#include <filesystem>

#include "command/state.h"
#include "common/platform_fakes.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "language/word_registry.h"
#include "output/label_store.h"
#include "output/page_recording.h"
#include "output/page_support.h"
#include "output/print_screen.h"
#include "output/state.h"
#include "setting_words_support.h"

namespace kest {
namespace {

namespace fs = std::filesystem;

// Whether the page is on disk once what was recorded is put in place (as
// the end of a set that succeeded puts it).
bool pageExists(const std::string& name) {
    output::flushPage();
    // A page name maps to PRTFIL/<name>.SVG under the scratch directory, so "WX1" is checked as
    // PRTFIL/WX1.SVG; callers pass names without the blank padding.
    return fs::exists(test::scratchDir() / "PRTFIL" / (name + ".SVG"));
}

// Adds the shipped message file, so the words under test can show their message rows, and a
// sleeper that only counts seconds, so waits can be checked without time passing.
class PageWords : public test::SettingWordsTest {
  protected:
    void SetUp() override {
        SettingWordsTest::SetUp();
        test::installShipped("DATA/MESSAGES.FTN");
        // Each requested sleep is added to slept; TearDown clears the sleeper before the fixture
        // it captures goes away.
        test::fakeSleeper([this](double s) { slept += s; });
    }
    void TearDown() override {
        test::fakeSleeper({});
        SettingWordsTest::TearDown();
    }
    // Sets the plot output option letter that SAVE and SETPOPT read.
    void option(char letter) { outputState().printOptions.currentOption = letter; }
    const PageState& pages() const { return outputState().pages; }
    double slept = 0;
};

TEST_F(PageWords, Waits) {
    struct Case {
        const char* word;
        double seconds;
    };
    const Case cases[] = {{"5SEC", 5}, {"15SC", 15}, {"15SE", 15}, {"99SC", 99}, {"1SEC", 1},
                          {"10SC", 0}, {"0SEC", 0},  {"A5SC", 0},  {"20SE", 0}};
    // slept is reset per case, so each expected value is the wait of that one word alone.
    for (const auto& c : cases) {
        slept = 0;
        const int st = call({c.word}, 1);
        EXPECT_EQ(slept, c.seconds) << c.word;
        // Only a word that actually waited has its status checked (1000); the status of the words
        // that did not wait is left open.
        if (c.seconds > 0) {
            EXPECT_EQ(st, 1000) << c.word;
        }
    }
}

TEST_F(PageWords, RestAbandonsItsSet) {
    EXPECT_EQ(call({"REST"}, 1), 900);
    EXPECT_EQ(walk({"HGHT", "REST"}).status, 900);
}

TEST_F(PageWords, SaveRecordsTheRestOfTheSetIntoThePage) {
    option('N');
    // SAVE takes the next word as the page name; the rest of the set (HGHT 500) still runs, which
    // gives the one request checked below.
    const auto r = walk({"SAVE", "WX1", "HGHT", " 500"});
    EXPECT_EQ(r.status, 1000);
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].param, "HGHT");
    EXPECT_EQ(pages().PageRecordingSwitch, 1);
    // The page name is kept padded to four characters.
    EXPECT_EQ(pages().CurrentPageName, "WX1 ");
    EXPECT_TRUE(pageExists("WX1"));
    // "ENDS" stops it.
    EXPECT_EQ(call({"ENDS"}, 1), 1000);
    EXPECT_EQ(pages().PageRecordingSwitch, 0);
    // As the first word with nothing on the stack the set is complete.
    EXPECT_EQ(call({"SAVE", "wx2"}, 2), 999);
    // The typed name "wx2" is kept upper-cased and padded.
    EXPECT_EQ(pages().CurrentPageName, "WX2 ");
    EXPECT_EQ(call({"SAVE", "WX3", "HGHT"}, 2, 1), 1000);
    EXPECT_EQ(consumed, 1);
}

TEST_F(PageWords, SaveNamesByTheOutputOption) {
    struct Case {
        char option;
        std::vector<std::string> set;
        std::string answer;
        int status;
        std::string page;  // the page recorded ("" none)
    };
    // Under 'A' the page gets a name of its own ("!AAB"). Under 'P' the name is asked for, and an
    // empty answer refuses the set with 900. With no option the set is refused too. Names with a
    // path, an "&" or the printer page's "&PRT" are also refused.
    const Case cases[] = {
        {'N', {"SAVE", "AB"}, "", 999, "AB"}, {'A', {"SAVE"}, "", 999, "!AAB"},
        {'P', {"SAVE"}, "wx9", 999, "WX9"},   {'P', {"SAVE"}, "", 900, ""},
        {'\0', {"SAVE"}, "", 900, ""},        {'N', {"SAVE", "..\\X"}, "", 900, ""},
        {'N', {"SAVE", "A&B"}, "", 900, ""},  {'N', {"SAVE", "&PRT"}, "", 900, ""},
        {'N', {"SAVM", "AB"}, "", 1000, ""},  // under "CMND": nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set.back() + " " + std::string(1, c.option));
        DRWSTP();
        // Clearing PRTFIL per case keeps a page written by an earlier case from passing a later
        // one.
        fs::remove_all(test::scratchDir() / "PRTFIL");
        option(c.option);
        answers.clear();
        if (!c.answer.empty()) answers.push_back(c.answer);
        EXPECT_EQ(call(c.set, int(c.set.size())), c.status);
        if (c.page.empty()) {
            EXPECT_EQ(pages().PageRecordingSwitch, 0);
            // With no page recorded, PRTFIL may be absent or present but empty.
            EXPECT_FALSE(fs::exists(test::scratchDir() / "PRTFIL") &&
                         !fs::is_empty(test::scratchDir() / "PRTFIL"));
        } else {
            EXPECT_EQ(pages().PageRecordingSwitch, 1);
            EXPECT_EQ(core::trim(pages().CurrentPageName), c.page);
            EXPECT_TRUE(pageExists(c.page));
        }
    }
    // The last case (SAVM) shows nothing, so row 1 still holds the refusal of "&PRT" from an
    // earlier case.
    EXPECT_EQ(core::trimRight(row(1)), " PAGE NAME &PRT NOT ALLOWED");
}

TEST_F(PageWords, SaveAnywhereElseAndEndsWithoutAPageOption) {
    // SAVE anywhere but first is refused, and so is a second SAVE in the same set.
    EXPECT_EQ(call({"HGHT", "TEMP", "SAVE"}, 3), 900);
    EXPECT_EQ(call({"SAVE", "WX1", "SAVE"}, 3), 900);
    option('N');
    ASSERT_EQ(call({"SAVE", "WX1"}, 2), 999);
    option('S');
    EXPECT_EQ(call({"ENDS"}, 1), 1000);  // the page it closed was all it had to do
    EXPECT_EQ(pages().PageRecordingSwitch, 0);
}

TEST_F(PageWords, WordBeforeASemicolonReplaysItsPage) {
    ASSERT_EQ(LBINIT(), 0);  // the label store the page's labels go into
    test::writePage("WX1",
                    {test::pen(1121, 801, 0, 18), test::pen(1, 3, 0, 10), test::labelLine(" 500 HPA")});
    setWords({"WX1"});
    delims = {';'};
    int32_t st = -1;
    consumed = -1;
    // The ';' delimiter after WX1 makes FLGSET replay that page; its two pen records and one label
    // line give the count of 3.
    FLGSET(stack, nx, ny, 0, words, delims, 1, consumed, st);
    EXPECT_EQ(st, 1000);
    EXPECT_EQ(pages().PageRecordCount, 3);
    // A name that may not name a page.
    setWords({"A&B"});
    FLGSET(stack, nx, ny, 0, words, delims, 1, consumed, st);
    EXPECT_EQ(st, 900);
}

TEST_F(PageWords, PlotOutputOption) {
    struct Case {
        const char* commandWord;
        std::string word;    // word 2 of "POPT" (blank: asked)
        std::string answer;  // the answer to the question
        char before, after;
    };
    // Under CMND both "P" and "M" give 'P', under MENU both give 'M'. An unknown letter or an
    // empty answer leaves the option unchanged; the answer "n" is taken as 'N'.
    const Case cases[] = {
        {"CMND", "P", "", 'S', 'P'}, {"CMND", "M", "", 'S', 'P'}, {"CMND", "X", "", 'S', 'S'},
        {"CMND", "", "", 'S', 'S'},  {"CMND", "", "n", 'S', 'N'}, {"CMND", "A", "", '\0', 'A'},
        {"MENU", "P", "", 'S', 'M'}, {"MENU", "M", "", 'S', 'M'}, {"CMND", "S", "", 'N', 'S'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.commandWord) + " " + c.word + "/" + c.answer);
        DRWSTP();
        option(c.before);
        answers.clear();
        answers.push_back(c.answer);
        SETPOPT(Word(c.word), 1, Word(c.commandWord));
        EXPECT_EQ(outputState().printOptions.currentOption, c.after);
        if (c.word.empty()) {
            EXPECT_NE(row(1).find("PLOT OUTPUT NOW"), std::string::npos);
            EXPECT_NE(row(1).find("P PRINTER"), std::string::npos);
        }
        // Recording is on exactly when the option ends as 'P', the printer page.
        EXPECT_EQ(pages().PageRecordingSwitch, c.after == 'P' ? 1 : 0);
    }
}

TEST_F(PageWords, PrinterOptionRecordsThePrinterPageUntilLeft) {
    // CMND is the command word, so "POPT P" picks the printer page rather than 'M' as under MENU.
    commandState().processor.CommandWord = Word("CMND");
    // Through the word table, as the first word of a set.
    CommandSet set;
    set.words[0] = Word("POPT");
    set.words[1] = Word("P");
    set.count = 2;
    CommandLineWords line;
    int32_t last = 2, status = 0;
    WholeSetCall wc{set, line, stack, nx, ny, last, 0, 0, status};
    auto handler = language::wordRegistry().wholeSetFirst.find(Word("POPT"));
    ASSERT_NE(handler, nullptr);
    // The handler ends the set quietly and leaves recording running into the "&PRT" page.
    EXPECT_EQ(handler(wc), WordOutcome::EndQuietly);
    EXPECT_EQ(pages().PageRecordingSwitch, 1);
    EXPECT_EQ(pages().CurrentPageName, "&PRT");
    EXPECT_TRUE(pageExists("&PRT"));
    // Switching to 'S' stops recording and deletes the printer page.
    SETPOPT(Word("S"), 1, Word("CMND"));
    EXPECT_EQ(pages().PageRecordingSwitch, 0);
    EXPECT_FALSE(pageExists("&PRT"));
    // Leaving the screen option deletes the menu page.
    fs::create_directories(test::scratchDir() / "PRTFIL");
    test::writePage("MENU", {test::pen(1, 1, 0, 3)});
    // The option is 'S' here, so changing to 'N' is leaving the screen option, which removes the
    // MENU page written just above.
    SETPOPT(Word("N"), 1, Word("CMND"));
    EXPECT_FALSE(pageExists("MENU"));
}

TEST_F(PageWords, PageListThroughTheWordTable) {
    test::writePage("WX1", {test::pen(1, 1, 0, 3)});
    CommandSet set;
    set.words[0] = Word("LSVG");
    set.count = 1;
    CommandLineWords line;
    int32_t last = 1, status = 0;
    WholeSetCall wc{set, line, stack, nx, ny, last, 0, 0, status};
    // LSVG lists the saved pages; the one page written above appears on row 3 as "  WX1".
    auto handler = language::wordRegistry().wholeSetFirst.find(Word("LSVG"));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler(wc), WordOutcome::EndQuietly);
    EXPECT_EQ(core::trimRight(row(3)), "  WX1");
}

}  // namespace
}  // namespace kest
